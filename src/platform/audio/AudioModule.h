#pragma once
// The engine's sound: one mixer for every audio source, advanced by the engine's clock,
// and the output it feeds.
//
// The audio clock is the engine's unscaled time (Time::UnscaledTime: the stepped clock
// when headless), in output frames: NowFrame() = round(time * rate). At phase 1 of each
// frame the mixer renders up to the frame's time, so whatever the game starts, stops or
// changes during a frame takes effect at that frame's time, and delayed starts land on
// their exact sample. Is-playing and playback positions are computed from the same
// clock, never from what a device has consumed, so headless runs are deterministic.
// The time scale does not slow sound down.
//
// Outputs: a headless engine has none (sources play silently, nothing is mixed); a
// windowed engine opens the sound card, falling back to none with a warning. SetOutput
// replaces it at any time (a WAV file for tests and --audio-out).
//
// Every engine has one (made with the engine, gone after its scenes and assets).

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/EngineModule.h"

namespace tw {

class Engine;

class AudioModule final : public EngineModule {
public:
    explicit AudioModule(Engine& engine);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The current engine's module, or none without an engine.
    static AudioModule* Current() { return current_; }
    static AudioModule& Of(Engine& engine);

    AudioMixer& Mixer() { return mixer_; }
    // The mixer takes the output's rate and channels (scheduled sounds keep their times).
    // None: nothing listens. The old output is flushed and closed.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* GetOutput() const { return output_.get(); }
    // Flushes the output (a WAV file becomes readable to its end); errors go to the log.
    bool FlushOutput();

    // The audio clock now, in output frames.
    int64_t NowFrame() const;
    int SampleRate() const { return mixer_.SampleRate(); }

    void PollEvents() override;

private:
    void RenderTo(int64_t frame);

    static AudioModule* current_;
    Engine& engine_;
    AudioMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<float> block_;
};

}  // namespace tw
