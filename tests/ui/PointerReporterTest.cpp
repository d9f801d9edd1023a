// The pointer reporter: touches and the mouse folded into per-frame sample lists for one
// screen panel, driven by injected device events and stepped frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/gui/Canvas.h"
#include "platform/scene/Entity.h"
#include "platform/display/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/RectTransform.h"
#include "support/ScreenTest.h"
#include "ui/PointerManipulationReporter.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Screen 400 x 300; the panel is the left half.
class PointerReporterTest : public ScreenTest<400, 300> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Entity* canvas = Entity::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        Entity* panel = Entity::Create("Panel", canvas, true);
        RectTransform* r = panel->GetRectTransform();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0.5f, 1});
        r->SetSizeDelta({0, 0});
        reporter_ = panel->AddComponent<PointerManipulationReporter>();
        reporter_->Manipulated.Add([this](Object* sender, const PointerList& list) {
            EXPECT_EQ(sender, reporter_);
            reports_.push_back(Describe(list));
        });
    }
    static std::string Describe(const PointerList& list) {
        if (list.empty()) return "[]";
        std::ostringstream s;
        for (const Pointer& p : list) {
            if (s.tellp() > 0) s << ' ';
            s << "DUM"[static_cast<int>(p.Action())] << p.Id() << '@' << p.Position().x << ',' << p.Position().y
              << " d" << p.Delta().x << ',' << p.Delta().y;
        }
        return s.str();
    }
    // Frame positions use the bottom-left origin; devices report top-left.
    static void Finger(InputEventType type, int id, float x, float y) {
        Input::Post(InputEvent::Touch(type, id, {x, 300 - y}));
    }
    static void Mouse(InputEventType type, float x, float y) { Input::Post(InputEvent::Mouse(type, {x, 300 - y})); }
    // One frame; returns what was reported in it.
    std::vector<std::string> Frame() {
        reports_.clear();
        Step();
        return reports_;
    }

    PointerManipulationReporter* reporter_ = nullptr;
    std::vector<std::string> reports_;
};

TEST_F(PointerReporterTest, TouchOutsideIsIgnoredAndSlidingOutEndsWithOneEmptyReport) {
    Frame();
    Finger(InputEventType::TouchDown, 1, 300, 100);  // right half: outside
    EXPECT_THAT(Frame(), IsEmpty());
    Finger(InputEventType::TouchUp, 1, 300, 100);
    Frame();

    Finger(InputEventType::TouchDown, 2, 50, 100);
    EXPECT_THAT(Frame(), ElementsAre("D2@50,100 d0,0"));
    Finger(InputEventType::TouchMove, 2, 80, 110);
    EXPECT_THAT(Frame(), ElementsAre("M2@80,110 d30,10"));
    EXPECT_THAT(Frame(), ElementsAre("M2@80,110 d0,0"));  // stationary: a move with no delta
    Finger(InputEventType::TouchMove, 2, 250, 110);      // out of the panel: no up sample
    EXPECT_THAT(Frame(), ElementsAre("[]"));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PointerReporterTest, TouchWinsOverTheMouse) {
    Frame();
    Mouse(InputEventType::MouseDown, 20, 20);
    Finger(InputEventType::TouchDown, 4, 60, 60);
    EXPECT_THAT(Frame(), ElementsAre("D4@60,60 d0,0"));
    Finger(InputEventType::TouchUp, 4, 60, 60);
    EXPECT_THAT(Frame(), ElementsAre("U4@60,60 d0,0"));
    // No touch inside any more: now the held mouse is seen, starting its press.
    EXPECT_THAT(Frame(), ElementsAre("D-1@20,20 d0,0"));
}

TEST_F(PointerReporterTest, MousePressDragAndRelease) {
    Frame();
    Mouse(InputEventType::MouseDown, 300, 50);  // outside
    EXPECT_THAT(Frame(), IsEmpty());
    Mouse(InputEventType::MouseMove, 150, 50);  // dragged in
    EXPECT_THAT(Frame(), ElementsAre("D-1@150,50 d0,0"));
    Mouse(InputEventType::MouseMove, 140, 60);
    EXPECT_THAT(Frame(), ElementsAre("M-1@140,60 d-10,10"));
    EXPECT_THAT(Frame(), ElementsAre("M-1@140,60 d0,0"));
    Mouse(InputEventType::MouseMove, 350, 60);  // dragged out while held: the press ends
    EXPECT_THAT(Frame(), ElementsAre("U-1@350,60 d0,0"));
    EXPECT_THAT(Frame(), ElementsAre("[]"));
    EXPECT_THAT(Frame(), IsEmpty());
    Mouse(InputEventType::MouseMove, 100, 60);  // back in, still held: a new press
    EXPECT_THAT(Frame(), ElementsAre("D-1@100,60 d0,0"));
    Mouse(InputEventType::MouseUp, 100, 60);
    EXPECT_THAT(Frame(), ElementsAre("U-1@100,60 d0,0"));
    EXPECT_THAT(Frame(), ElementsAre("[]"));
    EXPECT_THAT(Frame(), IsEmpty());

    // Released outside after dragging out: nothing more (the press already ended).
    Mouse(InputEventType::MouseDown, 50, 50);
    Frame();
    Mouse(InputEventType::MouseMove, 350, 50);
    EXPECT_THAT(Frame(), ElementsAre("U-1@350,50 d0,0"));
    Mouse(InputEventType::MouseUp, 350, 50);
    EXPECT_THAT(Frame(), ElementsAre("[]"));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PointerReporterTest, DisabledReportsNothingAndNoPanelIsLogged) {
    Frame();
    reporter_->SetEnabled(false);
    Mouse(InputEventType::MouseDown, 50, 50);
    EXPECT_THAT(Frame(), IsEmpty());

    LogCapture log;
    auto* lost = Entity::Create("NoPanel")->AddComponent<PointerManipulationReporter>();
    int calls = 0;
    lost->Manipulated.Add([&](Object*, const PointerList&) { ++calls; });
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("Can not find drag and drop panel.", LogLevel::Error));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tw::test
