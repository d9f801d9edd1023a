// The settings helper over the game's control templates (UI/Settings/...) on a
// 1280 x 800 canvas: rows added in order with the list growing, each control's value
// and change event through posted touches, the radio group over an enumeration, and the
// bad set-ups (no list, no template, a template without its control, a radio group
// without a value or over an enumeration without values).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/DemoSceneTest.h"
#include "navigation/SettingsHelper.h"
#include "navigation/SettingsRedirect.h"
#include "navigation/UIButtonNavigateTo.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "platform/render/Sprite.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Template.h"
#include "ui/SettingsButtonSimple.h"
#include "ui/SettingsCheckbox.h"
#include "ui/SettingsRadioButtonGroup.h"
#include "ui/SettingsSlider.h"
#include "ui/SettingsTitle.h"
#include "ui/UIButtonSimple.h"

namespace tw {

// The registered names become the radio rows' labels, and the values 0, 1 and 2 match the row
// order, so the tests can use one number for a value, its label and its toggle. Three values give
// a first, a middle and a last row.
enum class Difficulty { Gentle = 0, Usual = 1, Brisk = 2 };
TW_DECLARE_ENUM(Difficulty)
TW_REGISTER_ENUM(Difficulty, {"Gentle", 0}, {"Usual", 1}, {"Brisk", 2})
enum class OnlyOne { Alone = 0 };
TW_DECLARE_ENUM(OnlyOne)
TW_REGISTER_ENUM(OnlyOne, {"Alone", 0})

namespace test {
namespace {

// Builds a canvas with an empty list and a settings helper whose entity is still inactive. A test
// may change the helper's templates first, then calls Activate, adds controls and steps a frame so
// that they start and are laid out before it taps or reads them.
class SettingsControlsTest : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        Entity* canvas = Entity::Create("Canvas", nullptr, true);  // a rect transform
        canvas->AddComponent<Canvas>();
        list_ = Entity::Create("List", canvas, true);
        RectTransform* r = list_->GetRectTransform();
        // Both anchors and the pivot sit on the canvas's top left corner, so the size delta is the
        // list's real size and added height extends it downwards. The starting height of 100 is
        // part of the totals expected below.
        r->SetAnchorMin({0, 1});
        r->SetAnchorMax({0, 1});
        r->SetPivot({0, 1});
        r->SetSizeDelta({900, 100});
        list_->AddComponent<VerticalLayoutGroup>();
        // Inactive until the templates are in, so the helper maps them on creation.
        Entity* host = Entity::Create("Settings", canvas, true);
        host->SetActive(false);
        helper_ = host->AddComponent<SettingsHelper>();
        helper_->SettingsList = list_;
        helper_->CheckboxTemplate = Load("Checkbox");
        helper_->SliderTemplate = Load("Slider");
        helper_->TitleTemplate = Load("Title");
        helper_->RedirectTemplate = Load("Redirect");
        helper_->RadioButtonsGroupTemplate = Load("RadioButtonsGroup");
        helper_->ButtonSimpleTemplate = Load("ButtonSimple");
    }
    // A missing template is a non-fatal failure that names it; the null goes on to the helper and
    // the set-up continues.
    Entity* Load(const std::string& name) {
        const Template* t = E().Assets().Load<Template>("UI/Settings/" + name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->GetRoot() : nullptr;
    }
    // Template changes belong before this call, because the helper maps its templates when it is
    // created.
    void Activate() { helper_->GetEntity()->SetActive(true); }

    // Corners 0 and 2 are diagonal opposites, so their average is the centre. The result is only
    // as current as the last layout, so a new row needs a frame before it is tapped.
    static Vector2 Centre(Entity* e) {
        Vector3 c[4];
        e->GetRectTransform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Screen points with y from the bottom (the canvas's world space).
    void Post(InputEventType type, Vector2 p) {
        // Touch events count y from the top: on the 800-high screen a point 700 up is posted as y
        // 100.
        Input::Post(InputEvent::Touch(type, 0, {p.x, float(kHeight) - p.y}));
        // One frame for each event, so a press and its release are never handled in the same
        // frame.
        Step();
    }
    // The point is taken once, so the release lands where the press did even if the frame between
    // them moves the entity.
    void TapOn(Entity* e) {
        const Vector2 p = Centre(e);
        Post(InputEventType::TouchDown, p);
        Post(InputEventType::TouchUp, p);
    }
    float ListHeight() const { return list_->GetRectTransform()->GetRect().height; }

    Entity* list_ = nullptr;
    SettingsHelper* helper_ = nullptr;
};

TEST_F(SettingsControlsTest, RowsAreNamedInOrderAndTheListGrowsByTheirHeights) {
    Activate();
    ASSERT_NE(helper_->AddControl<SettingsTitle>(), nullptr);
    ASSERT_NE(helper_->AddControl<SettingsCheckbox>(), nullptr);
    ASSERT_NE(helper_->AddControl<SettingsSlider>(), nullptr);
    std::vector<std::string> names;
    for (const Ref<Entity>& row : helper_->Controls())
        names.push_back(row->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"0.Title", "1.Checkbox", "2.Slider"}));
    // The three rows add 80 + 92 + 120 = 292 to the initial 100, giving 392. The helper's own
    // figure and the list's rectangle must agree, and both are read without a step, so AddControl
    // itself has to grow the list.
    EXPECT_FLOAT_EQ(helper_->Height(), 100 + 80 + 92 + 120);
    EXPECT_FLOAT_EQ(ListHeight(), 100 + 80 + 92 + 120);
    EXPECT_EQ(list_->ChildCount(), 3u);
}

TEST_F(SettingsControlsTest, ACheckboxShowsItsStartingValueAndATapNotifiesTheNewOne) {
    Activate();
    SettingsCheckbox* box = helper_->AddControl<SettingsCheckbox>();
    ASSERT_NE(box, nullptr);
    std::vector<bool> changes;
    box->InitValue(true);
    box->SetLabel("Music");
    // The handler is in place before the first frame, so a notification sent while the control
    // starts up would show in the list of changes.
    box->OnChange.Add([&](bool v) { changes.push_back(v); });
    Step();
    EXPECT_TRUE(box->Toggle->GetIsOn());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(box->Text->text, "Music");

    TapOn(box->GetEntity());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    EXPECT_FALSE(box->Value());
    TapOn(box->GetEntity());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    box->SetValue(false);  // set in code: notified as well
    EXPECT_EQ(changes.back(), false);
}

TEST_F(SettingsControlsTest, ASliderFollowsTheFingerAndReportsEachValue) {
    Activate();
    SettingsSlider* slider = helper_->AddControl<SettingsSlider>();
    ASSERT_NE(slider, nullptr);
    slider->SetMax(10);
    slider->SetMin(2);
    EXPECT_EQ(slider->Max(), 10);
    EXPECT_EQ(slider->Min(), 2);
    // Written to the inner slider directly, which shows that Max reads the live value rather than
    // a number kept by SetMax.
    slider->Slider->maxValue = 9.9f;
    EXPECT_EQ(slider->Max(), 9);  // truncated
    // Puts the range back to 2..10, which the touches at both ends rely on.
    slider->SetMax(10);
    slider->InitValue(4);
    std::vector<float> changes;
    slider->OnChange.Add([&](float v) { changes.push_back(v); });
    Step();
    EXPECT_FLOAT_EQ(slider->Slider->GetValue(), 4);
    EXPECT_TRUE(changes.empty());

    Vector3 c[4];
    slider->Slider->GetEntity()->GetRectTransform()->GetWorldCorners(c);
    const float y = (c[0].y + c[2].y) / 2;
    // One unit inside the edge, so the touch still hits the slider. The tolerance of 0.1 is an
    // eightieth of the range of 8 and leaves room for that unit.
    Post(InputEventType::TouchDown, {c[2].x - 1, y});  // the right end: the maximum
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 10, 0.1f);
    Post(InputEventType::TouchMove, {c[0].x + 1, y});  // dragged to the left end
    EXPECT_NEAR(changes.back(), 2, 0.1f);
    Post(InputEventType::TouchUp, {c[0].x + 1, y});
    EXPECT_NEAR(slider->Value(), 2, 0.1f);
}

TEST_F(SettingsControlsTest, ARadioGroupOffersTheEnumerationAndAlwaysKeepsOneOn) {
    Activate();
    SettingsRadioButtonGroup* group = helper_->AddControl<SettingsRadioButtonGroup>();
    ASSERT_NE(group, nullptr);
    // Value, label and title are all set before the first step, after which the rows are expected
    // to exist. The replaced label shows up in the third row's name, "3. Quick"; the number in
    // front is the position counted from 1.
    group->InitValue(SettingsEnumValue::Of(Difficulty::Usual));
    group->RadiobuttonsLabels[2] = "Quick";
    group->SetTitle("Pace");
    int notified = 0;
    group->OnChange.Add([&](const std::optional<SettingsEnumValue>&) { ++notified; });
    // Opened before the rows are built and kept for the whole test, since the toggle's message is
    // looked up after the first tap.
    LogCapture log;
    Step();
    Entity* rows = group->ContentList.Get();
    ASSERT_EQ(rows->ChildCount(), 3u);
    EXPECT_EQ(rows->GetChild(0)->GetName(), "1. Gentle");
    EXPECT_EQ(rows->GetChild(1)->GetName(), "2. Usual");
    EXPECT_EQ(rows->GetChild(2)->GetName(), "3. Quick");
    EXPECT_EQ(rows->GetChild(0)->FindChild("Background")->GetComponent<UIImage>()->GetSprite(),
              group->RadiobuttonTopBackground.Get());
    EXPECT_EQ(rows->GetChild(2)->FindChild("Background")->GetComponent<UIImage>()->GetSprite(),
              group->RadiobuttonBotomBackground.Get());
    // The border asks for 100 plus 90 for each row, so 370 for three values.
    EXPECT_FLOAT_EQ(group->Border->preferredHeight, 100 + 3 * 90);
    EXPECT_EQ(group->ChosenValue()->As<Difficulty>(), Difficulty::Usual);
    Step();  // the layout places the rows

    // Looks the toggle up afresh on each call; at() throws if the group has made no toggle for
    // that value.
    auto toggle = [&](int i) { return group->ValueToggles().at(i).Get(); };
    TapOn(toggle(0)->GetEntity());
    EXPECT_TRUE(toggle(0)->GetIsOn());
    EXPECT_FALSE(toggle(1)->GetIsOn());
    EXPECT_EQ(group->ChosenValue()->As<Difficulty>(), Difficulty::Gentle);
    EXPECT_TRUE(log.ContainsFragment("@@@@@True True Toggle"));

    TapOn(toggle(0)->GetEntity());  // the chosen one again: it stays on
    EXPECT_TRUE(toggle(0)->GetIsOn());
    EXPECT_FALSE(toggle(1)->GetIsOn() || toggle(2)->GetIsOn());
    EXPECT_EQ(notified, 0);  // the group reports nothing itself
    // Value keeps what InitValue gave it, while ChosenValue follows the taps: here Usual against
    // Gentle. Code that wants the player's choice has to read ChosenValue.
    EXPECT_EQ(group->Value()->As<Difficulty>(), Difficulty::Usual);
}

// The only row is both first and last, and the top background must win over the bottom one.
TEST_F(SettingsControlsTest, ARadioGroupOfOneValueShowsOneRowWithTheTopBackground) {
    Activate();
    SettingsRadioButtonGroup* group = helper_->AddControl<SettingsRadioButtonGroup>();
    group->InitValue(SettingsEnumValue::Of(OnlyOne::Alone));
    Step();
    Entity* rows = group->ContentList.Get();
    ASSERT_EQ(rows->ChildCount(), 1u);
    EXPECT_EQ(rows->GetChild(0)->GetName(), "1. Alone");
    EXPECT_EQ(rows->GetChild(0)->FindChild("Background")->GetComponent<UIImage>()->GetSprite(),
              group->RadiobuttonTopBackground.Get());
    EXPECT_TRUE(group->ValueToggles().at(0)->GetIsOn());
}

TEST_F(SettingsControlsTest, ARedirectHandsItsPageToItsButtonAndASimpleButtonClicks) {
    Activate();
    SettingsRedirect* redirect = helper_->AddControl<SettingsRedirect>();
    SettingsButtonSimple* button = helper_->AddControl<SettingsButtonSimple>();
    ASSERT_TRUE(redirect && button);
    // Set on the redirect before its first frame; after the step the button must hold the same
    // page. The redirect is not tapped, so no navigation starts.
    redirect->TargetPage.SceneGuid = "page-somewhere";
    redirect->SetLabel("Somewhere");
    int clicks = 0;
    button->UiButtonSimple->Click.Add([&](Object*) { ++clicks; });
    Step();
    EXPECT_EQ(redirect->ButtonNavigateTo->TargetPage.SceneGuid, "page-somewhere");
    EXPECT_EQ(redirect->Label(), "Somewhere");
    TapOn(button->UiButtonSimple->GetEntity());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SettingsControlsTest, BadSetUpsAreLoggedAndAddNothing) {
    // Both templates are spoilt before Activate, while the helper has not mapped them yet.
    helper_->ButtonSimpleTemplate = nullptr;
    helper_->SliderTemplate = helper_->TitleTemplate;  // a template without its control
    Activate();
    {
        // Each case has its own capture, so a message from an earlier one cannot satisfy a later
        // check.
        LogCapture log;
        EXPECT_EQ(helper_->AddControl<SettingsButtonSimple>(), nullptr);
        EXPECT_TRUE(log.Contains("No good prefab for specified type.", LogLevel::Error));
        EXPECT_EQ(helper_->Controls().size(), 0u);
    }
    {
        LogCapture log;
        EXPECT_EQ(helper_->AddControl<SettingsSlider>(), nullptr);
        // The row takes its name from the template used, not from the control asked for. Its index
        // is 0 because the failed button before it added no row. AddControl returns null here
        // although the row stays, so a null result does not mean an unchanged list.
        EXPECT_TRUE(log.ContainsFragment("SettingsSlider is missing on 0.Title"));
        EXPECT_EQ(helper_->Controls().size(), 1u);  // kept and laid out
    }
    {
        LogCapture log;
        // This group never gets a value, the next gets an enumeration without entries, and the
        // last a value that names no enumeration.
        SettingsRadioButtonGroup* none = helper_->AddControl<SettingsRadioButtonGroup>();
        SettingsRadioButtonGroup* empty = helper_->AddControl<SettingsRadioButtonGroup>();
        // Static because the value holds its address and the group outlives this block.
        static const EnumInfo kNothing{"Nothing", {}};
        empty->InitValue(SettingsEnumValue{&kNothing, 0});
        SettingsRadioButtonGroup* notEnum = helper_->AddControl<SettingsRadioButtonGroup>();
        notEnum->InitValue(SettingsEnumValue{});
        Step();
        EXPECT_TRUE(
            log.Contains("Value of SettingsRadioButtonGroup can not be null.", LogLevel::Error));
        EXPECT_TRUE(log.Contains("Value.GetType() of SettingsRadioButtonGroup must be Enum.",
                                 LogLevel::Error));
        EXPECT_TRUE(log.ContainsFragment("the enumeration Nothing has no values"));
        // All three groups exist as controls but must have built no rows.
        for (auto* g : {none, empty, notEnum})
            EXPECT_EQ(g->ContentList->ChildCount(), 0u);
    }
    // Cleared after activation and still noticed, so the helper checks the list on each
    // AddControl, unlike the templates it maps once.
    helper_->SettingsList = nullptr;
    LogCapture log;
    EXPECT_EQ(helper_->AddControl<SettingsTitle>(), nullptr);
    EXPECT_TRUE(log.Contains("Can`t find SettingsList.", LogLevel::Error));
}

}  // namespace
}  // namespace test
}  // namespace tw
