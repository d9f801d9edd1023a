/*
 * Registers the segments' base type without designer fields; the bar sets CountMarketStarsBefore
 * while building.
 */
#include "ui/ProgressSegmentBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(ProgressSegmentBase) {}

}  // namespace tw
