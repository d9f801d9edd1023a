// Run-time access to designer fields by name: read, write, types, lists.

#include <gtest/gtest.h>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/Entity.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"

namespace tw::test {
namespace {

class FieldAccessTest : public EngineTest {};

TEST_F(FieldAccessTest, ReadsAndWritesScalarsByName) {
    auto* p = Entity::Create("P")->AddComponent<Probe>();
    const TypeInfo& type = p->GetType();
    EXPECT_EQ(&type, TypeRegistry::Find("Probe"));

    const FieldInfo* number = type.FindField("Number");
    // Fatal, unlike the checks around it, because the next lines use the pointer.
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Type().kind, FieldKind::Int);
    Boxed v;
    ASSERT_TRUE(number->Read(p, v));
    // An int field is boxed as int64_t, so that is the type to ask for; 7 is what a new Probe
    // holds.
    EXPECT_EQ(std::get<int64_t>(v), 7);
    EXPECT_TRUE(number->Write(p, Boxed{int64_t{12}}));
    EXPECT_EQ(p->Number, 12);
    // A value of the wrong kind is refused through the return value, and the field keeps its 12.
    EXPECT_FALSE(number->Write(p, Boxed{std::string("twelve")}));
    EXPECT_EQ(p->Number, 12);

    const FieldInfo* mode = type.FindField("Mode");
    EXPECT_EQ(mode->Type().kind, FieldKind::Enum);
    EXPECT_EQ(mode->Type().enumInfo->values.size(), 3u);
    // An enum is written as its number, not its position: 5 is Fast although the enum has only
    // three values.
    EXPECT_TRUE(mode->Write(p, Boxed{int64_t{5}}));
    EXPECT_EQ(p->Mode, ProbeMode::Fast);

    // The boxed double is narrowed to the float field.
    EXPECT_TRUE(type.FindField("Speed")->Write(p, Boxed{2.0}));
    EXPECT_FLOAT_EQ(p->Speed, 2.0f);
    EXPECT_TRUE(type.FindField("Tint")->Write(p, Boxed{Color(0, 1, 0, 1)}));
    EXPECT_EQ(p->Tint, Color(0, 1, 0, 1));
    // An unknown or unregistered name gives a null pointer, so callers must check before use.
    EXPECT_EQ(type.FindField("runtimeCounter"), nullptr);
    // Fields of base types are found too.
    EXPECT_EQ(TypeRegistry::Find("RectTransform")->FindField("localScale")->Type().kind,
              FieldKind::Vector3);
}

TEST_F(FieldAccessTest, ReferencesAreTypeChecked) {
    auto* p = Entity::Create("P")->AddComponent<Probe>();
    auto* q = Entity::Create("Q")->AddComponent<Probe>();
    const FieldInfo* peer = p->GetType().FindField("Peer");
    EXPECT_EQ(peer->Type().kind, FieldKind::ComponentRef);
    EXPECT_TRUE(peer->Type().RefersTo(Probe::StaticType()));
    EXPECT_FALSE(peer->Type().RefersTo(TextAsset::StaticType()));
    // References travel as Ref<Object> whatever the field's own type; Write looks at the object
    // itself and accepts q because it is a Probe.
    EXPECT_TRUE(peer->Write(p, Boxed{Ref<Object>(q)}));
    EXPECT_EQ(p->Peer.Get(), q);
    // A scene object is not a Probe.
    EXPECT_FALSE(peer->Write(p, Boxed{Ref<Object>(q->GetEntity())}));
    EXPECT_EQ(p->Peer.Get(), q);
    // An empty box clears a reference and counts as a successful write.
    EXPECT_TRUE(peer->Write(p, Boxed{}));
    EXPECT_FALSE(p->Peer);
}

TEST_F(FieldAccessTest, ListsAndArraysAreReachedTyped) {
    auto* p = Entity::Create("P")->AddComponent<Probe>();
    const FieldInfo* texts = p->GetType().FindField("Texts");
    const FieldType& t = texts->Type();
    EXPECT_EQ(t.kind, FieldKind::Array);
    EXPECT_EQ(t.element->kind, FieldKind::AssetRef);
    EXPECT_TRUE(t.element->RefersTo(TextAsset::StaticType()));
    EXPECT_EQ(t.Describe(), "array of TextAsset");
    EXPECT_EQ(p->GetType().FindField("Targets")->Type().Describe(), "list of Entity");

    auto* asset = E().Assets().Add(std::make_unique<TextAsset>("x"));
    // Get hands out the field itself, not a copy, so the resize and the assignment below show up
    // in p->Texts.
    auto& array = texts->Get<Array<Ref<TextAsset>>>(p);
    array.resize(3);
    array[1] = asset;
    EXPECT_EQ(p->Texts[1].Get(), asset);
    // The type asked for must be the declared one: an Array field is not served as a vector, and
    // the mismatch throws.
    EXPECT_THROW(texts->Get<std::vector<Ref<TextAsset>>>(p), std::logic_error);
    Boxed none;
    EXPECT_FALSE(texts->Read(p, none));  // collections are not boxed
}

}  // namespace
}  // namespace tw::test
