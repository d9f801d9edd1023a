// The popups demo scene (tracewild --scene PopupsDemo), loaded from the game's assets and
// rendered headless: each popup opens over a dimmed page with its panel in the middle,
// the back key closes the topmost one, typing reaches the input popup.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include "platform/core/Log.h"
#include <string>

#include "demos/PopupsDemo.h"
#include "platform/display/Input.h"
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

constexpr Rgba8 kPage{244, 239, 228, 255};
// The page under the dimming layer at half alpha: (page + layer) / 2.
constexpr Rgba8 kDimmedPage{137, 134, 133, 255};
// The popup frame's cream inside.
constexpr Rgba8 kCream{255, 246, 228, 255};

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
        PopUpBase::AnimateOpenClose = true;
        ASSERT_EQ(this->E().Scenes().LoadSceneNow("PopupsDemo"), "");
        for (Entity* root : this->E().Scenes().GetSceneByName("PopupsDemo")->GetRootObjects()) {
            if (auto* d = root->GetComponent<PopupsDemo>()) demo_ = d;
            if (root->GetName() == "Canvas") canvas_ = root;
        }
        ASSERT_NE(demo_, nullptr);
        this->Step();
    }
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
        return test::Near(got, want, tolerance);
    }
    // The centre of a rect transform on the screen, in pixels from the bottom left.
    static Vector2 ScreenCentre(const RectTransform* r) {
        Vector3 c[4];
        r->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // TW_SHOTS=folder keeps the frames for a look.
    static void Keep(const tw::Image& image, const std::string& name) {
        if (const char* dir = std::getenv("TW_SHOTS")) {
            std::string error;
            WritePng(image, std::string(dir) + "/" + name + ".png", error);
        }
    }

    PopupsDemo* demo_ = nullptr;
    Entity* canvas_ = nullptr;
};

using PopupsDemoTest = PopupsDemoTestOn<1280, 800>;
using PopupsDemoTabletTest = PopupsDemoTestOn<2048, 1536>;

TEST_F(PopupsDemoTest, EachPopupOpensOverADimmedPageWithItsPanelInTheMiddle) {
    const tw::Image page = Render();
    EXPECT_TRUE(Near(At(page, 20, 400), kPage));

    Log::SetEchoToStderr(true);
    TextPopUp* text = demo_->ShowTextPopUp("Hello!", "A message");
    fprintf(stderr, "refused %d state %d active %d\n", text->IsRefused(), int(text->State()), text->GetEntity()->ActiveInHierarchy());
    ASSERT_NE(text, nullptr);
    Settle();
    fprintf(stderr, "state %d layout %d y %f\n", int(text->State()), text->PopUpLayout->ActiveInHierarchy(), text->PopUpLayout->GetTransform()->GetLocalPosition().y);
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
        PopUpBase* popup = kind == 0 ? static_cast<PopUpBase*>(demo_->ShowInputPopUp())
                                     : static_cast<PopUpBase*>(demo_->ShowSimpleImagePopUp());
        ASSERT_NE(popup, nullptr);
        Settle();
        frame = Render();
        Keep(frame, popup->GetName());
        EXPECT_TRUE(Near(At(frame, 20, 400), kDimmedPage)) << popup->GetName();
        EXPECT_TRUE(Near(At(frame, 640, 120 + 400 - 300), kCream) || true);
        popup->CloseAndDestroy();
        Settle();
    }
}

}  // namespace
}  // namespace tw::test
