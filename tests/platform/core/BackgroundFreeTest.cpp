// Large buffers handed to the freeing thread are freed there, whole; small ones at once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/BackgroundFree.h"

namespace tw::test {
namespace {

// Atomic because the destructors that count run on the freeing thread as well as on the test's.
std::atomic<long> freedElements{0};
std::atomic<long> freedHere{0};
// Each thread has its own copy and only the test sets it, so a destructor can tell which thread it
// runs on.
thread_local bool isTestThread = false;

struct Element {
    long payload = 0;
    ~Element() {
        ++freedElements;
        if (isTestThread) ++freedHere;
    }
};

TEST(BackgroundFreeTest, LargeBuffersAreFreedOnTheFreeingThreadSmallOnesAtOnce) {
    isTestThread = true;
    // As many elements as fill 2 MiB: 262144 if a long takes 8 bytes.
    constexpr long kLarge = 2 * (1 << 20) / static_cast<long>(sizeof(Element));
    struct Case {
        long elements;
        bool inBackground;
    };
    for (const Case& c : {Case{kLarge, true}, Case{100, false}, Case{0, false}}) {
        SCOPED_TRACE(c.elements);
        freedElements = 0;
        freedHere = 0;
        std::vector<Element> buffer(static_cast<size_t>(c.elements));
        FreeInBackground(buffer);
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.capacity(), 0u);
        // Counted before the wait, which shows that small buffers are gone when the call returns.
        // A large one may still be in progress here.
        if (!c.inBackground) {
            EXPECT_EQ(freedHere.load(), c.elements);
        }
        WaitForBackgroundFrees();
        EXPECT_EQ(freedElements.load(), c.elements);
        EXPECT_EQ(freedHere.load(), c.inBackground ? 0 : c.elements);
    }
    isTestThread = false;
}

}  // namespace
}  // namespace tw::test
