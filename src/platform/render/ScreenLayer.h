#pragma once
// Screen-space drawing for the draw pass (DrawPass.h): a layer is a component whose
// subtree's graphics draw in screen pixels over the world (the UI's canvas); the layers
// draw by LayerOrder, then in hierarchy order, and inside a layer its graphics draw in
// hierarchy order. A graphic outside every layer draws nothing.

#include "platform/scene/Component.h"

namespace tw {

class DrawList;

class ScreenLayer : public Component {
    TW_OBJECT(ScreenLayer, Component)
public:
    virtual int LayerOrder() const = 0;
};

// Something a screen layer draws (UI images, texts, canvas figures).
class CanvasGraphic : public Component {
    TW_OBJECT(CanvasGraphic, Component)
public:
    // Adds this graphic's quads (screen pixels) in drawing order.
    virtual void Draw(DrawList& list) = 0;
};

}  // namespace tw
