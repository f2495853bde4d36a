// Speech on the desktop: sentences handed to the user's speech-dispatcher over SSIP through its
// client library, which finds the server as every client does (SPEECHD_ADDRESS, else the user's
// socket). A sentence cuts off the one still being said: the player needs the new one.
#pragma once

#include <string>

#include "platform/host/host.h"

class SpeechClient {
public:
    SpeechClient() = default;
    ~SpeechClient();
    SpeechClient(const SpeechClient&) = delete;
    SpeechClient& operator=(const SpeechClient&) = delete;

    // Connects when not connected; false with a one-line reason when no server answers.
    bool Open(std::string& error);
    bool IsOpen() const { return connection != nullptr; }
    // Says one sentence (UTF-8), dropping what is still being said; an alert (a game won or lost)
    // at the server's highest priority. Nothing without a connection.
    void Say(const std::string& text, SpeechUrgency urgency);
    void Close();

private:
    // The library's connection, which its header names only as an unnamed struct.
    void* connection = nullptr;
};
