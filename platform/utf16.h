// The one conversion between UTF-16 code units (the handset's text) and UTF-8 bytes (the
// desktop's files, paths, command line and scripts).
//
// Policy, the same for every caller:
// - Writing: a surrogate pair becomes its 4-byte sequence; a lone surrogate (a shifted
//   high-score line can hold one) becomes its own 3-byte form, as WTF-8 does, so any code unit
//   sequence written reads back unchanged.
// - Reading: a 3-byte surrogate form gives that code unit back (the inverse of writing). Any
//   other bad byte sequence (a stray or invalid byte, an overlong form, a value above U+10FFFF, a
//   sequence cut short) gives one U+FFFD for each maximal part that could still have begun a valid
//   sequence, the practice Unicode recommends; the byte that broke the sequence is read afresh.
// - The registry file is text a person may read and edit, so it takes only well-formed text as
//   text: IsWellFormed before writing and FromUtf8Strict on reading tell it when to use hex.
#pragma once

#include <cstddef>
#include <string>

namespace utf16 {

// True when every surrogate in the units is part of a high-low pair.
bool IsWellFormed(const char16_t* units, size_t count);

// UTF-8 of the units, by the policy above.
std::string ToUtf8(const char16_t* units, size_t count);
inline std::string ToUtf8(const std::u16string& text) {
    return ToUtf8(text.data(), text.size());
}

// Strict reading: false (and `out` then holds no meaning) where the policy would have to replace
// a byte or give a surrogate back, that is for anything but well-formed UTF-8 of scalar values.
bool FromUtf8Strict(const std::string& bytes, std::u16string& out);

// Reading by the policy above; never fails.
std::u16string FromUtf8Loose(const std::string& bytes);

// The number of bytes a sequence with this first byte takes when well formed (1 for ASCII and
// for a byte that starts no sequence).
size_t SequenceLength(unsigned char lead);

// Decodes one sequence at bytes[0..available): the number of bytes taken (at least 1 when
// available > 0) and the code point in `value`, by the policy above (U+FFFD for a bad or cut
// sequence; fewer bytes than SequenceLength are taken where a byte breaks it).
size_t DecodeLoose(const unsigned char* bytes, size_t available, char32_t& value);

// Appends the UTF-16 form of a code point (one unit, or a surrogate pair above U+FFFF).
void AppendCodePoint(std::u16string& out, char32_t value);

}  // namespace utf16
