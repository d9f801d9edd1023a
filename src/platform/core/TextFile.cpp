/*
 * Reads through a string stream, so `out` is assigned only after success.
 */
#include "platform/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace tw {

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a failure flag on `ss` only, so it still yields an empty string.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace tw
