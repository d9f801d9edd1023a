/*
 * Registers the plain button's type, which adds no fields.
 */
#include "ui/UIButtonSimple.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonSimple) {}

}  // namespace tw
