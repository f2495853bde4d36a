#include "platform/host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/dialog_manager.h"
#include "platform/edit_text.h"
#include "platform/platform.h"
#include "platform/soft_key_words.h"
#include "platform/utf16.h"
#include "platform/window_manager.h"

// The page side of the host lives in web_host_pre.js (Module.colvantaHost); these are its doors.
// clang-format off
EM_JS(int, PageTakeEvent, (int* fields), {
    return Module.colvantaHost.takeEvent(fields);
});
EM_ASYNC_JS(void, PageWaitForEvent, (double ms), {
    await Module.colvantaHost.waitForEvent(ms);
});
EM_ASYNC_JS(void, PageSleep, (double ms), {
    await new Promise((resolve) => setTimeout(resolve, ms));
});
EM_JS(void, PageShow, (const uint8_t* rgba, int width, int height, int first, int count), {
    Module.colvantaHost.show(rgba, width, height, first, count);
});
EM_JS(void, PagePlay, (const uint8_t* data, int size), {
    Module.colvantaHost.play(data, size);
});
EM_JS(void, PagePersist, (), {
    Module.colvantaHost.persist();
});
// The whole dialog font: fetched (and kept for offline play) by the page, then copied over.
EM_ASYNC_JS(int, PageFetchFont, (), {
    return await Module.colvantaHost.fetchFont();
});
EM_JS(void, PageCopyFont, (uint8_t* to), {
    Module.colvantaHost.copyFont(to);
});
EM_JS(void, PageBringToFront, (), {
    Module.colvantaHost.bringToFront();
});
EM_JS(void, PageShare, (const char* text, const char* token), {
    Module.colvantaHost.share(UTF8ToString(text), UTF8ToString(token));
});
EM_JS(void, PageNotice, (const char* text), {
    Module.colvantaHost.notice(UTF8ToString(text));
});
EM_JS(void, PageEnded, (), {
    Module.colvantaHost.ended();
});
EM_JS(void, PageTyping, (int wanted, const char* text, int limit), {
    Module.colvantaHost.typing(wanted !== 0, UTF8ToString(text), limit);
});
EM_JS(void, PageScreen, (const char* left, const char* right, int clockRuns), {
    Module.colvantaHost.screen(UTF8ToString(left), UTF8ToString(right), clockRuns !== 0);
});
EM_JS(void, PageSpeak, (const char* text, int alert), {
    Module.colvantaHost.speak(UTF8ToString(text), alert !== 0);
});
EM_JS(void, PageDescribe, (const char* name, const char* text), {
    Module.colvantaHost.describe(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, PageIdle, (), {
    Module.colvantaHost.idle();
});
// clang-format on

namespace {

// What the page writes for one event: kind, key, ch, x, y, wheel.
constexpr int EVENT_FIELDS = 6;

}  // namespace

std::unique_ptr<Host> CreateWebHost() {
    return std::make_unique<WebHost>();
}

WebHost::WebHost()
    : start(emscripten_get_now()), rgba(static_cast<size_t>(ScreenFrame::WIDTH) * ScreenFrame::HEIGHT, 0) {}

WebHost::~WebHost() {
    PageEnded();
}

uint64_t WebHost::Now() {
    return static_cast<uint64_t>(emscripten_get_now() - start);
}

bool WebHost::TakeEvent(HostEvent& event) {
    if (!pending.empty()) {
        event = pending.front();
        pending.pop_front();
        return true;
    }
    int fields[EVENT_FIELDS] = {};
    if (PageTakeEvent(fields) == 0) {
        return false;
    }
    if (fields[0] < 0 || fields[0] >= static_cast<int>(std::size(WEB_EVENT_KINDS))) {
        return false;
    }
    event = HostEvent();
    event.kind = WEB_EVENT_KINDS[fields[0]].kind;
    event.key = static_cast<UINT>(fields[1]);
    event.ch = static_cast<WCHAR>(fields[2]);
    event.x = fields[3];
    event.y = fields[4];
    event.wheel = fields[5];
    return true;
}

bool WebHost::WaitEvent(uint64_t deadline, HostEvent& event) {
    // The program asks for the next event once it has handled the last one: what that message
    // wrote to the home folder goes to the browser's storage now, as the desktop replaces its file.
    PagePersist();
    TellPage();
    bool idleTold = false;
    for (;;) {
        if (TakeEvent(event)) {
            return true;
        }
        const uint64_t now = Now();
        if (now >= deadline) {
            return false;
        }
        if (!idleTold) {
            idleTold = true;
            PageIdle();
        }
        // No deadline waits for an event alone (a negative wait has no timer).
        PageWaitForEvent(deadline == HOST_NO_DEADLINE ? -1.0 : static_cast<double>(deadline - now));
    }
}

// What the page shows beside the screen follows what the last message left: the text of the field
// being typed into (so the page's own field stays equal to it), the soft keys' labels, and whether
// the game's clock runs (the page keeps the screen awake then).
void WebHost::TellPage() {
    if (!Platform::Exists()) {
        return;
    }
    Platform& platform = Platform::Current();
    DialogManager& dialogs = platform.Dialogs();
    if (typingShown) {
        TellTyping(false);
    }
    // An open dialog's bar says what its soft keys do; else the program said it for its screen.
    // The game's clock runs only on the game screen, and stops under a dialog.
    const bool dialog = dialogs.ActiveDialog() != nullptr;
    PageState now;
    now.left = utf16::ToUtf8(dialog ? dialogs.SoftKeyLabel(0) : platform.Words().Left());
    now.right = utf16::ToUtf8(dialog ? dialogs.SoftKeyLabel(1) : platform.Words().Right());
    now.clockRuns = !dialog && platform.Windows().Timers().Count() > 0;
    if (!told || now.left != shown.left || now.right != shown.right || now.clockRuns != shown.clockRuns) {
        told = true;
        shown = now;
        PageScreen(shown.left.c_str(), shown.right.c_str(), shown.clockRuns ? 1 : 0);
    }
}

void WebHost::Pause(uint32_t ms) {
    // What arrives meanwhile stays in the page's queue for later waits.
    PageSleep(static_cast<double>(ms));
}

void WebHost::ShowScreen(const ScreenFrame& frame) {
    // An empty frame only says that its memory goes: the canvas keeps what it shows.
    if (frame.Empty()) {
        return;
    }
    // Only the rows that changed are converted, straight into the bytes the canvas takes, and
    // put onto it as one stripe from the first to the last of them.
    int top = ScreenFrame::HEIGHT;
    int bottom = 0;
    for (const FrameChanges::Rows& rows : changes.Take(frame)) {
        ConvertScreenFrame(frame, rgba.data() + static_cast<ptrdiff_t>(rows.first) * ScreenFrame::WIDTH,
                           ScreenFrame::WIDTH, rows.first, rows.count, PictureOrder::Rgba);
        top = std::min(top, rows.first);
        bottom = std::max(bottom, rows.first + rows.count);
    }
    if (top < bottom) {
        PageShow(reinterpret_cast<const uint8_t*>(rgba.data()), ScreenFrame::WIDTH, ScreenFrame::HEIGHT, top,
                 bottom - top);
    }
}

void WebHost::PlayWave(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        return;
    }
    PagePlay(data, static_cast<int>(size));
}

// A phone shows its own keyboard while a field to type into has the focus.
void WebHost::TextInput(bool on) {
    typingShown = on;
    TellTyping(true);
}

// The field's text and limit, when they changed since the page was told (or always, when told to).
void WebHost::TellTyping(bool always) {
    const EditText* field = Platform::Exists() ? Platform::Current().Dialogs().TypingField() : nullptr;
    const std::string text = typingShown && field != nullptr ? utf16::ToUtf8(field->Text()) : std::string();
    const int limit = typingShown && field != nullptr ? field->Limit() : 0;
    if (always || text != typedText || limit != typedLimit) {
        typedText = text;
        typedLimit = limit;
        PageTyping(typingShown ? 1 : 0, typedText.c_str(), typedLimit);
    }
}

void WebHost::Share(const std::string& text, const std::string& token) {
    PageShare(text.c_str(), token.c_str());
}

void ShowWebNotice(const std::string& text) {
    PageNotice(text.c_str());
}

bool WebHost::FullDialogFont(std::vector<uint8_t>& bytes) {
    const int size = PageFetchFont();
    if (size <= 0) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    PageCopyFont(bytes.data());
    return true;
}

// Into the page's live regions, which a screen reader reads out.
void WebHost::Speak(const std::string& text, SpeechUrgency urgency) {
    PageSpeak(text.c_str(), urgency == SpeechUrgency::Alert ? 1 : 0);
}

// The canvas's accessible name and the page's text mirror of the screen.
void WebHost::DescribeScreen(const std::string& name, const std::string& text) {
    PageDescribe(name.c_str(), text.c_str());
}

void WebHost::BringToFront() {
    PageBringToFront();
}

// A browser tab has no second start to answer; the event is queued all the same, as the
// interface promises.
void WebHost::PostRaise() {
    HostEvent event;
    event.kind = HostEvent::Kind::Raise;
    pending.push_back(event);
}
