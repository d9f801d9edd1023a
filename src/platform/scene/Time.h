#pragma once
// Frame time of the running engine (Engine::Current()).
//
// DeltaTime: scaled frame time, clamped to MaximumDeltaTime (1/3 s) before scaling;
// inside FixedUpdate it is the fixed step. UnscaledDeltaTime: the raw frame time.
// TimeSinceStart: scaled time since start-up. RealtimeSinceStartup: wall clock in a
// real run, the simulated clock (sum of stepped frame times) when headless.

#include <cstdint>

namespace tw {

class Time {
public:
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeSinceStart();
    static double TimeSinceStartDouble();
    static float UnscaledTime();
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static bool InFixedStep();
};

}  // namespace tw
