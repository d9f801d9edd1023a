/*
 * Numbers objects from 1 and nulls their shared anchor on destruction, so holders can tell.
 */
#include "platform/core/Object.h"

namespace tw {
namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), anchor_(std::make_shared<detail::Anchor>()) {
    anchor_->object = this;
}

Object::~Object() {
    anchor_->object = nullptr;
}

}  // namespace tw
