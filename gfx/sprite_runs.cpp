/*
 * Walks a pixel block twice: the first pass counts the runs, the second fills tables allocated to
 * that size. Both passes must see the same pixels and key, or the second could write past the run
 * table. The finished table owns both arrays.
 */
#include "gfx/sprite_runs.h"

#include <cstddef>
#include <new>

namespace {

// Calls found(row, start, length) for every run of every row.
template <typename Found>
void ForEachRun(const uint16_t* pixels, int32_t width, int32_t height, uint16_t key, Found found) {
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* line = pixels + static_cast<ptrdiff_t>(row) * width;
        int32_t column = 0;
        while (column < width) {
            while (column < width && line[column] == key) {
                ++column;
            }
            const int32_t start = column;
            while (column < width && line[column] != key) {
                ++column;
            }
            // A row that ends in key pixels leaves start at width, which is no run.
            if (column > start) {
                found(row, start, column - start);
            }
        }
    }
}

}  // namespace

std::unique_ptr<SpriteRuns> SpriteRuns::Find(const uint16_t* pixels, int32_t width, int32_t height, uint16_t key) {
    if (pixels == nullptr || width < 1 || height < 1) {
        return nullptr;
    }
    size_t count = 0;
    ForEachRun(pixels, width, height, key, [&](int32_t, int32_t, int32_t) { ++count; });
    std::unique_ptr<SpriteRuns> table(new (std::nothrow) SpriteRuns());
    if (table == nullptr) {
        return nullptr;
    }
    table->key = key;
    table->rowFirst = new (std::nothrow) int32_t[static_cast<size_t>(height) + 1];
    // One entry more than needed, so a sprite that is all key still gets a table.
    table->runs = new (std::nothrow) SpriteRun[count + 1];
    // Dropping table here runs its destructor, which frees whichever array was allocated.
    if (table->rowFirst == nullptr || table->runs == nullptr) {
        return nullptr;
    }
    int32_t next = 0;
    int32_t filledRows = 0;
    ForEachRun(pixels, width, height, key, [&](int32_t row, int32_t start, int32_t length) {
        // Rows that are all key are never reported, so they get their index here, equal to the
        // next row's.
        while (filledRows <= row) {
            table->rowFirst[filledRows++] = next;
        }
        table->runs[next++] = SpriteRun{start, length};
    });
    // Closes the trailing rows and the end entry: two runs, both in row 1 of 3, give 0, 0, 2, 2.
    while (filledRows <= height) {
        table->rowFirst[filledRows++] = next;
    }
    return table;
}

SpriteRuns::~SpriteRuns() {
    delete[] rowFirst;
    delete[] runs;
}
