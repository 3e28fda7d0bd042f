#pragma once

#include "core/platform/ImageEncoder.h"

namespace tralune::linux_desktop {

// JPEG through libjpeg-turbo. Larger pictures are first scaled down with the core's
// area-averaging filter; smaller ones are encoded at their own size.
class JpegEncoder final : public ImageEncoder {
public:
    std::optional<Bytes> encodeJpeg(const Image& image, double quality, int maxPixelSize) override;
};

}  // namespace tralune::linux_desktop
