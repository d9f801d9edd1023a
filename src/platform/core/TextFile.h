#pragma once
// Whole files read into memory, for the readers of the engine's text and binary formats.

#include <string>

namespace tw {

// The file's bytes into `out`, unchanged (no newline translation); false when it cannot
// be opened or read, leaving `out` as it was.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace tw
