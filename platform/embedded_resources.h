// The table of resources compiled into the program from res/catalogue.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct EmbeddedResource {
    const char* kind;           // bitmap, icon, wave, dialog, strings, menubar
    uint32_t number;            // the resource number the game asks for (0 for the string table)
    const char* fileName;       // the file in res/ it was made from
    const unsigned char* data;  // the file's bytes, followed by two zero bytes
    size_t size;                // the file's size in bytes
};

std::span<const EmbeddedResource> EmbeddedResources();
