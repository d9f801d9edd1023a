#pragma once
// Replaces the global operator new and delete with ones that count allocations, for
// benchmarks that report what a frame allocates. This header defines the replacements:
// include it in one source file of a program only (each bench program is one file).
//
// CountAllocations counts from zero while it lives; a MarkedSpan inside it also counts
// its allocations apart (the code under test, within the engine's frame).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tw::bench {

inline bool g_counting = false;
inline bool g_inMarkedSpan = false;
inline uint64_t g_allocations = 0;
inline uint64_t g_markedAllocations = 0;

class CountAllocations {
public:
    CountAllocations() {
        g_allocations = 0;
        g_markedAllocations = 0;
        g_counting = true;
    }
    ~CountAllocations() { g_counting = false; }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    uint64_t All() const { return g_allocations; }
    uint64_t Marked() const { return g_markedAllocations; }
};

class MarkedSpan {
public:
    MarkedSpan() { g_inMarkedSpan = true; }
    ~MarkedSpan() { g_inMarkedSpan = false; }
    MarkedSpan(const MarkedSpan&) = delete;
    MarkedSpan& operator=(const MarkedSpan&) = delete;
};

namespace allocator_detail {

[[gnu::noinline]] inline void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (g_counting) {
        ++g_allocations;
        if (g_inMarkedSpan) ++g_markedAllocations;
    }
    if (size == 0) size = 1;
    return alignment > alignof(std::max_align_t)
               ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
               : std::malloc(size);
}

// Out of line, so the compiler does not pair the free with the inlined operator new.
[[gnu::noinline]] inline void Release(void* p) noexcept {
    std::free(p);
}

}  // namespace allocator_detail
}  // namespace tw::bench

void* operator new(std::size_t size) {
    if (void* p = tw::bench::allocator_detail::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = tw::bench::allocator_detail::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = tw::bench::allocator_detail::Allocate(size, static_cast<std::size_t>(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = tw::bench::allocator_detail::Allocate(size, static_cast<std::size_t>(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return tw::bench::allocator_detail::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return tw::bench::allocator_detail::Allocate(size);
}
void operator delete(void* p) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete[](void* p) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    tw::bench::allocator_detail::Release(p);
}
