#pragma once
// Frames a test keeps for a person to look at: written as NAME.png into the folder
// TW_SCREENSHOTS names, nothing when it is unset.

#include <cstdlib>
#include <string>

#include "platform/display/Image.h"

namespace tw::test {

inline void Keep(const tw::Image& image, const std::string& name) {
    if (const char* dir = std::getenv("TW_SCREENSHOTS")) {
        std::string error;
        if (!WritePng(image, std::string(dir) + "/" + name + ".png", error)) ADD_FAILURE() << error;
    }
}

}  // namespace tw::test
