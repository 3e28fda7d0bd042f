#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/platform/Accessibility.h"
#include "core/platform/WindowList.h"
#include "platform/linux/AtspiCaptureCache.h"
#include "platform/linux/AtspiHitTest.h"
#include "platform/linux/AtspiSession.h"
#include "platform/linux/AtspiTextQueries.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// The accessibility port over AT-SPI (libatspi). Elements are AT-SPI accessible objects; their
// roles, attributes and text queries are answered under the names the capture uses (see
// docs/linux-desktop.md, "Accessibility over AT-SPI"). Callable from any thread; calls are
// serialised, and each call into another application is bounded by the messaging timeout.
class AtspiAccessibility final : public Accessibility {
public:
    // `windows` says which process owns the topmost window at a point (AT-SPI cannot).
    // `rootOrigin` gives the root-window pixel of the port's origin, the primary monitor's top-left
    // corner; none means (0, 0). It is asked once per hit test.
    explicit AtspiAccessibility(WindowList& windows, std::function<Point()> rootOrigin = {});
    ~AtspiAccessibility() override;

    // The accessibility bus is switched on (`org.a11y.Status` `IsEnabled`) and the other
    // conditions, if any, hold: reading paragraphs is useless when input cannot be watched.
    bool isTrusted() override;
    void setAlsoRequired(std::function<bool()> condition) { alsoRequired_ = std::move(condition); }
    void setMessagingTimeout(Duration timeout) override;
    AXReply elementAtPosition(Point point) override;
    std::optional<ProcessID> processID(const AXElement& element) override;
    AXReply attribute(const AXElement& element, std::string_view name) override;
    AXReply parameterizedAttribute(const AXElement& element, std::string_view name,
                                   const AXValue& parameter) override;
    AXElement applicationElement(ProcessID pid) override;
    // Only "AXManualAccessibility" is accepted: AT-SPI trees are complete without asking, so the
    // request succeeds and changes nothing.
    AXError setAttribute(const AXElement& element, std::string_view name,
                         const AXValue& value) override;
    bool isSameElement(const AXElement& a, const AXElement& b) override;

    // Calls made into libatspi that may reach another process, since the process started.
    std::uint64_t callCount() const { return session_->callCount(); }

    // More children than this are not listed.
    static constexpr int kMaxChildren = 2000;
    // Elements looked at when searching an application for its focused element.
    static constexpr int kFocusSearchBudget = 500;

private:
    AXElement wrap(AtspiRef ref) const;
    AXReply read(AtspiAccessible* accessible, std::string_view name);
    AXReply extents(AtspiAccessible* accessible, std::string_view name);
    AXReply children(AtspiAccessible* accessible);
    AXReply parent(AtspiAccessible* accessible);
    bool isDesktop(AtspiAccessible* accessible);
    AXReply window(AtspiAccessible* accessible);
    AXReply focusedElement(AtspiAccessible* accessible);
    AXReply state(AtspiAccessible* accessible, int state);
    AXReply numericValue(AtspiAccessible* accessible);

    std::shared_ptr<AtspiSession> session_;
    WindowList& windows_;
    std::function<Point()> rootOrigin_;
    std::function<bool()> alsoRequired_;
    Point origin_;
    AtspiCaptureCache cache_;
    AtspiHitTest hitTest_;
    AtspiTextQueries texts_;
    AtspiRef desktop_;  // above the applications; no element of the port
};

// The root-window pixel of the primary monitor's top-left corner, read under the connection's
// lock (the capture thread asks while the GUI thread may use the same connection).
std::function<Point()> x11RootOrigin(X11Connection& connection);

}  // namespace tralune::linux_desktop
