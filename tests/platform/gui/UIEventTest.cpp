// Pointer events on screen-space UI: raycast order and filters, which object gets
// which event, clicks, drags and their threshold, hover, several touches, the mouse,
// canvas groups, selection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RaycastTarget.h"
#include "support/UIFixture.h"

namespace tw::test {

// Turns down hits where `reject` says so.
class TestFilter final : public Component, public ICanvasRaycastFilter {
    TW_OBJECT(TestFilter, Component)
public:
    std::function<bool(Vector2)> reject = [](Vector2) { return true; };
    bool IsRaycastLocationValid(Vector2 p) const override { return !reject(p); }
};

class ThrowingHandler final : public Component, public IPointerDownHandler {
    TW_OBJECT(ThrowingHandler, Component)
public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

// Every pointer event but the drags, into the pointer trace.
class TapProbe final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
    TW_OBJECT(TapProbe, Component)
public:
    void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        PointerTrace().push_back(GetName() + "." + what + "#" + std::to_string(e.pointerId));
    }
};

class DestroyOnDown final : public Component, public IPointerDownHandler {
    TW_OBJECT(DestroyOnDown, Component)
public:
    void OnPointerDown(const PointerEventData&) override { DestroyImmediate(GetEntity()); }
};

class SelectProbe final : public Component, public ISelectHandler, public IDeselectHandler {
    TW_OBJECT(SelectProbe, Component)
public:
    void OnSelect() override { PointerTrace().push_back(GetName() + ".Select"); }
    void OnDeselect() override { PointerTrace().push_back(GetName() + ".Deselect"); }
};

}  // namespace tw::test

namespace tw {
using test::DestroyOnDown;
using test::SelectProbe;
using test::TapProbe;
using test::TestFilter;
using test::ThrowingHandler;
TW_REGISTER_TYPE(TestFilter) {}
TW_REGISTER_TYPE(ThrowingHandler) {}
TW_REGISTER_TYPE(SelectProbe) {}
TW_REGISTER_TYPE(TapProbe) {}
TW_REGISTER_TYPE(DestroyOnDown) {}
}  // namespace tw

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UIEventTest : public UITest {
protected:
    std::string HitName(Vector2 p) {
        RaycastResult r = Events().Raycast(p);
        return r.IsValid() ? r.entity->GetName() : "none";
    }
    PointerProbe* Probe(UIImage* image) { return image->GetEntity()->AddComponent<PointerProbe>(); }
};

TEST_F(UIEventTest, RaycastsFindTheTopmostTargetThatTakesThePoint) {
    // Drawing order: A, then its child A1, then B (overlapping A's right half).
    UIImage* a = AddImage("A", 0, 0, 200, 100);
    AddImage("A1", 10, 10, 50, 50, Color::White(), a->GetEntity());
    UIImage* b = AddImage("B", 100, 0, 200, 100);
    UIImage* ghost = AddImage("Ghost", 0, 0, 400, 300);  // drawn last, but lets rays through
    ghost->raycastTarget = false;

    Entity* front = Entity::Create("Front", nullptr, true);
    Canvas* frontCanvas = front->AddComponent<Canvas>();
    frontCanvas->sortingOrder = 1;
    Entity* top = Place("Top", 350, 250, 50, 50, front);
    top->AddComponent<UIImage>();
    // Above the front canvas in the hierarchy, but drawn on the canvas with the lower order.
    front->GetTransform()->SetSiblingIndex(0);

    const struct {
        Vector2 point;
        const char* hit;
    } cases[] = {{{20, 20}, "A1"}, {{80, 80}, "A"},     {{150, 50}, "B"},
                 {{299, 99}, "B"}, {{360, 260}, "Top"}, {{200, 200}, "none"}};
    for (const auto& c : cases)
        EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << ", " << c.point.y;

    std::vector<RaycastResult> all = Events().RaycastAll({150, 50});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].entity->GetName(), "B");
    EXPECT_EQ(all[1].entity->GetName(), "A");
    EXPECT_EQ(all[0].target.Get(), b);
    EXPECT_EQ(all[0].canvas.Get(), canvas_);

    // Filters on the object or an ancestor turn a point down; what lies below counts.
    b->GetEntity()->AddComponent<TestFilter>()->reject = [](Vector2 p) { return p.x < 150; };
    EXPECT_EQ(HitName({120, 50}), "A");
    EXPECT_EQ(HitName({160, 50}), "B");
    a->GetEntity()->AddComponent<TestFilter>();
    EXPECT_EQ(HitName({20, 20}), "none");

    // Switched off, inactive or disabled targets are not hit.
    b->raycastTarget = false;
    EXPECT_EQ(HitName({160, 50}), "none");
    top->SetActive(false);
    EXPECT_EQ(HitName({360, 260}), "none");
    top->SetActive(true);
    top->GetComponent<UIImage>()->SetEnabled(false);
    EXPECT_EQ(HitName({360, 260}), "none");
}

TEST_F(UIEventTest, AlphaHitTestingLetsTransparentPixelsThrough) {
    AddImage("Under", 0, 0, 100, 100);
    Texture* t = Texture::Create(2, 1);
    t->SetPixel(0, 0, Color(1, 1, 1, 1));
    t->SetPixel(1, 0, Color(1, 1, 1, 0));
    UIImage* half = AddImage("Half", 0, 0, 100, 100);
    half->sprite = Sprite::Create(t, Rect(0, 0, 2, 1));
    half->alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_EQ(HitName({25, 50}), "Half");
    EXPECT_EQ(HitName({75, 50}), "Under");
}

TEST_F(UIEventTest, EventsGoToTheFirstHandlerUpTheChain) {
    UIImage* panel = AddImage("Panel", 0, 0, 200, 200);
    UIImage* icon = AddImage("Icon", 10, 10, 50, 50, Color::White(), panel->GetEntity());
    Probe(panel);
    Tap({20, 20});  // on the icon, which has no handler
    EXPECT_THAT(PointerTrace(), ElementsAre("Panel.Enter#0", "Panel.Down#0", "Panel.Up#0",
                                            "Panel.Click#0", "Panel.Exit#0"));
    PointerTrace().clear();
    PointerProbe* iconProbe = Probe(icon);
    Tap({20, 20});
    // Down, up and click stop at the icon; hovering covers the whole chain.
    EXPECT_THAT(PointerTrace(),
                ElementsAre("Icon.Enter#0", "Panel.Enter#0", "Icon.Down#0", "Icon.Up#0",
                            "Icon.Click#0", "Icon.Exit#0", "Panel.Exit#0"));
    ASSERT_EQ(iconProbe->events.size(), 5u);
    const PointerEventData& click = iconProbe->events[3];
    EXPECT_EQ(click.position, Vector2(20, 20));
    EXPECT_EQ(click.pointerPress.Get(), icon->GetEntity());
    EXPECT_EQ(click.clickCount, 1);
    EXPECT_TRUE(click.IsTouch());

    // A disabled handler does not count: the event goes on up.
    PointerTrace().clear();
    iconProbe->SetEnabled(false);
    Tap({20, 20});
    EXPECT_THAT(PointerTrace(), ElementsAre("Panel.Enter#0", "Panel.Down#0", "Panel.Up#0",
                                            "Panel.Click#0", "Panel.Exit#0"));
}

TEST_F(UIEventTest, AClickNeedsTheUpOverTheObjectThatGotTheDown) {
    AddImage("A", 0, 0, 100, 100)->GetEntity()->AddComponent<TapProbe>();
    AddImage("B", 200, 0, 100, 100)->GetEntity()->AddComponent<TapProbe>();
    TouchDown(0, {50, 50});
    Step();
    TouchMove(0, {250, 50});
    Step();
    TouchUp(0, {250, 50});
    Step();
    // The up goes to A, which got the down; no click anywhere.
    EXPECT_THAT(PointerTrace(), ElementsAre("A.Enter#0", "A.Down#0", "A.Exit#0", "B.Enter#0",
                                            "A.Up#0", "B.Exit#0"));

    // Leaving and coming back before the up still clicks.
    PointerTrace().clear();
    TouchDown(0, {50, 50});
    Step();
    TouchMove(0, {250, 50});
    Step();
    TouchMove(0, {60, 50});
    Step();
    TouchUp(0, {60, 50});
    Step();
    EXPECT_THAT(PointerTrace(),
                ElementsAre("A.Enter#0", "A.Down#0", "A.Exit#0", "B.Enter#0", "B.Exit#0",
                            "A.Enter#0", "A.Up#0", "A.Click#0", "A.Exit#0"));

    // A cancelled touch (the window lost the focus) ends with an up and no click.
    PointerTrace().clear();
    TouchDown(0, {50, 50});
    Step();
    Input::Post(InputEvent::Window(InputEventType::FocusLost));
    Step();
    EXPECT_THAT(PointerTrace(), ElementsAre("A.Enter#0", "A.Down#0", "A.Up#0", "A.Exit#0"));
}

TEST_F(UIEventTest, DragsBeginPastTheThresholdAndEndAtTheRelease) {
    PointerProbe* probe = Probe(AddImage("Knob", 0, 0, 200, 200));
    TouchDown(0, {100, 100});
    Step();
    TouchMove(0, {106, 100});  // 6 pixels: below the 10-pixel threshold
    Step();
    EXPECT_THAT(PointerTrace(), ElementsAre("Knob.Enter#0", "Knob.Down#0"));
    TouchMove(0, {112, 100});
    Step();
    TouchMove(0, {112, 100});  // no movement: no drag event
    Step();
    TouchMove(0, {120, 95});
    Step();
    TouchUp(0, {120, 95});
    Step();
    EXPECT_THAT(PointerTrace(), ElementsAre("Knob.Enter#0", "Knob.Down#0", "Knob.BeginDrag#0",
                                            "Knob.Drag#0", "Knob.Drag#0", "Knob.Up#0",
                                            "Knob.Click#0", "Knob.EndDrag#0", "Knob.Exit#0"));
    // Begin-drag and the drags carry the frame's movement.
    const auto& e = probe->events;
    EXPECT_EQ(e[2].pressPosition, Vector2(100, 100));
    EXPECT_EQ(e[3].delta, Vector2(6, 0));
    EXPECT_EQ(e[4].delta, Vector2(8, -5));
    EXPECT_TRUE(e[4].dragging);

    // A larger threshold holds the drag back further.
    PointerTrace().clear();
    Events().dragThreshold = 30;
    TouchDown(0, {100, 100});
    Step();
    TouchMove(0, {125, 100});
    Step();
    EXPECT_THAT(PointerTrace(), ElementsAre("Knob.Enter#0", "Knob.Down#0"));
}

TEST_F(UIEventTest, ADragTakenByAnotherObjectReleasesThePressWithoutAClick) {
    // A list that drags, with a row on it that takes taps only.
    UIImage* list = AddImage("List", 0, 0, 400, 300);
    list->GetEntity()->AddComponent<PointerProbe>();
    AddImage("Row", 0, 0, 400, 50, Color::White(), list->GetEntity())
        ->GetEntity()
        ->AddComponent<TapProbe>();

    TouchDown(1, {50, 25});
    Step();
    TouchMove(1, {50, 60});
    Step();
    TouchMove(1, {50, 80});
    Step();
    TouchUp(1, {50, 80});
    Step();
    EXPECT_THAT(
        PointerTrace(),
        ElementsAre("Row.Enter#1", "List.Enter#1", "Row.Down#1", "Row.Exit#1", "List.BeginDrag#1",
                    "Row.Up#1", "List.Drag#1", "List.Drag#1", "List.EndDrag#1", "List.Exit#1"));
}

TEST_F(UIEventTest, SeveralTouchesAtOnceAreSeparatePointers) {
    AddImage("Left", 0, 0, 100, 100)->GetEntity()->AddComponent<TapProbe>();
    AddImage("Right", 300, 0, 100, 100)->GetEntity()->AddComponent<TapProbe>();
    TouchDown(0, {50, 50});
    TouchDown(1, {350, 50});
    Step();
    TouchUp(1, {350, 50});
    Step();
    TouchMove(0, {60, 50});
    Step();
    TouchUp(0, {60, 50});
    Step();
    EXPECT_THAT(
        PointerTrace(),
        ElementsAre("Left.Enter#0", "Left.Down#0", "Right.Enter#1", "Right.Down#1", "Right.Up#1",
                    "Right.Click#1", "Right.Exit#1", "Left.Up#0", "Left.Click#0", "Left.Exit#0"));
    EXPECT_EQ(Events().GetPointer(0), nullptr);  // gone with its touch
}

TEST_F(UIEventTest, TheMouseHoversClicksAndDragsWithItsButtons) {
    Probe(AddImage("A", 0, 0, 100, 100));
    Probe(AddImage("B", 200, 0, 100, 100));
    // A touch-only run never hovers anything with the mouse resting at (0, 0).
    Steps(2);
    EXPECT_THAT(PointerTrace(), IsEmpty());
    EXPECT_EQ(Events().GetPointer(-1), nullptr);

    MouseMove({50, 50});
    Step();
    MouseDown({50, 50});
    Step();
    MouseUp({50, 50});
    Step();
    MouseMove({250, 50});
    Step();
    MouseDown({250, 50}, 1);  // the right button is a pointer of its own
    Step();
    MouseUp({250, 50}, 1);
    Step();
    EXPECT_THAT(PointerTrace(),
                ElementsAre("A.Enter#-1", "A.Down#-1", "A.Up#-1", "A.Click#-1", "A.Exit#-1",
                            "B.Enter#-1", "B.Down#-2", "B.Up#-2", "B.Click#-2"));
    EXPECT_TRUE(Events().IsPointerOverUI(-1));
    MouseMove({150, 200});
    Step();
    EXPECT_FALSE(Events().IsPointerOverUI(-1));

    // Quick clicks in a row count up.
    PointerProbe* a = Probe(AddImage("C", 0, 150, 100, 100));
    for (int i = 0; i < 3; ++i) {
        MouseDown({50, 200});
        Step();
        MouseUp({50, 200});
        Step();
    }
    std::vector<int> counts;
    for (size_t i = 0; i < a->events.size(); ++i) {
        if (a->kinds[i] == "Click") counts.push_back(a->events[i].clickCount);
    }
    EXPECT_THAT(counts, ElementsAre(1, 2, 3));
}

TEST_F(UIEventTest, CanvasGroupsFadeAndLetRaysThrough) {
    Entity* outer = Place("Outer", 0, 0, 400, 300);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Entity* inner = Place("Inner", 0, 0, 400, 300, outer);
    CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    UIImage* image = AddImage("White", 0, 0, 100, 100, Color::White(), inner);

    tw::Image frame = Render();
    EXPECT_NEAR(At(frame, 50, 50).r, 64, 2);  // white at a quarter over black
    innerGroup->ignoreParentGroups = true;
    frame = Render();
    EXPECT_NEAR(At(frame, 50, 50).r, 128, 2);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(image->GetEntity()), 0.5f);

    AddImage("Below", 0, 0, 100, 100)->GetEntity()->SetSiblingIndex(0);
    EXPECT_EQ(HitName({50, 50}), "White");
    outer->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitName({50, 50}), "White");  // the inner group ignores the outer one
    innerGroup->ignoreParentGroups = false;
    EXPECT_EQ(HitName({50, 50}), "Below");
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(image->GetEntity()));
    outer->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(image->GetEntity()));
}

TEST_F(UIEventTest, ADownSelectsAndADownElsewhereDeselects) {
    UIImage* a = AddImage("A", 0, 0, 100, 100);
    a->GetEntity()->AddComponent<SelectProbe>();
    AddImage("B", 200, 0, 100, 100);
    Events().SetSelected(a->GetEntity());
    Tap({50, 50});   // on the selected one: it stays
    Tap({250, 50});  // on something that cannot be selected: the selection ends
    EXPECT_THAT(PointerTrace(), ElementsAre("A.Select", "A.Deselect"));
    EXPECT_EQ(Events().GetSelected(), nullptr);
}

TEST_F(UIEventTest, AFailingHandlerIsLoggedAndTheOthersRun) {
    UIImage* a = AddImage("A", 0, 0, 100, 100);
    a->GetEntity()->AddComponent<ThrowingHandler>();
    a->GetEntity()->AddComponent<PointerProbe>();
    LogCapture log;
    Tap({50, 50});
    EXPECT_TRUE(log.Contains("OnPointerDown of ThrowingHandler failed: boom", LogLevel::Error));
    EXPECT_THAT(PointerTrace(),
                ElementsAre("A.Enter#0", "A.Down#0", "A.Up#0", "A.Click#0", "A.Exit#0"));
}

TEST_F(UIEventTest, AHandlerMayDestroyWhatItWasGivenTheEventFor) {
    AddImage("Under", 0, 0, 100, 100)->GetEntity()->AddComponent<TapProbe>();
    AddImage("A", 0, 0, 100, 100)->GetEntity()->AddComponent<DestroyOnDown>();
    TouchDown(0, {50, 50});
    Step();
    TouchUp(0, {50, 50});
    Step();
    // Nothing reached the object below, nothing crashed; from now on it is hit.
    EXPECT_THAT(PointerTrace(), IsEmpty());
    EXPECT_EQ(HitName({50, 50}), "Under");
    Tap({50, 50});
    EXPECT_THAT(PointerTrace(), ElementsAre("Under.Enter#0", "Under.Down#0", "Under.Up#0",
                                            "Under.Click#0", "Under.Exit#0"));
}

}  // namespace
}  // namespace tw::test
