/*
 * Reads and writes files, cuts source text into lines, words and numbers, runs shell commands, and
 * makes repeatable hashes and random numbers. Failed reads, writes, parses and commands all
 * surface as ContentError. The only state kept between calls is inside each Rng, so its numbers
 * depend on the seed and the order of calls.
 */
#include "Common.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace content {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

template <typename Bytes>
void WriteIfChanged(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    {
        // Closed at the end of this block, before the same path is opened for truncation; a
        // missing file falls through to the write.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The size test comes first because std::equal reads as many bytes as old holds.
            if (old.size() == bytes.size() &&
                std::equal(old.begin(), old.end(), bytes.begin(),
                           [](char a, auto b) { return a == static_cast<char>(b); }))
                return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ContentError("cannot write " + path.string());
}

}  // namespace

void WriteFile(const fs::path& path, const std::string& bytes) {
    WriteIfChanged(path, bytes);
}
void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    WriteIfChanged(path, bytes);
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // For a blank string, substr would throw on npos.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> SourceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        lines.push_back(Trim(line));
    }
    return lines;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

double ToNumber(const std::string& word, const std::string& where) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it can't use, so "12x" leaves end at 'x'. An empty word
    // leaves it at the terminator and needs its own test.
    if (word.empty() || *end != '\0')
        throw ContentError(where + ": expected a number, found '" + word + "'");
    return v;
}

void Run(const std::string& command) {
    int rc = std::system(command.c_str());
    if (rc != 0) throw ContentError("command failed (" + std::to_string(rc) + "): " + command);
}

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A quote can't appear inside single quotes, so it closes them, adds an escaped one and
        // reopens: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::uint64_t Hash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Rng::Next() {
    // Shifts and xors would keep a zero state at zero forever, hence the constructor's substitute
    // seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

double Rng::Uniform() {
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so 1.0 is never
    // reached.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
    // Needs lo <= hi. For Int(1, 6), 0.99 * 6 = 5.94 truncates to 5 and gives 6.
    return lo + static_cast<int>(Uniform() * (hi - lo + 1));
}

void Info(const std::string& message) {
    std::cout << message << std::endl;
}

}  // namespace content
