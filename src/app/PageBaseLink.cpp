/*
 * Registers a page link's three text fields by name, for designer data to fill.
 */
#include "app/PageBaseLink.h"

#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(PageBaseLink) {
    type.Field("SceneTitle", &PageBaseLink::SceneTitle);
    type.Field("SceneName", &PageBaseLink::SceneName);
    type.Field("SceneGuid", &PageBaseLink::SceneGuid);
}

}  // namespace tw
