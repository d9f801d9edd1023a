/*
 * Synthesises notes and noise as mono float samples, shapes them, and turns them into WAV and Ogg
 * files. A loop starts as a text note list, which is parsed and checked into tracks; each note is
 * then rendered by an instrument and added into one buffer whose end wraps round to its start.
 * Loudness, limiting, filtering and fading work in place on such a buffer, so the order in which a
 * caller applies them changes the result. Noise comes from a generator passed by reference, so the
 * order of rendering also decides which random values a note gets.
 */
#include "Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Low byte first, as WAV needs. The masks make negative samples come out as two's complement: -2
// gives the bytes FE FF.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Linear attack from zero and linear release to zero at the end of the sustain.
double Envelope(double t, double attack, double sustain, double release) {
    // Sustain is a time from the start of the note, not a length after the attack. With attack
    // 0.02, sustain 0.5 and release 0.1, the value is 0.5 at t = 0.01, 1 from 0.02 to 0.5, and 0.5
    // again at 0.55. An attack or release of zero skips its branch, so neither is divided by.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < sustain) return 1;
    if (t < sustain + release) return 1 - (t - sustain) / release;
    return 0;
}

// Second-order filter that carries its past in z1 and z2, so one instance serves one signal, fed
// in order. A new instance starts from silence. The frequency should lie below half the rate and q
// must not be zero.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    Biquad(Filter kind, double f, double q, int rate) {
        double w = kTwoPi * f / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        switch (kind) {
            case Filter::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case Filter::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case Filter::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        // Dividing by a0 here lets Step do without that division. It has to come last, because the
        // switch sets the b values unscaled.
        a1 = -2 * cw, a2 = 1 - alpha;
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    double Step(double x) {
        double y = b0 * x + z1;
        // z1 takes the old z2, so it must be updated before z2 is overwritten.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// A zero or negative length gives an empty buffer. The sample count is cut down to a whole number
// and is reckoned at kRate.
Buffer Make(double seconds) {
    Buffer b;
    b.samples.assign(static_cast<size_t>(std::max(0.0, seconds) * kRate), 0.0f);
    return b;
}

// Sum of sine partials {ratio, amplitude, decay per second}, with an attack.
Buffer Partials(double f, double seconds, std::initializer_list<std::array<double, 3>> partials,
                double attack, double release) {
    // The release is added to the length, so a note sounds longer than the seconds asked for;
    // callers that mix notes must expect the tail.
    Buffer b = Make(seconds + release);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate, v = 0;
        for (const auto& p : partials) {
            // Partials near or above half the sample rate would fold back as false low tones, so
            // they are dropped. At 44100 Hz the limit is 19845 Hz: a 3000 Hz note loses a partial
            // of ratio 9.2 (27600 Hz). It skips rather than stops, since the list need not be in
            // rising order.
            if (f * p[0] > kRate * 0.45) continue;
            v += p[1] * std::exp(-p[2] * t) * std::sin(kTwoPi * f * p[0] * t);
        }
        b.samples[i] = static_cast<float>(v * Envelope(t, attack, seconds, release));
    }
    return b;
}

Buffer Harmonic(double f, double seconds, double attack, double release, double vibratoHz,
                double vibratoDepth, const std::function<double(int)>& amplitude, int maxHarmonic) {
    Buffer b = Make(seconds + release);
    double phase = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato fades in over the first 0.2 s, so the note starts on pitch. A depth of 0.004
        // swings the frequency by 0.4 percent either way.
        double vib = 1 + vibratoDepth * std::min(1.0, t / 0.2) * std::sin(kTwoPi * vibratoHz * t);
        // The phase is summed sample by sample because the frequency varies; multiplying a varying
        // frequency by t would bend the pitch more and more as t grows. The harmonics use
        // multiples of this one phase and so stay locked together.
        phase += kTwoPi * f * vib / kRate;
        double v = 0;
        for (int h = 1; h <= maxHarmonic; ++h) {
            // Harmonics rise with h, so the first one too high ends the loop.
            if (f * h > kRate * 0.4) break;
            v += amplitude(h) * std::sin(phase * h);
        }
        b.samples[i] = static_cast<float>(v * Envelope(t, attack, seconds, release));
    }
    return b;
}

}  // namespace

Buffer Silence(double seconds) {
    return Make(seconds);
}

Buffer ReadWav(const fs::path& file) {
    std::string d = ReadText(file);
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0)
        throw ContentError(file.string() + ": not a WAV file");
    // The casts to unsigned char matter where char is signed: a byte such as 0xFF would otherwise
    // spread its sign over the upper bits.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(d[at]) |
                                     (static_cast<unsigned char>(d[at + 1]) << 8));
    };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    size_t at = 12;
    int channels = 1, bits = 16;
    Buffer b;
    // Walks the chunks by their sizes, so unknown ones before the samples are passed over. The
    // format chunk has to come before the data chunk, whose decoding uses the channel count and
    // bit depth read from it.
    while (at + 8 <= d.size()) {
        std::string id = d.substr(at, 4);
        size_t size = u32(at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's id, so the first 8 bytes are id and size; the channel
            // count sits 2 bytes into the content.
            channels = static_cast<int>(u16(at + 10));
            b.rate = static_cast<int>(u32(at + 12));
            bits = static_cast<int>(u16(at + 22));
        } else if (id == "data") {
            if (bits != 16) throw ContentError(file.string() + ": expected 16-bit samples");
            // A data size larger than what is left of the file is cut to what is there, so the
            // sample loop stays inside the string.
            size = std::min(size, d.size() - at - 8);
            size_t frames = size / (2 * channels);
            b.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                // Channels are averaged into one. Stereo samples of 0.5 and 0.1 give 0.3.
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum +=
                        static_cast<std::int16_t>(u16(at + 8 + (f * channels + c) * 2)) / 32768.0;
                b.samples[f] = static_cast<float>(sum / channels);
            }
        }
        // Chunks are padded to an even length, and the pad byte is not counted in the size: a
        // chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return b;
}

void WriteWav(const fs::path& file, const Buffer& b) {
    std::string s = "RIFF";
    std::uint32_t data = static_cast<std::uint32_t>(b.samples.size() * 2);
    // The size field counts everything after itself: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data header, then the samples. 100 samples give 200 data bytes and a value of 236.
    Put32(s, 36 + data);
    s += "WAVEfmt ";
    Put32(s, 16);
    // Format 1 is plain PCM, followed by one channel. The later byte rate and the frame size of 2
    // rest on mono 16-bit samples and must change along with them.
    Put16(s, 1);
    Put16(s, 1);
    Put32(s, static_cast<std::uint32_t>(b.rate));
    Put32(s, static_cast<std::uint32_t>(b.rate * 2));
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, data);
    for (float v : b.samples) {
        // Clamped before scaling, since a value beyond 16 bits would lose its upper bits in Put16
        // and flip sign. Full scale is 32767 so that +1.0 still fits.
        int q =
            static_cast<int>(std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0));
        Put16(s, q);
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

void WriteOgg(const Paths& paths, const std::string& resourcePath, const Buffer& b,
              double quality) {
    fs::path wav = paths.work / "ogg" / (resourcePath + ".wav");
    fs::path ogg = paths.work / "ogg" / (resourcePath + ".ogg");
    WriteWav(wav, b);
    // oggenc picks a random stream serial unless told one. Deriving it from the resource path
    // keeps repeated builds of the same sound alike; the mask keeps it within 31 bits.
    unsigned serial = static_cast<unsigned>(Hash(resourcePath) & 0x7FFFFFFF);
    Run("oggenc --quiet -q " + std::to_string(quality) + " -s " + std::to_string(serial) + " -o " +
        ShellQuote(ogg.string()) + " " + ShellQuote(wav.string()));
    std::string bytes = ReadText(ogg);
    WriteFile(paths.resources / "Sounds" / (resourcePath + ".ogg"), bytes);
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float v : b.samples)
        p = std::max(p, std::fabs(static_cast<double>(v)));
    return p;
}

// Scales so the largest absolute sample equals the given peak, upwards as well as down. Silence is
// left alone, as it would mean dividing by zero.
void Normalise(Buffer& b, double peak) {
    double p = Peak(b);
    if (p <= 0) return;
    for (float& v : b.samples)
        v = static_cast<float>(v * peak / p);
}

double LoudnessOf(const Buffer& b) {
    return loudness::Integrated(b.samples.data(), b.samples.size(), b.rate);
}

void SetLoudness(Buffer& b, double lufs) {
    double now = LoudnessOf(b);
    // A buffer with no finite loudness, such as silence, has no usable gain and stays as it is.
    if (!std::isfinite(now)) return;
    // Decibels to an amplitude factor: going from -20 to -14 is +6 dB, a gain of about 2.
    float gain = static_cast<float>(std::pow(10.0, (lufs - now) / 20));
    for (float& v : b.samples)
        v *= gain;
}

// The gain dips smoothly over 5 ms before each peak and recovers in 40 ms.
void LimitPeaks(Buffer& b, double ceiling) {
    // The lookahead in samples: at 44100 Hz, 5 ms is 220.
    size_t n = b.samples.size(), look = static_cast<size_t>(0.005 * b.rate);
    std::vector<double> need(n, 1.0), gain(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double a = std::fabs(static_cast<double>(b.samples[i]));
        // The gain this sample needs by itself: with a ceiling of 0.8, a sample of 1.0 needs 0.8
        // and one of 0.4 keeps 1.
        if (a > ceiling) need[i] = ceiling / a;
    }
    // Before each peak the gain eases down to what it needs over the lookahead.
    for (size_t i = 0; i < n; ++i) {
        if (need[i] >= 1) continue;
        // Half a cosine, weight 1 at the peak and 0 at the far end of the lookahead. Where the
        // slopes of several peaks overlap, the lowest gain wins, so no peak is left with more than
        // it needs.
        for (size_t k = 0; k <= std::min(i, look); ++k) {
            double w = 0.5 + 0.5 * std::cos(3.14159265358979 * static_cast<double>(k) / look);
            gain[i - k] = std::min(gain[i - k], 1 - (1 - need[i]) * w);
        }
    }
    double release = std::exp(-1.0 / (0.04 * b.rate)), held = 1;
    for (size_t i = 0; i < n; ++i) {
        // The reduction fades exponentially with a 40 ms time constant: a gain of 0.5 is back to
        // about 0.82 after 40 ms. Taking the minimum with gain[i] means recovery never lifts a
        // sample above its limit.
        held = std::min(gain[i], 1 - (1 - held) * release);
        b.samples[i] = static_cast<float>(b.samples[i] * held);
    }
}

// Limiting takes away some loudness, so the two steps are repeated to close in on the target.
// Limiting comes last, which means the ceiling holds even where the loudness cannot be reached.
void Level(Buffer& b, double lufs, double ceiling) {
    for (int pass = 0; pass < 4; ++pass) {
        SetLoudness(b, lufs);
        LimitPeaks(b, ceiling);
    }
}

void FilterRange(Buffer& b, size_t from, size_t to, Filter kind, double frequency, double q) {
    // The filter starts with empty state at the first sample of the range, not with what came
    // before it. Samples outside the range are untouched, and an end past the buffer is cut to its
    // length.
    Biquad f(kind, frequency, q, b.rate);
    for (size_t i = from; i < std::min(to, b.samples.size()); ++i)
        b.samples[i] = static_cast<float>(f.Step(b.samples[i]));
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    size_t n = b.samples.size(), fi = static_cast<size_t>(inSeconds * b.rate),
           fo = static_cast<size_t>(outSeconds * b.rate);
    // The very first and very last samples become zero. A fade of no samples skips its loop and so
    // its division. In a buffer shorter than the fade the ramp does not reach full level: 100
    // samples under a 400-sample fade end at 99/400.
    for (size_t i = 0; i < std::min(fi, n); ++i)
        b.samples[i] *= static_cast<float>(static_cast<double>(i) / fi);
    for (size_t i = 0; i < std::min(fo, n); ++i)
        b.samples[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / fo);
}

// For sound that already loops: picks a new starting sample and turns the buffer round to it, so
// playback order round the loop is unchanged. Buffers under 1024 samples are left as they are.
void RotateToQuietPoint(Buffer& b) {
    size_t n = b.samples.size();
    if (n < 1024) return;
    const size_t w = 64;
    auto at = [&](size_t i) { return static_cast<double>(b.samples[i % n]); };
    double best = 1e30;
    size_t bestAt = 0;
    // Each seventh sample is tried as a start. The cost adds the level of the 64 samples around it
    // to 20 times the jump from the sample before, which becomes the last one, so a smooth seam
    // weighs heavily.
    for (size_t r = 0; r < n; r += 7) {
        double cost = 0;
        for (size_t k = 0; k < w; ++k)
            cost += std::fabs(at(r + n - w / 2 + k));
        cost += 20 * std::fabs(at(r) - at(r + n - 1));
        if (cost < best) best = cost, bestAt = r;
    }
    std::rotate(b.samples.begin(), b.samples.begin() + static_cast<long>(bestAt), b.samples.end());
}

// Adds the note into a buffer that keeps its length. With wrap, what runs past the end lands at
// the start; without it, that part is dropped. The note's own rate is not looked at, so both
// buffers must share one.
void Mix(Buffer& out, const Buffer& note, double at, double gain, bool wrap) {
    long n = static_cast<long>(out.samples.size());
    if (n == 0) return;
    long start = std::lround(at * out.rate);
    for (size_t i = 0; i < note.samples.size(); ++i) {
        long j = start + static_cast<long>(i);
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 10, j = -3 becomes 7 and j = 12 becomes 2.
        if (wrap)
            j = ((j % n) + n) % n;
        else if (j < 0 || j >= n)
            continue;
        out.samples[static_cast<size_t>(j)] += static_cast<float>(note.samples[i] * gain);
    }
}

// Counts semitones from A4 = 440 Hz; the table gives each letter's distance from the A of its
// octave. F#3 is -4 + 1 - 12 = -15, about 185 Hz; C4 is -9, about 261.6 Hz.
double NoteFrequency(const std::string& name) {
    static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                           {'G', -2}, {'A', 0},  {'B', 2}};
    if (name.size() < 2 || !steps.count(name[0])) throw ContentError("bad note '" + name + "'");
    int semis = steps.at(name[0]);
    size_t i = 1;
    if (name[i] == '#')
        semis++, i++;
    else if (name[i] == 'b')
        semis--, i++;
    if (i >= name.size()) throw ContentError("bad note '" + name + "'");
    int octave = name[i] - '0';
    semis += (octave - 4) * 12;
    return 440.0 * std::pow(2.0, semis / 12.0);
}

// This list has to match the branches of Instrument. ReadNoteList accepts a track by it, so a name
// found only here would pass reading and then throw when rendered.
bool IsInstrument(const std::string& name) {
    static const char* const names[] = {
        "marimba", "musicbox", "bell", "pluck", "flute",  "calliope", "bass",      "pad",  "kick",
        "hat",     "shaker",   "wood", "drop",  "bubble", "sparkle",  "xylophone", "organ"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The seconds are how long the note is held; many instruments add a tail after that. Kick, hat,
// shaker, drop and bubble have a fixed length instead, and kick, hat and shaker ignore the
// frequency too. Pluck, hat and shaker draw from rng, so adding one of their notes changes the
// noise of those rendered after it.
Buffer Instrument(const std::string& name, double f, double seconds, Rng& rng) {
    if (name == "marimba")
        return Partials(f, seconds, {{{1, 1.0, 3.2}}, {{3.93, 0.3, 11}}, {{9.2, 0.08, 24}}}, 0.003,
                        0.5);
    if (name == "xylophone")
        return Partials(f, seconds, {{{1, 1.0, 5}}, {{3.0, 0.4, 12}}, {{6.1, 0.15, 25}}}, 0.002,
                        0.3);
    if (name == "musicbox")
        return Partials(f, seconds,
                        {{{1, 1.0, 1.8}}, {{2.0, 0.25, 3.5}}, {{5.4, 0.12, 7}}, {{8.9, 0.04, 12}}},
                        0.002, 1.2);
    if (name == "bell" || name == "sparkle") {
        double ratio = name == "bell" ? 3.5 : 2.76, decay = name == "bell" ? 1.6 : 3.0;
        Buffer b = Make(seconds + 1.4);
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Frequency modulation whose depth dies away faster than the sound, so the strike is
            // bright and the ring turns into a nearly pure tone. The ratios are not whole numbers,
            // which gives the inharmonic overtones of metal.
            double index = 2.2 * std::exp(-t * 3.5);
            double v = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * ratio * t));
            double trem = name == "sparkle" ? 0.8 + 0.2 * std::sin(kTwoPi * 9 * t) : 1.0;
            b.samples[i] =
                static_cast<float>(v * std::exp(-t * decay) * trem * std::min(1.0, t / 0.002));
        }
        return b;
    }
    if (name == "pluck") {
        // A plucked string as a ring of noise one period long: 440 Hz at 44100 Hz gives 100
        // entries. The length is a whole number, so the pitch is approximate, more so for high
        // notes. At least two entries are kept, since each is averaged with its neighbour.
        size_t period = static_cast<size_t>(std::max(2.0, kRate / f));
        std::vector<double> ring(period);
        for (double& v : ring)
            v = rng.Signed();
        Buffer b = Make(seconds + 0.9);
        size_t k = 0;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double v = ring[k];
            double next = ring[(k + 1) % period];
            // Averaging neighbours wears away the high overtones first, and the factor 0.996 makes
            // the whole string die down on each trip round the ring.
            ring[k] = 0.996 * 0.5 * (v + next);
            k = (k + 1) % period;
            b.samples[i] = static_cast<float>(v * 0.7 * Envelope(t, 0.003, seconds, 0.9));
        }
        return b;
    }
    if (name == "flute")
        return Harmonic(
            f, seconds, 0.04, 0.09, 5.0, 0.004,
            [](int h) { return h == 1   ? 1.0
                               : h == 2 ? 0.18
                               : h == 3 ? 0.06
                                        : 0.0; }, 3);
    if (name == "calliope")
        return Harmonic(
            f, seconds, 0.02, 0.07, 6.0, 0.006,
            [](int h) { return (h % 2 == 1) ? 1.0 / h : 0.1 / h; }, 7);
    if (name == "organ")
        return Harmonic(
            f, seconds, 0.03, 0.12, 0.0, 0.0,
            [](int h) { return h == 1   ? 1.0
                               : h == 2 ? 0.5
                               : h == 4 ? 0.25
                                        : 0.0; }, 4);
    if (name == "bass") {
        Buffer b = Make(seconds + 0.06);
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double v = std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t);
            b.samples[i] =
                static_cast<float>(v * std::exp(-t * 2.2) * Envelope(t, 0.006, seconds, 0.06));
        }
        return b;
    }
    if (name == "pad") {
        // The attack takes at most 40 percent of the held time, so short notes still reach full
        // level: 0.5 s gets 0.2 s.
        double attack = std::min(1.0, seconds * 0.4), release = 1.2;
        Buffer b = Make(seconds + release);
        // Three voices 0.4 percent apart drift in and out of phase, which gives a slow shimmer;
        // the sum is divided by 3 below to make up for them.
        const double detune[] = {0.996, 1.0, 1.004};
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate, v = 0;
            for (double d : detune)
                for (int h = 1; h <= 5; ++h)
                    v += std::sin(kTwoPi * f * d * h * t) / std::pow(h, 1.6);
            b.samples[i] = static_cast<float>(v / 3 * Envelope(t, attack, seconds, release));
        }
        return b;
    }
    if (name == "kick") {
        Buffer b = Make(0.32);
        double phase = 0;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The pitch falls from 120 Hz towards 45 Hz, so the phase is summed instead of
            // computed from t.
            phase += kTwoPi * (45 + 75 * std::exp(-t * 30)) / kRate;
            b.samples[i] =
                static_cast<float>(std::sin(phase) * std::exp(-t * 11) * std::min(1.0, t / 0.002));
        }
        return b;
    }
    if (name == "hat" || name == "shaker") {
        bool hat = name == "hat";
        Buffer b = Make(hat ? 0.09 : 0.12);
        Biquad bp(hat ? Filter::HighPass : Filter::BandPass, hat ? 7000 : 5500, 0.8, kRate);
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The hat jumps up within 1 ms and decays; the shaker swells and fades over half a
            // sine that spans its whole 0.12 s.
            double env = hat ? std::exp(-t * 45) * std::min(1.0, t / 0.001)
                             : std::sin(kPi * std::min(1.0, t / 0.12));
            b.samples[i] = static_cast<float>(bp.Step(rng.Signed()) * env);
        }
        return b;
    }
    if (name == "wood")
        return Partials(f, seconds, {{{1, 1.0, 28}}, {{2.3, 0.5, 40}}}, 0.001, 0.12);
    if (name == "drop" || name == "bubble") {
        bool drop = name == "drop";
        Buffer b = Make(drop ? 0.26 : 0.32);
        double phase = 0;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Drop slides quickly up towards 2.1 times the frequency; bubble climbs steadily to
            // about 1.5 times with a 14 Hz wobble.
            double rise = drop ? 1 + 1.1 * (1 - std::exp(-t * 40))
                               : 1 + 0.5 * t / 0.32 + 0.03 * std::sin(kTwoPi * 14 * t);
            phase += kTwoPi * f * rise / kRate;
            double env = std::exp(-t * (drop ? 16 : 9)) * std::min(1.0, t / 0.003);
            b.samples[i] = static_cast<float>((std::sin(phase) + 0.15 * std::sin(2 * phase)) * env);
        }
        return b;
    }
    throw ContentError("unknown instrument '" + name + "'");
}

Buffer LoopNoise(double seconds, Filter kind, double frequency, double q, Rng& rng) {
    Buffer input = Make(seconds);
    for (float& v : input.samples)
        v = static_cast<float>(rng.Signed());
    Biquad f(kind, frequency, q, kRate);
    Buffer out = Make(seconds);
    // The same noise goes through the filter twice and only the second pass is kept. The filter
    // then starts with the state left by the end of the loop, so the last sample runs into the
    // first without a click.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < input.samples.size(); ++i) {
            double y = f.Step(input.samples[i]);
            if (pass == 1) out.samples[i] = static_cast<float>(y);
        }
    return out;
}

NoteList ReadNoteList(const fs::path& file) {
    NoteList list;
    std::vector<std::string> lines = SourceLines(ReadText(file));
    double position = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string where = file.filename().string() + ":" + std::to_string(n + 1);
        std::vector<std::string> w = SplitWords(lines[n]);
        if (w.empty()) continue;
        if (w[0] == "tempo" && w.size() == 2) {
            list.tempo = ToNumber(w[1], where);
        } else if (w[0] == "beats" && w.size() == 2) {
            list.beats = ToNumber(w[1], where);
        } else if (w[0] == "track") {
            if (w.size() < 2 || !IsInstrument(w[1]))
                throw ContentError(where + ": expected 'track INSTRUMENT [gain G]'");
            // A track is checked for length when the next one begins, and the last one after the
            // loop. So 'beats' must stand before the second track. The tolerance absorbs rounding
            // in summed lengths.
            if (!list.tracks.empty() && std::fabs(position - list.beats) > 1e-6)
                throw ContentError(where + ": the track before holds " + std::to_string(position) +
                                   " beats, not " + std::to_string(list.beats));
            NoteList::Track t;
            t.instrument = w[1];
            if (w.size() == 4 && w[2] == "gain") t.gain = ToNumber(w[3], where);
            list.tracks.push_back(t);
            position = 0;
        } else {
            if (list.tracks.empty()) throw ContentError(where + ": notes before any track");
            std::vector<std::string> tokens;
            for (const std::string& word : w)
                if (word != "|") tokens.push_back(word);
            // Bar marks are dropped before pairing. Pairs are counted line by line, so a note and
            // its length cannot be split over two lines.
            if (tokens.size() % 2 != 0)
                throw ContentError(where + ": notes come in pairs NOTE LENGTH");
            for (size_t i = 0; i < tokens.size(); i += 2) {
                double length = ToNumber(tokens[i + 1], where);
                // A rest, "r", only moves the position on. An "x" is stored as a note without
                // frequencies, which RenderLoop plays as an unpitched hit.
                if (tokens[i] != "r") {
                    NoteList::Note note{position, length, {}};
                    if (tokens[i] != "x") {
                        size_t start = 0;
                        std::string chord = tokens[i];
                        // Splits a chord such as C4+E4+G4 at the plus signs. The loop also runs
                        // when start equals the length, so a trailing plus yields an empty name
                        // and is refused.
                        while (start <= chord.size()) {
                            size_t plus = chord.find('+', start);
                            std::string one =
                                chord.substr(start, plus == std::string::npos ? std::string::npos
                                                                              : plus - start);
                            try {
                                note.frequencies.push_back(NoteFrequency(one));
                            } catch (const ContentError& e) {
                                // Thrown again to put the file and line before the note's own
                                // message.
                                throw ContentError(where + ": " + e.what());
                            }
                            if (plus == std::string::npos) break;
                            start = plus + 1;
                        }
                    }
                    list.tracks.back().notes.push_back(note);
                }
                position += length;
            }
        }
    }
    if (list.beats <= 0 || list.tracks.empty())
        throw ContentError(file.string() + ": needs 'beats' and tracks");
    if (std::fabs(position - list.beats) > 1e-6)
        throw ContentError(file.string() + ": the last track holds " + std::to_string(position) +
                           " beats, not " + std::to_string(list.beats));
    return list;
}

Buffer RenderLoop(const NoteList& list, std::uint64_t seed) {
    Buffer out = Make(list.Seconds());
    Rng rng(seed);
    double beat = 60.0 / list.tempo;
    for (const NoteList::Track& t : list.tracks) {
        for (const NoteList::Note& n : t.notes) {
            // Notes are held for 92 percent of their length, leaving a small gap between repeats.
            // At tempo 120 a beat is 0.5 s, so a length of 2 is held for 0.92 s and a note at beat
            // 4 starts at 2 s.
            double seconds = n.length * beat * 0.92;
            if (n.frequencies.empty()) {
                // A hit without pitch still needs a frequency for instruments that use one, such
                // as wood, and gets 800 Hz.
                Mix(out, Instrument(t.instrument, 800, seconds, rng), n.beat * beat, t.gain, true);
                continue;
            }
            // Chord notes are lowered by the square root of their number, so a chord sounds about
            // as strong as a single note: four notes get half the gain each.
            double g = t.gain / std::sqrt(static_cast<double>(n.frequencies.size()));
            for (double f : n.frequencies)
                Mix(out, Instrument(t.instrument, f, seconds, rng), n.beat * beat, g, true);
        }
    }
    return out;
}

}  // namespace content
