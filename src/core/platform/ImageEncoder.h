#pragma once

#include <optional>

#include "core/platform/DefaultsStorage.h"
#include "core/platform/Image.h"

namespace tralune {

// Port: compresses pictures.
class ImageEncoder {
public:
    virtual ~ImageEncoder() = default;
    // JPEG at `quality` (0 to 1). A picture whose longer side exceeds `maxPixelSize` is scaled
    // down proportionally first (see fittedPixelSize); a smaller one is never scaled up.
    // nullopt when it cannot be encoded.
    virtual std::optional<Bytes> encodeJpeg(const Image& image, double quality,
                                            int maxPixelSize) = 0;
};

class UnavailableImageEncoder final : public ImageEncoder {
public:
    std::optional<Bytes> encodeJpeg(const Image&, double, int) override { return std::nullopt; }
};

}  // namespace tralune
