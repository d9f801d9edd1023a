// Buttons that lead out of the game must be guarded: the finder over a small scene of
// every kind, and the check over every shipped scene and template.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "childlock/ExternalLinkButtons.h"
#include "childlock/UIButtonLockable.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/Button.h"
#include "platform/scene/Entity.h"
#include "platform/scene/SceneFile.h"
#include "support/EngineTest.h"
#include "support/ShippedFiles.h"

namespace tw::test {

// A panel whose code sends three buttons' clicks out of the game.
class LinkPanel final : public Component {
    TW_OBJECT(LinkPanel, Component)
public:
    Ref<UIButtonLockable> Store;  // a lockable button
    Ref<Entity> Web;              // a scene object with (or without) one
    Ref<Button> Plain;            // an engine button: never guarded
};
// A list item that opens its app's store page on the click of a lockable beside it.
class StoreItem final : public Component {
    TW_OBJECT(StoreItem, Component)
};
// Operations a call list can name.
class Links final : public Component {
    TW_OBJECT(Links, Component)
public:
    // The bodies stay empty because no click happens here: the finder only has to recognise the
    // operation's name in a call list.
    void OpenStore() {}
    void Count() {}
};

}  // namespace tw::test

namespace tw {
using test::LinkPanel;
using test::Links;
using test::StoreItem;
// The names registered here are the keys used under "fields" in the scene text, and they return in
// the reported reasons as LinkPanel.Store and so on.
TW_REGISTER_TYPE(LinkPanel) {
    type.Field("Store", &LinkPanel::Store)
        .Field("Web", &LinkPanel::Web)
        .Field("Plain", &LinkPanel::Plain);
}
TW_REGISTER_TYPE(StoreItem) {}
TW_REGISTER_TYPE(Links) {}
// Both operations are registered so that a call list can name them, but only OpenStore is also
// marked as an external link. Count is the counter-example that must not be reported.
TW_REGISTER_OPERATION(Links, OpenStore)
TW_REGISTER_OPERATION(Links, Count)
TW_REGISTER_EXTERNAL_LINK_FIELD(LinkPanel, Store)
TW_REGISTER_EXTERNAL_LINK_FIELD(LinkPanel, Web)
TW_REGISTER_EXTERNAL_LINK_FIELD(LinkPanel, Plain)
TW_REGISTER_EXTERNAL_LINK_COMPONENT(StoreItem)
TW_REGISTER_EXTERNAL_LINK_OPERATION(Links, OpenStore)
}  // namespace tw

namespace tw::test {
namespace {

// Turns each result into one line of path, reason and state, so a single comparison covers
// content, order and number, and a failure prints readable text.
std::vector<std::string> Describe(const std::vector<ExternalLinkButton>& found) {
    std::vector<std::string> out;
    for (const ExternalLinkButton& b : found)
        out.push_back(b.path + " | " + b.reason + " | " + (b.guarded ? "guarded" : "OPEN"));
    return out;
}

using ExternalLinkButtonsTest = EngineTest;

TEST_F(ExternalLinkButtonsTest, FindsEveryKindOfButtonLeadingOutAndWhetherItIsGuarded) {
    // The refs reach their buttons in different ways: 11 is a lockable component, 20 is an object
    // that carries one, and 31 is an engine button. Web has the lockable component with
    // UseChildLock off, so having the component is not enough to count as guarded. Rate calls the
    // harmless Count before OpenStore, so a finder that looked only at the first call would miss
    // it.
    const char* scene = R"({"format": "tracewild-scene", "version": 1, "objects": [
      {"id": 1, "name": "Page", "rect": true,
       "components": [{"id": 2, "type": "LinkPanel",
                       "fields": {"Store": {"ref": 11}, "Web": {"ref": 20}, "Plain": {"ref": 31}}},
                      {"id": 3, "type": "Links"}],
       "children": [
         {"id": 10, "name": "Store", "rect": true,
          "components": [{"id": 11, "type": "UIButtonLockable", "fields": {"UseChildLock": true}}]},
         {"id": 20, "name": "Web", "rect": true,
          "components": [{"type": "UIButtonLockable", "fields": {"UseChildLock": false}}]},
         {"id": 30, "name": "Plain", "rect": true, "components": [{"id": 31, "type": "Button"}]},
         {"name": "Items", "rect": true, "children": [
           {"name": "Guarded", "rect": true, "components": [
             {"type": "StoreItem"}, {"type": "UIButtonLockable", "fields": {"UseChildLock": true}}]},
           {"name": "Open", "rect": true, "components": [{"type": "StoreItem"}]}]},
         {"name": "Rate", "rect": true, "components": [{"type": "Button", "fields": {"onClick": [
           {"target": {"ref": 3}, "operation": "Count"},
           {"target": {"ref": 3}, "operation": "OpenStore"}]}}]},
         {"name": "Harmless", "rect": true, "components": [{"type": "Button", "fields": {"onClick": [
           {"target": {"ref": 3}, "operation": "Count"}]}}]}]}]})";
    const auto read =
        SceneFileReader::Read(scene, "Scenes/Links.json", SceneFileReader::Mode::Scene);
    // These two stop the test at once, since the next statement uses the first root.
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.roots.size(), 1u);
    // The order matters in this comparison: the panel's fields come first, as registered, then the
    // items, then the call list. Harmless has no line because its only call is Count.
    EXPECT_EQ(Describe(ExternalLinkButtons::Find(read.roots[0].get())),
              (std::vector<std::string>{
                  "Page/Store | field LinkPanel.Store | guarded",
                  "Page/Web | field LinkPanel.Web | OPEN",
                  "Page/Plain | field LinkPanel.Plain | OPEN",
                  "Page/Items/Guarded | component StoreItem | guarded",
                  "Page/Items/Open | component StoreItem | OPEN",
                  "Page/Rate | Button.onClick calls Links.OpenStore | OPEN",
              }));
}

TEST_F(ShippedDataTest, EveryButtonLeadingOutOfTheGameIsGuarded) {
    const std::vector<ShippedFile> files = ShippedSceneFiles();
    ASSERT_FALSE(files.empty());

    std::vector<std::string> open, all;
    int found = 0;
    for (const ShippedFile& file : files) {
        const std::string& label = file.label;
        const auto read = SceneFileReader::ReadFile(file.path.string(), label, file.mode);
        ASSERT_TRUE(read.Ok()) << read.error;
        for (const auto& root : read.roots) {
            for (const ExternalLinkButton& b : ExternalLinkButtons::Find(root.get())) {
                ++found;
                all.push_back(label + ": " + b.path);
                if (!b.guarded) open.push_back(label + ": " + b.path + " (" + b.reason + ")");
            }
        }
    }
    EXPECT_TRUE(open.empty()) << "buttons leading out of the game without the child lock:\n"
                              << ::testing::PrintToString(open);
    // The check sees the buttons known to lead out: the child-lock scene's two, the rate
    // prompt's Yes and the native bridge scene's store and app buttons.
    EXPECT_GE(found, 2);
    for (const char* known :
         {"Resources/UI/Popups/RateUsPopUp.template.json: RateUsPopUp/PopUpWidget/YesButton",
          "Scenes/NativeBridgeDemo.json: Canvas/RateButton",
          "Scenes/NativeBridgeDemo.json: Canvas/PageButton",
          "Scenes/NativeBridgeDemo.json: Canvas/OtherAppButton",
          "Scenes/NativeBridgeDemo.json: Canvas/RunButton",
          "Scenes/NativeBridgeDemo.json: Canvas/PublisherButton"}) {
        EXPECT_NE(std::find(all.begin(), all.end(), known), all.end()) << known;
    }
}

}  // namespace
}  // namespace tw::test
