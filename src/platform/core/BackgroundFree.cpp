#include "platform/core/BackgroundFree.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace tw {
namespace {

// Never destroyed: textures may die in static destructors after it would have been.
// What is still queued at exit is reachable from it, and the process frees it all.
class Freer {
public:
    void Post(std::function<void()> release) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        release();
#else
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // No thread to be had: free here, as a build without threads does.
            }
        }
        if (!thread_.joinable()) {
            lock.unlock();
            release();
            return;
        }
        queue_.push_back(std::move(release));
        lock.unlock();
        wake_.notify_one();
#endif
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            std::function<void()> release = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            release();
            release = nullptr;
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    std::thread thread_;
};

Freer& TheFreer() {
    static Freer* freer = new Freer;
    return *freer;
}

}  // namespace

namespace background_free_detail {
void Post(std::function<void()> release) {
    TheFreer().Post(std::move(release));
}
}  // namespace background_free_detail

void WaitForBackgroundFrees() {
    TheFreer().Wait();
}

}  // namespace tw
