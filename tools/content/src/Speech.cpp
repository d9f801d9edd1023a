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

constexpr double kSpeechPeak = 0.89;  // -1 dBFS: louder than music and ambience

struct Line {
    std::string folder, key, text;
    double stretch = 1.0;
};

std::string SchemeString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Keeps from 20 ms before the first to 50 ms after the last moment louder than a
// 150th of the peak (quiet enough to keep an f or an s) (measured over 10 ms windows).
Buffer TrimSilence(const Buffer& in) {
    const size_t window = static_cast<size_t>(0.01 * in.rate);
    double peak = Peak(in), threshold = peak / 150;
    size_t first = in.samples.size(), last = 0;
    for (size_t i = 0; i + window <= in.samples.size(); i += window / 2) {
        double sum = 0;
        for (size_t k = 0; k < window; ++k)
            sum += std::fabs(static_cast<double>(in.samples[i + k]));
        if (sum / window * 2.5 > threshold) {
            first = std::min(first, i);
            last = std::max(last, i + window);
        }
    }
    if (first >= last) return in;
    size_t a = first > static_cast<size_t>(0.02 * in.rate)
                   ? first - static_cast<size_t>(0.02 * in.rate)
                   : 0;
    size_t b = std::min(in.samples.size(), last + static_cast<size_t>(0.05 * in.rate));
    Buffer out;
    out.rate = in.rate;
    out.samples.assign(in.samples.begin() + static_cast<long>(a),
                       in.samples.begin() + static_cast<long>(b));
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
                throw ContentError(where + ": expected 'say FOLDER KEY [stretch S] : TEXT'");
            Line l{w[1], w[2], Trim(lines[n].substr(colon + 1)), 1.0};
            if (w[3] == "stretch") l.stretch = ToNumber(w[4], where);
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
        fs::path wav = dir / (std::to_string(i) + ".wav");
        // The HTS engine's own rate: 0.5 speaks half as fast.
        scm << "(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params (list "
               "(list \"-r\" "
            << 1.0 / l.stretch << "))))\n"
            << "(set! utt (SynthText " << SchemeString(l.text) << "))\n"
            << "(utt.wave.resample utt " << kRate << ")\n"
            << "(utt.save.wave utt " << SchemeString(wav.string()) << " 'riff)\n";
    }
    fs::path script = dir / "speak.scm";
    {
        std::ofstream out(script);
        out << scm.str();
    }
    Run("festival -b " + ShellQuote(script.string()) + " > " +
        ShellQuote((dir / "festival.log").string()) + " 2>&1");
    std::string tooShortOrLong;
    for (size_t i = 0; i < says.size(); ++i) {
        const Line& l = says[i];
        Buffer b = TrimSilence(ReadWav(dir / (std::to_string(i) + ".wav")));
        FadeEdges(b, 0.005, 0.02);
        Normalise(b, kSpeechPeak);
        if (b.Seconds() < 0.3 || b.Seconds() > 2.0) {
            tooShortOrLong +=
                " " + l.folder + "/" + l.key + " (" + std::to_string(b.Seconds()) + " s)";
            continue;
        }
        WriteOgg(paths, "VoiceOvers." + l.folder + "/" + l.key, b, 4);
    }
    if (!tooShortOrLong.empty())
        throw ContentError("speech must last 0.3 to 2 s (change its stretch in speech.txt):" +
                           tooShortOrLong);
}

}  // namespace content
