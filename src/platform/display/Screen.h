#pragma once
// The screen the game draws on: the window's drawable area in pixels (a headless run
// uses the size in EngineOptions), its orientation, sleep time-out and fullscreen flag.
// Window resizes change it at the start of the next frame.

#include "platform/core/TypeInfo.h"

namespace tw {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
TW_DECLARE_ENUM(ScreenOrientation)

struct SleepTimeout {
    static constexpr int NeverSleep = -1;     // the screen is kept awake
    static constexpr int SystemSetting = -2;  // the system decides (default)
};

class Screen {
public:
    static int Width();
    static int Height();
    // A desktop window does not rotate: LandscapeLeft when at least as wide as high,
    // otherwise Portrait.
    static ScreenOrientation GetOrientation();

    // SleepTimeout values, or seconds (which leave it to the system on the desktop).
    static int GetSleepTimeout();
    static void SetSleepTimeout(int timeout);

    static bool IsFullScreen();
    static void SetFullScreen(bool fullScreen);

    // Dots per inch of the display (96 headless).
    static float Dpi();
};

}  // namespace tw
