#pragma once
// Where tests keep the pictures they take for a person to look at: "screenshots/" beside
// the test program (build/<preset>/tests/screenshots), whatever folder it runs in.

#include <filesystem>
#include <string>

namespace tw::test {

inline std::string ScreenshotPath(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    if (ec) dir = fs::current_path() / "screenshots";
    fs::create_directories(dir, ec);
    return (dir / fileName).string();
}

}  // namespace tw::test
