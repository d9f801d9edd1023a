#pragma once
// The page asked for on the command line (tracewild --page Game --letter A): the
// application starts on that page of its PageLinkList (by SceneTitle) instead of its
// start page, with the usual start-up around it. For development: going back from it
// quits, as from any start page. Process-wide, like the other start-up choices.

#include <string>
#include <string_view>

namespace tw {

struct PageOption {
    static void Set(std::string_view title) { chosen_ = title; }
    static const std::string& Chosen() { return chosen_; }
    static void ResetForTests() { chosen_.clear(); }
    // Makes the chosen page the loaded entry component's start page. Call after the
    // application scene is loaded and before its first frame. True when nothing was
    // chosen or the page was found; false, with `error` naming the known pages, otherwise.
    static bool Apply(std::string& error);

private:
    inline static std::string chosen_;
};

}  // namespace tw
