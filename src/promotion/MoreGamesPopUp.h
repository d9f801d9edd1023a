#pragma once
// The frame of the more-games panel: a popup (slides in and out over a gray layer, the
// back key closes it) whose close button ends it. The list itself is the UIMoreGames
// beside it.

#include "platform/core/Ref.h"
#include "ui/PopUpBase.h"

namespace tw {

class CanvasGroup;
class RectTransform;
class UIImage;

class MoreGamesPopUp final : public PopUpBase {
    TW_OBJECT(MoreGamesPopUp, PopUpBase)
public:
    MoreGamesPopUp() = default;

    // Designer-set: the panel that slides, the dimming layer, the close button (a
    // Button control) and the group that stops touches while closing.
    Ref<RectTransform> Panel;
    Ref<UIImage> GrayBackground;
    Ref<Entity> CloseButton;
    Ref<CanvasGroup> Container;

protected:
    void OnCreate() override;
    Transform* ObjectForOpenCloseAnimation() const override;
    void DisableTouches() override;

private:
    void OnTick(float value);
};

}  // namespace tw
