// Screen images written as PNG files.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height 0x00RRGGBB pixels (top row first) as an 8-bit RGB PNG. False, with a
// one-line reason in error, when the file cannot be written.
bool SaveScreenPng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error);
