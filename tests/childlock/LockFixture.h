#pragma once
// Lockable buttons on a 400 x 300 screen (canvas scale 1) with the game's balloon
// banner template, driven through posted touches and mouse events, frame by frame at
// 60 frames a second with the default 0.02 s fixed step.

#include <map>
#include <string>

#include "animation/DispatcherTimer.h"
#include "app/EntryPointBase.h"
#include "childlock/UIButtonLockable.h"
#include "childlock/UIChildLockBannerBalloon.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/UIFixture.h"

namespace tw::test {

class LockTest : public UITest {
protected:
    static constexpr int kFps = 60;

    EngineOptions MakeOptions() override {
        EngineOptions o = UITest::MakeOptions();
        o.assetsFolder = TW_ASSETS_DIR;
        return o;
    }
    void SetUp() override {
        UITest::SetUp();
        EntryPointBase::ResetRegistryForTests();
        const Template* t = E().Assets().Load<Template>("ChildLock/BalloonBanner");
        ASSERT_NE(t, nullptr);
        template_ = t->GetRoot();
    }
    void TearDown() override {
        EntryPointBase::ResetRegistryForTests();
        UITest::TearDown();
    }

    // A button covering [x, x + w] x [y, y + h]; its clicks are counted by name.
    UIButtonLockable* AddLockable(const std::string& name, float x, float y, float w = 80,
                                  float h = 40, bool lock = true) {
        Entity* e = AddImage(name, x, y, w, h, Color(0.3f, 0.6f, 0.9f))->GetEntity();
        auto* b = e->AddComponent<UIButtonLockable>();
        b->UseChildLock = lock;
        b->ChildLockTemplate = template_;
        b->Click.Add([this, name](Object*) {
            ++clicks_[name];
            clickFrame_[name] = Time::FrameCount();
        });
        return b;
    }

    // Frames for `seconds` of stepped time.
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * kFps + 0.5)); }
    static Vector2 Centre(UIButtonLockableBase* b) {
        Vector3 c[4];
        b->GetEntity()->GetRectTransform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    static UIChildLockBannerBalloon* Balloon() {
        return dynamic_cast<UIChildLockBannerBalloon*>(UIButtonLockableBase::CurrentBanner());
    }
    // The banner's digit and word sprites ("3", "seconds").
    static std::string Digit() {
        auto* b = Balloon();
        return b && b->Seconds && b->Seconds->GetSprite() ? b->Seconds->GetSprite()->GetName()
                                                          : "<none>";
    }
    static std::string Word() {
        auto* b = Balloon();
        return b && b->Suffix && b->Suffix->GetSprite() ? b->Suffix->GetSprite()->GetName()
                                                        : "<none>";
    }
    static float Scale(UIButtonLockableBase* b) { return b->GetTransform()->GetLocalScale().x; }
    // Banners under a button, live or not yet gone.
    static int BannersUnder(UIButtonLockableBase* b) {
        int n = 0;
        for (auto* banner : b->GetEntity()->GetComponentsInChildren<UIChildLockBannerBase>(true))
            n += !banner->IsDestroyRequested();
        return n;
    }

    int Clicks(const std::string& name) { return clicks_[name]; }

    Entity* template_ = nullptr;
    std::map<std::string, int> clicks_;
    std::map<std::string, int64_t> clickFrame_;
};

}  // namespace tw::test
