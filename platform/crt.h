// The C runtime pieces the game uses on wide (UTF-16) text, with the module path and files.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "platform/types.h"

// Wide formatting for the conversions the game uses (%u, %d with width and zero flag, %s).
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
long _wtol(const WCHAR* text);
size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* destination, const WCHAR* source);
WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, size_t count);
WCHAR* wcscat(WCHAR* destination, const WCHAR* source);
WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
int wcscmp(const WCHAR* a, const WCHAR* b);

// Wide text streams on handset paths ("\\..." is mapped into the home folder). Modes "r", "w",
// "a", with "+" and, for "w", "x" (create only when missing); "b" and "t" change nothing.
// Reading and appending open only a regular file, and never wait (a FIFO at the name fails at
// once). "w" makes a new file in place of whatever had the name, never writing through a link.
// A write, a creation or a replacing move that fails is told to the player once (save_notice.h).
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);
int fputws(const WCHAR* text, FILE* stream);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;  // neither a file nor a folder: a FIFO, a socket, a device
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;  // a link that leads nowhere
DWORD GetModuleFileNameW(HINSTANCE module, LPWSTR buffer, DWORD size);
DWORD GetFileAttributesW(LPCWSTR path);

// Replacing a file whole: MoveFileExW with MOVEFILE_REPLACE_EXISTING renames over the target in
// one step; MOVEFILE_WRITE_THROUGH returns only once the file and the move are on the disk.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x01;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x08;
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags);
BOOL DeleteFileW(LPCWSTR path);

// Beside the handset's runtime, for a crash-safe save: replaces the file at a handset path whole
// with `text` (stored as the wide streams store it), written beside and renamed over; with
// `keepOld` what was there is first kept aside as `path`.bad-N. A failure leaves the older file in
// place and is told as a failed save (save_notice.h).
BOOL ReplaceFileTextW(LPCWSTR path, LPCWSTR text, BOOL keepOld);
