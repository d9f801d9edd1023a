// The readable scale: grows a panel on a screen that draws it too small, as far as the
// screen lets it, and never shrinks the designed layout.

#include <gtest/gtest.h>

#include "ui/ReadableScale.h"

namespace tw::test {
namespace {

TEST(ReadableScaleTest, GrowsToTheMinimumWithinTheScreen) {
    struct Case {
        const char* what;
        float parentScale;
        Vector2 size, screen;
        float expected;
    } cases[] = {
        // A 30-unit font at 0.3 px per unit draws 9 px: grown by 12 / 9.
        {"a phone held sideways", 0.3f, {902, 622}, {844, 390}, 12.0f / 9.0f},
        {"already readable", 0.625f, {902, 622}, {1280, 800}, 1},
        // The text asks for 4 at 0.1 px per unit; the screen allows less.
        {"the screen's height caps it", 0.1f, {902, 1500}, {844, 390}, 0.9f * 390 / 150},
        {"the screen's width caps it", 0.1f, {4000, 100}, {844, 390}, 0.9f * 844 / 400},
        {"never below the design", 0.1f, {902, 5000}, {844, 390}, 1},
        {"a canvas not laid out yet", 0, {902, 622}, {844, 390}, 1},
    };
    ReadableScale readable;
    for (const Case& c : cases)
        EXPECT_NEAR(readable.WantedScale(c.parentScale, c.size, c.screen), c.expected, 1e-4f)
            << c.what;
}

}  // namespace
}  // namespace tw::test
