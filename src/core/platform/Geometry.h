#pragma once

#include <algorithm>

namespace tralune {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle with a non-negative size; which way y grows depends on the coordinate space.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    // Half-open on the far edges, like the desktop's own hit tests.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    Rect insetBy(double dx, double dy) const {
        return Rect(origin.x + dx, origin.y + dy, std::max(0.0, size.width - 2 * dx),
                    std::max(0.0, size.height - 2 * dy));
    }
    // Empty (at the origin) when they do not overlap.
    Rect intersection(const Rect& other) const {
        double x0 = std::max(minX(), other.minX()), y0 = std::max(minY(), other.minY());
        double x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
        if (x1 <= x0 || y1 <= y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Rect unite(const Rect& other) const {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        double x0 = std::min(minX(), other.minX()), y0 = std::min(minY(), other.minY());
        double x1 = std::max(maxX(), other.maxX()), y1 = std::max(maxY(), other.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tralune
