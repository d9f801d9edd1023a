// tw_alloccount: counts heap allocations per frame in the real game, ours apart from the
// system libraries'. Preloaded into the unchanged binary:
//
//   LD_PRELOAD=build/release/tools/alloccount/libtw_alloccount.so
//       build/release/tracewild --page Game --letter A --autoplay --headless --frames 20000
//   (one command line)
//
// It replaces malloc, calloc, realloc, the aligned allocators and every operator new,
// and counts each call by who made it: the return address, resolved once per address
// with dladdr to the shared object it lies in (cached), is "ours" when it lies in the
// main program and "system" otherwise (SDL, Mesa, libstdc++'s callers, ...). A call made
// from inside libstdc++ or the C library (std::string growing, a stream) is put to the
// first caller up the stack outside them (a short backtrace), so our strings count as
// ours. Frees are not counted.
//
// Frames: the engine calls `tw_frame_end(frame, tag)` once per frame when the program
// defines it (platform/scene/FrameMarker.h); the counts since the last call are that
// frame's, on every thread, split by main thread and others. A tag names the frame (the
// tracing bot's "tracing" while it drags); a steady tagged frame is one whose previous
// frame had the same tag. At exit the report goes to standard error, or to the file in
// TW_ALLOC_REPORT:
//   - frames counted, ours and system per frame over all frames and over steady tagged
//     frames, the share of steady tagged frames in which our code allocated;
//   - the callers of our allocations in steady tagged frames (address, count, symbol),
//     the most frequent first: `addr2line -f -C -e tracewild ADDRESS` names the line.
// TW_ALLOC_SKIP=N leaves the first N frames out (start-up). TW_ALLOC_FRAMES=file writes
// one line per frame: frame, tag, ours, system. TW_ALLOC_STACK=1 also lists the stacks
// (four return addresses from the caller up) of those allocations.
//
// Cost: an atomic add and a cache lookup per allocation; a backtrace for calls made
// through libstdc++. Nothing here allocates once started (the report is written with
// write(2)); allocations made inside the counter itself (the unwinder's first use) pass
// through uncounted.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

enum Owner : uint8_t { kUnknown = 0, kOurs = 1, kSystem = 2, kRuntime = 3 };

// ---- who called ----

std::atomic<uintptr_t> mainBase{0};  // the main program's load address
std::atomic<bool> ready{false};
pid_t mainThread = 0;

// Return address -> owner, open addressing; an entry is written once.
constexpr size_t kCacheSize = 1 << 15;
struct CacheEntry {
    std::atomic<uintptr_t> address{0};
    std::atomic<uint8_t> owner{kUnknown};
};
CacheEntry cache[kCacheSize];

thread_local bool inside __attribute__((tls_model("initial-exec"))) = false;
thread_local pid_t threadId __attribute__((tls_model("initial-exec"))) = 0;

bool NameHas(const char* path, const char* part) {
    return path && std::strstr(path, part) != nullptr;
}

Owner Resolve(uintptr_t address) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(address), &info)) return kSystem;
    if (reinterpret_cast<uintptr_t>(info.dli_fbase) == mainBase.load()) return kOurs;
    // Allocations these make are made for their caller: look further up.
    if (NameHas(info.dli_fname, "libstdc++") || NameHas(info.dli_fname, "/libc.so") ||
        NameHas(info.dli_fname, "libgcc_s") || NameHas(info.dli_fname, "libtw_alloccount"))
        return kRuntime;
    return kSystem;
}

Owner OwnerOfAddress(uintptr_t address) {
    size_t i = (address >> 2) * 0x9E3779B97F4A7C15ull >> (64 - 15);
    for (size_t probe = 0; probe < 64; ++probe, i = (i + 1) & (kCacheSize - 1)) {
        const uintptr_t at = cache[i].address.load(std::memory_order_acquire);
        if (at == address) {
            const uint8_t owner = cache[i].owner.load(std::memory_order_acquire);
            if (owner != kUnknown) return static_cast<Owner>(owner);
            break;  // being filled by another thread
        }
        if (at == 0) {
            uintptr_t expected = 0;
            const Owner owner = Resolve(address);
            if (cache[i].address.compare_exchange_strong(expected, address))
                cache[i].owner.store(owner, std::memory_order_release);
            return owner;
        }
    }
    return Resolve(address);
}

// The owner of an allocation made at `caller`, and the address it is put to.
Owner OwnerOf(uintptr_t caller, uintptr_t& counted) {
    counted = caller;
    Owner owner = OwnerOfAddress(caller);
    if (owner != kRuntime) return owner;
    void* frames[12];
    const int n = backtrace(frames, 12);
    for (int i = 1; i < n; ++i) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(frames[i]);
        owner = OwnerOfAddress(at);
        if (owner != kRuntime) {
            counted = at;
            return owner;
        }
    }
    return kSystem;
}

// ---- counts ----

struct Counts {
    std::atomic<uint64_t> oursMain{0}, oursOther{0}, systemMain{0}, systemOther{0};
};
Counts frame;  // since the last frame end

// Callers of our allocations in steady tagged frames.
constexpr size_t kCallerSlots = 1 << 12;
struct CallerEntry {
    std::atomic<uintptr_t> address{0};
    std::atomic<uint64_t> count{0};
};
CallerEntry callers[kCallerSlots];
CallerEntry frameCallers[256];  // this frame's, moved to `callers` if it is steady
std::atomic<uint32_t> frameCallerCount{0};
// TW_ALLOC_STACK=1: each caller of ours is noted with the three frames above it too.
bool withStacks = false;
constexpr int kStackDepth = 4;
uintptr_t frameStacks[256][kStackDepth];
struct StackEntry {
    uintptr_t frames[kStackDepth];
    uint64_t count;
};
StackEntry stacks[1024];
size_t stackCount = 0;

void NoteStack(const uintptr_t* frames) {
    for (size_t i = 0; i < stackCount; ++i) {
        if (std::memcmp(stacks[i].frames, frames, sizeof stacks[i].frames) == 0) {
            ++stacks[i].count;
            return;
        }
    }
    if (stackCount == 1024) return;
    std::memcpy(stacks[stackCount].frames, frames, sizeof stacks[stackCount].frames);
    stacks[stackCount++].count = 1;
}

void NoteCaller(CallerEntry* table, size_t size, uintptr_t address, uint64_t n) {
    size_t i = (address >> 2) * 0x9E3779B97F4A7C15ull >> (64 - 12);
    for (size_t probe = 0; probe < size; ++probe, i = (i + 1) & (size - 1)) {
        uintptr_t expected = 0;
        if (table[i].address.load() == address ||
            table[i].address.compare_exchange_strong(expected, address)) {
            table[i].count += n;
            return;
        }
    }
}

void Count(uintptr_t caller) {
    if (!ready.load(std::memory_order_acquire) || inside) return;
    inside = true;
    if (threadId == 0) threadId = gettid();
    const bool onMain = threadId == mainThread;
    uintptr_t counted = 0;
    if (OwnerOf(caller, counted) == kOurs) {
        (onMain ? frame.oursMain : frame.oursOther).fetch_add(1, std::memory_order_relaxed);
        const uint32_t slot = frameCallerCount.fetch_add(1, std::memory_order_relaxed);
        if (slot < 256) {
            frameCallers[slot].address.store(counted, std::memory_order_relaxed);
            frameCallers[slot].count.store(1, std::memory_order_relaxed);
            if (withStacks) {
                void* up[kStackDepth + 8];
                const int n = backtrace(up, kStackDepth + 8);
                // Skip the counter's own frames: start at the counted caller.
                int first = 0;
                while (first < n && reinterpret_cast<uintptr_t>(up[first]) != counted)
                    ++first;
                for (int k = 0; k < kStackDepth; ++k)
                    frameStacks[slot][k] =
                        first + k < n ? reinterpret_cast<uintptr_t>(up[first + k]) : 0;
            }
        }
    } else {
        (onMain ? frame.systemMain : frame.systemOther).fetch_add(1, std::memory_order_relaxed);
    }
    inside = false;
}

// Per-run figures, kept by the main thread at frame ends.
struct Totals {
    uint64_t frames = 0, ours = 0, oursMain = 0, system = 0, systemMain = 0;
};
Totals all, steady;
uint64_t steadyFramesWithOurs = 0, worstSteadyOurs = 0;
uint64_t skip = 0;
const char* lastTag = nullptr;
int framesFd = -1;

void Add(Totals& t, uint64_t om, uint64_t oo, uint64_t sm, uint64_t so) {
    ++t.frames;
    t.ours += om + oo;
    t.oursMain += om;
    t.system += sm + so;
    t.systemMain += sm;
}

// ---- the report, without allocating ----

void Write(int fd, const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        const ssize_t w = write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

double Per(uint64_t n, uint64_t frames) {
    return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
}

void WriteTotals(int fd, const char* what, const Totals& t) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "  %-22s %8llu frames; ours %.4f per frame (main thread %.4f), system %.2f "
                  "per frame (main thread %.2f)\n",
                  what, static_cast<unsigned long long>(t.frames), Per(t.ours, t.frames),
                  Per(t.oursMain, t.frames), Per(t.system, t.frames), Per(t.systemMain, t.frames));
    Write(fd, line);
}

void Report() {
    ready.store(false);
    int fd = 2;
    if (const char* path = std::getenv("TW_ALLOC_REPORT"); path && *path) {
        const int f = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (f >= 0) fd = f;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "alloccount: %llu frames after the first %llu; steady tagged frames: those "
                  "tagged like the frame before\n",
                  static_cast<unsigned long long>(all.frames),
                  static_cast<unsigned long long>(skip));
    Write(fd, line);
    WriteTotals(fd, "all frames", all);
    WriteTotals(fd, "steady tagged frames", steady);
    std::snprintf(line, sizeof line,
                  "  steady tagged frames in which our code allocated: %llu (%.3f %%), at "
                  "most %llu in one\n",
                  static_cast<unsigned long long>(steadyFramesWithOurs),
                  100.0 * Per(steadyFramesWithOurs, steady.frames),
                  static_cast<unsigned long long>(worstSteadyOurs));
    Write(fd, line);
    // The callers, most frequent first (a selection over the table; it is small).
    bool taken[kCallerSlots] = {};
    for (int shown = 0; shown < 25; ++shown) {
        size_t best = kCallerSlots;
        for (size_t i = 0; i < kCallerSlots; ++i) {
            if (taken[i] || callers[i].address.load() == 0) continue;
            if (best == kCallerSlots || callers[i].count.load() > callers[best].count.load())
                best = i;
        }
        if (best == kCallerSlots) break;
        taken[best] = true;
        if (shown == 0) Write(fd, "  our allocations in steady tagged frames, by caller:\n");
        const uintptr_t at = callers[best].address.load();
        Dl_info info{};
        const bool found = dladdr(reinterpret_cast<void*>(at), &info) != 0;
        const uintptr_t offset = found ? at - reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
        std::snprintf(line, sizeof line, "    %8llu  0x%llx  %s\n",
                      static_cast<unsigned long long>(callers[best].count.load()),
                      static_cast<unsigned long long>(offset),
                      found && info.dli_sname ? info.dli_sname : "(addr2line the offset)");
        Write(fd, line);
    }
    if (withStacks && stackCount > 0) {
        Write(fd, "  their stacks (offsets in each frame's object, innermost first):\n");
        for (size_t i = 0; i < stackCount; ++i) {
            char* out = line;
            out += std::snprintf(out, 40, "    %8llu ",
                                 static_cast<unsigned long long>(stacks[i].count));
            for (int k = 0; k < kStackDepth && stacks[i].frames[k]; ++k) {
                Dl_info info{};
                const uintptr_t at = stacks[i].frames[k];
                const uintptr_t base = dladdr(reinterpret_cast<void*>(at), &info)
                                           ? reinterpret_cast<uintptr_t>(info.dli_fbase)
                                           : 0;
                out +=
                    std::snprintf(out, 40, " 0x%llx", static_cast<unsigned long long>(at - base));
            }
            *out++ = '\n';
            *out = 0;
            Write(fd, line);
        }
    }
    if (fd != 2) close(fd);
    if (framesFd >= 0) close(framesFd);
}

int FindMain(dl_phdr_info* info, size_t, void*) {
    // The first object is the main program; dladdr names its base as it will for callers
    // (a program not built as PIE has a load address of 0 here).
    Dl_info main{};
    if (dladdr(info->dlpi_phdr, &main)) mainBase.store(reinterpret_cast<uintptr_t>(main.dli_fbase));
    return 1;
}

__attribute__((constructor)) void Start() {
    dl_iterate_phdr(FindMain, nullptr);
    mainThread = gettid();
    if (const char* s = std::getenv("TW_ALLOC_SKIP")) skip = std::strtoull(s, nullptr, 10);
    if (const char* s = std::getenv("TW_ALLOC_STACK")) withStacks = *s == '1';
    if (const char* path = std::getenv("TW_ALLOC_FRAMES"); path && *path)
        framesFd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The unwinder loads and allocates on its first use: do that now, uncounted.
    void* frames[4];
    backtrace(frames, 4);
    ready.store(true, std::memory_order_release);
}

__attribute__((destructor)) void Stop() {
    Report();
}

inline uintptr_t Caller() {
    return reinterpret_cast<uintptr_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
}

void* AlignedOrNull(size_t alignment, size_t size) {
    return __libc_memalign(alignment, size ? size : 1);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void tw_frame_end(uint64_t frameNumber, const char* tag) {
    const uint64_t om = frame.oursMain.exchange(0), oo = frame.oursOther.exchange(0);
    const uint64_t sm = frame.systemMain.exchange(0), so = frame.systemOther.exchange(0);
    const uint32_t callerCount = std::min<uint32_t>(frameCallerCount.exchange(0), 256);
    const bool steadyTagged = tag && tag == lastTag;
    lastTag = tag;
    if (frameNumber <= skip) return;
    Add(all, om, oo, sm, so);
    if (steadyTagged) {
        Add(steady, om, oo, sm, so);
        if (om + oo > 0) ++steadyFramesWithOurs;
        if (om + oo > worstSteadyOurs) worstSteadyOurs = om + oo;
        for (uint32_t i = 0; i < callerCount; ++i) {
            NoteCaller(callers, kCallerSlots, frameCallers[i].address.load(), 1);
            if (withStacks) NoteStack(frameStacks[i]);
        }
    }
    if (framesFd >= 0) {
        char line[128];
        std::snprintf(line, sizeof line, "%llu %s %llu %llu\n",
                      static_cast<unsigned long long>(frameNumber), tag ? tag : "-",
                      static_cast<unsigned long long>(om + oo),
                      static_cast<unsigned long long>(sm + so));
        Write(framesFd, line);
    }
}

void* malloc(size_t size) {
    Count(Caller());
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    Count(Caller());
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    if (size) Count(Caller());
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    Count(Caller());
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count(Caller());
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    Count(Caller());
    if (alignment < sizeof(void*) || (alignment & (alignment - 1))) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

// operator new: counted here, so the caller is the code that said `new` (not
// libstdc++'s operator new calling malloc).
void* operator new(size_t size) {
    Count(Caller());
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    Count(Caller());
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count(Caller());
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    Count(Caller());
    return __libc_malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t alignment) {
    Count(Caller());
    if (void* p = AlignedOrNull(static_cast<size_t>(alignment), size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) {
    Count(Caller());
    if (void* p = AlignedOrNull(static_cast<size_t>(alignment), size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Count(Caller());
    return AlignedOrNull(static_cast<size_t>(alignment), size);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Count(Caller());
    return AlignedOrNull(static_cast<size_t>(alignment), size);
}
