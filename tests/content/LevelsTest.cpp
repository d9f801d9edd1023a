// How the shipped sounds are heard: voice-overs at one loudness, everything else under
// them, clean edges, final consonants a child can hear and held sounds that hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../tools/content/src/Loudness.h"
#include "ContentNames.h"
#include "Decoders.h"

namespace {

using content_test::kResources;
using content_test::Sound;

Sound Load(const std::string& path) {
    Sound s;
    EXPECT_TRUE(content_test::DecodeOgg(kResources + "Sounds/" + path + ".ogg", s)) << path;
    return s;
}

double Lufs(const Sound& s) {
    return loudness::Integrated(s.samples.data(), s.samples.size(), s.rate);
}

double Rms(const Sound& s, size_t from, size_t to) {
    to = std::min(to, s.samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s.samples[i]) * s.samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double Db(double ratio) {
    return 20 * std::log10(std::max(ratio, 1e-12));
}

// 10 ms windows every 5 ms; the sound is where a window comes within 50 dB of the loudest.
struct Extent {
    double lead = 0, trail = 0;  // seconds of silence before and after
    size_t first = 0, last = 0;  // samples of the sound
    double loudest = 0;          // RMS of the loudest window
    std::vector<double> windows;
};

Extent SoundExtent(const Sound& s) {
    Extent e;
    size_t w = static_cast<size_t>(0.01 * s.rate), hop = w / 2;
    for (size_t i = 0; i + w <= s.samples.size(); i += hop)
        e.windows.push_back(Rms(s, i, i + w));
    for (double v : e.windows)
        e.loudest = std::max(e.loudest, v);
    size_t a = e.windows.size(), b = 0;
    for (size_t k = 0; k < e.windows.size(); ++k)
        if (Db(e.windows[k] / e.loudest) > -50) a = std::min(a, k), b = k;
    e.first = a * hop;
    e.last = b * hop + w;
    e.lead = static_cast<double>(e.first) / s.rate;
    e.trail = static_cast<double>(s.samples.size() - e.last) / s.rate;
    return e;
}

std::vector<std::string> VoiceOvers() {
    std::vector<std::string> v;
    for (const char* folder : {"LetterNames", "LetterSounds", "AnimalNames"}) {
        for (char c = 'A'; c <= 'Z'; ++c)
            v.push_back(std::string("VoiceOvers.") + folder + "/" + c);
        if (std::string(folder) != "LetterSounds") {
            v.push_back(std::string("VoiceOvers.") + folder + "/Z_us");
            v.push_back(std::string("VoiceOvers.") + folder + "/Z_british");
        }
    }
    for (const char* language : content_test::kSpokenLanguages)
        for (char c = 'A'; c <= 'Z'; ++c)
            v.push_back(std::string("VoiceOvers.LetterNames/") + language + "/" + c);
    return v;
}

TEST(ContentLevels, EveryVoiceOverHasOneLoudnessAndShortQuietEdges) {
    for (const std::string& path : VoiceOvers()) {
        SCOPED_TRACE(path);
        Sound s = Load(path);
        EXPECT_NEAR(Lufs(s), loudness::kSpeech, 1.0);
        Extent e = SoundExtent(s);
        EXPECT_GE(e.lead, 0.035);
        EXPECT_LE(e.lead, 0.085);
        EXPECT_GE(e.trail, 0.035);
        EXPECT_LE(e.trail, 0.085);
    }
}

// A click: a 10 ms window more than 20 dB over the windows a window away on both sides
// (a speech onset is quiet on one side only).
TEST(ContentLevels, NoVoiceOverClicks) {
    for (const std::string& path : VoiceOvers()) {
        SCOPED_TRACE(path);
        Extent e = SoundExtent(Load(path));
        for (size_t k = 2; k + 2 < e.windows.size(); ++k) {
            if (Db(e.windows[k] / e.loudest) < -60) continue;
            double side = std::max(e.windows[k - 2], e.windows[k + 2]);
            EXPECT_LT(Db(e.windows[k] / side), 20) << "a click at " << k * 5 << " ms";
        }
    }
}

TEST(ContentLevels, MusicAmbienceAndEffectsStayUnderSpeech) {
    std::vector<std::string> loops = {"MainMusic"};
    for (const char* t : content_test::kThemes)
        loops.push_back(std::string("Ambiance/") + t + "_ambiance");
    for (const std::string& path : loops) {
        SCOPED_TRACE(path);
        EXPECT_LE(Lufs(Load(path)), loudness::kSpeech - 8);
    }
    std::vector<std::string> effects = {"Effects/Click"};
    for (int n = 1; n <= 9; ++n)
        effects.push_back("Effects/Appearing/Appearing" + std::to_string(n));
    for (int n = 1; n <= 6; ++n)
        effects.push_back("Effects/NameApearing/type" + std::to_string(n));
    for (char c = 'A'; c <= 'Z'; ++c)
        effects.push_back(std::string("Cartoons/") + c);
    for (const std::string& path : effects) {
        SCOPED_TRACE(path);
        EXPECT_LE(Lufs(Load(path)), loudness::kSpeech - 1);
    }
}

// Every tracing note of every letter: a child hears them one after the other, across
// the six themes, so none may stand out or start with a click.
TEST(ContentLevels, TracingNotesAreEvenAndStartWithoutAClick) {
    double low = 1e9, high = -1e9;
    int notes = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::string base = std::string("Effects/Tracing/") +
                           (c == 'A' ? "A_grass_trace" : std::string(1, c) + "_trace");
        for (int n = 1;; ++n) {
            Sound s;
            if (!content_test::DecodeOgg(kResources + "Sounds/" + base + std::to_string(n) + ".ogg",
                                         s))
                break;
            SCOPED_TRACE(base + std::to_string(n));
            ++notes;
            double l = Lufs(s);
            low = std::min(low, l), high = std::max(high, l);
            double peak = 0, onset = 0;
            for (size_t i = 0; i < s.samples.size(); ++i) {
                double v = std::fabs(static_cast<double>(s.samples[i]));
                peak = std::max(peak, v);
                if (i < static_cast<size_t>(0.001 * s.rate)) onset = std::max(onset, v);
            }
            EXPECT_LT(onset, 0.25 * peak) << "starts at full level: a click";
            EXPECT_LT(l, loudness::kSpeech - 3);
        }
    }
    EXPECT_GE(notes, 26);
    EXPECT_LE(high - low, 2.0);
}

// The f of F, the s of S and X, the ch of H and OSTRICH, the sh of FISH: the last 60 ms
// of the sound within 20 dB of the loudest 30 ms (the vowel).
TEST(ContentLevels, FinalFricativesAreHeard) {
    for (const char* path :
         {"VoiceOvers.LetterNames/F", "VoiceOvers.LetterNames/S", "VoiceOvers.LetterNames/X",
          "VoiceOvers.LetterNames/H", "VoiceOvers.AnimalNames/O", "VoiceOvers.AnimalNames/X"}) {
        SCOPED_TRACE(path);
        Sound s = Load(path);
        Extent e = SoundExtent(s);
        size_t w = static_cast<size_t>(0.03 * s.rate), tail = static_cast<size_t>(0.06 * s.rate);
        double vowel = 0;
        for (size_t i = e.first; i + w <= e.last; i += w / 4)
            vowel = std::max(vowel, Rms(s, i, i + w));
        // The last few ms fade out; the consonant is the 60 ms before them.
        size_t end = e.last - static_cast<size_t>(0.01 * s.rate);
        EXPECT_GT(Db(Rms(s, end - tail, end) / vowel), -20);
    }
}

// Normalised autocorrelation of [at, at + w) at its best lag of a voice's pitch
// (80-400 Hz): near 1 for a vowel or a sound that repeats, low for fresh noise.
double Periodicity(const std::vector<double>& x, size_t at, size_t w, int rate) {
    size_t lo = static_cast<size_t>(rate / 400), hi = static_cast<size_t>(rate / 80);
    double best = 0;
    for (size_t lag = lo; lag <= hi && at + lag + w <= x.size(); ++lag) {
        double sum = 0, n0 = 0, n1 = 0;
        for (size_t i = at; i < at + w; ++i)
            sum += x[i] * x[i + lag], n0 += x[i] * x[i], n1 += x[i + lag] * x[i + lag];
        best = std::max(best, sum / std::sqrt(n0 * n1 + 1e-20));
    }
    return best;
}

// f l m n s v z are held: one sound of 0.6 to 0.9 s that never drops out on the way
// (no "s-s-s", no gap in the middle of a "vvv"); the hiss of f s v z is noise, not one
// stretch of it repeated (a frozen buzz); a stop keeps at most 80 ms of vowel.
TEST(ContentLevels, HeldLetterSoundsHoldAndStopSoundsStayShort) {
    for (char c : std::string("FLMNSVZ")) {
        std::string path = std::string("VoiceOvers.LetterSounds/") + c;
        SCOPED_TRACE(path);
        Sound s = Load(path);
        Extent e = SoundExtent(s);
        double seconds = static_cast<double>(e.last - e.first) / s.rate;
        EXPECT_GE(seconds, 0.6);
        EXPECT_LE(seconds, 0.9);
        // Past the fades (30 ms in, 80 ms out) no 10 ms window falls 20 dB under the loudest.
        size_t from = (e.first + static_cast<size_t>(0.04 * s.rate)) / (s.rate / 200),
               to = (e.last - static_cast<size_t>(0.1 * s.rate)) / (s.rate / 200);
        for (size_t k = from; k < to && k < e.windows.size(); ++k)
            EXPECT_GT(Db(e.windows[k] / e.loudest), -20) << "drops out at " << k * 5 << " ms";
    }
    for (char c : std::string("FSVZ")) {
        std::string path = std::string("VoiceOvers.LetterSounds/") + c;
        SCOPED_TRACE(path);
        Sound s = Load(path);
        Extent e = SoundExtent(s);
        // The hiss: three differences lift the highs by 18 dB an octave.
        std::vector<double> hiss(s.samples.begin(), s.samples.end());
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = hiss.size() - 1; i > 0; --i)
                hiss[i] -= hiss[i - 1];
        const size_t w = static_cast<size_t>(0.04 * s.rate), span = e.last - e.first;
        std::vector<double> p;
        for (size_t at = e.first + span / 10; at + w < e.last - span / 10;
             at += static_cast<size_t>(0.02 * s.rate))
            p.push_back(Periodicity(hiss, at, w, s.rate));
        ASSERT_FALSE(p.empty());
        std::nth_element(p.begin(), p.begin() + static_cast<long>(p.size() / 2), p.end());
        EXPECT_LT(p[p.size() / 2], 0.5) << "the hiss repeats";
    }
    for (char c : std::string("BCDGHJKPTWY")) {
        std::string path = std::string("VoiceOvers.LetterSounds/") + c;
        SCOPED_TRACE(path);
        Sound s = Load(path);
        Extent e = SoundExtent(s);
        EXPECT_LE(static_cast<double>(e.last - e.first) / s.rate, 0.3)
            << "a full vowel after the stop";
        // The vowel: 10 ms windows within 30 dB of the loudest that are periodic.
        std::vector<double> x(s.samples.begin(), s.samples.end());
        const size_t w = static_cast<size_t>(0.01 * s.rate), hop = w / 2;
        size_t first = x.size(), last = 0;
        for (size_t k = 0; k < e.windows.size(); ++k) {
            if (Db(e.windows[k] / e.loudest) < -30 || Periodicity(x, k * hop, w, s.rate) < 0.7)
                continue;
            first = std::min(first, k * hop), last = k * hop + w;
        }
        EXPECT_LE(static_cast<double>(last - std::min(first, last)) / s.rate, 0.09)
            << "more than 80 ms of vowel";
    }
}

// The menu music has no hole anywhere round its loop, the seam included: the loudness of
// every second (read circularly, a quarter second apart, so some span the end and the
// start) stays within 6 LU of the whole loop's.
TEST(ContentLevels, TheMenuMusicHasNoHoleRoundItsLoop) {
    Sound s;
    ASSERT_TRUE(content_test::DecodeOgg(kResources + "Sounds/MainMusic.ogg", s));
    const double whole = loudness::Integrated(s.samples.data(), s.samples.size(), s.rate);
    const std::size_t window = static_cast<std::size_t>(s.rate), n = s.samples.size();
    ASSERT_GT(n, 2 * window);
    std::vector<float> stretch(window);
    double quietest = 0;
    std::size_t at = 0;
    const std::size_t hop = window / 4;
    for (std::size_t k = 0; k * hop < n + hop; ++k) {
        const std::size_t start = (n - hop + k * hop) % n;  // the first spans the seam
        for (std::size_t i = 0; i < window; ++i)
            stretch[i] = s.samples[(start + i) % n];
        const double l = loudness::Integrated(stretch.data(), window, s.rate);
        if (l - whole < quietest) {
            quietest = l - whole;
            at = start;
        }
    }
    std::printf("menu music: quietest second %.1f LU under the loop at %.1f s\n", -quietest,
                double(at) / s.rate);
    EXPECT_GT(quietest, -6.0) << "a hole " << -quietest << " LU deep at " << double(at) / s.rate
                              << " s";
}

}  // namespace
