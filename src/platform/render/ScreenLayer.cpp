/*
 * Registers the two abstract drawing components, without designer fields of their own.
 */
#include "platform/render/ScreenLayer.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ScreenLayer) {}
TW_REGISTER_TYPE(CanvasGraphic) {}

}  // namespace tw
