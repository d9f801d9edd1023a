#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameDemand.h"

namespace tw {

AudioModule* AudioModule::current_ = nullptr;

namespace {

const bool registered = [] {
    Engine::RegisterModuleFactory([](Engine& e) -> std::unique_ptr<EngineModule> {
        return std::make_unique<AudioModule>(e);
    });
    return true;
}();

}  // namespace

AudioModule::AudioModule(Engine& engine) : engine_(engine) {
    assert(!current_ && "one audio module per engine, one engine at a time");
    current_ = this;
    // Room for one full chunk in stereo, the wider of the two formats: 1024 * 2 = 2048 floats. A
    // mono output uses the first half.
    block_.resize(AudioMixer::ChunkFrames * 2);
    if (!engine.Options().headless) {
        std::string error;
        std::unique_ptr<AudioOutput> card = CreateSoundCardOutput({}, error);
        if (card) {
            SetOutput(std::move(card));
        } else {
            Log::Warning("Audio: " + error + "; the game runs without sound");
        }
    }
}

AudioModule::~AudioModule() {
    SetOutput(nullptr);
    if (current_ == this) current_ = nullptr;
}

AudioModule& AudioModule::Of(Engine& engine) {
    AudioModule* m = engine.FindModule<AudioModule>();
    assert(m && "the engine has no audio module");
    return *m;
}

void AudioModule::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (output_) {
        std::string error;
        if (!output_->Flush(error)) Log::Error("Audio: " + error);
    }
    output_ = std::move(output);
    if (output_) {
        // Sound scheduled before the output existed keeps its time; the output starts now.
        mixer_.SetFormat(output_->SampleRate(), output_->Channels());
        // Both numbers are in frames at the mixer's rate, so SetFormat has to come first. With a
        // rate of 48000, a clock at 2.0 s and 95200 frames rendered, 96000 - 95200 = 800 frames
        // are skipped instead of reaching the new output late.
        const int64_t behind = NowFrame() - mixer_.RenderedFrames();
        if (behind > 0) mixer_.Skip(static_cast<size_t>(behind));
    }
}

bool AudioModule::FlushOutput() {
    if (!output_) return true;
    std::string error;
    if (output_->Flush(error)) return true;
    Log::Error("Audio: " + error);
    return false;
}

int64_t AudioModule::NowFrame() const {
    return mixer_.FramesFor(engine_.GetTime().unscaledTime);
}

void AudioModule::PollEvents() {
    RenderTo(NowFrame());
    // The sound card's buffer holds a few frames' worth: while anything sounds, the mix
    // is fed as often as frames came before (and sources' ends are seen on time).
    if (mixer_.VoiceCount() > 0) RequestFrameIn(1.0 / 60.0);
}

void AudioModule::RenderTo(int64_t frame) {
    int64_t remaining = frame - mixer_.RenderedFrames();
    // Returning on a negative difference also keeps the casts to size_t below from turning it into
    // a huge count.
    if (remaining <= 0) return;
    if (!output_) {
        // Nobody listens: only the voices' bookkeeping moves on.
        mixer_.Skip(static_cast<size_t>(remaining));
        return;
    }
    while (remaining > 0) {
        // Capped at what block_ holds: 2400 frames are rendered as 1024, 1024 and 352.
        const size_t n = static_cast<size_t>(std::min<int64_t>(remaining, AudioMixer::ChunkFrames));
        mixer_.Render(block_.data(), n);
        output_->Write(block_.data(), n);
        remaining -= static_cast<int64_t>(n);
    }
}

}  // namespace tw
