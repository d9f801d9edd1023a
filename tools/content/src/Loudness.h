#pragma once
// Loudness as people hear it (ITU-R BS.1770 / EBU R128): K-weighting, 400 ms blocks
// with 75 % overlap, the absolute gate at -70 LUFS and the relative gate 10 LU below.
// Header-only and free of the tool's types, so the content checks measure the shipped
// files with exactly the rule the tool levels them by.
//
// A clip shorter than one block is measured as one block of its own length: a letter
// name is often shorter than 400 ms, and padding it with silence would rate short and
// long clips of one level differently.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

// The levels the content is made to, in LUFS: speech on top, music and ambience far
// enough below never to cover a word, effects between, the tracing notes gentle.
constexpr double kSpeech = -18.0;
constexpr double kMusic = kSpeech - 10;
constexpr double kEffect = kSpeech - 3;
constexpr double kTracing = kSpeech - 6;

// K-weighting (the head's shelf and the RLB high-pass) for any sample rate, from the
// filters' analogue prototypes (the published 48 kHz coefficients come out exactly).
inline std::vector<double> KWeighted(const float* samples, std::size_t count, int rate) {
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double Step(double x) {
            double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const double pi = 3.14159265358979323846;
    double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, g / 20),
           vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(pi * f0 / rate);
    a0 = 1 + k / q + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = highPass.Step(shelf.Step(samples[i]));
    return out;
}

// Integrated loudness in LUFS of a mono clip (-inf for silence).
inline double Integrated(const float* samples, std::size_t count, int rate) {
    std::vector<double> k = KWeighted(samples, count, rate);
    std::size_t block = static_cast<std::size_t>(0.4 * rate), hop = block / 4;
    if (count == 0) return -INFINITY;
    std::vector<double> powers;
    if (count <= block) {
        double sum = 0;
        for (double v : k)
            sum += v * v;
        powers.push_back(sum / static_cast<double>(count));
    } else {
        for (std::size_t at = 0; at + block <= count; at += hop) {
            double sum = 0;
            for (std::size_t i = at; i < at + block; ++i)
                sum += k[i] * k[i];
            powers.push_back(sum / static_cast<double>(block));
        }
    }
    auto lufs = [](double power) { return -0.691 + 10 * std::log10(power); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double p : powers)
            if (p > 0 && lufs(p) > gate) sum += p, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    double ungated = gatedMean(-70);
    if (ungated <= 0) return -INFINITY;
    double gated = gatedMean(lufs(ungated) - 10);
    return gated > 0 ? lufs(gated) : -INFINITY;
}

}  // namespace loudness
