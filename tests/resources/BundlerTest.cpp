// The bundle packer: entry names, order, refusals and reproducible output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Bundler.h"
#include "ResourcesFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/TextAsset.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes a small project tree, packs it with PackFolders and checks the result by opening it again
// with AssetBundle, so packer and reader are tested against each other. The refusal test looks at
// the error text instead, and at whether an output file was left behind. Slurp reads whole
// archives so that two of them can be compared byte for byte.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BundlerTest : public ResourcesTest {
protected:
    // The project folder inside the temporary directory. Entry names are formed relative to it,
    // and Put writes below it.
    std::string Root() const { return dir_.Path() + "/project"; }
    void Put(const std::string& relative, const std::string& text) const {
        dir_.Write("project/" + relative, text);
    }
};

TEST_F(BundlerTest, PacksLowerCaseProjectPathsInNameOrder) {
    // Shows the name rule: the path below the root is lower-cased and put behind "assets/", giving
    // assets/resources/sounds/zebra.wav. It is written first but must not come out first.
    Put("Resources/Sounds/Zebra.WAV", "z");
    Put("Resources/Menu/Logo.png.meta", "sprites: []");
    Put("Resources/Menu/Logo.png", "not decoded here");
    // This file and the folder in the next line begin with a dot, and neither may show up in the
    // asset list.
    Put("Resources/Menu/.keep", "");
    Put("Resources/.hidden/x.txt", "x");
    Put("Resources/Text/Hello World.txt", "hello");
    Put("Other/skip.txt", "not packed");
    const std::string out = StreamingDir() + "/menu";
    std::string error;
    ASSERT_TRUE(twbundler::PackFolders(Root(), {Root() + "/Resources"}, out, error)) << error;

    auto bundle = AssetBundle::Open(out, error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->GetName(), "menu");
    EXPECT_THAT(bundle->GetAllAssetNames(),
                ElementsAre("assets/resources/menu/logo.png", "assets/resources/sounds/zebra.wav",
                            "assets/resources/text/hello world.txt"));
    std::string meta;
    // The description is missing from the asset list above but has to be packed, since the reader
    // needs it to cut the picture.
    EXPECT_TRUE(bundle->ReadEntry("assets/resources/menu/logo.png.meta", meta, error));
    EXPECT_EQ(meta, "sprites: []");
    auto* hello = bundle->LoadAsset<TextAsset>("assets/resources/text/hello world.txt");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->GetText(), "hello");

    // The same files give the same archive, byte for byte.
    std::filesystem::last_write_time(
        Root() + "/Resources/Text/Hello World.txt",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
    // The file was just made 30 hours older, so equal archives show that modification times do not
    // reach the output.
    ASSERT_TRUE(twbundler::PackFolders(Root(), {Root() + "/Resources"}, out + "2", error)) << error;
    EXPECT_EQ(Slurp(out), Slurp(out + "2"));
}

TEST_F(BundlerTest, RefusesCollisionsAndFilesOutsideTheRoot) {
    // The two names differ only in case, so this needs a file system that keeps them apart. Both
    // lower-case to the same entry.
    Put("Resources/A.txt", "1");
    Put("Resources/a.txt", "2");
    std::string error;
    EXPECT_FALSE(
        twbundler::PackFolders(Root(), {Root() + "/Resources"}, StreamingDir() + "/x", error));
    EXPECT_THAT(error, HasSubstr("both become the entry assets/resources/a.txt"));
    // A refused pack must not leave a file that could later be taken for a bundle.
    EXPECT_FALSE(std::filesystem::exists(StreamingDir() + "/x"));

    dir_.Write("elsewhere/b.txt", "b");
    EXPECT_FALSE(
        twbundler::PackFolders(Root(), {dir_.Path() + "/elsewhere"}, StreamingDir() + "/y", error));
    EXPECT_THAT(error, HasSubstr("lies outside the root"));
    dir_.Write("project/Resources/Odd/back\\slash.txt", "b");
    // Removes the earlier collision, which would otherwise be a second reason to refuse and could
    // hide the backslash error.
    std::filesystem::remove(Root() + "/Resources/A.txt");
    EXPECT_FALSE(
        twbundler::PackFolders(Root(), {Root() + "/Resources"}, StreamingDir() + "/z", error));
    EXPECT_THAT(error, HasSubstr("a backslash"));
    EXPECT_FALSE(
        twbundler::PackFolders(Root(), {Root() + "/Missing"}, StreamingDir() + "/z", error));
    EXPECT_THAT(error, HasSubstr("not a folder"));
}

}  // namespace
}  // namespace tw::test
