#pragma once
// One letter on the level map in one of three looks, from the stored progress:
//   completed (SetPassed): letter opaque, decoration shown, surrounding figures started;
//   next (SetNext):        letter opaque, neither outline nor decoration;
//   locked (SetDisabled):  dotted outline shown, letter at opacity 0.3, and a tap runs
//                          the given action instead of opening the letter.
// A tap (OnLevelButtonClick, bound in the scene data to the button's click) does nothing
// while IsButtonBlocked; otherwise it runs the substitute action when there is one, or
// goes forward to the entry's GamePageBaseLink with the name of LetterImage's sprite
// ("A" .. "Z") as the page's argument.
//
// Figures: the button's own figure takes the freeze flag as given; a surrounding figure
// takes it only while its time scale is above 0, so one with time scale 0 stays still
// until a completed look sets its time scale to 1.
#include <functional>
#include <vector>
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class Entity;
class SkeletonGraphic;
class UIImage;

class LoadLevelButton : public Component {
    TW_OBJECT(LoadLevelButton, Component)
public:
    LoadLevelButton() = default;
    // Designer-set (Reset() fills them from the objects' names).
    Ref<UIImage> LetterImage;
    Ref<Entity> DottedLetter;           // may be none
    Ref<Entity> LetterCharacterParent;  // may be none
    Ref<tw::SkeletonGraphic> SkeletonGraphic;
    std::vector<Ref<tw::SkeletonGraphic>> AnturageSkeletonGraphic;
    // Taps are ignored while set; the map sets it during moves.
    bool IsButtonBlocked = false;

    void SetPassed();
    void SetNext();
    void SetDisabled(std::function<void()> onClickAction);
    void SetButtonState(bool dottesEnabled, float alpha, bool enableAnturage,
                        std::function<void()> onClickAction);
    void SetAnimationsState(bool freeze, bool play);
    void OnLevelButtonClick();
    // The letter this button opens: the name of LetterImage's sprite (empty without one).
    std::string Letter() const;
    bool HasCustomAction() const { return static_cast<bool>(_customOnClickAction); }

    // The designer's reset: under this object (itself included) a name with "Letter" but
    // not "Character" gives LetterImage, "Dotted" DottedLetter, "Decor"
    // LetterCharacterParent, and the first skeleton figure becomes SkeletonGraphic,
    // starting "animation" in a loop.
    void Reset();

private:
    std::function<void()> _customOnClickAction;
};

}  // namespace tw
