/*
 * Gives a map button its look and acts on its tap. The three looks all pass through
 * SetButtonState, which sets the outline, opacity, decoration, substitute action and figures
 * together, so a button can change look in any order without leftovers. The tap then depends on
 * what the last look stored: a substitute action runs, otherwise the letter read from the image's
 * sprite goes to the navigation.
 */
#include "menu/LoadLevelButton.h"

#include <string>

#include "app/Application.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Operations.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace tw {

TW_REGISTER_TYPE(LoadLevelButton) {
    type.Field("LetterImage", &LoadLevelButton::LetterImage)
        .Field("DottedLetter", &LoadLevelButton::DottedLetter)
        .Field("LetterCharacterParent", &LoadLevelButton::LetterCharacterParent)
        .Field("SkeletonGraphic", &LoadLevelButton::SkeletonGraphic)
        .Field("AnturageSkeletonGraphic", &LoadLevelButton::AnturageSkeletonGraphic)
        .Field("IsButtonBlocked", &LoadLevelButton::IsButtonBlocked);
}
// Registered by name so that scene data can bind the button's click to it.
TW_REGISTER_OPERATION(LoadLevelButton, OnLevelButtonClick)
TW_REGISTER_OPERATION(LoadLevelButton, Reset)

void LoadLevelButton::SetPassed() {
    SetButtonState(false, 1.0f, true, nullptr);
}

void LoadLevelButton::SetNext() {
    // This call shows the decoration because the outline is off, so hiding it has to come
    // afterwards.
    SetButtonState(false, 1.0f, false, nullptr);
    // The next letter has no decoration yet either.
    if (Entity* decor = LetterCharacterParent.Get()) decor->SetActive(false);
}

void LoadLevelButton::SetDisabled(std::function<void()> onClickAction) {
    SetButtonState(true, 0.3f, false, std::move(onClickAction));
}

// The decoration is the opposite of the outline: a locked look (true, 0.3) shows dots and hides
// it. Parts that are not set are skipped.
void LoadLevelButton::SetButtonState(bool dottesEnabled, float alpha, bool enableAnturage,
                                     std::function<void()> onClickAction) {
    if (Entity* dotted = DottedLetter.Get()) dotted->SetActive(dottesEnabled);
    if (UIImage* image = LetterImage.Get()) image->color.a = alpha;
    if (Entity* decor = LetterCharacterParent.Get()) decor->SetActive(!dottesEnabled);
    // An empty action clears the one left by a locked look, so the tap opens the letter again.
    _customOnClickAction = std::move(onClickAction);
    // Each look freezes the button's own figure; only the completed one also starts the
    // surrounding figures.
    SetAnimationsState(true, enableAnturage);
}

void LoadLevelButton::SetAnimationsState(bool freeze, bool play) {
    if (tw::SkeletonGraphic* own = SkeletonGraphic.Get()) own->freeze = freeze;
    for (const Ref<tw::SkeletonGraphic>& figure : AnturageSkeletonGraphic) {
        tw::SkeletonGraphic* f = figure.Get();
        if (!f) continue;
        // Tested before the time scale is raised below, so a figure standing at 0 is started by
        // this pass without taking the freeze flag from it.
        if (f->timeScale > 0) f->freeze = freeze;
        if (play) f->timeScale = 1;
    }
}

std::string LoadLevelButton::Letter() const {
    const UIImage* image = LetterImage.Get();
    const Sprite* sprite = image ? image->GetSprite() : nullptr;
    return sprite ? sprite->GetName() : std::string();
}

void LoadLevelButton::OnLevelButtonClick() {
    if (IsButtonBlocked) return;
    if (_customOnClickAction) {
        // A copy: the action may give this button a new look (and a new action).
        auto action = _customOnClickAction;
        action();
        return;
    }
    const auto* app = dynamic_cast<const Application*>(EntryPointBase::Current.Get());
    const auto nav = EntryPointBase::NavigationController;
    if (!app || !nav) {
        Log::Warning(GetEntity()->GetName() +
                         ": no application or navigation to open the letter with; the tap is "
                         "dropped",
                     this);
        return;
    }
    // Letter() returns a std::string, and the receiving page must unpack exactly that type from
    // the std::any.
    nav->NavitageTo(app->GamePageBaseLink, std::any(Letter()));
}

void LoadLevelButton::Reset() {
    // Cleared first because the walk below fills it only while it is empty; otherwise an old
    // figure would be kept.
    SkeletonGraphic = nullptr;
    GetEntity()->ForEachInHierarchy([this](Entity* e) {
        const std::string& name = e->GetName();
        if (name.find("Letter") != std::string::npos &&
            name.find("Character") == std::string::npos) {
            // A later match replaces an earlier one, here and for the outline and decoration,
            // while the skeleton figure keeps the first found. References without a match keep
            // their old value.
            if (UIImage* image = e->GetComponent<UIImage>()) LetterImage = image;
        }
        if (name.find("Dotted") != std::string::npos) DottedLetter = e;
        if (name.find("Decor") != std::string::npos) LetterCharacterParent = e;
        if (!SkeletonGraphic) {
            if (auto* figure = e->GetComponent<tw::SkeletonGraphic>()) {
                SkeletonGraphic = figure;
                figure->startingAnimation = "animation";
                figure->startingLoop = true;
            }
        }
    });
}

}  // namespace tw
