#pragma once
// Strict number parsing for data files, and the error that bad numbers raise.
//
// A number is the whole text apart from surrounding white space: decimal digits with an
// optional sign; a decimal number may have a '.' fraction and an exponent. Anything
// else (an empty text, letters, a number out of range, "inf" or "nan") is no number.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw {

// A value that should be a number and is not. The message names the file and the value.
class NumberFormatError : public std::runtime_error {
public:
    explicit NumberFormatError(const std::string& message) : std::runtime_error(message) {}
};

std::optional<int32_t> ParseInt32(std::string_view text);
// Finite single-precision values only.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace tw
