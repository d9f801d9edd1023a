#pragma once
// One store's pair of builds in the app catalogue: the names of its full and free
// builds, with the platform and store they belong to. The catalogue registers one
// relation under both of its names, so either build finds its sibling.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tw {

struct BuildsRelation {
    // The store's full and free build names ("amazonFull", "amazonFree"); none when the
    // store has no such build.
    std::optional<std::string> Full;
    std::optional<std::string> Free;
    std::string Platform;
    std::string StoreName;

    // Every relation of the catalogue by build name, filled when the catalogue is read
    // (AppData); empty before.
    inline static std::map<std::string, std::shared_ptr<const BuildsRelation>> AllBuilds;
};

}  // namespace tw
