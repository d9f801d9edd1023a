// Resource loading costs, each in a headless engine over a temporary assets folder:
//   BytesDecodePng2048   ResourcesLoaderBytes::Load of a 2048 x 2048 PNG (read + decode
//                        + texture), the texture destroyed outside the timing
//   DecodeImagePng2048   the platform's decoder alone on the same bytes
//   BytesCutSheet100     ResourcesLoaderBytes::ExtractSprites of a 100-sprite sheet (meta
//                        read + parse + 100 sprites), cache and sprites cleared untimed
//   EngineCutSheet100    the engine's own sheet: Texture::ReadSpriteMeta + GetSprites
//   BundleOpen500        opening a bundle of 500 entries (directory read and checked)
//   BundleTemplateCold   Load<Template> through the streaming loader out of that bundle,
//                        the last name in it: prefix search + unpack + parse
//   BundleTemplateWarm   the same once loaded: prefix search + cache hit

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Bundler.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "resources/ResourcesLoaderBytes.h"
#include "resources/ResourcesLoaderStreamingAssets.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "tracewild-bench-resources";
        fs::remove_all(d);
        fs::create_directories(d / "Resources/Images");
        fs::create_directories(d / "Scenes");
        fs::create_directories(d / "StreamingAssets");
        return d;
    }();
    return dir;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A picture with smooth gradients and some noise, so PNG compresses it as it would art.
void WritePicture(const fs::path& path, int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const auto noise = static_cast<uint8_t>((seed >> 24) & 15);
            image.At(x, y) = {
                static_cast<uint8_t>(x * 255 / w + noise), static_cast<uint8_t>(y * 255 / h),
                static_cast<uint8_t>(128 + 100 * std::sin(x * 0.01) * std::cos(y * 0.013)), 255};
        }
    }
    std::string error;
    if (!WritePng(image, path.string(), error)) Log::Error(error);
}

std::unique_ptr<Engine> MakeEngine() {
    EngineOptions o;
    o.assetsFolder = Folder().string();
    o.headless = true;
    return std::make_unique<Engine>(o);
}

std::string SheetMeta(int count, int cell, int columns) {
    std::string meta =
        "TextureImporter:\n  spritePixelsToUnits: 100\n  spriteSheet:\n    sprites:\n";
    for (int i = 0; i < count; ++i) {
        meta += "    - name: sprite " + std::to_string(i) + "\n      rect:\n";
        meta += "        x: " + std::to_string((i % columns) * cell) + "\n";
        meta += "        y: " + std::to_string((i / columns) * cell) + "\n";
        meta += "        width: " + std::to_string(cell) +
                "\n        height: " + std::to_string(cell) + "\n";
    }
    return meta;
}

void BytesDecodePng2048Setup() {
    static const bool made =
        (WritePicture(Folder() / "Resources/Images/big.png", 2048, 2048), true);
    (void)made;
}

void BytesDecodePng2048(benchmark::State& state) {
    BytesDecodePng2048Setup();
    auto engine = MakeEngine();
    ResourcesLoaderBytes loader;
    for (auto _ : state) {
        Texture* texture = loader.Load<Texture>("Images/big");
        benchmark::DoNotOptimize(texture);
        state.PauseTiming();
        engine->Assets().DestroyAsset(texture);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(fs::file_size(Folder() / "Resources/Images/big.png") / 1024) +
                   " KiB file");
}
BENCHMARK(BytesDecodePng2048)->Unit(benchmark::kMillisecond);

// The platform decoder alone on the same bytes: what the loader adds is the difference.
void DecodeImagePng2048(benchmark::State& state) {
    BytesDecodePng2048Setup();
    std::ifstream in(Folder() / "Resources/Images/big.png", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (auto _ : state) {
        Image image;
        std::string error;
        DecodeImage(bytes.data(), bytes.size(), image, error);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(DecodeImagePng2048)->Unit(benchmark::kMillisecond);

void BytesCutSheet100(benchmark::State& state) {
    static const bool made =
        (Write(Folder() / "Resources/Images/sheet.png.meta", SheetMeta(100, 64, 10)), true);
    (void)made;
    auto engine = MakeEngine();
    ResourcesLoaderBytes loader;
    for (auto _ : state) {
        state.PauseTiming();
        Texture* texture = Texture::Create(640, 640, "sheet");
        state.ResumeTiming();
        std::vector<Ref<Sprite>> sprites = loader.ExtractSprites("Images/sheet", texture);
        benchmark::DoNotOptimize(sprites.data());
        state.PauseTiming();
        if (sprites.size() != 100) state.SkipWithError("wrong sprite count");
        for (Ref<Sprite>& s : sprites)
            engine->Assets().DestroyAsset(s.Get());
        loader.Unload(texture);  // leaves the cache
        engine->Step();          // frees what was destroyed
        state.ResumeTiming();
    }
}
BENCHMARK(BytesCutSheet100)->Unit(benchmark::kMicrosecond);

void EngineCutSheet100(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::string meta = SheetMeta(100, 64, 10);
    Texture* texture = Texture::Create(640, 640, "sheet");
    for (auto _ : state) {
        std::string error;
        texture->ReadSpriteMeta(meta, "sheet.png.meta", error);
        std::vector<Sprite*> sprites = texture->GetSprites();
        benchmark::DoNotOptimize(sprites.data());
        state.PauseTiming();
        for (Sprite* s : sprites)
            engine->Assets().DestroyAsset(s);
        engine->Step();  // frees what was destroyed
        state.ResumeTiming();
    }
}
BENCHMARK(EngineCutSheet100)->Unit(benchmark::kMicrosecond);

// 500 entries: 250 templates (a root with four children and a sprite renderer each)
// and 250 texts, under assets/resources/prefabs and assets/resources/texts.
const std::string& BigBundle() {
    static const std::string path = [] {
        const fs::path root = Folder() / "bundle-src";
        for (int i = 0; i < 250; ++i) {
            std::string children;
            for (int c = 0; c < 4; ++c) {
                if (c) children += ", ";
                children +=
                    R"({"name": "Part)" + std::to_string(c) +
                    R"(", "transform": {"localPosition": [1, 2, 0]}, "components": [{"type": "SpriteRenderer", "fields": {"color": "#FF8800", "sortingOrder": 3}}]})";
            }
            char name[16];
            std::snprintf(name, sizeof name, "%03d", i);
            Write(
                root / "Resources/Prefabs" / (std::string("Thing") + name + ".template.json"),
                R"({"format": "tracewild-template", "version": 1, "objects": [{"name": "Thing", "children": [)" +
                    children + "]}]}");
            Write(root / "Resources/Texts" / (std::string("Text") + name + ".txt"),
                  std::string(400, 'a' + i % 26));
        }
        const std::string out = (Folder() / "StreamingAssets/big").string();
        std::string error;
        if (!twbundler::PackFolders(root.string(), {(root / "Resources").string()}, out, error))
            Log::Error(error);
        return out;
    }();
    return path;
}

void BundleOpen500(benchmark::State& state) {
    const std::string& path = BigBundle();
    auto engine = MakeEngine();
    for (auto _ : state) {
        std::string error;
        auto bundle = AssetBundle::Open(path, error);
        benchmark::DoNotOptimize(bundle.get());
        if (!bundle || bundle->GetAllAssetNames().size() != 500) state.SkipWithError("bundle");
    }
}
BENCHMARK(BundleOpen500)->Unit(benchmark::kMicrosecond);

void BundleTemplate(benchmark::State& state, bool warm) {
    BigBundle();
    auto engine = MakeEngine();
    Log::SetEchoToStderr(false);  // no helper here: the loader warns once per engine
    ResourcesLoaderStreamingAssets loader;
    Log::SetEchoToStderr(true);
    loader.LoadBundles({"big"}, false);
    // The last template in archive order: the search passes 249 names first.
    Template* kept = warm ? loader.Load<Template>("Prefabs/Thing249") : nullptr;
    for (auto _ : state) {
        Template* t = loader.Load<Template>("Prefabs/Thing249");
        benchmark::DoNotOptimize(t);
        if (!warm) {
            state.PauseTiming();
            engine->Assets().DestroyAsset(t);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(kept);
}
void BundleTemplateCold(benchmark::State& state) {
    BundleTemplate(state, false);
}
void BundleTemplateWarm(benchmark::State& state) {
    BundleTemplate(state, true);
}
BENCHMARK(BundleTemplateCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BundleTemplateWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
