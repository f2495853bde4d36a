// The narrator: after every handled message it compares what the player can perceive with what it
// was and says what changed, in one utterance (SpeakText), so a player who cannot see the screen
// can play. It only reads state; the two keys the game leaves unused are its own: 7 reads the
// whole board, 9 says the last utterance again.
#pragma once

#include <cstdint>
#include <string>

#include "app/board_view.h"
#include "platform/types.h"

constexpr UINT KEY_READ_BOARD = '7';
constexpr UINT KEY_SAY_AGAIN = '9';

class Narrator {
public:
    // The platform's dispatch observer (SetDispatchObserver), with the narrator as its context.
    static void Observe(void* narrator, const MSG* message);

    // Looks at the moment after `message` was handled and says what changed.
    void After(const MSG& message);
    // What was said last (empty before anything was).
    const std::u16string& LastSaid() const { return lastSaid; }

    // The sentences, from two moments and the message between them; empty when nothing a player
    // perceives changed. alert is set for a game won or lost.
    std::u16string Describe(const BoardView& before, const BoardView& now, const MSG& message, bool& alert);
    // Everything of the screen now: the board with its rows, or the menu, or the dialog.
    std::u16string ReadAll(const BoardView& now) const;

private:
    std::u16string DescribeGame(const GameView& before, const GameView& now, bool entered, const MSG& message,
                                bool& alert);
    std::u16string DescribeMenu(const BoardView& before, const BoardView& now, const MSG& message) const;
    std::u16string DescribeDialog(const DialogView& before, const DialogView& now) const;
    std::u16string ReadGame(const GameView& now) const;
    void Say(const std::u16string& text, bool alert);
    // The screen's short name and the text a reader can walk, for a host that shows them.
    void DescribeScreenOf(const BoardView& now) const;
    static std::u16string GameScreenName(const GameView& now);
    static std::u16string MenuScreenName(const MenuView& now);

    BoardView last;
    std::u16string lastSaid;
    // Rows of the game in play already said with their key pegs.
    int32_t rowsSaid = 0;
};
