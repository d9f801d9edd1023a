// The screen layout helpers on headless screens of 1280 x 800, 2048 x 1536 and
// 1080 x 1920, and after a window resize: fit and fill scales, corner pinning with its
// touch areas, aspect-ratio shifts, orientation reports and the grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UIImage.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "support/ScreenTest.h"
#include "ui/CustomUIGrid.h"
#include "ui/OrientationManager.h"
#include "ui/ScreenRatioManager.h"
#include "ui/SpringMover.h"
#include "ui/Stretch.h"
#include "ui/UICornerLayout.h"

namespace tw::test {
namespace {

// Each test runs on a headless screen whose size is fixed by the template arguments and can be
// changed on the way by a posted resize event. Elements are built in code, given their settings,
// and then laid out either by stepping a frame or by calling the component's own redraw or
// reposition method. Settings therefore have to be in place before the first step. The expected
// numbers are mostly worked out by hand from screen size, element size, margin and cell size, so a
// changed default in one of the components shows up here.
template <int W, int H>
class LayoutOn : public ScreenTest<W, H> {
protected:
    // The event is only queued by Post; the step that follows lets it be handled, so the new size
    // is in force on return. The call needs "this->" because the base class depends on the
    // template arguments.
    void Resize(int w, int h) {
        Input::Post(InputEvent::Resize(w, h));
        this->Step();
    }
    Entity* MakeCanvas() {
        Entity* canvas = Entity::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        return canvas;
    }
    // A w x h element with the given pivot, pinned by a corner layout.
    UICornerLayout* Pinned(Entity* canvas, Position where, Vector2 size,
                           Vector2 pivot = {0.5f, 0.5f}) {
        // Size and pivot are set before the layout is added, because the offset from the corner is
        // worked out from both. Nothing is placed yet on return: the caller steps a frame or calls
        // Redraw.
        Entity* e = Entity::Create("Pinned", canvas, true);
        e->GetRectTransform()->SetSizeDelta(size);
        e->GetRectTransform()->SetPivot(pivot);
        auto* layout = e->AddComponent<UICornerLayout>();
        layout->PositionLayout = where;
        return layout;
    }
    // Index 0 is the bottom left corner and index 2 the top right, in screen pixels for the
    // canvases used here.
    static Vector2 Corner(const RectTransform* r, int index) {
        Vector3 c[4];
        r->GetWorldCorners(c);
        return {c[index].x, c[index].y};
    }
};

using Layout1280 = LayoutOn<1280, 800>;
using Layout2048 = LayoutOn<2048, 1536>;
using Layout1080 = LayoutOn<1080, 1920>;

TEST(StretchTest, FitAndFillCoefficients) {
    struct Case {
        Vector2 parent, child;
        float fit, fill;
    };
    // Fit takes the smaller of the two side ratios and fill the larger. In the first case 1280 /
    // 902 is about 1.42 and 800 / 622 about 1.29, so the height limits the fit and the width
    // decides the fill. With both child sides zero no ratio is left and the scale stays 1.
    const Case cases[] = {
        {{1280, 800}, {902, 622}, 800.0f / 622, 1280.0f / 902},
        {{2048, 1536}, {1024, 768}, 2, 2},
        {{1080, 1920}, {2048, 1536}, 1080.0f / 2048, 1920.0f / 1536},
        {{100, 100}, {0, 50}, 2, 2},  // a zero side sets no limit
        {{100, 100}, {0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniform(c.parent, c.child), c.fit);
        EXPECT_FLOAT_EQ(Stretch::FindScaleCoefficientUniformToFill(c.parent, c.child), c.fill);
    }
}

TEST_F(Layout1280, TheLayoutScaleFollowsTheScreenAndItsResizes) {
    EXPECT_EQ(Stretch::ScreenSize(), Vector2(1280, 800));
    // The layout scale is the fitting one: 800 / 1536 is about 0.52 and 1280 / 2048 is 0.625, so
    // height limits. On the portrait screen it is the width, with 1080 / 2048 about 0.53 against
    // 1920 / 1536 = 1.25.
    EXPECT_FLOAT_EQ(Stretch::FindLayoutScaleCoefficient({2048, 1536}), 800.0f / 1536);
    Resize(1080, 1920);
    EXPECT_EQ(Stretch::ScreenSize(), Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(Stretch::FindLayoutScaleCoefficient({2048, 1536}), 1080.0f / 2048);
}

TEST_F(Layout2048, TheLayoutScaleOnATablet) {
    EXPECT_FLOAT_EQ(Stretch::FindLayoutScaleCoefficient({2048, 1536}), 1);
    // The width limits here: 2048 / 1280 is 1.6, while 1536 / 800 would allow 1.92.
    EXPECT_FLOAT_EQ(Stretch::FindLayoutScaleCoefficient({1280, 800}), 1.6f);
}

TEST_F(Layout1080, OnAPortraitPhoneTheCornersAndScalesFollowTheTallScreen) {
    EXPECT_FLOAT_EQ(Stretch::FindLayoutScaleCoefficient({1280, 800}), 1080.0f / 1280);
    EXPECT_EQ(Screen::GetOrientation(), ScreenOrientation::Portrait);
    UICornerLayout* layout = Pinned(MakeCanvas(), Position::LeftBottom, {100, 50});
    this->Step();
    // The bottom left corner of the element lies 10 pixels in from both edges, which is the margin
    // alone; size and pivot have cancelled out.
    EXPECT_EQ(Corner(layout->GetEntity()->GetRectTransform(), 0), Vector2(10, 10));
}

TEST_F(Layout1280, CornerNumbersForEachPosition) {
    struct Case {
        Position where;
        Vector2 anchor, position;
    };
    // A 100 x 50 centred element, margin (10, 10).
    const Case cases[] = {
        {Position::RightTop, {1, 1}, {-60, -35}},   {Position::LeftBottom, {0, 0}, {60, 35}},
        {Position::LeftTop, {0, 1}, {60, -35}},     {Position::RightBottom, {1, 0}, {-60, 35}},
        {Position::LeftMiddle, {1, 1}, {-60, -35}}, {Position::RightMiddle, {1, 1}, {-60, -35}},
    };
    Entity* canvas = MakeCanvas();
    for (const Case& c : cases) {
        UICornerLayout* layout = Pinned(canvas, c.where, {100, 50});
        // Redraw lays the element out at once, so no frame has to pass before the anchors and the
        // position are read.
        layout->Redraw();
        RectTransform* r = layout->GetEntity()->GetRectTransform();
        EXPECT_EQ(r->GetAnchorMin(), c.anchor) << static_cast<int>(c.where);
        EXPECT_EQ(r->GetAnchorMax(), c.anchor);
        EXPECT_EQ(r->GetAnchoredPosition(), c.position) << static_cast<int>(c.where);
    }
    // A pivot at the corner itself needs only the margin.
    UICornerLayout* cornered = Pinned(canvas, Position::RightTop, {100, 50}, {1, 1});
    cornered->Redraw();
    EXPECT_EQ(cornered->GetEntity()->GetRectTransform()->GetAnchoredPosition(), Vector2(-10, -10));
}

TEST_F(Layout1280, TheTouchAreaOfEachMode) {
    struct Case {
        BoxColliderExtension mode;
        Position where;
        Vector2 anchor, position, size;
    };
    const Case cases[] = {
        {BoxColliderExtension::None, Position::RightTop, {0.5f, 0.5f}, {0, 0}, {100, 50}},
        {BoxColliderExtension::Equally, Position::RightTop, {0.5f, 0.5f}, {0, 0}, {120, 60}},
        {BoxColliderExtension::EquallyAndFillCorner,
         Position::LeftBottom,
         {0.5f, 0.5f},
         {0, 0},
         {120, 70}},
        // Towards the corner: from the element's far corner, grown by the margins.
        {BoxColliderExtension::FillCorner, Position::RightTop, {0, 0}, {55, 30}, {110, 60}},
        {BoxColliderExtension::FillCorner, Position::LeftBottom, {1, 1}, {-55, -30}, {110, 60}},
    };
    Entity* canvas = MakeCanvas();
    for (const Case& c : cases) {
        // A new element is made for each case because the touch area is created and laid out on
        // the layout's first frame. The mode must be set before that step.
        UICornerLayout* layout = Pinned(canvas, c.where, {100, 50});
        layout->ColliderExtensionMode = c.mode;
        this->Step();  // the first frame makes the touch area and lays out
        ASSERT_NE(layout->ForManipulations.Get(), nullptr);
        // In FillCorner mode the area is anchored at the element's corner away from the screen
        // corner and measures 100 + 10 by 50 + 10, so it reaches across the margin to the screen's
        // edge. Its centre lies half that size from the anchor: 55, 30 for RightTop, and the same
        // with the signs turned for LeftBottom.
        const RectTransform* area = layout->ForManipulations->GetEntity()->GetRectTransform();
        EXPECT_EQ(area->GetAnchorMin(), c.anchor) << static_cast<int>(c.mode);
        EXPECT_EQ(area->GetAnchoredPosition(), c.position) << static_cast<int>(c.mode);
        EXPECT_NEAR(area->GetSizeDelta().x, c.size.x, 1e-4) << static_cast<int>(c.mode);
        EXPECT_NEAR(area->GetSizeDelta().y, c.size.y, 1e-4) << static_cast<int>(c.mode);
        EXPECT_EQ(layout->ForManipulations->GetEntity()->GetName(), "ForManipulations");
        // The area is an image with zero alpha, so it takes up its rectangle without being seen.
        EXPECT_EQ(layout->ForManipulations->color.a, 0);
    }
}

TEST_F(Layout1280, APinnedElementStaysInItsCornerAcrossResizes) {
    Entity* canvas = MakeCanvas();
    UICornerLayout* layout = Pinned(canvas, Position::RightTop, {100, 50});
    this->Step();
    const RectTransform* r = layout->GetEntity()->GetRectTransform();
    EXPECT_EQ(Corner(r, 2), Vector2(1270, 790));  // top right, 10 pixels in
    // Resize takes one frame and nothing else is called, so the element must follow within that
    // frame. 1080 - 10 = 1070 and 1920 - 10 = 1910 are the new corner.
    Resize(1080, 1920);
    EXPECT_EQ(Corner(r, 2), Vector2(1070, 1910));
    Resize(2048, 1536);
    EXPECT_EQ(Corner(r, 2), Vector2(2038, 1526));
}

TEST_F(Layout1280, WithoutARectTransformTheLayoutLogsAndLeavesTheObject) {
    LogCapture log;
    // This entity is made without the rect argument, so it has a plain transform. Exactly one line
    // may be logged, and no child may appear, which means that no touch area was made.
    Entity* plain = Entity::Create("Plain");
    plain->AddComponent<UICornerLayout>();
    this->Step();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "UICornerLayout: I can not find RectTransform");
    EXPECT_EQ(plain->ChildCount(), 0u);
}

TEST_F(Layout1280, AspectRatioPositionsAcrossScreens) {
    Entity* mover = Entity::Create("Mover");
    mover->GetTransform()->SetLocalPosition({1, 2, 0});
    Entity* host = Entity::Create("Host");
    host->SetActive(false);  // its creation runs once the rule is in place
    auto* manager = host->AddComponent<ScreenRatioManager>();
    // The rule is copied into the list, so its values must be complete before push_back. The
    // default of 99 is there to be seen if it is wrongly used: the mover's own place, 1, 2, 0, has
    // to replace it when the host becomes active.
    MoveRule rule;
    rule.DefaultLocalPosition = {99, 99, 99};  // replaced by the scene position
    rule.MaxLocalPosition = {5, 2, 0};
    rule.ObjectToMove = mover->GetTransform();
    manager->MoveRules.push_back(rule);
    host->SetActive(true);
    Transform* t = mover->GetTransform();
    EXPECT_EQ(t->GetLocalPosition(), Vector3(1, 2, 0));  // 1.6:1
    struct Case {
        int w, h;
        float x;
    };
    // Between the ratios 2.05 and 2.165 the object moves evenly from the scene position to the
    // maximum: 2.11 gives 1 + 4 * 0.06 / 0.115, about 3.09. Going from 5 back to 3.09 and then to
    // 1 also shows that the place is worked out from the ratio and not added to the last one.
    const Case cases[] = {
        {1920, 1080, 1},                                 // 1.78:1: scene position
        {2400, 1080, 5},                                 // 2.22:1: the maximum
        {2110, 1000, 1 + 4 * (2.11f - 2.05f) / 0.115f},  // in between
        {1080, 1920, 1},
    };
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        this->Step();  // the manager sees the new size in its frame
        EXPECT_NEAR(t->GetLocalPosition().x, c.x, 1e-3) << c.w << "x" << c.h;
    }
}

TEST_F(Layout1280, OrientationIsReportedOncePerChange) {
    std::vector<ScreenOrientation> seen;
    // The event is static and outlives this test, while the handler refers to the local list. It
    // must be removed before the test returns, or a later report would write to a list that is
    // gone.
    auto id = OrientationManager::orientationChangedEvent.Add(
        [&](ScreenOrientation o) { seen.push_back(o); });
    Entity::Create("Orientation")->AddComponent<OrientationManager>();
    this->Steps(3);
    EXPECT_TRUE(seen.empty());
    Resize(1080, 1920);
    this->Steps(3);
    // The change from 1080 x 1920 to 1200 x 1920 is a resize but still portrait, so it must add no
    // report. The first frames add none either, as the orientation found at the start is not a
    // change.
    Resize(1200, 1920);
    this->Steps(2);
    Resize(1920, 1080);
    this->Steps(2);
    OrientationManager::orientationChangedEvent.Remove(id);
    EXPECT_EQ(seen, (std::vector<ScreenOrientation>{ScreenOrientation::Portrait,
                                                    ScreenOrientation::LandscapeLeft}));
}

TEST_F(Layout1280, OrientationDebugModeLogsEveryFrame) {
    LogCapture log;
    auto* manager = Entity::Create("Orientation")->AddComponent<OrientationManager>();
    // The flag is set after the component is added but before a frame runs. Only the last line is
    // compared, so other log lines before it do no harm.
    manager->_debugMode = true;
    this->Steps(2);
    ASSERT_GE(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines().back().text, "Screen.orientation = LandscapeLeft");
}

// The base here is a concrete class, not one that depends on template arguments, so these tests
// can call Step without "this->".
class GridTest : public LayoutOn<1280, 800> {
protected:
    // The children are added after the grid component, which works because the cells are placed on
    // the first frame or on Reposition and not when a child arrives. No cell size is set, so the
    // expected places rest on the grid's default spacing of 200.
    CustomUIGrid* Grid(int children) {
        Entity* root = Entity::Create("Grid");
        auto* grid = root->AddComponent<CustomUIGrid>();
        for (int i = 0; i < children; ++i)
            Entity::Create("Cell" + std::to_string(i), root);
        return grid;
    }
    // The places come in child order and include inactive children, so an index here matches the
    // index passed to GetChild.
    static std::vector<Vector3> Positions(const CustomUIGrid* grid) {
        std::vector<Vector3> out;
        const Entity* e = grid->GetEntity();
        for (size_t i = 0; i < e->ChildCount(); ++i)
            out.push_back(e->GetChild(i)->GetTransform()->GetLocalPosition());
        return out;
    }
};

TEST_F(GridTest, RowsAndColumnsAreCentred) {
    CustomUIGrid* grid = Grid(5);
    grid->maxPerLine = 3;
    Step();  // laid out on the first frame
    // Three to a line makes two rows, first placed at x 0, 200, 400 and y 0, -200. Centring moves
    // everything by half the extent, -200 across and 100 up, so the first cell lands on -200, 100.
    // Vertical fills columns downwards instead, and the shift becomes -100 across and 200 up.
    EXPECT_EQ(Positions(grid),
              (std::vector<Vector3>{
                  {-200, 100, 0}, {0, 100, 0}, {200, 100, 0}, {-200, -100, 0}, {0, -100, 0}}));
    grid->arrangement = Arrangement::Vertical;
    // Changing the arrangement field moves nothing by itself; the layout has to be asked for
    // again.
    grid->Reposition();
    EXPECT_EQ(Positions(grid),
              (std::vector<Vector3>{
                  {-100, 200, 0}, {-100, 0, 0}, {-100, -200, 0}, {100, 200, 0}, {100, 0, 0}}));
}

TEST_F(GridTest, HiddenChildrenAreLeftOutButShiftedWithTheRest) {
    CustomUIGrid* grid = Grid(3);
    // The two visible children take neighbouring cells at 0 and 200 with no gap for the hidden
    // one, and centring shifts them by -100. The hidden child is put at 0 first so that its shift
    // to -100 can be seen.
    grid->hideInactive = true;
    grid->GetEntity()->GetChild(1)->SetActive(false);
    grid->GetEntity()->GetChild(1)->GetTransform()->SetLocalPosition({0, 0, 0});
    Step();
    const std::vector<Vector3> p = Positions(grid);
    EXPECT_EQ(p[0], Vector3(-100, 0, 0));
    EXPECT_EQ(p[2], Vector3(100, 0, 0));
    EXPECT_EQ(p[1], Vector3(-100, 0, 0));  // not placed, but moved by the centring
}

TEST_F(GridTest, CellSnapRoundsHalvesToEven) {
    CustomUIGrid* grid = Grid(3);
    grid->arrangement = Arrangement::CellSnap;
    Entity* e = grid->GetEntity();
    // Each coordinate is divided by the cell size of 200 and rounded: 300 gives 1.5 and goes to 2,
    // 100 gives 0.5 and goes to 0, -500 gives -2.5 and goes to -2. Rounding halves away from zero
    // would put the second cell at 200 and the third at -600. Taking off the centring offset then
    // raises every cell by 200.
    e->GetChild(0)->GetTransform()->SetLocalPosition({300, 0, 0});
    e->GetChild(1)->GetTransform()->SetLocalPosition({100, 250, 0});
    e->GetChild(2)->GetTransform()->SetLocalPosition({-500, 310, 0});
    grid->maxPerLine = 0;  // one line of three: maxX 2, maxY 0
    Step();
    // CellSnap centres by (cellWidth * maxY / 2, -cellHeight * maxX / 2) = (0, -200).
    EXPECT_EQ(Positions(grid), (std::vector<Vector3>{{400, 200, 0}, {0, 400, 0}, {-400, 600, 0}}));
}

TEST_F(GridTest, SmoothMovesSettleOnTheCentredCells) {
    CustomUIGrid* grid = Grid(2);
    grid->animateSmoothly = true;
    Step();
    Entity* first = grid->GetEntity()->GetChild(0);
    EXPECT_NE(first->GetComponent<SpringMover>(), nullptr);
    // 120 frames give the springs time to settle. The places are compared exactly, so a mover has
    // to end on its target itself and not just near it before it is removed.
    Steps(120);
    EXPECT_EQ(Positions(grid), (std::vector<Vector3>{{-100, 0, 0}, {100, 0, 0}}));
    EXPECT_EQ(first->GetComponent<SpringMover>(), nullptr);  // removed once there
}

TEST_F(GridTest, RepositionNowTrueEnablesTheGrid) {
    CustomUIGrid* grid = Grid(1);
    grid->SetEnabled(false);
    // Passing false must leave the disabled grid as it is; only true switches it on.
    grid->SetRepositionNow(false);
    EXPECT_FALSE(grid->IsEnabled());
    grid->SetRepositionNow(true);
    EXPECT_TRUE(grid->IsEnabled());
}

}  // namespace
}  // namespace tw::test
