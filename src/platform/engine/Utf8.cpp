/*
 * Decodes UTF-8 one character at a time and builds the text limits and checks on that. Each scan
 * steps on by the byte count decode returns, at least 1 even for an ill-formed byte, so the loops
 * end. prefixWithin does both the counting and the cutting; an ill-formed byte weighs one there,
 * as U+FFFD, while valid, hasControl and blank stop at it.
 */
#include "platform/engine/Utf8.h"

namespace dl::utf8 {

Decoded decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    // A lone continuation byte, 0x80 to 0xBF, matches no length and gets 0.
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || at + n > text.size()) return {0xFFFD, 1, false};
    // The mask keeps the lead's payload bits. For E2 82 AC, n is 3 and the lead gives 2; the loop
    // then makes 0x82 and 0x20AC.
    char32_t c = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1, false};
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is
    // refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0xFFFD, 1, false};
    return {c, n, true};
}

bool valid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (!d.valid) return false;
        i += d.bytes;
    }
    return true;
}

namespace {

// How far the text may go before the limit is passed, each character weighing what `weight` says.
template <class Weight>
std::size_t prefixWithin(std::string_view text, std::size_t limit, Weight weight, std::size_t* total = nullptr) {
    std::size_t used = 0, end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        used += weight(d.code);
        i += d.bytes;
        // No weight is below 1, so once used passes the limit end stays put; the loop runs on only
        // to complete total.
        if (used <= limit) end = i;
    }
    if (total) *total = used;
    return end;
}

std::size_t one(char32_t) { return 1; }
std::size_t units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace

std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    prefixWithin(text, 0, one, &n);
    return n;
}

std::size_t utf16Units(std::string_view text) {
    std::size_t n = 0;
    prefixWithin(text, 0, units, &n);
    return n;
}

std::string_view firstCharacters(std::string_view text, std::size_t limit) {
    return text.substr(0, prefixWithin(text, limit, one));
}

std::string_view firstUtf16Units(std::string_view text, std::size_t limit) {
    return text.substr(0, prefixWithin(text, limit, units));
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool hasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (!d.valid || isControl(d.code)) return true;
        i += d.bytes;
    }
    return false;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool blank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (!d.valid || !isWhiteSpace(d.code)) return false;
        i += d.bytes;
    }
    // Empty text gets here too and counts as blank.
    return true;
}

}  // namespace dl::utf8
