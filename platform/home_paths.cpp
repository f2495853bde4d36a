/*
 * Converts between the game's backslash paths and real ones, with the home folder as a prefix that
 * RealPathOf recognises and swaps back whole, so a backslash in the folder's own name survives.
 */
#include "platform/home_paths.h"

#include "platform/utf16.h"

namespace homePaths {

namespace {

std::string WithoutTrailingSlash(const std::string& path) {
    std::string out = path;
    // Stops at one character, so the root "/" stays "/".
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return out;
}

}  // namespace

std::u16string HandsetFormOf(const std::string& realPath) {
    std::u16string out = utf16::FromUtf8Loose(realPath);
    for (char16_t& c : out) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return out;
}

std::u16string ModulePath(const std::string& home) {
    std::string folder = WithoutTrailingSlash(home.empty() ? std::string(".") : home);
    if (folder != "/") {
        folder += '/';
    }
    return HandsetFormOf(folder + "colvanta");
}

std::string RealPathOf(const std::u16string& handsetPath, const std::string& home) {
    std::string prefix;
    std::u16string rest = handsetPath;
    if (!home.empty()) {
        std::string folder = WithoutTrailingSlash(home);
        std::u16string handsetFolder = HandsetFormOf(folder);
        // The prefix must end at a separator: with home /a/b, \a\b\f becomes /a/b/f by the prefix,
        // while \a\bc is only converted slash by slash. A root home already ends in its backslash.
        bool under = handsetPath.compare(0, handsetFolder.size(), handsetFolder) == 0 &&
                     (handsetPath.size() == handsetFolder.size() || handsetPath[handsetFolder.size()] == u'\\' ||
                      handsetFolder.back() == u'\\');
        if (under) {
            prefix = folder;
            rest = handsetPath.substr(handsetFolder.size());
        }
    }
    for (char16_t& c : rest) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    return prefix + utf16::ToUtf8(rest);
}

}  // namespace homePaths
