#pragma once
// A borrowed float-to-float function: a pointer to any callable (or a plain function)
// and a thunk. It owns nothing and never allocates, so it may be made on every frame;
// the callable must outlive it (pass a lambda straight into the call that uses it).

#include <memory>
#include <type_traits>

namespace tw {

class FloatFunction {
public:
    using Pointer = float (*)(float);

    FloatFunction(Pointer fn) : call_(&CallPointer) { target_.fn = fn; }  // NOLINT: implicit

    template <class F>
    requires(std::is_invocable_r_v<float, F&, float> &&
             !std::is_same_v<std::remove_cvref_t<F>, FloatFunction>)
        FloatFunction(F&& f) {  // NOLINT: implicit, like a function reference
        if constexpr (std::is_convertible_v<F, Pointer>) {
            // A lambda without captures: keep the plain function, not the temporary.
            target_.fn = static_cast<Pointer>(f);
            call_ = &CallPointer;
        } else {
            target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = &CallObject<std::remove_reference_t<F>>;
        }
    }

    float operator()(float t) const { return call_(*this, t); }

private:
    static float CallPointer(const FloatFunction& self, float t) { return self.target_.fn(t); }
    template <class F>
    static float CallObject(const FloatFunction& self, float t) {
        return (*static_cast<F*>(self.target_.object))(t);
    }

    union Target {
        void* object;
        Pointer fn;
    } target_{};
    float (*call_)(const FloatFunction&, float) = nullptr;
};

}  // namespace tw
