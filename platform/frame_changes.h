// Which rows of a 16-bit frame changed since the last frame a host took: the frame's memory is
// compared band by band (ScreenFrame::BAND_ROWS rows) with a kept copy in the frame's own layout,
// and the bands that differ are copied over. A frame usually changes a few rows (a cursor, a peg),
// so a host converts and shows only those, in runs of whole bands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen_frame.h"

class FrameChanges {
public:
    // Rows first to first + count - 1.
    struct Rows {
        int first;
        int count;
    };

    // Takes the frame and gives the runs of rows that changed since the last one, top first; the
    // whole screen for the first frame, after Forget, after a change of layout, and for a frame
    // that cannot be compared (a picture of words, or a layout whose memory has large gaps).
    const std::vector<Rows>& Take(const ScreenFrame& frame);
    // The next frame is taken whole: what the host shows may differ from the kept copy.
    void Forget() { lastFormat = ScreenFrame::Format::None; }

private:
    // Rows top to top + rows - 1 of the frame compared with the kept copy, which takes them when
    // they differ; false when they are the same.
    bool TakeBand(const ScreenFrame& frame, int top, int rows);

    // The frame last taken, in its own layout (same steps; pixel (0, 0) at keptOrigin), valid
    // while lastFormat is not None.
    std::vector<uint16_t> lastFrame;
    ptrdiff_t keptOrigin = 0;
    ScreenFrame::Format lastFormat = ScreenFrame::Format::None;
    ptrdiff_t lastXStep = 0;
    ptrdiff_t lastYStep = 0;
    std::vector<Rows> changed;
};
