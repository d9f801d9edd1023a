#pragma once
// The component of the news scene (tracewild --scene NewsDemo): the game as shipped with
// two development buttons over it. "Fetch the news" points the game at FeedUrl (the
// development feed of tools/news-feed, served on the loopback address; see
// docs/notifications.md) and fetches it; "Open the level map" does what the menu does
// when it shows the map: counts the opening and runs the promotion manager, which shows
// the news once and the rate prompt at every fifth opening. The status line says what
// the helpers hold. Nothing goes to the network until the first button is pressed.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class UIButtonSimple;
class UIText;

class NewsDemo final : public Component {
    TW_OBJECT(NewsDemo, Component)
public:
    NewsDemo() = default;

    // Designer-set.
    Ref<UIButtonSimple> FetchButton;
    Ref<UIButtonSimple> LevelMapButton;
    Ref<UIText> StatusLabel;
    std::string FeedUrl = "http://127.0.0.1:8025";

    void FetchNews();
    void OpenLevelMap();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace tw
