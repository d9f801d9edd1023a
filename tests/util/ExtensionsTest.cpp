// Helpers on scene objects, lists and text.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/Recorder.h"
#include "util/EntityExtendetMethods.h"
#include "util/Extensions.h"
#include "util/JsonBeautifier.h"
#include "util/ListExtendedMethods.h"
#include "util/StringExtendetMethods.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class EntityHelpersTest : public EngineTest {};

TEST_F(EntityHelpersTest, AddChildGivesACleanLocalTransformAndTheParentsLayer) {
    // The template has a position, scale and rotation of its own, and the parent a layer and an
    // offset, so each value that is reset or taken over shows up in the checks.
    Entity* templ = Entity::Create("Template");
    templ->GetTransform()->SetLocalPosition({3, 4, 5});
    templ->GetTransform()->SetLocalScale({2, 2, 2});
    templ->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    Entity* parent = Entity::Create("Parent");
    parent->SetLayer(5);
    parent->GetTransform()->SetPosition({10, 0, 0});

    Entity* child = EntityExtendetMethods::AddChild(parent, templ, true);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(child->GetTransform()->GetLocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(child->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(child->GetTransform()->GetLocalRotation(), Quaternion::Identity());
    EXPECT_EQ(child->GetLayer(), 5);
    // A local position of zero under a parent at x 10 gives x 10 in the world.
    EXPECT_EQ(child->GetTransform()->GetPosition(), Vector3(10, 0, 0));

    // No parent: the copy stays unparented with the transform it was made with.
    Entity* loose = EntityExtendetMethods::AddChild(nullptr, templ, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_EQ(loose->GetTransform()->GetLocalPosition(), Vector3(3, 4, 5));
    // The cast gives the null template a definite type. The answer is null and not an empty child.
    EXPECT_EQ(EntityExtendetMethods::AddChild(parent, static_cast<const Entity*>(nullptr)), nullptr);
}

TEST_F(EntityHelpersTest, AddChildByComponentReturnsTheCopysComponent) {
    Entity* templ = Entity::Create("Template");
    templ->AddComponent<Probe>()->Label = "first";
    auto* second = templ->AddComponent<Probe>();
    second->Label = "second";
    Entity* parent = Entity::Create("Parent");
    // The template holds two components of the same type, so a lookup by type alone would return
    // "first"; the copy has to match the very component passed in.
    Probe* copy = EntityExtendetMethods::AddChildByComponent(parent, second);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->Label, "second");
    EXPECT_EQ(copy->GetEntity()->GetParent(), parent);
}

TEST_F(EntityHelpersTest, RemoveAllChildRemovesEveryChildInOneCallDuringAFrame) {
    Entity* root = Entity::Create("Root");
    // References and not plain pointers, because they can still be tested after the entities are
    // gone.
    std::vector<Ref<Entity>> kids;
    for (const char* n : {"A", "B", "C"}) kids.push_back(Entity::Create(n, root));
    Entity* other = Entity::Create("Other");
    auto* driver = other->AddComponent<Recorder>();
    driver->onUpdate = [root, other](Recorder& r) {
        r.onUpdate = nullptr;
        EntityExtendetMethods::RemoveAllChild(root);
        // Checked inside the running update: the children must be off the list at once, not at the
        // end of the frame.
        EXPECT_EQ(root->ChildCount(), 0u);
        // Removing something that is not a child does nothing.
        EntityExtendetMethods::Remove(root, other);
    };
    Step();
    // Being taken off the list is not enough; the references turn false only when the entities are
    // destroyed.
    for (auto& k : kids) EXPECT_FALSE(k);
    EXPECT_TRUE(Ref<Entity>(other));
}

TEST_F(EntityHelpersTest, RemoveDestroysOnlyADirectChild) {
    Entity* root = Entity::Create("Root");
    Entity* child = Entity::Create("Child", root);
    Entity* grandchild = Entity::Create("Grandchild", child);
    Ref<Entity> g = grandchild, c = child;
    // A grandchild is not a direct child, so this call leaves it alone. Removing the child below
    // then takes the grandchild with it.
    EntityExtendetMethods::Remove(root, grandchild);
    EXPECT_TRUE(g);
    EntityExtendetMethods::Remove(root, child);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    EntityExtendetMethods::Destroy(nullptr);
}

TEST_F(EntityHelpersTest, RandomItemAndShuffle) {
    std::vector<int> one{7};
    EXPECT_EQ(ListExtendedMethods::GetRandomItem(one), 7);
    std::vector<int> few{1, 2, 3};
    // Four slots let the items 1 to 3 serve as indexes; slot 0 stays unused.
    std::vector<int> seen(4, 0);
    // An even choice gives about 100 hits each with a spread of about 8, so the bound of 50
    // practically never fails by chance.
    for (int i = 0; i < 300; ++i) seen[static_cast<size_t>(ListExtendedMethods::GetRandomItem(few))]++;
    EXPECT_GT(seen[1], 50);
    EXPECT_GT(seen[2], 50);
    EXPECT_GT(seen[3], 50);

    std::vector<int> empty;
    ListExtendedMethods::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    ListExtendedMethods::Shuffle(one);
    EXPECT_THAT(one, ElementsAre(7));
    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    auto shuffled = many;
    ListExtendedMethods::Shuffle(shuffled);
    EXPECT_NE(shuffled, many);  // 1 in 50! of a false failure
    // The original is 0 to 49 in order, so sorting the shuffled copy must restore it exactly; a
    // lost or doubled item would show.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);

    std::vector<std::string> names;
    Extensions::ForEach(std::vector<const char*>{"a", "b"}, [&](const char* s) { names.push_back(s); });
    EXPECT_THAT(names, ElementsAre("a", "b"));
}

struct WrapCase {
    const char* text;
    int width;
    const char* expected;
};

class WordWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrapTest, Wraps) {
    EXPECT_EQ(StringExtendetMethods::WordWrap(GetParam().text, GetParam().width), GetParam().expected);
}

// A width of zero or less returns the text untouched, blanks included. Otherwise the blanks at a
// break are dropped: "the quick" has 9 characters and fits 10, and the four blanks in "a    b"
// vanish into one break. A word longer than the width is cut, existing line breaks stay, and a
// text of exactly 12 characters fits a width of 12.
INSTANTIATE_TEST_SUITE_P(Cases, WordWrapTest,
                         ::testing::Values(WrapCase{"the quick brown fox", 10, "the quick\nbrown fox"},
                                           WrapCase{"the quick brown fox", 0, "the quick brown fox"},
                                           WrapCase{"  padded  ", -1, "  padded  "},
                                           WrapCase{"abcdefghijkl", 5, "abcde\nfghij\nkl"},
                                           WrapCase{"one\n\ntwo three", 5, "one\n\ntwo\nthree"},
                                           WrapCase{"a    b", 3, "a\nb"},
                                           WrapCase{"  lead word", 4, "lead\nword"},
                                           WrapCase{"fits exactly", 12, "fits exactly"}));

TEST(BreakLineTest, FindsTheLastWhitespaceRunWithinTheWindow) {
    // The window of 10 ends with the blank at index 9, and that is the result.
    EXPECT_EQ(StringExtendetMethods::BreakLine("the quick brown fox", 0, 10), 9);
    // The blanks at 2 and 3 form one run, and its start is returned, so no blank trails the line.
    EXPECT_EQ(StringExtendetMethods::BreakLine("ab  cd", 0, 5), 2);
    // Without a blank in the window the full width is returned, which cuts the word.
    EXPECT_EQ(StringExtendetMethods::BreakLine("abcdef", 0, 3), 3);
}

TEST(FormatJsonTest, IndentsStructureAndLeavesStringsAlone) {
    EXPECT_EQ(JsonBeautifier::FormatJson(R"({"a":[1,2]})"),
              "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    // Commas, braces, brackets and colons inside a string must not cause breaks or indents.
    EXPECT_EQ(JsonBeautifier::FormatJson(R"({"s":"x,{y}:[z]"})"), "{\n    \"s\": \"x,{y}:[z]\"\n}");
    // An escaped quote does not end the string; an escaped backslash before a quote does.
    EXPECT_EQ(JsonBeautifier::FormatJson(R"({"q":"a\",b","r":"c\\",})"),
              "{\n    \"q\": \"a\\\",b\",\n    \"r\": \"c\\\\\",\n    \n}");
    EXPECT_EQ(JsonBeautifier::INDENT_STRING, "    ");
}

}  // namespace
}  // namespace tw::test
