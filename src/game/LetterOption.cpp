/*
 * Checks the option's character by length and class, then keeps it upper-cased, so "k" is stored
 * as "K".
 */
#include "game/LetterOption.h"

#include <cctype>

namespace tw {

bool LetterOption::Set(std::string_view value) {
    if (value.size() != 1 || !std::isalnum(static_cast<unsigned char>(value[0]))) return false;
    chosen_ = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))));
    return true;
}

}  // namespace tw
