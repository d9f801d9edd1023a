// The twelve eases in the four modes, as tables of values at key points, and the edge
// cases the eases are known for.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "animation/CurveEase.h"
#include "animation/Eases.h"
#include "animation/EasingFunctionBase.h"
#include "animation/EasingModes.h"
#include "platform/core/TypeInfo.h"

namespace tw::test {
namespace {

// Builds a power ease with its exponent set through the setter. Without that call the exponent
// stays 0 and the ease returns 1 for every t.
std::unique_ptr<EasingFunctionBase> Power(float power, EasingMode mode) {
    auto ease = MakeEase<PowerEase>(mode);
    ease->SetPower(power);
    return ease;
}

// Replaces the default amplitude, which the table rows of plain "BackEase" use. With amplitude a
// the table fits t * t * ((a + 1) * t - a): for a = 1 and t = 0.25 that is 0.0625 * (0.5 - 1) =
// -0.03125.
std::unique_ptr<EasingFunctionBase> Back(float amplitude, EasingMode mode) {
    auto ease = MakeEase<BackEase>(mode);
    ease->Amplitude = amplitude;
    return ease;
}

// Turns a name from the table into a new ease in the given mode. Names with a number in brackets
// are the same ease with that parameter. A name not listed here gives null, so a new row in kTable
// with a new ease needs a line here too.
std::unique_ptr<EasingFunctionBase> MakeNamed(std::string_view name, EasingMode mode) {
    if (name == "Linear") return MakeEase<Linear>(mode);
    if (name == "QuadraticEase") return MakeEase<QuadraticEase>(mode);
    if (name == "CubicEase") return MakeEase<CubicEase>(mode);
    if (name == "QuarticEase") return MakeEase<QuarticEase>(mode);
    if (name == "QuinticEase") return MakeEase<QuinticEase>(mode);
    if (name == "PowerEase(0)") return Power(0, mode);
    if (name == "PowerEase(2)") return Power(2, mode);
    if (name == "PowerEase(3.5)") return Power(3.5f, mode);
    if (name == "SineEase") return MakeEase<SineEase>(mode);
    if (name == "CircleEase") return MakeEase<CircleEase>(mode);
    if (name == "ExponentialEase") return MakeEase<ExponentialEase>(mode);
    if (name == "BackEase") return MakeEase<BackEase>(mode);
    if (name == "BackEase(1)") return Back(1, mode);
    if (name == "ElasticEase") return MakeEase<ElasticEase>(mode);
    if (name == "BounceEase") return MakeEase<BounceEase>(mode);
    return nullptr;
}

// Makes a new ease for each call, so no setting carries over from one check to the next. The
// result of MakeNamed is dereferenced without a test: the name must be one it knows.
float Eval(std::string_view name, EasingMode mode, float t) {
    return MakeNamed(name, mode)->FunctionAndMode(t);
}

// The points lie symmetrically around 0.5, so out mode can be checked against in mode by eye: out
// at t is 1 - in at 1 - t. For QuadraticEase, out at 0.1 is 1 - 0.81 = 0.19.
constexpr float kPoints[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f};

// One ease in one mode. The name is looked up by MakeNamed, so it must match one of its strings
// exactly.
struct EaseRow {
    const char* ease;
    EasingMode mode;
    // The length must match kPoints, because the table test takes its index from there. A row with
    // too few numbers still compiles, with zeros at the end.
    float values[7];  // at kPoints
};

// Worked out independently in double precision from the ease and mode formulas.
constexpr EaseRow kTable[] = {
    {"Linear", EasingMode::EaseIn, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {"Linear", EasingMode::EaseOut, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {"Linear", EasingMode::EaseInOut, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {"Linear", EasingMode::EaseOutIn, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {"QuadraticEase", EasingMode::EaseIn, {0, 0.01, 0.0625, 0.25, 0.5625, 0.81, 1}},
    {"QuadraticEase", EasingMode::EaseOut, {0, 0.19, 0.4375, 0.75, 0.9375, 0.99, 1}},
    {"QuadraticEase", EasingMode::EaseInOut, {0, 0.02, 0.125, 0.5, 0.875, 0.98, 1}},
    {"QuadraticEase", EasingMode::EaseOutIn, {0, 0.18, 0.375, 0.5, 0.625, 0.82, 1}},
    {"CubicEase", EasingMode::EaseIn, {0, 0.001, 0.015625, 0.125, 0.421875, 0.729, 1}},
    {"CubicEase", EasingMode::EaseOut, {0, 0.271, 0.578125, 0.875, 0.984375, 0.999, 1}},
    {"CubicEase", EasingMode::EaseInOut, {0, 0.004, 0.0625, 0.5, 0.9375, 0.996, 1}},
    {"CubicEase", EasingMode::EaseOutIn, {0, 0.244, 0.4375, 0.5, 0.5625, 0.756, 1}},
    {"QuarticEase", EasingMode::EaseIn, {0, 0.0001, 0.00390625, 0.0625, 0.3164062, 0.6561, 1}},
    {"QuarticEase", EasingMode::EaseOut, {0, 0.3439, 0.6835938, 0.9375, 0.9960938, 0.9999, 1}},
    {"QuarticEase", EasingMode::EaseInOut, {0, 0.0008, 0.03125, 0.5, 0.96875, 0.9992, 1}},
    {"QuarticEase", EasingMode::EaseOutIn, {0, 0.2952, 0.46875, 0.5, 0.53125, 0.7048, 1}},
    {"QuinticEase", EasingMode::EaseIn, {0, 1e-05, 0.0009765625, 0.03125, 0.2373047, 0.59049, 1}},
    {"QuinticEase", EasingMode::EaseOut, {0, 0.40951, 0.7626953, 0.96875, 0.9990234, 0.99999, 1}},
    {"QuinticEase", EasingMode::EaseInOut, {0, 0.00016, 0.015625, 0.5, 0.984375, 0.99984, 1}},
    {"QuinticEase", EasingMode::EaseOutIn, {0, 0.33616, 0.484375, 0.5, 0.515625, 0.66384, 1}},
    {"PowerEase(0)", EasingMode::EaseIn, {1, 1, 1, 1, 1, 1, 1}},
    {"PowerEase(0)", EasingMode::EaseOut, {0, 0, 0, 0, 0, 0, 0}},
    {"PowerEase(0)", EasingMode::EaseInOut, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
    {"PowerEase(0)", EasingMode::EaseOutIn, {0, 0, 0, 1, 1, 1, 1}},
    {"PowerEase(2)", EasingMode::EaseIn, {0, 0.01, 0.0625, 0.25, 0.5625, 0.81, 1}},
    {"PowerEase(2)", EasingMode::EaseOut, {0, 0.19, 0.4375, 0.75, 0.9375, 0.99, 1}},
    {"PowerEase(2)", EasingMode::EaseInOut, {0, 0.02, 0.125, 0.5, 0.875, 0.98, 1}},
    {"PowerEase(2)", EasingMode::EaseOutIn, {0, 0.18, 0.375, 0.5, 0.625, 0.82, 1}},
    {"PowerEase(3.5)",
     EasingMode::EaseIn,
     {0, 0.0003162278, 0.0078125, 0.08838835, 0.3653545, 0.6915901, 1}},
    {"PowerEase(3.5)",
     EasingMode::EaseOut,
     {0, 0.3084099, 0.6346455, 0.9116117, 0.9921875, 0.9996838, 1}},
    {"PowerEase(3.5)",
     EasingMode::EaseInOut,
     {0, 0.001788854, 0.04419417, 0.5, 0.9558058, 0.9982111, 1}},
    {"PowerEase(3.5)",
     EasingMode::EaseOutIn,
     {0, 0.2710266, 0.4558058, 0.5, 0.5441942, 0.7289734, 1}},
    {"SineEase",
     EasingMode::EaseIn,
     {0, 0.01231166, 0.07612047, 0.2928932, 0.6173166, 0.8435656, 1}},
    {"SineEase",
     EasingMode::EaseOut,
     {-7.32051e-08, 0.1564344, 0.3826834, 0.7071068, 0.9238795, 0.9876883, 1}},
    {"SineEase", EasingMode::EaseInOut, {0, 0.02447174, 0.1464466, 0.5, 0.8535534, 0.9755283, 1}},
    {"SineEase",
     EasingMode::EaseOutIn,
     {-3.660255e-08, 0.1545085, 0.3535534, 0.5, 0.6464466, 0.8454915, 1}},
    {"CircleEase",
     EasingMode::EaseIn,
     {0, 0.005012563, 0.03175416, 0.1339746, 0.3385622, 0.5641101, 1}},
    {"CircleEase",
     EasingMode::EaseOut,
     {0, 0.4358899, 0.6614378, 0.8660254, 0.9682458, 0.9949874, 1}},
    {"CircleEase", EasingMode::EaseInOut, {0, 0.01010205, 0.0669873, 0.5, 0.9330127, 0.9898979, 1}},
    {"CircleEase", EasingMode::EaseOutIn, {0, 0.3, 0.4330127, 0.5, 0.5669873, 0.7, 1}},
    {"ExponentialEase",
     EasingMode::EaseIn,
     {0, 0.001953125, 0.005524272, 0.03125, 0.1767767, 0.5, 1}},
    {"ExponentialEase", EasingMode::EaseOut, {0, 0.5, 0.8232233, 0.96875, 0.9944757, 0.9980469, 1}},
    {"ExponentialEase",
     EasingMode::EaseInOut,
     {0, 0.001953125, 0.015625, 0.5, 0.984375, 0.9980469, 1}},
    {"ExponentialEase", EasingMode::EaseOutIn, {0, 0.375, 0.484375, 0.5, 0.515625, 0.625, 1}},
    {"BackEase",
     EasingMode::EaseIn,
     {-0, -0.01431422, -0.06413656, -0.0876975, 0.1825903, 0.591172, 1}},
    {"BackEase",
     EasingMode::EaseOut,
     {2.220446e-16, 0.408828, 0.8174097, 1.087697, 1.064137, 1.014314, 1}},
    {"BackEase", EasingMode::EaseInOut, {-0, -0.02322528, -0.04384875, 0.5, 1.043849, 1.023225, 1}},
    {"BackEase",
     EasingMode::EaseOutIn,
     {1.110223e-16, 0.3529011, 0.5438487, 0.5, 0.4561513, 0.6470989, 1}},
    {"BackEase(1)", EasingMode::EaseIn, {0, -0.008, -0.03125, 0, 0.28125, 0.648, 1}},
    {"BackEase(1)", EasingMode::EaseOut, {0, 0.352, 0.71875, 1, 1.03125, 1.008, 1}},
    {"BackEase(1)", EasingMode::EaseInOut, {0, -0.012, 0, 0.5, 1, 1.012, 1}},
    {"BackEase(1)", EasingMode::EaseOutIn, {0, 0.308, 0.5, 0.5, 0.5, 0.692, 1}},
    {"ElasticEase",
     EasingMode::EaseIn,
     {-0.0004882818, 0.001953125, -0.005524272, -0.01562499, 0.08838838, -0.25, 1}},
    {"ElasticEase",
     EasingMode::EaseOut,
     {0, 1.25, 0.9116116, 1.015625, 1.005524, 0.9980469, 1.000488}},
    {"ElasticEase",
     EasingMode::EaseInOut,
     {-0.0002441409, -0.0009765615, -0.007812495, 0.5, 1.007812, 1.000977, 1.000244}},
    {"ElasticEase", EasingMode::EaseOutIn, {0, 0.5625, 0.5078125, 0.4997559, 0.4921875, 0.4375, 1}},
    {"BounceEase",
     EasingMode::EaseIn,
     {-1e-08, 0.01187498, 0.02734377, 0.234375, 0.5273438, 0.924375, 1}},
    {"BounceEase", EasingMode::EaseOut, {0, 0.075625, 0.4726562, 0.765625, 0.9726562, 0.988125, 1}},
    {"BounceEase",
     EasingMode::EaseInOut,
     {-5.000001e-09, 0.03, 0.1171875, 0.5, 0.8828125, 0.97, 1}},
    {"BounceEase", EasingMode::EaseOutIn, {0, 0.15125, 0.3828125, 0.5, 0.6171875, 0.84875, 1}}};

// The rows pin the mode formulas as well as the eases. At t = 0.25 QuadraticEase gives f(0.5) / 2
// = 0.125 in-out and (1 - f(0.5)) / 2 = 0.375 out-in. The point 0.5 belongs to the second half:
// PowerEase(0) in out-in mode is already 1 there, not 0.
TEST(EasingTest, EveryEaseInEveryModeMatchesTheTable) {
    for (const EaseRow& row : kTable) {
        auto ease = MakeNamed(row.ease, row.mode);
        // Stops the test on an unknown name, since the loop below dereferences the pointer.
        ASSERT_NE(ease, nullptr) << row.ease;
        for (size_t i = 0; i < std::size(kPoints); ++i) {
            // The table comes from double arithmetic and the eases return float, so equality would
            // be too strict. The tolerance also covers rounding residue in the table, such as
            // -1e-08 for BounceEase at 0.
            EXPECT_NEAR(ease->FunctionAndMode(kPoints[i]), row.values[i], 1e-6)
                << row.ease << " mode " << static_cast<int>(row.mode) << " at t = " << kPoints[i];
        }
    }
}

// Uses exact comparison where the result can be exact, to catch small errors that the tolerance of
// the table test lets through.
TEST(EasingTest, ExactValuesAtTheEnds) {
    constexpr EasingMode kModes[] = {EasingMode::EaseIn, EasingMode::EaseOut, EasingMode::EaseInOut,
                                     EasingMode::EaseOutIn};
    // Linear gives t in every mode: exactly where 1 - t is exact, to rounding elsewhere.
    for (EasingMode mode : kModes) {
        // These are multiples of 1/8, which binary floats hold exactly, so mirroring loses
        // nothing: 1 - (1 - 0.625) is 0.625 again.
        for (float t : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f}) {
            EXPECT_EQ(Eval("Linear", mode, t), t) << static_cast<int>(mode);
        }
        // For a value such as 0.1f the difference 1 - t is rounded, so mirroring it back can miss
        // t by a few units in the last places.
        for (float t : {0.1f, 0.3f, 0.7f, 0.99f}) {
            EXPECT_NEAR(Eval("Linear", mode, t), t, 1e-7) << static_cast<int>(mode);
        }
    }
    // In-out is exactly one half at the middle for every ease whose Function(1) is 1.
    for (const char* name :
         {"QuadraticEase", "CubicEase", "QuarticEase", "QuinticEase", "SineEase", "CircleEase",
          "ExponentialEase", "BackEase", "ElasticEase", "BounceEase"}) {
        // Either half gives the same result here: f(1) / 2 or 1 - f(1) / 2. Function(0) plays no
        // part, which is why ElasticEase can be in the list.
        EXPECT_EQ(Eval(name, EasingMode::EaseInOut, 0.5f), 0.5f) << name;
    }
    // The table fits 2^(10 * (t - 1)), which would be 2^-10 at 0. An exact 0 therefore needs its
    // own case in the ease.
    EXPECT_EQ(Eval("ExponentialEase", EasingMode::EaseIn, 0.0f), 0.0f);
    EXPECT_EQ(Eval("ExponentialEase", EasingMode::EaseIn, 1.0f), 1.0f);
    // Just above 0 the value is already 2^-10, about 0.000977: the curve jumps there and is not
    // shifted down to meet 0.
    EXPECT_NEAR(Eval("ExponentialEase", EasingMode::EaseIn, 1e-6f), 0.000977f, 1e-5);
    // In and out are each checked at both ends, because out mode swaps them: its value at 0 comes
    // from Function(1) and its value at 1 from Function(0).
    EXPECT_EQ(Eval("BounceEase", EasingMode::EaseIn, 0.0f), 0.0f);
    EXPECT_EQ(Eval("BounceEase", EasingMode::EaseIn, 1.0f), 1.0f);
    EXPECT_EQ(Eval("BounceEase", EasingMode::EaseOut, 0.0f), 0.0f);
    EXPECT_EQ(Eval("BounceEase", EasingMode::EaseOut, 1.0f), 1.0f);
    // First half of out-in: (1 - 0.5 * 0.5) / 2 = 0.375, with no rounding on the way.
    EXPECT_EQ(Eval("QuadraticEase", EasingMode::EaseOutIn, 0.25f), 0.375f);
    // At t = 1 the back formula shrinks to (a + 1) - a. It has to come out as exactly 1 for an
    // amplitude like 1.70158 too, which a float cannot hold exactly.
    for (float amplitude : {0.0f, 1.0f, 1.70158f, 3.0f}) {
        EXPECT_EQ(Back(amplitude, EasingMode::EaseIn)->FunctionAndMode(1.0f), 1.0f) << amplitude;
    }
}

// An ease whose power was never set gives 1 from the first moment, so its progress is complete at
// once.
TEST(EasingTest, PowerEaseDefaultsToOneEverywhereAndEqualsQuadraticAtTwo) {
    PowerEase ease;
    EXPECT_EQ(ease.Power(), 0.0f);
    // Includes t = 0, where 0 to the power 0 counts as 1.
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(ease.FunctionAndMode(t), 1.0f);
    for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        // Compares to within a few units in the last place, which leaves room for the two eases to
        // round differently.
        EXPECT_FLOAT_EQ(Power(2, EasingMode::EaseIn)->FunctionAndMode(t),
                        Eval("QuadraticEase", EasingMode::EaseIn, t));
    }
}

// The lowest value on a fine grid of [0, 1], and where it is.
std::pair<float, float> Minimum(const EasingFunctionBase& ease) {
    // The start value lies far above what an ease returns here, so the first grid point replaces
    // it.
    std::pair<float, float> lowest{1e9f, 0.0f};
    for (int i = 0; i <= 1000; ++i) {
        // Computed from i and not by adding up steps, so errors do not build up and the last point
        // is exactly 1.
        float t = static_cast<float>(i) / 1000.0f;
        float v = ease.FunctionAndMode(t);
        // The strict comparison keeps the first of several equal minima.
        if (v < lowest.first) lowest = {v, t};
    }
    return lowest;
}

// The dip of t * t * ((a + 1) * t - a) is at t = 2a / (3 * (a + 1)). Amplitude 1 gives 2 / 6 = 1/3
// with the value -1/27, about -0.037; the default amplitude gives about 0.42 with the value -0.1.
TEST(EasingTest, BackEaseDipsBeforeTheStartAndOvershootsTheEnd) {
    auto [dip, at] = Minimum(*MakeEase<BackEase>());
    EXPECT_NEAR(dip, -0.1f, 0.001f);
    // The curve is flat around its lowest point, so the position gets a wider tolerance than the
    // depth.
    EXPECT_NEAR(at, 0.42f, 0.01f);
    auto [dipOne, atOne] = Minimum(*Back(1, EasingMode::EaseIn));
    EXPECT_NEAR(dipOne, -0.037f, 0.0005f);
    EXPECT_NEAR(atOne, 1.0f / 3.0f, 0.01f);
    // Out mode mirrors it: above 1 near the end.
    auto out = MakeEase<BackEase>(EasingMode::EaseOut);
    // 1 - f(1 - 0.58) = 1 - f(0.42), which is 1 + 0.1.
    EXPECT_NEAR(out->FunctionAndMode(0.58f), 1.1f, 0.001f);
}

TEST(EasingTest, ElasticEaseIsNotZeroAtZeroSoItsMirroredModesMissOneSlightly) {
    // About -2^-11. The checks on the mirrored modes below all follow from this value.
    EXPECT_NEAR(Eval("ElasticEase", EasingMode::EaseIn, 0.0f), -0.00049f, 0.00001f);
    // Function(1) is special-cased to 1, so out mode starts at exactly 0 ...
    EXPECT_EQ(Eval("ElasticEase", EasingMode::EaseOut, 0.0f), 0.0f);
    // ... but 1 - Function(0) at the end is not 1, and it is kept so.
    float nearEnd = Eval("ElasticEase", EasingMode::EaseOut, 0.999f);
    // Rules out snapping to 1 shortly before the end.
    EXPECT_NE(nearEnd, 1.0f);
    EXPECT_NEAR(nearEnd, 1.0f, 0.001f);
    // Out mode ends at 1 - f(0) = 1 + 0.000488. In-out ends at 1 - f(0) / 2, so it misses by half
    // as much.
    EXPECT_NEAR(Eval("ElasticEase", EasingMode::EaseOut, 1.0f), 1.000488f, 1e-6);
    EXPECT_NEAR(Eval("ElasticEase", EasingMode::EaseInOut, 1.0f), 1.000244f, 1e-6);
    // In mode ends on Function(1) itself and is therefore exact.
    EXPECT_EQ(Eval("ElasticEase", EasingMode::EaseIn, 1.0f), 1.0f);
}

// The curve replaces the formula only: the easing mode is still applied to what the curve returns.
TEST(EasingTest, CurveEaseReturnsTheCurveValueAtTheProgressUnclamped) {
    CurveEase ease;
    // Keys beyond [0, 1] in time and value: the progress is the curve's time as it is.
    ease.Curve = KeyframeCurve({{0, 0, 0, 0}, {0.5f, 1.4f, 0, 0}, {2, -0.5f, 0, 0}});
    // At a key's time the curve gives the key's value, and 1.4 passes through without being cut to
    // 1.
    EXPECT_EQ(ease.FunctionAndMode(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease.FunctionAndMode(0.5f), 1.4f);
    EXPECT_FLOAT_EQ(ease.FunctionAndMode(0.25f), 0.7f);  // zero tangents: halfway in value
    // Progress 1 lies between the keys at 0.5 and 2, a third of the way along.
    EXPECT_FLOAT_EQ(ease.FunctionAndMode(1.0f), ease.Curve.Evaluate(1.0f));
    // If the progress were stretched over the whole curve, 1 would land on the last key and give
    // -0.5.
    EXPECT_GT(ease.FunctionAndMode(1.0f), 0.0f);
    // The mode can be changed on an existing ease. The result 1 - 1.4 = -0.4 is not clamped at 0
    // either.
    ease.SetEasingMode(EasingMode::EaseOut);
    EXPECT_FLOAT_EQ(ease.FunctionAndMode(0.5f), 1.0f - 1.4f);
    // No keys: nothing to follow, 0.
    CurveEase empty;
    EXPECT_EQ(empty.FunctionAndMode(0.7f), 0.0f);
}

// A plain function, passed by address below to show that the modes also take function pointers.
float Cube(float t) {
    return t * t * t;
}

// Passes a function pointer, a capturing lambda, a std::function and a temporary lambda. ModesMap
// is indexed with the number of the EasingMode, so its entries must stay in the order of the enum.
TEST(EasingTest, ModesApplyToAnyFunction) {
    EXPECT_EQ(EasingModes::EaseOut(0.5f, &Cube), 0.875f);
    float scale = 2.0f;
    // The capture matters: such a lambda cannot turn into a plain function pointer.
    auto scaled = [&scale](float t) { return scale * t; };
    // In mode leaves the function as it is: 2 * 0.25. In-out takes f(0.5) / 2, which is also 0.5.
    EXPECT_EQ(EasingModes::EaseIn(0.25f, scaled), 0.5f);
    EXPECT_EQ(EasingModes::EaseInOut(0.25f, scaled), 0.5f);
    std::function<float(float)> square = [](float t) { return t * t; };
    // First half: (1 - 0.25) / 2 = 0.375. The next check is in the second half: (1 + 0.25) / 2 =
    // 0.625.
    EXPECT_EQ(EasingModes::EaseOutIn(0.25f, square), 0.375f);
    EXPECT_EQ(EasingModes::EaseOutIn(0.75f, [](float t) { return t * t; }), 0.625f);
    // The table serves the same transforms.
    EXPECT_EQ(EasingFunctionBase::ModesMap[static_cast<size_t>(EasingMode::EaseOut)](0.5f, &Cube),
              0.875f);
}

TEST(EasingTest, EasingModeIsRegisteredByName) {
    const EnumInfo* info = TypeRegistry::FindEnum("EasingMode");
    ASSERT_NE(info, nullptr);
    // ValueOf returns a pointer, so it is tested for null before the value is read.
    ASSERT_NE(info->ValueOf("EaseOutIn"), nullptr);
    EXPECT_EQ(*info->ValueOf("EaseOutIn"), 3);
    EXPECT_EQ(*info->ValueOf("EaseIn"), 0);
    // The default mode of MakeEase. The search for the BackEase dip relies on it when it passes no
    // mode.
    EXPECT_EQ(MakeEase<Linear>().get()->EasingMode(), EasingMode::EaseIn);
}

}  // namespace
}  // namespace tw::test
