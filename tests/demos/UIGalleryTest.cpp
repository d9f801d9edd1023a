// The UI gallery scene (tracewild --scene UIGallery), loaded from the game's assets and
// rendered headless at 1280 x 800: every widget draws and answers touches.

#include <gtest/gtest.h>

#include "demos/DemoSceneTest.h"
#include "demos/UIGallery.h"

namespace tw::test {
namespace {

class UIGalleryTest : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        OpenScene("UIGallery");
        gallery_ = canvas_->GetComponent<UIGallery>();
        ASSERT_NE(gallery_, nullptr);
    }
    // Wider than the render tests': the gallery's art is scaled and blended.
    static ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 12) {
        return test::Near(got, want, tolerance);
    }

    UIGallery* gallery_ = nullptr;
};

constexpr Rgba8 kPaper{244, 239, 228, 255};
constexpr Rgba8 kButton{64, 140, 242, 255};
constexpr Rgba8 kButtonPressed{31, 97, 191, 255};
constexpr Rgba8 kButtonDisabled{179, 184, 191, 255};
constexpr Rgba8 kTick{38, 166, 64, 255};
constexpr Rgba8 kDot{242, 115, 38, 255};
constexpr Rgba8 kRowA{227, 213, 190, 255};
constexpr Rgba8 kRowB{239, 228, 210, 255};
constexpr Rgba8 kPanelRim{217, 140, 51, 255};

TEST_F(UIGalleryTest, EveryWidgetDraws) {
    const tw::Image frame = Render();
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_TRUE(Near(Pixel(frame, 5, 5), kPaper));
    EXPECT_TRUE(Near(Pixel(frame, 72, 197), kButton));           // the play button
    EXPECT_TRUE(Near(Pixel(frame, 284, 197), kButtonDisabled));  // the disabled one
    EXPECT_TRUE(Near(Pixel(frame, 80, 315), kTick));             // music is on
    EXPECT_TRUE(Near(Pixel(frame, 240, 369), kDot));             // "Medium" is chosen
    EXPECT_TRUE(Near(Pixel(frame, 400, 369), {255, 255, 255, 255}));
    // Rows of the list, stacked by their preferred heights (36, 48, 36, spacing 6).
    EXPECT_TRUE(Near(Pixel(frame, 70, 678), kRowA));
    EXPECT_TRUE(Near(Pixel(frame, 70, 726), kRowB));
    EXPECT_TRUE(Near(Pixel(frame, 70, 775), kRowA));
    // The sliced panel keeps its rim; the leaf keeps its proportions inside its frame.
    EXPECT_TRUE(Near(Pixel(frame, 682, 330), kPanelRim));
    EXPECT_TRUE(Near(Pixel(frame, 1010, 285), kRowA));
    const Rgba8 leaf = Pixel(frame, 1010, 340);
    EXPECT_GT(leaf.g, 120);
    EXPECT_LT(leaf.r, 100);
    // The half see-through panel over the button behind it.
    const Rgba8 mixed = Pixel(frame, 430, 565);
    EXPECT_NEAR(mixed.r, (kButton.r + 255) / 2, 20);
    EXPECT_GT(mixed.b, 220);
    // Text is drawn: the title's letters are dark.
    int ink = 0;
    for (int x = 500; x < 780; ++x)
        ink += Pixel(frame, x, 55).r < 100;
    EXPECT_GT(ink, 20);
}

TEST_F(UIGalleryTest, TheControlsAnswerTouches) {
    // Held down, the play button shows its pressed picture; the release clicks it.
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {150, 200}));
    tw::Image frame = Render();
    EXPECT_TRUE(Near(Pixel(frame, 72, 197), kButtonPressed));
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {150, 200}));
    Step();
    EXPECT_EQ(gallery_->Clicks(), 1);
    EXPECT_EQ(TextOf("ClickLabel"), "Clicks: 1");
    Tap(360, 180);  // the disabled button
    EXPECT_EQ(gallery_->Clicks(), 1);
    Tap(420, 560);  // through the see-through panel onto the button behind it
    EXPECT_EQ(gallery_->Clicks(), 2);

    Tap(180, 304);  // the music switch's label
    EXPECT_EQ(TextOf("MusicToggle/Label"), "Music off");
    Tap(450, 369);  // "Large"
    EXPECT_EQ(TextOf("SizeLabel"), "Size: Large");

    // Dragging the slider's handle to the far end.
    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {880, 174}));
    Step();
    Input::Post(InputEvent::Touch(InputEventType::TouchMove, 0, {1000, 174}));
    Step();
    Input::Post(InputEvent::Touch(InputEventType::TouchMove, 0, {1150, 180}));
    Step();
    Input::Post(InputEvent::Touch(InputEventType::TouchUp, 0, {1150, 180}));
    Step();
    EXPECT_EQ(TextOf("SliderLabel"), "100");

    Tap(850, 693);  // the name field
    Input::Post(InputEvent::Text("Ada"));
    Step();
    EXPECT_EQ(TextOf("Greeting"), "Hello, Ada!");

    frame = Render();
    EXPECT_TRUE(Pixel(frame, 80, 315).g > 230 && Pixel(frame, 80, 315).r > 230);  // no tick
    EXPECT_TRUE(Near(Pixel(frame, 400, 369), kDot));
    EXPECT_TRUE(Near(Pixel(frame, 240, 369), {255, 255, 255, 255}));
    const Rgba8 barEnd = Pixel(frame, 1070, 421);  // the bar is filled to its end
    EXPECT_GT(barEnd.r, 230);
    EXPECT_LT(barEnd.g, 110);
    // The typed name is drawn in the field.
    int ink = 0;
    for (int x = 700; x < 760; ++x)
        ink += Pixel(frame, x, 693).r < 120;
    EXPECT_GT(ink, 3);
}

}  // namespace
}  // namespace tw::test
