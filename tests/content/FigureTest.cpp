// The shipped figures, loaded and played through the engine: each has the animations its
// users start by name, lasting what they should; every picture is a sprite of its sheet,
// drawn in the drawing's order; drawn headless, the figures put their pixels where their
// drawings have them; pattern pieces end grown or shrunk as their last animation left
// them; the hint hand's clips call the hint's operations.

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ContentNames.h"
#include "Decoders.h"
#include "platform/assets/AssetStore.h"
#include "platform/clips/AnimationEvents.h"
#include "platform/clips/Animator.h"
#include "platform/clips/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/SpriteMeta.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "support/RenderFixture.h"

namespace tw::test {

// Stands in for the tap hint: counts the operations the hand's clips call.
class TapHintProbe : public Component {
    TW_OBJECT(TapHintProbe, Component)
public:
    int appeared = 0, finished = 0;
    void Appeared() { ++appeared; }
    void Finished() { ++finished; }
};

}  // namespace tw::test

namespace tw {
using test::TapHintProbe;
TW_REGISTER_TYPE(TapHintProbe) {}
namespace {
const bool tapHintOperations = [] {
    AnimationEvents::Register("Appeared", &TapHintProbe::Appeared);
    AnimationEvents::Register("Finished", &TapHintProbe::Finished);
    return true;
}();
}  // namespace
}  // namespace tw

namespace tw::test {
namespace {

using content_test::kAnimals;
using content_test::kResources;
using content_test::kThemes;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct AnimationCase {
    std::string name;
    float minSeconds, maxSeconds;
};

struct FigureCase {
    std::string path, sheet;
    std::vector<AnimationCase> animations;
};

// Every figure and the animations its users start by name.
std::vector<FigureCase> Figures() {
    std::vector<FigureCase> cases;
    for (const char* a : kAnimals)
        cases.push_back({std::string("Animals/Figures/") + a,
                         std::string("Animals/Parts/") + a,
                         {{"cartoon", 3, 5}}});
    const char* const pieces[6] = {"flower", "fish", "toy", "balloon", "star", "shell"};
    for (int t = 0; t < 6; ++t)
        for (int n = 1; n <= 3; ++n)
            cases.push_back({"Patterns/Figures/" + std::string(pieces[t]) + std::to_string(n),
                             std::string("Patterns/") + kThemes[t],
                             {{"patternin", 0.1f, 1}, {"patternout", 0.1f, 1}}});
    cases.push_back({"Patterns/Figures/Cursor", "Patterns/Cursor", {{"animation", 0.2f, 3}}});
    cases.push_back(
        {"Menu/Figures/Speaker", "Menu/Speaker", {{"idle", 0.3f, 4}, {"speakers_off", 0.3f, 4}}});
    for (const char* f : {"Butterfly", "Bee", "Bird", "LetterButton"})
        cases.push_back({std::string("Map/Figures/") + f, "Map/Decor", {{"animation", 0.2f, 6}}});
    for (auto [title, animal] :
         {std::pair{"TitleMonkey", "MONKEY"}, std::pair{"TitleZebra", "ZEBRA"},
          std::pair{"TitleParrot", "PARROT"}})
        cases.push_back({std::string("Menu/Figures/") + title,
                         std::string("Animals/Parts/") + animal,
                         {{"animation", 0.5f, 6}}});
    return cases;
}

// A headless engine on the shipped assets, 800 x 600 pixels showing 100 pixels per world
// unit: one figure pixel is one screen pixel, and world (0, 0) is the screen's centre.
class FigureTest : public RenderFixture {
protected:
    static constexpr int kW = 800, kH = 600;

    EngineOptions MakeOptions() override {
        EngineOptions o = RenderFixture::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        o.screenWidth = kW;
        o.screenHeight = kH;
        return o;
    }

    void SetUp() override {
        RenderFixture::SetUp();
        camera_->orthographicSize = kH / 200.0f;
        camera_->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    }

    SkeletonData* Load(const std::string& path) { return E().Assets().Load<SkeletonData>(path); }

    // A world figure whose origin is at screen pixel (x, y), y counted down from the top
    // as in the drawings.
    SkeletonAnimation* Show(const std::string& path, double x = kW / 2.0, double y = kH / 2.0) {
        Entity* e = Entity::Create(path);
        e->GetTransform()->SetPosition({static_cast<float>((x - kW / 2.0) / 100),
                                        static_cast<float>((kH / 2.0 - y) / 100), 0});
        auto* f = e->AddComponent<SkeletonAnimation>();
        f->skeletonData = Load(path);
        return f;
    }

    // Steps one frame of `dt` seconds and returns what it drew (rows from the top).
    Image Frame(double dt = 1.0 / 60.0) {
        Display().CaptureNextFrame();
        Step(dt);
        return Display().LastCapture();
    }

    // The screen pixel (from the top) of a world position.
    static std::pair<int, int> Pixel(Vector3 world) {
        return {static_cast<int>(std::floor(world.x * 100 + kW / 2.0)),
                static_cast<int>(std::floor(kH / 2.0 - world.y * 100))};
    }

    static bool IsBackground(Rgba8 p) {
        return std::abs(p.r - 128) <= 3 && std::abs(p.g - 128) <= 3 && std::abs(p.b - 128) <= 3;
    }
};

// ---- the files ----

TEST_F(FigureTest, EveryFigureLoadsWithTheAnimationsItsUsersPlay) {
    LogCapture log;
    for (const FigureCase& c : Figures()) {
        SCOPED_TRACE(c.path);
        SkeletonData* data = Load(c.path);
        ASSERT_NE(data, nullptr) << "does not load";
        EXPECT_EQ(data->pixelsPerUnit, 100.0f);
        for (const AnimationCase& a : c.animations) {
            const AnimationData* anim = data->FindAnimation(a.name);
            ASSERT_NE(anim, nullptr) << "no animation '" << a.name << "'";
            EXPECT_GE(anim->duration, a.minSeconds) << a.name;
            EXPECT_LE(anim->duration, a.maxSeconds) << a.name;
            EXPECT_FALSE(anim->timelines.empty()) << a.name << " moves nothing";
        }
        EXPECT_EQ(data->animations.size(), c.animations.size()) << "animations nobody plays";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Each picture is the sprite of its sheet by name (its rectangle as the sheet's meta text
// gives it), and slots follow the drawing's order, so parts overlap as drawn.
TEST_F(FigureTest, EveryAttachmentIsASpriteOfItsSheetInDrawingOrder) {
    for (const FigureCase& c : Figures()) {
        SCOPED_TRACE(c.path);
        SkeletonData* data = Load(c.path);
        ASSERT_NE(data, nullptr);
        auto meta = SpriteMeta::ParseSprites(ReadFile(kResources + c.sheet + ".png.meta"), c.sheet);
        ASSERT_TRUE(meta && !meta->empty()) << c.sheet << " has no sprite list";
        Asset* sheet = E().Assets().Load(c.sheet, Asset::StaticType());
        ASSERT_NE(sheet, nullptr);
        int lastIndex = -1;
        ASSERT_FALSE(data->slots.empty());
        for (const SlotData& slot : data->slots) {
            ASSERT_EQ(slot.attachments.size(), 1u) << slot.name;
            EXPECT_EQ(slot.attachment, 0) << slot.name << " shows nothing in the setup pose";
            const AttachmentData& att = slot.attachments[0];
            EXPECT_EQ(att.spritePath, c.sheet) << slot.name;
            auto entry = std::find_if(meta->begin(), meta->end(), [&](const SpriteMetaEntry& m) {
                return m.name == att.spriteName;
            });
            ASSERT_NE(entry, meta->end())
                << slot.name << ": '" << att.spriteName << "' not in " << c.sheet;
            ASSERT_NE(att.sprite.Get(), nullptr) << slot.name;
            EXPECT_EQ(att.sprite.Get(), sheet->GetSubAsset(att.spriteName)) << slot.name;
            EXPECT_EQ(att.sprite->GetRect().Size().x, entry->rect.Size().x) << slot.name;
            EXPECT_EQ(att.sprite->GetRect().Size().y, entry->rect.Size().y) << slot.name;
            int index = static_cast<int>(entry - meta->begin());
            EXPECT_GT(index, lastIndex) << slot.name << " is drawn out of the drawing's order";
            lastIndex = index;
        }
    }
}

// The game page stops the cartoon sound when the next letter comes; the sound is made to
// the cartoon's length.
TEST_F(FigureTest, EveryCartoonLastsAsLongAsItsSound) {
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(kAnimals[i]);
        SkeletonData* data = Load(std::string("Animals/Figures/") + kAnimals[i]);
        ASSERT_NE(data, nullptr);
        const AnimationData* cartoon = data->FindAnimation("cartoon");
        ASSERT_NE(cartoon, nullptr);
        content_test::Sound sound;
        ASSERT_TRUE(content_test::DecodeOgg(
            kResources + "Sounds/Cartoons/" + std::string(1, static_cast<char>('A' + i)) + ".ogg",
            sound));
        EXPECT_NEAR(sound.Seconds(), cartoon->duration, 0.05);
    }
}

// ---- drawn ----

// The setup pose is the drawing as it stands: with its origin on the still picture's
// centre, every cartoon covers its still picture. A pixel counts as right when the still
// has its colour there or one pixel away: the software renderer may sample a sheet's
// sprite one row off, and parts cut apart blend differently where they meet.
TEST_F(FigureTest, EveryCartoonsSetupPoseIsItsStillPicture) {
    for (const char* animal : kAnimals) {
        SCOPED_TRACE(animal);
        content_test::Picture still;
        ASSERT_TRUE(
            content_test::DecodePng(kResources + "Animals/Stills/" + animal + ".png", still));
        ASSERT_EQ(still.width, kW);
        ASSERT_EQ(still.height, kH);
        SkeletonAnimation* f = Show(std::string("Animals/Figures/") + animal);
        ASSERT_TRUE(f->HasSkeleton());
        Image img = Frame();
        // The still over the grey background.
        auto expected = [&](int x, int y) {
            const std::uint8_t* s = still.At(x, y);
            auto over = [&](int c) { return (c * s[3] + 128 * (255 - s[3]) + 127) / 255; };
            return Rgba8{static_cast<uint8_t>(over(s[0])), static_cast<uint8_t>(over(s[1])),
                         static_cast<uint8_t>(over(s[2])), 255};
        };
        int ink = 0, wrong = 0;
        for (int y = 1; y + 1 < kH; ++y) {
            for (int x = 1; x + 1 < kW; ++x) {
                if (still.At(x, y)[3] >= 8) ++ink;
                const Rgba8 p = img.At(x, y);
                bool seen = false;
                for (int dy = -1; dy <= 1 && !seen; ++dy)
                    for (int dx = -1; dx <= 1 && !seen; ++dx) {
                        const Rgba8 e = expected(x + dx, y + dy);
                        seen = std::max({std::abs(p.r - e.r), std::abs(p.g - e.g),
                                         std::abs(p.b - e.b)}) <= 40;
                    }
                if (!seen) ++wrong;
            }
        }
        EXPECT_GT(ink, 20000);
        EXPECT_LT(wrong, ink / 200) << wrong << " of " << ink << " pixels differ";
        // The redrawn animals, for a person to look at.
        const std::string name = animal;
        if (const char* dir = std::getenv("TW_SCREENSHOTS");
            dir && (name == "NEWT" || name == "QUAIL" || name == "YAK")) {
            std::string error;
            WritePng(img, std::string(dir) + "/figure-" + name + ".png", error);
        }
        f->GetEntity()->SetActive(false);
    }
}

// Moves are converted from the drawing's y down to the figure's y up: the antelope's hop
// lifts its body 130 pixels up the screen, the body's picture goes with it, and its
// shadow stays on the ground.
TEST_F(FigureTest, TheAntelopeHopsUpwardsAndItsShadowStays) {
    SkeletonAnimation* f = Show("Animals/Figures/ANTELOPE");
    Frame();
    const Vector3 body = f->GetBoneWorldPosition("body");
    const Vector3 shadow = f->GetBoneWorldPosition("shadow");
    auto [bx, by] = Pixel(body);
    Rgba8 fur = Frame().At(bx, by - 60);  // inside the body, above its joint
    EXPECT_FALSE(IsBackground(fur));

    f->GetAnimationState().SetAnimation(0, "cartoon", false);
    Steps(53);
    Image apex = Frame();  // 0.9 s: the first hop's top
    EXPECT_NEAR(f->GetBoneWorldPosition("body").y - body.y, 1.30f, 1e-3f);
    EXPECT_NEAR(f->GetBoneWorldPosition("body").x, body.x, 1e-4f);
    EXPECT_NEAR(f->GetBoneWorldPosition("shadow").y, shadow.y, 1e-4f);
    EXPECT_TRUE(Near(apex.At(bx, by - 60 - 130), fur));
    EXPECT_TRUE(IsBackground(apex.At(bx, by - 60)));
}

// Turns are converted from the drawing's clockwise to the figure's counter-clockwise: the
// title monkey's wave lifts its near arm up and out to its side, away from its body.
TEST_F(FigureTest, TheTitleMonkeyWavesItsArmUpAndOut) {
    SkeletonAnimation* f = Show("Menu/Figures/TitleMonkey");
    const SkeletonData* data = f->skeletonData.Get();
    const int slot = data->FindSlot("arm_n");
    ASSERT_GE(slot, 0);
    const SlotData& sd = data->slots[static_cast<size_t>(slot)];
    const AttachmentData& arm = sd.attachments[0];
    auto armAndShoulder = [&] {
        f->GetSkeleton().UpdateWorldTransform();
        const Affine2D& w = f->GetSkeleton().Bones()[static_cast<size_t>(sd.bone)].world;
        return std::pair{w.Apply({arm.x, arm.y}), w.Apply({0, 0})};
    };
    Frame();
    auto [hanging, shoulder] = armAndShoulder();
    EXPECT_LT(hanging.y, shoulder.y - 20) << "the arm hangs down in the setup pose";
    f->GetAnimationState().SetAnimation(0, "animation", true);
    Steps(48);  // 0.8 s: the arm at its highest
    auto [raised, joint] = armAndShoulder();
    EXPECT_GT(raised.y, joint.y + 20);
    EXPECT_LT(raised.x, joint.x) << "the near arm waves on its own side";
}

// The speaker shows its red cross only while the music is off.
TEST_F(FigureTest, TheSpeakerCrossShowsOnlyWhenTheMusicIsOff) {
    SkeletonAnimation* f = Show("Menu/Figures/Speaker");
    const Rgba8 red{0xe0, 0x31, 0x31, 255};
    for (const char* name : {"idle", "speakers_off"}) {
        SCOPED_TRACE(name);
        f->GetAnimationState().SetAnimation(0, name, true);
        Steps(29);
        Image img = Frame();  // 0.5 s
        auto [x, y] = Pixel(f->GetBoneWorldPosition("cross"));
        EXPECT_EQ(Near(img.At(x, y), red, 12), std::string(name) == "speakers_off")
            << Describe(img.At(x, y));
    }
}

// A pattern piece is put back to its setup pose whenever an animation completes, and the
// completed animation then holds its last frame: a grown piece stays grown and a shrunk
// piece stays away, frame after frame.
TEST_F(FigureTest, PatternPiecesEndGrownOrShrunkAsTheirLastAnimationLeftThem) {
    for (const char* piece : {"flower1", "fish2", "toy3", "balloon1", "star2", "shell3"}) {
        SCOPED_TRACE(piece);
        SkeletonAnimation* f = Show(std::string("Patterns/Figures/") + piece);
        f->GetAnimationState().Complete += [f](int, const std::string&) { f->SetToSetupPose(); };
        auto [x, y] = Pixel(f->GetBoneWorldPosition("piece"));
        auto inkAround = [&, x = x, y = y](const Image& img) {
            int n = 0;
            for (int dy = -40; dy <= 40; ++dy)
                for (int dx = -40; dx <= 40; ++dx)
                    n += IsBackground(img.At(x + dx, y + dy)) ? 0 : 1;
            return n;
        };
        const int grown = inkAround(Frame());  // the setup pose: the grown piece
        EXPECT_GT(grown, 1500);

        f->SetAnimationName("patternin");
        EXPECT_LT(inkAround(Frame()), grown / 20) << "patternin starts from nothing";
        Steps(5);
        EXPECT_GT(inkAround(Frame()), 0);
        Steps(30);  // completes: back to the setup pose, then the last frame again
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(inkAround(Frame()), grown, grown / 50);
        EXPECT_NEAR(f->GetSkeleton().Bones()[1].scaleX, 1.0f, 1e-4f);

        f->SetAnimationName("patternout");
        EXPECT_NEAR(inkAround(Frame()), grown, grown / 10) << "patternout starts grown";
        Steps(30);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(inkAround(Frame()), 0) << "a shrunk piece popped back";
        EXPECT_NEAR(f->GetSkeleton().Bones()[1].scaleX, 0.0f, 1e-4f);
        f->GetEntity()->SetActive(false);
    }
}

// ---- the hint hand ----

// The tap hint's object as its template builds it from the parts layout: one sprite
// object per part under the animator's object, the hint's origin at the fingertip.
class TapHandTest : public FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        hint_ = Entity::Create("TapHandHint");
        nlohmann::json layout =
            nlohmann::json::parse(ReadFile(kResources + "UI/Hint/TapHandParts.json"));
        Asset* sheet =
            E().Assets().Load(std::string(layout["parts"][0]["sprite"]), Asset::StaticType());
        ASSERT_NE(sheet, nullptr);
        for (const auto& part : layout["parts"]) {
            const std::string name = part["name"];
            Entity* e = Entity::Create(name, hint_);
            e->GetTransform()->SetLocalPosition(
                {float(part["x"]) / 100, float(part["y"]) / 100, 0});
            auto* r = e->AddComponent<SpriteRenderer>();
            r->sprite = dynamic_cast<Sprite*>(sheet->GetSubAsset(part["spriteName"]));
            ASSERT_NE(r->sprite.Get(), nullptr) << name;
            renderers_[name] = r;
        }
        probe_ = hint_->AddComponent<TapHintProbe>();
        animator_ = hint_->AddComponent<Animator>();
        animator_->controller = E().Assets().Load<AnimatorController>("UI/Hint/TapHand");
        ASSERT_NE(animator_->controller.Get(), nullptr);
    }

    float Alpha(const std::string& part) { return renderers_.at(part)->color.a; }

    Entity* hint_ = nullptr;
    TapHintProbe* probe_ = nullptr;
    Animator* animator_ = nullptr;
    std::map<std::string, SpriteRenderer*> renderers_;
};

TEST_F(TapHandTest, HandStaysHiddenUntilPlayedThenAppearsTapsAndGoes) {
    ASSERT_EQ(renderers_.size(), 3u);
    Image img = Frame();
    EXPECT_EQ(animator_->GetCurrentStateName(), "hand_Hidden");
    for (const auto& [name, r] : renderers_)
        EXPECT_EQ(r->color.a, 0.0f) << name;

    animator_->Play("hand_Appears");
    Steps(10);
    EXPECT_EQ(probe_->appeared, 0);
    Steps(10);  // past 0.3 s
    EXPECT_EQ(probe_->appeared, 1);
    EXPECT_NEAR(Alpha("hand"), 1.0f, 1e-3f);
    // The fingertip is the hint's origin: the finger runs down from it.
    img = Frame();
    const Rgba8 skin{0xff, 0xe0, 0xc2, 255};
    EXPECT_TRUE(Near(img.At(kW / 2, kH / 2 + 20), skin, 6))
        << Describe(img.At(kW / 2, kH / 2 + 20));
    EXPECT_TRUE(IsBackground(img.At(kW / 2, kH / 2 - 20)));

    animator_->Play("hand_Taps");
    Frame();
    Steps(12);  // 0.2 s: pressed, the ring spreading round the fingertip
    EXPECT_NEAR(Alpha("hand"), 0.0f, 1e-3f);
    EXPECT_NEAR(Alpha("hand_press"), 1.0f, 1e-3f);
    EXPECT_GT(Alpha("ring"), 0.3f);
    img = Frame();
    EXPECT_TRUE(Near(img.At(kW / 2, kH / 2 + 20), skin, 6)) << "the pressing finger is there too";
    EXPECT_EQ(probe_->finished, 0);
    Steps(50);  // past 0.9 s
    EXPECT_EQ(probe_->finished, 1);
    EXPECT_NEAR(Alpha("hand"), 1.0f, 1e-3f) << "the hand waits at the target";
    EXPECT_NEAR(Alpha("ring"), 0.0f, 1e-3f);

    animator_->Play("hand_Idle");
    Steps(20);
    for (const auto& [name, r] : renderers_)
        EXPECT_NEAR(r->color.a, 0.0f, 1e-3f) << name;
    EXPECT_EQ(probe_->appeared, 1);
    EXPECT_EQ(probe_->finished, 1);
}

}  // namespace
}  // namespace tw::test
