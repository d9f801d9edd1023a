#pragma once
// The base of the controls (Button, Toggle, Slider, InputField): an interactable switch
// and a look that follows the control's state.
//
// States, first that applies: Disabled (not interactable: its own switch off or a
// canvas group above says so), Pressed (a pointer went down on it and is over it),
// Selected (the event system's selected object; a down on an interactable control
// selects it), Highlighted (a pointer is over it), Normal.
//
// Looks (`transition`), applied to `targetGraphic` (by default the graphic on the
// control's own object) in LateUpdate of the frame the state changes:
//   ColorTint: the graphic's tint becomes the state's colour x colorMultiplier, fading
//     over fadeDuration seconds (unscaled time; 0 at once);
//   SpriteSwap: a UIImage target shows the state's sprite instead of its own; a state
//     without a sprite (and Normal) shows the image's own sprite.
// Only the primary button (and touches) press controls.

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/gui/PointerEvents.h"
#include "platform/gui/UIGraphic.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace tw {

class Engine;
class UIImage;

// Held while a control raises its events: objects a handler destroys keep their memory
// until the outermost scope ends, so handlers may destroy the control itself (also
// when code outside a frame raises them, e.g. Button::PerformClick).
class NotifyScope {
public:
    NotifyScope();
    ~NotifyScope();
    NotifyScope(const NotifyScope&) = delete;
    NotifyScope& operator=(const NotifyScope&) = delete;

private:
    Engine* engine_;
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
TW_DECLARE_ENUM(SelectionState)
TW_DECLARE_ENUM(Transition)

struct ColorBlock {
    TW_RECORD(ColorBlock)
public:
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds
};

struct SpriteState {
    TW_RECORD(SpriteState)
public:
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
};

class UISelectable : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
    TW_OBJECT(UISelectable, Component)
public:
    // Designer-set.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<UIGraphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    // Its own switch, and every canvas group above allows it.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    // The target graphic as an image (none when it is not one).
    UIImage* GetImage() const;
    bool IsPointerInside() const { return hovering_ > 0; }
    bool IsPointerDown() const { return pressing_ > 0; }
    bool IsSelected() const { return selected_; }

    // Puts the look of the current state on at once.
    void ApplyLook();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    UISelectable() = default;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void StartLook(SelectionState state, bool instant);
    Color StateColor(SelectionState state) const;
    Sprite* StateSprite(SelectionState state) const;

    int hovering_ = 0;  // pointers over it
    int pressing_ = 0;  // pointers down on it
    bool selected_ = false;
    bool hasLook_ = false;
    SelectionState shown_ = SelectionState::Normal;
    Color fadeFrom_, fadeTo_;
    float fadeTime_ = 0, fadeLength_ = 0;
};

}  // namespace tw
