#pragma once
// Shared helpers of the content generator: where things go, small file and text
// utilities, a deterministic random source and a failure type that names the source.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

namespace fs = std::filesystem;

// A source file or tool failed; the message names the file and line where it can.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Paths {
    fs::path sources;    // tools/content/sources
    fs::path resources;  // assets/Resources
    fs::path docs;       // docs
    fs::path work;       // scratch folder for intermediate WAVs and scripts
};

std::string ReadText(const fs::path& path);
// Writes only when the content differs, so unchanged assets keep their timestamps.
void WriteFile(const fs::path& path, const std::string& bytes);
void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes);

// Lines without comments ('#' to end of line) and without surrounding blanks; empty
// lines are kept as empty strings so line numbers stay right.
std::vector<std::string> SourceLines(const std::string& text);
std::vector<std::string> SplitWords(const std::string& line);
std::string Trim(const std::string& s);
double ToNumber(const std::string& word, const std::string& where);

// Runs a command line; throws with the command when it fails.
void Run(const std::string& command);
// Single-quoted for /bin/sh.
std::string ShellQuote(const std::string& s);

// 64-bit FNV-1a; seeds the random source and the OGG serial numbers from names.
std::uint64_t Hash(const std::string& s);

// xorshift64*: the same numbers on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Signed() { return Range(-1.0, 1.0); }
    int Int(int lo, int hi);  // [lo, hi]

private:
    std::uint64_t state_;
};

void Info(const std::string& message);

}  // namespace content
