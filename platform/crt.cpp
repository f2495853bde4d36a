// The wide-character string and formatting functions of the C runtime, on UTF-16 code units.
#include "platform/crt.h"

#include <climits>
#include <cstdint>

namespace {

// Writes code units into the caller's buffer, never past its end; remembers when text was lost.
class Output {
public:
    Output(WCHAR* buffer, size_t count) : out(buffer), room(count) {}
    void Put(WCHAR c) {
        if (length + 1 < room) {
            out[length++] = c;
        } else {
            overflow = true;
        }
    }
    void Repeat(WCHAR c, size_t times) {
        for (size_t i = 0; i < times && !overflow; ++i) {
            Put(c);
        }
    }
    int Finish() {
        if (room == 0) {
            return -1;
        }
        out[length] = 0;
        return overflow ? -1 : static_cast<int>(length);
    }
    bool Full() const { return overflow; }

private:
    WCHAR* out;
    size_t room;
    size_t length = 0;
    bool overflow = false;
};

// One converted field: the text, padded to the width on the left (with zeros after the sign when
// asked) or on the right.
void PutField(Output& output, const WCHAR* text, size_t length, size_t width, bool leftAlign, bool zeroPad,
              bool hasSign) {
    size_t padding = width > length ? width - length : 0;
    if (leftAlign) {
        for (size_t i = 0; i < length; ++i) {
            output.Put(text[i]);
        }
        output.Repeat(u' ', padding);
        return;
    }
    size_t start = 0;
    if (zeroPad) {
        if (hasSign) {
            output.Put(text[0]);
            start = 1;
        }
        output.Repeat(u'0', padding);
    } else {
        output.Repeat(u' ', padding);
    }
    for (size_t i = start; i < length; ++i) {
        output.Put(text[i]);
    }
}

size_t Decimal(WCHAR* digits, uint64_t value, bool negative) {
    WCHAR reversed[24];
    size_t count = 0;
    do {
        reversed[count++] = static_cast<WCHAR>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    size_t length = 0;
    if (negative) {
        digits[length++] = u'-';
    }
    while (count > 0) {
        digits[length++] = reversed[--count];
    }
    return length;
}

}  // namespace

// The conversions the game formats with: %u, %d (also %i), %c, %s (a wide text) and %%, with the
// flags 0 and - and a width. Anything else is refused with -1, as is a text that does not fit;
// the buffer always ends with a terminator within count units.
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    Output output(buffer, count);
    for (const WCHAR* at = format; *at != 0 && !output.Full(); ++at) {
        if (*at != u'%') {
            output.Put(*at);
            continue;
        }
        ++at;
        bool leftAlign = false;
        bool zeroPad = false;
        for (;; ++at) {
            if (*at == u'-') {
                leftAlign = true;
            } else if (*at == u'0') {
                zeroPad = true;
            } else {
                break;
            }
        }
        size_t width = 0;
        while (*at >= u'0' && *at <= u'9') {
            width = width * 10 + static_cast<size_t>(*at - u'0');
            if (width > count) {
                width = count;  // wider than the buffer overflows anyway; keeps the number small
            }
            ++at;
        }
        WCHAR digits[24];
        switch (*at) {
            case u'u': {
                size_t length = Decimal(digits, va_arg(args, unsigned int), false);
                PutField(output, digits, length, width, leftAlign, zeroPad, false);
                break;
            }
            case u'd':
            case u'i': {
                int value = va_arg(args, int);
                bool negative = value < 0;
                uint64_t magnitude =
                    negative ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
                size_t length = Decimal(digits, magnitude, negative);
                PutField(output, digits, length, width, leftAlign, zeroPad, negative);
                break;
            }
            case u'c': {
                digits[0] = static_cast<WCHAR>(va_arg(args, int));
                PutField(output, digits, 1, width, leftAlign, false, false);
                break;
            }
            case u's': {
                const WCHAR* text = va_arg(args, const WCHAR*);
                if (text == nullptr) {
                    text = u"(null)";
                }
                PutField(output, text, wcslen(text), width, leftAlign, false, false);
                break;
            }
            case u'%':
                output.Put(u'%');
                break;
            default:
                output.Finish();
                return -1;
        }
    }
    return output.Finish();
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

// Decimal with an optional sign after leading white space, stopping at the first non-digit.
// The handset's long is 32 bits: values beyond it saturate at LONG's limits there, so a
// caller that keeps the result in a 32-bit field never sees it wrap.
long _wtol(const WCHAR* text) {
    if (text == nullptr) {
        return 0;
    }
    while (*text == u' ' || (*text >= u'\t' && *text <= u'\r')) {
        ++text;
    }
    bool negative = false;
    if (*text == u'+' || *text == u'-') {
        negative = *text == u'-';
        ++text;
    }
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10 + (*text - u'0');
        if (value > limit) {
            value = limit;
        }
    }
    return static_cast<long>(negative ? -value : value);
}

size_t wcslen(const WCHAR* text) {
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

WCHAR* wcscpy(WCHAR* destination, const WCHAR* source) {
    WCHAR* out = destination;
    while ((*out++ = *source++) != 0) {
    }
    return destination;
}

// As in C: copies at most count units and pads with zeros; a source of count units or more
// leaves the destination without a terminator.
WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i] != 0; ++i) {
        destination[i] = source[i];
    }
    for (; i < count; ++i) {
        destination[i] = 0;
    }
    return destination;
}

WCHAR* wcscat(WCHAR* destination, const WCHAR* source) {
    wcscpy(destination + wcslen(destination), source);
    return destination;
}

WCHAR* wcsrchr(const WCHAR* text, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++text) {
        if (*text == c) {
            found = text;
        }
        if (*text == 0) {
            break;
        }
    }
    return const_cast<WCHAR*>(found);
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    if (*a == *b) {
        return 0;
    }
    return *a < *b ? -1 : 1;
}
