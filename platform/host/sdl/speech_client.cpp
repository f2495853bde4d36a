#include "platform/host/sdl/speech_client.h"

#include <libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

SPDConnection* Connection(void* connection) {
    return static_cast<SPDConnection*>(connection);
}

// Whether a server listens on the Unix socket; the reason in error when not.
bool Listening(const char* path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path == nullptr || std::strlen(path) >= sizeof(address.sun_path)) {
        error = "no usable speech-dispatcher socket";
        return false;
    }
    std::strcpy(address.sun_path, path);
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (!answered) {
        error = std::string("no speech-dispatcher at ") + path + ": " + std::strerror(errno);
    }
    if (probe >= 0) {
        close(probe);
    }
    return answered;
}

}  // namespace

SpeechClient::~SpeechClient() {
    Close();
}

bool SpeechClient::Open(std::string& error) {
    if (connection != nullptr) {
        return true;
    }
    char* reason = nullptr;
    // The address as every client finds it: SPEECHD_ADDRESS, else the user's own socket. A socket
    // nobody listens on is told here, before the library is asked: its failed connection leaks.
    SPDConnectionAddress* address = spd_get_default_address(&reason);
    if (address != nullptr && address->method == SPD_METHOD_UNIX_SOCKET &&
        !Listening(address->unix_socket_name, error)) {
        SPDConnectionAddress__free(address);
        std::free(reason);
        return false;
    }
    if (address != nullptr) {
        // No server is started here: one runs where a screen reader does.
        connection = spd_open2("colvanta", "main", nullptr, SPD_MODE_SINGLE, address, 0, &reason);
        SPDConnectionAddress__free(address);
    }
    if (connection == nullptr) {
        error = reason != nullptr && *reason != '\0' ? reason : "no speech-dispatcher answered";
        // The reason may run over lines; one is said.
        const size_t end = error.find('\n');
        if (end != std::string::npos) {
            error.resize(end);
        }
    }
    std::free(reason);
    return connection != nullptr;
}

void SpeechClient::Say(const std::string& text, SpeechUrgency urgency) {
    if (connection == nullptr || text.empty()) {
        return;
    }
    // The library escapes the text as SSIP asks (a line that is a lone dot would end the message).
    spd_cancel(Connection(connection));
    spd_say(Connection(connection), urgency == SpeechUrgency::Alert ? SPD_IMPORTANT : SPD_TEXT, text.c_str());
}

void SpeechClient::Close() {
    if (connection != nullptr) {
        spd_close(Connection(connection));
        connection = nullptr;
    }
}
