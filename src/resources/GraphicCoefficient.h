#pragma once
// The graphics scaling coefficient: one number read from a JSON file in the built-in
// resources, {"scaleCoeff": "1,5"} (a string, with a decimal comma). Localised images
// multiply picture sizes by it.

#include <optional>
#include <string_view>

namespace tw {

class GraphicCoefficient {
public:
    static constexpr std::string_view DefaultJsonPath = "./Assets/Resources/ScalingRules.json";

    // GetCoefficient(DefaultJsonPath).
    static float GetCoefficient();
    // `jsonPath` names the file by a project path holding "Resources/"; the resource is
    // the part after it without extension ("Config/Scale" for ".../Resources/Config/Scale.json").
    // No "Resources/" in it: the error "GraphicCoefficient.GetCoefficient:Insert correct
    // path for jsonPath." and 1. No such resource: 1. A file that is not JSON, or whose
    // "scaleCoeff" is missing, not a string or not a number in that notation, raises
    // NumberFormatError naming the resource. Reads the file on each call.
    static float GetCoefficient(std::string_view jsonPath);

    // A number with "," as decimal separator and "." as digit-group separator (ignored,
    // in the integer part only), an optional sign and exponent, and white space around:
    // "1,25" 1.25, "1.25" 125, "-1.000,5e1" -10005. None for anything else.
    static std::optional<float> ParseCommaDecimal(std::string_view text);
};

}  // namespace tw
