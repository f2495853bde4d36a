// Spoken output: what the trace and the host's voice receive for a sentence, the same text in
// both, on one line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/speech.h"
#include "support/platform_fixture.h"
#include "support/quiet_host.h"

namespace {

// A host that keeps every sentence it is asked to say, with its urgency.
class VoiceHost : public QuietHost {
public:
    // Any wait ends at once with a Close event, whatever its deadline, so nothing that waits on
    // this host can hang a test.
    bool WaitEvent(uint64_t /*deadline*/, HostEvent& event) override {
        event.kind = HostEvent::Kind::Close;
        return true;
    }
    void Speak(const std::string& text, SpeechUrgency urgency) override { said.emplace_back(text, urgency); }

    // Kept in the order of the calls, so entry i belongs to case i.
    std::vector<std::pair<std::string, SpeechUrgency>> said;
};

TEST(SpeechOutput, SaysEachSentenceOnOneLineToTheTraceAndTheVoiceAlike) {
    struct Case {
        std::u16string text;
        std::string line;
    };
    // Each run of blanks, line ends and control characters becomes one space, and those at either
    // end go: the four characters of \r\n\r\n after Help. leave a single space. The emoji is two
    // UTF-16 units going in and four UTF-8 bytes coming out. Literals are split after \x7f and
    // \x9f because the c or e that follows would be read as another hex digit.
    const std::vector<Case> cases = {
        {u"Row 1: blue, red, empty, empty. 0 black, 1 white.", "Row 1: blue, red, empty, empty. 0 black, 1 white."},
        {u"Help.\r\n\r\nPress 5 to\tplace a peg.", "Help. Press 5 to place a peg."},
        {u"  padded  \n", "padded"},
        {u"a\u2028b\x7f"
         u"c",
         "a b c"},
        {u"Gr\u00fc\u00dfe \U0001F600",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xf0\x9f\x98\x80"},
        {u".", "."},
    };
    // Declared before the fixture, and so destroyed after it: the options carry only a pointer to
    // this host.
    VoiceHost voice;
    PlatformOptions options;
    options.host = &voice;
    PlatformFixture fixture(options);
    std::vector<std::string> expectedTrace;
    for (const Case& each : cases) {
        EXPECT_TRUE(SpeakText(each.text.c_str(), SPEAK_POLITE)) << each.line;
        expectedTrace.push_back("0 say " + each.line);
    }
    ASSERT_EQ(voice.said.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(voice.said[i].first, cases[i].line);
        EXPECT_EQ(voice.said[i].second, SpeechUrgency::Polite);
    }
    EXPECT_EQ(fixture.TraceLines(), expectedTrace);
}

TEST(SpeechOutput, AlertsReachTheVoiceAsAlertsAndNothingIsSaidForBlankText) {
    VoiceHost voice;
    PlatformOptions options;
    options.host = &voice;
    PlatformFixture fixture(options);
    EXPECT_FALSE(SpeakText(u"", SPEAK_POLITE));
    EXPECT_FALSE(SpeakText(u" \r\n\t ", SPEAK_ALERT));
    EXPECT_FALSE(SpeakText(nullptr, SPEAK_POLITE));
    EXPECT_TRUE(SpeakText(u"Won in 1 row. Score 90.", SPEAK_ALERT));
    // One entry for four calls: the three refused texts never reached the voice.
    ASSERT_EQ(voice.said.size(), 1U);
    EXPECT_EQ(voice.said[0].second, SpeechUrgency::Alert);
    EXPECT_EQ(fixture.TraceLines(), std::vector<std::string>({"0 say Won in 1 row. Score 90."}));
}

TEST(SpeechOutput, WithoutAPlatformNothingIsSaid) {
    // No fixture is made here, and those of the other tests end with them, so the call has no
    // platform to speak through and must simply return false.
    EXPECT_FALSE(SpeakText(u"Row 1", SPEAK_POLITE));
}

}  // namespace
