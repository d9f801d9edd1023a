/*
 * Turns a short rule text into a list of counts and picks between two word forms by exact lookup
 * in it.
 */
#include "ui/PluralRule.h"

#include <algorithm>
#include <charconv>

namespace tw {

std::optional<PluralRule> PluralRule::Parse(std::string_view text) {
    constexpr std::string_view kHead = "one:";
    if (text.substr(0, kHead.size()) != kHead) return std::nullopt;
    PluralRule rule;
    // Drops the default 1, so that "one: 0" would mean 0 alone.
    rule.ones_.clear();
    const char* at = text.data() + kHead.size();
    const char* end = text.data() + text.size();
    while (at < end) {
        if (*at == ' ' || *at == ',') {
            ++at;
            continue;
        }
        int value = 0;
        // Reads one number and stops at the first character that is not a digit: "1x" yields 1,
        // then fails at x on the next round. A number too large for int also rejects the whole
        // text.
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || value < 0) return std::nullopt;
        rule.ones_.push_back(value);
        at = next;
    }
    // A rule with no count would make every text plural, which no language does.
    if (rule.ones_.empty()) return std::nullopt;
    return rule;
}

bool PluralRule::IsOne(int count) const {
    return std::find(ones_.begin(), ones_.end(), count) != ones_.end();
}

const std::string& PluralRule::Pick(int count, const std::string& one,
                                    const std::string& other) const {
    // Returns a reference to one of the arguments, so the caller's strings must outlive its use.
    return IsOne(count) ? one : other;
}

}  // namespace tw
