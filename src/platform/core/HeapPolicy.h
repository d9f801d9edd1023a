#pragma once
// How the process heap treats large blocks (decoded pictures and sounds, megabytes
// each). By default the C library raises its threshold for mapping a block on its own
// each time such a block is freed, so later pictures come from the shared heap, and
// what an unloaded picture freed stays resident (fragmented, per worker thread) until
// trimmed: resident memory crept up by 15-20 MiB over the 26 letters. With a fixed
// threshold every block of at least LargeBlockBytes is mapped on its own and goes back
// to the system the moment it is freed.
//
// Cost: one map and unmap per large block (a picture or sound load, never per frame).
// Process-wide; the engine sets it as it starts. Does nothing where the C library has
// no such setting.

#include <cstddef>

namespace tw {

inline constexpr size_t LargeBlockBytes = 1 << 20;  // 1 MiB

void ReturnLargeBlocksAtOnce();

}  // namespace tw
