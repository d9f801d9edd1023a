// A letter button and the two-state switch on a small canvas: the tap with and without a
// substitute action, blocked taps, the designer's reset, and the switch's reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EntryPointBase.h"
#include "menu/LoadLevelButton.h"
#include "menu/ToggleContoller.h"
#include "platform/gui/Button.h"
#include "platform/render/Sprite.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "support/UIFixture.h"

namespace tw::test {
namespace {

using LoadLevelButtonTest = UITest;

TEST_F(LoadLevelButtonTest, ALockedLetterRunsItsActionAndABlockedOneNothing) {
    Entity* root = Place("Q", 100, 100, 100, 100);
    UIImage* letter = AddImage("Letter", 100, 100, 100, 100);
    letter->sprite = SolidSprite(Color::White());
    letter->sprite->SetName("Q");
    // AddImage gets no parent here, so the image has to be moved under the button's root before
    // Reset runs.
    letter->GetEntity()->GetTransform()->SetParent(root->GetTransform(), true);
    Entity* dotted = Entity::Create("Dotted", root, true);
    Entity* decor = Entity::Create("Decor", root, true);
    Entity::Create("Stars", decor, true)->AddComponent<SkeletonGraphic>();
    auto* button = root->AddComponent<LoadLevelButton>();
    // The test assigns none of the button's references itself, so the children must already be in
    // place for the checks below to find them.
    button->Reset();
    EXPECT_EQ(button->LetterImage.Get(), letter);
    EXPECT_EQ(button->DottedLetter.Get(), dotted);
    EXPECT_EQ(button->LetterCharacterParent.Get(), decor);
    ASSERT_NE(button->SkeletonGraphic.Get(), nullptr);
    EXPECT_EQ(button->SkeletonGraphic->startingAnimation, "animation");
    EXPECT_EQ(button->Letter(), "Q");
    auto* control = root->AddComponent<Button>();
    // Taps reach the letter button only through this handler; without it the first tap would leave
    // runs at 0.
    control->Click.Add(button, [button] { button->OnLevelButtonClick(); });

    int runs = 0;
    // Besides the dimmed, dotted look, this installs the action that a tap runs in place of
    // opening the letter.
    button->SetDisabled([&runs] { ++runs; });
    EXPECT_TRUE(dotted->ActiveSelf());
    EXPECT_FALSE(decor->ActiveSelf());
    EXPECT_FLOAT_EQ(letter->color.a, 0.3f);
    // The centre of the button: 100 + 100 / 2 = 150 on both axes.
    Tap({150, 150});
    EXPECT_EQ(runs, 1);  // no navigation exists: had the tap navigated, it would warn
    // The action is still installed, so an unchanged count shows that blocking wins over it.
    button->IsButtonBlocked = true;
    Tap({150, 150});
    EXPECT_EQ(runs, 1);
    // Unblocked first, so that only SetNext can be the reason the last tap leaves runs at 1: it
    // drops the action.
    button->IsButtonBlocked = false;
    button->SetNext();
    EXPECT_FALSE(dotted->ActiveSelf());
    EXPECT_FALSE(decor->ActiveSelf());
    EXPECT_FLOAT_EQ(letter->color.a, 1.0f);
    Tap({150, 150});
    EXPECT_EQ(runs, 1);
}

TEST_F(LoadLevelButtonTest, TheSwitchReportsItsStateBeforeEachPressAndShowsTheOther) {
    UIImage* image = AddImage("Music", 10, 10, 80, 80);
    Entity* e = image->GetEntity();
    auto* control = e->AddComponent<Button>();
    control->targetGraphic = image;
    auto* toggle = e->AddComponent<ToggleContoller>();
    Sprite* on = SolidSprite(Color::White());
    Sprite* off = SolidSprite(Color::Black());
    toggle->Sprite1_normal = on;
    toggle->Sprite2_normal = off;
    std::vector<bool> reports;
    // The callback gets the state from before the press: the first tap reports true while the
    // image turns to off, the second reports false and brings on back.
    toggle->InitStates(true, [&](bool wasFirst) { reports.push_back(wasFirst); });
    EXPECT_EQ(image->GetSprite(), on);
    Tap({50, 50});
    EXPECT_EQ(image->GetSprite(), off);
    Tap({50, 50});
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(image->GetSprite(), on);
    // A second call replaces the state the taps left, and a null callback is accepted as long as
    // nothing is pressed.
    toggle->InitStates(false, nullptr);
    EXPECT_EQ(image->GetSprite(), off);
}

}  // namespace
}  // namespace tw::test
