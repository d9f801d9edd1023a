#pragma once
// Frees large buffers on a thread of its own. Giving a 12 MB picture's pages back to the
// system costs the thread that frees them 1-4 ms (the kernel unmaps and clears every
// page), a dropped frame when a letter's pictures go at once; handed here, the main
// thread pays a queue push. Buffers under kBackgroundFreeMinBytes are freed at once.
//
// The thread starts with the first buffer handed over and lives as long as the process.
// A build without threads frees at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tw {

inline constexpr size_t kBackgroundFreeMinBytes = 1 << 20;

namespace background_free_detail {
// Runs `release` on the freeing thread (or here, when there is none).
void Post(std::function<void()> release);
}  // namespace background_free_detail

// Leaves `buffer` empty; its memory is freed on the freeing thread.
template <class T>
void FreeInBackground(std::vector<T>& buffer) {
    if (buffer.capacity() * sizeof(T) < kBackgroundFreeMinBytes) {
        std::vector<T>().swap(buffer);
        return;
    }
    auto held = std::make_shared<std::vector<T>>(std::move(buffer));
    buffer = std::vector<T>();
    background_free_detail::Post([held]() mutable { held.reset(); });
}

// Blocks until everything handed over so far is freed (tests, memory figures).
void WaitForBackgroundFrees();

}  // namespace tw
