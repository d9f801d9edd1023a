/*
 * Registers PageBase, exposing its own link as a named field.
 */
#include "navigation/PageBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(PageBase) {
    type.Field("PageBaseLink", &PageBase::PageBaseLink);
}

}  // namespace tw
