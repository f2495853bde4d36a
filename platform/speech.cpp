/*
 * Passes zero-terminated text to the platform's SpeechOutput; a missing platform or null pointer
 * gives FALSE before anything is converted.
 */
#include "platform/speech.h"

#include "platform/platform.h"
#include "platform/speech_output.h"

BOOL DescribeScreen(LPCWSTR name, LPCWSTR text) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform == nullptr || name == nullptr || text == nullptr) {
        return FALSE;
    }
    platform->Speech().Describe(name, text);
    return TRUE;
}

BOOL SpeakText(LPCWSTR text, DWORD flags) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform == nullptr || text == nullptr) {
        return FALSE;
    }
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    SpeechUrgency urgency = (flags & SPEAK_ALERT) != 0 ? SpeechUrgency::Alert : SpeechUrgency::Polite;
    // Say also refuses text that is blank once flattened, so a lone line break gives FALSE.
    return platform->Speech().Say(std::u16string(text, length), urgency) ? TRUE : FALSE;
}
