// The app catalogue over a small fixture: which value wins, builds without a relation,
// missing optional keys, the more-games lists, and documents that are broken in one
// place or everywhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "promotion/AppsDataReader.h"
#include "promotion/CatalogueFixture.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "id|name|icon" per app.
std::vector<std::string> Rows(const std::optional<std::vector<AppBuildData>>& apps) {
    std::vector<std::string> rows;
    if (!apps) return {"<none>"};
    for (const AppBuildData& a : *apps)
        rows.push_back(a.Id.value_or("") + "|" + a.Name.value_or("") + "|" + a.Icon.value_or(""));
    return rows;
}

// The build name selects a relation, and the relation supplies the store's full and free builds.
// The "any" id takes the free build's id when there is one and otherwise the full build's: for owl
// under amazonFree there is no amazonFree entry, so free is "" and any falls back to "a.owl".
TEST_F(CatalogueTest, VersionIdsFollowTheCurrentBuildsRelation) {
    UseCatalogue();
    const struct {
        const char* build;
        const char* app;
        const char* full;
        const char* free;
        const char* any;
    } cases[] = {
        // The free build's redirect id is what links to it.
        {"googlePlayFree", "owl", "g.owl", "g.owl.kids", "g.owl.kids"},
        {"googlePlayFull", "owl", "g.owl", "g.owl.kids", "g.owl.kids"},
        // The sibling build of the store, whichever one this is.
        {"amazonFree", "bee", "a.bee", "a.bee.free", "a.bee.free"},
        {"amazonFree", "owl", "a.owl", "", "a.owl"},
        // A store with only a full build; an app not in it.
        {"samsungFull", "owl", "", "", ""},
        // A build without a relation, and an unknown app.
        {"desktop", "owl", "", "", ""},
        {"googlePlayFull", "ghost", "", "", ""},
    };
    // The catalogue stays the same for all rows. Changing BuildName on the entry component is
    // enough, since each lookup goes by the current value.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.app);
        entry_->BuildName = c.build;
        EXPECT_EQ(AppData::GetFullVersionId(c.app), c.full);
        EXPECT_EQ(AppData::GetFreeVersionId(c.app), c.free);
        EXPECT_EQ(AppData::GetAnyVersionId(c.app), c.any);
    }
    // Without an argument the lookup uses the entry's own ShortName, "home" from the fixture. The
    // running build is the free one, so the result comes from its sibling amazonFull.
    entry_->BuildName = "amazonFree";
    EXPECT_EQ(AppData::GetFullVersionId(), "a.home");
}

// The two failures carry different warnings: samsungFull has a relation but home has no data for
// it, while ghost is not in the catalogue at all. In both cases the id is std::nullopt, not an
// empty string.
TEST_F(CatalogueTest, ThisAppsIdAndBuildDataWithTheirWarnings) {
    UseCatalogue();
    const struct {
        const char* shortName;
        const char* build;
        std::optional<std::string> id;
        const char* warning;  // "" none
    } cases[] = {
        {"home", "googlePlayFull", "g.home", ""},
        {"home", "amazonFree", "a.home.free", ""},
        {"home", "samsungFull", std::nullopt, "Can not find build samsungFull"},
        {"ghost", "googlePlayFull", std::nullopt, "Can not find app in AppData."},
        // A build without "id" has none.
        {"fox", "googlePlayFree", "g.fox.free", ""},
        {"bee", "googlePlayFull", "g.bee", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shortName) + " " + c.build);
        entry_->ShortName = c.shortName;
        entry_->BuildName = c.build;
        // Declared inside the loop so that a warning from one row can't count against the next,
        // which matters for the rows expecting zero warnings.
        LogCapture log;
        EXPECT_EQ(AppData::GetId(), c.id);
        // Tests the first character: an empty string starts with its terminator, which is zero,
        // and so means that no warning may be logged.
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        }
    }
    EXPECT_EQ(AppData::GetAppBuildData("owl", "googlePlayFull")->RedirectId, std::nullopt);
    // LinkingId() prefers the redirect: this build's own id is "g.owl.free", but its redirectId
    // "g.owl.kids" is what comes back. The full build above has no redirect, and its field stays
    // std::nullopt.
    EXPECT_EQ(AppData::GetAppBuildData("owl", "googlePlayFree")->LinkingId(), "g.owl.kids");
}

TEST_F(CatalogueTest, MoreGamesListsPickTheirAppsNamesIconsAndIds) {
    UseCatalogue();
    // Fox has data in googlePlayFree alone, so this same line is expected under both Google
    // builds: the id is found through the free sibling even when the full build runs. The icon is
    // empty because no fox entry has one, and that is what gets the app dropped.
    const std::string foxSkipped =
        "Incorrect app data: icon= id=g.fox.free name=Fox Maybe this application is not "
        "published in this store.";
    // Name, icon and id are picked separately, and not from the running build first. Under
    // googlePlayFree owl still shows "Owl" and "owl_full", although that build has "Owl Free" and
    // "owl_free". Likewise bee under amazonFree is "Bee Full" from the full build, while its id
    // "a.bee.free" is from the free one.
    const struct {
        const char* build;
        std::vector<std::string> related;
        std::vector<std::string> other;
        std::vector<std::string> logged;
    } cases[] = {
        // Default list; owl's name from "default", its icon from the full build, its id
        // from the free build (redirected); fox has no icon and is skipped.
        {"googlePlayFull",
         {"g.owl.kids|Owl|owl_full"},
         {"g.bee|Bee|bee"},
         {foxSkipped, "Can not find app: ghost"}},
        // The build's own empty list leaves the default one.
        {"googlePlayFree", {"g.owl.kids|Owl|owl_full"}, {"g.bee|Bee|bee"}, {foxSkipped}},
        // The build's own list wins; bee's name from its full build, id from its free one.
        {"amazonFull", {"a.bee.free|Bee Full|bee"}, {"a.bee.free|Bee Full|bee"}, {}},
        {"amazonFree", {"a.owl|Owl|owl_amazon"}, {"a.bee.free|Bee Full|bee"}, {}},
        // Not published there.
        {"samsungFull",
         {},
         {},
         {"Incorrect app data: icon= id= name=Owl Maybe this application is not published "
          "in this store."}},
        // No relation for the build.
        {"desktop", {}, {}, {"Can not find store: desktop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        entry_->BuildName = c.build;
        LogCapture log;
        EXPECT_EQ(Rows(AppData::GetRelatedApps()), c.related);
        EXPECT_EQ(Rows(AppData::GetOtherApps()), c.other);
        // Checks that the listed lines are present, not that they are the only ones. A row with an
        // empty list therefore makes no claim about the log.
        for (const std::string& line : c.logged)
            EXPECT_TRUE(log.Contains(line)) << line;
    }
    // Every listed app looks for the store on its own.
    entry_->BuildName = "desktop";
    // A new capture, so the count covers just the one call below and not the related and other
    // lists read in the loop.
    LogCapture log;
    AppData::GetRelatedApps();
    // Home has no desktop data, so its default related list applies: owl and fox, one error for
    // each.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(CatalogueTest, GenericListsUnknownAppsEmptyStoresAndMissingLists) {
    UseCatalogue();
    // The trailing return type makes the lambda return a reference to the member of d; with plain
    // deduction it would return a copy of the list.
    const AppData::ListPicker related = [](const AppBuildData& d) -> const auto& {
        return d.RelatedApps;
    };
    {
        LogCapture log;
        // An unknown app, like the empty store name below, gives std::nullopt and an error. A
        // known app that lists nothing gives a present, empty list instead, so callers can tell a
        // bad request from having nothing to show.
        EXPECT_EQ(AppData::GetApps("ghost", "googlePlayFull", related), std::nullopt);
        EXPECT_TRUE(log.Contains(
            "Can not find application:'ghost' Insert correct shortName for Application.",
            LogLevel::Error));
    }
    {
        LogCapture log;
        EXPECT_EQ(AppData::GetApps("home", "", related), std::nullopt);
        EXPECT_TRUE(log.Contains("Insert correct store name for Application.", LogLevel::Error));
    }
    {
        // Fox lists nothing anywhere: an empty list, quietly.
        LogCapture log;
        const auto none = AppData::GetApps("fox", "googlePlayFree", related);
        // ASSERT rather than EXPECT, because the next line dereferences the optional and must not
        // run when it is empty.
        ASSERT_TRUE(none.has_value());
        EXPECT_THAT(*none, IsEmpty());
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    }
    // The first argument is the published id of a build, not the short name, and it has to match
    // the build given: the same id asked for under googlePlayFull finds no languages.
    EXPECT_THAT(*AppData::GetLanguages("a.home.free", "amazonFree"), ElementsAre("en", "de"));
    EXPECT_EQ(AppData::GetLanguages("a.home.free", "googlePlayFull"), std::nullopt);
    LogCapture log;
    EXPECT_EQ(AppData::GetLanguages("nobody", "amazonFree"), std::nullopt);
    EXPECT_TRUE(log.Contains("Can not find app in AppData.", LogLevel::Warning));
}

// A failed load is not remembered but a successful one is. The first lookups find no resource and
// return empty results; once the file is written, the next lookup loads its four apps, and those
// stay for the rest of the test.
TEST_F(CatalogueTest, AMissingCatalogueIsLookedForAgainAtTheNextLookup) {
    entry_->BuildName = "googlePlayFull";
    {
        LogCapture log;
        EXPECT_THAT(AppData::GetAllApps(), IsEmpty());
        EXPECT_TRUE(log.Contains("Can not find AppsDataJson:AppsData", LogLevel::Error));
        EXPECT_EQ(AppData::GetFullVersionId(), "");
    }
    UseCatalogue();
    EXPECT_EQ(AppData::GetAllApps().size(), 4u);
    EXPECT_EQ(AppData::GetFullVersionId(), "g.home");
    // Read once: a changed resource is not read again in the run.
    UseCatalogue("{}");
    EXPECT_EQ(AppData::GetAllApps().size(), 4u);
}

// Broken documents: every fault named with its entry and key; the rest stays usable.
TEST(AppsDataReaderTest, EachFaultIsNamedAndOnlyWhatItSpoilsIsDropped) {
    // The builds number counts build names, not relations: one relation with both "full" and
    // "free" gives 2. In the case with five relations, entries 0, 1 and 3 are dropped with an
    // error each, and the last one, naming no build, adds nothing and logs nothing. That leaves
    // the two Google names. Indexes in the messages count from 0.
    const struct {
        std::string text;
        std::vector<std::string> errors;
        size_t apps;
        size_t builds;
    } cases[] = {
        {"not json {",
         {"AppsData: the document: not JSON (line 1, column 2: syntax error while parsing value "
          "- invalid literal; last read: 'no'); no app is known"},
         0,
         0},
        {"[1, 2]",
         {"AppsData: the document: must be a JSON object with \"buldsRelations\" and \"apps\"; "
          "no app is known"},
         0,
         0},
        {R"({"buldsRelations": [{"full": "a", "free": "b", "platform": "P", "storeName": "S"}],
             "apps": {"shortName": "x"}})",
         {"AppsData: the document: \"apps\" must be an array; ignored"},
         0,
         2},
        {R"({"buldsRelations": [], "apps": [{"default": {}}, "x", {"shortName": "ok"}]})",
         {"AppsData: apps[0]: \"shortName\" (a string) is required; the entry is skipped",
          "AppsData: apps[1]: an app entry must be an object; skipped"},
         1,
         0},
        {R"({"apps": [], "buldsRelations": [
              {"full": "amazonFull", "platform": "Android"},
              {"free": 3, "platform": "P", "storeName": "S"},
              {"full": "googlePlayFull", "free": "googlePlayFree", "platform": "Android", "storeName": "GP"},
              {"full": "googlePlayFull", "platform": "Android", "storeName": "Other"},
              {"platform": "none"}]})",
         {"AppsData: buldsRelations[0] (\"amazonFull\"): \"storeName\" (a string) is required "
          "with \"full\" or \"free\"; skipped",
          "AppsData: buldsRelations[1]: \"free\" must be a build name (a string); skipped",
          "AppsData: buldsRelations[3]: build \"googlePlayFull\" is in an earlier relation "
          "already; the earlier one stays"},
         0,
         2},
        {R"({"buldsRelations": [], "apps": [{"shortName": "a",
              "default": [1],
              "googlePlayFree": "x",
              "googlePlayFull": {"id": 5, "name": "A", "relatedApps": "b", "languages": ["en", 3]}}]})",
         {"AppsData: apps[0] \"a\", \"default\": build data must be an object; skipped",
          "AppsData: apps[0] \"a\", \"googlePlayFree\": build data must be an object; skipped",
          "AppsData: apps[0] \"a\", \"googlePlayFull\": \"id\" must be a string; read as missing",
          "AppsData: apps[0] \"a\", \"googlePlayFull\": \"relatedApps\" must be an array of "
          "strings; read as missing",
          "AppsData: apps[0] \"a\", \"googlePlayFull\": \"languages\"[1] must be a string; left "
          "out"},
         1,
         0},  // A catalogue nested deeper than any real one is refused before it is parsed.
        {std::string(120000, '[') + std::string(120000, ']'),
         {"AppsData: the document: not JSON (line 1, column 257: nested deeper than 256 "
          "levels); no app is known"},
         0,
         0},
    };
    // In the deeply nested case the limit is 256 levels, so the 257th opening bracket, at column
    // 257, is the one reported.
    for (const auto& c : cases) {
        // Cut to 80 characters because the nested case is 240000 characters long and would flood a
        // failure message.
        SCOPED_TRACE(c.text.substr(0, 80));
        const AppsDataContents read = AppsDataReader::Read(c.text);
        // Compares the whole list in order, so an extra, missing or reordered message fails as
        // well as a changed one.
        EXPECT_EQ(read.Errors, c.errors);
        EXPECT_EQ(read.Apps.size(), c.apps);
        EXPECT_EQ(read.Builds.size(), c.builds);
    }
    // What a wrongly typed value spoils: that value alone.
    const AppsDataContents read = AppsDataReader::Read(cases[5].text);
    const AppBuildData& full = read.Apps.at(0).StoreDatas.at("googlePlayFull");
    EXPECT_EQ(full.Id, std::nullopt);
    EXPECT_EQ(full.Name, "A");
    // A list of the wrong type is lost as a whole, while a bad element costs just itself:
    // "relatedApps": "b" reads as missing, but "languages": ["en", 3] keeps "en".
    EXPECT_EQ(full.RelatedApps, std::nullopt);
    EXPECT_EQ(full.Languages, std::vector<std::string>{"en"});
    // Build data that is not an object leaves no entry behind, not an empty one.
    EXPECT_EQ(read.Apps.at(0).StoreDatas.count("googlePlayFree"), 0u);
}

// The relation lacks "storeName" and is dropped, but the app entry is sound. Looking up the app's
// own id needs no relation and still works; the lists and version ids need one and come back
// empty.
TEST_F(CatalogueTest, ABrokenCatalogueLogsItsFaultsOnceAndHidesWhatNeedsIt) {
    UseCatalogue(R"({"buldsRelations": [{"full": "googlePlayFull", "platform": "Android"}],
                     "apps": [{"shortName": "home", "googlePlayFull": {"id": "g.home", "otherApps": ["home"]}}]})");
    entry_->BuildName = "googlePlayFull";
    LogCapture log;
    EXPECT_EQ(AppData::GetId(), "g.home");
    EXPECT_TRUE(
        log.ContainsFragment("AppsData: buldsRelations[0] (\"googlePlayFull\"): \"storeName\""));
    // Without the relation the store is unknown: nothing to show, nothing to link.
    EXPECT_THAT(*AppData::GetOtherApps(), IsEmpty());
    EXPECT_EQ(AppData::GetFullVersionId(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);  // the fault once, the store once
}

TEST_F(CatalogueTest, TheShippedCatalogueKnowsThisGameAndItsSisterApps) {
    // MakeOptions() reads this flag, so it has to be set before Restart() for the engine to open
    // the game's own assets folder.
    shippedAssets_ = true;
    Restart();
    // The entry component is made again after the restart, and with it both names, since the
    // fixture's setup had named the app "home".
    entry_ = Entity::Create("App")->AddComponent<ApplicationBase>();
    entry_->ShortName = "tracewild";
    entry_->BuildName = "desktop";
    LogCapture log;
    EXPECT_EQ(AppData::GetAllApps().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(AppData::GetId(), "com.vantrel.tracewild.desktop");
    EXPECT_THAT(Rows(AppData::GetRelatedApps()),
                ElementsAre("com.vantrel.puddlecount.desktop|Puddle Count|puddlecount"));
    EXPECT_THAT(Rows(AppData::GetOtherApps()),
                ElementsAre("com.vantrel.kestrane.desktop|Vantrel Oberlane|kestrane"));
    for (const char* build : {"googlePlayFull", "googlePlayFree", "amazonFull", "amazonFree",
                              "nookFull", "samsungFull", "fuhuFull", "desktop"}) {
        // For every build listed, this game must have an id and at least one of the two sister
        // apps must be linkable. Joining the two ids tests exactly that: the sum is empty only
        // when both are.
        SCOPED_TRACE(build);
        entry_->BuildName = build;
        // value_or("") lets a missing id and an empty one fail the same way.
        EXPECT_NE(AppData::GetId().value_or(""), "");
        EXPECT_NE(AppData::GetAnyVersionId("puddlecount") + AppData::GetAnyVersionId("kestrane"),
                  "");
    }
}

}  // namespace
}  // namespace tw::test
