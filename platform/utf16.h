// Conversions between UTF-16 code units (the handset's text) and UTF-8 bytes (the desktop's).
//
// Two flavours exist. The strict one is for the registry file, which a person may read and
// edit: only well-formed text is written as text there, everything else goes out as hex.
// The loose one is for the C runtime's wide text streams and paths, which must carry any code
// unit sequence the game can hold: a lone surrogate is kept as its own 3-byte form (the way
// WTF-8 does), so writing and reading back gives the same units.
#pragma once

#include <cstddef>
#include <string>

namespace utf16 {

// True when every surrogate in the units is part of a high-low pair.
bool IsWellFormed(const char16_t* units, size_t count);

// UTF-8 of the units; a lone surrogate becomes its 3-byte form (only for ill-formed input).
std::string ToUtf8(const char16_t* units, size_t count);
inline std::string ToUtf8(const std::u16string& text) {
    return ToUtf8(text.data(), text.size());
}

// Strict reading: false (and `out` then holds no meaning) for any malformed, overlong or surrogate
// sequence, or a value above U+10FFFF.
bool FromUtf8Strict(const std::string& bytes, std::u16string& out);

// Loose reading: a 3-byte surrogate form gives that code unit back; any byte that does not
// start a valid sequence gives U+FFFD.
std::u16string FromUtf8Loose(const std::string& bytes);

// Decodes one sequence at bytes[0..available): the number of bytes taken (at least 1 when
// available > 0) and the code point in `value` (U+FFFD for a malformed sequence). Surrogate
// values are accepted as in the loose reading.
size_t DecodeLoose(const unsigned char* bytes, size_t available, char32_t& value);

// Appends the UTF-16 form of a code point (one unit, or a surrogate pair above U+FFFF).
void AppendCodePoint(std::u16string& out, char32_t value);

}  // namespace utf16
