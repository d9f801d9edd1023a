#pragma once
// Weak handle to an Object: reads as none once the object is destroyed.
// Copying a handle is a shared-pointer copy; reading it is two loads.
// Handles to assets count as uses: "release unused assets" keeps what a handle holds.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace tw {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly
    Ref(T* object) : anchor_(object ? object->GetAnchor() : nullptr) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : anchor_(other.GetAnchor()) {}  // NOLINT

    T* Get() const {
        Object* o = anchor_ ? anchor_->object : nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was set to an object, whether or not it still lives.
    bool WasSet() const { return anchor_ != nullptr; }
    void Reset() { anchor_.reset(); }

    const std::shared_ptr<detail::Anchor>& GetAnchor() const { return anchor_; }
    // Handles compare by identity; two handles to a destroyed object are still equal,
    // and a handle to a destroyed object equals none.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == nullptr ? o.Get() == nullptr : anchor_ == o.GetAnchor();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    // Dynamic downcast: none when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace tw

template <class T>
struct std::hash<tw::Ref<T>> {
    size_t operator()(const tw::Ref<T>& r) const {
        return std::hash<const void*>()(r.GetAnchor().get());
    }
};
