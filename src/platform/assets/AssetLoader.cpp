#include "platform/assets/AssetLoader.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tw {

AssetLoader::AssetLoader(int workers) : workers_(std::max(workers, 0)) {}

int AssetLoader::DefaultWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;  // std::thread would throw there
#else
    return 2;  // a big picture decodes into tens of megabytes: more at once raise the peak
#endif
}

AssetLoader::~AssetLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void AssetLoader::Post(std::function<void()> work, std::function<void()> handOff) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({std::move(work), std::move(handOff)});
        ++pending_;
        if (threads_.size() < static_cast<size_t>(workers_)) {
            try {
                threads_.emplace_back([this] { Run(); });
            } catch (const std::system_error&) {
                // The job stays queued: the threads there are, or Deliver, take it.
            }
        }
    }
    wake_.notify_one();
}

void AssetLoader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        RunFirst(lock);
    }
}

void AssetLoader::RunFirst(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    if (job.work) job.work();
    lock.lock();
    finished_.push_back(std::move(job.handOff));
}

void AssetLoader::RunInline() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        RunFirst(lock);
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >=
            inlineBudgetMs)
            break;
    }
}

size_t AssetLoader::Deliver() {
    // No lock needed: threads_ changes on the main thread only.
    if (threads_.empty()) RunInline();
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(finished_);
    }
    // Without threads the inline work above was the frame's budget already; with them,
    // a burst of finished loads spreads over frames instead of stacking in one.
    const bool budgeted = !threads_.empty();
    const auto start = std::chrono::steady_clock::now();
    size_t ran = 0;
    for (; ran < ready.size(); ++ran) {
        if (budgeted && ran > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() > handOffBudgetMs)
            break;
        if (ready[ran]) ready[ran]();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Those left keep their order, ahead of any finished meanwhile.
    finished_.insert(finished_.begin(), std::make_move_iterator(ready.begin() + ran),
                     std::make_move_iterator(ready.end()));
    pending_ -= ran;
    return ran;
}

void AssetLoader::PostHandOff(std::function<void()> handOff) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(std::move(handOff));
    ++pending_;
}

size_t AssetLoader::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

}  // namespace tw
