#pragma once
// Headless screen-space UI: a 400 x 300 screen, a canvas over it (scale 1 unless a test
// scales it), helpers to place images and texts by their screen rectangle, and pointer
// input posted as a device would (positions given in screen pixels, bottom-left origin).
// PointerProbe writes every pointer event it gets to a shared trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/display/DisplayModule.h"
#include "platform/display/Image.h"
#include "platform/display/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/PointerEvents.h"
#include "platform/gui/UIEventSystem.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "support/EngineTest.h"
#include "support/ScreenTest.h"

namespace tw::test {

std::vector<std::string>& PointerTrace();

class PointerProbe final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
    TW_OBJECT(PointerProbe, Component)
public:
    std::vector<PointerEventData> events;  // copies, in order
    std::vector<std::string> kinds;        // "Down", "Click", ... for each event
    void OnPointerEnter(const PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("Exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        PointerTrace().push_back(GetName() + "." + what + "#" + std::to_string(e.pointerId));
        events.push_back(e);
        kinds.push_back(what);
    }
};

class UITest : public ScreenTest<400, 300> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PointerTrace().clear();
        canvasObject_ = Entity::Create("Canvas", nullptr, true);
        canvas_ = canvasObject_->AddComponent<Canvas>();
    }
    void TearDown() override {
        PointerTrace().clear();
        ScreenTest::TearDown();
    }

    // The game's fonts, copied into this test's resources.
    void CopyFonts() const {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(TW_ASSETS_DIR) / "Resources" / "Fonts";
        const fs::path to = fs::path(dir_.Path()) / "Resources" / "Fonts";
        fs::create_directories(to);
        for (const char* f : {"Andika-Regular.ttf", "DejaVuSans.ttf"})
            fs::copy_file(from / f, to / f, fs::copy_options::overwrite_existing);
    }

    // An object whose rectangle covers screen pixels [x, x + w] x [y, y + h] (while the
    // canvas scale is 1 and the parent is the canvas or covers it).
    Entity* Place(const std::string& name, float x, float y, float w, float h,
                  Entity* parent = nullptr) {
        Entity* e = Entity::Create(name, parent ? parent : canvasObject_, true);
        RectTransform* r = e->GetRectTransform();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({w, h});
        return e;
    }
    UIImage* AddImage(const std::string& name, float x, float y, float w, float h,
                      Color color = Color::White(), Entity* parent = nullptr) {
        UIImage* image = Place(name, x, y, w, h, parent)->AddComponent<UIImage>();
        image->color = color;
        return image;
    }
    Sprite* SolidSprite(Color color, int w = 8, int h = 8) {
        return Sprite::Create(SolidTexture(color, w, h), Rect(0, 0, float(w), float(h)));
    }

    // Pointer input, applied at the next frame.
    using ScreenTest::At;
    static InputEvent At(InputEventType type, int id, Vector2 screen) {
        return InputEvent::Touch(type, id, {screen.x, float(kHeight) - screen.y});
    }
    void TouchDown(int finger, Vector2 p) { Input::Post(At(InputEventType::TouchDown, finger, p)); }
    void TouchMove(int finger, Vector2 p) { Input::Post(At(InputEventType::TouchMove, finger, p)); }
    void TouchUp(int finger, Vector2 p) { Input::Post(At(InputEventType::TouchUp, finger, p)); }
    void MouseMove(Vector2 p) {
        Input::Post(InputEvent::Mouse(InputEventType::MouseMove, {p.x, float(kHeight) - p.y}));
    }
    void MouseDown(Vector2 p, int button = 0) {
        Input::Post(
            InputEvent::Mouse(InputEventType::MouseDown, {p.x, float(kHeight) - p.y}, button));
    }
    void MouseUp(Vector2 p, int button = 0) {
        Input::Post(
            InputEvent::Mouse(InputEventType::MouseUp, {p.x, float(kHeight) - p.y}, button));
    }
    // Down in one frame, up in the next.
    void Tap(Vector2 p, int finger = 0) {
        TouchDown(finger, p);
        Step();
        TouchUp(finger, p);
        Step();
    }

    UIEventSystem& Events() { return *UIEventSystem::Current(); }

    Entity* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

}  // namespace tw::test
