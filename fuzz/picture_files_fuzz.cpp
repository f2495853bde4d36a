// The picture decoders over arbitrary bytes: as a BMP file, a PNG file, an icon file and a bare
// icon image. Whatever they give is a whole picture (its size matches its pixels), an icon's
// entries lie inside its file, and a picture written as PNG reads back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/image_codec.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "picture files: %s\n", what);
    std::abort();
}

void CheckWhole(const ArgbImage& image) {
    if (image.Empty()) {
        if (image.width != 0 || image.height != 0) {
            Fail("an empty picture has a size");
        }
        return;
    }
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        Fail("the size does not match the pixels");
    }
    // Small pictures go through the PNG writer and back.
    if (image.pixels.size() <= 64 * 64) {
        const std::vector<uint8_t> png = EncodePng(image.pixels.data(), image.width, image.height, true);
        const ArgbImage again = DecodePng(png);
        if (again.width != image.width || again.height != image.height || again.pixels != image.pixels) {
            Fail("a picture written as PNG reads back changed");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckWhole(DecodeBmp(bytes));
    CheckWhole(DecodePng(bytes));
    CheckWhole(DecodeIconImage(bytes));
    for (const IconEntry& entry : ReadIconDirectory(bytes)) {
        if (entry.image.data() < data || entry.image.data() + entry.image.size() > data + size) {
            Fail("an icon entry points outside the file");
        }
        CheckWhole(DecodeIconImage(entry.image));
    }
    return 0;
}
