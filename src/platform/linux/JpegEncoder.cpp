#include "platform/linux/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/capture/ImageScaling.h"
#include "core/runtime/Log.h"

namespace tralune::linux_desktop {

namespace {
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
}  // namespace

std::optional<Bytes> JpegEncoder::encodeJpeg(const Image& image, double quality, int maxPixelSize) {
    if (!image.isValid() || !(quality >= 0 && quality <= 1)) return std::nullopt;
    const PixelSize size = fittedPixelSize(image.size(), maxPixelSize);
    Image scaled;
    const Image* source = &image;
    if (size != image.size()) {
        scaled = scaledImage(image, size);
        source = &scaled;
    }

    std::unique_ptr<void, HandleCloser> handle(tjInitCompress());
    if (!handle) return std::nullopt;
    unsigned char* out = nullptr;
    unsigned long length = 0;
    // libjpeg's quality scale is 1 to 100; 0.85 is 85.
    const int percent = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    const int status = tjCompress2(handle.get(), source->pixels.data(), source->width,
                                   source->width * 3, source->height, TJPF_RGB, &out, &length,
                                   TJSAMP_420, percent, TJFLAG_ACCURATEDCT);
    std::unique_ptr<unsigned char, BufferFree> buffer(out);
    if (status != 0 || !out) {
        Logger("capture").error(std::string("JPEG encoding failed: ") +
                                tjGetErrorStr2(handle.get()));
        return std::nullopt;
    }
    return Bytes(out, out + length);
}

}  // namespace tralune::linux_desktop
