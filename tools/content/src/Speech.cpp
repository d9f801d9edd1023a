// Voice-overs: a Piper voice from the model hub (or, where none can be had, Festival)
// speaks every line of sources/speech.txt; each recording is then shaped by its phone
// times (held and short letter sounds, final fricatives), trimmed of silence, levelled,
// checked for clicks and written as OGG.

#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Audio.h"
#include "Generators.h"

namespace content {

namespace {

// Every voice-over is levelled to this integrated loudness; music, ambience and effects
// are set relative to it (Sounds.cpp).
constexpr double kCeiling = 0.89;      // -1 dBFS: no clip peaks above it
constexpr double kEdgeSilence = 0.06;  // kept before and after the sound
// Seconds: the shortest clip; a stop's letter sound is a burst and at most 80 ms of vowel.
constexpr double kShortest = 0.3, kShortestStop = 0.2;
// dB under the loudest 10 ms: silence (the checks call silence 50 dB under; the margin
// covers the limiter and the encoder moving the loudest window)
constexpr double kSilenceBelow = -46;
constexpr double kFricativeBelowVowel = -10;  // dB: a final s or f as loud as speech has it
constexpr double kLeadBelow = -30;  // dB under the loudest 10 ms: where the sound proper starts
constexpr double kClickOver = 20;   // dB over both neighbours: a click

struct Line {
    std::string folder, key;
    std::string text;       // what Festival says (empty: a line only a neural voice says)
    std::string piperText;  // what Piper says ("[[...]]": phonemes), and with which voice
    std::string voice;
    double stretch = 1.0;
    double festivalLength = 1.0, piperLength = 1.0;  // pace times stretch, per engine
    double hold = 0;        // seconds the final phone lasts (held letter sounds)
    double shortVowel = 0;  // seconds of vowel kept after a stop (stop letter sounds)
};

// A Piper voice: a file of a model repository at a pinned commit, and its licence.
struct PiperVoice {
    std::string name, repository, revision, file, licence;
    std::string Id() const {
        return file.substr(file.rfind('/') + 1) + " (" + repository + "@" + revision.substr(0, 12) +
               ")";
    }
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

// A steady hum from the middle of [s, e): two-period Hann grains of one spot laid one
// pitch period apart sum to a seamless, continuous sound of `want` samples.
Buffer Sustain(const Buffer& b, size_t s, size_t e, size_t want) {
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
    Buffer out;
    out.rate = b.rate;
    out.samples.assign(want + 2 * period, 0.0f);
    for (size_t at = 0; at + grain.size() <= out.samples.size(); at += period)
        for (size_t i = 0; i < grain.size(); ++i)
            out.samples[at + i] += static_cast<float>(grain[i]);
    out.samples.erase(out.samples.begin(), out.samples.begin() + static_cast<long>(period));
    out.samples.resize(want);
    return out;
}

// The spectral envelope of [s, e) as an all-pole filter (autocorrelation of the
// Hann-windowed samples, Levinson-Durbin): a[0] = 1, y[n] = x[n] - sum a[k] y[n - k].
std::vector<double> Lpc(const Buffer& b, size_t s, size_t e, int order) {
    std::vector<double> x(e - s);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] =
            b.samples[s + i] * (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * static_cast<double>(i) /
                                                     static_cast<double>(x.size())));
    std::vector<double> r(order + 1, 0.0);
    for (int k = 0; k <= order; ++k)
        for (size_t i = static_cast<size_t>(k); i < x.size(); ++i)
            r[k] += x[i] * x[i - k];
    r[0] *= 1.0 + 1e-6;  // a little white noise keeps the filter stable
    std::vector<double> a(order + 1, 0.0), prev;
    a[0] = 1;
    double err = r[0];
    for (int i = 1; i <= order && err > 0; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j)
            acc += a[j] * r[i - j];
        double k = -acc / err;
        prev = a;
        for (int j = 1; j < i; ++j)
            a[j] = prev[j] + k * prev[i - j];
        a[i] = k;
        err *= 1 - k * k;
    }
    return a;
}

// Fresh noise through the phone's envelope, at the phone's own level: the hiss of a held
// fricative, never repeating (a voice's hiss repeated, by grains or by a neural voice
// drawing one frame over and over, is heard as a frozen buzz).
Buffer Hiss(const Buffer& b, size_t s, size_t e, size_t want, const std::string& phone) {
    std::vector<double> a = Lpc(b, s, e, 24);
    Rng rng(Hash("hiss " + phone));
    Buffer out;
    out.rate = b.rate;
    out.samples.resize(want);
    std::vector<double> y(a.size(), 0.0);  // the last outputs, newest first
    for (size_t n = 0; n < want; ++n) {
        double v = rng.Signed();
        for (size_t k = 1; k < a.size(); ++k)
            v -= a[k] * y[k - 1];
        std::rotate(y.rbegin(), y.rbegin() + 1, y.rend());
        y[0] = v;
        out.samples[n] = static_cast<float>(v);
    }
    double gain = Rms(b, s, e) / std::max(Rms(out, 0, want), 1e-12);
    for (float& v : out.samples)
        v = static_cast<float>(v * gain);
    return out;
}

// A held sound: the phone alone, `seconds` long. A hum (m, n, l) is sustained from its
// steady middle. A fricative's hiss is made fresh in its envelope; a voiced one (v, z)
// keeps its hum under the hiss: the voice's own low band sustained, the new hiss above.
void Hold(Buffer& b, const Segment& seg, double seconds) {
    size_t s = Sample(b, seg.start), e = Sample(b, seg.end);
    // Inside the phone's edges, where the voice puts a thump.
    size_t edge = static_cast<size_t>(0.02 * b.rate);
    if (e < s + 2 * edge + static_cast<size_t>(0.04 * b.rate))
        throw ContentError("held '" + seg.phone + "' lasts " +
                           std::to_string(static_cast<double>(e - s) / b.rate) +
                           " s: slow it down more (stretch)");
    s += edge, e -= edge;
    size_t want = static_cast<size_t>(seconds * b.rate);
    Buffer out;
    if (!IsFricative(seg.phone)) {
        out = Sustain(b, s, e, want);
    } else if (IsVoiceless(seg.phone)) {
        out = Hiss(b, s, e, want, seg.phone);
    } else {
        Buffer low = b, high = b;
        FilterRange(low, 0, low.samples.size(), Filter::LowPass, 900, 0.7);
        FilterRange(high, 0, high.samples.size(), Filter::HighPass, 1200, 0.7);
        out = Sustain(low, s, e, want);
        Buffer hiss = Hiss(high, s, e, want, seg.phone);
        for (size_t i = 0; i < want; ++i)
            out.samples[i] += hiss.samples[i];
    }
    FadeEdges(out, 0.03, 0.08);
    b = out;
}

// Normalised autocorrelation of [at, at + w) at its best lag of a voice's pitch
// (80-400 Hz): near 1 for a vowel, low for noise and silence.
double Periodicity(const Buffer& b, size_t at, size_t w) {
    size_t lo = static_cast<size_t>(b.rate / 400.0), hi = static_cast<size_t>(b.rate / 80.0);
    if (at + w + hi > b.samples.size()) return 0;
    double best = 0;
    for (size_t lag = lo; lag <= hi; ++lag) {
        double sum = 0, n0 = 0, n1 = 0;
        for (size_t i = at; i < at + w; ++i) {
            sum += b.samples[i] * b.samples[i + lag];
            n0 += b.samples[i] * b.samples[i];
            n1 += b.samples[i + lag] * b.samples[i + lag];
        }
        best = std::max(best, sum / std::sqrt(n0 * n1 + 1e-20));
    }
    return best;
}

// Where the vowel after a stop starts, by ear rather than by the voice's phone times
// (which put the boundary late): the first 10 ms window, from `from`, that is periodic and
// within 35 dB of the loudest periodic one: the voice is heard from there on (the checks
// call it voice from 30 dB; the margin covers the levelling after).
size_t VowelOnset(const Buffer& b, size_t from, size_t to) {
    const size_t w = static_cast<size_t>(0.01 * b.rate), hop = w / 2;
    std::vector<std::pair<size_t, double>> voiced;
    double loudest = 0;
    for (size_t i = from; i + w <= to; i += hop) {
        if (Periodicity(b, i, w) < 0.7) continue;
        double level = Rms(b, i, i + w);
        voiced.push_back({i, level});
        loudest = std::max(loudest, level);
    }
    for (const auto& [at, level] : voiced)
        if (level >= loudest * std::pow(10.0, -35 / 20.0)) return at;
    return to;
}

// A stop's letter sound: the burst and the start of the vowel, no full "uh". The fade is
// part of the vowel kept, so no more than `seconds` of it is heard.
void ShortenVowel(Buffer& b, const std::vector<Segment>& segs, double seconds) {
    for (const Segment& seg : segs) {
        if (!IsVowel(seg.phone)) continue;
        size_t onset = std::min(Sample(b, seg.start), VowelOnset(b, 0, Sample(b, seg.end)));
        size_t fade = static_cast<size_t>(0.03 * b.rate);
        size_t end = std::min(Sample(b, seg.end), onset + static_cast<size_t>(seconds * b.rate));
        // What is heard as voice is judged against the loudest of what stays: with the
        // vowel's peak cut away, fainter voicing before the onset counts too.
        for (int pass = 0; pass < 3; ++pass) {
            size_t earlier = VowelOnset(b, 0, end);
            if (earlier >= onset) break;
            onset = earlier;
            end = std::min(Sample(b, seg.end), onset + static_cast<size_t>(seconds * b.rate));
        }
        size_t cut = end > onset + fade ? end - fade : onset;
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
// A faint lead-in (a stop's closure, breath) longer than kEdgeSilence before the sound
// proper starts is cut too: a child would hear it as the clip not starting.
Buffer TrimToEdges(const Buffer& in) {
    size_t first, last;
    SoundExtent(in, first, last);
    if (first >= last) return in;
    size_t strong = first;
    const size_t w = static_cast<size_t>(0.01 * in.rate);
    double loudest = 0;
    for (size_t i = first; i + w <= last; i += w / 2)
        loudest = std::max(loudest, Rms(in, i, i + w));
    while (strong + w <= last &&
           Rms(in, strong, strong + w) < loudest * std::pow(10.0, kLeadBelow / 20))
        strong += w / 2;
    size_t lead = static_cast<size_t>(kEdgeSilence * in.rate);
    if (strong > first + lead) first = strong - lead / 2;
    size_t pad = static_cast<size_t>(kEdgeSilence * in.rate);
    Buffer out;
    out.rate = in.rate;
    out.samples.assign(pad, 0.0f);
    out.samples.insert(out.samples.end(), in.samples.begin() + static_cast<long>(first),
                       in.samples.begin() + static_cast<long>(last));
    out.samples.insert(out.samples.end(), pad, 0.0f);
    return out;
}

// A click: a 10 ms window (every 5 ms) more than kClickOver dB over the windows on both
// sides of it. A speech onset rises and stays, so only one side of it is quiet. Returns
// the click's time in seconds, or -1 for none.
double ClickAt(const Buffer& b) {
    const size_t w = static_cast<size_t>(0.01 * b.rate), hop = w / 2;
    std::vector<double> rms;
    for (size_t i = 0; i + w <= b.samples.size(); i += hop)
        rms.push_back(Rms(b, i, i + w));
    double loudest = *std::max_element(rms.begin(), rms.end());
    const double over = std::pow(10.0, kClickOver / 20);
    // Neighbours a whole window away on each side, so they do not share its samples.
    for (size_t k = 2; k + 2 < rms.size(); ++k) {
        double side = std::max(rms[k - 2], rms[k + 2]);
        if (rms[k] > loudest * 1e-3 && rms[k] > over * std::max(side, 1e-9))
            return static_cast<double>(k * hop) / b.rate;
    }
    return -1;
}

// What sources/speech.txt asks for.
struct Script {
    std::string festivalSetup;  // lexicon entries, in Scheme
    std::map<std::string, PiperVoice> voices;
    std::vector<Line> says;
};

Script ReadScript(const fs::path& file) {
    Script script;
    std::vector<std::string> lines = SourceLines(ReadText(file));
    std::ostringstream scm;
    std::map<std::string, std::pair<double, double>> pace;  // Festival's and Piper's
    std::string voice;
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
        } else if (w[0] == "pace" && (w.size() == 3 || w.size() == 4)) {
            double festival = ToNumber(w[2], where);
            pace[w[1]] = {festival, w.size() == 4 ? ToNumber(w[3], where) : festival};
        } else if (w[0] == "voice" && w.size() >= 6) {
            PiperVoice v{w[1], w[2], w[3], w[4], Trim(lines[n].substr(lines[n].find(w[5])))};
            if (v.revision.size() != 40)
                throw ContentError(where + ": pin the voice to a revision (a 40-digit commit)");
            script.voices[v.name] = v;
        } else if (w[0] == "use" && w.size() == 2) {
            if (!script.voices.count(w[1]))
                throw ContentError(where + ": no voice '" + w[1] + "' declared before");
            voice = w[1];
        } else if (w[0] == "say") {
            size_t colon = lines[n].find(':');
            if (w.size() < 5 || colon == std::string::npos)
                throw ContentError(where +
                                   ": expected 'say FOLDER KEY [stretch S] [hold S] [short S] : "
                                   "FESTIVAL TEXT [| PIPER TEXT]'");
            std::string text = lines[n].substr(colon + 1);
            size_t bar = text.find('|');
            Line l;
            l.folder = w[1];
            l.key = w[2];
            l.text = Trim(text.substr(0, bar));
            if (bar != std::string::npos) {
                l.piperText = Trim(text.substr(bar + 1));
                l.voice = voice;
                if (voice.empty())
                    throw ContentError(where + ": a Piper text needs a 'use' before");
            }
            if (l.text.empty() && l.piperText.empty())
                throw ContentError(where + ": nothing to say");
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
            // A language's folder ("LetterNames/German") keeps the pace of its set.
            auto p = pace.find(l.folder.substr(0, l.folder.find('/')));
            l.festivalLength = l.stretch * (p != pace.end() ? p->second.first : 1.0);
            l.piperLength = l.stretch * (p != pace.end() ? p->second.second : 1.0);
            script.says.push_back(l);
        } else {
            throw ContentError(where + ": unknown line");
        }
    }
    script.festivalSetup = scm.str();
    return script;
}

// Speaks every line that has a Festival text into dir/I.wav and dir/I.segs.
void SpeakWithFestival(const Script& script, const fs::path& dir) {
    std::ostringstream scm;
    scm << "(voice_cmu_us_slt_arctic_hts)\n" << script.festivalSetup;
    for (size_t i = 0; i < script.says.size(); ++i) {
        const Line& l = script.says[i];
        if (l.text.empty()) continue;
        fs::path base = dir / std::to_string(i);
        // The HTS engine's own rate: 0.5 speaks half as fast (every phone twice as long).
        scm << "(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params (list "
               "(list \"-r\" "
            << 1.0 / l.festivalLength << "))))\n"
            << "(set! utt (SynthText " << SchemeString(l.text) << "))\n"
            << "(utt.save.segs utt " << SchemeString(base.string() + ".segs") << ")\n"
            << "(utt.wave.resample utt " << kRate << ")\n"
            << "(utt.save.wave utt " << SchemeString(base.string() + ".wav") << " 'riff)\n";
    }
    fs::path file = dir / "speak.scm";
    {
        std::ofstream out(file);
        out << scm.str();
    }
    Run("festival -b " + ShellQuote(file.string()) + " > " +
        ShellQuote((dir / "festival.log").string()) + " 2>&1");
}

// The Python environment Piper runs in, made (and its pinned packages installed) on first
// use and again when the pins change. Empty when it cannot be made (no package index).
fs::path PiperPython(const Paths& paths) {
    fs::path venv = paths.work.parent_path() / "content-venv";
    fs::path python = venv / "bin/python", stamp = venv / "requirements.txt";
    fs::path pins = paths.sources.parent_path() / "requirements-speech.txt";
    std::string wanted = ReadText(pins);
    if (fs::exists(python) && fs::exists(stamp) && ReadText(stamp) == wanted) return python;
    Info("speech: making the Piper environment in " + venv.string());
    try {
        if (!fs::exists(python)) Run("python3 -m venv " + ShellQuote(venv.string()));
        Run(ShellQuote(python.string()) + " -m pip install -q -r " + ShellQuote(pins.string()));
    } catch (const ContentError& e) {
        Info(std::string("speech: no Piper environment (") + e.what() + ")");
        return {};
    }
    WriteFile(stamp, wanted);
    return python;
}

// Speaks every line that has a Piper text; false when a voice cannot be had.
bool SpeakWithPiper(const Paths& paths, const Script& script, const fs::path& dir) {
    if (const char* engine = std::getenv("TWCONTENT_SPEECH");
        engine && std::string(engine) == "festival")
        return false;
    fs::path python = PiperPython(paths);
    if (python.empty()) return false;
    nlohmann::json job;
    job["voices"] = nlohmann::json::object();
    for (const auto& [name, v] : script.voices)
        job["voices"][name] = {
            {"repository", v.repository}, {"revision", v.revision}, {"file", v.file}};
    job["lines"] = nlohmann::json::array();
    for (size_t i = 0; i < script.says.size(); ++i) {
        const Line& l = script.says[i];
        if (l.piperText.empty()) continue;
        fs::path base = dir / std::to_string(i);
        job["lines"].push_back({{"voice", l.voice},
                                {"text", l.piperText},
                                {"length", l.piperLength},
                                {"wav", base.string() + ".wav"},
                                {"segs", base.string() + ".segs"}});
    }
    fs::path file = dir / "piper.json";
    WriteFile(file, job.dump(1));
    int rc = std::system((ShellQuote(python.string()) + " " +
                          ShellQuote((paths.sources.parent_path() / "piper_speak.py").string()) +
                          " " + ShellQuote(file.string()))
                             .c_str());
    if (rc != 0 && WIFEXITED(rc) && WEXITSTATUS(rc) == 3) return false;
    if (rc != 0) throw ContentError("Piper failed on " + file.string());
    return true;
}

}  // namespace

void GenerateSpeech(const Paths& paths) {
    Script script = ReadScript(paths.sources / "speech.txt");
    fs::path dir = paths.work / "speech";
    fs::remove_all(dir);
    fs::create_directories(dir);
    bool piper = SpeakWithPiper(paths, script, dir);
    if (!piper) Info("speech: no Piper voice here; Festival speaks what it can");
    std::vector<bool> byFestival(script.says.size(), false);
    bool festivalNeeded = false;
    for (size_t i = 0; i < script.says.size(); ++i) {
        const Line& l = script.says[i];
        byFestival[i] = !l.text.empty() && (!piper || l.piperText.empty());
        festivalNeeded = festivalNeeded || byFestival[i];
    }
    if (festivalNeeded) {
        Script festival = script;
        for (size_t i = 0; i < festival.says.size(); ++i)
            if (!byFestival[i]) festival.says[i].text.clear();
        SpeakWithFestival(festival, dir);
    }
    std::string problems;
    std::ostringstream record;
    for (size_t i = 0; i < script.says.size(); ++i) {
        const Line& l = script.says[i];
        std::string name = l.folder + "/" + l.key;
        std::string who = byFestival[i] ? "festival cmu_us_slt_arctic_hts"
                          : piper       ? "piper " + script.voices.at(l.voice).Id()
                                        : "";
        if (who.empty()) {
            Info("speech: " + name + " not made (no voice of its language here); kept as it is");
            continue;
        }
        fs::path base = dir / std::to_string(i);
        Buffer b = ReadWav(base.string() + ".wav");
        std::vector<Segment> segs = ReadSegments(base.string() + ".segs");
        const Segment* last = LastPhone(segs);
        if (!last) throw ContentError(name + ": " + who + " spoke no phones");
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
        const double shortest = l.shortVowel > 0 ? kShortestStop : kShortest;
        // A little more silence (the checks allow 85 ms at each end) rather than a clip
        // too short.
        if (b.Seconds() < shortest) {
            size_t more =
                static_cast<size_t>(std::min(0.022, (shortest - b.Seconds()) / 2 + 0.001) * b.rate);
            b.samples.insert(b.samples.begin(), more, 0.0f);
            b.samples.insert(b.samples.end(), more, 0.0f);
        }
        if (Peak(b) > kCeiling) problems += " " + name + " (peaks above -1 dBFS)";
        if (b.Seconds() < shortest || b.Seconds() > 2.0)
            problems += " " + name + " (" + std::to_string(b.Seconds()) + " s, not " +
                        std::to_string(shortest) + "-2)";
        if (double at = ClickAt(b); at >= 0)
            problems += " " + name + " (a click at " + std::to_string(at) + " s)";
        record << "VoiceOvers." << name << ": " << who << "\n";
        if (problems.empty()) WriteOgg(paths, "VoiceOvers." + name, b, 4);
    }
    Info("speech: who said what\n" + record.str());
    WriteFile(dir / "voices.txt", record.str());
    if (!problems.empty())
        throw ContentError("speech out of bounds (change its line in speech.txt):" + problems);
}

}  // namespace content
