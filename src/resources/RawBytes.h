#pragma once
// Raw-bytes resources: the undecoded content of a file in the built-in resources, for
// pictures and meta texts that are decoded by the resource loaders themselves.
//
// The resource at "Images/a.png" is the text or raw-bytes asset of that path (the file
// "Images/a.png.bytes", say) when there is one, else the file "Images/a.png" itself, so
// the shipped pictures and their ".meta" texts serve as they are. Paths that leave the
// resources folder are refused (none and an error).

#include <optional>
#include <string>
#include <string_view>

namespace tw {

struct RawBytes {
    std::string bytes;
    std::string file;  // what was read, for messages
};

std::optional<RawBytes> ReadRawBytes(std::string_view path);

}  // namespace tw
