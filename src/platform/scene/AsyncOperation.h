#pragma once
// An operation that finishes in a later frame (a scene load or unload). Routines can
// co_await it; code can poll IsDone() or subscribe to Completed.

#include <memory>
#include <string>

#include "platform/core/Multicast.h"

namespace tw {

class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }
    // Empty on success.
    const std::string& Error() const { return error_; }
    bool Failed() const { return !error_.empty(); }

    // Raised once, when the operation finishes (also on failure).
    Event<AsyncOperation*> Completed;

    void Finish(std::string error = {});
    void SetProgress(float p) { progress_ = p; }

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace tw
