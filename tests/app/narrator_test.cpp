// What the narrator says: the fixed sentences and spellings, and the utterance for each kind of
// change between two moments of the game, built here as views so each case shows its change alone.
#include "app/narrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/spoken_words.h"
#include "app/window_dispatch.h"
#include "game/game.h"
#include "game/identifiers.h"
#include "game/palette.h"
#include "platform/utf16.h"

namespace {

std::string Utf8(const std::u16string& text) {
    return utf16::ToUtf8(text);
}

TEST(SpokenWords, FixedSentences) {
    const int32_t code[] = {0, 7, 2, 6};
    const int32_t partial[] = {3, -1, 5, -1};
    const int32_t others[] = {1, 4, 8, -7};
    EXPECT_EQ(Utf8(spoken::RowSentence(1, code, 2, 1)), "Row 1: blue, black, red, purple. 2 black, 1 white.");
    EXPECT_EQ(Utf8(spoken::RowSentence(10, partial, 0, 0)), "Row 10: yellow, empty, orange, empty. 0 black, 0 white.");
    EXPECT_EQ(Utf8(spoken::CodeList(others)), "white, green, empty, empty");
    EXPECT_EQ(Utf8(spoken::WonSentence(1, 650)), "Won in 1 row. Score 650.");
    EXPECT_EQ(Utf8(spoken::WonSentence(7, 0)), "Won in 7 rows. Score 0.");
    EXPECT_EQ(Utf8(spoken::LostSentence(code)), "Lost. The code was blue, black, red, purple.");
    EXPECT_EQ(Utf8(spoken::CodeWasSentence(code)), "The code was blue, black, red, purple.");
    EXPECT_EQ(Utf8(spoken::MarkName(MARK_CROSS)), "cross");
    EXPECT_EQ(Utf8(spoken::MarkName(MARK_NONE)), "");
}

TEST(SpokenWords, TypedTextIsSpelledWhereItHasNoSpokenForm) {
    struct Case {
        std::u16string typed;
        std::string said;
    };
    const std::vector<Case> cases = {
        {u"Ann", "Ann"},
        {u"", "empty"},
        {u".", "dot"},
        {u"a.b", "a dot b"},
        {u"J R", "J space R"},
        {u"..", "dot dot"},
        {u"\u00c9lo\u00efse", "\xc3\x89lo\xc3\xafse"},
        {u"x\U0001F600", "x character 128512"},
        {u"\u2603", "character 9731"},
        {u"\xD800", "character 55296"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Utf8(spoken::Spelled(each.typed)), each.said) << each.said;
    }
}

// A Very Easy game in play on its first row, every hole empty, blue chosen, nothing marked.
GameView FreshGame() {
    GameView view;
    view.colours = 6;
    for (auto& row : view.rows) {
        for (int32_t& hole : row) {
            hole = -1;
        }
    }
    const int32_t code[] = {3, 1, 4, 0};
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        view.code[slot] = code[slot];
    }
    for (int32_t colour = 0; colour < 6; ++colour) {
        view.available[colour] = 1;
    }
    view.score = 0;
    view.credit = 500;
    view.bonus = 100;
    return view;
}

BoardView OnGame(const GameView& game) {
    BoardView view;
    view.screen = ShownScreen::Game;
    view.game = game;
    return view;
}

MSG Key(UINT key) {
    MSG message{};
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

MSG Message(UINT number) {
    MSG message{};
    message.message = number;
    return message;
}

// Fills row `row` and scores it.
void Play(GameView& view, int32_t row, const std::vector<int32_t>& guess, int32_t blacks, int32_t whites) {
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        view.rows[row][slot] = guess[slot];
    }
    view.blacks[row] = blacks;
    view.whites[row] = whites;
}

struct Said {
    std::string text;
    bool alert;
};

Said Step(Narrator& narrator, const GameView& before, const GameView& now, const MSG& message) {
    bool alert = false;
    std::string text = Utf8(narrator.Describe(OnGame(before), OnGame(now), message, alert));
    return {text, alert};
}

TEST(NarratorGame, ScoredRowsAndTheThreeEndsOfAGame) {
    GameView start = FreshGame();
    GameView row1 = start;
    Play(row1, 0, {0, 1, 2, 5}, 0, 2);
    row1.currentRow = 1;
    row1.credit = 450;

    // A wrong row: its sentence alone, politely.
    Narrator narrator;
    Said said = Step(narrator, start, row1, Key(KEY_RIGHT_SOFT));
    EXPECT_EQ(said.text, "Row 1: blue, white, red, orange. 0 black, 2 white.");
    EXPECT_FALSE(said.alert);

    // The winning row: its sentence and the win in one utterance, as an alert.
    GameView won = row1;
    Play(won, 1, {3, 1, 4, 0}, 4, 0);
    won.finished = 1;
    won.revealed = 1;
    won.score = 550;
    won.endsTold = 1;
    won.lastEnd = GameResult::Won;
    said = Step(narrator, row1, won, Key(KEY_RIGHT_SOFT));
    EXPECT_EQ(said.text, "Row 2: yellow, white, green, blue. 4 black, 0 white. Won in 2 rows. Score 550.");
    EXPECT_TRUE(said.alert);
    // Nothing more to say while the finished game stays as it is (a bonus tick stopped, say).
    EXPECT_EQ(Step(narrator, won, won, Message(WM_TIMER)).text, "");

    // Given up on the second row: the code, no row sentence for the row being filled.
    Narrator giver;
    Step(giver, start, row1, Key(KEY_RIGHT_SOFT));
    GameView givenUp = row1;
    givenUp.rows[1][0] = 2;
    givenUp.finished = 1;
    givenUp.revealed = 1;
    givenUp.score = 0;
    givenUp.endsTold = 1;
    givenUp.lastEnd = GameResult::GaveUp;
    said = Step(giver, row1, givenUp, Key(KEY_POUND));
    EXPECT_EQ(said.text, "The code was yellow, white, green, blue.");
    EXPECT_FALSE(said.alert);

    // The tenth wrong row: its sentence, then the loss, even with no key peg at all.
    GameView nine = start;
    for (int32_t row = 0; row < 9; ++row) {
        Play(nine, row, {0, 1, 2, 5}, 0, 2);
    }
    nine.currentRow = 9;
    Narrator loser;
    Step(loser, start, nine, Key(KEY_RIGHT_SOFT));
    GameView lost = nine;
    Play(lost, 9, {5, 5, 5, 5}, 0, 0);
    lost.finished = 1;
    lost.revealed = 1;
    lost.credit = 0;
    lost.endsTold = 1;
    lost.lastEnd = GameResult::Lost;
    said = Step(loser, nine, lost, Key(KEY_RIGHT_SOFT));
    EXPECT_EQ(said.text,
              "Row 10: orange, orange, orange, orange. 0 black, 0 white. Lost. The code was yellow, white, green, "
              "blue. Score 0, credit 0.");
    EXPECT_TRUE(said.alert);
}

TEST(NarratorGame, ATimedCodeChangeSaysTheOldCodeAndEveryRowsNewScore) {
    GameView before = FreshGame();
    before.timed = 1;
    Play(before, 0, {0, 1, 2, 5}, 0, 2);
    Play(before, 1, {3, 2, 1, 0}, 1, 2);
    before.currentRow = 2;
    before.ticks = CRAZY_CYCLE_TICKS - 1;
    Narrator narrator;
    Step(narrator, FreshGame(), before, Key(KEY_RIGHT_SOFT));

    GameView warned = before;
    warned.ticks = CRAZY_WARNING_TICK;
    GameView earlier = before;
    earlier.ticks = CRAZY_WARNING_TICK - 1;
    EXPECT_EQ(Step(narrator, earlier, warned, Message(WM_TIMER)).text, "New code in 3.");
    EXPECT_EQ(Step(narrator, before, before, Message(WM_TIMER)).text, "");

    GameView changed = before;
    changed.ticks = 0;
    const int32_t code[] = {5, 0, 1, 2};
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        changed.code[slot] = code[slot];
    }
    changed.blacks[0] = 0;
    changed.whites[0] = 3;
    changed.blacks[1] = 0;
    changed.whites[1] = 3;
    Said said = Step(narrator, before, changed, Message(WM_TIMER));
    EXPECT_EQ(said.text,
              "New code; the old one was yellow, white, green, blue. Row 1 now 0 black, 3 white. Row 2 now 0 black, 3 "
              "white.");
    EXPECT_FALSE(said.alert);

    // A new code that matches a row already played loses the game.
    GameView matched = changed;
    matched.blacks[1] = 4;
    matched.whites[1] = 0;
    matched.finished = 1;
    matched.revealed = 1;
    matched.endsTold = 1;
    matched.lastEnd = GameResult::Lost;
    said = Step(narrator, before, matched, Message(WM_TIMER));
    EXPECT_NE(said.text.find("Row 2 now 4 black, 0 white. Lost. The code was orange, blue, white, red."),
              std::string::npos)
        << said.text;
    EXPECT_TRUE(said.alert);
}

TEST(NarratorGame, MovesInTheRowBeingFilled) {
    struct Case {
        const char* what;
        void (*change)(GameView&);
        const char* said;
    };
    const Case cases[] = {
        {"colour", [](GameView& v) { v.colour = 2; }, "Red, 3 of 6."},
        {"hole", [](GameView& v) { v.hole = 3; }, "Hole 4, empty."},
        {"peg",
         [](GameView& v) {
             v.rows[0][0] = 0;
             v.hole = 1;
             v.available[0] = 0;
             v.colour = 1;
         },
         "Blue in hole 1. Now hole 2, empty. White, 2 of 6."},
        {"mark", [](GameView& v) { v.marks[0] = MARK_BLACK; }, "Blue: black mark."},
        {"nothing", [](GameView& v) { v.bonus = 90; }, ""},
    };
    for (const Case& each : cases) {
        GameView before = FreshGame();
        GameView now = before;
        each.change(now);
        Narrator narrator;
        EXPECT_EQ(Step(narrator, before, now, Key(VK_UP)).text, each.said) << each.what;
    }
    // A colour is said with its mark and whether it is used up; clearing every mark is said once,
    // not colour by colour.
    GameView marked = FreshGame();
    marked.marks[0] = MARK_BLACK;
    marked.marks[4] = MARK_WHITE;
    marked.available[4] = 0;
    GameView onGreen = marked;
    onGreen.colour = 4;
    Narrator narrator;
    EXPECT_EQ(Step(narrator, marked, onGreen, Key(VK_UP)).text, "Green, 5 of 6, white mark, used up.");
    EXPECT_EQ(Step(narrator, marked, FreshGame(), Key('0')).text, "All marks cleared.");
}

TEST(NarratorGame, ANewGameSaysItsRulesAndForgetsTheRowsSaid) {
    GameView finished = FreshGame();
    Play(finished, 0, {3, 1, 4, 0}, 4, 0);
    finished.finished = 1;
    GameView next = FreshGame();
    next.timed = 1;
    next.level = 3;
    next.code[0] = 5;
    Narrator narrator;
    Said said = Step(narrator, finished, next, Key(KEY_STAR));
    EXPECT_EQ(said.text, "Hard, 6 colours, doubles allowed, timed. Row 1, hole 1, empty. Blue, 1 of 6.");
    // Its first row is said as row 1 although the last game's rows were said before.
    GameView row1 = next;
    Play(row1, 0, {0, 0, 1, 1}, 0, 1);
    row1.currentRow = 1;
    EXPECT_EQ(Step(narrator, next, row1, Key(KEY_RIGHT_SOFT)).text,
              "Row 1: blue, blue, white, white. 0 black, 1 white.");
}

}  // namespace
