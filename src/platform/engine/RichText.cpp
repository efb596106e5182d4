#include "platform/engine/RichText.h"

#include <cctype>

namespace dl {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

bool parseColor(std::string_view s, Vec4& out) {
    if (!s.empty() && (s.front() == '"' || s.front() == '\'') && s.size() >= 2 && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return false;
        float v[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < s.size(); i += 2) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            v[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static const struct {
        const char* name;
        Vec4 c;
    } names[] = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},  {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& n : names)
        if (s == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> parseRichText(std::string_view text, Vec4 baseColor, bool baseBold) {
    std::vector<TextRun> runs;
    std::vector<Vec4> colors{baseColor};
    int bold = baseBold ? 1 : 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().bold == (bold > 0))
            runs.back().text += current;
        else
            runs.push_back({current, colors.back(), bold > 0});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Vec4 c;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    if (bold > (baseBold ? 1 : 0)) --bold;
                } else if (tag.substr(0, 6) == "color=" && parseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : parseRichText(text, {1, 1, 1, 1}, false)) out += r.text;
    return out;
}

}  // namespace dl
