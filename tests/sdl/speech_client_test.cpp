// Speech to speech-dispatcher: a fake server on a Unix socket answers as the real one does and
// keeps every message it is asked to speak, so the test sees what SSIP carries (escaping included).
#include "platform/host/sdl/speech_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Clients one after another until one that spoke hangs up (a client that hangs up without a
// word, as a look at whether anyone listens does, is no end): replies to every command, the data of each
// SPEAK kept as it came on the wire (dot-escaping and all) and as the server reads it back.
class FakeSsipServer {
public:
    explicit FakeSsipServer(const std::string& path) {
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener, 1);
        serving = std::thread([this] { Serve(); });
    }
    ~FakeSsipServer() {
        Join();
        close(listener);
    }
    // Waits until the client has hung up.
    void Join() {
        if (serving.joinable()) {
            serving.join();
        }
    }
    FakeSsipServer(const FakeSsipServer&) = delete;
    FakeSsipServer& operator=(const FakeSsipServer&) = delete;

    std::vector<std::string> wire;    // the data lines of every message as sent
    std::vector<std::string> spoken;  // each message as the server reads it
    std::vector<std::string> commands;

private:
    void Serve() {
        bool spoke = false;
        while (!spoke) {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            spoke = Talk(client);
            close(client);
        }
    }

    // True when the client sent anything.
    bool Talk(int client) {
        bool spoke = false;
        std::string buffer;
        bool data = false;
        std::string message;
        char chunk[512];
        for (;;) {
            size_t end = buffer.find("\r\n");
            if (end == std::string::npos) {
                const ssize_t got = read(client, chunk, sizeof chunk);
                if (got <= 0) {
                    break;
                }
                buffer.append(chunk, static_cast<size_t>(got));
                continue;
            }
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            spoke = true;
            // Commands are read whatever their case, as the real server does.
            std::string command = line;
            for (char& letter : command) {
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            }
            std::string reply;
            if (data) {
                if (line == ".") {
                    data = false;
                    spoken.push_back(message);
                    message.clear();
                    reply = "225-1\r\n225 OK MESSAGE QUEUED\r\n";
                } else {
                    wire.push_back(line);
                    // A leading dot was doubled by the sender.
                    message += (message.empty() ? "" : "\n") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
                }
            } else if (command == "SPEAK") {
                commands.push_back(command);
                data = true;
                reply = "230 OK RECEIVING DATA\r\n";
            } else if (command == "QUIT") {
                reply = "231 HAPPY HACKING\r\n";
            } else if (command.rfind("HISTORY GET CLIENT_ID", 0) == 0) {
                reply = "245-1\r\n245 OK CLIENT ID SENT\r\n";
            } else {
                commands.push_back(command);
                reply = command.rfind("CANCEL", 0) == 0 ? "210 OK CANCELED\r\n" : "208 OK SET\r\n";
            }
            if (!reply.empty() && write(client, reply.data(), reply.size()) < 0) {
                break;
            }
        }
        return spoke;
    }

    int listener = -1;
    std::thread serving;
};

TEST(SpeechClient, SaysEachSentenceOverSsipEscapedAndCutsTheOneBefore) {
    TempFolder folder;
    const std::string path = folder.Path() + "/speechd.sock";
    FakeSsipServer server(path);
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);
    {
        SpeechClient speech;
        std::string error;
        ASSERT_TRUE(speech.Open(error)) << error;
        speech.Say("Row 1: blue, red, empty, empty. 0 black, 1 white.", SpeechUrgency::Polite);
        speech.Say(".", SpeechUrgency::Polite);
        speech.Say("first\r\n.\r\n..two", SpeechUrgency::Alert);
        speech.Say("", SpeechUrgency::Polite);
    }
    unsetenv("SPEECHD_ADDRESS");
    server.Join();
    EXPECT_EQ(server.spoken,
              (std::vector<std::string>{"Row 1: blue, red, empty, empty. 0 black, 1 white.", ".", "first\n.\n..two"}));
    // A line that is a lone dot would have ended the message: it went as two dots.
    EXPECT_EQ(server.wire, (std::vector<std::string>{"Row 1: blue, red, empty, empty. 0 black, 1 white.", "..", "first",
                                                     "..", "...two"}));
    // Every sentence cuts the one before it; an alert goes at the highest priority.
    std::vector<std::string> asked;
    for (const std::string& command : server.commands) {
        if (command.rfind("CANCEL", 0) == 0 || command == "SPEAK" || command.find("PRIORITY") != std::string::npos) {
            asked.push_back(command);
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"CANCEL SELF", "SET SELF PRIORITY TEXT", "SPEAK", "CANCEL SELF",
                                               "SET SELF PRIORITY TEXT", "SPEAK", "CANCEL SELF",
                                               "SET SELF PRIORITY IMPORTANT", "SPEAK"}));
}

TEST(SpeechClient, WithoutAServerItSaysWhyOnceAndStaysSilent) {
    TempFolder folder;
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + folder.Path() + "/nobody.sock").c_str(), 1);
    SpeechClient speech;
    std::string error;
    EXPECT_FALSE(speech.Open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(speech.IsOpen());
    speech.Say("Row 1", SpeechUrgency::Polite);  // nothing to say it to, and no harm
    unsetenv("SPEECHD_ADDRESS");
}

}  // namespace
