/*
 * Turns the text form of a dialog template into a DialogTemplate, one statement per line. A line
 * is split into tokens that remember whether they were quoted; the first token picks the
 * statement, and the readers convert the rest, refusing a quoted token where a number is due and a
 * bare word where a text is due. DIALOG has to come before the other statements, SIZE must follow
 * somewhere, and controls are kept in file order. The first line that fails ends the parse.
 */
#include "platform/dialog_template.h"

#include <cerrno>
#include <cstdlib>

#include "platform/utf16.h"

namespace {

// The flag tells an empty text "" or a text "12" from a bare word; the readers below depend on it.
struct Token {
    bool quoted = false;
    std::string text;
};

// Splits one line into words and quoted texts; '#' outside quotes ends the line.
bool Tokenise(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token;
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash takes the next character with it, so \" does not close the text; r,
                // n and t become control characters and others stand for themselves. A backslash
                // that ends the line stays literal, and the text then fails as unclosed.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    token.text += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    token.text += d;
                }
            }
            if (!closed) {
                error = "unclosed text";
                return false;
            }
            tokens.push_back(token);
        } else {
            Token token;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                token.text += line[i++];
            }
            tokens.push_back(token);
        }
    }
    return true;
}

// A decimal or 0x hexadecimal number, optionally negative, that fits 32 bits.
bool ReadNumber(const Token& token, long long& value) {
    if (token.quoted || token.text.empty()) {
        return false;
    }
    const char* text = token.text.c_str();
    const bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    // strtoull would accept a sign of its own, so +5 and --5 are refused here.
    if (*digits == '\0' || *digits == '-' || *digits == '+') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // The prefix is skipped by hand and the base given outright, so a leading zero does not mean
    // octal: 010 reads as 10. The minus is applied afterwards, to a magnitude of at most
    // 0xFFFFFFFF.
    const unsigned long long magnitude = std::strtoull(hex ? digits + 2 : digits, &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || end == (hex ? digits + 2 : digits) || magnitude > 0xFFFFFFFFull) {
        return false;
    }
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Accepts what 16 bits can hold, signed or unsigned, without folding one into the other: 65535
// stays 65535 and does not become -1. out is untouched on failure.
bool ReadInt(const Token& token, int& out) {
    long long value = 0;
    if (!ReadNumber(token, value) || value < -32768 || value > 65535) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// A negative value wraps to its 32-bit pattern, so -1 gives 0xFFFFFFFF. Only the lower bound is
// tested here, because ReadNumber already limits the upper one.
bool ReadDword(const Token& token, DWORD& out) {
    long long value = 0;
    if (!ReadNumber(token, value) || value < -2147483648LL) {
        return false;
    }
    out = static_cast<DWORD>(value);
    return true;
}

bool ReadText(const Token& token, std::u16string& out) {
    if (!token.quoted) {
        return false;
    }
    out = utf16::FromUtf8Loose(token.text);
    return true;
}

// t includes the word CONTROL itself, hence nine tokens for eight operands. The kind is settled
// before the last token is read, because it decides whether that token is a picture's number or a
// quoted text.
bool ReadControl(const std::vector<Token>& t, DialogControlTemplate& control, std::string& error) {
    if (t.size() != 9) {
        error = "CONTROL wants: kind id x y width height style content";
        return false;
    }
    const std::string& kind = t[1].text;
    if (kind == "ICON") {
        control.kind = ControlKind::Icon;
    } else if (kind == "BITMAP") {
        control.kind = ControlKind::Bitmap;
    } else if (kind == "LTEXT") {
        control.kind = ControlKind::Text;
    } else if (kind == "EDIT") {
        control.kind = ControlKind::Edit;
    } else {
        error = "unknown control kind " + kind;
        return false;
    }
    if (!ReadInt(t[2], control.id) || !ReadInt(t[3], control.x) || !ReadInt(t[4], control.y) ||
        !ReadInt(t[5], control.width) || !ReadInt(t[6], control.height) || !ReadDword(t[7], control.style) ||
        control.width < 0 || control.height < 0) {
        error = "bad number in CONTROL";
        return false;
    }
    if (control.kind == ControlKind::Icon || control.kind == ControlKind::Bitmap) {
        DWORD number = 0;
        if (!ReadDword(t[8], number) || number == 0 || number > 0xFFFF) {
            error = "a picture control wants a resource number";
            return false;
        }
        control.resource = number;
    } else if (!ReadText(t[8], control.text)) {
        error = "a text control wants a quoted text";
        return false;
    }
    return true;
}

}  // namespace

// out is cleared first and then filled line by line, so it is meaningful only after a true result.
// A repeated SIZE, STYLE, EXSTYLE, CAPTION or FONT overwrites the earlier one.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, std::string& error) {
    out = DialogTemplate{};
    bool haveDialog = false;
    bool haveSize = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the text.
        ++lineNumber;
        std::vector<Token> t;
        std::string why;
        bool ok = Tokenise(line, t, why);
        if (ok && t.empty()) {
            continue;
        }
        if (ok) {
            const std::string& word = t[0].quoted ? std::string() : t[0].text;
            // A second DIALOG fails this test and, with haveDialog already set, ends up as an
            // unknown statement.
            if (word == "DIALOG" && t.size() == 2 && !haveDialog) {
                DWORD number = 0;
                ok = ReadDword(t[1], number) && number > 0 && number <= 0xFFFF;
                out.number = number;
                haveDialog = ok;
            } else if (!haveDialog) {
                ok = false;
                why = "the template must start with DIALOG";
            } else if (word == "SIZE" && t.size() == 3) {
                ok = ReadInt(t[1], out.width) && ReadInt(t[2], out.height) && out.width >= 0 && out.height >= 0;
                haveSize = ok;
            } else if (word == "STYLE" && t.size() == 2) {
                ok = ReadDword(t[1], out.style);
            } else if (word == "EXSTYLE" && t.size() == 2) {
                ok = ReadDword(t[1], out.exStyle);
            } else if (word == "CAPTION" && t.size() == 2) {
                ok = ReadText(t[1], out.caption);
            } else if (word == "FONT" && t.size() == 3) {
                ok = ReadInt(t[1], out.fontPoints) && ReadText(t[2], out.fontName);
            } else if (word == "CONTROL") {
                DialogControlTemplate control;
                ok = ReadControl(t, control, why);
                if (ok) {
                    out.controls.push_back(control);
                }
            } else {
                ok = false;
                why = "unknown statement";
            }
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": " + (why.empty() ? "bad statement" : why);
            return false;
        }
    }
    if (!haveDialog || !haveSize) {
        error = haveDialog ? "no SIZE" : "no DIALOG";
        return false;
    }
    return true;
}
