/*
 * Converts between UTF-16 units and UTF-8 bytes with plain functions that keep no state. Both
 * readers step through the bytes with DecodeLoose and store through AppendCodePoint; DecodeLoose
 * takes at least one byte while any are left, so their loops end. The strict reader differs by
 * refusing what the loose one lets through: replacements and surrogates.
 */
#include "platform/utf16.h"

namespace utf16 {

namespace {

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Surrogate values are not checked for and take the 3-byte branch: D800 becomes ED A0 80.
void AppendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

}  // namespace

bool IsWellFormed(const char16_t* units, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (IsHigh(units[i])) {
            if (i + 1 >= count || !IsLow(units[i + 1])) {
                return false;
            }
            ++i;
        } else if (IsLow(units[i])) {
            return false;
        }
    }
    return true;
}

std::string ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t value = units[i];
        if (IsHigh(units[i]) && i + 1 < count && IsLow(units[i + 1])) {
            // Each half carries 10 bits of the offset from 0x10000: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            value = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, value);
    }
    return out;
}

size_t SequenceLength(unsigned char lead) {
    // C0 and C1 are left out, as they could start nothing but overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

size_t DecodeLoose(const unsigned char* bytes, size_t available, char32_t& value) {
    value = 0xFFFD;
    if (available == 0) {
        return 0;
    }
    const unsigned char lead = bytes[0];
    const size_t length = SequenceLength(lead);
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    if (length == 1) {
        return 1;
    }
    // The second byte's range rules out overlong forms (E0, F0) and values above U+10FFFF (F4).
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    // ED keeps the full range up to BF, so surrogate forms decode here and FromUtf8Strict has to
    // refuse them by value.
    unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    value = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
        if (i >= available || bytes[i] < low || bytes[i] > high) {
            value = 0xFFFD;
            // The breaking byte is not counted: E2 82 41 returns 2, and the next call reads 41 as
            // a letter.
            return i;
        }
        value = (value << 6) | (bytes[i] & 0x3F);
        // The narrowed range holds for the second byte alone.
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

void AppendCodePoint(std::u16string& out, char32_t value) {
    // Less 0x10000 the value must fit 20 bits, ten for each half, so callers may pass at most
    // 0x10FFFF.
    if (value >= 0x10000) {
        value -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (value >> 10));
        out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
        out += static_cast<char16_t>(value);
    }
}

bool FromUtf8Strict(const std::string& bytes, std::u16string& out) {
    out.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    while (at < bytes.size()) {
        char32_t value = 0;
        // The count alone cannot tell a real U+FFFD: F0 9F 98 41 breaks at its fourth byte and
        // also takes 3, hence the test of the lead byte as well.
        size_t taken = DecodeLoose(data + at, bytes.size() - at, value);
        // A decoded U+FFFD is only genuine when it came from its own 3-byte form.
        bool replacement = value == 0xFFFD && !(taken == 3 && data[at] == 0xEF);
        if (replacement || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        AppendCodePoint(out, value);
        at += taken;
    }
    return true;
}

std::u16string FromUtf8Loose(const std::string& bytes) {
    std::u16string out;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    while (at < bytes.size()) {
        char32_t value = 0;
        at += DecodeLoose(data + at, bytes.size() - at, value);
        AppendCodePoint(out, value);
    }
    return out;
}

}  // namespace utf16
