#include "platform/text/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"

namespace tw {

TW_REGISTER_TYPE(Font) {}

namespace {

// The shipped font that stands in for a damaged shipped one at `path` (a resource path
// with its suffix): the default font for any other, the fallback for the default. None
// for a font the game does not ship.
std::string StandInFor(const std::string& path) {
    const std::string stem = path.substr(0, path.rfind('.'));
    const auto& shipped = Font::ShippedPaths;
    if (std::find(std::begin(shipped), std::end(shipped), stem) == std::end(shipped)) return {};
    return stem == Font::DefaultPath ? Font::FallbackPath : Font::DefaultPath;
}

// A damaged font file must not keep the game from starting: texts that name it take the
// stand-in's letters, and the error says so. Only one level: a damaged stand-in fails.
std::unique_ptr<Asset> DecodeFont(std::string bytes, const ResourceSource& source,
                                  std::string& error) {
    static bool standingIn = false;
    auto font = std::make_unique<Font>();
    if (font->SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()), error)) return font;
    error = source.name + ": " + error;
    const std::string standIn = StandInFor(source.resourceName);
    AssetStore* store = AssetStore::Current();
    if (standingIn || standIn.empty() || !store) return nullptr;
    standingIn = true;
    std::string why;
    const auto* other = dynamic_cast<Font*>(store->Load(standIn, Font::StaticType(), why));
    standingIn = false;
    std::string ignored;
    if (!other || !other->Data() || !font->SetData(*other->Data(), ignored)) return nullptr;
    Log::Error(error + "; " + standIn + " is used in its place");
    error.clear();
    return font;
}

const bool registered = [] {
    AssetStore::RegisterKind({&Font::StaticType(), {".ttf", ".otf"}, &DecodeFont});
    return true;
}();

struct SharedFont {
    Ref<Font> font;
    // A missing file is looked for again at most once a frame.
    std::string missingIn;
    int64_t missingFrame = -1;
};

// Loaded once and then found again, so repeated lookups do not count uses.
Font* Shared(const char* path, SharedFont& cache) {
    if (Font* f = cache.font.Get()) return f;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    AssetStore& assets = engine->Assets();
    const int64_t frame = engine->GetTime().frameCount;
    // Both must match to skip the search, so switching the resources folder within a frame still
    // triggers a new lookup.
    if (cache.missingFrame == frame && cache.missingIn == assets.ResourcesFolder()) return nullptr;
    auto* font = dynamic_cast<Font*>(assets.FindLoaded(path, Font::StaticType()));
    if (!font) font = assets.Load<Font>(path);
    cache.font = font;
    if (!font) {
        cache.missingIn = assets.ResourcesFolder();
        cache.missingFrame = frame;
    }
    return font;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::SetData(std::vector<uint8_t> bytes, std::string& error) {
    auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    // Opening a face checks that the bytes are a font.
    if (!OpenFontFace(data, 16, error)) return false;
    // Reached only once the bytes open as a face; a rejected file leaves the old data, atlases and
    // revision as they were. Clearing the atlases destroys them, so pointers from earlier GetAtlas
    // calls must not be used afterwards.
    data_ = std::move(data);
    atlases_.clear();
    ++revision_;
    return true;
}

GlyphAtlas* Font::GetAtlas(int pixelSize) {
    if (!data_) return nullptr;
    // Out-of-range sizes share an atlas with the nearest limit: 0 uses size 1, 900 uses size 512.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const Engine* engine = Engine::CurrentOrNull();
    const int64_t frame = engine ? engine->GetTime().frameCount : 0;
    auto it = atlases_.find(pixelSize);
    if (it == atlases_.end()) {
        // Runs before the insertion, so the new entry, still stamped 0, cannot be picked as the
        // oldest.
        DropIdleAtlases(frame);
        it = atlases_.emplace(pixelSize, Kept{std::make_unique<GlyphAtlas>(*this, pixelSize), 0})
                 .first;
    }
    it->second.lastUsedFrame = frame;
    // An atlas that is not Ok stays in the map, so asking for that size again gives null without
    // rebuilding it.
    return it->second.atlas->Ok() ? it->second.atlas.get() : nullptr;
}

void Font::DropIdleAtlases(int64_t frame) {
    // Least recently used first; an atlas used lately may still be in this frame's draw
    // list, and one in use every frame is never dropped, however many there are.
    while (atlases_.size() >= kKeptAtlases) {
        auto oldest = std::min_element(atlases_.begin(), atlases_.end(), [](auto& a, auto& b) {
            return a.second.lastUsedFrame < b.second.lastUsedFrame;
        });
        // If the oldest is too recent, so are the rest. At frame 100, one last used at 70 is
        // dropped (30 frames), but one used at 71 stays and the map may grow past kKeptAtlases.
        if (frame - oldest->second.lastUsedFrame < kIdleFrames) return;
        atlases_.erase(oldest);
    }
}

Font* Font::Default() {
    static SharedFont cache;
    static std::string warnedFor;  // once per resources folder
    if (Font* f = Shared(DefaultPath, cache)) return f;
    Font* f = Fallback();
    Engine* engine = Engine::CurrentOrNull();
    // Without an engine nothing could be looked up, so that case gives null silently.
    if (!f && engine && warnedFor != engine->Assets().ResourcesFolder()) {
        warnedFor = engine->Assets().ResourcesFolder();
        Log::Warning(std::string("No font to draw texts with: put ") + DefaultPath + ".ttf or " +
                     FallbackPath + ".ttf into the resources");
    }
    return f;
}

Font* Font::Fallback() {
    static SharedFont cache;
    return Shared(FallbackPath, cache);
}

}  // namespace tw
