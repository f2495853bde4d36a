/*
 * Both strings are turned into UTF-8 once; the trace gets the joined desktop text on one line,
 * while the host gets text and token apart, with line breaks intact.
 */
#include "platform/share.h"

#include <string>

#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "platform/utf16.h"

namespace {

std::string Utf8Of(LPCWSTR text) {
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return utf16::ToUtf8(text, length);
}

}  // namespace

BOOL ShareResultText(LPCWSTR text, LPCWSTR token) {
    Platform* platform = Platform::CurrentOrNull();
    // An empty token is refused, but an empty text is not.
    if (platform == nullptr || text == nullptr || token == nullptr || token[0] == 0) {
        return FALSE;
    }
    const std::string body = Utf8Of(text);
    const std::string code = Utf8Of(token);
    std::string line;
    for (char c : DesktopShareText(body, code)) {
        // A Windows line end, \r\n, comes out as a single \n escape.
        if (c == '\n') {
            line += "\\n";
        } else if (c != '\r') {
            line += c;
        }
    }
    platform->GetTrace().Line("share %s", line.c_str());
    platform->GetHost().Share(body, code);
    return TRUE;
}
