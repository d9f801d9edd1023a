#pragma once
// A small app catalogue for the lookups, and an entry component naming the current app
// and build, on a fresh engine whose resources hold that catalogue as "AppsData".
//
// home lists owl and fox as related apps and bee and ghost (unknown) as other apps;
// its googlePlayFree build has an empty related list, its amazonFull build its own.
// owl: name in "default", icons only in its builds, a redirect in googlePlayFree.
// fox: no icon anywhere. bee: icon in "default", names only in its builds.

#include <string>

#include "app/ApplicationBase.h"
#include "platform/scene/Entity.h"
#include "promotion/AppData.h"
#include "support/EngineTest.h"

namespace tw::test {

inline const char* FixtureCatalogue() {
    return R"({
  "buldsRelations": [
    {"full": "googlePlayFull", "free": "googlePlayFree", "platform": "Android", "storeName": "GooglePlay"},
    {"full": "amazonFull", "free": "amazonFree", "platform": "Android", "storeName": "Amazon"},
    {"full": "samsungFull", "platform": "Android", "storeName": "Samsung"}
  ],
  "apps": [
    {"shortName": "home",
     "default": {"name": "Home", "icon": "home", "relatedApps": ["owl", "fox"], "otherApps": ["bee", "ghost"]},
     "googlePlayFull": {"id": "g.home"},
     "googlePlayFree": {"id": "g.home.free", "relatedApps": []},
     "amazonFull": {"id": "a.home", "relatedApps": ["bee"]},
     "amazonFree": {"id": "a.home.free", "languages": ["en", "de"]}},
    {"shortName": "owl", "default": {"name": "Owl"},
     "googlePlayFull": {"id": "g.owl", "icon": "owl_full"},
     "googlePlayFree": {"id": "g.owl.free", "redirectId": "g.owl.kids", "icon": "owl_free", "name": "Owl Free"},
     "amazonFull": {"id": "a.owl", "icon": "owl_amazon"}},
    {"shortName": "fox", "default": {"name": "Fox"}, "googlePlayFree": {"id": "g.fox.free"}},
    {"shortName": "bee", "default": {"icon": "bee"},
     "googlePlayFull": {"id": "g.bee", "name": "Bee"},
     "amazonFull": {"id": "a.bee", "name": "Bee Full"},
     "amazonFree": {"id": "a.bee.free", "name": "Bee Free"}}
  ]
})";
}

class CatalogueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AppData::ResetForTests();
        EntryPointBase::ResetRegistryForTests();
        entry_ = Entity::Create("App")->AddComponent<ApplicationBase>();
        entry_->ShortName = "home";
    }
    void TearDown() override {
        AppData::ResetForTests();
        EntryPointBase::ResetRegistryForTests();
        EngineTest::TearDown();
    }
    void UseCatalogue(const std::string& text = FixtureCatalogue()) {
        WriteResource("AppsData.json", text);
    }

    // Restart() after setting it: the game's own assets.
    EngineOptions MakeOptions() override {
        EngineOptions o = EngineTest::MakeOptions();
        if (shippedAssets_) o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }

    ApplicationBase* entry_ = nullptr;
    bool shippedAssets_ = false;
};

}  // namespace tw::test
