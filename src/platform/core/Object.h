#pragma once
// The root of everything that can be destroyed: scene objects, components, assets.
// Each object has a name, a process-unique instance id and an anchor that weak
// handles (Ref<T>) share; the anchor is cleared when the object is destroyed.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace tw {

class Object;
class TypeInfo;
template <class C>
struct TypeRegistrar;

namespace detail {
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }

    // The registered type of the object (see TypeRegistry); every concrete class
    // declares it with TW_OBJECT.
    virtual const TypeInfo& GetType() const = 0;
    static const TypeInfo& StaticType();

    // True once Destroy has been asked for (the object still reads as alive until the
    // end of the frame) or once it is destroyed.
    bool IsDestroyRequested() const { return destroyRequested_; }
    // True after destruction ran; the memory may still be held until a safe point.
    bool IsDead() const { return anchor_->object == nullptr; }

    // Objects destroyed so far in the process. Code that must notice its own destruction
    // by a callback checks IsDead only when this moved (it reads no anchor otherwise).
    static uint64_t DestroyedCount() { return destroyed_.load(std::memory_order_relaxed); }

    const std::shared_ptr<detail::Anchor>& GetAnchor() const { return anchor_; }
    // Handles held anywhere, apart from the object's own anchor.
    long HandleCount() const { return anchor_.use_count() - 1; }

protected:
    // Clears the anchor: from now on every handle reads as none.
    void Kill() {
        anchor_->object = nullptr;
        destroyed_.fetch_add(1, std::memory_order_relaxed);
    }
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    friend class Engine;
    friend class Entity;
    friend class AssetStore;
    std::string name_;
    int instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<detail::Anchor> anchor_;
    static inline std::atomic<uint64_t> destroyed_{0};
};

}  // namespace tw

// Declares the type hooks of a registered class. Put it in the public section of the
// class body; register the fields in the source with TW_REGISTER_TYPE.
#define TW_OBJECT(Class, BaseClass)                  \
    friend struct ::tw::TypeRegistrar<Class>;        \
                                                     \
public:                                              \
    using Base = BaseClass;                          \
    static const ::tw::TypeInfo& StaticType();       \
    const ::tw::TypeInfo& GetType() const override { \
        return StaticType();                         \
    }                                                \
                                                     \
private:
