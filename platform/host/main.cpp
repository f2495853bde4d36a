// The process entry: reads the command line, finds the home folder, picks the host, stands the
// platform up around it and runs the program's WinMain.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/challenge_token.h"
#include "platform/command_line.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/second_start_host.h"
#include "platform/host/termination_signals.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "platform/resource_export.h"
#include "platform/save_notice.h"
#include "platform/settings_file.h"
#include "platform/trace.h"
#include "platform/utf16.h"
#include "platform/window.h"
#include "platform/window_manager.h"
#include "platform/winmain.h"
#ifdef COLVANTA_HAVE_SDL_HOST
#include "platform/host/window_host.h"
#include "platform/host/window_place.h"
#endif
#ifdef COLVANTA_HAVE_WEB_HOST
#include "platform/host/web/web_host.h"
#endif

namespace {

constexpr const char* VERSION = COLVANTA_VERSION;  // the build file's project version
// The settings file's name for the desktop's speech switch.
constexpr const char* SPEECH_SETTING = "speech";

#ifdef COLVANTA_HAVE_WEB_HOST
// A page in a browser: no signal reaches it, no other process shares its home folder, and it has
// no threads to watch for either.
constexpr bool OWN_PROCESS = false;
#else
// When false, main skips the signal handlers and the instance listener; the instance lock is still
// tried in both builds.
constexpr bool OWN_PROCESS = true;
#endif

// Hands the code back so that a caller can print and return in one statement. Code 2 goes with a
// bad command line, script or trace file, 1 with everything else that stops a start.
int Refuse(const std::string& reason, int code) {
    std::fprintf(stderr, "colvanta: %s\n", reason.c_str());
    return code;
}

void Warn(const std::string& warning) {
    std::fprintf(stderr, "colvanta: warning: %s\n", warning.c_str());
}

// Empty when the folder cannot be read or its path, with the terminator, does not fit the 4096
// bytes.
std::string WorkingFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// An empty HOME counts as unset, and then the password database decides. The text belongs to the
// environment or to the C library, so the caller must not free it. Null when neither source knows
// a folder.
const char* UserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

// Without --seed every run plays other codes.
uint32_t ClockSeed() {
    auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Folds the fast-changing low half of the clock onto the high half, then mixes in the process
    // id from bit 16 up, so two copies started in the same tick still differ: id 5 flips the bits
    // of 0x50000.
    return static_cast<uint32_t>(ticks ^ (ticks >> 32) ^ (static_cast<uint64_t>(getpid()) << 16));
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        // A page's arguments come from its address, not from a command line: the usage would
        // name options nobody there can give.
        std::fprintf(stderr, "colvanta: %s\n%s", error.c_str(), OWN_PROCESS ? UsageText() : "");
        return 2;
    }
    // A shared game that was mistyped or cut is refused before anything starts.
    ChallengeGame challenge;
    std::string badChallenge;
    if (!options.challenge.empty() && !ChallengeToken::Decode(options.challenge, challenge)) {
        badChallenge = "'" + options.challenge + "' is not a challenge token (mistyped or cut short?)";
#if defined(COLVANTA_HAVE_WEB_HOST)
        // A link in a browser: the page says so over the title, and the game starts as usual.
        options.challenge.clear();
#else
        std::fprintf(stderr, "colvanta: %s\n", badChallenge.c_str());
        return 2;
#endif
    }
    if (options.help) {
        std::printf("%s\n%s", UsageText(), HelpText());
        return 0;
    }
    if (options.version) {
        std::printf("colvanta %s\n", VERSION);
        return 0;
    }
    if (!options.exportDir.empty()) {
        return ExportResources(EmbeddedResources(), options.exportDir, error) ? 0 : Refuse(error, 1);
    }

    std::string home = ResolveHomeFolder(options.home, std::getenv("COLVANTA_HOME"), std::getenv("XDG_DATA_HOME"),
                                         UserHome(), WorkingFolder());
    if (home.empty()) {
        return Refuse("no home folder: give --home DIR or set $HOME", 1);
    }
    if (!CreateHomeFolder(home, error)) {
        return Refuse(error, 1);
    }
    std::string homeWarning = HomeFolderWarning(home);
    if (!homeWarning.empty()) {
        Warn(homeWarning);
    }
    int scriptFd = -1;
    if (options.headless) {
        scriptFd = options.script == "-" ? STDIN_FILENO : open(options.script.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status = {};
        if (scriptFd >= 0 && fstat(scriptFd, &status) == 0 && S_ISDIR(status.st_mode)) {
            close(scriptFd);
            scriptFd = -1;
            errno = EISDIR;
        }
        if (scriptFd < 0) {
            return Refuse("cannot read the script " + options.script + ": " + std::strerror(errno), 2);
        }
    }
    FILE* trace = nullptr;
    if (!options.trace.empty()) {
        trace = options.trace == "-" ? stdout : std::fopen(options.trace.c_str(), "w");
        if (trace == nullptr) {
            return Refuse("cannot write the trace " + options.trace + ": " + std::strerror(errno), 2);
        }
    }

    // Before any host exists, so that the desktop library keeps these handlers instead of its own.
    TerminationSignals signals;
    if (OWN_PROCESS) {
        signals.Install();
    }

    InstanceLock instance(home);
    bool first = instance.Acquire();
    std::string lockWarning;
    if (instance.OpenError() != 0) {
        lockWarning = "cannot use the lock " + instance.LockPath() + ": " +
                      (instance.OpenError() == EINVAL ? "it is not a file" : std::strerror(instance.OpenError())) +
                      (instance.GuardedBySocket() || instance.AnotherCopyRuns()
                           ? "; another copy on this home folder is noticed through a socket instead"
                           : "; another copy running on this home folder would not be noticed");
        Warn(lockWarning);
    }
    // Only the copy that holds the home reads and writes its settings.
    SettingsFile settings(home);
    std::string settingsWarning;
    if (first) {
        settings.Load(settingsWarning);
        if (!settingsWarning.empty()) {
            Warn(settingsWarning);
        }
    }
    if (!first && options.headless) {
        // A script run cannot be handed to the running copy: it would not run at all, and a
        // script's run must not pass for done. A window's second start hands over and exits 0.
        return Refuse("another copy holds the lock " + instance.LockPath() +
                          ": it runs on this home folder, so the script was not run",
                      1);
    }
    if (!first && !options.challenge.empty()) {
        // The running copy comes forward with the game it has; the shared one would be lost unsaid.
        Warn(
            "another copy is running on this home folder and comes to the front with its own game; close it and "
            "start again to play the shared one");
    }
    std::unique_ptr<Host> host;
    HeadlessHost* headless = nullptr;
    if (!first) {
        host = std::make_unique<SecondStartHost>();
    } else if (options.headless) {
        auto scripted = std::make_unique<HeadlessHost>(scriptFd, scriptFd != STDIN_FILENO);
        scriptFd = -1;
        headless = scripted.get();
        host = std::move(scripted);
    } else {
#if defined(COLVANTA_HAVE_WEB_HOST)
        host = CreateWebHost();
        if (!badChallenge.empty()) {
            ShowWebNotice("The shared game could not be read: " + badChallenge + ".");
        }
#elif defined(COLVANTA_HAVE_SDL_HOST)
        SdlHostOptions window;
        window.scale = options.scale;
        window.fullscreen = options.fullscreen;
        window.mute = options.mute;
        TakeRememberedPlace(settings, window);
        // Speech is off unless --speak asks for it or the player turned it on last time (F3).
        bool spoken = false;
        window.speak = options.speak || (settings.Flag(SPEECH_SETTING, spoken) && spoken);
        host = OpenWindowHost(window, error);
        if (!host) {
            return Refuse(error.empty() ? "no display to open a window on" : error, 1);
        }
#else
        return Refuse("this build has no desktop window; run it with --headless --script FILE", 1);
#endif
    }
    if (scriptFd >= 0) {
        close(scriptFd);
    }
    if (first && OWN_PROCESS) {
        instance.StartListening(*host);
    }

    PlatformConfig config;
    config.home = home;
    config.seed = options.seedGiven ? options.seed : ClockSeed();
    config.display = options.display;
    config.trace = trace;
    config.instance = &instance;
    config.settings = first ? &settings : nullptr;
    int code = 0;
    int traceError = 0;
    {
        Platform platform(*host, config);
        signals.Watch([&platform] { platform.Windows().RequestClose(); });
        // The program reads its shared game from its command line, as the handset hands one over.
        std::u16string commandLine;
        if (!options.challenge.empty()) {
            commandLine = u"--challenge " + utf16::FromUtf8Loose(ChallengeToken::Encode(challenge));
        }
        for (const std::string* warning : {&homeWarning, &lockWarning, &settingsWarning}) {
            if (!warning->empty()) {
                platform.GetTrace().Line("warning %s", warning->c_str());
            }
        }
        code = WinMain(Platform::ProgramInstance(), nullptr, reinterpret_cast<LPWSTR>(commandLine.data()), SW_SHOW);
#ifdef COLVANTA_HAVE_SDL_HOST
        HostWindowPlace place;
        if (first && host->GetWindowPlace(place)) {
            RememberPlace(place, settings);
        }
        bool spoken = false;
        if (first && host->GetSpeechSwitch(spoken)) {
            settings.SetFlag(SPEECH_SETTING, spoken);
        }
#endif
        if (first && !settings.Save()) {
            NoteSaveFailure(settings.Path(), errno);
        }
        if (headless != nullptr && headless->ScriptFailed()) {
            code = 2;
        }
        if (!first && instance.OtherCopySilent()) {
            // Nothing would appear and nothing would be said: the holder is stuck, or is another
            // user's copy on a shared folder.
            code = Refuse("another copy holds the lock " + instance.LockPath() +
                              " but did not answer; it may be stuck, or belong to another user",
                          1);
        }
        platform.GetTrace().Line("exit %d", code);
        traceError = platform.GetTrace().WriteError();
        signals.StopWatching();
        // Everything is saved and said: a signal while the host lets go of the desktop (which may
        // not answer) ends the process at once instead of being kept for a close that is done.
        signals.Uninstall();
    }
    instance.StopListening();
    host.reset();
    if (trace != nullptr && trace != stdout && std::fclose(trace) != 0 && traceError == 0) {
        traceError = errno;
    }
    if (traceError != 0) {
        return Refuse("cannot write the trace " + options.trace + ": " + std::strerror(traceError), 2);
    }
    return code;
}
