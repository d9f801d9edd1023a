// A page at rest goes quiet: a minute without a touch stops its looping figure and its
// resting hints, so nothing is drawn any more and the loop asks for no frame; the next
// touch resumes them where they stopped. Figures playing once are left alone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/FrameDemand.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/RenderFixture.h"
#include "ui/QuietPage.h"

namespace tw::test {

// Records what a quiet page asks of it.
class QuietProbe final : public Component, public IQuietable {
    TW_OBJECT(QuietProbe, Component)
public:
    std::vector<bool> calls;
    void SetQuiet(bool quiet) override { calls.push_back(quiet); }
};

}  // namespace tw::test

namespace tw {
using test::QuietProbe;
TW_REGISTER_TYPE(QuietProbe) {}
}  // namespace tw

namespace tw::test {
namespace {

// One square on one bone, turning once a second ("spin") or rising once ("rise").
constexpr const char* kFigure = R"({
  "format": "tracewild-skeleton", "version": 1,
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "box",
             "attachments": {"box": {"sprite": "box"}}}],
  "animations": {
    "spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}]}}},
    "rise": {"bones": {"root": {"translate": [{"time": 0}, {"time": 100, "y": 50}]}}}
  }
})";

class QuietPageTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Display().SetRenderEveryFrame(true);
        Sprite* box = SolidSprite(Color::Red(), 20, 10);
        std::string error;
        auto data = SkeletonData::Parse(
            kFigure, "Quiet.skeleton.json", error,
            [box](const std::string&, const std::string&, std::string&) { return box; });
        ASSERT_TRUE(data) << error;
        data_ = E().Assets().Add(std::move(data));
        Entity* page = Entity::Create("Page");
        quiet_ = page->AddComponent<QuietPage>();
        probe_ = page->AddComponent<QuietProbe>();
    }

    SkeletonAnimation* Figure(const char* animation, bool loop) {
        auto* f = Entity::Create(animation)->AddComponent<SkeletonAnimation>();
        f->skeletonData = data_;
        f->startingAnimation = animation;
        f->startingLoop = loop;
        return f;
    }
    float Played(SkeletonAnimation* f) { return f->GetAnimationState().GetCurrent(0)->trackTime; }

    SkeletonData* data_ = nullptr;
    QuietPage* quiet_ = nullptr;
    QuietProbe* probe_ = nullptr;
};

TEST_F(QuietPageTest, AMinuteWithoutATouchStopsTheLoopingShowAndTheNextTouchResumesIt) {
    SkeletonAnimation* idle = Figure("spin", true);
    SkeletonAnimation* once = Figure("rise", false);
    Steps(590, 0.1);  // 59 s
    EXPECT_FALSE(quiet_->IsQuiet());
    EXPECT_TRUE(E().Demand().ambient || E().Demand().nextFrame);

    Steps(20, 0.1);  // past the minute
    ASSERT_TRUE(quiet_->IsQuiet());
    EXPECT_TRUE(idle->freeze) << "the looping figure rests";
    EXPECT_FALSE(once->freeze) << "a figure playing once is not an idle show";
    EXPECT_EQ(probe_->calls, std::vector<bool>{true});

    once->SetAnimationName("");  // the one-shot figure done: nothing moves any more
    StepUntil([&] { return !E().Demand().nextFrame && !E().Demand().ambient; }, 10,
              "the quiet page to rest");
    const int64_t presented = Display().PresentedFrames();
    const float stoppedAt = Played(idle);
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_FALSE(E().Demand().nextFrame || E().Demand().ambient) << "frame " << i;
    }
    EXPECT_EQ(Display().PresentedFrames(), presented) << "a quiet page drew frames";

    Input::Post(InputEvent::Touch(InputEventType::TouchDown, 0, {5, 5}));
    Step();
    EXPECT_FALSE(quiet_->IsQuiet());
    EXPECT_FALSE(idle->freeze);
    EXPECT_EQ(probe_->calls, (std::vector<bool>{true, false}));
    Steps(3);
    EXPECT_GT(Display().PresentedFrames(), presented) << "the woken figure is drawn again";
    // The touch frame and three more, from where it stopped.
    EXPECT_NEAR(Played(idle), stoppedAt + 4.0f / 60.0f, 1e-3f) << "it jumped";
}

}  // namespace
}  // namespace tw::test
