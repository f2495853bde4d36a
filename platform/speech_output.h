// Spoken output: each sentence is traced ("say TEXT") and handed to the host's voice.
#pragma once

#include <string>

#include "platform/host/host.h"

class Trace;

class SpeechOutput {
public:
    SpeechOutput(Host& host, Trace& trace);

    // Says the sentence as one line: control characters (a line break in a dialog's text) become
    // spaces, runs of spaces one, and the ends are trimmed, so the trace line and the host get the
    // same text. False, and nothing said, when nothing is left.
    bool Say(const std::u16string& text, SpeechUrgency urgency);

    // Hands the screen's name and text to the host when either changed since it was last told.
    void Describe(const std::u16string& name, const std::u16string& text);

    // The sentence as it is said (UTF-8, one line).
    static std::string OneLine(const std::u16string& text);

private:
    Host& host;
    Trace& trace;
    bool described = false;
    std::u16string screenName;
    std::u16string screenText;
};
