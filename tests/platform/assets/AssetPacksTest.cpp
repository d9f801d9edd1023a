// Assets that arrive in packs while the game runs: the store and the scene manager wait
// for a pack instead of failing, and what waits runs once it is in.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/assets/AssetPacks.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace tw::test {
namespace {

constexpr const char* kEmptyScene = R"({"format": "tracewild-scene", "version": 1, "objects": []})";

// Only "start" is marked present. The other packs stay missing until a test brings them in.
// "letter" needs "shared", and the scene Game lists "letter", so loading Game takes three packs:
// "letter", "shared" and "game", which holds the scene file itself.
constexpr const char* kIndex = R"({
  "packs": [
    {"name": "start", "present": true, "files": ["Scenes/Start.json"]},
    {"name": "shared", "files": ["Resources/Shared/a.txt"]},
    {"name": "letter", "needs": ["shared"], "files": [["Resources/Letter/b.txt", 0, 1]]},
    {"name": "game", "files": ["Scenes/Game.json"]}
  ],
  "scenes": {"Game": ["letter"]}
})";

// The fetcher only records what was asked for, so no pack arrives until a test calls Arrive().
// That lets tests look at the waiting state for as many frames as they like and choose the order
// of arrivals.
class AssetPacksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Packs().SetIndex(kIndex, dir_.Path(), error)) << error;
        Packs().SetFetcher([this](const AssetPacks::Pack& pack, bool blocking) {
            asked.emplace_back(pack.name, blocking);
        });
    }
    void TearDown() override {
        // The packs object is shared by the whole process, so an index left behind would reach
        // later tests. AssetPacksWithoutIndex below expects it to be inactive.
        Packs().Clear();
        EngineTest::TearDown();
    }
    static AssetPacks& Packs() { return AssetPacks::Shared(); }
    // What the page does when a pack is in: its files written, then the word.
    void Arrive(const std::string& pack) {
        // Files go in before Arrived() is called, since that call may release loads which then
        // read them. The pack must be named in kIndex: the result of Find() is used unchecked.
        // Files other than .json get their own path as text, so a test can tell which file was
        // read.
        for (const std::string& f : Packs().Find(pack)->files)
            dir_.Write(f, f.ends_with(".json") ? std::string(kEmptyScene) : "text of " + f);
        Packs().Arrived(pack, true);
    }
    std::vector<std::pair<std::string, bool>> asked;  // pack, blocking
};

TEST_F(AssetPacksTest, BadIndexesAreRefusedAndTheIndexBeforeStays) {
    // Each case pairs an index with a fragment of the reason expected for refusing it.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "line"},
        {R"({"scenes": {}})", "no \"packs\""},
        {R"({"packs": [{"files": []}]})", "no name"},
        {R"({"packs": [{"name": "a"}, {"name": "a"}]})", "twice"},
        {R"({"packs": [{"name": "a", "files": ["x"]}, {"name": "b", "files": ["x"]}]})",
         "two packs"},
        {R"({"packs": [{"name": "a", "files": [3]}]})", "no name"},
        {R"({"packs": [{"name": "a", "needs": ["z"]}]})", "not listed"},
        {R"({"packs": [{"name": "a"}], "scenes": {"S": ["z"]}})", "does not have"},
    };
    for (const auto& [json, why] : cases) {
        std::string error;
        EXPECT_FALSE(Packs().SetIndex(json, "/r", error)) << json;
        EXPECT_NE(error.find(why), std::string::npos) << json << ": " << error;
        // The refused call passed the root "/r", yet a path under dir_ is still held, so a failure
        // replaces neither the pack list nor its root.
        EXPECT_TRUE(Packs().Holds(dir_.Path() + "/Resources/Shared/a.txt")) << json;
    }
}

TEST_F(AssetPacksTest, ABackgroundLoadWaitsForItsPackWhileAPlainLoadSaysWhichIsMissing) {
    AssetStore& store = E().Assets();
    // No such file is on disk yet. The index alone makes the asset exist.
    EXPECT_TRUE(store.Exists("Letter/b", TextAsset::StaticType()));
    AssetLoadPtr load = store.LoadAsync("Letter/b", TextAsset::StaticType());
    // A second request for the same asset while the first waits: it must add no fetch, and later
    // share the one decode.
    AssetLoadPtr again = store.LoadAsync("Letter/b", TextAsset::StaticType());
    std::string error;
    // A plain load cannot wait for later frames, so it returns null at once with the pack's name
    // in the error. It adds no entry to the list of fetches checked below.
    EXPECT_EQ(store.Load("Letter/b", TextAsset::StaticType(), error), nullptr);
    EXPECT_NE(error.find("its pack \"letter\" has not arrived"), std::string::npos) << error;
    Steps(5);
    EXPECT_FALSE(load->IsDone());
    // Each missing pack is asked for once, in the background, the one it needs too.
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::string, bool>>{{"letter", false}, {"shared", false}}));

    Arrive("letter");
    Steps(3);
    EXPECT_FALSE(load->IsDone()) << "the pack it needs is not in yet";
    Arrive("shared");
    // The loader's workers read it: frames go on until they are done.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Workers are real threads and do not advance with frames, so each check first gives
            // them a little real time.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return load->IsDone() && again->IsDone();
        },
        5000, "the load"));
    auto* text = load->Get<TextAsset>();
    ASSERT_NE(text, nullptr) << load->Error();
    EXPECT_EQ(text->GetText(), "text of Resources/Letter/b.txt");
    // Both requests end with the same object, and the file was decoded once for the two of them.
    EXPECT_EQ(again->GetAsset(), text);
    EXPECT_EQ(store.Decodes(), 1u);
}

TEST_F(AssetPacksTest, AQueuedSceneLoadWaitsForItsPacksAndTheLoadsBehindIt) {
    SceneManager& scenes = E().Scenes();
    // The index calls "start" present, but the fixture writes no file for it, so the test does.
    WriteScene("Start", kEmptyScene);
    EXPECT_TRUE(scenes.SceneExists("Game"));
    AsyncOperationPtr game = scenes.LoadSceneAsync("Game");
    // Start could load at once. It is held back only by its place behind Game.
    AsyncOperationPtr start = scenes.LoadSceneAsync("Start");
    Steps(5);
    EXPECT_FALSE(game->IsDone());
    EXPECT_FALSE(start->IsDone()) << "loads keep their order";
    // Blocking: the page shows its loading screen meanwhile.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{
                         {"letter", true}, {"shared", true}, {"game", true}}));
    // Arrival order differs from the order asked. Even with its own file and "letter" here, Game
    // must wait for "shared", which it needs only through "letter".
    Arrive("game");
    Arrive("letter");
    Steps(3);
    EXPECT_FALSE(game->IsDone());
    Arrive("shared");
    ASSERT_TRUE(StepUntil([&] { return game->IsDone() && start->IsDone(); }, 10, "the scenes"));
    EXPECT_FALSE(game->Failed()) << game->Error();
    EXPECT_NE(scenes.GetSceneByName("Game"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("Start"), nullptr);
}

TEST_F(AssetPacksTest, WhenAvailableRunsAtOnceOrAfterArrivalAndAFailedFetchCanBeAskedAgain) {
    AssetStore& store = E().Assets();
    // One asset is in a missing pack, the other in no pack at all. The unknown one causes no fetch
    // and does not hold the callback back.
    const std::vector<std::pair<std::string, const TypeInfo*>> wanted = {
        {"Shared/a", &TextAsset::StaticType()}, {"Nowhere/c", &TextAsset::StaticType()}};
    int ran = 0;
    store.WhenAvailable(wanted, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"shared", true}}));

    // Failure ends the wait but leaves the pack missing, so the next WhenAvailable() asks again:
    // asked grows from 1 to 2.
    Packs().Arrived("shared", false, "offline");
    Step();
    EXPECT_EQ(ran, 1) << "a failed fetch lets the waiter go on (its loads then fail)";
    store.WhenAvailable(wanted, [&] { ++ran; });
    EXPECT_EQ(asked.size(), 2u) << "asked for again after the failure";

    Arrive("shared");
    Step();
    EXPECT_EQ(ran, 2);
    EXPECT_NE(store.Load("Shared/a", TextAsset::StaticType()), nullptr);
    // No frame is stepped before the check, so the callback must have run inside this call, and no
    // third fetch was made.
    store.WhenAvailable(wanted, [&] { ++ran; });
    EXPECT_EQ(ran, 3) << "everything here: at once";
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(AssetPacksTest, AnArrivalAfterTheStoreIsGoneRunsNothingOfIt) {
    int ran = 0;
    // One callback and one load are left waiting on different packs when the store goes away.
    E().Assets().WhenAvailable({{"Shared/a", &TextAsset::StaticType()}}, [&] { ++ran; });
    E().Assets().LoadAsync("Letter/b", TextAsset::StaticType());
    // The packs object is not part of the engine and keeps its index over the restart, so both
    // arrivals below still reach it. The old store's callback must not run then.
    Restart();
    Arrive("shared");
    Arrive("letter");
    Steps(3);
    EXPECT_EQ(ran, 0);
}

TEST(AssetPacksWithoutIndex, EverythingIsHereAndNothingIsFetched) {
    AssetPacks& packs = AssetPacks::Shared();
    EXPECT_FALSE(packs.Active());
    EXPECT_FALSE(packs.Waiting("/assets/Scenes/Game.json"));
    // Starts false, so the check below proves both that the callback ran within the call and that
    // it was given true.
    bool ok = false;
    packs.WhenPresent({"/assets/Scenes/Game.json"}, true, [&](bool done) { ok = done; });
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tw::test
