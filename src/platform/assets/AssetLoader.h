#pragma once
// The asset store's loader workers: work posted from the main thread runs on one of a
// few worker threads, and its hand-off runs on the main thread when the store delivers
// (once a frame, see AssetLoad.h). The work must not touch the store, the scene or any
// engine object: it reads files and decodes into plain data that the hand-off takes.
//
// Threads start with the first posted work; destroying the loader waits for the work
// running then and drops the rest, hand-offs included. Without threads (a build that has
// none, such as the browser's, or a system that refuses to start one) the work runs on
// the main thread inside Deliver instead, a few milliseconds' worth per call, so a burst
// of loads spreads over frames rather than stalling one.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

class AssetLoader {
public:
    // At most `workers` threads; 0 runs all work on the main thread (in Deliver).
    explicit AssetLoader(int workers);
    // The workers a store uses here: 2, or 0 on a build without threads.
    static int DefaultWorkers();
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void Post(std::function<void()> work, std::function<void()> handOff);
    // Runs the hand-offs of the work finished so far, in the order it finished; returns
    // how many ran. Main thread. With no worker thread it first does queued work itself,
    // one piece at least and more while under `inlineBudgetMs`. With worker threads it
    // runs one hand-off at least and more while under `handOffBudgetMs` (a picture's
    // upload or a figure's build costs 0.2-0.5 ms), leaving the rest for the next call.
    size_t Deliver();
    // A hand-off for a later Deliver, after those already finished: main-thread work a
    // hand-off spreads over frames. Main thread.
    void PostHandOff(std::function<void()> handOff);
    double inlineBudgetMs = 6.0;
    double handOffBudgetMs = 0.1;
    // Work posted and not yet handed off.
    size_t Pending() const;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> handOff;
    };
    void Run();
    void RunInline();
    // Takes the first queued job and runs its work with the lock released.
    void RunFirst(std::unique_lock<std::mutex>& lock);

    const int workers_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::function<void()>> finished_;
    size_t pending_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tw
