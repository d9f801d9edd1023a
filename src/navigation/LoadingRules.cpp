/*
 * Makes a rule's page and its bundle list fillable from designer data.
 */
#include "navigation/LoadingRules.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(LoadingRules) {
    type.Field("Page", &LoadingRules::Page);
    type.Field("Bundles", &LoadingRules::Bundles);
}

}  // namespace tw
