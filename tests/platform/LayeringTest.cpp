// The engine's folders stack in one order: a folder includes only itself and the folders
// below it, and only the backends reach SDL. The compiler cannot see a wrong direction
// when every header is on the include path, so the source tree is read here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

#ifndef TW_SOURCE_DIR
#error "TW_SOURCE_DIR names the source tree"
#endif

// Lowest first; docs/engine.md gives each folder's role.
const std::vector<std::string> kLayers = {"math",    "core",   "system",   "assets", "scene",
                                          "display", "render", "text",     "audio",  "physics",
                                          "gui",     "clips",  "skeleton", "sdl"};

int Rank(const std::string& folder) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

struct Include {
    fs::path file;
    int line;
    std::string target;  // as written, with <> or ""
};

// The target of an include line ("<x>" or "\"x\""), or empty. Hand-parsed: std::regex
// trips a bogus warning of GCC 12 in the sanitizer build.
std::string IncludeTarget(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_of("<\"", i + 7);
    if (i == std::string::npos) return {};
    const size_t end = line.find(line[i] == '<' ? '>' : '"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i, end - i + 1);
}

// The engine folder an include names ("platform/scene/Entity.h" gives "scene"), or empty.
std::string EngineFolder(const std::string& target) {
    const std::string prefix = "\"platform/";
    if (target.rfind(prefix, 0) != 0) return {};
    const size_t slash = target.find('/', prefix.size());
    return slash == std::string::npos ? std::string()
                                      : target.substr(prefix.size(), slash - prefix.size());
}

std::vector<Include> IncludesUnder(const fs::path& dir) {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::string target = IncludeTarget(text);
            if (!target.empty()) out.push_back({entry.path(), line, std::move(target)});
        }
    }
    return out;
}

std::string Where(const Include& inc) {
    return fs::relative(inc.file, TW_SOURCE_DIR).string() + ":" + std::to_string(inc.line) +
           " includes " + inc.target;
}

bool IsSdl(const std::string& target) {
    return target.rfind("<SDL", 0) == 0 || target.find("platform/sdl/") != std::string::npos;
}

// Files that still reach upward, each waiting for its own change.
const std::vector<std::string> kPending = {};

TEST(LayeringTest, EngineFoldersIncludeOnlyThemselvesAndBelow) {
    const fs::path engine = fs::path(TW_SOURCE_DIR) / "src" / "platform";
    std::vector<std::string> faults;
    for (const auto& entry : fs::directory_iterator(engine)) {
        if (entry.is_directory() && Rank(entry.path().filename()) < 0)
            faults.push_back("unknown engine folder " + entry.path().filename().string());
        if (entry.is_regular_file())
            faults.push_back("file outside the area folders: " + entry.path().filename().string());
    }
    for (const auto& inc : IncludesUnder(engine)) {
        const std::string from = fs::relative(inc.file, engine).begin()->string();
        const std::string folder = EngineFolder(inc.target);
        if (!folder.empty()) {
            const std::string rel = fs::relative(inc.file, TW_SOURCE_DIR).string();
            const bool pending = std::find(kPending.begin(), kPending.end(), rel) != kPending.end();
            if (Rank(folder) > Rank(from) && !pending) faults.push_back(Where(inc) + " (upward)");
        } else if (inc.target.rfind("\"", 0) == 0) {
            faults.push_back(Where(inc) + " (engine includes are root-relative)");
        }
        if (from != "sdl" && IsSdl(inc.target)) faults.push_back(Where(inc) + " (SDL)");
    }
    for (const auto& f : faults)
        ADD_FAILURE() << f;
}

// The framework's folders over the engine, lowest first; docs/framework.md gives each
// folder's role. Every one may include the engine (platform/).
const std::vector<std::string> kFrameworkLayers = {
    "util",      "storage",    "animation", "app",           "resources", "audio", "ui",
    "childlock", "navigation", "promotion", "notifications", "menu",      "game",  "startup"};

int FrameworkRank(const std::string& folder) {
    const auto it = std::find(kFrameworkLayers.begin(), kFrameworkLayers.end(), folder);
    return it == kFrameworkLayers.end() ? -1 : static_cast<int>(it - kFrameworkLayers.begin());
}

// The folder a root-relative include names ("ui/PopUpBase.h" gives "ui"), or empty.
std::string TopFolder(const std::string& target) {
    if (target.rfind("\"", 0) != 0) return {};
    const size_t slash = target.find('/');
    return slash == std::string::npos ? std::string() : target.substr(1, slash - 1);
}

// The faults of the framework's includes under `src`: an include of a higher folder, a
// folder the order does not know, or a path not rooted at src/.
std::vector<std::string> FrameworkFaults(const fs::path& src) {
    std::vector<std::string> faults;
    for (const auto& entry : fs::directory_iterator(src)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "platform" && FrameworkRank(name) < 0)
            faults.push_back("unknown framework folder " + name);
    }
    for (const auto& inc : IncludesUnder(src)) {
        const fs::path rel = fs::relative(inc.file, src);
        if (std::distance(rel.begin(), rel.end()) < 2) continue;  // main.cpp sits above all
        const std::string from = rel.begin()->string();
        if (from == "platform") continue;  // the engine's own test above
        const std::string folder = TopFolder(inc.target);
        if (folder.empty() || folder == "platform") continue;
        if (FrameworkRank(folder) < 0) {
            faults.push_back(Where(inc) + " (framework includes are rooted at src/)");
        } else if (FrameworkRank(folder) > FrameworkRank(from)) {
            faults.push_back(Where(inc) + " (upward: " + from + " is below " + folder + ")");
        }
    }
    return faults;
}

TEST(LayeringTest, FrameworkFoldersIncludeOnlyThemselvesAndBelow) {
    for (const auto& f : FrameworkFaults(fs::path(TW_SOURCE_DIR) / "src"))
        ADD_FAILURE() << f;
}

// The check itself, on a planted tree: one upward include among lawful ones.
TEST(LayeringTest, FrameworkCheckFindsAnUpwardInclude) {
    const fs::path root = fs::temp_directory_path() / ("tw_layering_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("ui/PopUpBase.cpp",
          "#include \"ui/PopUpBase.h\"\n#include \"app/EntryPointBase.h\"\n"
          "#include \"platform/core/Log.h\"\n#include <vector>\n");
    write("audio/Player.cpp", "#include \"menu/OptionsProvider.h\"\n");
    write("game/GamePage.cpp", "#include \"menu/OptionsProvider.h\"\n");
    write("main.cpp", "#include \"startup/Application.h\"\n");
    const std::vector<std::string> faults = FrameworkFaults(root);
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("audio/Player.cpp:1 includes \"menu/OptionsProvider.h\" (upward"),
              std::string::npos)
        << faults[0];
}

// Libraries with a home folder: reaching them elsewhere would spread a backend the
// game must be able to replace (SDL on other platforms) or bypass the engine's wrapper.
TEST(LayeringTest, LibrariesStayInTheirFolders) {
    struct Home {
        std::string prefix;
        std::vector<std::string> folders;  // relative to the source tree
    };
    const std::vector<Home> homes = {
        {"<SDL", {"src/platform/sdl", "bench"}},
        {"\"platform/sdl/", {"src/platform/sdl", "bench"}},
        {"<box2d/", {"src/platform/physics"}},
        {"<zip.h", {"src/platform/assets", "tests/resources", "tools"}},
        {"<sqlite3.h", {"src/platform/system", "tests/platform/system", "bench"}},
        {"<jni.h", {"src/promotion/jni", "tests/promotion/jni"}},
        {"<curl/", {"src/notifications"}},
    };
    std::vector<std::string> faults;
    for (const char* top : {"src", "demos", "tests", "bench", "tools/fuzz"}) {
        const fs::path dir = fs::path(TW_SOURCE_DIR) / top;
        if (!fs::exists(dir)) continue;
        for (const auto& inc : IncludesUnder(dir)) {
            const std::string rel = fs::relative(inc.file, TW_SOURCE_DIR).string();
            for (const auto& home : homes) {
                if (inc.target.rfind(home.prefix, 0) != 0) continue;
                const bool inside =
                    std::any_of(home.folders.begin(), home.folders.end(),
                                [&](const std::string& f) { return rel.rfind(f + "/", 0) == 0; });
                if (!inside) faults.push_back(Where(inc));
            }
        }
    }
    for (const auto& f : faults)
        ADD_FAILURE() << f;
}

}  // namespace
}  // namespace tw::test
