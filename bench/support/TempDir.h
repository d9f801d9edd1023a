#pragma once
// Folders for benchmarks. TempDir: a fresh folder under $TW_BENCH_DIR (default /tmp),
// removed with everything in it when the object dies; point $TW_BENCH_DIR at the disk
// the game's data folder lives on, since a memory-backed /tmp hides the sync cost.
// EmptyAssetsFolder: an assets folder with nothing in it, for benches that load nothing.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tw::bench {

class TempDir {
public:
    // `prefix` begins the folder's name ("tw-prefs-bench").
    explicit TempDir(const std::string& prefix) {
        const char* base = std::getenv("TW_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // False when the folder could not be made.
    bool Ok() const { return !path_.empty(); }
    std::string File(const char* name) const {
        return (std::filesystem::path(path_) / name).string();
    }

private:
    std::string path_;
};

// Kept between runs under the system's temporary folder.
inline std::string EmptyAssetsFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "tracewild-bench-assets";
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::create_directories(dir / "Resources");
    return dir.string();
}

}  // namespace tw::bench
