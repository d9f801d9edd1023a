/*
 * Picks the id to link to, preferring a non-empty redirect.
 */
#include "promotion/AppBuildData.h"

namespace tw {

std::string AppBuildData::LinkingId() const {
    if (RedirectId && !RedirectId->empty()) return *RedirectId;
    return Id.value_or(std::string());
}

}  // namespace tw
