/*
 * Shows the counted games as a painted page, and gives the same content as trace lines and as
 * sentences for the narrator. BlocksOf picks the modes and levels that have games, and the page
 * height, the painting, the trace and the sentences all go through it, so they agree on what is
 * listed and in which order. ShowStatisticsDialog writes the trace, points `shown` at the caller's
 * statistics and runs the dialog; the dialog procedure and StatisticsShownWords read through that
 * pointer until it is cleared again.
 */
#include "app/statistics_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/dialog_picture.h"
#include "app/help_dialog.h"
#include "app/spoken_words.h"
#include "app/statistics.h"
#include "gfx/digit_font.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/trace_event.h"
#include "platform/window.h"

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so the bar colour below is full red with a little
// green and blue.
constexpr COLORREF PAGE_COLOUR = 0x00FFFFFF;
constexpr COLORREF INK = 0x00000000;
// The red of the timed mode's bar on the board, for the bars; the grey of the board's frame
// for the base line.
constexpr COLORREF BAR_COLOUR = 0x004040FF;
constexpr COLORREF BASE_COLOUR = 0x00808080;

// The page, in pixels: per mode and level a heading, two lines of numbers and the chart.
constexpr int32_t MARGIN = 4;
constexpr int32_t TEXT_HEIGHT = 12;
constexpr int32_t PAGE_WIDTH = 176;
constexpr int32_t CHART_Y = 3 * TEXT_HEIGHT + 1;
constexpr int32_t CHART_WIDTH = 168;
constexpr int32_t CHART_HEIGHT = 30;
// 37 + 30 + 6 = 73 pixels from one block's top to the next, the last 6 being the gap under the
// chart.
constexpr int32_t BLOCK_HEIGHT = CHART_Y + CHART_HEIGHT + 6;
// Inside the chart: one slot a row count, the bars standing on the base line, their counts above
// them and the rows below, in the scoreboard's digits.
constexpr int32_t SLOT_WIDTH = 16;
constexpr int32_t SLOTS_X = 4;
constexpr int32_t BAR_INSET = 3;
constexpr int32_t BAR_WIDTH = 10;
constexpr int32_t BASE_Y = 22;
constexpr int32_t TALLEST_BAR = 14;
constexpr int32_t DIGIT_HEIGHT = 5;
constexpr int32_t LABEL_Y = BASE_Y + 2;
constexpr int32_t PERCENT = 100;

// Indexed by the mode's integer value and by the level, so the order of the titles has to follow
// both.
const char16_t* const MODE_TITLES[GAME_MODES] = {u"Normal", u"Timed", u"Challenge"};
const char16_t* const LEVEL_TITLES[GAME_LEVELS] = {u"Very Easy", u"Easy", u"Medium", u"Hard"};

// Not owned, and null except while ShowStatisticsDialog runs. The dialog procedure gets the
// statistics this way because its start parameter already carries the value for InitSoftKeyDialog.
const Statistics* shown = nullptr;  // the statistics of the dialog open now

void Text(HDC dc, const std::u16string& text, int32_t y) {
    RECT rect{MARGIN, y, PAGE_WIDTH - MARGIN, y + TEXT_HEIGHT};
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), -1, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

struct Block {
    GameMode mode;
    int32_t level;
};

// In order of mode, then level. Leaving out records without games also keeps the divisor in
// WinPercent from being zero.
std::vector<Block> BlocksOf(const Statistics& statistics) {
    std::vector<Block> blocks;
    for (int32_t mode = 0; mode < GAME_MODES; ++mode) {
        for (int32_t level = 0; level < GAME_LEVELS; ++level) {
            if (statistics.Of(static_cast<GameMode>(mode), level).played > 0) {
                blocks.push_back(Block{static_cast<GameMode>(mode), level});
            }
        }
    }
    return blocks;
}

// Has to follow the layout of PaintPage: three blocks give 4 + 3 * 73 = 223. The empty page's 36
// pixels hold the margin and the two lines of NOTHING_YET.
int32_t PageHeight(const Statistics& statistics) {
    const auto blocks = static_cast<int32_t>(BlocksOf(statistics).size());
    return blocks == 0 ? 3 * TEXT_HEIGHT : MARGIN + blocks * BLOCK_HEIGHT;
}

// Needs a record with played above 0. The product is taken in 64 bits because a count near
// MAX_COUNT times 100 overflows 32; 199 wins in 200 games give 99.
int32_t WinPercent(const ModeLevelRecord& record) {
    // Rounded down, so only a record of wins alone shows 100%.
    return static_cast<int32_t>(static_cast<int64_t>(record.won) * PERCENT / record.played);
}

int32_t DigitsWidth(int32_t value) {
    return static_cast<int32_t>(std::to_string(value).size()) * DIGIT_ADVANCE - 1;
}

// The wins by rows: a bar a row count, as tall against the tallest as its wins against the most.
void DrawChart(DialogPicture& chart, const ModeLevelRecord& record) {
    const int32_t most = *std::max_element(std::begin(record.rows), std::end(record.rows));
    chart.FillRect(RECT{SLOTS_X, BASE_Y, SLOTS_X + GUESS_ROWS * SLOT_WIDTH, BASE_Y + 1}, BASE_COLOUR);
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        const int32_t slot = SLOTS_X + row * SLOT_WIDTH;
        const int32_t wins = record.rows[row];
        if (wins > 0) {
            // With 7 as the most wins, 3 wins give 3 * 14 / 7 = 6 pixels. With 100 as the most, a
            // single win would round down to 0, so it is raised to 1 and stays visible.
            const auto height = std::max<int32_t>(
                1, static_cast<int32_t>(static_cast<int64_t>(wins) * TALLEST_BAR / std::max<int32_t>(most, 1)));
            chart.FillRect(RECT{slot + BAR_INSET, BASE_Y - height, slot + BAR_INSET + BAR_WIDTH, BASE_Y}, BAR_COLOUR);
            // Above the tallest bar the count starts at 22 - 14 - 5 - 2 = 1, still inside the
            // chart.
            DrawNumber(static_cast<uint32_t>(wins), chart.Pixels(), slot + (SLOT_WIDTH - DigitsWidth(wins)) / 2,
                       BASE_Y - height - DIGIT_HEIGHT - 2, INK, u"%u");
        }
        DrawNumber(static_cast<uint32_t>(row + 1), chart.Pixels(), slot + (SLOT_WIDTH - DigitsWidth(row + 1)) / 2,
                   LABEL_Y, INK, u"%u");
    }
}

const char16_t* const NOTHING_YET[] = {u"No game has ended yet.", u"Each game counts when it ends."};

// The three lines of text above a block's chart.
std::vector<std::u16string> BlockLines(const Statistics& statistics, const Block& block) {
    const ModeLevelRecord& record = statistics.Of(block.mode, block.level);
    return {std::u16string(MODE_TITLES[static_cast<int32_t>(block.mode)]) + u", " + LEVEL_TITLES[block.level],
            u"Games " + spoken::Number(record.played) + u"  Wins " + spoken::Number(record.won) + u" (" +
                spoken::Number(WinPercent(record)) + u"%)",
            u"Streak " + spoken::Number(record.streak) + u"  Best " + spoken::Number(record.best)};
}

void PaintPage(HDC dc, const Statistics& statistics) {
    const std::vector<Block> blocks = BlocksOf(statistics);
    if (blocks.empty()) {
        Text(dc, NOTHING_YET[0], MARGIN);
        Text(dc, NOTHING_YET[1], MARGIN + TEXT_HEIGHT);
        return;
    }
    int32_t y = MARGIN;
    for (const Block& block : blocks) {
        const ModeLevelRecord& record = statistics.Of(block.mode, block.level);
        const std::vector<std::u16string> lines = BlockLines(statistics, block);
        for (size_t i = 0; i < lines.size(); ++i) {
            Text(dc, lines[i], y + static_cast<int32_t>(i) * TEXT_HEIGHT);
        }
        DialogPicture chart(CHART_WIDTH, CHART_HEIGHT, PAGE_COLOUR);
        DrawChart(chart, record);
        // The first block starts at y = 4 and has its chart at 41; the second starts at 77 and has
        // it at 114.
        chart.Show(dc, MARGIN, y + CHART_Y);
        y += BLOCK_HEIGHT;
    }
}

BOOL StatisticsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            if (!InitSoftKeyDialog(dialog, static_cast<UINT>(lParam)) || shown == nullptr) {
                return TRUE;
            }
            // The range's upper end is inclusive, hence the - 1: one block, 77 pixels high,
            // scrolls over 0 to 76.
            const SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 0, PageHeight(*shown) - 1, 0, 0, 0};
            SetScrollInfo(dialog, SB_VERT, &range, TRUE);
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint run even with nothing to draw: they validate the window, and
            // without them WM_PAINT would keep coming.
            HDC dc = BeginPaint(dialog, &paint);
            if (shown != nullptr) {
                PaintPage(dc, *shown);
            }
            EndPaint(dialog, &paint);
            return TRUE;
        }
        case WM_COMMAND: {
            const int command = LOWORD(wParam);
            if (command == IDOK || command == IDCANCEL || command == IDM_DONE) {
                // The command ending the dialog becomes the result ShowStatisticsDialog returns.
                EndDialog(dialog, command);
                return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

std::vector<std::string> StatisticsTraceLines(const Statistics& statistics) {
    std::vector<std::string> lines;
    for (const Block& block : BlocksOf(statistics)) {
        lines.push_back("stats " + statistics.RecordLine(block.mode, block.level));
    }
    return lines;
}

std::vector<std::u16string> StatisticsShownWords() {
    std::vector<std::u16string> words;
    if (shown == nullptr) {
        return words;
    }
    const std::vector<Block> blocks = BlocksOf(*shown);
    if (blocks.empty()) {
        // The loop below then has no blocks to go through, so these two lines are the whole
        // answer.
        words.assign(std::begin(NOTHING_YET), std::end(NOTHING_YET));
    }
    for (const Block& block : blocks) {
        // The page's lines as sentences, then the chart in words: the rows that won games.
        const ModeLevelRecord& record = shown->Of(block.mode, block.level);
        words.push_back(BlockLines(*shown, block)[0] + u".");
        words.push_back(u"Games " + spoken::Number(record.played) + u", wins " + spoken::Number(record.won) + u", " +
                        spoken::Number(WinPercent(record)) + u" percent.");
        words.push_back(u"Streak " + spoken::Number(record.streak) + u", best " + spoken::Number(record.best) + u".");
        std::u16string chart = u"Wins:";
        bool any = false;
        for (int32_t row = 0; row < GUESS_ROWS; ++row) {
            if (record.rows[row] > 0) {
                // One win in 1 row and two in 4 rows read "Wins: 1 in 1 row, 2 in 4 rows."; `any`
                // puts the comma before every entry but the first.
                chart += std::u16string(any ? u"," : u"") + u" " + spoken::Number(record.rows[row]) + u" in " +
                         spoken::Number(row + 1) + (row == 0 ? u" row" : u" rows");
                any = true;
            }
        }
        words.push_back(any ? chart + u"." : u"No wins yet.");
    }
    return words;
}

INT_PTR ShowStatisticsDialog(HWND owner, const Statistics& statistics) {
    for (const std::string& line : StatisticsTraceLines(statistics)) {
        TraceEvent(line.c_str());
    }
    // Set before the dialog opens, since WM_INITDIALOG already measures the page through it.
    shown = &statistics;
    const INT_PTR result = OpenSoftKeyDialog(IDD_STATISTICS, owner, StatisticsDialogProc, IDR_HELP_BAR);
    // Cleared once the dialog has ended or failed to open, so that StatisticsShownWords goes back
    // to returning nothing and no pointer to the caller's object is kept.
    shown = nullptr;
    return result;
}
