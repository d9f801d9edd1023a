// Voice-overs: Festival speaks every line of sources/speech.txt in one batch; each
// recording is then trimmed of silence, levelled and written as OGG.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Audio.h"
#include "Generators.h"

namespace content {

namespace {

// Every voice-over is levelled to this integrated loudness; music, ambience and effects
// are set relative to it (Sounds.cpp).
constexpr double kCeiling = 0.89;      // -1 dBFS: no clip peaks above it
constexpr double kEdgeSilence = 0.06;  // kept before and after the sound
// dB under the loudest 10 ms: silence (the checks call silence 50 dB under; the margin
// covers the limiter and the encoder moving the loudest window)
constexpr double kSilenceBelow = -46;
constexpr double kFricativeBelowVowel = -10;  // dB: a final s or f as loud as speech has it

struct Line {
    std::string folder, key, text;
    double stretch = 1.0;
    double hold = 0;        // seconds the final phone lasts (held letter sounds)
    double shortVowel = 0;  // seconds of vowel kept after a stop (stop letter sounds)
};

struct Segment {
    std::string phone;
    double start, end;
};

std::string SchemeString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool IsVowel(const std::string& p) {
    static const char* const vowels[] = {"aa", "ae", "ah", "ao", "aw", "ax", "axr",
                                         "ay", "eh", "el", "em", "en", "er", "ey",
                                         "ih", "iy", "ow", "oy", "uh", "uw"};
    for (const char* v : vowels)
        if (p == v) return true;
    return false;
}

bool IsFricative(const std::string& p) {
    return p == "f" || p == "s" || p == "sh" || p == "th" || p == "ch" || p == "z" || p == "v" ||
           p == "zh" || p == "dh" || p == "jh";
}

bool IsVoiceless(const std::string& p) {
    return p == "f" || p == "s" || p == "sh" || p == "th" || p == "ch";
}

// Festival's segment file: "#", then one "END 100 PHONE" line per segment.
std::vector<Segment> ReadSegments(const fs::path& file) {
    std::vector<Segment> out;
    std::istringstream in(ReadText(file));
    std::string line;
    double at = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        double end;
        int code;
        std::string phone;
        if (!(w >> end >> code >> phone)) continue;
        out.push_back({phone, at, end});
        at = end;
    }
    return out;
}

size_t Sample(const Buffer& b, double seconds) {
    return std::min(b.samples.size(), static_cast<size_t>(std::max(0.0, seconds) * b.rate));
}

double Rms(const Buffer& b, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, b.samples.size());
    if (to <= from) return 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(b.samples[i]) * b.samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The loudest 30 ms inside [from, to).
double PeakWindowRms(const Buffer& b, size_t from, size_t to) {
    size_t w = static_cast<size_t>(0.03 * b.rate);
    double best = 0;
    for (size_t i = from; i + w <= to; i += w / 4)
        best = std::max(best, Rms(b, i, i + w));
    return best;
}

// The consonant a held letter sound holds.
const Segment* HeldPhone(const std::vector<Segment>& segs) {
    for (const Segment& seg : segs)
        if (seg.phone != "pau" && !IsVowel(seg.phone)) return &seg;
    return nullptr;
}

const Segment* LastPhone(const std::vector<Segment>& segs) {
    for (auto it = segs.rbegin(); it != segs.rend(); ++it)
        if (it->phone != "pau") return &*it;
    return nullptr;
}

// A held sound: the phone alone. Slowed down, the synthesiser itself gives a voiceless
// fricative (f, s) as long as wanted; a voiced phone it keeps short or lets die away
// (m, n, l, v), so that one is sustained from its steady middle: two-period Hann grains
// of one spot laid one period apart sum to a seamless, steady hum.
void Hold(Buffer& b, const Segment& seg, double seconds) {
    size_t s = Sample(b, seg.start), e = Sample(b, seg.end);
    if (e <= s) throw ContentError("held phone '" + seg.phone + "' has no samples");
    size_t want = static_cast<size_t>(seconds * b.rate);
    Buffer out;
    out.rate = b.rate;
    if (IsVoiceless(seg.phone)) {
        // Inside the phone's edges, where the voice puts a thump.
        size_t edge = static_cast<size_t>(0.03 * b.rate);
        if (e - s < 2 * edge + want * 4 / 5)
            throw ContentError("held '" + seg.phone + "' lasts " +
                               std::to_string(static_cast<double>(e - s) / b.rate) +
                               " s: slow it down more (stretch)");
        out.samples.assign(
            b.samples.begin() + static_cast<long>(s + edge),
            b.samples.begin() + static_cast<long>(std::min(e - edge, s + edge + want)));
    } else {
        // The pitch period of the middle by autocorrelation (80..400 Hz): the shortest lag
        // that correlates nearly as well as the best, so a multiple is never taken.
        size_t mid = (s + e) / 2, span = static_cast<size_t>(0.03 * b.rate);
        size_t lo = static_cast<size_t>(b.rate / 400.0), hi = static_cast<size_t>(b.rate / 80.0);
        std::vector<double> r(hi + 1, -1);
        double best = -1;
        for (size_t lag = lo; lag <= hi; ++lag) {
            double sum = 0, n0 = 0, n1 = 0;
            for (size_t i = mid - span / 2; i < mid + span / 2; ++i) {
                sum += b.samples[i] * b.samples[i + lag];
                n0 += b.samples[i] * b.samples[i];
                n1 += b.samples[i + lag] * b.samples[i + lag];
            }
            r[lag] = sum / std::sqrt(n0 * n1 + 1e-20);
            best = std::max(best, r[lag]);
        }
        size_t period = lo;
        for (size_t lag = lo; lag <= hi; ++lag)
            if (r[lag] >= 0.9 * best && (lag == hi || r[lag] >= r[lag + 1])) {
                period = lag;
                break;
            }
        std::vector<double> grain(2 * period);
        for (size_t i = 0; i < grain.size(); ++i)
            grain[i] = b.samples[mid - period + i] *
                       (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * static_cast<double>(i) /
                                             static_cast<double>(grain.size())));
        out.samples.assign(want + 2 * period, 0.0f);
        for (size_t at = 0; at + grain.size() <= out.samples.size(); at += period)
            for (size_t i = 0; i < grain.size(); ++i)
                out.samples[at + i] += static_cast<float>(grain[i]);
        out.samples.erase(out.samples.begin(), out.samples.begin() + static_cast<long>(period));
        out.samples.resize(want);
    }
    FadeEdges(out, 0.03, 0.08);
    b = out;
}

// A stop's letter sound: the burst and the start of the vowel, no full "uh".
void ShortenVowel(Buffer& b, const std::vector<Segment>& segs, double seconds) {
    for (const Segment& seg : segs) {
        if (!IsVowel(seg.phone)) continue;
        size_t cut = Sample(b, std::min(seg.end, seg.start + seconds));
        size_t fade = static_cast<size_t>(0.03 * b.rate);
        for (size_t i = 0; i < fade && cut + i < b.samples.size(); ++i)
            b.samples[cut + i] *= static_cast<float>(1 - static_cast<double>(i) / fade);
        for (size_t i = cut + fade; i < b.samples.size(); ++i)
            b.samples[i] = 0;
        return;
    }
}

// The synthesiser leaves a final f or s far under the vowel; bring it up to where a
// speaker has it, cleaned of the low thump the voice puts at a phone's edges.
void LiftFinalFricative(Buffer& b, const std::vector<Segment>& segs) {
    const Segment* last = LastPhone(segs);
    if (!last || !IsFricative(last->phone)) return;
    double vowel = 0;
    for (const Segment& seg : segs)
        if (IsVowel(seg.phone))
            vowel = std::max(vowel, PeakWindowRms(b, Sample(b, seg.start), Sample(b, seg.end)));
    if (vowel <= 0) return;
    size_t s = Sample(b, last->start), e = Sample(b, last->end);
    FilterRange(b, s, b.samples.size(), Filter::HighPass, IsVoiceless(last->phone) ? 1000 : 150,
                0.7);
    // The voice lets the hiss die away; held at the target to the phone's end it is
    // heard whole, then it closes in 40 ms.
    double target = vowel * std::pow(10.0, kFricativeBelowVowel / 20);
    size_t half = static_cast<size_t>(0.01 * b.rate), ramp = static_cast<size_t>(0.015 * b.rate),
           close = static_cast<size_t>(0.04 * b.rate);
    std::vector<float> lifted(b.samples.begin() + static_cast<long>(s),
                              b.samples.begin() + static_cast<long>(e));
    double gain = 1;
    for (size_t i = s; i < e; ++i) {
        double env = Rms(b, i > s + half ? i - half : s, std::min(e, i + half));
        double want = env > 0 ? std::clamp(target / env, 1.0, 100.0) : 1.0;
        // Follows the wanted gain within a few ms, never jumping.
        gain += (want - gain) * 0.002;
        double in = std::min(1.0, static_cast<double>(i - s) / ramp);
        double out = std::min(1.0, static_cast<double>(e - i) / close);
        lifted[i - s] = static_cast<float>(b.samples[i] * (1 + (gain - 1) * in) * out);
    }
    std::copy(lifted.begin(), lifted.end(), b.samples.begin() + static_cast<long>(s));
    for (size_t i = e; i < b.samples.size(); ++i)
        b.samples[i] = 0;
}

// The sound's extent by energy: 10 ms windows above kSilenceBelow under the loudest.
void SoundExtent(const Buffer& b, size_t& first, size_t& last) {
    const size_t w = static_cast<size_t>(0.01 * b.rate), hop = w / 2;
    double loudest = 0;
    for (size_t i = 0; i + w <= b.samples.size(); i += hop)
        loudest = std::max(loudest, Rms(b, i, i + w));
    double threshold = loudest * std::pow(10.0, kSilenceBelow / 20);
    first = b.samples.size(), last = 0;
    for (size_t i = 0; i + w <= b.samples.size(); i += hop)
        if (Rms(b, i, i + w) > threshold) first = std::min(first, i), last = std::max(last, i + w);
}

// Exactly kEdgeSilence of silence at each end (true zeros where the recording has less).
Buffer TrimToEdges(const Buffer& in) {
    size_t first, last;
    SoundExtent(in, first, last);
    if (first >= last) return in;
    size_t pad = static_cast<size_t>(kEdgeSilence * in.rate);
    Buffer out;
    out.rate = in.rate;
    out.samples.assign(pad, 0.0f);
    out.samples.insert(out.samples.end(), in.samples.begin() + static_cast<long>(first),
                       in.samples.begin() + static_cast<long>(last));
    out.samples.insert(out.samples.end(), pad, 0.0f);
    return out;
}

}  // namespace

void GenerateSpeech(const Paths& paths) {
    Info("speech: Festival");
    std::vector<std::string> lines = SourceLines(ReadText(paths.sources / "speech.txt"));
    std::ostringstream scm;
    scm << "(voice_cmu_us_slt_arctic_hts)\n";
    std::vector<Line> says;
    std::map<std::string, double> pace;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string where = "speech.txt:" + std::to_string(n + 1);
        std::vector<std::string> w = SplitWords(lines[n]);
        if (w.empty()) continue;
        if (w[0] == "lex") {
            if (w.size() < 4)
                throw ContentError(where + ": expected 'lex WORD PHONES STRESS [/ ...]'");
            scm << "(lex.add.entry '(" << SchemeString(w[1]) << " n (";
            std::vector<std::string> syllable;
            auto flush = [&]() {
                if (syllable.size() < 2)
                    throw ContentError(where + ": a syllable needs phones and a stress");
                scm << "((";
                for (size_t i = 0; i + 1 < syllable.size(); ++i)
                    scm << (i ? " " : "") << syllable[i];
                scm << ") " << syllable.back() << ")";
                syllable.clear();
            };
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "/")
                    flush();
                else
                    syllable.push_back(w[i]);
            }
            flush();
            scm << ")))\n";
        } else if (w[0] == "pace" && w.size() == 3) {
            pace[w[1]] = ToNumber(w[2], where);
        } else if (w[0] == "say") {
            size_t colon = lines[n].find(':');
            if (w.size() < 5 || colon == std::string::npos)
                throw ContentError(
                    where + ": expected 'say FOLDER KEY [stretch S] [hold S] [short S] : TEXT'");
            Line l{w[1], w[2], Trim(lines[n].substr(colon + 1))};
            for (size_t i = 3; i + 1 < w.size() && w[i] != ":"; i += 2) {
                double v = ToNumber(w[i + 1], where);
                if (w[i] == "stretch")
                    l.stretch = v;
                else if (w[i] == "hold")
                    l.hold = v;
                else if (w[i] == "short")
                    l.shortVowel = v;
                else
                    throw ContentError(where + ": unknown option '" + w[i] + "'");
            }
            if (pace.count(l.folder)) l.stretch *= pace[l.folder];
            says.push_back(l);
        } else {
            throw ContentError(where + ": unknown line");
        }
    }
    fs::path dir = paths.work / "speech";
    fs::create_directories(dir);
    for (size_t i = 0; i < says.size(); ++i) {
        const Line& l = says[i];
        fs::path base = dir / std::to_string(i);
        // The HTS engine's own rate: 0.5 speaks half as fast (every phone twice as long).
        scm << "(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params (list "
               "(list \"-r\" "
            << 1.0 / l.stretch << "))))\n"
            << "(set! utt (SynthText " << SchemeString(l.text) << "))\n"
            << "(utt.save.segs utt " << SchemeString(base.string() + ".segs") << ")\n"
            << "(utt.wave.resample utt " << kRate << ")\n"
            << "(utt.save.wave utt " << SchemeString(base.string() + ".wav") << " 'riff)\n";
    }
    fs::path script = dir / "speak.scm";
    {
        std::ofstream out(script);
        out << scm.str();
    }
    Run("festival -b " + ShellQuote(script.string()) + " > " +
        ShellQuote((dir / "festival.log").string()) + " 2>&1");
    std::string problems;
    for (size_t i = 0; i < says.size(); ++i) {
        const Line& l = says[i];
        std::string name = l.folder + "/" + l.key;
        fs::path base = dir / std::to_string(i);
        Buffer b = ReadWav(base.string() + ".wav");
        std::vector<Segment> segs = ReadSegments(base.string() + ".segs");
        const Segment* last = LastPhone(segs);
        if (!last) throw ContentError(name + ": Festival spoke no phones");
        // A low rumble under the voice (and the thump at a phone's edges) carries no speech.
        FilterRange(b, 0, b.samples.size(), Filter::HighPass, 70, 0.7);
        if (l.hold > 0) {
            if (l.hold < 0.6 || l.hold > 0.9)
                problems += " " + name + " (held " + std::to_string(l.hold) + " s, not 0.6-0.9)";
            const Segment* held = HeldPhone(segs);
            if (!held) throw ContentError(name + ": 'hold' needs a consonant to hold");
            if (IsVoiceless(held->phone))
                FilterRange(b, 0, b.samples.size(), Filter::HighPass, 800, 0.7);
            Hold(b, *held, l.hold);
        }
        if (l.shortVowel > 0) ShortenVowel(b, segs, l.shortVowel);
        if (l.hold <= 0) LiftFinalFricative(b, segs);
        // Levelled before the edges are found, so they are found on the clip as it ships.
        Level(b, loudness::kSpeech, kCeiling);
        b = TrimToEdges(b);
        size_t pad = static_cast<size_t>(kEdgeSilence * b.rate);
        Buffer inner;
        inner.samples.assign(b.samples.begin() + static_cast<long>(pad),
                             b.samples.end() - static_cast<long>(pad));
        FadeEdges(inner, 0.004, 0.008);
        std::copy(inner.samples.begin(), inner.samples.end(),
                  b.samples.begin() + static_cast<long>(pad));
        Level(b, loudness::kSpeech, kCeiling);
        if (Peak(b) > kCeiling) problems += " " + name + " (peaks above -1 dBFS)";
        if (b.Seconds() < 0.3 || b.Seconds() > 2.0)
            problems += " " + name + " (" + std::to_string(b.Seconds()) + " s, not 0.3-2)";
        if (problems.empty()) WriteOgg(paths, "VoiceOvers." + name, b, 4);
    }
    if (!problems.empty())
        throw ContentError("speech out of bounds (change its line in speech.txt):" + problems);
}

}  // namespace content
