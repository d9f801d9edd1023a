/*
 * Registers the button base, which lists no fields either.
 */
#include "ui/UIButtonSimpleBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIButtonSimpleBase) {}

}  // namespace tw
