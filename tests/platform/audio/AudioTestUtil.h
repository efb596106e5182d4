#pragma once
// Measuring what the mixer renders: levels, frequencies, clicks.
#include <algorithm>
#include <cmath>
#include <vector>

namespace dl::test {

// One channel of interleaved stereo.
inline std::vector<float> channel(const std::vector<float>& stereo, int which = 0) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + which];
    return out;
}

inline double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

inline float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline float maxStep(const std::vector<float>& s) {
    float m = 0;
    for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

// The share (RMS ratio) of the signal within about an octave of hz: three RBJ band-passes in a
// row, so the loud low end does not leak in through the skirts.
inline double bandShare(const std::vector<float>& s, int rate, double hz) {
    const double w = 2 * 3.141592653589793 * hz / rate;
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * 2 * w / std::sin(w));
    const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1[3] = {}, x2[3] = {}, y1[3] = {}, y2[3] = {}, e = 0, total = 0;
    for (float in : s) {
        double x = in;
        for (int k = 0; k < 3; ++k) {
            const double y = b0 * x + b2 * x2[k] - a1 * y1[k] - a2 * y2[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = y;
        }
        e += x * x;
        total += double(in) * in;
    }
    return total > 0 ? std::sqrt(e / total) : 0;
}

inline double zeroCrossingHz(const std::vector<float>& s, int rate) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return 0.5 * n * rate / s.size();
}

// The repetition rate in lo..hi Hz, from the first half second (at a quarter of the rate, which
// keeps every firing rate we look for): the shortest lag whose normalised autocorrelation peak
// comes within 10% of the best, so a period is not mistaken for two of them.
inline double periodicityHz(const std::vector<float>& full, int fullRate, double lo, double hi) {
    std::vector<float> s(full.size() / 4);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.25f * (full[4 * i] + full[4 * i + 1] + full[4 * i + 2] + full[4 * i + 3]);
    const int rate = fullRate / 4;
    const int minLag = std::max(2, int(rate / hi)), maxLag = int(rate / lo);
    const int n = std::min(int(s.size()) - maxLag - 2, rate / 2);
    if (n <= 0) return 0;
    std::vector<double> r(maxLag + 2, 0.0);
    double e0 = 0;
    for (int i = 0; i < n; ++i) e0 += double(s[i]) * s[i];
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double acc = 0, e1 = 0;
        for (int i = 0; i < n; ++i) {
            acc += double(s[i]) * s[i + lag];
            e1 += double(s[i + lag]) * s[i + lag];
        }
        r[lag] = acc / std::sqrt(e0 * e1 + 1e-30);
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];  // parabolic peak
            const double den = a - 2 * b + c;
            const double shift = den != 0 ? 0.5 * (a - c) / den : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

}  // namespace dl::test
