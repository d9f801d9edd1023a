#include "platform/assets/AssetLoader.h"

#include <algorithm>

namespace tw {

AssetLoader::AssetLoader(int workers) : workers_(std::max(workers, 1)) {}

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
        if (threads_.size() < static_cast<size_t>(workers_))
            threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
}

void AssetLoader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        if (job.work) job.work();
        lock.lock();
        finished_.push_back(std::move(job.handOff));
    }
}

size_t AssetLoader::Deliver() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(finished_);
        pending_ -= ready.size();
    }
    for (auto& handOff : ready) {
        if (handOff) handOff();
    }
    return ready.size();
}

size_t AssetLoader::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

}  // namespace tw
