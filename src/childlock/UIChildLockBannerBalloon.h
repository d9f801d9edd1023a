#pragma once
// The balloon banner: a speech balloon beside the held button, pointing at it, with a
// digit picture (3, 2, 1) and the word "seconds" or "second" (designer-made sprites).
//
// Placement, in screen pixels: the banner becomes a child of the button, scaled to
// DefaultLocalScale.x * (screen width / DefaultScreenSize.x) * DefaultLocalScale
// relative to the screen (0.49 * width / 960 with the defaults), and sits at the
// horizontal centre of the button (plus ChildLockBannerShift.x button widths) below the
// button when the button is in the top half of the screen, above it otherwise (plus
// ChildLockBannerShift.y button heights). It is turned to point at the button: as is
// for a button in the top-left quarter, mirrored left-right in the top-right,
// upside down in the bottom-left and half a turn in the bottom-right; the Text part is
// turned the same way again, so it always reads.
//
// The template: this component and a CanvasGroup on the root (whose origin is the tip
// of the balloon's tail, the balloon drawn below it and to the right), the balloon
// picture, and the Text part holding the Seconds and Suffix images. It never catches a
// touch: touches go through to the button under it.
//
// Bad templates: without a CanvasGroup an error is logged on creation and the banner
// does not fade (it still goes away when the fade would end); a number without a digit sprite keeps
// the digit shown before (a warning names the number).

#include <functional>
#include <map>
#include <vector>

#include "childlock/UIChildLockBannerBalloonBase.h"
#include "platform/gui/RaycastTarget.h"
#include "platform/math/Vector.h"

namespace tw {

class CanvasGroup;
class RectTransform;
class Sprite;
class UIImage;

class UIChildLockBannerBalloon : public UIChildLockBannerBalloonBase, public ICanvasRaycastFilter {
    TW_OBJECT(UIChildLockBannerBalloon, UIChildLockBannerBalloonBase)
public:
    UIChildLockBannerBalloon() = default;

    // Designer-set.
    Ref<UIImage> Seconds;  // shows the digit
    Ref<UIImage> Suffix;   // shows the word
    Ref<Sprite> SingularSuffix;
    Ref<Sprite> PluralSuffix;
    // Element i shows the number i + 1.
    std::vector<Ref<Sprite>> SecondImages;

    // Run-time.
    std::map<unsigned, Ref<Sprite>> secondsList;
    Ref<CanvasGroup> canvasGroup;
    // The button's corners in world space: bottom-left, top-left, top-right, bottom-right.
    Vector3 worldCorners[4];

    // Never: the banner lets every touch through.
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // The banner's opacity (1 without a canvas group).
    float Alpha() const;

protected:
    void Init() override;
    void DrawBanner(UIButtonLockableBase* button) override;
    void SetSeconds(unsigned seconds) override;
    void SetSuffix(unsigned seconds) override;
    void MakeRightBottom() override;
    void MakeLeftBottom() override;
    void MakeLeftTop() override;
    void MakeRightTop() override;
    void CreateHideAnimation() override;

private:
    void SetAlpha(float alpha);
    void Turn(Vector3 euler, bool atBottomEdge);

    std::function<float(RectTransform*)> _getYPosition;
};

}  // namespace tw
