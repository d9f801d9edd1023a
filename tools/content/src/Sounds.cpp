// Music, ambience loops, tracing sounds, effects and cartoon sounds, all synthesised.

#include <cmath>

#include "Audio.h"
#include "Catalogue.h"
#include "Generators.h"
#include "Letters.h"
#include "Rigs.h"

namespace content {

namespace {

// Builds sample buffers from sines, filtered noise and named instruments, then writes them as Ogg
// files. Small generators return raw buffers that the larger builders mix; finished sounds get
// their fades first and their loudness last, because a later fade would change the level. Loops go
// through WriteLoop, which applies one gain and rejects peaks above the ceiling, while one-shot
// sounds go through Level. Random draws come from generators seeded by hashing fixed names, so
// adding or removing one sound does not shift the draws of another. GenerateSounds drives it all
// and needs the note lists, letter list and rig sketches under the sources folder.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Levels are loudness (Audio.h); peaks never pass this.
constexpr double kCeiling = 0.89;

// A sine whose frequency makes a whole number of cycles over the loop, so it loops.
double LoopFrequency(double f, double loopSeconds) {
    // Rounds to whole cycles, then converts back to Hz: 65.43 Hz over 20 s is 1308.6 cycles, so
    // 1309 cycles or 65.45 Hz. The minimum of one cycle keeps a very low pitch from becoming 0 Hz,
    // which would be silence.
    return std::max(1.0, std::round(f * loopSeconds)) / loopSeconds;
}

// A slow modulator for loops. cycles must be a whole number, or the value at the end would not
// meet the value at the start and the loop would jump there.
double Periodic(double t, double loopSeconds, double cycles, double phase = 0) {
    return std::sin(kTwoPi * cycles * t / loopSeconds + phase);
}

// A short tone gliding from f0 to f1 with a sine-shaped swell.
Buffer Glide(double f0, double f1, double seconds, double harmonic = 0) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double u = static_cast<double>(i) / b.samples.size();
        // The phase is summed sample by sample because the frequency moves. Putting the moving
        // frequency straight into sin(2 pi f t) would overshoot: a glide from 1200 to 1900 Hz
        // would end at 2600.
        phase += kTwoPi * (f0 + (f1 - f0) * u) / kRate;
        // Half a sine over the whole length starts and ends at silence, so a glide needs no
        // separate fade.
        b.samples[i] = static_cast<float>((std::sin(phase) + harmonic * std::sin(2 * phase)) *
                                          std::sin(kPi * u));
    }
    return b;
}

// A burst of filtered noise that dies away; decay is the rate per second. With 7, as in the
// splash, about 1.5 % of the level is left after 0.6 s.
Buffer Noise(double seconds, Filter kind, double f, double q, Rng& rng, double decay) {
    Buffer b = LoopNoise(seconds, kind, f, q, rng);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The 4 ms ramp keeps the burst from starting with a click.
        b.samples[i] *= static_cast<float>(std::exp(-t * decay) * std::min(1.0, t / 0.004));
    }
    return b;
}

Buffer Boing(double f0, double seconds) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch springs up from f0 towards 1.9 times f0, quickly at first: from 220 Hz it is
        // near 337 after 0.1 s and heads for 418. On top lies a 17 Hz shake of 7 % that fades as
        // the sound goes on.
        double f = f0 * (1 + 0.9 * (1 - std::exp(-t * 9))) *
                   (1 + 0.07 * std::sin(kTwoPi * 17 * t) * std::exp(-t * 3));
        phase += kTwoPi * f / kRate;
        b.samples[i] = static_cast<float>((std::sin(phase) + 0.2 * std::sin(3 * phase)) *
                                          std::exp(-t * 4.5) * std::min(1.0, t / 0.004));
    }
    // The decay alone does not reach silence: after 0.45 s about 13 % of the level remains, and
    // cutting it there would click.
    FadeEdges(b, 0, 0.05);
    return b;
}

// White noise through a band-pass filter whose centre sweeps while it runs. The coefficients are
// worked out again for each sample, and z1 and z2 carry the filter's state across the changes.
Buffer Whoosh(double seconds, double from, double to, Rng& rng) {
    Buffer b = Silence(seconds);
    double z1 = 0, z2 = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double u = static_cast<double>(i) / b.samples.size();
        // The sweep is geometric, so equal times cover equal musical intervals: from 500 to 3000
        // Hz the midpoint is about 1225, not 1750. Both ends must be above zero.
        double f = from * std::pow(to / from, u);
        double w = kTwoPi * f / kRate, alpha = std::sin(w) / 1.6, cw = std::cos(w), a0 = 1 + alpha;
        double x = rng.Signed();
        double y = (alpha / a0) * x + z1;
        // z1 has to take the old z2 before the next line replaces it; swapping the two lines would
        // change the filter.
        z1 = -(-2 * cw / a0) * y + z2;
        z2 = (-alpha / a0) * x - ((1 - alpha) / a0) * y;
        // u stays below 1, so the sine is never negative here; pow with an exponent of 1.5 would
        // give NaN for a negative base.
        b.samples[i] = static_cast<float>(y * std::pow(std::sin(kPi * u), 1.5));
    }
    return b;
}

Buffer SlideWhistle(double f0, double f1, double seconds) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double u = static_cast<double>(i) / b.samples.size(), t = static_cast<double>(i) / kRate;
        // Geometric like the whoosh, so the slide sounds even: 500 to 1300 Hz passes about 806
        // halfway. The last factor is a 6 Hz vibrato of 1 %.
        double f = f0 * std::pow(f1 / f0, u) * (1 + 0.01 * std::sin(kTwoPi * 6 * t));
        phase += kTwoPi * f / kRate;
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.06);
        b.samples[i] = static_cast<float>((std::sin(phase) + 0.1 * std::sin(2 * phase)) * env);
    }
    return b;
}

Buffer Wobble(double f, double seconds) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch swings 12 % to either side seven times a second; 330 Hz moves between about
        // 290 and 370.
        phase += kTwoPi * f * (1 + 0.12 * std::sin(kTwoPi * 7 * t)) / kRate;
        double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.1);
        b.samples[i] = static_cast<float>((std::sin(phase) + 0.3 * std::sin(2 * phase)) * env);
    }
    return b;
}

Buffer Flutter(double seconds, Rng& rng) {
    Buffer b = LoopNoise(seconds, Filter::BandPass, 1400, 0.9, rng);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.08);
        // The gate opens and closes 22 times a second, which gives 11 beats in half a second. Its
        // mean is one half, and the factor 2 makes up for that.
        b.samples[i] *= static_cast<float>(env * (0.5 + 0.5 * std::sin(kTwoPi * 22 * t)) * 2.0);
    }
    return b;
}

// A major chord run upwards, root, third, fifth and octave, 70 ms apart. The marimba an octave
// below the root enters at 0.21 s, together with the last bell.
Buffer Tada(double root, Rng& rng) {
    Buffer b = Silence(1.3);
    const double steps[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        Mix(b, Instrument("bell", root * std::pow(2.0, steps[i] / 12.0), 0.3, rng), i * 0.07, 0.22,
            false);
    Mix(b, Instrument("marimba", root / 2, 0.5, rng), 0.21, 0.3, false);
    FadeEdges(b, 0, 0.2);
    return b;
}

// Turns the sound name of a rig's cue into a buffer. The results have no common loudness; Cartoon
// mixes them and levels the whole. A name without a branch here throws, so a new cue kind needs
// one.
Buffer Effect(const std::string& kind, Rng& rng) {
    if (kind == "boing") return Boing(220, 0.45);
    if (kind == "bigboing") return Boing(140, 0.7);
    if (kind == "whoosh") return Whoosh(0.4, 500, 3000, rng);
    if (kind == "pop") return Instrument("drop", 620, 0.2, rng);
    if (kind == "wobble") return Wobble(330, 0.6);
    if (kind == "flutter") return Flutter(0.5, rng);
    if (kind == "slideup") return SlideWhistle(500, 1300, 0.5);
    if (kind == "slidedown") return SlideWhistle(1300, 500, 0.5);
    if (kind == "splash") {
        Buffer b = Noise(0.6, Filter::LowPass, 1800, 0.7, rng, 7);
        // Four bubbles rise through the dying noise: 400, 550, 700 and 850 Hz, at 0.1, 0.19, 0.28
        // and 0.37 s.
        for (int i = 0; i < 4; ++i)
            Mix(b, Instrument("bubble", 400 + 150 * i, 0.2, rng), 0.1 + 0.09 * i, 0.4, false);
        return b;
    }
    if (kind == "squeak") return Glide(1200, 1900, 0.16, 0.2);
    if (kind == "drum") return Instrument("wood", 190, 0.2, rng);
    if (kind == "peck") return Instrument("wood", 900, 0.06, rng);
    if (kind == "tada") return Tada(523.25, rng);
    if (kind == "sparkle") {
        // Five notes, each a factor 1.12 above the last, which is close to a whole tone; they run
        // from 1568 to about 2467 Hz.
        Buffer b = Silence(0.8);
        for (int i = 0; i < 5; ++i)
            Mix(b, Instrument("sparkle", 1568 * std::pow(1.12, i), 0.1, rng), i * 0.06, 0.15,
                false);
        return b;
    }
    throw ContentError("unknown cartoon sound '" + kind + "'");
}

// Adds one short song at the given time: a few upward chirps with random gaps, each starting from
// a pitch slightly changed from the one before. The chirps can run past the loop's end when the
// song starts near it.
void Bird(Buffer& out, double at, Rng& rng) {
    int tweets = rng.Int(2, 4);
    double f = rng.Range(2600, 3800), t = at;
    for (int i = 0; i < tweets; ++i) {
        double len = rng.Range(0.05, 0.09);
        Mix(out, Glide(f, f * rng.Range(1.15, 1.4), len, 0.05), t, 0.18, true);
        t += len + rng.Range(0.03, 0.07);
        f *= rng.Range(0.92, 1.06);
    }
}

Buffer Meadow(const Paths& paths) {
    Buffer out = RenderLoop(ReadNoteList(paths.sources / "music/meadow.txt"), Hash("meadow"));
    // The note list sets the length of the loop; the wind and its swells are fitted to it.
    double L = out.Seconds();
    Rng rng(Hash("meadow wind"));
    Buffer wind = LoopNoise(L, Filter::LowPass, 450, 0.7, rng);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The swell stays between 0.1 and 1, so the wind never falls quite silent or turns
        // negative.
        double swell = 0.55 + 0.3 * Periodic(t, L, 2) + 0.15 * Periodic(t, L, 5, 1.3);
        out.samples[i] += static_cast<float>(wind.samples[i] * 0.35 * swell);
    }
    // The birds draw from the same generator as the wind, after it. More or fewer draws before
    // this point would change where they sing and how.
    for (int i = 0; i < 9; ++i)
        Bird(out, rng.Range(0, L), rng);
    return out;
}

Buffer River(double L) {
    Rng rng(Hash("river"));
    Buffer low = LoopNoise(L, Filter::BandPass, 700, 0.6, rng);
    Buffer high = LoopNoise(L, Filter::BandPass, 2400, 1.5, rng);
    Buffer out = Silence(L);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Three swells of 3, 11 and 29 cycles share few common beats, so the babble does not sound
        // regular. Together they keep the factor between 0.3 and 1.
        double babble = 0.65 + 0.15 * Periodic(t, L, 3) + 0.1 * Periodic(t, L, 11, 0.7) +
                        0.1 * Periodic(t, L, 29, 2.1);
        out.samples[i] =
            static_cast<float>((low.samples[i] * 0.5 + high.samples[i] * 0.18) * babble);
    }
    for (int i = 0; i < static_cast<int>(L * 1.6); ++i)
        Mix(out, Instrument("bubble", rng.Range(350, 900), 0.2, rng), rng.Range(0, L),
            rng.Range(0.04, 0.1), true);
    return out;
}

Buffer SeaShore(double L) {
    Rng rng(Hash("sea shore"));
    Buffer rumble = LoopNoise(L, Filter::LowPass, 600, 0.7, rng);
    Buffer wash = LoopNoise(L, Filter::BandPass, 3200, 0.8, rng);
    Buffer out = Silence(L);
    const int waves = 4;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Position within the current wave, from 0 up to 1. A whole number of waves fits the loop;
        // at 24 s each lasts 6 s.
        double phase = std::fmod(t * waves / L, 1.0);
        double rise = std::pow(std::sin(kPi * phase), 2);
        // The hiss trails the rumble: the rumble peaks at phase 0.5 and the hiss at 0.65, which is
        // 0.9 s later in a 6 s wave. The sixth power below narrows it to a short rush.
        double washPhase = std::fmod(phase + 0.85, 1.0);
        double washEnv = std::pow(std::sin(kPi * washPhase), 6);
        out.samples[i] = static_cast<float>(rumble.samples[i] * (0.15 + 0.6 * rise) +
                                            wash.samples[i] * 0.25 * washEnv);
    }
    for (double at : {L * 0.3, L * 0.78}) {
        Mix(out, Glide(1500, 1100, 0.28, 0.3), at, 0.05, true);
        Mix(out, Glide(1450, 1050, 0.32, 0.3), at + 0.35, 0.04, true);
    }
    return out;
}

Buffer Space(const Paths& paths) {
    Buffer out = RenderLoop(ReadNoteList(paths.sources / "music/space.txt"), Hash("space"));
    double L = out.Seconds();
    // The drone's two notes, about a fifth apart, are bent slightly to fit the length the note
    // list gives; otherwise they would break off mid-cycle at the seam.
    double f1 = LoopFrequency(65.4, L), f2 = LoopFrequency(98.0, L);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double drone = std::sin(kTwoPi * f1 * t) * 0.05 + std::sin(kTwoPi * f2 * t) * 0.03;
        out.samples[i] += static_cast<float>(drone * (0.7 + 0.3 * Periodic(t, L, 2)));
    }
    return out;
}

Buffer Circus(const Paths& paths) {
    Buffer out = RenderLoop(ReadNoteList(paths.sources / "music/circus.txt"), Hash("circus"));
    Rng rng(Hash("circus crowd"));
    Buffer crowd = LoopNoise(out.Seconds(), Filter::BandPass, 550, 0.9, rng);
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += crowd.samples[i] * 0.05f;
    return out;
}

// A gain only (no limiter), so a loop stays seamless.
void WriteLoop(const Paths& paths, const std::string& path, Buffer b, bool rotate) {
    if (rotate) RotateToQuietPoint(b);
    SetLoudness(b, loudness::kMusic);
    // A loop too peaky for the music loudness stops the run with an error, since limiting it is
    // ruled out. The ceiling of 0.89 is about -1 dBFS.
    if (Peak(b) > kCeiling) throw ContentError(path + ": peaks above -1 dBFS at its loudness");
    WriteOgg(paths, path, b, 3);
}

// The tracing sounds: short, soft notes of a pentatonic scale in the timbre of the
// letter's ambience; the variants of a letter climb, so repeating them makes a tune.
Buffer Tracing(char letter, int variant, Rng& rng) {
    static const char* const scale[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"};
    // Each letter starts three notes beyond the last and each variant adds two, wrapping at eight:
    // 'B' with variant 2 gives 3 + 2 = 5, so C6. The letter must not come before 'A' and variants
    // count from 1, or the index could be negative.
    int degree = ((letter - 'A') * 3 + (variant - 1) * 2) % 8;
    double f = NoteFrequency(scale[degree]);
    std::string theme = GroupOf(letter).theme;
    Buffer b = Silence(0.42);
    if (theme == "meadow") {
        Mix(b, Instrument("marimba", f, 0.15, rng), 0, 0.8, false);
        Mix(b, Noise(0.15, Filter::BandPass, 4500, 1.2, rng, 25), 0, 0.12, false);
    } else if (theme == "river") {
        Mix(b, Instrument("drop", f / 2, 0.2, rng), 0, 0.9, false);
    } else if (theme == "childroom") {
        Mix(b, Instrument("xylophone", f, 0.15, rng), 0, 0.8, false);
    } else if (theme == "circus") {
        Mix(b, Instrument("pluck", f / 2, 0.2, rng), 0, 0.9, false);
    } else if (theme == "space") {
        Mix(b, Instrument("sparkle", f * 2, 0.1, rng), 0, 0.45, false);
        Mix(b, Instrument("sparkle", f * 3, 0.1, rng), 0.05, 0.2, false);
    } else {
        // Any theme not named above gets the bubble.
        Mix(b, Instrument("bubble", f / 2, 0.2, rng), 0, 0.8, false);
    }
    // A few ms of fade-in: the note starts without a click.
    FadeEdges(b, 0.004, 0.12);
    Level(b, loudness::kTracing, kCeiling);
    return b;
}

// A name letter popping in: at most 0.35 s, the time between two letters.
Buffer NameAppearing(int style, Rng& rng) {
    Buffer b = Silence(0.32);
    // The default branch serves style 6, the last one GenerateSounds asks for; its xylophone note
    // lands as the whoosh dies down.
    switch (style) {
        case 1:
            Mix(b, Instrument("drop", 700, 0.15, rng), 0, 1, false);
            break;
        case 2:
            Mix(b, Instrument("pluck", 784, 0.2, rng), 0, 1, false);
            break;
        case 3:
            Mix(b, Instrument("wood", 1100, 0.1, rng), 0, 1, false);
            break;
        case 4:
            Mix(b, Instrument("bell", 1046.5, 0.2, rng), 0, 0.6, false);
            break;
        case 5:
            Mix(b, Boing(400, 0.32), 0, 1, false);
            break;
        default:
            Mix(b, Whoosh(0.22, 800, 4000, rng), 0, 0.8, false);
            Mix(b, Instrument("xylophone", 1318.5, 0.1, rng), 0.16, 0.5, false);
            break;
    }
    FadeEdges(b, 0.002, 0.08);
    Level(b, loudness::kEffect, kCeiling);
    return b;
}

// The animal arrives: a rising sparkle in one of nine keys and timbres.
Buffer Appearing(int n, Rng& rng) {
    static const char* const roots[] = {"C5", "D5", "E5", "F5", "G5", "A4", "Bb4", "D5", "F5"};
    static const char* const voices[] = {"bell", "marimba", "musicbox"};
    // n runs from 1 to 9; anything else reads outside the table. The timbre cycles every three, so
    // 4 is F5 on the bell.
    double root = NoteFrequency(roots[n - 1]);
    Buffer b = Silence(1.1);
    const double steps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i)
        Mix(b, Instrument(voices[(n - 1) % 3], root * std::pow(2.0, steps[i] / 12.0), 0.2, rng),
            i * 0.08, 0.25, false);
    Mix(b, Whoosh(0.45, 400, 2500, rng), 0, 0.12, false);
    FadeEdges(b, 0.002, 0.25);
    Level(b, loudness::kEffect, kCeiling);
    return b;
}

// Scores one cartoon: a plucked accompaniment, the effects at the animation's cues and a closing
// fanfare. The buffer has the animation's length, so cue times serve directly as mixing times.
Buffer Cartoon(const Rig& rig, int letterIndex, Rng& rng) {
    const RigAnimation* a = rig.Find("cartoon");
    if (!a) throw ContentError(rig.source + ": " + rig.figure + " needs an animation 'cartoon'");
    Buffer b = Silence(a->duration);
    // A plucked I-IV-V-I under the action, in a key of its own.
    double root = NoteFrequency("C4") * std::pow(2.0, (letterIndex * 5 % 12) / 12.0);
    // Semitones above the root, one row per bar. The root moves up five semitones per letter,
    // modulo 12, so twelve letters in a row have different keys.
    const double chord[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    // The last second is kept for the fanfare, so the animation must last longer than 1 s. With 9
    // s each bar takes 2 s, a pluck comes every third of a second and the fanfare starts at 8 s.
    double bar = (a->duration - 1.0) / 4;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 6; ++k) {
            // The second half of a bar repeats the chord an octave higher: the second bar plays 5,
            // 9, 12, 17, 21, 24.
            double step = chord[c][k % 3] + (k >= 3 ? 12 : 0);
            Mix(b, Instrument("pluck", root * std::pow(2.0, step / 12.0), bar / 6, rng),
                c * bar + k * bar / 6, 0.12, false);
        }
    for (const RigCue& cue : a->cues)
        Mix(b, Effect(cue.sound, rng), cue.time, 0.5, false);
    Mix(b, Tada(root * 2, rng), a->duration - 1.0, 0.6, false);
    FadeEdges(b, 0.002, 0.15);
    Level(b, loudness::kEffect, kCeiling);
    return b;
}

}  // namespace

void GenerateSounds(const Paths& paths) {
    Info("sounds: music and ambience");
    Buffer music =
        RenderLoop(ReadNoteList(paths.sources / "music/main_music.txt"), Hash("main music"));
    // Not rotated, so the main music begins where its note list does.
    WriteLoop(paths, "MainMusic", music, false);
    WriteLoop(paths, "Ambiance/meadow_ambiance", Meadow(paths), true);
    WriteLoop(paths, "Ambiance/river_ambiance", River(20), true);
    WriteLoop(paths, "Ambiance/childroom_ambiance",
              RenderLoop(ReadNoteList(paths.sources / "music/childroom.txt"), Hash("childroom")),
              true);
    WriteLoop(paths, "Ambiance/circus_ambiance", Circus(paths), true);
    WriteLoop(paths, "Ambiance/space_ambiance", Space(paths), true);
    WriteLoop(paths, "Ambiance/sea_shore_ambiance", SeaShore(24), true);

    Info("sounds: tracing and effects");
    for (const Letter& l : ReadLetters(paths.sources / "letters.txt")) {
        // One generator serves all variants of a letter, in order, so adding a variant at the end
        // leaves the earlier ones as they were.
        Rng rng(Hash(std::string("trace ") + l.letter));
        for (int v = 1; v <= l.variants; ++v)
            WriteOgg(paths, "Effects/Tracing/" + TracingBase(l.letter) + std::to_string(v),
                     Tracing(l.letter, v, rng));
    }
    for (int n = 1; n <= 9; ++n) {
        Rng rng(Hash("appearing") + n);
        WriteOgg(paths, "Effects/Appearing/Appearing" + std::to_string(n), Appearing(n, rng));
    }
    for (int n = 1; n <= 6; ++n) {
        Rng rng(Hash("name appearing") + n);
        WriteOgg(paths, "Effects/NameApearing/type" + std::to_string(n), NameAppearing(n, rng));
    }
    {
        Rng rng(Hash("click"));
        Buffer click = Silence(0.07);
        Mix(click, Instrument("wood", 1700, 0.03, rng), 0, 1, false);
        FadeEdges(click, 0.001, 0.02);
        Level(click, loudness::kEffect, kCeiling);
        WriteOgg(paths, "Effects/Click", click);
    }
    {
        // A try that went wrong: two soft falling notes, quieter than the other effects,
        // a nudge rather than a buzzer.
        Buffer again = Silence(0.42);
        Mix(again, Glide(NoteFrequency("E5"), NoteFrequency("D5"), 0.16), 0, 1, false);
        // Starts 10 ms before the first glide ends; both are near silence there, so the notes join
        // smoothly.
        Mix(again, Glide(NoteFrequency("C5"), NoteFrequency("A4"), 0.24), 0.15, 1, false);
        FadeEdges(again, 0.004, 0.08);
        Level(again, loudness::kEffect - 6, kCeiling);
        WriteOgg(paths, "Effects/TryAgain", again);
    }

    Info("sounds: cartoons");
    std::vector<Rig> rigs = ReadRigs(paths.sources / "rigs");
    for (size_t i = 0; i < kAnimals.size(); ++i) {
        const Rig* rig = nullptr;
        // There is no break, so when two sketches name the same figure the later one is used.
        for (const Rig& r : rigs)
            if (r.figure == kAnimals[i]) rig = &r;
        if (!rig) throw ContentError(std::string("no rig sketch for ") + kAnimals[i]);
        Rng rng(Hash(std::string("cartoon ") + kAnimals[i]));
        // The file is named by position, the first animal giving 'A', and the position also picks
        // the key. Reordering kAnimals would therefore rename the cartoons and transpose them.
        WriteOgg(paths, std::string("Cartoons/") + static_cast<char>('A' + i),
                 Cartoon(*rig, static_cast<int>(i), rng));
    }
}

}  // namespace content
