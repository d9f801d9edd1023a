// libFuzzer target: the news feed reader and the checks on the addresses and package
// names it accepts. Any input must end in a list of notifications (each with a checked
// id, address and package) and warnings; nothing may throw.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "notifications/FeedChecks.h"
#include "notifications/ImageNotification.h"
#include "notifications/NewsFeed.h"
#include "notifications/TextNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    for (const auto& n : tw::NewsFeed::Read(text, warnings)) {
        if (!tw::IsNotificationIdText(n->Id())) std::abort();
        if (auto t = std::dynamic_pointer_cast<tw::TextNotification>(n)) {
            if (!tw::IsWebAddress(t->OkAction())) std::abort();
        } else if (auto i = std::dynamic_pointer_cast<tw::ImageNotification>(n)) {
            if (!tw::IsWebAddress(i->BackgroundUrl()) || !tw::IsPackageName(i->FreePackage()))
                std::abort();
        } else {
            std::abort();
        }
    }
    (void)tw::IsWebAddress(text);
    (void)tw::IsPackageName(text);
    return 0;
}
