// Background loads: decoded on a worker while frames go on, handed to the store on the
// main thread at the start of a frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

namespace tw::test {

// A kind whose decoding waits for the test's word, and says on which threads it ran.
class GatedAsset final : public Asset {
    TW_OBJECT(GatedAsset, Asset)
};
}  // namespace tw::test

namespace tw {
using test::GatedAsset;
TW_REGISTER_TYPE(GatedAsset) {}
}  // namespace tw

namespace tw::test {
namespace {

std::atomic<bool> gateOpen{false};
std::atomic<bool> preparing{false};
std::atomic<int> preparesStarted{0};
std::thread::id preparedOn, finishedOn;

const bool registered = [] {
    ResourceKind kind{&GatedAsset::StaticType(),
                      {".gated"},
                      [](std::string, const ResourceSource&, std::string&) {
                          return std::unique_ptr<Asset>(std::make_unique<GatedAsset>());
                      }};
    kind.prepare = [](std::string bytes, const std::string& name,
                      std::string& error) -> std::shared_ptr<void> {
        preparedOn = std::this_thread::get_id();
        preparing = true;
        ++preparesStarted;
        // Bounded, so a broken loader fails the test instead of hanging it. "quick" data
        // passes the gate.
        for (int i = 0; i < 5000 && !gateOpen && bytes != "quick"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        preparing = false;
        if (bytes == "bad") {
            error = name + ": bad bytes";
            return nullptr;
        }
        return std::make_shared<std::string>(std::move(bytes));
    };
    kind.finish = [](std::shared_ptr<void>, const ResourceSource&, std::string&) {
        finishedOn = std::this_thread::get_id();
        return std::unique_ptr<Asset>(std::make_unique<GatedAsset>());
    };
    AssetStore::RegisterKind(std::move(kind));
    return true;
}();

class AssetLoadTest : public EngineTest {
protected:
    AssetStore& Store() { return E().Assets(); }
    // Steps frames until `load` is done, at most `limit`; the frames it took.
    int StepUntilDone(const AssetLoadPtr& load, int limit = 5000) {
        int frames = 0;
        while (!load->IsDone() && frames < limit) {
            E().Step(1.0 / 60);
            ++frames;
            if (!load->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return frames;
    }
};

TEST_F(AssetLoadTest, DecodesOnAWorkerWhileFramesGoOnAndHandsOverOnTheMainThread) {
    WriteResource("Data/slow.gated", "payload");
    gateOpen = false;
    AssetLoadPtr load = Store().LoadAsync("Data/slow", GatedAsset::StaticType());
    int completions = 0;
    load->Completed += [&](AssetLoad*) {
        ++completions;
        EXPECT_EQ(std::this_thread::get_id(), finishedOn);
    };
    while (!preparing)
        std::this_thread::yield();
    // The worker is held; frames still run and the store does not have the asset.
    E().StepFrames(10, 1.0 / 60);
    EXPECT_TRUE(preparing);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Store().FindLoaded("Data/slow", GatedAsset::StaticType()), nullptr);
    EXPECT_EQ(Store().PendingLoads(), 1u);

    gateOpen = true;
    StepUntilDone(load);
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(completions, 1);
    ASSERT_NE(load->Get<GatedAsset>(), nullptr);
    EXPECT_EQ(Store().FindLoaded("Data/slow", GatedAsset::StaticType()), load->GetAsset());
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
    // The request's use, as Load counts one; a later Load shares the asset.
    EXPECT_EQ(load->GetAsset()->LoadCount(), 1);
    EXPECT_EQ(Store().Load<GatedAsset>("Data/slow"), load->GetAsset());
}

TEST_F(AssetLoadTest, OutcomesMatchLoad) {
    gateOpen = true;
    WriteResource("Data/bad.gated", "bad");
    WriteResource("Texts/a.txt", "alpha");
    Image image;
    image.width = 4;
    image.height = 2;
    image.pixels.assign(8, Rgba8{10, 20, 30, 255});
    std::string error;
    WriteResource("Images/keep.txt", "");
    ASSERT_TRUE(WritePng(image, E().Assets().ResourcesFolder() + "/Images/p.png", error)) << error;
    WriteResource("Images/broken.png", "\x89PNG\r\n\x1a\n not really");

    AssetLoadPtr bad = Store().LoadAsync("Data/bad", GatedAsset::StaticType());
    AssetLoadPtr missing = Store().LoadAsync("Images/none", Texture::StaticType());
    AssetLoadPtr text = Store().LoadAsync("Texts/a", TextAsset::StaticType());
    AssetLoadPtr picture = Store().LoadAsync("Images/p", Texture::StaticType());
    AssetLoadPtr sprite = Store().LoadAsync("Images/p", Sprite::StaticType());
    AssetLoadPtr broken = Store().LoadAsync("Images/broken", Texture::StaticType());
    AssetLoadPtr outside = Store().LoadAsync("../secret", TextAsset::StaticType());
    for (const auto& l : {bad, missing, text, picture, sprite, broken, outside})
        StepUntilDone(l);

    EXPECT_EQ(bad->GetAsset(), nullptr);
    EXPECT_NE(bad->Error().find("bad bytes"), std::string::npos);
    EXPECT_EQ(Store().FindLoaded("Data/bad", GatedAsset::StaticType()), nullptr);
    EXPECT_EQ(missing->GetAsset(), nullptr);
    EXPECT_TRUE(missing->Error().empty());
    ASSERT_NE(text->Get<TextAsset>(), nullptr);
    EXPECT_EQ(text->Get<TextAsset>()->GetText(), "alpha");
    ASSERT_NE(picture->Get<Texture>(), nullptr);
    EXPECT_EQ(picture->Get<Texture>()->GetWidth(), 4);
    EXPECT_EQ(picture->Get<Texture>()->GetPixel(0, 0), Color::FromBytes(10, 20, 30, 255));
    ASSERT_NE(sprite->Get<Sprite>(), nullptr);
    EXPECT_EQ(sprite->Get<Sprite>()->GetTexture(), picture->GetAsset());
    EXPECT_EQ(broken->GetAsset(), nullptr);
    EXPECT_NE(broken->Error().find("broken.png"), std::string::npos);
    EXPECT_EQ(outside->GetAsset(), nullptr);
    EXPECT_FALSE(outside->Error().empty());
}

// A resource asked for again while it loads is decoded once: a Load waits for the worker
// already decoding it, or decodes it on the spot when no worker has taken it yet (both
// workers are busy); a second LoadAsync shares the first one's work. The requests still
// complete at a later frame, with the asset the Load returned, each holding a use.
TEST_F(AssetLoadTest, AResourceInFlightIsDecodedOnceWhateverAsksForIt) {
    WriteResource("Data/slow1.gated", "slow");
    WriteResource("Data/slow2.gated", "slow");
    WriteResource("Data/quick.gated", "quick");
    gateOpen = false;
    preparesStarted = 0;
    const size_t decodesBefore = Store().Decodes();
    AssetLoadPtr slow1 = Store().LoadAsync("Data/slow1", GatedAsset::StaticType());
    AssetLoadPtr slow2 = Store().LoadAsync("Data/slow2", GatedAsset::StaticType());
    AssetLoadPtr slow1Again = Store().LoadAsync("Data/slow1", GatedAsset::StaticType());
    while (preparesStarted < 2)
        std::this_thread::yield();
    // Both workers are held at the gate: "quick" waits in the queue.
    AssetLoadPtr quick = Store().LoadAsync("Data/quick", GatedAsset::StaticType());
    auto* quickNow = Store().Load<GatedAsset>("Data/quick");
    ASSERT_NE(quickNow, nullptr);
    EXPECT_EQ(preparedOn, std::this_thread::get_id());
    EXPECT_EQ(Store().FindLoaded("Data/quick", GatedAsset::StaticType()), quickNow);

    // A Load of one a worker is decoding waits for it.
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gateOpen = true;
    });
    auto* slow1Now = Store().Load<GatedAsset>("Data/slow1");
    opener.join();
    ASSERT_NE(slow1Now, nullptr);
    EXPECT_FALSE(slow1->IsDone());  // completes at a frame's start, as always

    for (const auto& l : {slow1, slow2, slow1Again, quick})
        StepUntilDone(l);
    EXPECT_EQ(preparesStarted, 3);
    EXPECT_EQ(Store().Decodes() - decodesBefore, 3u);
    EXPECT_EQ(slow1->GetAsset(), slow1Now);
    EXPECT_EQ(slow1Again->GetAsset(), slow1Now);
    EXPECT_EQ(quick->GetAsset(), quickNow);
    EXPECT_NE(slow2->GetAsset(), nullptr);
    EXPECT_EQ(slow1Now->LoadCount(), 3);  // the Load's and the two requests'
    EXPECT_EQ(quickNow->LoadCount(), 2);
    EXPECT_EQ(Store().PendingLoads(), 0u);
}

TEST_F(AssetLoadTest, StoreDestroyedWithLoadsInFlightDropsThem) {
    WriteResource("Data/slow.gated", "payload");
    gateOpen = false;
    AssetLoadPtr load = Store().LoadAsync("Data/slow", GatedAsset::StaticType());
    while (!preparing)
        std::this_thread::yield();
    gateOpen = true;
    engine_.reset();
    EXPECT_FALSE(load->IsDone());
}

}  // namespace
}  // namespace tw::test
