// Hand hints on a 400 x 300 canvas (world positions are screen pixels): the tap hand of
// the game with its animator and clips, frame by frame from appearing to tapping; the
// drag and swipe hands on small animators of the test's own; the hint factory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/clips/Animator.h"
#include "platform/clips/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"
#include "support/UIFixture.h"
#include "ui/DragHandHint.h"
#include "ui/HandHintFactory.h"
#include "ui/SwipeHandHint.h"
#include "ui/TapHandHint.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// A clip of `length` seconds that calls `events` (name at time) and keys nothing else.
std::string ClipJson(float length, const std::vector<std::pair<std::string, float>>& events) {
    // The entries are joined by hand, with a comma only once the list holds something, so no
    // events gives a valid empty array. std::to_string writes six decimals: a time of 0.1 becomes
    // 0.100000.
    std::string list;
    for (const auto& [name, time] : events) {
        list += (list.empty() ? "" : ", ") + std::string(R"({"time": )") + std::to_string(time) +
                R"(, "function": ")" + name + R"("})";
    }
    return R"({"format": "tracewild-clip", "version": 1, "wrapMode": "Once", "length": )" +
           std::to_string(length) +
           R"(, "curves": [{"property": "localScale.z", "keys": [[0, 1]]}], "events": [)" + list +
           "]}";
}

// The fixture holds two kinds of hand. TapHand copies the game's own template with its real clips,
// so that test depends on the shipped timings; Hand builds a bare container, animator and hint on
// the controllers written in SetUp, whose event times are chosen here.
class HandHintTest : public UITest {
protected:
    // The base SetUp comes first because the copies and the written resources all go under dir_,
    // the resource folder of this one test.
    void SetUp() override {
        UITest::SetUp();
        const fs::path from = fs::path(TW_ASSETS_DIR) / "Resources";
        const fs::path to = fs::path(dir_.Path()) / "Resources";
        for (const char* f : {"UI/Hand.png", "UI/Hand.png.meta", "UI/Hint/TapHand.animator.json",
                              "Prefabs/Hints/TapHandHint.template.json"}) {
            // copy_file does not make missing folders, so each parent is made first. This also
            // creates UI/Hint, which the recursive copy of the clip folder below needs as its
            // parent.
            fs::create_directories((to / f).parent_path());
            fs::copy_file(from / f, to / f);
        }
        fs::copy(from / "UI/Hint/TapHand", to / "UI/Hint/TapHand", fs::copy_options::recursive);
        // The drag hand: "Press" presses, "Unpress" lets go.
        WriteResource("Hands/Drag/Press.clip.json", ClipJson(0.2f, {{"Taken", 0.1f}}));
        // UnpressFinished sits exactly at the clip's length, so it belongs to the very last moment
        // of the clip and depends on end events being called.
        WriteResource("Hands/Drag/Release.clip.json",
                      ClipJson(0.2f, {{"VisualUnpressed", 0.1f}, {"UnpressFinished", 0.2f}}));
        WriteResource("Hands/Drag/Idle.clip.json", ClipJson(0.1f, {}));
        // Both transitions start from "*", so a press or a release is taken from whichever state
        // is current, and no transition leads back to Idle. A released hand therefore still
        // reports Releasing later on.
        WriteResource("Hands/Drag.animator.json", R"({"format": "tracewild-animator", "version": 1,
            "triggers": ["Press", "Unpress"], "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Hands/Drag/Idle"},
                       {"name": "Pressing", "clip": "Hands/Drag/Press"},
                       {"name": "Releasing", "clip": "Hands/Drag/Release"}],
            "transitions": [{"from": "*", "to": "Pressing", "trigger": "Press"},
                            {"from": "*", "to": "Releasing", "trigger": "Unpress"}]})");
        WriteResource("Hands/Swipe/Swipe.clip.json", ClipJson(0.5f, {{"Finished", 0.5f}}));
        // This controller has no triggers and no transitions, so hand_swipe can only be entered by
        // its name. Renaming the state here would break the swipe test.
        WriteResource("Hands/Swipe.animator.json", R"({"format": "tracewild-animator",
            "version": 1, "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Hands/Drag/Idle"},
                       {"name": "hand_swipe", "clip": "Hands/Swipe/Swipe"}]})");
    }
    // The pivot is moved to the centre before the frame is stepped, so p names the middle of the
    // 10 x 10 object and its position is settled when the caller gets it.
    Entity* At(const std::string& name, Vector2 p) {
        Entity* e = Place(name, p.x, p.y, 10, 10);
        e->GetRectTransform()->SetPivot({0.5f, 0.5f});
        Step();
        return e;
    }
    TapHandHint* TapHand() {
        const auto* t = E().Assets().Load<Template>("Prefabs/Hints/TapHandHint");
        EXPECT_NE(t, nullptr);
        Entity* copy = Instantiate(t, canvasObject_);
        return copy->GetComponentInChildren<TapHandHint>();
    }
    // A hint of kind T with an animator on the controller at `controller`, inside a
    // container under the canvas.
    template <class T>
    T* Hand(const std::string& controller) {
        // The hint gets a container of its own because the tests read the hand's place from
        // Container() and its turn from the hint's own transform. The animator has its controller
        // before the hint is added, so whatever the hint looks up on being added is there.
        Entity* container = Place("Container", 0, 0, 10, 10);
        Entity* hand = Entity::Create("Hand", container, true);
        auto* animator = hand->AddComponent<Animator>();
        animator->controller = E().Assets().Load<AnimatorController>(controller);
        return hand->AddComponent<T>();
    }
    static Vector2 XY(const Transform* t) {
        const Vector3 p = t->GetPosition();
        return {p.x, p.y};
    }
    static std::string State(HandHintBase* hint) { return hint->Animator->GetCurrentStateName(); }
};

// The expression is evaluated once, and its text is printed on failure so that several checks in
// one test can be told apart. The do-while makes the macro a single statement that is fit for an
// unbraced if or loop.
#define EXPECT_AT(actual, x_, y_)                   \
    do {                                            \
        const Vector2 at_ = (actual);               \
        EXPECT_NEAR(at_.x, (x_), 0.01f) << #actual; \
        EXPECT_NEAR(at_.y, (y_), 0.01f) << #actual; \
    } while (0)

TEST_F(HandHintTest, TheTapHandAppearsGlidesToItsTargetTapsAndFollowsAMovedTargetAtTheNextPlay) {
    TapHandHint* hint = TapHand();
    Entity* target = At("Target", {300, 200});
    Step();
    EXPECT_EQ(State(hint), "hand_Hidden");
    hint->Stop();  // a hidden hand stays hidden
    EXPECT_EQ(State(hint), "hand_Hidden");

    // TargetObject takes precedence over the {0, 0} given to Init: after Play the target reads
    // 300, 200. Play enters hand_Appears and puts the container at its start at once, without
    // waiting for a frame.
    hint->TargetObject = target;
    hint->Init({100, 100}, {0, 0}, 0.5f, false);
    hint->Play();
    EXPECT_TRUE(hint->IsAnimating());
    EXPECT_EQ(State(hint), "hand_Appears");
    EXPECT_AT(XY(hint->Container()), 100, 100);
    EXPECT_AT(hint->TargetPosition, 300, 200);
    // Moving the target while the gesture runs changes nothing now.
    target->GetRectTransform()->SetAnchoredPosition({45, 245});
    // The step counts fit frames of 1/60 s: 0.3 s is 18 frames, and one more lets the event be
    // handled. Only then does the glide exist, hence the check for its storyboard.
    Steps(19);  // Appeared at 0.3 s
    ASSERT_NE(hint->MoveStoryboard(), nullptr);
    Steps(15);  // half way
    // The glide of 0.5 s takes 30 frames, about 6.7 pixels across and 3.3 up in each if it is
    // even. The tolerances of 8 and 4 therefore allow for one frame of slack around the middle,
    // 200, 150.
    const Vector2 half = XY(hint->Container());
    EXPECT_NEAR(half.x, 200, 8);
    EXPECT_NEAR(half.y, 150, 4);
    Steps(16);
    EXPECT_AT(XY(hint->Container()), 300, 200);
    EXPECT_EQ(State(hint), "hand_Taps");
    EXPECT_TRUE(hint->IsAnimating());
    Steps(56);  // Finished at 0.9 s
    EXPECT_FALSE(hint->IsAnimating());
    EXPECT_AT(XY(hint->Container()), 300, 200);  // held on the target

    // The target object was moved to 45, 245 during the first run, and Play is the moment its
    // position is read again.
    hint->Play();
    EXPECT_AT(hint->TargetPosition, 45, 245);
    // At 25 frames the hand has appeared (18 frames) and is early in its glide, so Stop has a
    // running storyboard to drop. The hand goes to hand_Idle here, unlike the hidden hand above,
    // which stays hidden.
    Steps(25);
    hint->Stop();
    EXPECT_FALSE(hint->IsAnimating());
    EXPECT_EQ(hint->MoveStoryboard(), nullptr);
    EXPECT_EQ(State(hint), "hand_Idle");
}

TEST_F(HandHintTest, TheDragHandCarriesTheObjectLetsGoAndBringsItBack) {
    auto* hint = Hand<DragHandHint>("Hands/Drag");
    Entity* object = At("Object", {0, 0});
    std::vector<std::string> calls;
    hint->Onpressed = [&] { calls.push_back("pressed"); };
    hint->Unpressed = [&] { calls.push_back("unpressed"); };
    hint->Stopped = [&] { calls.push_back("stopped"); };
    // The hand is drawn off the carried object by {10, -20}: with the object at 50, 50 the
    // container stands at 60, 30, and at the far end 250, 50 goes with 260, 30.
    hint->Init({50, 50}, {250, 50}, 0.5f, object->GetTransform(), true, 0.25f, {10, -20}, false);
    hint->Play();
    EXPECT_AT(XY(hint->Container()), 60, 30);
    EXPECT_AT(XY(object->GetTransform()), 50, 50);
    Steps(8);  // Taken at 0.1 s
    EXPECT_EQ(calls, std::vector<std::string>{"pressed"});
    // Waiting for the arrival instead of counting frames makes the steps below start from the
    // moment the hand lets go. The limit of 60 frames ends the loop if the hand never arrives, and
    // the next check then fails.
    for (int i = 0; i < 60 && XY(hint->Container()).x < 260; ++i)
        Step();
    EXPECT_AT(XY(hint->Container()), 260, 30);
    EXPECT_AT(XY(object->GetTransform()), 250, 50);
    // 15 frames are 0.25 s, past both release events at 0.1 s and 0.2 s. The hint already counts
    // as finished although the object may still be on its way; 15 frames later it must be back at
    // 50, 50, with the hand left behind.
    Steps(15);  // let go, the object slides back alone
    EXPECT_EQ(State(hint), "Releasing");
    EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "unpressed"}));
    EXPECT_FALSE(hint->IsAnimating());
    Steps(15);
    EXPECT_AT(XY(object->GetTransform()), 50, 50);
    EXPECT_AT(XY(hint->Container()), 260, 30);

    // Disabled in the middle of a drag: stopped.
    calls.clear();
    hint->Play();
    // After 0.25 s Taken has been called and the drag is still running, so disabling must report
    // "stopped" and not "unpressed". Both triggers must be clear, or a leftover one could start a
    // gesture when the hand is enabled again.
    Steps(15);
    hint->GetEntity()->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "stopped"}));
    EXPECT_FALSE(hint->IsAnimating());
    EXPECT_EQ(hint->MovingStoryboard(), nullptr);
    EXPECT_FALSE(hint->Animator->GetTrigger("Press"));
    EXPECT_FALSE(hint->Animator->GetTrigger("Unpress"));
}

TEST_F(HandHintTest, EverySwipeResetsItsTurnBeforeTurningForItsDirection) {
    auto* hint = Hand<SwipeHandHint>("Hands/Swipe");
    struct Case {
        SwipeDirection direction;
        float turn, scaleX;
    };
    // The order matters, since one hint serves all four cases. The turn of 90 must be gone before
    // RightToLeft expects 0, the mirrored scale of -1 before TopToBottom expects 1, and the turn
    // of -90 before LeftToRight expects 0.
    for (const Case c :
         {Case{SwipeDirection::BottomToTop, 90, 1}, Case{SwipeDirection::RightToLeft, 0, -1},
          Case{SwipeDirection::TopToBottom, -90, 1}, Case{SwipeDirection::LeftToRight, 0, 1}}) {
        SCOPED_TRACE(int(c.direction));
        hint->Init({120, 80}, c.direction, false);
        hint->Play();
        EXPECT_AT(XY(hint->Container()), 120, 80);
        EXPECT_EQ(State(hint), "hand_swipe");
        float z = hint->GetTransform()->GetLocalEulerAngles().z;
        // Euler angles may come back between 0 and 360, where a turn of -90 reads 270; taking off
        // 360 gives -90 again.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, c.turn, 0.01f);
        EXPECT_EQ(hint->GetTransform()->GetLocalScale().x, c.scaleX);
        // Finished is called at 0.5 s, which is 30 frames, so 32 leave two to spare.
        Steps(32);
        EXPECT_FALSE(hint->IsAnimating());
    }
    hint->Play();
    hint->Stop();
    EXPECT_EQ(State(hint), "Idle");
}

TEST_F(HandHintTest, TheFactoryCopiesTheContainerOfTheHintOfTheKindAsked) {
    TapHandHint* original = TapHand();
    Entity* factoryObject = Place("Factory", 200, 150, 10, 10);
    auto* factory = factoryObject->AddComponent<HandHintFactory>();
    // The list holds hint components, not containers. The factory must go from the component up to
    // its container and copy that, which is why the parent of the copied hint is checked to hang
    // under the factory object.
    factory->HintsTemplates = {original};
    auto* copy = factory->CreateHint<TapHandHint>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    Entity* container = copy->GetEntity()->GetParent();
    EXPECT_EQ(container->GetParent(), factoryObject);
    const Vector3 local = container->GetTransform()->GetLocalPosition();
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 0);
    // The capture starts just before the request that fails, so the message found in it comes from
    // that call. A kind without a template gives null and a log line that names the kind.
    LogCapture log;
    EXPECT_EQ(factory->CreateHint<SwipeHandHint>(), nullptr);
    EXPECT_TRUE(log.ContainsFragment("no hint template of kind SwipeHandHint"));
}

}  // namespace
}  // namespace tw::test
