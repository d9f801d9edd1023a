// The controls and layout: canvas scaler factors, button looks and clicks, toggles in
// groups, sliders under drags, input field editing, layout elements and the vertical
// layout group, operation calls from designer data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/display/Screen.h"
#include "platform/display/ScreenKeyboard.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/InputField.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/ToggleGroup.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "platform/scene/Operations.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/UIFixture.h"

namespace tw::test {

// Operations for designer call lists.
class CallTarget final : public Component {
    TW_OBJECT(CallTarget, Component)
public:
    std::vector<std::string> calls;
    void Poke() { calls.push_back("Poke"); }
    void Flag(bool on) { calls.push_back(on ? "Flag true" : "Flag false"); }
    void Amount(float v) { calls.push_back("Amount " + std::to_string(static_cast<int>(v))); }
    void Name(const std::string& s) { calls.push_back("Name " + s); }
};

}  // namespace tw::test

namespace tw {
using test::CallTarget;
TW_REGISTER_TYPE(CallTarget) {}
TW_REGISTER_OPERATION(CallTarget, Poke)
TW_REGISTER_OPERATION(CallTarget, Flag)
TW_REGISTER_OPERATION(CallTarget, Amount)
TW_REGISTER_OPERATION(CallTarget, Name)
}  // namespace tw

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UIWidgetTest : public UITest {
protected:
    CallTarget* Target() {
        if (!target_) target_ = Entity::Create("Target")->AddComponent<CallTarget>();
        return target_;
    }
    CallTarget* target_ = nullptr;
};

// ---- canvas scaler ----

TEST_F(UIWidgetTest, TheScalerFitsTheReferenceResolutionToTheScreen) {
    CanvasScaler* scaler = canvasObject_->AddComponent<CanvasScaler>();
    EXPECT_EQ(scaler->referenceResolution, Vector2(2048, 1536));
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float match, factor;
    };
    const Case cases[] = {
        // 1280 x 800: width ratio 0.625, height ratio 0.5208.
        {1280, 800, ScreenMatchMode::MatchWidthOrHeight, 0, 0.625f},
        {1280, 800, ScreenMatchMode::MatchWidthOrHeight, 1, 0.520833f},
        {1280, 800, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.570544f},
        {1280, 800, ScreenMatchMode::Expand, 0, 0.520833f},
        {1280, 800, ScreenMatchMode::Shrink, 0, 0.625f},
        // The reference itself.
        {2048, 1536, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},
        {2048, 1536, ScreenMatchMode::Expand, 0, 1},
        // Portrait 1080 x 1920: width ratio 0.5273, height ratio 1.25.
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 0, 0.527344f},
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.811899f},
        {1080, 1920, ScreenMatchMode::Expand, 0, 0.527344f},
        {1080, 1920, ScreenMatchMode::Shrink, 0, 1.25f},
    };
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.w, c.h), c.factor, 1e-5)
            << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << " match " << c.match;
    }
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1080, 1920), 1.5f);
}

TEST_F(UIWidgetTest, TheCanvasTakesTheFactorAndFollowsResizes) {
    CanvasScaler* scaler = canvasObject_->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {800, 600};  // the screen is 400 x 300
    scaler->matchWidthOrHeight = 0.5f;
    scaler->Refresh();
    EXPECT_FLOAT_EQ(canvas_->GetScaleFactor(), 0.5f);
    EXPECT_EQ(canvasObject_->GetRectTransform()->GetRect().Size(), Vector2(800, 600));

    // A layout made for the reference keeps its place on the screen.
    UIImage* corner = AddImage("Corner", 400, 300, 400, 300);
    Vector3 c[4];
    corner->GetRectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 200, 1e-3);
    EXPECT_NEAR(c[2].y, 300, 1e-3);

    Input::Post(InputEvent::Resize(1600, 600));  // twice as wide, twice as high
    Step();
    EXPECT_NEAR(canvas_->GetScaleFactor(), 1.41421f, 1e-4);  // 2 ^ lerp(log2 2, log2 1, 0.5)
    // Fonts follow the factor: 20 canvas units become 28 pixels.
    CopyFonts();
    UIText* t = Place("Text", 0, 0, 200, 50)->AddComponent<UIText>();
    t->text = "Hi";
    t->fontSize = 20;
    ASSERT_TRUE(t->UpdateLayout());
    EXPECT_EQ(t->Layout().lineHeight > 0, true);
    EXPECT_NEAR(t->PixelScale(), 1.41421f, 1e-4);

    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas_->GetScaleFactor(), 1);
}

// ---- images ----

TEST_F(UIWidgetTest, ImagesTakeTheirSpritesSizeAndDrawSimpleSlicedAndFilled) {
    UIImage* image = AddImage("Native", 0, 0, 10, 10);
    Texture* wide = Texture::Create(64, 32);
    image->sprite = Sprite::Create(wide, Rect(0, 0, 64, 32));
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), Vector2(64, 32));
    // 200 sprite pixels per unit, or a canvas made for 50: half the size.
    canvasObject_->AddComponent<CanvasScaler>()->referencePixelsPerUnit = 50;
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), Vector2(32, 16));
    Destroy(image->GetEntity());

    // A 30 x 30 sprite: a red ring 10 texels wide around a green centre.
    Texture* ring = Texture::Create(30, 30);
    ring->SetFilterMode(FilterMode::Point);
    ring->Fill(Color::Red());
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x)
            ring->SetPixel(x, y, Color::Green());
    }
    Sprite* ringSprite = Sprite::Create(ring, Rect(0, 0, 30, 30));
    canvasObject_->GetComponent<CanvasScaler>()->referencePixelsPerUnit = 100;
    canvasObject_->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    canvasObject_->GetComponent<CanvasScaler>()->Refresh();
    UIImage* sliced = AddImage("Sliced", 0, 0, 100, 50);
    sliced->sprite = ringSprite;
    sliced->type = ImageType::Sliced;
    sliced->sliceBorder = {10, 10, 10, 10};
    sliced->pixelsPerUnitMultiplier = 2;  // borders of 5 pixels

    UIImage* filled = AddImage("Filled", 200, 0, 100, 100, Color::Blue());
    filled->type = ImageType::Filled;
    filled->fillOrigin = 1;  // from the right
    filled->fillAmount = 0.25f;

    Sprite* flat = SolidSprite(Color::White(), 20, 10);
    UIImage* kept = AddImage("Kept", 0, 150, 100, 100);
    kept->sprite = flat;
    kept->preserveAspect = true;

    tw::Image frame = Render();
    auto red = [&](int x, int y) { return At(frame, x, y).r > 200 && At(frame, x, y).g < 50; };
    auto green = [&](int x, int y) { return At(frame, x, y).g > 200 && At(frame, x, y).r < 50; };
    EXPECT_TRUE(red(2, 25));    // the left border
    EXPECT_TRUE(red(97, 47));   // a corner
    EXPECT_TRUE(red(50, 2));    // the bottom border
    EXPECT_TRUE(green(7, 25));  // the centre, stretched to the borders
    EXPECT_TRUE(green(92, 42));
    EXPECT_EQ(At(frame, 240, 50).b, 0);  // the left three quarters are not filled
    EXPECT_GT(At(frame, 290, 50).b, 200);
    // 100 x 50, placed by the pivot: at the bottom of the square, then in its middle.
    EXPECT_GT(At(frame, 50, 155).r, 200);
    EXPECT_EQ(At(frame, 50, 205).r, 0);
    kept->GetRectTransform()->SetPivot({0.5f, 0.5f});
    kept->GetRectTransform()->SetAnchoredPosition({50, 200});
    frame = Render();
    EXPECT_EQ(At(frame, 50, 170).r, 0);
    EXPECT_GT(At(frame, 50, 180).r, 200);
    EXPECT_GT(At(frame, 50, 220).r, 200);
    EXPECT_EQ(At(frame, 50, 230).r, 0);
}

// ---- button ----

TEST_F(UIWidgetTest, AButtonSwapsSpritesWithItsStateAndClicks) {
    UIImage* image = AddImage("Play", 100, 100, 100, 50);
    Sprite* normal = SolidSprite(Color::White());
    Sprite* over = SolidSprite(Color::Green());
    Sprite* down = SolidSprite(Color::Red());
    Sprite* chosen = SolidSprite(Color::Blue());
    Sprite* off = SolidSprite(Color(0.5f, 0.5f, 0.5f));
    image->sprite = normal;
    Button* button = image->GetEntity()->AddComponent<Button>();
    button->transition = Transition::SpriteSwap;
    button->spriteState = {over, down, chosen, off};
    button->onClick = {{Target(), "Poke"}};
    int clicks = 0;
    button->Click.Add([&clicks] { ++clicks; });

    auto shows = [&](Sprite* s) { return image->ActiveSprite() == s; };
    Step();
    EXPECT_TRUE(shows(normal));
    MouseMove({150, 125});
    Step();
    EXPECT_TRUE(shows(over));
    EXPECT_EQ(button->CurrentState(), SelectionState::Highlighted);
    MouseDown({150, 125});
    Step();
    EXPECT_TRUE(shows(down));
    MouseMove({300, 125});  // pressed but off the button: not the pressed look
    Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Selected);
    EXPECT_TRUE(shows(chosen));
    MouseMove({150, 125});
    Step();
    MouseUp({150, 125});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Target()->calls, ElementsAre("Poke"));
    EXPECT_EQ(image->sprite.Get(), normal);  // the image's own sprite is never replaced

    // Not interactable, by its switch or a canvas group: the disabled look, no clicks.
    button->interactable = false;
    Step();
    EXPECT_TRUE(shows(off));
    MouseDown({150, 125});
    Step();
    MouseUp({150, 125});
    Step();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    canvasObject_->AddComponent<CanvasGroup>()->interactable = false;
    Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    button->PerformClick();
    EXPECT_EQ(clicks, 1);

    // Disabled, the control leaves the image as it is.
    canvasObject_->GetComponent<CanvasGroup>()->interactable = true;
    button->SetEnabled(false);
    EXPECT_TRUE(shows(normal));
}

TEST_F(UIWidgetTest, AClickHandlerMayDestroyItsButton) {
    Button* button = AddImage("Once", 0, 0, 50, 50)->GetEntity()->AddComponent<Button>();
    button->Click.Add([button] { DestroyImmediate(button->GetEntity()); });
    button->onClick = {{Target(), "Poke"}};
    button->PerformClick();  // outside a frame: the calls still run on live memory
    EXPECT_THAT(Target()->calls, ElementsAre("Poke"));
    EXPECT_EQ(Events().Raycast({25, 25}).IsValid(), false);
}

TEST_F(UIWidgetTest, AColourTintFadesOverItsDuration) {
    UIImage* image = AddImage("Tinted", 0, 0, 100, 100);
    Button* button = image->GetEntity()->AddComponent<Button>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.fadeDuration = 0.1f;
    Step(0.05);
    TouchDown(0, {50, 50});
    Step(0.05);  // the fade's first step is the frame of the press
    EXPECT_NEAR(image->GetTint().r, 0.75f, 1e-3);
    Step(0.05);
    EXPECT_NEAR(image->GetTint().r, 0.5f, 1e-3);
    Step(0.05);
    EXPECT_NEAR(image->DrawColor().r, 0.5f, 1e-3);
}

// ---- toggles ----

TEST_F(UIWidgetTest, AToggleFlipsOnClickAndShowsItsGraphic) {
    UIImage* box = AddImage("Box", 0, 0, 50, 50);
    UIImage* check = AddImage("Check", 0, 0, 50, 50, Color::Green(), box->GetEntity());
    check->raycastTarget = false;
    Toggle* toggle = box->GetEntity()->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->onValueChanged = {{Target(), "Flag"}};
    std::vector<bool> seen;
    toggle->ValueChanged.Add([&seen](bool on) { seen.push_back(on); });
    Step();
    EXPECT_FALSE(check->IsEnabled());
    Tap({25, 25});
    EXPECT_TRUE(toggle->GetIsOn());
    EXPECT_TRUE(check->IsEnabled());
    Tap({25, 25});
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no notice
    EXPECT_THAT(seen, ElementsAre(true, false));
    EXPECT_THAT(Target()->calls, ElementsAre("Flag true", "Flag false"));
}

TEST_F(UIWidgetTest, AToggleGroupKeepsOneOnOrAllowsAllOff) {
    Entity* groupObject = Place("Group", 0, 0, 400, 100);
    ToggleGroup* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        UIImage* image =
            AddImage("T" + std::to_string(i), i * 100.0f, 0, 80, 80, Color::White(), groupObject);
        Toggle* t = image->GetEntity()->AddComponent<Toggle>();
        t->isOn = i > 0;  // two on at the start
        t->SetGroup(group);
        t->ValueChanged.Add(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    // Joining one by one: each toggle that is on switched the others off.
    EXPECT_THAT(log, ElementsAre("1 off"));
    log.clear();
    auto on = [&] {
        std::string s;
        for (Toggle* t : toggles)
            s += t->GetIsOn() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(on(), "001");

    Tap({40, 40});  // switching another on switches the one that was on off
    EXPECT_EQ(on(), "100");
    EXPECT_THAT(log, ElementsAre("0 on", "2 off"));
    log.clear();
    Tap({40, 40});  // the last one on cannot be switched off
    EXPECT_EQ(on(), "100");
    EXPECT_THAT(log, IsEmpty());
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(on(), "100");

    group->allowSwitchOff = true;
    Tap({40, 40});
    EXPECT_EQ(on(), "000");
    EXPECT_FALSE(group->AnyTogglesOn());
    group->allowSwitchOff = false;
    group->EnsureValidState();  // none on and none allowed: the first goes on
    EXPECT_EQ(on(), "100");
    group->SetAllTogglesOff(false);
    EXPECT_EQ(on(), "000");

    // A toggle that leaves the group is free again.
    toggles[2]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(on(), "011");
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

// ---- slider ----

class SliderTest : public UIWidgetTest {
protected:
    void SetUp() override {
        UIWidgetTest::SetUp();
        // A 200-pixel track from x 100 to 300, a 20-pixel handle on a handle area that
        // covers the track.
        UIImage* back = AddImage("Slider", 100, 100, 200, 40);
        slider_ = back->GetEntity()->AddComponent<Slider>();
        Entity* fillArea = Place("FillArea", 0, 0, 200, 40, back->GetEntity());
        fill_ = Place("Fill", 0, 0, 0, 0, fillArea)->GetRectTransform();
        fill_->GetEntity()->AddComponent<UIImage>();
        Entity* handleArea = Place("HandleArea", 0, 0, 200, 40, back->GetEntity());
        handle_ = Place("Handle", 0, 0, 20, 0, handleArea)->GetRectTransform();
        handle_->SetAnchorMax({0, 1});  // as high as the track
        handle_->SetPivot({0.5f, 0.5f});
        handle_->SetAnchoredPosition({0, 0});
        handle_->GetEntity()->AddComponent<UIImage>();
        slider_->fillRect = fill_;
        slider_->handleRect = handle_;
        slider_->ValueChanged.Add([this](float v) { values_.push_back(v); });
        slider_->UpdateVisuals();
    }
    void Drag(std::vector<float> xs) {
        TouchDown(0, {xs[0], 120});
        Step();
        for (size_t i = 1; i < xs.size(); ++i) {
            TouchMove(0, {xs[i], 120});
            Step();
        }
        TouchUp(0, {xs.back(), 120});
        Step();
    }
    Slider* slider_ = nullptr;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    std::vector<float> values_;
};

TEST_F(SliderTest, TheValueFollowsThePressAndTheDrag) {
    Drag({150, 155, 250, 400, 20});
    // The press jumps to 0.25; the 5-pixel move already counts (no drag threshold).
    EXPECT_THAT(values_, ElementsAre(0.25f, 0.275f, 0.75f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(slider_->GetValue(), 0);

    // The visuals follow: the fill up to the value, the handle at it.
    slider_->SetValue(0.4f);
    EXPECT_FLOAT_EQ(fill_->GetAnchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(handle_->GetAnchorMin().x, 0.4f);
    Vector3 c[4];
    handle_->GetWorldCorners(c);
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 180, 1e-3);

    // A value written straight into the field shows by the frame's end.
    slider_->value = 0.9f;
    Step();
    EXPECT_FLOAT_EQ(fill_->GetAnchorMax().x, 0.9f);
    slider_->SetValue(0.4f);

    // Taking the handle off its centre keeps that offset: no jump at the press.
    values_.clear();
    Drag({185, 205});
    EXPECT_THAT(values_, ElementsAre(0.5f));
}

TEST_F(SliderTest, WholeNumbersReversedDirectionsAndBounds) {
    slider_->minValue = 0;
    slider_->maxValue = 10;
    slider_->wholeNumbers = true;
    slider_->direction = SliderDirection::RightToLeft;
    Drag({148, 150});  // 0.76 and 0.75 from the right: both round to 8
    EXPECT_THAT(values_, ElementsAre(8.0f));
    EXPECT_FLOAT_EQ(fill_->GetAnchorMin().x, 0.2f);
    EXPECT_FLOAT_EQ(fill_->GetAnchorMax().x, 1.0f);
    slider_->SetMaxValue(5);  // the value stays inside the bounds
    EXPECT_FLOAT_EQ(slider_->GetValue(), 5);
    slider_->SetValueWithoutNotify(2);
    EXPECT_THAT(values_, ElementsAre(8.0f, 5.0f));
    slider_->interactable = false;
    Drag({120, 280});
    EXPECT_FLOAT_EQ(slider_->GetValue(), 2);
}

// ---- input field ----

class InputFieldTest : public UIWidgetTest {
protected:
    void SetUp() override {
        UIWidgetTest::SetUp();
        CopyFonts();
        UIImage* back = AddImage("Field", 50, 100, 300, 50);
        field_ = back->GetEntity()->AddComponent<InputField>();
        text_ = Place("Text", 10, 0, 280, 50, back->GetEntity())->AddComponent<UIText>();
        text_->raycastTarget = false;
        text_->fontSize = 24;
        placeholder_ = Place("Hint", 10, 0, 280, 50, back->GetEntity())->AddComponent<UIText>();
        placeholder_->text = "Name...";
        placeholder_->raycastTarget = false;
        field_->textComponent = text_;
        field_->placeholder = placeholder_;
        field_->ValueChanged.Add([this](const std::string& s) { changes_.push_back(s); });
        field_->EndEdit.Add([this](const std::string& s) { ends_.push_back(s); });
    }
    void Type(const std::string& text) {
        Input::Post(InputEvent::Text(text));
        Step();
    }
    void Key(KeyCode key) {
        Input::Post(InputEvent::Key(InputEventType::KeyDown, key));
        Step();
        Input::Post(InputEvent::Key(InputEventType::KeyUp, key));
        Step();
    }
    InputField* field_ = nullptr;
    UIText* text_ = nullptr;
    UIText* placeholder_ = nullptr;
    std::vector<std::string> changes_, ends_;
};

TEST_F(InputFieldTest, ATapFocusesTypingEditsReturnEnds) {
    Step();
    EXPECT_TRUE(placeholder_->IsEnabled());
    EXPECT_FALSE(ScreenKeyboard::IsOpen());
    Type("ignored");  // not focused
    EXPECT_EQ(field_->GetText(), "");

    field_->shouldHideMobileInput = true;
    Tap({200, 125});
    EXPECT_TRUE(field_->IsFocused());
    EXPECT_TRUE(ScreenKeyboard::IsOpen());
    EXPECT_TRUE(Display().IsInputLineHidden());

    Type("Zoë");
    Type(" Ann");
    EXPECT_EQ(field_->GetText(), "Zoë Ann");
    EXPECT_EQ(text_->text, "Zoë Ann");
    EXPECT_FALSE(placeholder_->IsEnabled());
    Key(KeyCode::Backspace);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Type("-");
    EXPECT_EQ(field_->GetText(), "Zoë -An");
    EXPECT_EQ(field_->GetCaretPosition(), 5);
    Key(KeyCode::Delete);
    EXPECT_EQ(field_->GetText(), "Zoë -n");
    Key(KeyCode::Return);
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_FALSE(ScreenKeyboard::IsOpen());
    EXPECT_THAT(changes_, ElementsAre("Zoë", "Zoë Ann", "Zoë An", "Zoë -An", "Zoë -n"));
    EXPECT_THAT(ends_, ElementsAre("Zoë -n"));
}

TEST_F(InputFieldTest, LimitsCaretPressesElsewhereAndSeveralLines) {
    field_->characterLimit = 4;
    field_->onValueChanged = {{Target(), "Name"}};
    Tap({200, 125});
    Type("abcdef");
    EXPECT_EQ(field_->GetText(), "abcd");
    EXPECT_THAT(Target()->calls, ElementsAre("Name abcd"));

    // The caret shows after the text and blinks (0.85 blinks a second).
    Step();
    ASSERT_TRUE(text_->UpdateLayout());
    const TextLayout& layout = text_->Layout();
    ASSERT_EQ(layout.carets.size(), 5u);
    EXPECT_GT(layout.carets[4].x, layout.carets[0].x);

    // A tap into the text puts the caret at the nearest character boundary.
    const float firstCharEnd = 60 + static_cast<float>(layout.carets[1].x);
    TouchDown(0, {firstCharEnd, 125});
    Step();
    TouchUp(0, {firstCharEnd, 125});
    Step();
    EXPECT_EQ(field_->GetCaretPosition(), 1);

    // A press elsewhere ends the editing.
    Tap({390, 290});
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_THAT(ends_, ElementsAre("abcd"));

    field_->characterLimit = 0;
    field_->lineType = LineType::MultiLineNewline;
    field_->SetText("");
    Tap({200, 125});
    Type("one");
    Key(KeyCode::Return);
    Type("two");
    EXPECT_TRUE(field_->IsFocused());
    EXPECT_EQ(field_->GetText(), "one\ntwo");
    field_->GetEntity()->SetActive(false);  // disabling ends the editing
    EXPECT_EQ(ends_.back(), "one\ntwo");
    EXPECT_FALSE(ScreenKeyboard::IsOpen());
}

// ---- layout ----

TEST_F(UIWidgetTest, AVerticalLayoutGroupStacksRowsByTheirPreferredHeights) {
    Entity* list = Place("List", 50, 0, 300, 300);
    VerticalLayoutGroup* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    const float heights[] = {40, 60, -1};
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        Entity* row = Place("Row" + std::to_string(i), 0, 0, 100, 30, list);
        if (heights[i] >= 0) row->AddComponent<LayoutElement>()->preferredHeight = heights[i];
        rows.push_back(row->GetRectTransform());
    }
    Entity* skipped = Place("Badge", 0, 0, 10, 10, list);
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;

    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*rows[0]), 40);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*rows[2]), 30);  // its own height
    EXPECT_FLOAT_EQ(group->GetPreferredHeight(), 20 + 40 + 5 + 60 + 5 + 30);
    Step();
    const struct { float top, bottom; } expected[] = {{280, 240}, {235, 175}, {170, 140}};
    for (int i = 0; i < 3; ++i) {
        Vector3 c[4];
        rows[static_cast<size_t>(i)]->GetWorldCorners(c);
        EXPECT_NEAR(c[1].y, expected[i].top, 1e-3) << i;
        EXPECT_NEAR(c[0].y, expected[i].bottom, 1e-3) << i;
        EXPECT_NEAR(c[0].x, 60, 1e-3) << i;
        EXPECT_NEAR(c[2].x, 340, 1e-3) << i;
    }
    Vector3 c[4];
    skipped->GetRectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 0, 1e-3);  // left where it was

    // A text row asks for its text's height.
    CopyFonts();
    UIText* text = Place("TextRow", 0, 0, 100, 10, list)->AddComponent<UIText>();
    text->text = "one\ntwo";
    text->fontSize = 20;
    EXPECT_GT(LayoutUtility::GetPreferredHeight(*text->GetRectTransform()), 40);
}

// ---- operations ----

TEST_F(UIWidgetTest, CallListsReachOperationsByNameWithTheEventsArgument) {
    Slider* slider = Place("S", 0, 0, 100, 20)->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->onValueChanged = {{Target(), "Amount"}, {Target(), "Poke"}, {Target(), "Missing"}};
    LogCapture log;
    slider->SetValue(7);
    EXPECT_THAT(Target()->calls, ElementsAre("Amount 7", "Poke"));
    EXPECT_TRUE(log.ContainsFragment("No operation 'Missing' on CallTarget of 'Target'"));

    // Operations of base types are found; a gone target does nothing.
    EXPECT_NE(Operations::Find(Toggle::StaticType(), "SetIsOn"), nullptr);
    EXPECT_EQ(Operations::Find(Slider::StaticType(), "SetIsOn"), nullptr);
    Destroy(Target()->GetEntity());
    slider->SetValue(8);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// A call in a scene file may name the scene object rather than the component: it reaches
// the object's component that has the operation, or the file fails to load naming the
// call; never the object's transform.
TEST_F(UIWidgetTest, ACallNamingASceneObjectReachesItsComponentWithTheOperation) {
    struct Case {
        int target;  // 1 the object, 2 a component without the operation, 3 the CallTarget
        const char* operation;
        const char* loadError;  // a fragment, empty when the file loads
        std::vector<std::string> calls;
        const char* logged;
    };
    const Case cases[] = {
        {1, "Poke", "", {"Poke"}, ""},
        {3, "Poke", "", {"Poke"}, ""},
        {1,
         "Missing",
         "scene object 'Target' has no component with the operation 'Missing'",
         {},
         ""},
        {2, "Poke", "", {}, "No operation 'Poke' on CanvasGroup of 'Target'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "Calls" + std::to_string(n++);
        WriteScene(name, R"({"format": "tracewild-scene", "version": 1, "objects": [
            {"id": 1, "name": "Target", "components": [
              {"id": 2, "type": "CanvasGroup"}, {"id": 3, "type": "CallTarget"}]},
            {"name": "Play", "rect": true, "components": [{"type": "Button", "fields": {"onClick": [
              {"target": {"ref": )" +
                             std::to_string(c.target) + R"(}, "operation": ")" + c.operation +
                             R"("}]}}]}]})");
        LogCapture log;
        const std::string error = E().Scenes().LoadSceneNow(name);
        if (*c.loadError) {
            EXPECT_THAT(error, ::testing::HasSubstr("Scenes/" + name +
                                                    ".json: object 'Play', component 'Button', "
                                                    "field 'onClick"));
            EXPECT_THAT(error, ::testing::HasSubstr(c.loadError));
            EXPECT_EQ(E().Scenes().GetSceneByName(name), nullptr);  // nothing half-loaded
            continue;
        }
        ASSERT_EQ(error, "");
        Entity* play = nullptr;
        CallTarget* target = nullptr;
        for (Entity* root : E().Scenes().GetSceneByName(name)->GetRootObjects()) {
            if (root->GetName() == "Play") play = root;
            if (root->GetName() == "Target") target = root->GetComponent<CallTarget>();
        }
        ASSERT_TRUE(play && target);
        play->GetComponent<Button>()->PerformClick();
        EXPECT_EQ(target->calls, c.calls);
        if (*c.logged) {
            EXPECT_TRUE(log.ContainsFragment(c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
    }
}

}  // namespace
}  // namespace tw::test
