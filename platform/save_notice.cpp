/*
 * Failed latches the first failure, reports it on standard error, in the trace and by voice, and
 * keeps its wording in reason. Paint starts its clock at its own first call after that, so time
 * spent before any picture does not shorten the notice, then copies a prepared strip over the
 * screen's top rows. NoteSaveFailure reaches the notice through the current platform.
 */
#include "platform/save_notice.h"

#include <cstdio>
#include <cstring>

#include "platform/canvas.h"
#include "platform/platform.h"
#include "platform/screen_image.h"
#include "platform/speech_output.h"
#include "platform/text_renderer.h"
#include "platform/trace.h"

namespace {

constexpr uint32_t BACKGROUND = 0x800000;
constexpr uint32_t INK = 0xFFFFFF;
constexpr int MARGIN = 3;
constexpr char16_t FIRST_LINE[] = u"Nothing can be saved:";

}  // namespace

SaveNotice::SaveNotice(Trace& events, SpeechOutput* voice) : trace(events), speech(voice) {}

void SaveNotice::Failed(const std::string& file, int error) {
    if (failed) {
        return;
    }
    failed = true;
    // Copied because strerror's text may be overwritten by a later call, while Paint needs it
    // later.
    reason = std::strerror(error);
    std::fprintf(stderr, "colvanta: cannot save %s: %s; the game goes on without saving\n", file.c_str(),
                 reason.c_str());
    std::fflush(stderr);
    trace.Line("save failed %s", file.c_str());
    if (speech != nullptr) {
        const std::u16string said =
            std::u16string(FIRST_LINE) + u" " + std::u16string(reason.begin(), reason.end()) + u".";
        speech->Say(said, SpeechUrgency::Alert);
    }
}

bool SaveNotice::Paint(ScreenImage& screen, uint64_t now) {
    if (!failed) {
        return false;
    }
    if (!shown) {
        shown = true;
        shownAt = now;
    }
    // The end is exclusive: first painted at 1000, the notice is still drawn at 4999 and gone at
    // 5000.
    if (now - shownAt >= SHOWN_MS) {
        return false;
    }
    if (strip.empty()) {
        // Drawn once and kept: the notice stays for many frames, and drawing its text would open
        // the font again for each.
        TextRenderer text;
        if (!text.Open()) {
            // The strip stays empty, so the next call tries the font again while the clock runs
            // on.
            return false;
        }
        std::u16string second(reason.begin(), reason.end());  // strerror's text is plain ASCII
        const int height = 2 * text.LineHeight() + 2 * MARGIN;
        Canvas canvas(ScreenImage::WIDTH, height);
        canvas.Fill(BACKGROUND);
        text.Draw(canvas, MARGIN, MARGIN, FIRST_LINE, INK);
        text.Draw(canvas, MARGIN, MARGIN + text.LineHeight(), second, INK);
        strip.assign(canvas.Pixels(), canvas.Pixels() + static_cast<size_t>(ScreenImage::WIDTH) * height);
    }
    std::memcpy(screen.Pixels(), strip.data(), sizeof(uint32_t) * strip.size());
    return true;
}

void NoteSaveFailure(const std::string& file, int error) {
    if (Platform* platform = Platform::CurrentOrNull()) {
        platform->Saves().Failed(file, error);
    }
}
