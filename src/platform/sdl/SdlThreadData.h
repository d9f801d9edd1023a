#pragma once
// SDL keeps data per thread (the text SDL_GetError returns) and frees it only for threads
// it started itself or when asked. The asset loader's workers are ours: each one that
// calls SDL asks, when it ends, so a damaged WAV or JPEG decoded there leaves no leak.

#include <SDL.h>

namespace tw {

// Call on any thread before it calls SDL; cheap after the first call on a thread.
inline void ReleaseSdlThreadDataAtThreadEnd() {
    struct Release {
        ~Release() { SDL_TLSCleanup(); }
    };
    thread_local Release release;
    (void)release;
}

}  // namespace tw
