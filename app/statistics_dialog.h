// The Statistics dialog: for each mode and level played, the games, the wins and their share,
// the current and the best streak of wins, and a chart of the wins by the rows they took, drawn
// in the board's colours and digits. Full screen, scrolling, Done on the left soft key.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class Statistics;

constexpr int IDD_STATISTICS = 421;

// The trace lines the dialog writes as it opens, one per mode and level with games:
// "stats MODE LEVEL PLAYED WON STREAK BEST ROWS", ROWS the wins in 1 to 10 rows.
std::vector<std::string> StatisticsTraceLines(const Statistics& statistics);

// What the open dialog's page says, a line each (nothing while it is closed): the drawn page has
// no controls for a reader to take its text from, so the narrator reads these.
std::vector<std::u16string> StatisticsShownWords();

// Writes the trace lines, then runs the dialog over the statistics. The dialog's result
// (IDM_DONE, or IDCANCEL for Back); -1 when it could not be opened.
INT_PTR ShowStatisticsDialog(HWND owner, const Statistics& statistics);
