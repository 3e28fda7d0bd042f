#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/capture/TextCapture.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/desktop/DesktopFixture.h"
#include "platform/sim/desktop/DesktopModel.h"
#include "platform/sim/desktop/SimAccessibility.h"
#include "platform/sim/desktop/SimDesktopPorts.h"

namespace tralune::sim {

// A desktop described by a fixture, with the ports the text capture reads it through and the
// controls a test needs: point at things, change them, script the hit test, count calls.
// Points here are top-left-origin, as the accessibility interface has them, unless a name says
// otherwise.
class SimDesktop {
public:
    // One 1440×900 screen, this process (pid 1), and nothing else.
    SimDesktop();
    explicit SimDesktop(const nlohmann::json& fixture);
    static std::unique_ptr<SimDesktop> fromFile(const std::filesystem::path& path);
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    TextCapture::Ports ports() {
        return {accessibility_, windowList_, runningApplications_, sleeper_};
    }
    SimAccessibility& accessibility() { return accessibility_; }
    SimWindowList& windowList() { return windowList_; }
    SimRunningApplications& runningApplications() { return runningApplications_; }
    SimSleeper& sleeper() { return sleeper_; }
    // The fixture's screens, in bottom-left-origin coordinates as the Screens port has them.
    SimScreens& screens() { return screens_; }

    double primaryScreenHeight() const;
    TextCapture::Context context(std::set<std::string, std::less<>> excluded = {}) const;
    Point toBottomLeft(Point topLeft) const;

    Point centerOf(const std::string& id) const;
    // The centre of one character of a text element.
    Point pointForIndex(const std::string& id, std::size_t index) const;
    Rect frameOf(const std::string& id) const;
    std::u16string textOf(const std::string& id) const;

    void setText(const std::string& id, std::u16string text);
    void scrollTo(const std::string& id, std::size_t index);
    // Adds an element below another (an id) and returns its id (generated when empty).
    std::string addElement(const std::string& parentId, SimNode node);
    void setParent(const std::string& id, const std::string& parentId);
    void addChildLink(const std::string& parentId, const std::string& childId);
    void scriptHitTest(HitTestOverride o);

    CallCounts counts() const;
    std::vector<std::string> log() const;
    void setLogging(bool on);
    void resetCounts();
    Duration now() const;

    // Direct access for unusual set-ups; lock model().mutex around it while captures run.
    DesktopModel& model() { return model_; }

private:
    DesktopModel model_;
    SimAccessibility accessibility_{model_};
    SimWindowList windowList_{model_};
    SimRunningApplications runningApplications_{model_};
    SimSleeper sleeper_{model_};
    SimScreens screens_;
};

}  // namespace tralune::sim
