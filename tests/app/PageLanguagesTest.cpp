// The shipped pages in each interface language, and their large pictures only while they
// are shown: the start page's title screen picture and the second page's background come
// through their resource bindings and leave with the page.

#include <gtest/gtest.h>

#include <string>

#include "app/ApplicationBase.h"
#include "app/EntryPointBase.h"
#include "demos/DemoSceneTest.h"
#include "navigation/NavigationController.h"
#include "navigation/PageBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Texture.h"
#include "platform/system/AppServices.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

// Runs the application scene with a plain start page in place of the menu, and reads the current
// page through the service registry. Every helper looks the page up afresh, since each navigation
// replaces it.
class PageLanguagesTest : public DemoSceneTest {
protected:
    // The registry is static and outlives the scene, so it is emptied here. The test also calls
    // this between languages, which keeps one run's services out of the next.
    void TearDown() override {
        DemoSceneTest::TearDown();
        EntryPointBase::ResetRegistryForTests();
    }
    PageBase* Page() {
        auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
        return nav ? nav->CurrentPage.Get() : nullptr;
    }
    bool Resident(const char* picture) {
        return E().Assets().FindLoaded(picture, Texture::StaticType()) != nullptr;
    }
    std::string Shown(const char* child) {
        Entity* e = Page() ? Page()->GetEntity()->FindChild(child) : nullptr;
        const Sprite* s = e ? e->GetComponent<UIImage>()->GetSprite() : nullptr;
        return s && s->GetTexture() ? s->GetTexture()->GetPath() : "<none>";
    }
    // Pixels of the title's blue across the title's band.
    static int TitleInk(const tw::Image& frame) {
        int ink = 0;
        for (int y = 170; y < 260; ++y)
            for (int x = 280; x < 1000; ++x)
                ink += Near(Pixel(frame, x, y), {46, 123, 214, 255}, 30) ? 1 : 0;
        return ink;
    }
    std::string Title() {
        Entity* e = Page() ? Page()->GetEntity()->FindChild("Title") : nullptr;
        return e ? e->GetComponent<UIText>()->text : "<none>";
    }
};

TEST_F(PageLanguagesTest, EachLanguageOnTheStartAndSecondPage) {
    struct Case {
        SystemLanguage device;
        const char* folder;
        const char* title;
    };
    // The Japanese row expects the English folder and title, as the fallback for a language
    // without its own texts.
    for (const Case& c : {Case{SystemLanguage::English, "English", "Second page"},
                          Case{SystemLanguage::German, "German", "Zweite Seite"},
                          Case{SystemLanguage::French, "French", "Deuxième page"},
                          Case{SystemLanguage::Spanish, "Spanish", "Segunda página"},
                          Case{SystemLanguage::Japanese, "English", "Second page"}}) {
        SCOPED_TRACE(c.folder);
        E().App().SetSystemLanguage(c.device);
        ASSERT_EQ(E().Scenes().LoadSceneNow("Application"), "");
        // The plain start page and its second page, in place of the menu.
        auto* app = dynamic_cast<ApplicationBase*>(EntryPointBase::Current.Get());
        ASSERT_NE(app, nullptr);
        // The link is replaced after the scene has loaded but before its first frame, so the
        // application goes to this page when it reaches its start page. The 300 frames below cover
        // the way there.
        app->StartPage.SceneTitle = "Start";
        app->StartPage.SceneName = "StartPage";
        app->StartPage.SceneGuid = "page-start";
        Steps(5 * 60);
        ASSERT_EQ(Page()->GetEntity()->GetName(), "Start Page");
        EXPECT_EQ(Shown("Logo"), std::string("LocalizedTextures/") + c.folder + "/Menu/Logo");
        EXPECT_EQ(Shown("Background"), "Menu/Background");
        // The second page's background must not come in before that page is opened.
        EXPECT_FALSE(Resident("Backgrounds/meadow"));
        const tw::Image start = Render();
        EXPECT_TRUE(Near(Pixel(start, 10, 300), {191, 233, 253, 255}, 12)) << "the sky";
        Keep(start, std::string("StartPage_") + c.folder);

        Tap(640, 450);
        Steps(90);
        ASSERT_EQ(Page()->GetEntity()->GetName(), "Second Page");
        EXPECT_EQ(Title(), c.title);
        const tw::Image second = Render();
        // The words differ in length and shape by language, so the test asks for more than 500
        // blue pixels, under one percent of the band, and not for an exact drawing.
        EXPECT_GT(TitleInk(second), 500) << "the title drawn";
        Keep(second, std::string("SecondPage_") + c.folder);
        EXPECT_EQ(Shown("Background"), "Backgrounds/meadow");
        EXPECT_FALSE(Resident("Menu/Background")) << "the page not shown holds no large picture";
        EXPECT_FALSE(
            Resident(("LocalizedTextures/" + std::string(c.folder) + "/Menu/Logo").c_str()));

        // Escape acts as the back button. A frame runs between press and release, so that the two
        // do not arrive together.
        Input::Post(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
        Step();
        Input::Post(InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape));
        Steps(90);
        ASSERT_EQ(Page()->GetEntity()->GetName(), "Start Page");
        // The reverse of the check on the second page: the start page's background has been loaded
        // again, and the one just left is gone.
        EXPECT_TRUE(Resident("Menu/Background"));
        EXPECT_FALSE(Resident("Backgrounds/meadow"));
        // A new engine for the next language, so that pictures still resident from this one cannot
        // satisfy or spoil its checks.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace tw::test
