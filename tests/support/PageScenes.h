#pragma once
// Scene and template texts for tests of pages and start-up: an application scene with
// the entry component and its page links, page scenes with one page component on
// their root, and the loading and splash templates.

#include <string>
#include <vector>

namespace tw::test {

// The link of page `name`: scene name `name`, scene id "id-" + name.
inline std::string PageLink(const std::string& name) {
    return R"({"SceneTitle": ")" + name + R"(", "SceneName": ")" + name +
           R"(", "SceneGuid": "id-)" + name + R"("})";
}

// A scene whose root (named after the scene) carries `pageType` with its own link and
// `fields` (a JSON object body without braces, may be empty).
inline std::string PageSceneJson(const std::string& name, const std::string& pageType,
                                 const std::string& fields = "") {
    return R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": ")" + name +
           R"(", "components": [{"type": ")" + pageType + R"(", "fields": {"PageBaseLink": )" +
           PageLink(name) + (fields.empty() ? "" : ", " + fields) + "}}]}]}";
}

// The application scene: root "App" with an Application whose StartPage is pages[0] and
// whose PageLinkList holds every page; `fields` adds entry fields. `children` (JSON
// objects) go under the root.
inline std::string AppSceneJson(const std::vector<std::string>& pages, const std::string& fields,
                                const std::string& children = "") {
    std::string list;
    for (const std::string& p : pages)
        list += (list.empty() ? "" : ", ") + PageLink(p);
    return R"({"format": "tracewild-scene", "version": 1, "objects": [{"name": "App", "components": [)"
           R"({"type": "Application", "fields": {"NewsNotify": false, "StartPage": )" +
           PageLink(pages.at(0)) + R"(, "PageLinkList": [)" + list + "]" +
           (fields.empty() ? "" : ", " + fields) + "}}], \"children\": [" + children + "]}]}";
}

// A loading screen template: one object with the game's LoadingPageSplashScreen.
inline const char* LoadingTemplateJson() {
    return R"({"format": "tracewild-template", "version": 1, "objects": [
        {"name": "Loading", "components": [{"type": "LoadingPageSplashScreen"}]}]})";
}

// A splash template: a canvas group and the game's SplashScreenPage bound to it.
inline const char* SplashTemplateJson() {
    return R"({"format": "tracewild-template", "version": 1, "objects": [
        {"id": 1, "name": "Splash", "rect": true, "components": [
          {"id": 2, "type": "CanvasGroup"},
          {"id": 3, "type": "SplashScreenPage", "fields": {"CanvasGroup": {"ref": 2}}}]}]})";
}

}  // namespace tw::test
