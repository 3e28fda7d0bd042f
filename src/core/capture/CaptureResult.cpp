#include "core/capture/CaptureResult.h"

#include <sstream>

namespace tralune {
namespace {

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << " x " << r.height() << ")";
    return s.str();
}

}  // namespace

std::string CaptureResult::description() const {
    switch (kind()) {
        case Kind::text: {
            auto* t = capturedText();
            return "text(\"" + t->text + "\" at " + describe(t->bounds) + " in " +
                   t->appName.value_or("?") + ")";
        }
        case Kind::noText:
            return image() ? "noText(image: " + describe(*image()) + ")" : "noText(image: none)";
        case Kind::ignored:
            return "ignored";
    }
    return "?";
}

}  // namespace tralune
