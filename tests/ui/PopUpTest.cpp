// Popups from the game's templates on headless screens, frame by frame at 60 fps: the
// slide in and out with the dimming fade, closing while sliding in, results, popups
// without animation, the text and image popups' sizes on three screens and after a
// resize, and templates that lack a part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/DispatcherTimer.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Boxed.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/display/Input.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/InputField.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Template.h"
#include "support/ScreenTest.h"
#include "ui/ImagePopUp.h"
#include "ui/InputPopUp.h"
#include "ui/PopUpFactory.h"
#include "ui/SimpleImagePopUp.h"
#include "ui/TextPopUp.h"

namespace tw::test {
namespace {

// The eases of the slides, written out: back ease f(u) = u^2 ((a + 1) u - a).
float Back(float u, float a) {
    // Runs from 0 at u = 0 to 1 at u = 1 and is negative while u < a / (a + 1). With a = 1.70158
    // the lowest value is about -0.1, near u = 0.42; with a = 1 it is -1/27, at u = 1/3.
    return u * u * ((a + 1) * u - a);
}
// The back curve mirrored in time and value, so its dip becomes an overshoot near the end: at t =
// 0.5, Back gives -0.0877 and the result is 1.0877.
float OpenEase(float t) {
    return 1 - Back(1 - t, 1.70158f);
}  // EaseOut
float CloseEase(float t) {
    return Back(t, 1.0f);
}  // EaseIn, amplitude 1

// The 0.6 s slides last 36 of these frames, so frame k of a slide is at k / 36 of its way.
constexpr float kFrame = 1.0f / 60;

// Fixture for a popup on a W x H screen. The base class depends on the template parameters, so its
// members have to be reached through this-> or ScreenTest<W, H>::, or the names are not found.
// Tests on the aliases below derive from a concrete class and call Step() plainly.
template <int W, int H>
class PopUpOn : public ScreenTest<W, H> {
protected:
    EngineOptions MakeOptions() override {
        EngineOptions o = ScreenTest<W, H>::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
    void SetUp() override {
        ScreenTest<W, H>::SetUp();
        // The flag is static and outlives a test, so each one starts from a known value before it
        // creates a popup.
        PopUpBase::AnimateOpenClose = true;
        page_ = Entity::Create("Page");
    }
    void TearDown() override {
        // Needed even after a passing test: the one without animation ends with the flag off, and
        // a failed ASSERT can leave a test early.
        PopUpBase::AnimateOpenClose = true;
        ScreenTest<W, H>::TearDown();
    }
    template <class T>
    T* Make(const char* kind) {
        // Gives null when the factory refuses the template, which is why callers check the result
        // before using it.
        return PopUpFactory::Create<T>(page_, std::string("UI/Popups/") + kind);
    }
    TextPopUp* Text() { return Make<TextPopUp>("TextPopUp"); }
    // Returns the root held by the loaded template, not a copy on the page. Tests that clear a
    // field here change what the factory builds next, until the template is unloaded.
    Entity* TemplateRoot(const char* kind) {
        // The template keyword is required because the type of this->E() depends on W and H;
        // without it the < would be read as a comparison.
        auto* t = this->E().Assets().template Load<Template>(std::string("UI/Popups/") + kind);
        return t ? t->GetRoot() : nullptr;
    }
    // Height of the sliding panel relative to its resting place: 0 is in place, positive is above,
    // negative is below.
    static float Y(const TextPopUp* p) {
        return p->PopUpLayout->GetTransform()->GetLocalPosition().y;
    }
    static float Dim(const TextPopUp* p) { return p->GrayBackground->color.a; }
    // The size change is posted as an input event, so it needs the step to take effect.
    void Resize(int w, int h) {
        Input::Post(InputEvent::Resize(w, h));
        this->Step();
    }

    // Font sizes are compared exactly, as whole numbers; the frame size is allowed half a pixel.
    struct ScreenNumbers {
        int title, message, cancel, ok;
        Vector2 popUp;
    };
    void ExpectTextNumbers(const ScreenNumbers& want) {
        TextPopUp* popup = Text();
        ASSERT_NE(popup, nullptr);
        // The panel is inactive until the end of the first frame. The slide is still running after
        // two, but it moves the panel and leaves these sizes alone.
        this->Steps(2);
        EXPECT_EQ(popup->Title->fontSize, want.title);
        EXPECT_EQ(popup->Message->fontSize, want.message);
        EXPECT_EQ(popup->CancelButtonLable->fontSize, want.cancel);
        EXPECT_EQ(popup->OkButtonLable->fontSize, want.ok);
        EXPECT_NEAR(popup->PopUp->GetSizeDelta().x, want.popUp.x, 0.5f);
        EXPECT_NEAR(popup->PopUp->GetSizeDelta().y, want.popUp.y, 0.5f);
    }

    Entity* page_ = nullptr;
};

using PopUpTest = PopUpOn<1280, 800>;
using PopUpTabletTest = PopUpOn<2048, 1536>;
using PopUpPortraitTest = PopUpOn<1080, 1920>;

// The first step shows the panel at its start position; step k after it must match OpenEase(k /
// 36). At k = 18 the ease is 1.0877, so the panel is about 70 below its place and the dimming
// alpha is about 0.544.
TEST_F(PopUpTest, SlidesInFromAboveWhileTheDimmingFadesIn) {
    TextPopUp* popup = Text();
    ASSERT_NE(popup, nullptr);
    std::vector<float> progress;
    // The event carries the eased value, not the elapsed share of time, so it also goes above 1
    // during the overshoot.
    popup->EnableDisableAnimationTick.Add([&](float v) { progress.push_back(v); });
    // Hidden until the end of its first frame.
    EXPECT_FALSE(popup->PopUpLayout->ActiveSelf());
    EXPECT_EQ(Dim(popup), 0);
    EXPECT_EQ(popup->State(), PopUpState::Created);
    EXPECT_EQ(PopUpBase::Topmost(), popup);
    Step();
    EXPECT_TRUE(popup->PopUpLayout->ActiveSelf());
    EXPECT_EQ(Y(popup), 800);  // the screen height above its place
    EXPECT_EQ(popup->State(), PopUpState::Opening);
    bool overshot = false;
    int lastFrame = 0;
    // The bound of 40 ends the loop even if the popup never opens; the state check after it then
    // fails.
    for (int k = 1; k <= 40 && popup->State() == PopUpState::Opening; ++k) {
        Step();
        lastFrame = k;
        if (k >= 36) continue;  // the end lands within a frame of 0.6 s
        const float e = OpenEase(k * kFrame / 0.6f);
        EXPECT_NEAR(Y(popup), 800 * (1 - e), 0.05f) << "frame " << k;
        EXPECT_NEAR(Dim(popup), 0.5f * e, 1e-4f) << "frame " << k;
        EXPECT_NEAR(progress.back(), e, 1e-4f);
        // Position and dimming must pass their targets in the same frame, since one progress value
        // drives both.
        overshot = overshot || (Y(popup) < 0 && Dim(popup) > 0.5f);
    }
    EXPECT_TRUE(overshot);  // the back ease passes its place once
    EXPECT_EQ(popup->State(), PopUpState::Open);
    EXPECT_GE(lastFrame, 36);
    EXPECT_LE(lastFrame, 38);
    // Exact comparisons: the last tick has to deliver 1 itself, not a value close to it.
    EXPECT_EQ(Y(popup), 0);
    EXPECT_EQ(Dim(popup), 0.5f);
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(PopUpTest, SlidesOutDownwardsAndRunsTheCallbackOnce) {
    TextPopUp* popup = Text();
    // One frame to show the popup and at most 38 to slide it in, so 40 steps are enough to reach
    // Open.
    Steps(40);
    ASSERT_EQ(popup->State(), PopUpState::Open);
    int calls = 0;
    popup->Close([&] { ++calls; });
    EXPECT_EQ(popup->State(), PopUpState::Closing);
    EXPECT_FALSE(popup->Container->blocksRaycasts);  // no touch reaches a closing popup
    // A closing popup stops counting as topmost at once, while it is still visible on the screen.
    EXPECT_EQ(PopUpBase::Topmost(), nullptr);
    bool aboveMax = false;
    int k = 0;
    while (calls == 0 && k < 45) {
        Step();
        ++k;
        if (k >= 36) continue;
        const float g = CloseEase(k * kFrame / 0.6f);
        // At k = 12 the ease is -1/27, so the panel first rises to about 29.6 before it falls, and
        // the alpha reaches about 0.519.
        EXPECT_NEAR(Y(popup), -800 * g, 0.05f) << "frame " << k;
        EXPECT_NEAR(Dim(popup), 0.5f * (1 - g), 1e-4f) << "frame " << k;
        aboveMax = aboveMax || Dim(popup) > 0.5f;
    }
    EXPECT_TRUE(aboveMax);  // the ease-in back curve dips first
    EXPECT_EQ(calls, 1);
    EXPECT_GE(k, 37);  // one frame after the last value
    EXPECT_LE(k, 38);
    EXPECT_EQ(Y(popup), -800);
    EXPECT_EQ(Dim(popup), 0);
    EXPECT_EQ(popup->State(), PopUpState::Closed);
    // Extra frames after the close, to catch a callback that would run a second time.
    Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(popup->GetEntity(), nullptr);  // the caller destroys it, not the close
}

// The close must start from the current position and alpha, not from the fully open ones. Ten
// frames in, the panel is about 104 above its place and the alpha is about 0.435.
TEST_F(PopUpTest, ClosingWhileSlidingInContinuesFromWhereItIs) {
    TextPopUp* popup = Text();
    Steps(11);  // ten frames into the slide
    ASSERT_EQ(popup->State(), PopUpState::Opening);
    const float y0 = Y(popup), dim0 = Dim(popup);
    // Guards the test itself: with the panel already near 0, a jump to the resting place would go
    // unnoticed.
    ASSERT_GT(y0, 10);
    int calls = 0, closed = 0;
    std::vector<PopUpResult> results;
    popup->ResultEvent.Add([&](PopUpResult r) { results.push_back(r); });
    popup->ClosedEvent.Add([&] { ++closed; });
    // A Ref reads as null once its entity is destroyed, so it can be asked afterwards; the raw
    // popup pointer must not be used then.
    Ref<Entity> self = popup->GetEntity();
    // The Ref is captured by copy and the counters by reference. Passing a callback leaves
    // destroying the popup to that callback.
    popup->Close([&, self] {
        ++calls;
        if (Entity* e = self.Get()) {
            e->SetActive(false);
            Destroy(e);
        }
    });
    Step();
    // One frame in, the ease is about -0.0007, so the panel moves up by some 0.66 from where it
    // was.
    const float g = CloseEase(kFrame / 0.6f);
    EXPECT_NEAR(Y(popup), y0 + g * (-800 - y0), 0.05f);  // no jump back to 0
    EXPECT_NEAR(Dim(popup), dim0 * (1 - g), 1e-4f);
    // Only the close moves it from there on (no open slide left pulling it back).
    for (int k = 2; k < 36; ++k) {
        Step();
        EXPECT_NEAR(Y(popup), y0 + CloseEase(k * kFrame / 0.6f) * (-800 - y0), 0.05f)
            << "frame " << k;
    }
    // With the 35 steps above this makes 39, past the 38 frames a close may take including its
    // callback.
    Steps(4);
    EXPECT_FALSE(self.Get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(closed, 1);
    // Closing without a button still reports a result, exactly one.
    EXPECT_EQ(results, std::vector<PopUpResult>{PopUpResult::Dismissed});
}

// Nothing has been shown yet, so there is nothing to slide: the callback runs inside Close, before
// any step. The later steps check that the pending first-frame display does not bring the panel
// back.
TEST_F(PopUpTest, ClosingInTheCreationFrameNeverShowsIt) {
    TextPopUp* popup = Text();
    int calls = 0;
    popup->Close([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->State(), PopUpState::Closed);
    Steps(3);
    EXPECT_FALSE(popup->PopUpLayout->ActiveSelf());
    EXPECT_EQ(Dim(popup), 0);
}

TEST_F(PopUpTest, WithoutAnimationItShowsAfterFiftyMillisecondsAndClosesAtOnce) {
    PopUpBase::AnimateOpenClose = false;
    TextPopUp* popup = Text();
    PopUpBase::AnimateOpenClose = true;  // just this popup
    ASSERT_NE(popup, nullptr);
    CanvasGroup* own = popup->GetEntity()->GetComponent<CanvasGroup>();
    // State and dimming are final from the start; just the contents stay hidden, through the alpha
    // of two groups.
    EXPECT_EQ(popup->State(), PopUpState::Open);
    EXPECT_EQ(Dim(popup), 0.5f);
    EXPECT_EQ(own->alpha, 0);
    EXPECT_EQ(popup->HeaderPanel->alpha, 0);
    // Stays -1 if the popup never appears, which fails the check below. Three frames are 50 ms and
    // hold two whole fixed steps of 20 ms; the fourth, at 66.7 ms, is the first past the third
    // step.
    float shownAt = -1;
    for (int k = 1; k <= 10 && shownAt < 0; ++k) {
        Step();
        if (own->alpha == 1 && popup->HeaderPanel->alpha == 1) shownAt = k * kFrame;
    }
    // 50 ms on the 20 ms fixed step: the timer ends on the third step (60 ms).
    EXPECT_NEAR(shownAt, 4 * kFrame, 1e-4);
    EXPECT_EQ(Y(popup), 0);
    // The delay timer sits on the popup's own entity and must remove itself when done.
    EXPECT_EQ(popup->GetEntity()->GetComponent<DispatcherTimer>(), nullptr);
    // Off again for the close, which then calls back inside Close with no step in between.
    PopUpBase::AnimateOpenClose = false;
    int calls = 0;
    popup->Close([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

// The first click decides the result. The second OK and the Cancel arrive while the popup is
// closing and must be ignored, leaving one Ok in the list.
TEST_F(PopUpTest, ButtonResultsReachTheCallerOnce) {
    TextPopUp* popup = Text();
    Steps(40);
    std::vector<PopUpResult> results;
    int closed = 0;
    popup->ResultEvent.Add([&](PopUpResult r) { results.push_back(r); });
    popup->ClosedEvent.Add([&] { ++closed; });
    Button* ok = popup->OkButton->GetComponent<Button>();
    Button* cancel = popup->CancelButton->GetComponent<Button>();
    ok->PerformClick();
    ok->PerformClick();
    cancel->PerformClick();
    EXPECT_EQ(results, std::vector<PopUpResult>{PopUpResult::Ok});
    EXPECT_EQ(popup->State(), PopUpState::Closing);  // a result closes it
    Ref<Entity> self = popup->GetEntity();
    Steps(40);
    // No callback was given to a close here, so the popup destroys itself, unlike after Close with
    // a callback.
    EXPECT_FALSE(self.Get());  // and destroys it after the slide
    EXPECT_EQ(results, std::vector<PopUpResult>{PopUpResult::Ok});
    EXPECT_EQ(closed, 1);
}

// Each call starts a close and reports true; a popup already sliding out is skipped, so the second
// call reaches the one beneath and the third finds none and returns false.
TEST_F(PopUpTest, TheBackKeyClosesTheTopmostFirst) {
    TextPopUp* first = Text();
    TextPopUp* second = Text();
    Steps(40);
    ASSERT_EQ(PopUpBase::OpenPopUps().size(), 2u);
    EXPECT_EQ(PopUpBase::Topmost(), second);
    EXPECT_TRUE(PopUpBase::CloseTopmost());
    EXPECT_TRUE(second->IsClosing());
    EXPECT_TRUE(first->IsShowing());
    EXPECT_EQ(PopUpBase::Topmost(), first);
    EXPECT_TRUE(PopUpBase::CloseTopmost());
    EXPECT_TRUE(first->IsClosing());
    EXPECT_FALSE(PopUpBase::CloseTopmost());
    EXPECT_EQ(first->Result(), PopUpResult::Dismissed);
    Steps(40);
    EXPECT_EQ(page_->ChildCount(), 0u);  // both destroyed after their slides
}

// Unit 2.2; the 902 x 622 frame fits 800 / 622 times, then 75 % x 65 %.
TEST_F(PopUpTest, TextNumbersOnALaptopWindowAndAfterAResize) {
    // Height limits the fit, since 800 / 622 = 1.286 is less than 1280 / 902 = 1.419. The frame
    // becomes about 870 x 520. Font sizes drop their fraction: 18 x 2.2 = 39.6 gives 39.
    ExpectTextNumbers({44, 41, 39, 44, {902 * 0.75f * 800 / 622, 622 * 0.65f * 800 / 622}});
    TextPopUp* popup = dynamic_cast<TextPopUp*>(PopUpBase::Topmost());
    Resize(1080, 1920);
    Step();
    EXPECT_EQ(popup->Message->fontSize, 72);  // 0.04 x 1920 / 20 = 3.84; 72.96
    // In portrait the width limits the fit instead: 1080 / 902 = 1.197 against 1920 / 622 = 3.087,
    // so the frame is 810 wide.
    EXPECT_NEAR(popup->PopUp->GetSizeDelta().x, 902 * 0.75f * 1080 / 902, 0.5f);
}

// Unit 4.224; the frame fits 2048 / 902 times.
TEST_F(PopUpTabletTest, TextNumbersOnATablet) {
    // Width limits here, 2.27 against 2.47 for the height, giving a frame of 1536 x 918.
    ExpectTextNumbers({84, 80, 76, 84, {902 * 0.75f * 2048 / 902, 622 * 0.65f * 2048 / 902}});
}

// Cancel at 3.84 x 18 = 69 would not fit its third of the row on one line: it takes the
// largest size that does.
TEST_F(PopUpPortraitTest, TextNumbersOnAPortraitPhone) {
    ExpectTextNumbers({76, 72, 54, 76, {902 * 0.75f * 1080 / 902, 622 * 0.65f * 1080 / 902}});
}

TEST_F(PopUpTest, SizeTypesAlignmentsAndButtonCounts) {
    TextPopUp* popup = Text();
    Steps(2);
    const Vector2 start = popup->PopupStartSize();
    // The scale that fits the unscaled frame to the screen height. The expected sizes are all
    // built from start, so full screen is 752 high and centered 520.
    const float k = 800 / start.y;
    popup->SetSizeType(TextPopupType::FullScreenPopup);
    EXPECT_NEAR(popup->PopUp->GetSizeDelta().x, start.x * 0.94f * k, 0.5f);
    EXPECT_NEAR(popup->PopUp->GetSizeDelta().y, start.y * 0.94f * k, 0.5f);
    EXPECT_EQ(popup->MessageAlignment(), TextAlignment::Left);
    EXPECT_EQ(popup->MessageTransform->GetPivot(), Vector2(-1, 0));
    popup->SetMessageAlignment(TextAlignment::Left);  // measured against the fitted frame
    EXPECT_NEAR(popup->MessageTransform->GetLocalPosition().x, 0.1f * popup->PopUp->GetRect().width,
                1e-3f);
    popup->SetSizeType(TextPopupType::CenteredPopup);
    // Sizes must come from the start size and not from the current one; otherwise the second call
    // would shrink 520 to 338.
    popup->SetSizeType(TextPopupType::CenteredPopup);  // fitting again keeps the size
    EXPECT_NEAR(popup->PopUp->GetSizeDelta().y, start.y * 0.65f * k, 0.5f);
    EXPECT_EQ(popup->MessageTransform->GetPivot(), Vector2(0.5f, 0.5f));
    popup->SetTitleAlignment(TextAlignment::Right);
    EXPECT_EQ(popup->TitleTransform->GetPivot(), Vector2(1, 0));
    {
        // The capture lives in this block alone, so its count of two lines covers just the two
        // out-of-range calls.
        LogCapture log;
        popup->SetMessageAlignment(static_cast<TextAlignment>(7));
        popup->SetSizeType(static_cast<TextPopupType>(9));
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_NE(log.Lines()[0].text.find("out of range"), std::string::npos);
        EXPECT_EQ(static_cast<int>(popup->SizeType()), 9);  // stored, nothing else changed
        EXPECT_NEAR(popup->PopUp->GetSizeDelta().y, start.y * 0.65f * k, 0.5f);
    }

    Text();  // a second popup beside it on the page
    // Depth is the sibling index, and the header panel takes the one after it: 1 and 2.
    popup->SetDepth(1);
    EXPECT_EQ(popup->GetEntity()->GetSiblingIndex(), 1u);
    EXPECT_EQ(popup->HeaderPanel->GetEntity()->GetSiblingIndex(), 2u);
    popup->SetMessageFontSize(10);
    EXPECT_EQ(popup->Message->fontSize, 22);  // 2.2 x 10
    // The title setter stores the size without applying it, while the message setter applies at
    // once. Setting the OK size recomputes the fonts, and the title then becomes 2.2 x 10 = 22.
    popup->SetTitleFontSize(10);
    EXPECT_EQ(popup->Title->fontSize, 44);  // only at the next recomputation
    popup->SetOkFontSize(10);
    EXPECT_EQ(popup->Title->fontSize, 22);

    popup->SetButtonsCount(3, false);
    EXPECT_TRUE(popup->LaterButton->ActiveSelf());
    popup->SetButtonsCount(4, false);  // changes nothing
    EXPECT_TRUE(popup->LaterButton->ActiveSelf());
    popup->SetButtonsCount(2, false);
    EXPECT_FALSE(popup->LaterButton->ActiveSelf());
    EXPECT_TRUE(popup->CancelButton->ActiveSelf());
    // With one button and true, the group is inset by w / 2.5 from both sides, about 348 of the
    // 870 wide frame, which centers the OK button.
    popup->SetButtonsCount(1, true);
    EXPECT_FALSE(popup->CancelButton->ActiveSelf());
    const float w = popup->PopUp->GetRect().width;
    EXPECT_NEAR(popup->Group->GetOffsetMin().x, w / 2.5f, 1e-3f);
    EXPECT_NEAR(popup->Group->GetOffsetMax().x, -w / 2.5f, 1e-3f);
    // The OK button alone sits in the middle of the frame.
    EXPECT_NEAR(popup->OkButton->GetTransform()->GetPosition().x, 640, 1);
    popup->SetButtonsCount(3, false);
    EXPECT_FALSE(popup->CancelButton->ActiveSelf());  // never shown again
}

// Height limits the picture, 0.4375 against 1152 / 2048 = 0.5625, so it becomes 896 x 672. Two
// buttons share the width at 448 each; their height is a fifth of 672 cut to 134, while the close
// button keeps 134.4.
TEST_F(PopUpTest, ImagePopUpFitsThePictureAndSizesItsButtons) {
    ImagePopUp* popup = Make<ImagePopUp>("ImagePopUp");
    ASSERT_NE(popup, nullptr);
    Texture* picture = Texture::Create(2048, 1536);
    popup->Init(picture, 2);
    // Margin 5 % of 1280 = 64 pixels: (1152, 672) available; 672 / 1536 = 0.4375.
    const RectTransform* message = popup->Message->GetRectTransform();
    EXPECT_NEAR(message->GetSizeDelta().x, 896, 1e-3f);
    EXPECT_NEAR(message->GetSizeDelta().y, 672, 1e-3f);
    EXPECT_EQ(popup->BackgroundTransform->GetSiblingIndex(), 0u);
    EXPECT_EQ(popup->YesButton->GetRectTransform()->GetSizeDelta(), Vector2(448, 134));
    EXPECT_EQ(popup->CloseButton->GetRectTransform()->GetSizeDelta(), Vector2(134.4f, 134.4f));
    EXPECT_FALSE(popup->LaterButton->ActiveSelf());
    EXPECT_TRUE(popup->CancelButton->ActiveSelf());

    // A single button keeps half the picture's width and is centered by its pivot and anchor
    // instead of being stretched.
    popup->SetButtonsCount(1);
    RectTransform* yes = popup->YesButton->GetRectTransform();
    EXPECT_EQ(yes->GetSizeDelta(), Vector2(448, 134));  // half of 896
    EXPECT_EQ(yes->GetPivot(), Vector2(0.5f, 0));
    EXPECT_EQ(yes->GetAnchorMin(), Vector2(0.5f, 0));
    EXPECT_FALSE(popup->CancelButton->ActiveSelf());
    popup->SetButtonsCount(0);
    EXPECT_FALSE(popup->YesButton->ActiveSelf());
    popup->SetButtonsCount(5);
    EXPECT_TRUE(popup->LaterButton->ActiveSelf());
    // The width loses its fraction: 896 / 5 = 179.2 gives 179.
    EXPECT_EQ(popup->LaterButton->GetRectTransform()->GetSizeDelta(),
              Vector2(179, 134));  // 896 / 5

    Step();
    EXPECT_FALSE(popup->CloseButton->ActiveSelf());  // ShowCloseButton is off
    LogCapture log;
    // A null picture is logged once and otherwise ignored.
    popup->SetTexture(nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NEAR(message->GetSizeDelta().x, 896, 1e-3f);  // kept
}

TEST_F(PopUpTest, TheInputPopUpTakesTypedText) {
    InputPopUp* popup = Make<InputPopUp>("InputPopUp");
    ASSERT_NE(popup, nullptr);
    Steps(40);
    Button* ok = popup->OkButton->GetComponent<Button>();
    EXPECT_FALSE(ok->interactable);  // nothing typed yet
    // The field takes the focus by itself, so the text event posted next reaches it without a
    // click.
    EXPECT_TRUE(popup->Input->IsFocused());
    Input::Post(InputEvent::Text("Ann"));
    Step();
    Step();
    EXPECT_EQ(popup->InputText(), "Ann");
    EXPECT_TRUE(ok->interactable);
    EXPECT_EQ(popup->Input->textComponent->fontSize, popup->Message->fontSize);
    popup->SetPlaceholder("Your name");
    // The placeholder is held as a more general type, so the cast is needed to read its text.
    EXPECT_EQ(dynamic_cast<UIText*>(popup->Input->placeholder.Get())->text, "Your name");
    // The dimming layer's own alpha follows the progress; a group keeps it half dark.
    EXPECT_EQ(popup->Background->color.a, 1);
    // This popup dims differently from the text popup: the layer's color goes to full alpha and
    // the group scales it, so 1 shows as 0.5.
    EXPECT_EQ(CanvasGroup::GroupAlpha(popup->Background->GetEntity()), 0.5f);
}

// One case: the template's name, the field to clear in it, and how the first log line must begin.
struct MissingPart {
    const char* kind;
    const char* field;
    const char* logged;
};

TEST_F(PopUpTest, ATemplateMissingAPartIsRefusedAndLeavesNothing) {
    const MissingPart cases[] = {
        {"TextPopUp", "PopUpLayout", "TextPopUp: the template has no panel (PopUpLayout)"},
        {"TextPopUp", "PopUp", "TextPopUp: the template has no frame (PopUp)"},
        {"TextPopUp", "OkButton", "TextPopUp: the template has no OK button (OkButton)"},
        {"InputPopUp", "Input", "InputPopUp: the template has no input field (Input)"},
        {"InputPopUp", "OkButton", "InputPopUp: the template has no OK button (OkButton)"},
        {"ImagePopUp", "Message", "ImagePopUp: the template has no picture (Message)"},
        {"ImagePopUp", "YesButton", "ImagePopUp: the template has no Yes button (YesButton)"},
        {"SimpleImagePopUp", "PopUpWidget",
         "SimpleImagePopUp: the template has no panel (PopUpWidget)"},
        {"SimpleImagePopUp", "YesButton",
         "SimpleImagePopUp: the template has no Yes button (YesButton)"},
    };
    // Each case breaks the loaded template, asks the factory for a popup and expects null, two log
    // lines and an empty page.
    for (const MissingPart& c : cases) {
        Entity* root = TemplateRoot(c.kind);
        ASSERT_NE(root, nullptr) << c.kind;
        auto* popup = root->GetComponent<PopUpBase>();
        ASSERT_NE(popup, nullptr);
        // The component is looked up by its base type, but GetType gives the actual class, where
        // the named field is found.
        const FieldInfo* field = popup->GetType().FindField(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        ASSERT_TRUE(field->Write(popup, Boxed(Ref<Object>())));  // the template loses the part
        LogCapture log;
        PopUpBase* made =
            PopUpFactory::Create<PopUpBase>(page_, std::string("UI/Popups/") + c.kind);
        EXPECT_EQ(made, nullptr) << c.kind << " without " << c.field;
        ASSERT_GE(log.Lines().size(), 2u);
        // rfind from position 0 tests for a prefix, so the logged line may go on after the
        // expected words.
        EXPECT_EQ(log.Lines()[0].text.rfind(c.logged, 0), 0u) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[1].text, std::string("PopUps: template 'UI/Popups/") + c.kind +
                                           "' is incomplete; the popup is not shown");
        Step();
        EXPECT_EQ(page_->ChildCount(), 0u) << "nothing left over the page";
        EXPECT_TRUE(PopUpBase::OpenPopUps().empty());
        // Drops the altered template so that the next case loads an intact one. Three TextPopUp
        // cases follow each other, and the second must complain about PopUp, not about the
        // PopUpLayout cleared before it.
        E().Assets().UnloadUnusedAssets();
        Step();
    }
}

// Without its dimming layer a popup still opens, slides and closes; only the fade is
// skipped.
TEST_F(PopUpTest, ATemplateMissingOnlyItsDimmingLayerStillShows) {
    const std::pair<const char*, const char*> cases[] = {
        {"TextPopUp", "GrayBackground"},
        {"InputPopUp", "Background"},
        {"ImagePopUp", "BackgroundTransform"},
        {"SimpleImagePopUp", "GrayBackground"},
    };
    for (const auto& [kind, part] : cases) {
        SCOPED_TRACE(std::string(kind) + " without " + part);
        Entity* root = TemplateRoot(kind);
        ASSERT_NE(root, nullptr);
        auto* original = root->GetComponent<PopUpBase>();
        const FieldInfo* field = original->GetType().FindField(part);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->Write(original, Boxed(Ref<Object>())));
        LogCapture log;
        PopUpBase* made = Make<PopUpBase>(kind);
        ASSERT_NE(made, nullptr);
        // Well past the 39 frames that showing and sliding in can take.
        Steps(60);
        EXPECT_EQ(made->State(), PopUpState::Open);
        int closed = 0;
        made->Close([&] { ++closed; });
        Steps(60);
        EXPECT_EQ(closed, 1);
        // A missing dimming layer is accepted silently, without even a warning.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
        // The close was given a callback, so the popup is still there and has to be removed before
        // the next case.
        Destroy(made->GetEntity());
        Step();
        E().Assets().UnloadUnusedAssets();
        Step();
    }
}

// On a page, the popup sits inside the page's canvas (scaled for another resolution) and
// must still dim the whole screen.
TEST_F(PopUpTest, OnAPageCanvasTheDimmingCoversTheScreen) {
    Entity* pageCanvas = Entity::Create("PageCanvas", nullptr, true);
    pageCanvas->AddComponent<Canvas>();
    pageCanvas->AddComponent<CanvasScaler>()->referenceResolution = {2048, 1536};
    // Replaces the plain page from SetUp, so that Text() puts the popup inside the scaled canvas.
    page_ = Entity::Create("Page", pageCanvas, true);
    page_->GetRectTransform()->SetAnchorMin({0, 0});
    page_->GetRectTransform()->SetAnchorMax({1, 1});
    page_->GetRectTransform()->SetSizeDelta({0, 0});
    Steps(2);
    TextPopUp* popup = Text();
    ASSERT_NE(popup, nullptr);
    Steps(60);
    Vector3 corners[4];
    popup->GrayBackground->GetEntity()->GetRectTransform()->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. The checks are one-sided because the
    // layer may reach beyond the screen but must not fall short of it.
    EXPECT_LE(corners[0].x, 0.5f);
    EXPECT_LE(corners[0].y, 0.5f);
    EXPECT_GE(corners[2].x, 1279.5f);
    EXPECT_GE(corners[2].y, 799.5f);
}

// Two separate refusals: no template at that path, and a template that exists but holds another
// popup type. Both give null and one log line with the path, and neither leaves an entity on the
// page.
TEST_F(PopUpTest, ATemplateWithoutThePopupOrMissingIsNamed) {
    LogCapture log;
    EXPECT_EQ(PopUpFactory::Create<TextPopUp>(page_, "UI/Popups/Nothing"), nullptr);
    EXPECT_EQ(PopUpFactory::Create<TextPopUp>(page_, "UI/Popups/ImagePopUp"), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "PopUps: no popup template 'UI/Popups/Nothing'");
    EXPECT_EQ(log.Lines()[1].text,
              "PopUps: template 'UI/Popups/ImagePopUp' has no TextPopUp; the popup is not shown");
    Step();
    EXPECT_EQ(page_->ChildCount(), 0u);
}

}  // namespace
}  // namespace tw::test
