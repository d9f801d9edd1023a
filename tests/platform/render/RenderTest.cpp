// Rendering: headless frames read back as pixels.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/DrawList.h"
#include "platform/display/Image.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "support/RenderFixture.h"

namespace tw::test {

// Fills its rect with a colour: stands in for the UI images of the toolkit.
class SolidGraphic final : public CanvasGraphic {
    TW_OBJECT(SolidGraphic, CanvasGraphic)
public:
    Color color = Color::White();
    // Emits one quad over the rect's world corners, so whatever the anchors work out to shows
    // directly as pixels. With no texture the colour alone decides the result. The entity needs a
    // RectTransform, so the tests create theirs with `true` as the last argument.
    void Draw(DrawList& list) override {
        Vector3 corners[4];
        GetEntity()->GetRectTransform()->GetWorldCorners(corners);
        list.AddQuad(nullptr, corners, Rect(0, 0, 1, 1), color);
    }
};

}  // namespace tw::test

namespace tw {
using test::SolidGraphic;
// The macro is expanded in tw while the class lives in tw::test, hence the using declaration
// above. The empty body registers no fields, so `color` is set from code here.
TW_REGISTER_TYPE(SolidGraphic) {}
}  // namespace tw

namespace tw::test {
namespace {

class RenderTest : public RenderFixture {};

// One sprite and camera setup with the screen rectangle it must fill. The upper bounds are
// exclusive, so a sprite 100 pixels wide starting at 200 has x1 = 300 and its last column is 299.
struct Placement {
    const char* name;
    int pixelsW, pixelsH;
    float ppu;
    Vector2 pivot;
    Vector3 position;
    float rotation;  // degrees about z
    Vector3 cameraPosition;
    float orthographicSize;
    int x0, y0, x1, y1;  // expected screen rectangle, pixels [x0, x1) x [y0, y1), y up
};

// The 200 pixel high view shows 2 * orthographicSize units, so size 1 gives 100 pixels per unit
// and size 2 gives 50. In the first case 10 pixels at 10 per unit make 1 unit centred on (0.5,
// -0.25), which spans x 0 to 1 and y -0.75 to 0.25. Measured from the screen centre (200, 100),
// that is 200 to 300 by 25 to 125.
TEST_F(RenderTest, SpritesLandOnTheirPixels) {
    const Placement cases[] = {
        {"centred pivot",
         10,
         10,
         10,
         {0.5f, 0.5f},
         {0.5f, -0.25f, 0},
         0,
         {0, 0, -10},
         1,
         200,
         25,
         300,
         125},
        {"bottom-left pivot",
         10,
         10,
         10,
         {0, 0},
         {-1, 0, 0},
         0,
         {0, 0, -10},
         1,
         100,
         100,
         200,
         200},
        {"top-right pivot, 20 ppu",
         20,
         10,
         20,
         {1, 1},
         {0, 0, 0},
         0,
         {0, 0, -10},
         1,
         100,
         50,
         200,
         100},
        {"moved camera, size 2",
         10,
         10,
         5,
         {0.5f, 0.5f},
         {0, 0, 0},
         0,
         {1, 0.5f, -10},
         2,
         100,
         25,
         200,
         125},
        {"rotated a quarter turn",
         20,
         10,
         10,
         {0.5f, 0.5f},
         {0, 0, 0},
         90,
         {0, 0, -10},
         1,
         150,
         0,
         250,
         200},
    };
    // One renderer serves all the cases. Each case therefore has to set sprite, position, rotation
    // and both camera values, or settings from the case before would carry over.
    SpriteRenderer* r = Place("S", SolidSprite(Color::Red()), {0, 0, 0});
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        r->sprite = SolidSprite(Color::Red(), c.pixelsW, c.pixelsH, c.ppu, c.pivot);
        r->GetTransform()->SetPosition(c.position);
        r->GetTransform()->SetEulerAngles({0, 0, c.rotation});
        camera_->GetTransform()->SetPosition(c.cameraPosition);
        camera_->orthographicSize = c.orthographicSize;
        Image img = Render();
        ASSERT_EQ(img.width, kWidth);
        ASSERT_EQ(img.height, kHeight);
        const int mx = (c.x0 + c.x1) / 2, my = (c.y0 + c.y1) / 2;
        // The corner probes sit one pixel inside the rectangle and the outer probes one pixel
        // clear of it. An edge may thus be off by a pixel from rasterising, but a wrong pivot,
        // scale or camera offset shows.
        EXPECT_TRUE(Near(At(img, c.x0 + 1, c.y0 + 1), kRed));
        EXPECT_TRUE(Near(At(img, c.x1 - 2, c.y1 - 2), kRed));
        EXPECT_TRUE(Near(At(img, mx, my), kRed));
        // A rectangle that reaches the screen border has no pixel beyond it to read. The quarter
        // turn case fills y 0 to 200, so both of its vertical outer probes are skipped.
        if (c.x0 >= 2) {
            EXPECT_TRUE(Near(At(img, c.x0 - 2, my), kBackground));
        }
        if (c.x1 + 1 < kWidth) {
            EXPECT_TRUE(Near(At(img, c.x1 + 1, my), kBackground));
        }
        if (c.y0 >= 2) {
            EXPECT_TRUE(Near(At(img, mx, c.y0 - 2), kBackground));
        }
        if (c.y1 + 1 < kHeight) {
            EXPECT_TRUE(Near(At(img, mx, c.y1 + 1), kBackground));
        }
    }
}

TEST_F(RenderTest, TexturePixelsCountFromTheBottomLeft) {
    Texture* t = Texture::Create(2, 2);
    // Point sampling keeps each texel a flat square. Smoothing would mix neighbouring colours near
    // the shared edges, which matters most for the one-texel sprite further down.
    t->SetFilterMode(FilterMode::Point);
    t->Fill(Color::Blue());
    t->SetPixel(0, 0, Color::Red());
    EXPECT_EQ(t->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(t->GetPixel(1, 1), Color::Blue());
    EXPECT_EQ(t->GetPixel(2, 0), Color::Clear());  // outside
    // 2 x 2 pixels at 1 pixel per unit: 2 x 2 units, centred on the origin.
    Place("S", Sprite::Create(t, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1), {0, 0, 0});
    Image img = Render();
    // The sprite covers x 100 to 300 and y 0 to 200, so each texel is a 100 pixel square. Texel
    // (0, 0) is the lower left one, centred at (150, 50); if rows were counted from the top, red
    // would appear at (150, 150) instead.
    EXPECT_TRUE(Near(At(img, 150, 50), kRed));
    EXPECT_TRUE(Near(At(img, 250, 50), kBlue));
    EXPECT_TRUE(Near(At(img, 150, 150), kBlue));

    // Changes show at the next frame; a sprite may show part of its texture.
    t->SetPixel(1, 1, Color::Green());
    // The source rectangle picks just texel (1, 1), which turned green after the texture had
    // already been drawn once. Both sprites share the texture, so both must show the new colour.
    Place("Part", Sprite::Create(t, Rect(1, 1, 1, 1), {0, 0}, 1), {-2, -1, 0}, 1);
    img = Render();
    EXPECT_TRUE(Near(At(img, 250, 150), kGreen));
    EXPECT_TRUE(Near(At(img, 50, 50), kGreen));  // 1 x 1 unit from (-2, -1): pixels 0..100
}

// A resource's picture is held once: by the renderer after the upload. It is read again
// when the renderer loses its textures and when its pixels are read; a picture made at
// run time keeps its own; a file gone by then is logged and draws nothing.
TEST_F(RenderTest, APictureLetsItsPixelsGoOnceUploadedAndIsReadAgainWhenNeeded) {
    auto writePicture = [this](const std::string& name) {
        Image img;
        img.width = 20;
        img.height = 10;
        img.pixels.assign(200, kBlue);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                img.At(x, y) = kRed;
        const std::string path = dir_.Path() + "/Resources/Images/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        EXPECT_TRUE(WritePng(img, path, error)) << error;
        return path;
    };
    writePicture("pair");
    const std::string gonePath = writePicture("gone");
    Sprite* pair = E().Assets().Load<Sprite>("Images/pair");
    Sprite* gone = E().Assets().Load<Sprite>("Images/gone");
    ASSERT_TRUE(pair && gone);
    Texture* texture = pair->GetTexture();
    texture->SetFilterMode(FilterMode::Point);
    Texture* own = SolidTexture(Color::Green(), 4, 4);
    // 20 x 10 pixels at 100 per unit: 0.2 x 0.1 units, 20 x 10 screen pixels.
    Place("Pair", pair, {0, 0, 0});
    Place("Gone", gone, {0, 0.5f, 0});
    Place("Own", Sprite::Create(own, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 8), {-1, 0, 0});
    EXPECT_TRUE(texture->HasPixelsInMemory());  // nothing uploaded yet

    auto drawsPair = [&](const Image& img) {
        return Near(At(img, 195, 100), kRed) && Near(At(img, 205, 100), kBlue);
    };
    EXPECT_TRUE(drawsPair(Render()));
    EXPECT_FALSE(texture->HasPixelsInMemory());
    EXPECT_FALSE(gone->GetTexture()->HasPixelsInMemory());
    EXPECT_TRUE(own->HasPixelsInMemory());
    EXPECT_EQ(texture->GetWidth(), 20);

    // Handed over ahead of its first draw (a picture loaded ahead): gone at once, drawn.
    writePicture("ahead");
    Sprite* ahead = E().Assets().Load<Sprite>("Images/ahead");
    ASSERT_TRUE(ahead);
    Texture* own2 = SolidTexture(Color::Green(), 4, 4);
    Display().GetDisplay()->Upload(*ahead->GetTexture());
    Display().GetDisplay()->Upload(*own2);
    EXPECT_FALSE(ahead->GetTexture()->HasPixelsInMemory());
    EXPECT_TRUE(own2->HasPixelsInMemory()) << "nothing to read its pixels again from";
    Place("Ahead", ahead, {0, -0.5f, 0});
    EXPECT_TRUE(Near(At(Render(), 195, 50), kRed));
    EXPECT_FALSE(ahead->GetTexture()->HasPixelsInMemory());

    // A lost renderer: the picture is read from its file again, drawn, and let go.
    std::filesystem::remove(gonePath);
    Display().GetDisplay()->ResetRenderer();
    Image img;
    {
        LogCapture log;
        img = Render();
        EXPECT_TRUE(log.ContainsFragment("Texture 'gone': cannot read its picture again: "));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    EXPECT_TRUE(drawsPair(img));
    EXPECT_TRUE(Near(At(img, 195, 150), kBackground));  // the picture without its file
    EXPECT_TRUE(Near(At(img, 100, 100), kGreen));
    EXPECT_FALSE(texture->HasPixelsInMemory());

    // Reading a pixel brings them back, and they stay for the next reads.
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(texture->GetPixel(19, 9), Color::Blue());
    EXPECT_TRUE(drawsPair(Render()));
    EXPECT_TRUE(texture->HasPixelsInMemory());
}

// The two sprites take their alpha from different sides: A from the material, B from the renderer.
// Either way the product is blended once, so A gives (1, 0.5, 0.25) * 0.5, or 128, 64, 32.
TEST_F(RenderTest, DrawColourIsRendererColourTimesMaterialColour) {
    SpriteRenderer* a = Place("A", SolidSprite(Color::White()), {-1, 0, 0});
    a->color = {1, 0.5f, 0.25f, 1};
    a->material = Material::Create({1, 1, 1, 0.5f});
    SpriteRenderer* b = Place("B", SolidSprite(Color::White()), {1, 0, 0});
    b->color = {1, 1, 1, 0.5f};
    b->material = Material::Create({0.5f, 1, 1, 1});
    Image img = Render();
    // Alpha-blended over black.
    EXPECT_TRUE(Near(At(img, 100, 100), {128, 64, 32, 255}));
    // The product is (0.5, 1, 1) with alpha 0.5, so over black it gives 0.25, 0.5, 0.5.
    EXPECT_TRUE(Near(At(img, 300, 100), {64, 128, 128, 255}));
}

TEST_F(RenderTest, SortingOrderFirstThenHierarchyOrder) {
    // Four overlaps side by side, 1 unit each.
    Sprite* red = SolidSprite(Color::Red());
    Sprite* green = SolidSprite(Color::Green());
    Sprite* blue = SolidSprite(Color::Blue());
    // Same order: the later sibling draws over the earlier one.
    SpriteRenderer* a = Place("A", red, {-1.5f, 0, 0});
    SpriteRenderer* b = Place("B", green, {-1.5f, 0, 0});
    // A higher order wins over hierarchy.
    Place("C", blue, {-0.5f, 0, 0}, 1);
    Place("D", red, {-0.5f, 0, 0}, 0);
    // A child draws over its parent at the same order...
    SpriteRenderer* p = Place("P", red, {0.5f, 0, 0});
    // The child comes after its parent in hierarchy order, so green is expected on top although
    // both have order 0.
    Place("Q", green, {0.5f, 0, 0}, 0, p->GetEntity());
    // ...but not when its order is lower.
    SpriteRenderer* r = Place("R", green, {1.5f, 0, 0}, 1);
    // Here the parent has order 1 and the child 0. Sorting order is compared across the whole
    // hierarchy, not within a parent, so the child ends up underneath.
    Place("S", red, {1.5f, 0, 0}, 0, r->GetEntity());

    Image img = Render();
    EXPECT_TRUE(Near(At(img, 50, 100), kGreen));
    EXPECT_TRUE(Near(At(img, 150, 100), kBlue));
    EXPECT_TRUE(Near(At(img, 250, 100), kGreen));
    EXPECT_TRUE(Near(At(img, 350, 100), kGreen));

    // Hierarchy order is the scene's current order, not the order of creation.
    b->GetEntity()->SetSiblingIndex(0);
    // B now comes before A among the siblings, so A, with the same order, covers it.
    EXPECT_TRUE(Near(At(Render(), 50, 100), kRed));
    // Sorting orders can change between frames.
    a->sortingOrder = -1;
    // A still follows B in the hierarchy; its lower order alone puts it underneath.
    EXPECT_TRUE(Near(At(Render(), 50, 100), kGreen));
}

TEST_F(RenderTest, ScenesDrawInLoadOrder) {
    Place("InFirst", SolidSprite(Color::Red()), {0, 0, 0});
    Scene* second = E().Scenes().CreateScene("Second");
    Scene* first = E().Scenes().GetActiveScene();
    // New entities go into the active scene, so switching it here and back again decides which
    // scene each sprite belongs to, whatever the order of creation.
    ASSERT_TRUE(E().Scenes().SetActiveScene(second));
    Place("InSecond", SolidSprite(Color::Green()), {0, 0, 0});
    ASSERT_TRUE(E().Scenes().SetActiveScene(first));
    Place("LaterInFirst", SolidSprite(Color::Blue()), {0.5f, 0, 0});
    Image img = Render();
    EXPECT_TRUE(Near(At(img, 170, 100), kGreen));  // the second scene draws after the whole first
    EXPECT_TRUE(Near(At(img, 280, 100), kBlue));
}

// Renderers refer to a material rather than keeping its colour, so a change reaches every renderer
// that shares it at the next frame. The copy is changed first and the original second, which
// checks that they are independent in both directions. The sprites are white, so the pixels show
// the material colour itself.
TEST_F(RenderTest, ACopiedMaterialChangesOnlyItsOwnRenderers) {
    Material* shared = Material::Create();
    Material* copy = Material::Copy(*shared);
    ASSERT_NE(copy, shared);
    SpriteRenderer* r[3] = {Place("A", SolidSprite(Color::White()), {-1.5f, 0, 0}),
                            Place("B", SolidSprite(Color::White()), {0, 0, 0}),
                            Place("C", SolidSprite(Color::White()), {1.5f, 0, 0})};
    r[0]->material = shared;
    r[1]->material = shared;
    r[2]->material = copy;

    copy->color = Color::Green();
    Image img = Render();
    EXPECT_TRUE(Near(At(img, 50, 100), kWhite));
    EXPECT_TRUE(Near(At(img, 200, 100), kWhite));
    EXPECT_TRUE(Near(At(img, 350, 100), kGreen));

    // Half-transparent red over black gives 128 in the red channel.
    shared->color = Color::Red().WithAlpha(0.5f);
    img = Render();
    EXPECT_TRUE(Near(At(img, 50, 100), {128, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 200, 100), {128, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 350, 100), kGreen));
}

TEST_F(RenderTest, BoundsFollowTransformAndPivot) {
    // 20 x 10 pixels at 10 per unit: 2 x 1 units; pivot at the left edge's middle.
    SpriteRenderer* r = Place("S", SolidSprite(Color::White(), 20, 10, 10, {0, 0.5f}), {1, 2, 3});
    // The pivot is on the left edge, so the sprite runs from x = 1 to x = 3 and its centre is at
    // 2, not at the transform's x of 1.
    Bounds b = r->GetBounds();
    EXPECT_NEAR(b.center.x, 2, 1e-5);
    EXPECT_NEAR(b.center.y, 2, 1e-5);
    EXPECT_NEAR(b.center.z, 3, 1e-5);
    EXPECT_NEAR(b.size.x, 2, 1e-5);
    EXPECT_NEAR(b.size.y, 1, 1e-5);

    // Under a parent scaled by 2 and turned a quarter: the box is 2 wide and 4 high.
    Entity* parent = Entity::Create("Parent");
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    parent->GetTransform()->SetEulerAngles({0, 0, 90});
    // Passing false keeps the sprite's local scale and rotation, so the parent's apply in full.
    // Local x then points up and the 2 x 1 units become 4 high and 2 wide. As the pivot sits at
    // the origin, the box runs from y = 0 to y = 4.
    r->GetTransform()->SetParent(parent->GetTransform(), false);
    r->GetTransform()->SetLocalPosition({0, 0, 0});
    b = r->GetBounds();
    EXPECT_NEAR(b.size.x, 2, 1e-4);
    EXPECT_NEAR(b.size.y, 4, 1e-4);
    EXPECT_NEAR(b.center.x, 0, 1e-4);
    EXPECT_NEAR(b.center.y, 2, 1e-4);
    EXPECT_TRUE(b.Contains({0, 3.9f, 0}));
    EXPECT_FALSE(b.Contains({0, -0.1f, 0}));

    r->sprite = nullptr;
    EXPECT_EQ(r->GetBounds().size, Vector3::Zero());
}

// Each renderer is hidden for a different reason. The sprite count of 0 asks for more than
// background pixels: clear and off-screen sprites must be dropped before drawing, and FarAway has
// no pixel that could be probed.
TEST_F(RenderTest, HiddenRenderersDrawNothing) {
    Sprite* sprite = SolidSprite(Color::Red());
    SpriteRenderer* disabled = Place("Disabled", sprite, {-1.5f, 0, 0});
    disabled->SetEnabled(false);
    Entity* off = Entity::Create("Off");
    Place("UnderInactive", sprite, {-0.5f, 0, 0}, 0, off);
    // Switched off after its child was placed, so the parent's state has to reach a renderer that
    // is itself still enabled.
    off->SetActive(false);
    Place("Clear", sprite, {0.5f, 0, 0})->color = Color::Clear();
    Place("NoSprite", nullptr, {1.5f, 0, 0});
    Place("FarAway", sprite, {50, 0, 0});
    Image img = Render();
    for (int x : {50, 150, 250, 350})
        EXPECT_TRUE(Near(At(img, x, 100), kBackground)) << "x " << x;
    EXPECT_EQ(Display().LastFrameStats().sprites, 0);

    // Destroying the texture takes the sprite off the screen; handles read none.
    SpriteRenderer* shown = Place("Shown", sprite, {1.5f, 0, 0});
    EXPECT_TRUE(Near(At(Render(), 350, 100), kRed));
    // Only the texture goes. The sprite object stays valid, its texture reads as null at once, and
    // the renderer must skip it instead of drawing an untextured quad.
    Destroy(sprite->GetTexture());
    EXPECT_FALSE(shown->sprite->GetTexture());
    EXPECT_TRUE(Near(At(Render(), 350, 100), kBackground));
}

// Consecutive quads can share a draw call while the texture stays the same. The last of the 40 is
// centred at x = 2.0, on the right edge of the view, so it is still half visible and counted.
TEST_F(RenderTest, QuadsWithOneTextureInARowGoOutAsOneDrawCall) {
    Sprite* a = SolidSprite(Color::Red());
    Sprite* b = SolidSprite(Color::Green());
    for (int i = 0; i < 40; ++i)
        Place("A", a, {-1.9f + 0.1f * i, 0, 0});
    Render();
    EXPECT_EQ(Display().LastFrameStats().sprites, 40);
    EXPECT_EQ(Display().LastFrameStats().drawCalls, 1);

    // Sorting orders that interleave two textures split the batches, keeping the order:
    // A x 40 (order 0), B (1), A (2), B (3), A (4), B (5), A (6), B (7).
    for (int i = 0; i < 4; ++i)
        Place("B", b, {0, 0, 0}, i * 2 + 1);
    for (int i = 0; i < 3; ++i)
        Place("A", a, {0, 0, 0}, i * 2 + 2);
    Render();
    // Sorting order may not be given up for fewer calls: the sequence has eight runs of one
    // texture, so it takes eight calls. The quads are 40 + 4 + 3 = 47.
    EXPECT_EQ(Display().LastFrameStats().drawCalls, 8);
    EXPECT_EQ(Display().LastFrameStats().quads, 47);
}

TEST_F(RenderTest, CanvasesDrawOverTheWorldBySortingOrder) {
    Place("World", SolidSprite(Color::Red(), 40, 20, 10), {0, 0, 0}, 1000);  // covers the screen
    Entity* front = Entity::Create("Front", nullptr, true);
    front->AddComponent<Canvas>();
    Entity* left = Entity::Create("Left", front, true);
    auto* rect = left->GetRectTransform();
    // Anchors from (0, 0) to (0.5, 1) with no extra size make the rect exactly the left half of
    // the canvas, 200 pixels wide. The probes at x 198 and 202 lie on either side of that edge.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetSizeDelta({0, 0});
    left->AddComponent<SolidGraphic>()->color = Color::Green();

    Entity* back = Entity::Create("Back", nullptr, true);  // later in the hierarchy, lower order
    // Canvas orders are compared with each other, not with those of sprites: even at -1 this
    // canvas covers the world sprite of order 1000, but it stays beneath Front.
    back->AddComponent<Canvas>()->sortingOrder = -1;
    Entity* all = Entity::Create("All", back, true);
    all->GetRectTransform()->StretchToParent();
    all->AddComponent<SolidGraphic>()->color = Color::Blue();
    // A graphic outside any canvas draws nothing.
    Entity::Create("Loose", nullptr, true)->AddComponent<SolidGraphic>()->color = Color::White();

    Image img = Render();
    EXPECT_TRUE(Near(At(img, 50, 100), kGreen));
    EXPECT_TRUE(Near(At(img, 198, 2), kGreen));
    EXPECT_TRUE(Near(At(img, 202, 100), kBlue));
    EXPECT_TRUE(Near(At(img, 399, 199), kBlue));
}

TEST_F(RenderTest, HeadlessFramesDrawOnlyWhenAsked) {
    Place("S", SolidSprite(Color::Red()), {0, 0, 0});
    Steps(3);
    // This has to be checked before the first Render call, which is what creates the display.
    EXPECT_EQ(Display().GetDisplay(), nullptr);  // no display made at all
    EXPECT_TRUE(Display().LastCapture().Empty());
    Image img = Render();
    EXPECT_TRUE(Near(At(img, 200, 100), kRed));
    EXPECT_EQ(Display().GetDisplay()->RendererName(), "software");
    EXPECT_FALSE(Display().GetDisplay()->HasWindow());
    // A plain step draws nothing when headless, so the statistics keep the values of the frame
    // before it.
    Step();
    EXPECT_EQ(Display().LastFrameStats().sprites,
              1);  // the last drawn frame; this one drew nothing

    // Without a camera the world is not drawn; the frame is cleared to black.
    Destroy(camera_->GetEntity());
    EXPECT_TRUE(Near(At(Render(), 200, 100), kBackground));
}

TEST_F(RenderTest, ScreenshotsAreWrittenAsPng) {
    Place("S", SolidSprite(Color::Green()), {0, 0, 0});
    const std::string path = dir_.Path() + "/shot.png";
    // The request is only noted here. The next step draws a frame for it, even without a window,
    // and writes the file.
    Display().RequestScreenshot(path);
    Step();
    Image read;
    std::string error;
    ASSERT_TRUE(DecodeImageFile(path, read, error)) << error;
    EXPECT_EQ(read.width, kWidth);
    EXPECT_TRUE(Near(At(read, 200, 100), kGreen));
    EXPECT_TRUE(Near(At(read, 10, 10), kBackground));
    EXPECT_EQ(Display().FailedScreenshots(), 0);

    // Capturing starts before the failing request so that its message is caught. A missing folder
    // is not created; the failure is counted and logged, and the step still completes.
    LogCapture log;
    Display().RequestScreenshot(dir_.Path() + "/no/such/folder/shot.png");
    Step();
    EXPECT_EQ(Display().FailedScreenshots(), 1);
    EXPECT_TRUE(log.ContainsFragment("Screenshot not written to " + dir_.Path() +
                                     "/no/such/folder/shot.png"));
}

TEST_F(RenderTest, ScenesPlaceCamerasSpritesAndMaterials) {
    // The fixture's camera is removed so that the picture can only come from the camera the scene
    // file defines.
    Destroy(camera_->GetEntity());
    Image dot;
    dot.width = dot.height = 4;
    // The image is plain white, so the red must come from the renderer's colour field and the
    // transparency from the material.
    dot.pixels.assign(16, kWhite);
    std::string error;
    std::filesystem::create_directories(dir_.Path() + "/Resources/Images");
    ASSERT_TRUE(WritePng(dot, dir_.Path() + "/Resources/Images/Dot.png", error)) << error;
    WriteResource("Materials/Half.asset.json",
                  R"({"format": "tracewild-asset", "version": 1, "type": "Material",
                      "fields": {"color": [1, 1, 1, 0.5]}})");
    // Asset references leave out the Resources folder and the file extension: "Images/Dot" finds
    // Resources/Images/Dot.png and "Materials/Half" finds Half.asset.json.
    WriteScene("Pixels", R"({"format": "tracewild-scene", "version": 1, "objects": [
        {"name": "Cam", "transform": {"localPosition": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 2, "backgroundColor": "#000080"}}]},
        {"name": "Dot", "transform": {"localPosition": [-1, 0, 0], "localScale": [50, 50, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {
             "sprite": "Images/Dot", "color": "#FF0000", "material": "Materials/Half", "sortingOrder": 2}}]}
    ]})");
    // Loading returns an error text, empty on success, so a failed comparison prints the reason.
    ASSERT_EQ(E().Scenes().LoadSceneNow("Pixels"), "");
    Image img = Render();
    // 4 pixels at 100 per unit, scaled 50: 2 x 2 units around (-1, 0); 50 pixels per unit.
    EXPECT_TRUE(Near(At(img, 150, 100), {128, 0, 64, 255}));  // half red over navy
    // The sprite covers x 100 to 200 and y 50 to 150, so this probe is just inside its lower left
    // corner. The two after it lie to the right and above, where only the camera's background
    // shows.
    EXPECT_TRUE(Near(At(img, 102, 52), {128, 0, 64, 255}));
    EXPECT_TRUE(Near(At(img, 250, 100), {0, 0, 128, 255}));
    EXPECT_TRUE(Near(At(img, 150, 160), {0, 0, 128, 255}));
}

}  // namespace
}  // namespace tw::test
