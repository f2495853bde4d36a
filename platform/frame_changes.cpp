#include "platform/frame_changes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows compared together, the conversion's bands. Where a frame's rows are not runs in memory
// (the rotated layout), a column's pixels of these rows are one run.
constexpr int BAND_ROWS = ScreenFrame::BAND_ROWS;
// The most 16-bit pixels the kept copy of a frame's memory may span: four screens' worth.
constexpr size_t MAX_KEPT_SPAN = 4 * static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;

// The first of `runs` runs of `length` pixels (the first at `start`, each `step` further on) from
// which the frame may differ from the kept copy; `runs` when all are the same. Runs of one
// register's size (in the rotated layout, 176 in every band) are compared eight at a time in
// registers where the machine has SSE2, the first of the eight that differ being where copying
// starts.
template <int FixedLength>
int FirstChangedRun(const uint16_t* frame, const uint16_t* kept, ptrdiff_t start, ptrdiff_t step, int runs,
                    size_t bytes) {
#if defined(__SSE2__)
    if constexpr (FixedLength * sizeof(uint16_t) == sizeof(__m128i)) {
        constexpr int GROUP = 8;
        for (int group = 0; group < runs; group += GROUP) {
            __m128i differ = _mm_setzero_si128();
            for (int i = group; i < std::min(group + GROUP, runs); ++i) {
                const ptrdiff_t at = start + i * step;
                differ =
                    _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + at)),
                                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + at))));
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xFFFF) {
                return group;
            }
        }
        return runs;
    }
#endif
#if defined(__SSE2__) && defined(__wasm__)
    // The browser's memcmp goes byte by byte: whole rows are compared sixteen bytes at a time.
    if constexpr (FixedLength == 0) {
        if (bytes % sizeof(__m128i) == 0) {
            for (int i = 0; i < runs; ++i) {
                const auto* a = reinterpret_cast<const __m128i*>(frame + start + i * step);
                const auto* b = reinterpret_cast<const __m128i*>(kept + start + i * step);
                __m128i differ = _mm_setzero_si128();
                for (size_t j = 0; j < bytes / sizeof(__m128i); ++j) {
                    differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(a + j), _mm_loadu_si128(b + j)));
                }
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xFFFF) {
                    return i;
                }
            }
            return runs;
        }
    }
#endif
    int first = 0;
    while (first < runs && std::memcmp(frame + start + first * step, kept + start + first * step, bytes) == 0) {
        ++first;
    }
    return first;
}

// Compares `runs` runs of `length` pixels (the first at `start`, each `step` further on) of the
// frame with the kept copy, and copies them from the first that differs; false when all are the
// same. Length, when given at compile time, lets the compiler compare and copy inline.
template <int FixedLength = 0>
bool TakeRuns(const uint16_t* frame, uint16_t* kept, ptrdiff_t start, ptrdiff_t step, int runs, int length) {
    const size_t bytes = (FixedLength > 0 ? FixedLength : length) * sizeof(uint16_t);
    const int first = FirstChangedRun<FixedLength>(frame, kept, start, step, runs, bytes);
    if (first == runs) {
        return false;
    }
    if (step * static_cast<ptrdiff_t>(sizeof(uint16_t)) == static_cast<ptrdiff_t>(bytes)) {
        // Runs side by side (rows of a packed frame) are copied in one go: a copy of one row's
        // size known here would be a string instruction whose start-up costs more than the row.
        std::memcpy(kept + start + first * step, frame + start + first * step, (runs - first) * bytes);
        return true;
    }
    for (int i = first; i < runs; ++i) {
        std::memcpy(kept + start + i * step, frame + start + i * step, bytes);
    }
    return true;
}

}  // namespace

const std::vector<FrameChanges::Rows>& FrameChanges::Take(const ScreenFrame& frame) {
    changed.clear();
    const bool sixteenBits = frame.format == ScreenFrame::Format::Rgb565 || frame.format == ScreenFrame::Format::Rgb555;
    // Bands of rows are compared: in the usual layout each row of a band is a run, in the rotated
    // one, where a column's pixels lie side by side, each column's part of it.
    const ptrdiff_t across = (SCREEN_WIDTH - 1) * frame.xStep;
    const ptrdiff_t down = (SCREEN_HEIGHT - 1) * frame.yStep;
    const ptrdiff_t lowest = std::min<ptrdiff_t>(across, 0) + std::min<ptrdiff_t>(down, 0);
    const size_t span = static_cast<size_t>(std::abs(across) + std::abs(down) + 1);
    // The kept copy spans the frame's memory: a layout with large gaps is taken whole instead.
    const bool comparable = !frame.Empty() && sixteenBits &&
                            (frame.RowsAreRuns() || frame.yStep == 1 || frame.yStep == -1) && span <= MAX_KEPT_SPAN;
    if (!comparable) {
        changed.push_back({0, SCREEN_HEIGHT});
        lastFormat = ScreenFrame::Format::None;
        return changed;
    }
    if (lastFormat != frame.format || lastXStep != frame.xStep || lastYStep != frame.yStep ||
        lastFrame.size() != span) {
        // A new layout: everything is taken.
        lastFrame.assign(span, 0);
        keptOrigin = -lowest;
        lastFormat = ScreenFrame::Format::None;
    }
    const bool compare = lastFormat != ScreenFrame::Format::None;
    int runStart = -1;
    for (int top = 0; top < SCREEN_HEIGHT; top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, SCREEN_HEIGHT - top);
        const bool differs = TakeBand(frame, top, rows) || !compare;
        if (differs && runStart < 0) {
            runStart = top;
        } else if (!differs && runStart >= 0) {
            changed.push_back({runStart, top - runStart});
            runStart = -1;
        }
    }
    if (runStart >= 0) {
        changed.push_back({runStart, SCREEN_HEIGHT - runStart});
    }
    lastFormat = frame.format;
    lastXStep = frame.xStep;
    lastYStep = frame.yStep;
    return changed;
}

bool FrameChanges::TakeBand(const ScreenFrame& frame, int top, int rows) {
    const auto* origin = static_cast<const uint16_t*>(frame.origin);
    uint16_t* kept = lastFrame.data() + keptOrigin;
    if (frame.RowsAreRuns()) {
        return TakeRuns(origin, kept, top * frame.yStep, frame.yStep, rows, SCREEN_WIDTH);
    }
    // Each column's pixels of these rows are one run, from its lowest address (a column may run
    // upwards in memory).
    const ptrdiff_t start = frame.yStep > 0 ? top : -(top + rows - 1);
    if (rows == BAND_ROWS) {
        // A whole band, the usual case: runs of a size known here compare and copy inline
        // rather than through a library call for every 16 bytes.
        return TakeRuns<BAND_ROWS>(origin, kept, start, frame.xStep, SCREEN_WIDTH, BAND_ROWS);
    }
    return TakeRuns(origin, kept, start, frame.xStep, SCREEN_WIDTH, rows);
}
