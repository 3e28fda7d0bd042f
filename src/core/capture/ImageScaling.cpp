#include "core/capture/ImageScaling.h"

#include <algorithm>
#include <cmath>

namespace tralune {

PixelSize fittedPixelSize(PixelSize size, int maxPixelSize) {
    const int longer = std::max(size.width, size.height);
    if (maxPixelSize <= 0 || size.width <= 0 || size.height <= 0 || longer <= maxPixelSize) {
        return size;
    }
    const double scale = static_cast<double>(maxPixelSize) / longer;
    const auto shorter = [&](int side) {
        return std::max(1, static_cast<int>(std::lround(side * scale)));
    };
    if (size.width >= size.height) return {maxPixelSize, shorter(size.height)};
    return {shorter(size.width), maxPixelSize};
}

namespace {
struct Tap {
    int source;
    float weight;
};

// For each output index, the source indices it covers and their normalised weights.
std::vector<std::vector<Tap>> coverage(int sourceLength, int outputLength) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outputLength));
    const double step = static_cast<double>(sourceLength) / outputLength;
    for (int o = 0; o < outputLength; ++o) {
        const double begin = o * step;
        const double end = std::min<double>(sourceLength, (o + 1) * step);
        const int first = static_cast<int>(std::floor(begin));
        const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(end)) - 1);
        double total = 0;
        for (int s = first; s <= last; ++s) {
            const double w = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            if (w <= 0) continue;
            taps[static_cast<std::size_t>(o)].push_back({s, static_cast<float>(w)});
            total += w;
        }
        for (auto& t : taps[static_cast<std::size_t>(o)])
            t.weight = static_cast<float>(t.weight / total);
    }
    return taps;
}
}  // namespace

Image scaledImage(const Image& image, PixelSize size) {
    if (!image.isValid() || size.width <= 0 || size.height <= 0) return {};
    if (size == image.size()) return image;
    const auto columns = coverage(image.width, size.width);
    const auto rows = coverage(image.height, size.height);

    // Horizontal pass into floats, then vertical pass into bytes.
    const auto rowFloats = static_cast<std::size_t>(size.width) * 3;
    std::vector<float> narrow(static_cast<std::size_t>(image.height) * rowFloats, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = &image.pixels[static_cast<std::size_t>(y) * image.width * 3];
        float* out = &narrow[static_cast<std::size_t>(y) * rowFloats];
        for (int x = 0; x < size.width; ++x) {
            float r = 0, g = 0, b = 0;
            for (const Tap& t : columns[static_cast<std::size_t>(x)]) {
                const std::uint8_t* p = in + static_cast<std::size_t>(t.source) * 3;
                r += p[0] * t.weight;
                g += p[1] * t.weight;
                b += p[2] * t.weight;
            }
            out[x * 3] = r;
            out[x * 3 + 1] = g;
            out[x * 3 + 2] = b;
        }
    }
    Image result{size.width, size.height, {}};
    result.pixels.resize(static_cast<std::size_t>(size.height) * rowFloats);
    std::vector<float> sum(rowFloats);
    for (int y = 0; y < size.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& t : rows[static_cast<std::size_t>(y)]) {
            const float* in = &narrow[static_cast<std::size_t>(t.source) * rowFloats];
            for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += in[i] * t.weight;
        }
        std::uint8_t* out = &result.pixels[static_cast<std::size_t>(y) * rowFloats];
        for (std::size_t i = 0; i < rowFloats; ++i) {
            out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
        }
    }
    return result;
}

}  // namespace tralune
