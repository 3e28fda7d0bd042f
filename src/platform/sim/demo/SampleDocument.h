#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/platform/Geometry.h"
#include "platform/sim/demo/DemoTour.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune::sim {

// What a window of the simulated desktop shows, for drawing it on a real screen: its title, the
// visible lines of its text views and its pictures, all at their top-left-origin global frames.
struct SampleDocument {
    struct Line {
        std::u16string text;  // without its line break
        Rect frame;
    };
    struct Picture {
        std::string description;
        Rect frame;
    };
    std::string title;
    Rect frame;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
};

// The demo's desktop (fixture "desktop/demo.json") on the given screens (top-left-origin global
// frames; the first is the primary screen).
std::unique_ptr<SimDesktop> demoDesktop(const std::vector<Rect>& screens);
inline constexpr const char* kDemoWindow = "notes.window";

// The window element's title, frame, text lines and pictures.
SampleDocument sampleDocument(SimDesktop& desktop, const std::string& windowId = kDemoWindow);

// Where the tour points on the demo's desktop (bottom-left origin).
DemoTargets demoTargets(SimDesktop& desktop);

}  // namespace tralune::sim
