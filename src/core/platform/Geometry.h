#pragma once

#include <algorithm>

namespace tralune {

// Global screen coordinates: points, origin at the bottom left of the primary screen, y upward.
// Conversions to top-left-origin spaces happen only at the boundaries that need them.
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
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }

    // Half-open: the left and bottom edges belong to the rectangle, the right and top edges do
    // not, so a point on the seam between two screens belongs to exactly one of them.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    // The common area; an empty rectangle when they do not overlap.
    Rect intersection(const Rect& other) const {
        const double x0 = std::max(minX(), other.minX());
        const double y0 = std::max(minY(), other.minY());
        const double x1 = std::min(maxX(), other.maxX());
        const double y1 = std::min(maxY(), other.maxY());
        if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace tralune
