// The pixels of a sprite that a keyed blit draws, found once: per row, the runs of pixels that are
// not the key. A keyed blit then copies whole runs instead of testing each pixel.
#pragma once

#include <cstdint>
#include <memory>

struct SpriteRun {
    int32_t start;   // first column of the run
    int32_t length;  // at least 1
};

class SpriteRuns {
public:
    // The runs of a width x height block (rows back to back) for that key; null when the tables
    // cannot be allocated.
    static std::unique_ptr<SpriteRuns> Find(const uint16_t* pixels, int32_t width, int32_t height, uint16_t key);
    ~SpriteRuns();
    SpriteRuns(const SpriteRuns&) = delete;
    SpriteRuns& operator=(const SpriteRuns&) = delete;

    uint16_t Key() const { return key; }
    // All runs, row after row, each row's left to right; row r's are the indices from
    // RowFirst()[r] up to RowFirst()[r + 1].
    const SpriteRun* Runs() const { return runs; }
    const int32_t* RowFirst() const { return rowFirst; }

private:
    SpriteRuns() = default;

    uint16_t key = 0;
    int32_t* rowFirst = nullptr;  // height + 1 indices into runs
    SpriteRun* runs = nullptr;
};
