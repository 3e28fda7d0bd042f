#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/Clock.h"
#include "core/platform/Geometry.h"
#include "core/runtime/MainQueue.h"

namespace tralune::sim {

class SimulatedInput;

// One step of the demo: what the simulated user does, how long the desktop is then left alone,
// and the name of the picture taken at the end of that wait (none: no picture). When `ready` is
// given, the picture also waits until it holds (looked at every 100 ms, for at most 10 s more),
// so that a slow machine still shows each step as it is meant.
struct DemoStep {
    std::string shot;
    std::function<void()> action;
    Duration wait{0};
    std::function<bool()> ready = {};
};

// Plays steps one after another on the main queue. Pictures are numbered in the order they are
// taken: "01-sample-document", "02-popup-skeleton", …
class DemoTour {
public:
    using Snapshot = std::function<void(const std::string& numberedName)>;

    DemoTour(MainQueue& main, std::vector<DemoStep> steps);

    // Starts at the first step; `finished` runs once after the last one.
    void start(Snapshot snapshot, std::function<void()> finished);
    bool running() const { return next_ > 0 && next_ <= steps_.size() && !done_; }

    // The picture names in the order they will be taken.
    std::vector<std::string> shotNames() const;
    static std::string numbered(std::size_t number, const std::string& name);

    static constexpr Duration kReadyPoll = std::chrono::milliseconds(100);
    static constexpr Duration kReadyLimit = std::chrono::seconds(10);

private:
    void runStep();
    void finishStep(const DemoStep& step, Duration waited);

    MainQueue& main_;
    std::vector<DemoStep> steps_;
    std::size_t next_ = 0;
    std::size_t shots_ = 0;
    bool done_ = false;
    Snapshot snapshot_;
    std::function<void()> finished_;
    ScopedTimer timer_;
};

// What the tour asks the application before it takes a picture.
struct DemoProbes {
    std::function<bool()> popupShown;
    std::function<bool()> translationDone;  // the popup's text has fully arrived
    std::function<bool()> regionShown;
};

// Where the tour points, in global bottom-left-origin points.
struct DemoTargets {
    Point paragraph;         // a word of the paragraph translated first
    Point image;             // the picture the screenshot gesture fits its selection to
    Point away;              // somewhere without text, where the pointer rests at the end
    double holdDelay = 0.3;  // seconds
};

// The tour over the sample document: the hold over a paragraph (outline, popup, skeleton,
// streamed text), Tab to the next language, ⌘C, Esc; the screenshot gesture with its fitted
// selection, Return and the image's translation; then the status item's menu, opened and
// closed by the given actions. `firstPiece` is how long the provider keeps the popup waiting
// before its first piece, `streamed` how long the rest of a translation takes.
std::vector<DemoStep> demoTourSteps(SimulatedInput& input, const DemoTargets& targets,
                                    const DemoProbes& probes, Duration firstPiece,
                                    Duration streamed, std::function<void()> openStatusMenu,
                                    std::function<void()> closeStatusMenu);

}  // namespace tralune::sim
