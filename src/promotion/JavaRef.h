#pragma once
// Owns one handle of an IJavaBridge and releases it when it goes, also when an exception
// passes (the bridge must outlive it). Moves, never copies.

#include <utility>

#include "promotion/IJavaBridge.h"

namespace tw {

class JavaRef {
public:
    JavaRef() = default;
    JavaRef(IJavaBridge& bridge, JavaHandle handle) : bridge_(&bridge), handle_(handle) {}
    ~JavaRef() { Reset(); }
    JavaRef(JavaRef&& other) noexcept
        : bridge_(other.bridge_), handle_(std::exchange(other.handle_, JavaHandle{})) {}
    JavaRef& operator=(JavaRef&& other) noexcept {
        if (this != &other) {
            Reset();
            bridge_ = other.bridge_;
            handle_ = std::exchange(other.handle_, JavaHandle{});
        }
        return *this;
    }
    JavaRef(const JavaRef&) = delete;
    JavaRef& operator=(const JavaRef&) = delete;

    JavaHandle Get() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    void Reset() {
        if (bridge_ && handle_) bridge_->Release(std::exchange(handle_, JavaHandle{}));
    }

private:
    IJavaBridge* bridge_ = nullptr;
    JavaHandle handle_;
};

}  // namespace tw
