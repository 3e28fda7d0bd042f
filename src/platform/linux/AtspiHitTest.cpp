#include "platform/linux/AtspiHitTest.h"

#include <atspi/atspi.h>

#include <optional>
#include <vector>

namespace tralune::linux_desktop {
namespace {

struct Extents {
    int x, y, width, height;
    bool contains(int px, int py) const {
        return width > 0 && height > 0 && px >= x && py >= y && px < x + width && py < y + height;
    }
    long long area() const { return static_cast<long long>(width) * height; }
};

std::optional<Extents> extentsOf(AtspiSession& session, AtspiAccessible* accessible) {
    session.countInterfaceLookup(accessible);
    AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
    if (!component) return std::nullopt;
    GError* error = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    session.countCall();
    g_object_unref(component);
    if (takeAtspiError(error) != AXError::none || !rect) {
        if (rect) g_free(rect);
        return std::nullopt;
    }
    Extents e{rect->x, rect->y, rect->width, rect->height};
    g_free(rect);
    return e;
}

bool hasText(AtspiSession& session, AtspiAccessible* accessible) {
    session.countInterfaceLookup(accessible);
    AtspiText* text = atspi_accessible_get_text_iface(accessible);
    if (!text) return false;
    g_object_unref(text);
    return true;
}

}  // namespace

bool atspiContains(AtspiSession& session, AtspiAccessible* accessible, int x, int y) {
    auto e = extentsOf(session, accessible);
    return e && e->contains(x, y);
}

AtspiRef AtspiHitTest::findApplication(ProcessID pid) {
    AtspiRef desktop(session_, atspi_get_desktop(0));
    if (!desktop) return {};
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(desktop.get(), &error);
    session_->countCall();
    if (takeAtspiError(error) != AXError::none) return {};
    for (int i = 0; i < count; ++i) {
        AtspiRef app(session_, atspi_accessible_get_child_at_index(desktop.get(), i, &error));
        session_->countCall();
        if (takeAtspiError(error) != AXError::none || !app) continue;
        const guint appPid = atspi_accessible_get_process_id(app.get(), &error);
        session_->countCall();
        if (takeAtspiError(error) != AXError::none) continue;
        if (static_cast<ProcessID>(appPid) == pid) return app;
    }
    return {};
}

bool AtspiHitTest::isHung(ProcessID pid) {
    auto it = hungUntil_.find(pid);
    if (it == hungUntil_.end()) return false;
    if (std::chrono::steady_clock::now() < it->second) return true;
    hungUntil_.erase(it);
    return false;
}

void AtspiHitTest::noteFailure(ProcessID pid, AXError error) {
    if (error == AXError::cannotComplete)
        hungUntil_[pid] = std::chrono::steady_clock::now() + kHungPause;
}

AtspiRef AtspiHitTest::application(ProcessID pid) {
    if (isHung(pid)) return {};
    if (auto it = applications_.find(pid); it != applications_.end()) {
        // A process that left the bus (or a new one with a recycled id) fails to answer this.
        GError* error = nullptr;
        const guint known = atspi_accessible_get_process_id(it->second.get(), &error);
        session_->countCall();
        if (takeAtspiError(error) == AXError::none && static_cast<ProcessID>(known) == pid) {
            AXError roleError;
            if (cache_.role(it->second.get(), roleError) == ATSPI_ROLE_APPLICATION)
                return it->second.share();
            noteFailure(pid, roleError);
            if (roleError == AXError::cannotComplete) return {};
        }
        applications_.erase(it);
    }
    auto app = findApplication(pid);
    if (app) applications_[pid] = app.share();
    return app;
}

AtspiRef AtspiHitTest::windowAt(ProcessID pid, const AtspiRef& app, int x, int y) {
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(app.get(), &error);
    session_->countCall();
    if (auto e = takeAtspiError(error); e != AXError::none) {
        noteFailure(pid, e);
        return {};
    }

    struct Candidate {
        AtspiRef window;
        Extents extents;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < count && i < kMaxWindows; ++i) {
        AtspiRef window(session_, atspi_accessible_get_child_at_index(app.get(), i, &error));
        session_->countCall();
        if (takeAtspiError(error) != AXError::none || !window) continue;
        auto e = extentsOf(*session_, window.get());
        if (e && e->contains(x, y)) candidates.push_back({std::move(window), *e});
    }
    if (candidates.size() <= 1)
        return candidates.empty() ? AtspiRef() : std::move(candidates[0].window);

    // Several windows of one application overlap here and AT-SPI cannot tell which is on top:
    // the active one is, else the smallest (a dialog over its main window).
    for (auto& c : candidates) {
        AtspiStateSet* states = atspi_accessible_get_state_set(c.window.get());
        session_->countCall();
        const bool active = states && atspi_state_set_contains(states, ATSPI_STATE_ACTIVE);
        if (states) g_object_unref(states);
        if (active) return std::move(c.window);
    }
    Candidate* smallest = &candidates[0];
    for (auto& c : candidates)
        if (c.extents.area() < smallest->extents.area()) smallest = &c;
    return std::move(smallest->window);
}

AtspiRef AtspiHitTest::elementAt(ProcessID pid, int x, int y) {
    auto app = application(pid);
    if (!app) return {};
    AtspiRef current = windowAt(pid, app, x, y);
    if (!current) return {};

    for (int depth = 0; depth < kMaxDepth; ++depth) {
        session_->countInterfaceLookup(current.get());
        AtspiComponent* component = atspi_accessible_get_component_iface(current.get());
        if (!component) break;
        GError* error = nullptr;
        AtspiRef deeper(session_, atspi_component_get_accessible_at_point(
                                      component, x, y, ATSPI_COORD_TYPE_SCREEN, &error));
        session_->countCall();
        g_object_unref(component);
        if (takeAtspiError(error) != AXError::none || !deeper || deeper.get() == current.get())
            break;
        current = std::move(deeper);
    }

    if (!hasText(*session_, current.get())) {
        AXError error;
        AtspiRef parent = cache_.parent(current.get(), error);
        if (parent && hasText(*session_, parent.get()) &&
            atspiContains(*session_, parent.get(), x, y))
            return parent;
    }
    return current;
}

}  // namespace tralune::linux_desktop
