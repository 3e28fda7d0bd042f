#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/platform/Clock.h"
#include "core/platform/Geometry.h"

namespace tralune {

class PopupModel;
class RegionModel;

// A cubic timing curve from (0, 0) to (1, 1) through two control points.
struct CubicTiming {
    Point c1;
    Point c2;
    bool operator==(const CubicTiming&) const = default;
};

// How the owner wants its panel to behave. Every panel is borderless and never activates the
// application; it can take keyboard focus exactly when it does not ignore the mouse.
struct PanelConfiguration {
    static constexpr int kFloatingLevel = 3;
    static constexpr int kPopUpMenuLevel = 101;

    int level = kFloatingLevel;
    bool hasShadow = false;
    bool ignoresMouseEvents = false;
    // On every workspace, transient, left out of window cycling, beside full-screen windows.
    bool joinsAllSpaces = true;

    bool canBecomeKey() const { return !ignoresMouseEvents; }
    bool operator==(const PanelConfiguration&) const = default;

    static PanelConfiguration popup() { return {kPopUpMenuLevel, true, false, true}; }
    static PanelConfiguration outline() { return {kFloatingLevel, false, true, true}; }
    static PanelConfiguration regionOverlay() { return {kPopUpMenuLevel, false, false, true}; }
};

// Port: one floating panel as the desktop shows it. Frames are in global bottom-left-origin
// points. Created once by its owner and ordered in and out, never closed.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    // `redisplay`: draw the new frame at once rather than with the next repaint.
    virtual void setFrame(Rect frame, bool redisplay) = 0;
    virtual Rect frame() const = 0;
    // Ordered in (on screen), whatever its opacity.
    virtual bool isVisible() const = 0;
    // When not visible: opacity 0 and ordered to the front whichever application is active.
    // Then the opacity moves to 1 over `duration` (from where it is), along `timing` or the
    // platform's default curve. A fade-in stops a fade-out in progress.
    virtual void fadeIn(Duration duration, std::optional<CubicTiming> timing) = 0;
    // The opacity moves to 0 over `duration`; then `completion` runs on the main queue (also
    // when a later fade stopped this one). The panel stays ordered in: the completion decides.
    // The completion may hold the panel; the surface lets go of it once it ran.
    virtual void fadeOut(Duration duration, std::function<void()> completion) = 0;
    virtual void orderOut() = 0;
    // Takes the keyboard focus (panels that can become key).
    virtual void makeKey() = 0;
};

// What the outline panel draws, in the panel's own coordinates.
struct OutlineShape {
    Rect layerFrame;  // the whole panel
    Rect path;        // a rounded rectangle, 1 point inside the panel's edge
    double cornerRadius = 5;
    double fillAccentAlpha = 0.06;  // of the system accent colour; the stroke is opaque accent
    double lineWidth = 1.5;
    bool operator==(const OutlineShape&) const = default;
};

class OutlineSurface : public PanelSurface {
public:
    // Replaces the drawn shape at once, without animation.
    virtual void drawOutline(const OutlineShape& shape) = 0;
};

class RegionOverlaySurface : public PanelSurface {
public:
    // Shows the crosshair pointer over the whole desktop while pushed.
    virtual void pushCrosshairCursor() = 0;
    virtual void popCursor() = 0;
};

// Port: makes the panels of the popup, the outline and the region overlay. Each panel draws its
// model, which outlives it, and reports the user's input to the model's callbacks.
class PanelFactory {
public:
    virtual ~PanelFactory() = default;
    virtual std::unique_ptr<PanelSurface> makePopupPanel(PopupModel& model,
                                                         const PanelConfiguration& config) = 0;
    virtual std::unique_ptr<OutlineSurface> makeOutlinePanel(const PanelConfiguration& config) = 0;
    virtual std::unique_ptr<RegionOverlaySurface> makeRegionOverlayPanel(
        RegionModel& model, const PanelConfiguration& config) = 0;
};

}  // namespace tralune
