#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "core/capture/TextCapture.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune::testing {

// Where a case points, in the fixture's (top-left-origin) terms.
struct At {
    std::string id;                    // the centre of this element...
    std::optional<std::size_t> index;  // ...or of this character of it
    std::optional<Point> point;        // or this point

    static At center(std::string id) { return {std::move(id), std::nullopt, std::nullopt}; }
    static At character(std::string id, std::size_t i) { return {std::move(id), i, std::nullopt}; }
    static At point_(double x, double y) { return {{}, std::nullopt, Point{x, y}}; }

    Point resolve(const sim::SimDesktop& desktop) const {
        if (point) return *point;
        return index ? desktop.pointForIndex(id, *index) : desktop.centerOf(id);
    }
};

inline std::unique_ptr<sim::SimDesktop> freshFixture(const std::string& name) {
    return sim::SimDesktop::fromFile(sim::fixturePath("desktop/" + name));
}

}  // namespace tralune::testing

namespace tralune {
inline void PrintTo(const CaptureResult& r, std::ostream* os) {
    *os << r.description();
}
}  // namespace tralune
