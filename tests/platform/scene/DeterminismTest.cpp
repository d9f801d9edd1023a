// The same scripted scene stepped twice from the same seed ends in the same state.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace tw::test {

// Moves about at random, spawns copies of a template, destroys old ones, and counts
// routine wake-ups.
class Wanderer : public Component {
    TW_OBJECT(Wanderer, Component)
public:
    Ref<Entity> Spawn;
    int SpawnEvery = 7;
    int spawned = 0;
    int wakeUps = 0;

protected:
    void Start() override { StartRoutine(Pulse()); }
    void Update() override {
        // The moves, the spawn positions and the choice of child to destroy draw from the engine's
        // one generator, so the order in which Wanderers update decides which numbers each one
        // gets.
        Random& rng = Engine::Current().Rng();
        Vector3 p = GetTransform()->GetLocalPosition();
        p.x += rng.Range(-1.0f, 1.0f) * Time::DeltaTime();
        p.y += std::sin(Time::TimeSinceStart()) * Time::DeltaTime();
        GetTransform()->SetLocalPosition(p);
        // SpawnEvery is a divisor here and must not be zero. With 5, frames 5, 10, 15 and so on
        // spawn a copy.
        if (Spawn && Time::FrameCount() % SpawnEvery == 0) {
            Entity* e = Instantiate(Spawn.Get(), GetEntity(), false);
            e->SetName("Spawn" + std::to_string(spawned++));
            e->GetTransform()->SetLocalPosition({rng.Range(-5.0f, 5.0f), 0, 0});
        }
        // More than five children means that indices 0 to 5 all exist, so the draw is a valid
        // index whether or not the upper bound is included.
        if (GetEntity()->ChildCount() > 5) Destroy(GetEntity()->GetChild(rng.Range(0, 5)));
    }
    Routine Pulse() {
        while (true) {
            co_await WaitSeconds{0.25f};
            ++wakeUps;
            GetTransform()->Rotate({0, 0, 15});
        }
    }
};

namespace {

// Writes the scene as text, depth first from each root, and hashes the text. Positions are rounded
// to hundredths, so 1.234 becomes 123. The hash is only compared within one run of the program,
// which is all that std::hash promises.
uint64_t HashState(Engine& engine) {
    std::ostringstream s;
    auto visit = [&](auto& self, Entity* e) -> void {
        Vector3 p = e->GetTransform()->GetPosition();
        s << e->GetName() << ' ' << std::lround(p.x * 100) << ' ' << std::lround(p.y * 100) << ' '
          << std::lround(e->GetTransform()->GetEulerAngles().z) << ';';
        if (auto* w = e->GetComponent<Wanderer>()) s << w->spawned << ',' << w->wakeUps << ';';
        for (size_t i = 0; i < e->ChildCount(); ++i)
            self(self, e->GetChild(i));
    };
    for (Entity* root : engine.Scenes().GetActiveScene()->GetRootObjects())
        visit(visit, root);
    // The extra draw exposes the generator's progress: two runs that drew a different number of
    // times differ here even if the objects look alike. It also advances the generator, so hash
    // once, after the last frame.
    s << Time::FrameCount() << ' ' << engine.Rng().Range(0, 1000000);
    return std::hash<std::string>()(s.str());
}

class DeterminismTest : public EngineTest {
protected:
    // The seed is set before the scene loads, so the first draw of a Wanderer already depends on
    // it. 300 frames of 1/60 s make five seconds.
    uint64_t RunScript(uint64_t seed) {
        Restart();
        E().Rng().Seed(seed);
        // W1 spawns every 5 frames and W2 keeps the default of 7. Both refer to the inactive Seed
        // object, so their copies are inactive too.
        WriteScene("Script", R"({"format":"tracewild-scene","version":1,"objects":[
            {"id":1,"name":"Seed","active":false,"children":[{"name":"Leaf"}]},
            {"name":"W1","components":[{"type":"Wanderer","fields":{"Spawn":{"ref":1},"SpawnEvery":5}}]},
            {"name":"W2","components":[{"type":"Wanderer","fields":{"Spawn":{"ref":1}}}]}]})");
        EXPECT_EQ(E().Scenes().LoadSceneNow("Script"), "");
        E().StepFrames(300, 1.0 / 60.0);
        return HashState(E());
    }
};

TEST_F(DeterminismTest, SameSeedSameStateAfterThreeHundredFrames) {
    uint64_t first = RunScript(99);
    uint64_t second = RunScript(99);
    EXPECT_EQ(first, second);
    // Guards against a hash that ignores the state, which would let the equality above pass for
    // nothing.
    EXPECT_NE(first, RunScript(100));
}

}  // namespace
}  // namespace tw::test

namespace tw {
using test::Wanderer;
// The names given here are the keys that the script's "fields" use. The counters are not
// registered, so they are run-time state.
TW_REGISTER_TYPE(Wanderer) {
    type.Field("Spawn", &Wanderer::Spawn);
    type.Field("SpawnEvery", &Wanderer::SpawnEvery);
}
}  // namespace tw
