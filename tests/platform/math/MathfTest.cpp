/*
 * Runs the double-to-int conversion over a table of edge cases: fractions drop toward zero, values
 * past either end and infinities stop at INT_MAX or INT_MIN, and NaN gives 0.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace tw {
namespace {

TEST(MathfTest, SaturatingIntHoldsEveryDoubleToTheIntRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483646.0, INT_MAX - 1},
        {2147483647.0, INT_MAX},
        {1.1e10, INT_MAX},
        {inf, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-1.1e10, INT_MIN},
        {-inf, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        // The input is printed on failure, as the rows carry no names.
        EXPECT_EQ(Mathf::SaturatingInt(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace tw
