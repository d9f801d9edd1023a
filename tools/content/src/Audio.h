#pragma once
// Sounds: mono float buffers at 44.1 kHz, WAV in and out, OGG through oggenc, and the
// small synthesiser the music, ambience and effects are made with.

#include <functional>
#include <string>
#include <vector>

#include "Common.h"
#include "Loudness.h"

namespace content {

constexpr int kRate = 44100;

struct Buffer {
    std::vector<float> samples;
    int rate = kRate;
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

Buffer Silence(double seconds);
Buffer ReadWav(const fs::path& file);  // 16-bit PCM, channels averaged
void WriteWav(const fs::path& file, const Buffer& b);
// Writes Sounds/<resourcePath>.ogg (quality as oggenc's -q); the stream serial number is
// derived from the path, so the same sound gives the same bytes.
void WriteOgg(const Paths& paths, const std::string& resourcePath, const Buffer& b,
              double quality = 3);

double Peak(const Buffer& b);
void Normalise(Buffer& b, double peak);
// Integrated loudness (BS.1770, Loudness.h, which also holds the levels) in LUFS, and
// a gain that sets it.
double LoudnessOf(const Buffer& b);
void SetLoudness(Buffer& b, double lufs);
// Pulls down the few peaks above ceiling (a stop's burst, a drum hit) without a click.
void LimitPeaks(Buffer& b, double ceiling);
// Sets the loudness and keeps peaks under ceiling (a few passes of both).
void Level(Buffer& b, double lufs, double ceiling);

void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Rotates a seamless loop so it starts where the signal is quietest and flattest; the
// loop stays seamless, and its first and last samples both lie near zero.
void RotateToQuietPoint(Buffer& b);

// Adds `note` into `out` starting at `at` seconds, scaled by gain. With wrap the part
// past the end continues at the start (for loops).
void Mix(Buffer& out, const Buffer& note, double at, double gain, bool wrap);

double NoteFrequency(const std::string& name);  // "C4", "F#5", "Bb3"; A4 = 440 Hz

// Instruments: each returns one note of the given length (the release may ring past it).
Buffer Instrument(const std::string& name, double frequency, double seconds, Rng& rng);
bool IsInstrument(const std::string& name);

// Periodic filtered noise for loops: the filter runs twice around the buffer so its
// output is exactly periodic.
enum class Filter { LowPass, BandPass, HighPass };
Buffer LoopNoise(double seconds, Filter kind, double frequency, double q, Rng& rng);
// Filters samples [from, to) of b in place (one biquad pass).
void FilterRange(Buffer& b, size_t from, size_t to, Filter kind, double frequency, double q);

// A note list (sources/music/*.txt): tempo, length in beats and tracks of notes.
struct NoteList {
    double tempo = 120;  // beats per minute
    double beats = 0;    // loop length
    double Seconds() const { return beats * 60.0 / tempo; }
    struct Note {
        double beat, length;
        std::vector<double> frequencies;  // several for a chord; empty for a drum hit
    };
    struct Track {
        std::string instrument;
        double gain = 0.3;
        std::vector<Note> notes;
    };
    std::vector<Track> tracks;
};
NoteList ReadNoteList(const fs::path& file);
// Renders a note list as a seamless loop of exactly its length.
Buffer RenderLoop(const NoteList& list, std::uint64_t seed);

}  // namespace content
