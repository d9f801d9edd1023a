#pragma once
// Which counts take a language's singular form of a counted text ("1 lettre", but also
// "0 lettre" in French); every other count takes the plural. The rule is localisation
// data beside the two forms, written as "one: N N ...": English, German and Spanish
// "one: 1", French "one: 0 1". Counts are whole numbers (letters, seconds), so the
// decimal cases of the full plural rules never arise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class PluralRule {
public:
    // The English rule: one for 1.
    PluralRule() = default;

    // None for text that is not "one:" followed by whole numbers (spaces or commas
    // between them).
    static std::optional<PluralRule> Parse(std::string_view text);

    bool IsOne(int count) const;
    // `one` or `other` for `count`.
    const std::string& Pick(int count, const std::string& one, const std::string& other) const;

private:
    std::vector<int> ones_{1};
};

}  // namespace tw
