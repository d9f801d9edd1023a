/*
 * Reads a scale factor from a JSON text asset that stores it as a string with a decimal comma. The
 * given path is reduced to one below "Resources/" without extension, the text is loaded and
 * parsed, and the string is converted. A path without "Resources/" or an asset that does not load
 * gives 1, while bad content throws NumberFormatError.
 */
#include "resources/GraphicCoefficient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/JsonParse.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/scene/Engine.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

float GraphicCoefficient::GetCoefficient() {
    return GetCoefficient(DefaultJsonPath);
}

// Rewrites the text with a decimal point for ParseFloat: " 1.234,5 " becomes "1234.5". None is
// returned when the form does not fit.
std::optional<float> GraphicCoefficient::ParseCommaDecimal(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };

    std::string number;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    size_t digits = 0;
    // Integer part: digits, with group separators after the first digit.
    while (i < text.size() && (digit(text[i]) || (text[i] == '.' && digits > 0))) {
        // Points are dropped wherever they stand after the first digit, with no check of group
        // size, so "1.5" reads as 15.
        if (text[i] != '.') {
            number += text[i];
            ++digits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == ',') {
        number += '.';
        ++i;
        while (i < text.size() && digit(text[i])) {
            number += text[i++];
            ++digits;
        }
    }
    // Digits on either side of the comma count, so ",5" and "5," pass, but a lone sign or comma
    // does not.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
        size_t exponentDigits = 0;
        while (i < text.size() && digit(text[i])) {
            number += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    // The whole text must be used up: "1,5x" and "1,2,3" are refused.
    if (i != text.size()) return std::nullopt;
    return ParseFloat(number);
}

float GraphicCoefficient::GetCoefficient(std::string_view jsonPath) {
    constexpr std::string_view kResources = "Resources/";
    // The first "Resources/" counts, and it is searched before backslashes are turned, so this
    // part needs a forward slash.
    const size_t at = jsonPath.find(kResources);
    if (at == std::string_view::npos) {
        Log::Error("GraphicCoefficient.GetCoefficient:Insert correct path for jsonPath.");
        return 1.0f;
    }
    std::string rest(jsonPath.substr(at + kResources.size()));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const size_t slash = rest.rfind('/');
    const std::string stem = ResourcesLoaderBase::FileNameWithoutExtension(rest);
    // "Assets/Resources/Config/scale.json" leaves "Config/scale.json" and ends as "Config/scale";
    // without a directory the stem stands alone.
    const std::string path = slash == std::string::npos ? stem : rest.substr(0, slash) + "/" + stem;

    AssetStore& store = Engine::Current().Assets();
    TextAsset* asset = store.Load<TextAsset>(path);
    if (!asset) return 1.0f;
    // A copy, because the asset is unloaded before the text is parsed.
    const std::string text = asset->GetText();
    store.Unload(asset);

    nlohmann::json json;
    std::string why;
    if (!ParseJson(text, json, why) || !json.is_object()) {
        throw NumberFormatError(path + ": the scaling file is not a JSON object" +
                                (why.empty() ? "" : " (" + why + ")"));
    }
    auto value = json.find("scaleCoeff");
    if (value == json.end() || !value->is_string()) {
        throw NumberFormatError(path + ": \"scaleCoeff\" must be a string such as \"1,5\"");
    }
    const std::string coefficient = value->get<std::string>();
    if (std::optional<float> number = ParseCommaDecimal(coefficient)) return *number;
    throw NumberFormatError(path + ": \"scaleCoeff\" value \"" + coefficient +
                            "\" is not a number with a decimal comma");
}

}  // namespace tw
