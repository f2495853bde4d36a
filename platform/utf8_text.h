// UTF-8 text (files, the command line, scripts) to the UTF-16 code units the handset speaks.
#pragma once

#include <string>
#include <string_view>

// Malformed bytes (bad sequences, overlong forms, surrogates) become U+FFFD each.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
