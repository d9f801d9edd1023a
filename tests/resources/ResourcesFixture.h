#pragma once
// Helpers for the resource tests: pictures and meta texts in the temporary resources
// folder, the fixture bundles that the build packs (tests/resources/bundles), and
// hand-made zip archives for the damaged cases.

#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/EntryPointBase.h"
#include "platform/display/Image.h"
#include "support/EngineTest.h"

namespace tw::test {

class ResourcesTest : public EngineTest {
protected:
    void TearDown() override {
        EntryPointBase::ResetRegistryForTests();
        EngineTest::TearDown();
    }

    std::string ResourcesDir() const { return dir_.Path() + "/Resources"; }
    std::string StreamingDir() const { return dir_.Path() + "/StreamingAssets"; }

    // A w x h PNG of one colour at Resources/<relative>.
    void WritePicture(const std::string& relative, int w, int h,
                      Rgba8 colour = {255, 0, 0, 255}) const {
        Image image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, colour);
        std::filesystem::create_directories(
            std::filesystem::path(ResourcesDir() + "/" + relative).parent_path());
        std::string error;
        ASSERT_TRUE(WritePng(image, ResourcesDir() + "/" + relative, error)) << error;
    }

    // Copies a fixture bundle into the streaming-assets folder (under `as`, default its name).
    void CopyBundle(const std::string& name, const std::string& as = "") const {
        const std::string target = StreamingDir() + "/" + (as.empty() ? name : as);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(std::string(TW_TEST_BUNDLES_DIR) + "/" + name, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// Writes a zip archive with exactly these entry names, stored uncompressed.
inline void WriteZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name << ": " << zip_strerror(zip);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

}  // namespace tw::test
