// The languages scene: the shipped pictures with words in each language, switched by its
// buttons, with the text that follows the language.

#include <gtest/gtest.h>

#include <string>

#include "demos/DemoSceneTest.h"
#include "platform/assets/AssetStore.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Texture.h"
#include "platform/system/AppServices.h"
#include "support/Screenshots.h"

namespace tw::test {
namespace {

class LanguagesDemoTest : public DemoSceneTest {
protected:
    std::string Shown(const char* path) {
        const Sprite* s = canvas_->FindChild(path)->GetComponent<UIImage>()->GetSprite();
        return s && s->GetTexture() ? s->GetTexture()->GetPath() : "<none>";
    }
    std::string Pressed(const char* path) {
        const Sprite* s =
            canvas_->FindChild(path)->GetComponent<Button>()->spriteState.pressedSprite.Get();
        return s && s->GetTexture() ? s->GetTexture()->GetPath() : "<none>";
    }
    // The language buttons, left to right, in screen pixels from the top.
    void Choose(int index) { Tap(640 + (-690 + 460 * index) * kScale, 400 + 500 * kScale); }

    // The 2048 x 1536 design shrunk to fit the 1280 x 800 screen: by its width.
    static constexpr float kScale = 1280.0f / 2048.0f;
};

TEST_F(LanguagesDemoTest, TheButtonsSwitchEveryPictureAndTheText) {
    E().App().SetSystemLanguage(SystemLanguage::Italian);  // not shipped: English
    OpenScene("LanguagesDemo");
    Step();
    EXPECT_EQ(Shown("Background"), "Menu/Background") << "through the binding";
    struct Case {
        int button;
        const char* folder;
        const char* text;
    };
    for (const Case& c : {Case{-1, "English", "Language: English"},
                          Case{1, "German", "Sprache: Deutsch"},
                          Case{3, "Spanish", "Idioma: español"},
                          Case{2, "French", "Langue : français"},
                          Case{0, "English", "Language: English"}}) {
        SCOPED_TRACE(c.folder);
        if (c.button >= 0) Choose(c.button);
        const std::string folder = std::string("LocalizedTextures/") + c.folder + "/Menu/";
        EXPECT_EQ(Shown("Logo"), folder + "Logo");
        EXPECT_EQ(Shown("Button btn_play"), folder + "btn_play");
        EXPECT_EQ(Pressed("Button btn_play"), folder + "btn_play_pressed");
        EXPECT_EQ(Shown("Button btn_more_games"), folder + "btn_more_games");
        EXPECT_EQ(TextOf("Language"), c.text);
        const tw::Image frame = Render();
        // The play button's green in the middle of the screen, white words on it.
        EXPECT_TRUE(Near(Pixel(frame, 560, 297), {81, 207, 102, 255}, 12));
        Keep(frame, std::string("LanguagesDemo_") + c.folder);
    }
}

}  // namespace
}  // namespace tw::test
