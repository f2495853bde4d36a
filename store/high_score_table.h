// The top-ten table of scores and names, kept in the text file Colvanta.dat next to the program,
// and the dialog that shows it and takes a new name.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int HIGH_SCORE_ENTRIES = 10;
constexpr int HIGH_SCORE_NAME_SIZE = 12;   // 10 typed characters; a name read from a file may hold 11
constexpr int HIGH_SCORE_NAME_TYPED = 10;  // what the name field accepts
constexpr int HIGH_SCORE_SCORE_LINE = 28;  // characters read of a score line
constexpr int HIGH_SCORE_PATH_SIZE = 260;  // the buffer FilePath fills
constexpr int HIGH_SCORE_SHIFT_BASE = 4;   // see EncodeText

struct HighScoreEntry {
    WCHAR name[HIGH_SCORE_NAME_SIZE];  // zero-terminated
    int32_t score;
    int32_t valid;  // the table ends at the first entry that is not valid
};

class HighScoreTable {
public:
    // Reads the file once for count and lowest, creating an empty file when there is none.
    HighScoreTable();

    // True when a score would enter the table as last read or written.
    bool Qualifies(int32_t score) const;

    // The dialogs: the table alone, and the table with a new score to name (then saved).
    int Show(HINSTANCE instance, HWND window);
    int EnterScore(HINSTANCE instance, HWND window, int32_t score);

    // Fills ten entries from the file, with newScore (or -1 for none) placed among them. The
    // 1-based row of the placeholder "???", or 0 (no new score, no place, or no file path).
    int Load(HighScoreEntry* table, int32_t newScore);
    int ReadTableFile(const WCHAR* path, HighScoreEntry* table, int32_t newScore);
    // Replaces the file with `entries` (written beside it, then renamed over it). 1 when the file
    // now holds the table; 0 when nothing was written: no path, no table, a table that was not
    // read from the file (fileRead 0), or a failed write, which leaves the older file intact.
    int Save();
    void RefreshLimits();
    // The program's folder followed by Colvanta.dat, into a buffer of HIGH_SCORE_PATH_SIZE; false
    // when the program's path is not known or the whole path does not fit.
    static bool FilePath(WCHAR* out);
    static void EncodeText(WCHAR* text);
    static void DecodeText(WCHAR* text);

    static BOOL HighScoreDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    int32_t lowest = 0;                 // score of the last entry as of the last read or write; 0 when empty
    int32_t count = 0;                  // entries, 0 to 10
    HighScoreEntry* entries = nullptr;  // the working table while a dialog runs (not owned)
    // 1 when the last Load read the whole file, or found none (an empty table). Save writes only
    // such a table, so a file that could not be read is never replaced by a table that lacks its
    // entries.
    int32_t fileRead = 0;
    // 1 when the last Load found what the table is never written with (a cut or overlong line,
    // bytes that are not text, more than ten entries, something that is not a file): the table
    // holds what could be read, and Save keeps the file aside as Colvanta.dat.bad-N first.
    int32_t fileDamaged = 0;

    // The dialog's state: the procedure receives only the window message.
    static HighScoreTable* currentTable;
    static int editRow;    // index of the entry being named, -1 when none
    static HWND nameEdit;  // the name field, none when no name is asked
};
