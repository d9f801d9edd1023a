/*
 * Supplies the one bridge call that has no neutral answer and throws.
 */
#include "promotion/DefaultNativePlugin.h"

#include <stdexcept>

namespace tw {

int DefaultNativePlugin::FreeSpace() {
    throw std::logic_error("DefaultNativePlugin.FreeSpace is not implemented");
}

}  // namespace tw
