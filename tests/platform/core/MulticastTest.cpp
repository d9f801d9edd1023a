// Handler lists: order, changes during a raise, member handlers, destroyed owners.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Multicast.h"
#include "platform/scene/Entity.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

struct Listener : Probe {
    // Borrowed from the test; it must be set before the first raise, since both handlers write
    // through it without a check.
    std::vector<int>* out = nullptr;
    // Times 10 here and times 100 in Other, so each number tells which handler ran.
    void On(int v) { out->push_back(v * 10); }
    void Other(int v) { out->push_back(v * 100); }
};

class MulticastTest : public EngineTest {};

TEST_F(MulticastTest, RaisesInOrderAndChangesDuringARaiseWaitForItsEnd) {
    Event<int> e;
    std::vector<std::string> log;
    e.Invoke(1);  // no handlers: nothing
    // Declared before the first handler, which captures it by reference; it gets its real id only
    // when the second handler is added.
    HandlerId second = 0;
    e.Add([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            e.Remove(second);                                               // still runs this time
            e.Add([&](int w) { log.push_back("c" + std::to_string(w)); });  // runs next time
        }
    });
    second = e.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
    // During this raise "a" removes "b" and adds "c", yet the log is a1, b1. The next raise gives
    // a2, c2.
    e.Invoke(1);
    EXPECT_THAT(log, ElementsAre("a1", "b1"));
    log.clear();
    e.Invoke(2);
    EXPECT_THAT(log, ElementsAre("a2", "c2"));
}

TEST_F(MulticastTest, ActionsAssignReplaceAndAppend) {
    Action<> a;
    EXPECT_FALSE(a.IsSet());
    int x = 0;
    a = [&] { x += 1; };
    a += [&] { x += 10; };
    a();
    EXPECT_EQ(x, 11);
    // Plain assignment drops both earlier handlers, so x goes from 11 to 111, not to 122.
    a = [&] { x += 100; };
    a();
    EXPECT_EQ(x, 111);
    a = nullptr;
    EXPECT_FALSE(a);
    a();
    EXPECT_EQ(x, 111);
    // Assigning inside its own raise takes effect after it.
    a = [&] {
        x = 0;
        a = [&] { x = -1; };
    };
    // The handler replaces itself while running: this call sets 0, and only the next one runs the
    // new handler and sets -1.
    a();
    EXPECT_EQ(x, 0);
    a();
    EXPECT_EQ(x, -1);
}

TEST_F(MulticastTest, MemberHandlersAreRemovableAndSkippedOnceTheirObjectDies) {
    std::vector<int> out;
    auto* l = Entity::Create("L")->AddComponent<Listener>();
    l->out = &out;
    Event<int> e;
    e.Add(l, &Listener::On);
    e.Add(l, &Listener::Other);
    e.Invoke(1);
    e.Remove(l, &Listener::On);
    e.Invoke(2);
    EXPECT_THAT(out, ElementsAre(10, 100, 200));
    int ownedCalls = 0;
    // Passing l ties the lambda to that object's life, though it is no member of it.
    e.Add(l, [&](int) { ++ownedCalls; });
    Destroy(l);
    e.Invoke(3);
    EXPECT_THAT(out, ElementsAre(10, 100, 200));
    EXPECT_EQ(ownedCalls, 0);
}

}  // namespace
}  // namespace tw::test
