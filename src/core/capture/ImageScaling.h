#pragma once

#include "core/platform/Image.h"

namespace tralune {

// The size of a picture scaled down proportionally so that its longer side is at most
// `maxPixelSize`: the longer side becomes exactly that, the shorter is rounded (at least 1).
// A picture that already fits keeps its size: nothing is ever scaled up.
PixelSize fittedPixelSize(PixelSize size, int maxPixelSize);

// A smaller copy of `image` at `size`. Every output pixel is the average of the source area it
// covers, fractional pixels weighted by how much of them it covers: no aliasing from skipped
// pixels, and a flat area stays exactly flat.
Image scaledImage(const Image& image, PixelSize size);

}  // namespace tralune
