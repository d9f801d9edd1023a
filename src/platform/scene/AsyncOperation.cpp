/*
 * Ends an operation once, storing the outcome before Completed is raised so that subscribers can
 * read it.
 */
#include "platform/scene/AsyncOperation.h"

namespace tw {

void AsyncOperation::Finish(std::string error) {
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
    Completed.Invoke(this);
}

}  // namespace tw
