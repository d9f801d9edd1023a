// tw_bundler: packs asset folders into an asset bundle (see Bundler.h).
//   tw_bundler --root DIR --out FILE FOLDER...
// DIR is the project's assets folder (entry names are "assets/" + the lower-cased path
// below it); each FOLDER lies inside it.

#include <cstdio>
#include <string>
#include <vector>

#include "Bundler.h"

int main(int argc, char** argv) {
    std::string root;
    std::string out;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--root" || a == "--out") && i + 1 < argc) {
            (a == "--root" ? root : out) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            folders.clear();
            break;
        } else {
            folders.push_back(a);
        }
    }
    if (root.empty() || out.empty() || folders.empty()) {
        std::fprintf(stderr, "usage: tw_bundler --root DIR --out FILE FOLDER...\n");
        return 2;
    }
    std::string error;
    if (!twbundler::PackFolders(root, folders, out, error)) {
        std::fprintf(stderr, "tw_bundler: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
