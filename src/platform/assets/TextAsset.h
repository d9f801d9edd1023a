#pragma once
// A text or raw-bytes resource (.txt, .json, .bytes, .csv, .xml, .yaml, .html).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace tw {

class TextAsset final : public Asset {
    TW_OBJECT(TextAsset, Asset)
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}

    const std::string& GetText() const { return text_; }
    // The same bytes as the text.
    std::vector<uint8_t> GetBytes() const { return {text_.begin(), text_.end()}; }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(text_.data()); }
    size_t Size() const { return text_.size(); }

private:
    std::string text_;
};

}  // namespace tw
