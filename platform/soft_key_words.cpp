/*
 * Stores copies of both words, turning null into an empty string because a std::u16string cannot
 * be assigned a null pointer.
 */
#include "platform/soft_key_words.h"

#include "platform/platform.h"

void SoftKeyWords::Set(LPCWSTR leftWord, LPCWSTR rightWord) {
    left = leftWord != nullptr ? leftWord : u"";
    right = rightWord != nullptr ? rightWord : u"";
}

void SetSoftKeyWords(LPCWSTR left, LPCWSTR right) {
    if (Platform* platform = Platform::CurrentOrNull()) {
        platform->Words().Set(left, right);
    }
}
