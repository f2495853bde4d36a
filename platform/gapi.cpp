// The GAPI free functions and the shell's full-screen switch, on the platform's Display.
#include "platform/gapi.h"

#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/platform.h"

namespace {

// The display mode of the run as the process arguments give it, noted before any static object is
// constructed: the game's surfaces read the display record in their constructors, before main.
DisplayMode startupDisplayMode = DisplayMode::Rgb565;

#ifdef __GLIBC__
void NoteStartupArguments(int argc, char** argv, char** /*envp*/) {
    startupDisplayMode = DisplayModeInArguments(argc, argv);
}

// glibc calls .init_array entries of the program with (argc, argv, envp); priority 101 runs this
// before every ordinary static constructor. Other C libraries (the browser build's) pass nothing
// there, and their programs run in the default mode.
__attribute__((section(".init_array.00101"), used)) void (*const NOTE_STARTUP_ARGUMENTS)(int, char**,
                                                                                         char**) = NoteStartupArguments;
#endif

Display* CurrentDisplay() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? &platform->GetDisplay() : nullptr;
}

}  // namespace

GXDisplayProperties GXGetDisplayProperties() {
    Platform* platform = Platform::CurrentOrNull();
    return DisplayPropertiesFor(platform != nullptr ? platform->Config().display : startupDisplayMode);
}

int GXOpenDisplay(HWND window, DWORD flags) {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->Open(window, flags) : 0;
}

int GXCloseDisplay() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->Close() : 0;
}

void* GXBeginDraw() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->BeginDraw() : nullptr;
}

int GXEndDraw() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->EndDraw() : 0;
}

int GXOpenInput() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->OpenInput() : 0;
}

int GXCloseInput() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->CloseInput() : 0;
}

int GXSuspend() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->Suspend() : 0;
}

int GXResume() {
    Display* display = CurrentDisplay();
    return display != nullptr ? display->Resume() : 0;
}

// The desktop has no task bar, input panel or start icon to hide: the window is the whole screen.
BOOL SHFullScreen(HWND window, DWORD /*state*/) {
    return window != nullptr ? TRUE : FALSE;
}
