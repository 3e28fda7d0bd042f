#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tralune {

// A size in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// An uncompressed picture: 8-bit RGB, three bytes per pixel, rows from the top, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    PixelSize size() const { return {width, height}; }
    bool isValid() const {
        return width > 0 && height > 0 &&
               pixels.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
};

}  // namespace tralune
