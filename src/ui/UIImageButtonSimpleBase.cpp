/*
 * Registers the image button's base with its one field, SetSourceSize.
 */
#include "ui/UIImageButtonSimpleBase.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(UIImageButtonSimpleBase) {
    type.Field("SetSourceSize", &UIImageButtonSimpleBase::SetSourceSize);
}

}  // namespace tw
