#pragma once
// What the display module draws each rendered frame (phase 6): the world with the main
// camera (sprite renderers and world graphics by sorting order, then hierarchy order),
// then the screen layers over it (ScreenLayer.h). Lives above the display so the display
// module knows nothing of what it draws; registered with it from a static initialiser.
//
// Cost: one walk over the loaded scenes' active objects per rendered frame; its lists
// keep their capacity, so a steady frame allocates nothing here.

#include <vector>

#include "platform/display/DisplayModule.h"

namespace tw {

class Camera;
class Component;
class Entity;
class ScreenLayer;

class DrawPass final : public FrameDrawer {
public:
    explicit DrawPass(Engine& engine) : engine_(engine) {}

    Color ClearColor() override;
    void Draw(DrawList& list, FrameStats& stats, Vector2 screen) override;
    DrawList::TextureStamp TextureStamps() const override;

private:
    struct WorldItem {
        int order;
        int sequence;
        Component* renderer;  // a SpriteRenderer or a WorldGraphic
    };
    struct LayerItem {
        ScreenLayer* layer;
        int sequence;
        std::vector<Component*> graphics;
    };

    void Collect(Entity* entity, int layerIndex);
    void DrawWorld(const Camera* camera, DrawList& list, FrameStats& stats, Vector2 screen);
    void DrawLayers(DrawList& list);

    Engine& engine_;
    std::vector<WorldItem> world_;
    std::vector<LayerItem> layers_;
    size_t layerCount_ = 0;  // layers_ in use this frame (the rest keep their capacity)
    int sequence_ = 0;
};

}  // namespace tw
