#pragma once
// What the app catalogue knows of one app in one build (a store and edition such as
// "googlePlayFull"), or the app's "default" values. Every field is none when its key is
// missing from the catalogue; an empty string or list is a value, not none.

#include <optional>
#include <string>
#include <vector>

namespace tw {

struct AppBuildData {
    // Store package id of the app in that build.
    std::optional<std::string> Id;
    // Display name.
    std::optional<std::string> Name;
    // Sprite name of the app's icon in the more-games list's icon set.
    std::optional<std::string> Icon;
    // Package id to link to instead of Id.
    std::optional<std::string> RedirectId;
    // Short names of apps to show in the more-games list.
    std::optional<std::vector<std::string>> RelatedApps;
    std::optional<std::vector<std::string>> OtherApps;
    // Short names kept with the build; nothing depends on them.
    std::optional<std::vector<std::string>> Promo;
    std::optional<std::vector<std::string>> Languages;

    // The id to link to: RedirectId when it is not empty, else Id ("" when neither).
    std::string LinkingId() const;
};

}  // namespace tw
