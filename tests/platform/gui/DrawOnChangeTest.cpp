// Draw on change: a page where nothing moves presents nothing and asks for no frame,
// however long it stands; a touch, and every kind of change to what is drawn, draws it
// again, once. (Frames here are drawn by the headless software display as a window's are.)

#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/Button.h"
#include "platform/scene/FrameDemand.h"
#include "support/UIFixture.h"

namespace tw::test {
namespace {

// Counts presented frames to check that drawing follows change. The fixture puts a button over a
// backdrop, and each test first lets the page settle, then takes the presented count as its
// baseline and compares later counts with it. Being at rest means that the engine's demand has no
// next frame, no ambient drawing and no wake time, so a pending timer also counts as unrest.
class DrawOnChangeTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Display().SetRenderEveryFrame(true);
        AddImage("Backdrop", 0, 0, 400, 300, Color::Blue());
        button_ = AddImage("Button", 100, 100, 100, 50);
        button_->GetEntity()->AddComponent<Button>();
    }

    int64_t Presented() { return Display().PresentedFrames(); }
    bool AtRest() {
        const FrameDemand d = E().Demand();
        return !d.nextFrame && !d.ambient && d.wakeAt == FrameDemand::Never;
    }
    // Steps once before the first check, so that a change or touch just made gets a frame before
    // the demand is read.
    void Settle() {
        Step();
        StepUntil([this] { return AtRest(); }, 30, "the page to come to rest");
    }

    UIImage* button_ = nullptr;
};

// The count must be at least 1 after settling; otherwise a display that never draws would pass the
// stillness check.
TEST_F(DrawOnChangeTest, AStillPagePresentsNoFrameFor5SecondsAndATouchPresentsAgain) {
    Settle();
    const int64_t settled = Presented();
    EXPECT_GE(settled, 1);
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_TRUE(AtRest()) << "frame " << i << " of the still page asked for another";
    }
    // 300 steps stand for 5 s at 60 frames a second.
    EXPECT_EQ(Presented(), settled) << "5 s of a still page presented frames";

    // The middle of the button, which spans 100 to 200 across and 100 to 150 up.
    TouchDown(0, {150, 125});
    Step();
    EXPECT_TRUE(E().Demand().nextFrame) << "a finger down asks for the frames after it";
    StepUntil([&] { return Presented() > settled; }, 10, "the pressed button to be drawn");
    TouchUp(0, {150, 125});
    Settle();
    const int64_t released = Presented();
    Steps(60);
    EXPECT_EQ(Presented(), released) << "the page after the touch rests again";
}

TEST_F(DrawOnChangeTest, EveryChangeToWhatIsDrawnPresentsOnce) {
    Texture* pattern = SolidTexture(Color::White(), 4, 4);
    UIImage* image = AddImage("Picture", 10, 10, 40, 40);
    image->sprite = Sprite::Create(pattern, Rect(0, 0, 4, 4));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, since each case starts from what the one before left: "shown" changes
    // something only because "hidden" ran first.
    const Case cases[] = {
        {"moved",
         [&] {
             image->GetEntity()->GetRectTransform()->SetAnchoredPosition({20, 10});
         }},
        {"recoloured", [&] { image->color = Color::Red(); }},
        {"alpha", [&] { image->color.a = 0.5f; }},
        {"texture pixels", [&] { pattern->SetPixel(1, 1, Color::Green()); }},
        {"hidden", [&] { image->GetEntity()->SetActive(false); }},
        {"shown", [&] { image->GetEntity()->SetActive(true); }},
        {"window exposed", [] { Input::Post(InputEvent::Window(InputEventType::Exposed)); }},
        {"resized", [] { Input::Post(InputEvent::Resize(320, 240)); }},
    };
    // Presents the new picture first, so that its frames do not count towards "moved".
    Settle();
    for (const Case& c : cases) {
        const int64_t before = Presented();
        c.change();
        Step();
        EXPECT_EQ(Presented(), before + 1) << c.what;
        Steps(10);
        EXPECT_EQ(Presented(), before + 1) << c.what << ": drawn again without a change";
    }
}

}  // namespace
}  // namespace tw::test
