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

// Wide text streams on handset paths ("\\..." is mapped into the home folder).
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);
int fputws(const WCHAR* text, FILE* stream);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
DWORD GetModuleFileNameW(HINSTANCE module, LPWSTR buffer, DWORD size);
DWORD GetFileAttributesW(LPCWSTR path);
