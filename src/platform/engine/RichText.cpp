/*
 * Turns tagged text into runs of one colour and weight in a single pass. Open colours sit on a
 * stack with the base colour at the bottom, and boldness is a depth count. Text gathers in
 * current_ until a recognised tag or the end flushes it into a run. The free functions use a
 * temporary parser and return copies that outlive it.
 */
#include "platform/engine/RichText.h"

#include <cctype>

namespace dl {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for negative char values other than EOF.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// Writes out only on success. Hex digits may be in either case, but names must match exactly in
// lower case.
bool parseColor(std::string_view s, Vec4& out) {
    if (!s.empty() && (s.front() == '"' || s.front() == '\'') && s.size() >= 2 && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return false;
        // Alpha starts at 1 for the six-digit form: "#ff8000" gives 1, 128/255 (about 0.5), 0 and
        // 1.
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
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& n : names)
        if (s == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::span<const TextRun> RichTextParser::parse(std::string_view text, Vec4 baseColor, bool baseBold) {
    used_ = 0;
    colors_.assign(1, baseColor);
    int bold = baseBold ? 1 : 0;
    current_.clear();
    // Reads the current colour and weight, so it must run before a tag changes either. Text that
    // matches the previous run is joined to it: "a<b></b>b" yields one run, "ab".
    auto flush = [&] {
        if (current_.empty()) return;
        if (used_ > 0 && runs_[used_ - 1].color == colors_.back() && runs_[used_ - 1].bold == (bold > 0)) {
            runs_[used_ - 1].text += current_;
        } else {
            // Runs left from earlier parses are overwritten, which reuses their string buffers;
            // the vector grows only when all are taken.
            if (used_ == runs_.size()) runs_.emplace_back();
            TextRun& r = runs_[used_++];
            r.text.assign(current_);
            r.color = colors_.back();
            r.bold = bold > 0;
        }
        current_.clear();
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
                    // A stray closing tag cannot take the weight below the base, just as the base
                    // colour is never popped.
                    if (bold > (baseBold ? 1 : 0)) --bold;
                } else if (tag.substr(0, 6) == "color=" && parseColor(tag.substr(6), c)) {
                    flush();
                    colors_.push_back(c);
                } else if (tag == "/color" || (tag.substr(0, 7) == "/color=" && parseColor(tag.substr(7), c))) {
                    // Names are closed with their colour repeated ("</color=#ffff00>").
                    flush();
                    if (colors_.size() > 1) colors_.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag gives up only its "<", and scanning goes on at the next character. In "1
        // < 2 <b>x" the first "<" pairs with the ">" of "<b>" and fails, yet "<b>" is still
        // recognised later.
        current_ += text[i++];
    }
    flush();
    return {runs_.data(), used_};
}

const std::string& RichTextParser::strip(std::string_view text) {
    plain_.clear();
    // The colour and weight passed here do not matter, as only the text of the runs is kept.
    for (const auto& r : parse(text, {1, 1, 1, 1}, false)) plain_ += r.text;
    return plain_;
}

std::vector<TextRun> parseRichText(std::string_view text, Vec4 baseColor, bool baseBold) {
    RichTextParser parser;
    const auto runs = parser.parse(text, baseColor, baseBold);
    return {runs.begin(), runs.end()};
}

std::string stripRichText(std::string_view text) { return RichTextParser().strip(text); }

}  // namespace dl
