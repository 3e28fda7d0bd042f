#include "platform/sim/desktop/DesktopModel.h"

#include <stdexcept>

#include "core/capture/Utf16Text.h"

namespace tralune::sim {
namespace {

// Deeper than this the automatic hit test gives up: trees may be cyclic on purpose.
constexpr int kMaxHitDepth = 100000;

}  // namespace

int CallCounts::readsOf(std::string_view name) const {
    auto it = reads.find(name);
    return it == reads.end() ? 0 : it->second;
}

int CallCounts::parameterizedOf(std::string_view name) const {
    auto it = parameterized.find(name);
    return it == parameterized.end() ? 0 : it->second;
}

int CallCounts::crossProcessCalls() const {
    int total = hitTests + sets;
    for (auto& [name, n] : reads) total += n;
    for (auto& [name, n] : parameterized) total += n;
    return total;
}

SimApplication* DesktopModel::application(ProcessID pid) {
    for (auto& app : applications)
        if (app.pid == pid) return &app;
    return nullptr;
}

int DesktopModel::node(const std::string& id) const {
    auto it = ids.find(id);
    if (it == ids.end()) throw std::out_of_range("no element with id \"" + id + "\"");
    return it->second;
}

std::size_t DesktopModel::addApplication(SimApplication app) {
    SimNode root;
    root.id = "app:" + std::to_string(app.pid);
    root.role = "AXApplication";
    if (app.name) root.title = toUtf16(*app.name);
    root.pid = app.pid;
    app.root = int(nodes.size());
    ids[root.id] = app.root;
    nodes.push_back(std::move(root));
    applications.push_back(std::move(app));
    return applications.size() - 1;
}

int DesktopModel::addNode(SimNode n, ProcessID pid, int parent) {
    if (parent < 0) {
        auto* app = application(pid);
        if (!app) throw std::invalid_argument("no application with pid " + std::to_string(pid));
        parent = app->root;
    }
    n.pid = pid;
    n.parent = parent;
    int index = int(nodes.size());
    if (!n.id.empty()) {
        if (ids.contains(n.id))
            throw std::invalid_argument("duplicate element id \"" + n.id + "\"");
        ids[n.id] = index;
    }
    nodes.push_back(std::move(n));
    nodes[parent].children.push_back(index);
    return index;
}

std::optional<int> DesktopModel::hitTest(Point p) const {
    for (auto& o : hitTests) {
        if (now < o.from || (o.until && now >= *o.until)) continue;
        if (o.area && !o.area->contains(p)) continue;
        if (o.element < 0) return std::nullopt;
        return o.element;
    }
    for (auto& w : windows) {
        if (!w.info.bounds || !w.info.bounds->contains(p)) continue;
        if (w.element < 0) return std::nullopt;
        int current = w.element;
        for (int depth = 0; depth < kMaxHitDepth && !nodes[current].opaqueToHitTest; ++depth) {
            int next = -1;
            auto& children = nodes[current].children;
            // The last child is drawn on top.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                auto& f = nodes[*it].frame;
                if (f && f->contains(p)) {
                    next = *it;
                    break;
                }
            }
            if (next < 0) break;
            current = next;
        }
        return current;
    }
    return std::nullopt;
}

std::optional<int> DesktopModel::parentOf(int n) const {
    auto& node = nodes[n];
    if (node.parentOverride) {
        if (*node.parentOverride < 0) return std::nullopt;
        return *node.parentOverride;
    }
    if (node.parent < 0) return std::nullopt;
    return node.parent;
}

std::optional<int> DesktopModel::windowOf(int n) const {
    if (nodes[n].windowOverride) {
        if (*nodes[n].windowOverride < 0) return std::nullopt;
        return *nodes[n].windowOverride;
    }
    // The real tree, not overridden parents: windows are known to the application itself.
    for (int current = n, depth = 0; current >= 0 && depth < kMaxHitDepth;
         current = nodes[current].parent, ++depth)
        if (nodes[current].role == "AXWindow") return current;
    return std::nullopt;
}

std::optional<int> DesktopModel::webRoot(int n) const {
    for (int current = n, depth = 0; current >= 0 && depth < kMaxHitDepth;
         current = nodes[current].parent, ++depth)
        if (nodes[current].web) return current;
    return std::nullopt;
}

}  // namespace tralune::sim
