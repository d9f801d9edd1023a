#pragma once
// On the exit promotion's popup: the back key pressed again quits, as Later does (the
// promotion stays offered). The page's own back-key handling is off by then, and a
// user who asked twice to leave is not held on the popup.

#include "platform/scene/Component.h"

namespace tw {

class PromotionBackKey final : public Component {
    TW_OBJECT(PromotionBackKey, Component)
public:
    PromotionBackKey() = default;

    // Logs "quit" and quits.
    static void Quit();

protected:
    void Update() override;
};

}  // namespace tw
