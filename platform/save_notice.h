// Saves that fail are never silent. The game itself says nothing when its files cannot be
// written (the handset never fails to), so the platform says it once for the whole run: a line on
// standard error, a trace line, and a notice the player sees on the screen and hears. The game goes on
// playable; it just keeps nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScreenImage;
class SpeechOutput;
class Trace;

class SaveNotice {
public:
    // How long the notice stays on the screen, in the host's milliseconds.
    static constexpr uint64_t SHOWN_MS = 4000;

    // The notice is also said, as an alert, when there is a voice (speech).
    SaveNotice(Trace& trace, SpeechOutput* speech);
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    // A file could not be saved; errno-style `error`. Only the first failure of a run is told.
    void Failed(const std::string& file, int error);
    bool HasFailed() const { return failed; }

    // Draws the notice over the picture while it is due: from the first picture after the
    // failure for SHOWN_MS. False when there is nothing to draw (the picture is left as it is).
    bool Paint(ScreenImage& screen, uint64_t now);

private:
    Trace& trace;
    SpeechOutput* speech;
    bool failed = false;
    std::string reason;  // the error of the first failure, as the system words it
    bool shown = false;
    uint64_t shownAt = 0;
    std::vector<uint32_t> strip;  // the notice's rows as drawn at its first showing
};

// Tells the platform in force that a save failed (nothing when there is none).
void NoteSaveFailure(const std::string& file, int error);
