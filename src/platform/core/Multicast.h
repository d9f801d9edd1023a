#pragma once
// Handler lists: the engine's events and multicast actions.
//
// Event<Args...> and Action<Args...> are the same list. Raising (Invoke) runs the
// handlers in the order they were added; with none it does nothing. Handlers added,
// removed or replaced during a raise take effect after the outermost raise ends, so a
// raise always runs the list as it was when it began. A handler bound to an object
// (a member function, or a lambda with an owner) is skipped once that object is
// destroyed, and a member-function handler can be removed by naming the same object
// and function again. Raising allocates nothing.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace tw {

using HandlerId = uint64_t;

template <class... Args>
class Multicast {
public:
    using Function = std::function<void(Args...)>;

    Multicast() = default;
    Multicast(std::nullptr_t) {}  // NOLINT
    template <class F>
    requires std::is_invocable_v<F, Args...> &&(!std::is_same_v<std::decay_t<F>, Multicast>)
        Multicast(F&& f) {  // NOLINT: an action can be assigned a plain callable
        Add(std::forward<F>(f));
    }
    Multicast(const Multicast& o) : handlers_(o.handlers_) {}
    Multicast& operator=(const Multicast& o) {
        if (this != &o) Replace(o.handlers_);
        return *this;
    }
    Multicast& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }
    template <class F>
    requires std::is_invocable_v<F, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Multicast>)Multicast&
        operator=(F&& f) {
        Mutate(
            [h = MakeHandler(Function(std::forward<F>(f)), nullptr)](std::vector<Handler>& list) {
                list.clear();
                list.push_back(h);
            });
        return *this;
    }
    template <class F>
    requires std::is_invocable_v<F, Args...> Multicast& operator+=(F&& f) {
        Add(std::forward<F>(f));
        return *this;
    }
    Multicast& operator+=(const Multicast& o) {
        for (const Handler& h : o.handlers_)
            Push(h);
        return *this;
    }

    // Appends a handler; the id removes it again.
    template <class F>
    HandlerId Add(F&& f) {
        Handler h = MakeHandler(Function(std::forward<F>(f)), nullptr);
        Push(h);
        return h.id;
    }
    // A handler that is skipped once `owner` is destroyed.
    template <class F>
    HandlerId Add(const Object* owner, F&& f) {
        Handler h = MakeHandler(Function(std::forward<F>(f)), owner);
        Push(h);
        return h.id;
    }
    // A member function of an object; removable with Remove(object, function).
    template <class T>
    HandlerId Add(T* object, void (T::*method)(Args...)) {
        Handler h =
            MakeHandler(Function([object, method](Args... a) { (object->*method)(a...); }), object);
        h.hasKey = true;
        static_assert(sizeof(method) <= sizeof(h.key));
        std::memcpy(h.key, &method, sizeof(method));
        h.keySize = sizeof(method);
        Push(h);
        return h.id;
    }

    void Remove(HandlerId id) {
        Mutate([id](std::vector<Handler>& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->id == id) {
                    list.erase(it);
                    return;
                }
            }
        });
    }
    // Removes the last handler bound to this object and member function.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        char key[sizeof(Handler::key)] = {};
        std::memcpy(key, &method, sizeof(method));
        const detail::Anchor* anchor = object ? object->GetAnchor().get() : nullptr;
        Mutate([key, anchor, size = sizeof(method)](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->hasKey && it->owner.get() == anchor && it->keySize == size &&
                    std::memcmp(it->key, key, size) == 0) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }
    // Removes every handler bound to this object.
    void RemoveAll(const Object* object) {
        const detail::Anchor* anchor = object ? object->GetAnchor().get() : nullptr;
        Mutate([anchor](std::vector<Handler>& list) {
            std::erase_if(list, [anchor](const Handler& h) { return h.owner.get() == anchor; });
        });
    }
    void Clear() {
        Mutate([](std::vector<Handler>& list) { list.clear(); });
    }

    // True when at least one handler is attached ("set").
    bool IsSet() const { return !handlers_.empty(); }
    explicit operator bool() const { return IsSet(); }
    size_t Count() const { return handlers_.size(); }
    // Asks the processor for the handler list ahead of an Invoke that follows other work
    // (an animation computing the value it raises): the two memory reads overlap.
    void PrefetchHandlers() const {
        if (!handlers_.empty()) __builtin_prefetch(handlers_.data());
    }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        RaiseGuard guard(*this);
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            const Handler& h = handlers_[i];
            if (h.bound && (!h.owner || h.owner->object == nullptr)) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }
    void Raise(Args... args) const { Invoke(args...); }

private:
    struct Handler {
        Function fn;
        std::shared_ptr<detail::Anchor> owner;
        bool bound = false;
        bool hasKey = false;
        size_t keySize = 0;
        char key[32] = {};
        HandlerId id = 0;
    };

    struct RaiseGuard {
        explicit RaiseGuard(const Multicast& m) : self(const_cast<Multicast&>(m)) {
            ++self.raising_;
        }
        ~RaiseGuard() {
            if (--self.raising_ == 0 && !self.pending_.empty()) self.ApplyPending();
        }
        Multicast& self;
    };

    static HandlerId NextId() {
        static HandlerId next = 1;
        return next++;
    }
    static Handler MakeHandler(Function fn, const Object* owner) {
        Handler h;
        h.fn = std::move(fn);
        if (owner) {
            h.owner = owner->GetAnchor();
            h.bound = true;
        }
        h.id = NextId();
        return h;
    }
    void Push(Handler h) {
        Mutate([h = std::move(h)](std::vector<Handler>& list) { list.push_back(h); });
    }
    void Replace(std::vector<Handler> list) {
        Mutate([list = std::move(list)](std::vector<Handler>& target) { target = list; });
    }
    template <class Op>
    void Mutate(Op&& op) {
        if (raising_ > 0) {
            pending_.emplace_back(std::forward<Op>(op));
        } else {
            op(handlers_);
        }
    }
    void ApplyPending() {
        auto ops = std::move(pending_);
        pending_.clear();
        for (auto& op : ops)
            op(handlers_);
    }

    std::vector<Handler> handlers_;
    std::vector<std::function<void(std::vector<Handler>&)>> pending_;
    int raising_ = 0;
};

template <class... Args>
using Event = Multicast<Args...>;
template <class... Args>
using Action = Multicast<Args...>;

}  // namespace tw
