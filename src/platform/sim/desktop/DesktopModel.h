#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/platform/Accessibility.h"
#include "core/platform/WindowList.h"
#include "platform/sim/desktop/TextLayout.h"

namespace tralune::sim {

// How an application answers the request to expose its full accessibility tree.
enum class ManualAccessibility { accept, refuse, timeout };

struct SimApplication {
    ProcessID pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    // False for a process that owns windows but has no running-application record.
    bool listed = true;
    ManualAccessibility manualAccessibility = ManualAccessibility::accept;
    // Every call into a hung application times out.
    bool hung = false;
    int root = -1;  // its application element
};

// One element of an application's tree. Indices refer to DesktopModel::nodes.
struct SimNode {
    std::string id;
    ProcessID pid = 0;
    int parent = -1;
    std::vector<int> children;
    std::optional<std::string> role, subrole;
    std::optional<Rect> frame;
    std::optional<std::u16string> value, title, description;
    std::optional<TextLayout> text;
    // Web content: this element and everything below it answer the text-marker queries.
    bool web = false;
    // An element of web content that does not answer them itself.
    bool refusesMarkers = false;
    // The automatic hit test stops here instead of going deeper.
    bool opaqueToHitTest = false;
    // The index "AXRangeForPosition" answers where no line is.
    std::int64_t missIndex = -1;
    bool timesOut = false;
    std::set<std::string, std::less<>> timeouts, failures;
    // Attribute answers given outright (wrong types, strange values).
    std::map<std::string, AXValue, std::less<>> attributes;
    std::optional<int> parentOverride;  // -2: no parent
    std::optional<int> windowOverride;  // -2: no window
};

struct SimWindow {
    WindowInfo info;
    int element = -1;  // the window element the automatic hit test descends from
    // Part of the desktop itself (icons, wallpaper): hit-tested, but not in the window list.
    bool desktopElement = false;
};

// A scripted hit-test answer: while virtual time is in [from, until) and the point is in the
// area, the hit test answers the element (or nothing when element is -1).
struct HitTestOverride {
    Duration from{0};
    std::optional<Duration> until;
    std::optional<Rect> area;
    int element = -1;
};

// How often each port was called since the last reset.
struct CallCounts {
    int hitTests = 0;
    int pidReads = 0;
    int sets = 0;
    int windowLists = 0;
    int applicationLookups = 0;
    int sleeps = 0;
    int timeouts = 0;
    std::map<std::string, int, std::less<>> reads;          // by attribute
    std::map<std::string, int, std::less<>> parameterized;  // by parameterised attribute
    std::int64_t longestStringRange = 0;                    // units asked of "AXStringForRange"

    int readsOf(std::string_view name) const;
    int parameterizedOf(std::string_view name) const;
    // Every call that would cross into another process.
    int crossProcessCalls() const;
};

// The whole simulated desktop: screens, applications, their trees and windows, and time.
// Callers lock `mutex` around every use.
struct DesktopModel {
    std::vector<Rect> screens;  // top-left origin; the first is the primary screen
    ProcessID ownPid = 1;
    std::vector<SimApplication> applications;
    std::vector<SimNode> nodes;
    std::vector<SimWindow> windows;  // front to back
    std::vector<HitTestOverride> hitTests;
    std::unordered_map<std::string, int> ids;

    Duration now{0};
    Duration messagingTimeout = std::chrono::milliseconds(400);
    CallCounts counts;
    std::vector<std::string> log;  // parameterised calls, as "name id parameter"
    bool logging = true;
    mutable std::recursive_mutex mutex;

    SimApplication* application(ProcessID pid);
    // The node with that id; throws std::out_of_range naming it when there is none.
    int node(const std::string& id) const;
    // Adds an application (with its application element) and returns its index.
    std::size_t addApplication(SimApplication app);
    // Adds an element under a parent node (or the application element when parent is -1).
    int addNode(SimNode node, ProcessID pid, int parent);
    // The element the hit test answers at a point, now.
    std::optional<int> hitTest(Point p) const;
    // AXWindow: the nearest window element at or above a node.
    std::optional<int> windowOf(int node) const;
    std::optional<int> parentOf(int node) const;
    // The nearest node at or above that starts web content, if any.
    std::optional<int> webRoot(int node) const;
    void advance(Duration d) { now += d; }
};

}  // namespace tralune::sim
