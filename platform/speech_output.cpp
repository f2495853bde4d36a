/*
 * Flattens sentences to one line before tracing and speaking them, and remembers the last screen
 * so an unchanged one is not sent again.
 */
#include "platform/speech_output.h"

#include "platform/trace.h"
#include "platform/utf16.h"

SpeechOutput::SpeechOutput(Host& voice, Trace& events) : host(voice), trace(events) {}

std::string SpeechOutput::OneLine(const std::u16string& text) {
    std::u16string line;
    line.reserve(text.size());
    for (char16_t unit : text) {
        bool blank = unit <= u' ' || unit == 0x7F || unit == 0x2028 || unit == 0x2029;
        if (!blank) {
            line.push_back(unit);
        } else if (!line.empty() && line.back() != u' ') {
            line.push_back(u' ');
        }
    }
    // Blank runs were already collapsed, so at most one space is left to drop: " a\n\n b " ends as
    // "a b".
    if (!line.empty() && line.back() == u' ') {
        line.pop_back();
    }
    return utf16::ToUtf8(line);
}

void SpeechOutput::Describe(const std::u16string& name, const std::u16string& text) {
    // The flag lets a first screen with empty name and text through, which would otherwise equal
    // the initial members.
    if (described && name == screenName && text == screenText) {
        return;
    }
    described = true;
    screenName = name;
    screenText = text;
    host.DescribeScreen(OneLine(name), utf16::ToUtf8(text));
}

bool SpeechOutput::Say(const std::u16string& text, SpeechUrgency urgency) {
    std::string line = OneLine(text);
    if (line.empty()) {
        return false;
    }
    trace.Line("say %s", line.c_str());
    host.Speak(line, urgency);
    return true;
}
