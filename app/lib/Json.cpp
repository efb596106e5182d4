/*
 * Each function appends one JSON value to the end of the caller's string and adds no separator
 * after it, so the caller writes the keys, commas and brackets around it. Strings go through byte
 * by byte, except that a multi-byte character is first checked as a whole by the UTF-8 decoder.
 * Vectors are built from the fixed-decimal number writer.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>

namespace dl::app::json {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c >= 0xc2 && c <= 0xdf) n = 2, min = 0x80, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef) n = 3, min = 0x800, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4) n = 4, min = 0x10000, cp = c & 0x07;
    else return 0;
    // Checked before the following bytes are read, so a character cut off by the end of the string
    // is refused.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (byte(i + k) & 0x3f);
    }
    // Refuses overlong forms, values past Unicode's range and surrogates: e0 80 80 decodes to 0,
    // below its min of 0x800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

}  // namespace

void str(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8Length(s, i)) {
            out.append(s.substr(i, n));
            // The loop adds the last one: a three-byte character moves i on by three in all.
            i += n - 1;
        } else {
            out += "\\ufffd";  // a stray byte: the line must still parse
        }
    }
    out += '"';
}

void num(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Half of the last printed decimal: -0.00004 would otherwise keep its sign when rounded to
    // zero.
    if (std::abs(v) < 5e-5) v = 0;
    char b[40];
    std::snprintf(b, sizeof b, "%.4f", v);
    out += b;
}

void vec(std::string& out, const Vec3& v) {
    out += '[';
    num(out, v.x);
    out += ',';
    num(out, v.y);
    out += ',';
    num(out, v.z);
    out += ']';
}

void vec(std::string& out, const Vec4& v) {
    // Writes "[x,y,z]", whose closing bracket then becomes the comma before w.
    vec(out, Vec3(v));
    out.back() = ',';
    num(out, v.w);
    out += ']';
}

void floatValue(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    std::string text = b;
    // "%.9g" drops the point from whole values. It goes back in before any exponent: "1" becomes
    // "1.0", "1e+10" becomes "1.0e+10".
    if (text.find('.') == std::string::npos) {
        const auto e = text.find('e');
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    out += text;
}

}  // namespace dl::app::json
