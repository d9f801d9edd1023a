#include "platform/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tw {

void ReturnLargeBlocksAtOnce() {
#if defined(__GLIBC__)
    // Setting it at all turns the library's own raising of it off.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargeBlockBytes));
#endif
}

}  // namespace tw
