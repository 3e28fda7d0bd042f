#pragma once

#include <algorithm>

namespace tralune {

// Points and lengths in screen points (not pixels). Global coordinates have their origin at the
// bottom left of the primary screen with y upward, except where a port says it speaks the
// top-left convention (accessibility, the window list); flipY converts between the two.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    bool operator==(const Rect&) const = default;

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return maxX() - minX(); }
    double height() const { return maxY() - minY(); }
    bool isEmpty() const { return !(width() > 0) || !(height() > 0); }

    // Half-open, as the platform's point-in-rectangle test: the minimum edges belong to the
    // rectangle, the maximum edges do not.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool contains(const Rect& r) const {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    // The shared area; the empty Rect() when they do not overlap (touching edges do not).
    Rect intersection(const Rect& r) const {
        const double x0 = std::max(minX(), r.minX()), x1 = std::min(maxX(), r.maxX());
        const double y0 = std::max(minY(), r.minY()), y1 = std::min(maxY(), r.maxY());
        if (x1 <= x0 || y1 <= y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    bool intersects(const Rect& r) const { return !intersection(r).isEmpty(); }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unite(const Rect& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        const double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        return Rect(x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0);
    }
    // Moves every side inward by dx and dy (negative values grow it); never below zero size.
    Rect insetBy(double dx, double dy) const {
        return Rect(minX() + dx, minY() + dy, std::max(0.0, width() - 2 * dx),
                    std::max(0.0, height() - 2 * dy));
    }
    Rect offsetBy(double dx, double dy) const {
        return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
    }
};

// Converts between top-left-origin and bottom-left-origin global coordinates; the primary
// screen's height is the pivot. Applying it twice gives the input back.
inline Point flipY(Point p, double primaryHeight) {
    return {p.x, primaryHeight - p.y};
}
inline Rect flipY(const Rect& r, double primaryHeight) {
    return Rect(r.minX(), primaryHeight - r.maxY(), r.width(), r.height());
}

}  // namespace tralune
