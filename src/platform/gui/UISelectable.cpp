/*
 * Keeps a control's look in step with its state. The pointer and selection handlers change only
 * counters and a flag; LateUpdate derives the state from them afresh, compares it with the one
 * last shown and starts a new look when they differ. Tint looks then fade over several frames from
 * values StartLook stored, while sprite looks are set again in each LateUpdate. Enabling puts the
 * look on at once, and disabling clears the pointer and selection state and takes the tint or
 * override sprite off the graphic.
 */
#include "platform/gui/UISelectable.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/UIEventSystem.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/FrameDemand.h"
#include "platform/scene/Time.h"

namespace tw {

TW_REGISTER_ENUM(SelectionState, {"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3},
                 {"Disabled", 4})
TW_REGISTER_ENUM(Transition, {"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2})

TW_REGISTER_TYPE(ColorBlock) {
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

TW_REGISTER_TYPE(SpriteState) {
    type.Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
}

// Only the designer-set members are registered; counters, selection and fade progress are run-time
// state.
TW_REGISTER_TYPE(UISelectable) {
    type.Field("interactable", &UISelectable::interactable)
        .Field("transition", &UISelectable::transition)
        .Field("targetGraphic", &UISelectable::targetGraphic)
        .Field("colors", &UISelectable::colors)
        .Field("spriteState", &UISelectable::spriteState);
}

// The engine is remembered so that the destructor leaves the same one that was entered, even if
// the current engine changes in between. Without an engine both ends do nothing.
NotifyScope::NotifyScope() : engine_(Engine::CurrentOrNull()) {
    if (engine_) EngineInternal::CallbackEntered(*engine_);
}

NotifyScope::~NotifyScope() {
    if (engine_) EngineInternal::CallbackLeft(*engine_);
}

bool UISelectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetEntity());
}

// The order of the tests is the priority. A selected control held down with the pointer dragged
// off it shows Selected, and Pressed again once the pointer returns.
SelectionState UISelectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPointerDown() && IsPointerInside()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (IsPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Null both when there is no target graphic and when it is not a UIImage, so callers need one
// test.
UIImage* UISelectable::GetImage() const {
    return dynamic_cast<UIImage*>(targetGraphic.Get());
}

Color UISelectable::StateColor(SelectionState s) const {
    Color c;
    switch (s) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

Sprite* UISelectable::StateSprite(SelectionState s) const {
    switch (s) {
        case SelectionState::Highlighted:
            return spriteState.highlightedSprite.Get();
        case SelectionState::Pressed:
            return spriteState.pressedSprite.Get();
        case SelectionState::Selected:
            return spriteState.selectedSprite.Get();
        case SelectionState::Disabled:
            return spriteState.disabledSprite.Get();
        case SelectionState::Normal:
            break;
    }
    // Null clears the override, which brings back the image's own sprite.
    return nullptr;
}

void UISelectable::StartLook(SelectionState state, bool instant) {
    // Recorded before the null test, so a control without a graphic still tracks its state.
    shown_ = state;
    hasLook_ = true;
    UIGraphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        // Starting from the tint shown now lets a change in mid-fade continue without a jump.
        fadeFrom_ = g->GetTint();
        fadeTo_ = StateColor(state);
        fadeLength_ = instant ? 0 : colors.fadeDuration;
        fadeTime_ = 0;
        if (fadeLength_ <= 0) g->SetTint(fadeTo_);
    }
}

void UISelectable::ApplyLook() {
    StartLook(CurrentState(), true);
    if (transition == Transition::SpriteSwap) {
        if (UIImage* image = GetImage()) image->SetOverrideSprite(StateSprite(shown_));
    }
}

void UISelectable::OnCreate() {
    // A graphic set by the designer is kept.
    if (!targetGraphic) targetGraphic = GetComponent<UIGraphic>();
}

void UISelectable::OnEnable() {
    ApplyLook();
}

void UISelectable::OnDisable() {
    hovering_ = 0;
    pressing_ = 0;
    if (selected_) {
        selected_ = false;
        UIEventSystem* events = UIEventSystem::Current();
        // Another object may have been selected meanwhile; its selection must stay.
        if (events && events->GetSelected() == GetEntity()) events->SetSelected(nullptr);
    }
    // Leave the graphic as it is without the control.
    if (UIGraphic* g = targetGraphic.Get()) {
        if (transition == Transition::ColorTint) g->SetTint(Color::White());
        if (UIImage* image = GetImage(); image && transition == Transition::SpriteSwap)
            image->SetOverrideSprite(nullptr);
    }
    hasLook_ = false;
}

void UISelectable::LateUpdate() {
    const SelectionState state = CurrentState();
    // The first look after a reset is instant; later changes fade.
    if (!hasLook_ || state != shown_) StartLook(state, !hasLook_);
    UIGraphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::ColorTint && fadeLength_ > 0 && fadeTime_ < fadeLength_) {
        fadeTime_ += Time::UnscaledDeltaTime();
        RequestNextFrame();
        // The ratio is capped because a frame can overshoot: with a length of 0.1 and frames of
        // 0.04 s it runs 0.4, 0.8, then 1.2 cut to 1.
        g->SetTint(Color::Lerp(fadeFrom_, fadeTo_, std::min(fadeTime_ / fadeLength_, 1.0f)));
    } else if (transition == Transition::SpriteSwap) {
        // Every frame: the sprites of a state may be changed while it shows.
        if (UIImage* image = GetImage()) image->SetOverrideSprite(StateSprite(shown_));
    }
}

void UISelectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Counted even when not interactable, so that the matching up balances it; CurrentState still
    // reports Disabled.
    ++pressing_;
    if (IsInteractable()) {
        if (UIEventSystem* events = UIEventSystem::Current()) events->SetSelected(GetEntity());
    }
}

void UISelectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Stops at zero because OnDisable may have reset the count while a pointer was down. At -1,
    // the next press would only reach 0 and not register.
    pressing_ = std::max(0, pressing_ - 1);
}

void UISelectable::OnPointerEnter(const PointerEventData&) {
    ++hovering_;
}

void UISelectable::OnPointerExit(const PointerEventData&) {
    hovering_ = std::max(0, hovering_ - 1);
}

void UISelectable::OnSelect() {
    selected_ = true;
}

void UISelectable::OnDeselect() {
    selected_ = false;
}

}  // namespace tw
