// The loader without worker threads (the browser build has none): work runs on the main
// thread inside Deliver, spread over calls by its time budget, and nothing is lost.

#include "platform/assets/AssetLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tw::test {
namespace {

TEST(AssetLoaderWithoutThreads, DoesTheWorkInDeliverOnTheMainThreadInOrder) {
    AssetLoader loader(0);
    loader.inlineBudgetMs = 0;  // one piece per call
    std::vector<std::string> log;
    const std::thread::id main = std::this_thread::get_id();
    bool allOnMain = true;
    for (const char* name : {"a", "b", "c"}) {
        loader.Post(
            [&, name] {
                allOnMain = allOnMain && std::this_thread::get_id() == main;
                log.push_back(std::string("work ") + name);
            },
            [&, name] { log.push_back(std::string("hand-off ") + name); });
    }
    // Nothing runs at Post: a caller may still be setting up what the hand-off reads.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loader.Pending(), 3u);

    EXPECT_EQ(loader.Deliver(), 1u);
    EXPECT_EQ(loader.Pending(), 2u);
    EXPECT_EQ(loader.Deliver(), 1u);
    EXPECT_EQ(loader.Deliver(), 1u);
    EXPECT_EQ(loader.Deliver(), 0u);
    EXPECT_EQ(loader.Pending(), 0u);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(log, (std::vector<std::string>{"work a", "hand-off a", "work b", "hand-off b",
                                             "work c", "hand-off c"}));
}

TEST(AssetLoaderWithoutThreads, ABudgetTakesSeveralPiecesAndDestructionDropsTheRest) {
    int handedOff = 0;
    {
        AssetLoader loader(0);
        loader.inlineBudgetMs = 1e6;
        for (int i = 0; i < 4; ++i)
            loader.Post([] {}, [&] { ++handedOff; });
        EXPECT_EQ(loader.Deliver(), 4u);
        loader.Post([] {}, [&] { ++handedOff; });
    }
    EXPECT_EQ(handedOff, 4);
}

}  // namespace
}  // namespace tw::test
