// The popups demo scene (tracewild --scene PopupsDemo), loaded from the game's assets and
// rendered headless: each popup opens over a dimmed page with its panel in the middle,
// the back key closes the topmost one, typing reaches the input popup.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include "platform/core/Log.h"

#include "demos/PopupsDemo.h"
#include "platform/display/Input.h"
#include "platform/gui/InputField.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/ScreenTest.h"
#include "ui/ImagePopUp.h"
#include "ui/InputPopUp.h"
#include "ui/SimpleImagePopUp.h"
#include "ui/TextPopUp.h"

namespace tw::test {
namespace {

// Colours the tests compare sampled pixels against. They tie together: a half-alpha layer of red
// 30 over this page's red 244 gives (244 + 30) / 2 = 137, the red of the dimmed page, so changing
// the page colour means recomputing that one too.
constexpr Rgba8 kPage{244, 239, 228, 255};
// The page under the dimming layer at half alpha: (page + layer) / 2.
constexpr Rgba8 kDimmedPage{137, 134, 133, 255};
// The popup frame's cream inside.
constexpr Rgba8 kCream{255, 246, 228, 255};

// The window size is a template parameter so that one fixture serves both screens. The base class
// depends on it, hence the this-> and Base:: on inherited members. TEST_F needs a plain name, as
// the comma in the template arguments would split the macro's, so the tests use the aliases
// further down.
template <int W, int H>
class PopupsDemoTestOn : public ScreenTest<W, H> {
protected:
    using Base = ScreenTest<W, H>;
    EngineOptions MakeOptions() override {
        EngineOptions o = Base::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
    void SetUp() override {
        Base::SetUp();
        // Turned on before any popup opens: the tests look at popups while they slide out, and
        // wait for the slides with Settle.
        PopUpBase::AnimateOpenClose = true;
        ASSERT_EQ(this->E().Scenes().LoadSceneNow("PopupsDemo"), "");
        // The two objects are picked out separately, the demo by its component and the canvas by
        // its name, so the loop runs through all the roots.
        for (Entity* root : this->E().Scenes().GetSceneByName("PopupsDemo")->GetRootObjects()) {
            if (auto* d = root->GetComponent<PopupsDemo>()) demo_ = d;
            if (root->GetName() == "Canvas") canvas_ = root;
        }
        ASSERT_NE(demo_, nullptr);
        this->Step();
    }
    // Press and release get a frame each, so one call counts as one complete back press.
    void Escape() {
        Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
        this->Step();
        Input::Post(InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape));
        this->Step();
    }
    // Past the slide in (0.6 s) and its completion frame.
    void Settle() { this->Steps(40); }
    std::string Result() const {
        Entity* e = canvas_->FindChild("Result");
        return e->GetComponent<UIText>()->text;
    }
    static ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 10) {
        // The qualifier matters: a plain Near here would find this member and call itself.
        return test::Near(got, want, tolerance);
    }
    // The centre of a rect transform on the screen, in pixels from the bottom left.
    static Vector2 ScreenCentre(const RectTransform* r) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        Vector3 c[4];
        r->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // TW_SCREENSHOTS=folder keeps the frames for a look.
    static void Keep(const tw::Image& image, const std::string& name) {
        // Without the variable nothing is written. The error text is dropped, so a failed write
        // does not fail the test.
        if (const char* dir = std::getenv("TW_SCREENSHOTS")) {
            std::string error;
            WritePng(image, std::string(dir) + "/" + name + ".png", error);
        }
    }

    // A tap at the centre of a scene object's rectangle, as a finger would.
    void Tap(const Entity* target) {
        Vector3 c[4];
        target->GetRectTransform()->GetWorldCorners(c);
        // Corners count y from the bottom but touches count it from the top: at a height of 800, a
        // centre at y 330 is tapped at 470.
        const Vector2 window{(c[0].x + c[2].x) / 2, float(H) - (c[0].y + c[2].y) / 2};
        Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, window));
        this->Step();
        Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, window));
        this->Step();
    }
    Entity* PageButton(const char* name) const { return canvas_->FindChild(name); }

    PopupsDemo* demo_ = nullptr;
    Entity* canvas_ = nullptr;
};

using PopupsDemoTest = PopupsDemoTestOn<1280, 800>;
using PopupsDemoTabletTest = PopupsDemoTestOn<2048, 1536>;

// The sample at x 20 lies near the left edge, clear of the centred panel, so it shows the dimming
// layer alone. Each popup is closed and settled before the next opens, since a second layer would
// darken that sample.
TEST_F(PopupsDemoTest, EachPopupOpensOverADimmedPageWithItsPanelInTheMiddle) {
    const tw::Image page = Render();
    EXPECT_TRUE(Near(At(page, 20, 400), kPage));

    demo_->OpenTextPopUp();
    auto* text = dynamic_cast<TextPopUp*>(PopUpBase::Topmost());
    ASSERT_NE(text, nullptr);
    Settle();
    tw::Image frame = Render();
    Keep(frame, "text");
    EXPECT_TRUE(Near(At(frame, 20, 400), kDimmedPage));
    const Vector2 centre = ScreenCentre(text->PopUp.Get());
    EXPECT_NEAR(centre.x, 640, 1);
    EXPECT_NEAR(centre.y, 400, 1);
    EXPECT_TRUE(Near(At(frame, 640, 330), kCream));  // inside the frame, below the message
    text->CloseAndDestroy();
    Settle();
    EXPECT_TRUE(Near(At(Render(), 20, 400), kPage));

    ImagePopUp* image = demo_->ShowImagePopUp();
    ASSERT_NE(image, nullptr);
    Settle();
    frame = Render();
    Keep(frame, "image");
    EXPECT_TRUE(Near(At(frame, 20, 400), kDimmedPage));
    const Vector2 picture = ScreenCentre(image->Message->GetRectTransform());
    EXPECT_NEAR(picture.x, 640, 1);
    EXPECT_NEAR(picture.y, 400, 1);
    image->CloseAndDestroy();
    Settle();

    for (int kind = 0; kind < 2; ++kind) {
        // The casts give both branches one type, as the two calls return different popup classes.
        PopUpBase* popup = kind == 0 ? static_cast<PopUpBase*>(demo_->ShowInputPopUp())
                                     : static_cast<PopUpBase*>(demo_->ShowSimpleImagePopUp());
        ASSERT_NE(popup, nullptr);
        Settle();
        frame = Render();
        Keep(frame, popup->GetName());
        EXPECT_TRUE(Near(At(frame, 20, 400), kDimmedPage)) << popup->GetName();
        // Y counts from the bottom, so the input popup is sampled above its centre, at 550, and
        // the simple image one below it, at 250.
        EXPECT_TRUE(Near(At(frame, 640, 400 + (kind == 0 ? 150 : -150)), kCream))
            << popup->GetName();
        popup->CloseAndDestroy();
        Settle();
    }
}

// The second layer halves the distance to the layer's colour again: red goes from 244 to 137 to
// about 84, well under the limit of 107 checked here.
TEST_F(PopupsDemoTest, TwoStackedPopupsCloseInOrderWithTwoBackPresses) {
    Tap(PageButton("TwopopupsButton"));
    Settle();
    ASSERT_EQ(PopUpBase::OpenPopUps().size(), 2u);
    // The list is in opening order with the topmost last. Both pointers are taken now because the
    // list shrinks as popups close.
    PopUpBase* first = PopUpBase::OpenPopUps()[0].Get();
    PopUpBase* second = PopUpBase::OpenPopUps()[1].Get();
    // Two layers: the page is darker than under one.
    EXPECT_LT(At(Render(), 20, 400).r, kDimmedPage.r - 30);
    Escape();
    // Checked before Settle, while the popup is still sliding out.
    EXPECT_TRUE(second->IsClosing());
    EXPECT_TRUE(first->IsShowing());
    Settle();
    EXPECT_TRUE(Near(At(Render(), 20, 400), kDimmedPage));  // one layer left
    EXPECT_EQ(PopUpBase::Topmost(), first);
    Escape();
    EXPECT_TRUE(first->IsClosing());
    Settle();
    EXPECT_TRUE(PopUpBase::OpenPopUps().empty());
    EXPECT_TRUE(Near(At(Render(), 20, 400), kPage));
    EXPECT_EQ(Result(), "Text popup: Back");
    Escape();
    EXPECT_EQ(Result(), "No popup to close");
}

TEST_F(PopupsDemoTest, TappedButtonsReportTheirResultOnce) {
    Tap(PageButton("TextpopupButton"));
    Settle();
    auto* popup = dynamic_cast<TextPopUp*>(PopUpBase::Topmost());
    ASSERT_NE(popup, nullptr);
    // Counted apart from the page's label, which would read the same if OK were reported twice.
    int results = 0;
    popup->ResultEvent.Add([&](PopUpResult) { ++results; });
    Tap(popup->OkButton.Get());
    EXPECT_EQ(Result(), "Text popup: OK");
    Tap(popup->CancelButton.Get());  // while it slides out: no second result
    Settle();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(Result(), "Text popup: OK");
    EXPECT_TRUE(PopUpBase::OpenPopUps().empty());
}

TEST_F(PopupsDemoTest, TypingReachesTheInputPopUp) {
    Tap(PageButton("InputpopupButton"));
    Settle();
    auto* popup = dynamic_cast<InputPopUp*>(PopUpBase::Topmost());
    ASSERT_NE(popup, nullptr);
    Tap(popup->OkButton.Get());  // blocked while empty
    EXPECT_TRUE(popup->IsShowing());
    // No tap on the field comes first: the popup has to take typing as it stands.
    Input::Post(InputEvent::Text("Mia"));
    Step();
    EXPECT_EQ(popup->InputText(), "Mia");
    Step();
    Tap(popup->OkButton.Get());
    // Read before Settle, because the result arrives with the tap and not at the end of the slide.
    EXPECT_EQ(Result(), "Hello, Mia!");
    Settle();
    EXPECT_TRUE(PopUpBase::OpenPopUps().empty());

    // Return is OK too; an empty field takes no Return.
    popup = demo_->ShowInputPopUp();
    Settle();
    Input::Post(InputEvent::Text("\n"));
    Step();
    EXPECT_TRUE(popup->IsShowing());
    popup->Input->ActivateInputField();
    // One text event carries both the name and the Return that confirms it; the newline does not
    // become part of the name.
    Input::Post(InputEvent::Text("Leo\n"));
    Step();
    EXPECT_EQ(Result(), "Hello, Leo!");
}

TEST_F(PopupsDemoTest, ABrokenTemplateIsReportedAndThePageStaysUsable) {
    // This changes only the template in the loaded scene; SetUp loads the scene again for each
    // test.
    demo_->TextPopUpTemplate->GetComponent<TextPopUp>()->OkButton = nullptr;
    LogCapture log;
    Tap(PageButton("TextpopupButton"));
    // An ASSERT, since the next checks index the first two lines. The popup reports the missing
    // part first, then the code that was to show it.
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text,
              "TextPopUp: the template has no OK button (OkButton); the popup is not shown");
    EXPECT_EQ(log.Lines()[1].text,
              "PopUps: template 'TextPopUp' is incomplete; the popup is not shown");
    EXPECT_EQ(Result(), "Text popup: not shown (see the log)");
    Settle();
    EXPECT_TRUE(Near(At(Render(), 20, 400), kPage));  // nothing left over the page
    Tap(PageButton("SimpleimageButton"));             // and the page still answers
    EXPECT_NE(dynamic_cast<SimpleImagePopUp*>(PopUpBase::Topmost()), nullptr);
}

// Repeats the layout checks at 2048 x 1536, where the centre is 1024, 768.
TEST_F(PopupsDemoTabletTest, PopupsAreCentredAndDimTheTabletScreen) {
    TextPopUp* text = demo_->ShowTextPopUp("Hello!", "A message");
    ASSERT_NE(text, nullptr);
    Settle();
    const tw::Image frame = Render();
    Keep(frame, "text-tablet");
    EXPECT_TRUE(Near(At(frame, 20, 768), kDimmedPage));
    const Vector2 centre = ScreenCentre(text->PopUp.Get());
    EXPECT_NEAR(centre.x, 1024, 1);
    EXPECT_NEAR(centre.y, 768, 1);
    EXPECT_GE(text->Message->fontSize, 80);  // readable across the room
    text->CloseAndDestroy();
    Settle();
    SimpleImagePopUp* simple = demo_->ShowSimpleImagePopUp();
    ASSERT_NE(simple, nullptr);
    Settle();
    const tw::Image second = Render();
    Keep(second, "simple-tablet");
    EXPECT_TRUE(Near(At(second, 20, 768), kDimmedPage));
    // The offset grows with the screen's width: 150 x 2048 / 1280 = 240.
    EXPECT_TRUE(Near(At(second, 1024, 768 - 240), kCream));
}

}  // namespace
}  // namespace tw::test
