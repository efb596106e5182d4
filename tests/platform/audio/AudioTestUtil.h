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

// How fast the signal wiggles for its level: mean |difference| over mean |value|.
inline double brightness(const std::vector<float>& s) {
    double d = 0, a = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        d += std::fabs(s[i] - s[i - 1]);
        a += std::fabs(s[i]);
    }
    return a > 0 ? d / a : 0;
}

inline double zeroCrossingHz(const std::vector<float>& s, int rate) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return 0.5 * n * rate / s.size();
}

// The repetition rate in lo..hi Hz: the shortest lag whose normalised autocorrelation peak comes
// within 10% of the best, so a period is not mistaken for two of them.
inline double periodicityHz(const std::vector<float>& s, int rate, double lo, double hi) {
    const int minLag = int(rate / hi), maxLag = int(rate / lo);
    const int n = int(s.size()) - maxLag;
    if (n <= 0) return 0;
    std::vector<double> r(maxLag + 2, 0.0);
    double e0 = 0;
    for (int i = 0; i < n; ++i) e0 += double(s[i]) * s[i];
    for (int lag = minLag - 1; lag <= maxLag + 1 && lag + n <= int(s.size()); ++lag) {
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
            // parabolic refinement of the peak
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double den = a - 2 * b + c;
            const double shift = den != 0 ? 0.5 * (a - c) / den : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

}  // namespace dl::test
