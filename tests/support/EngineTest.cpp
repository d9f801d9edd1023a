/*
 * Gives each test its own temporary folder and an engine reading from it. SetUp makes the asset
 * folders before it builds the engine, and files written later land in the same tree. The folder
 * outlives the engine, so Restart can build a second one on the same files.
 */
#include "support/EngineTest.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tw::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = fs::temp_directory_path() /
                ("tracewild-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A leftover folder from an earlier process with the same id would otherwise leak files into
    // this test.
    fs::remove_all(base);
    fs::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

void TempDir::LinkCopy(const std::string& from, const std::string& relative) const {
    // Absolute, because a relative link target would resolve against the link's own folder.
    const fs::path source = fs::absolute(from), target = fs::path(path_) / relative;
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path to = target / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(to);
        } else {
            // Write() on this path would follow the link and change the source file.
            fs::create_symlink(entry.path(), to);
        }
    }
}

EngineOptions EngineTest::MakeOptions() {
    EngineOptions o;
    o.assetsFolder = dir_.Path();
    o.headless = true;
    o.randomSeed = 12345;
    o.startDate = DateTime::FromParts(2026, 12, 22, 20, 33, 5);
    return o;
}

void EngineTest::SetUp() {
    fs::create_directories(fs::path(dir_.Path()) / "Resources");
    fs::create_directories(fs::path(dir_.Path()) / "Scenes");
    fs::create_directories(fs::path(dir_.Path()) / "StreamingAssets");
    engine_ = std::make_unique<Engine>(MakeOptions());
}

void EngineTest::TearDown() {
    engine_.reset();
}

void EngineTest::Restart() {
    // The old engine must be gone before its successor opens the same files; assignment alone
    // would build the new one first.
    engine_.reset();
    engine_ = std::make_unique<Engine>(MakeOptions());
}

void EngineTest::WriteScene(const std::string& name, const std::string& json) const {
    dir_.Write("Scenes/" + name + ".json", json);
}

void EngineTest::WriteResource(const std::string& relative, const std::string& text) const {
    dir_.Write("Resources/" + relative, text);
}

}  // namespace tw::test
