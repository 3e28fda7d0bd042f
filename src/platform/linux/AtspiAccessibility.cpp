#include "platform/linux/AtspiAccessibility.h"

#include <atspi/atspi.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <deque>

#include "core/capture/AXNames.h"
#include "core/capture/Utf16Text.h"
#include "platform/linux/AtspiBusStatus.h"
#include "platform/linux/AtspiMapping.h"
#include "platform/linux/X11Screens.h"

namespace tralune::linux_desktop {
namespace {

// Names the capture does not use but the port answers, as the accessibility interface calls them.
constexpr std::string_view kFrame = "AXFrame";
constexpr std::string_view kEnabled = "AXEnabled";
constexpr std::string_view kFocused = "AXFocused";
constexpr std::string_view kFocusedElement = "AXFocusedUIElement";
constexpr std::string_view kSelectedTextRange = "AXSelectedTextRange";
constexpr std::string_view kVisibleCharacterRange = "AXVisibleCharacterRange";

AtspiAccessible* accessibleOf(const AXElement& element) {
    auto* e = dynamic_cast<const AtspiElement*>(element.get());
    return e ? e->accessible() : nullptr;
}

std::optional<std::u16string> nonEmpty(gchar* utf8) {
    std::optional<std::u16string> out;
    if (utf8 && *utf8) out = toUtf16(utf8);
    g_free(utf8);
    return out;
}

AXReply stringReply(gchar* utf8, GError*& error) {
    if (auto e = takeAtspiError(error); e != AXError::none) {
        g_free(utf8);
        return AXReply::failed(e);
    }
    auto s = nonEmpty(utf8);
    return s ? AXReply::of(*s) : AXReply::failed(AXError::noValue);
}

}  // namespace

std::function<Point()> x11RootOrigin(X11Connection& connection) {
    return [&connection] {
        auto lock = connection.lock();
        return x11PrimaryFrame(connection).origin;
    };
}

AtspiAccessibility::AtspiAccessibility(WindowList& windows, std::function<Point()> rootOrigin)
    : session_(AtspiSession::shared()),
      windows_(windows),
      rootOrigin_(std::move(rootOrigin)),
      cache_(session_),
      hitTest_(session_, cache_),
      texts_(session_, cache_) {}

AtspiAccessibility::~AtspiAccessibility() {
    // The cached objects are dropped under the lock, like every other libatspi reference.
    auto lock = session_->lock();
    texts_.forget();
    cache_.forget();
    desktop_ = AtspiRef();
}

bool AtspiAccessibility::isTrusted() {
    if (alsoRequired_ && !alsoRequired_()) return false;
    return accessibilityBusEnabled().value_or(false);
}

void AtspiAccessibility::setMessagingTimeout(Duration timeout) {
    auto lock = session_->lock();
    if (session_->connect()) session_->setTimeout(timeout);
}

AXElement AtspiAccessibility::wrap(AtspiRef ref) const {
    if (!ref) return nullptr;
    return std::make_shared<AtspiElement>(std::move(ref));
}

AXReply AtspiAccessibility::elementAtPosition(Point point) {
    // The topmost window at the point decides the application; AT-SPI would answer for any
    // window there, covered or not. Windows the pointer passes through (outlines) do not count.
    std::optional<ProcessID> owner;
    bool found = false;
    for (const auto& w : windows_.onScreenWindows()) {
        if (!w.ignoresMouseEvents && w.bounds && w.bounds->contains(point)) {
            owner = w.ownerPID;
            found = true;
            break;
        }
    }
    if (!found || !owner) return AXReply::failed(AXError::noValue);
    if (*owner == getpid())
        return AXReply::of(AXElement(std::make_shared<OwnWindowElement>(*owner)));
    const Point origin = rootOrigin_ ? rootOrigin_() : Point{};

    auto lock = session_->lock();
    if (!session_->connect()) return AXReply::failed(AXError::failure);
    session_->dispatchPendingEvents();
    origin_ = origin;
    texts_.setOrigin(origin);
    texts_.forget();
    cache_.forget();
    auto hit = hitTest_.elementAt(*owner, static_cast<int>(std::floor(point.x + origin.x)),
                                  static_cast<int>(std::floor(point.y + origin.y)));
    if (!hit) return AXReply::failed(AXError::noValue);
    return AXReply::of(wrap(std::move(hit)));
}

std::optional<ProcessID> AtspiAccessibility::processID(const AXElement& element) {
    if (auto* own = dynamic_cast<const OwnWindowElement*>(element.get())) return own->pid();
    auto* accessible = accessibleOf(element);
    if (!accessible) return std::nullopt;
    auto lock = session_->lock();
    GError* error = nullptr;
    const guint pid = atspi_accessible_get_process_id(accessible, &error);
    session_->countCall();
    if (takeAtspiError(error) != AXError::none || pid == 0) return std::nullopt;
    return static_cast<ProcessID>(pid);
}

AXElement AtspiAccessibility::applicationElement(ProcessID pid) {
    auto lock = session_->lock();
    if (!session_->connect()) return nullptr;
    return wrap(hitTest_.application(pid));
}

AXError AtspiAccessibility::setAttribute(const AXElement& element, std::string_view name,
                                         const AXValue& value) {
    if (!accessibleOf(element)) return AXError::invalidElement;
    if (name == ax::kManualAccessibility && value.get<bool>()) return AXError::none;
    return AXError::attributeUnsupported;
}

bool AtspiAccessibility::isSameElement(const AXElement& a, const AXElement& b) {
    auto* x = accessibleOf(a);
    auto* y = accessibleOf(b);
    if (!x || !y) return false;
    if (x == y) return true;
    // libatspi keeps one object per application and path while it is referenced; compare the
    // names anyway, in case an object was made afresh.
    auto lock = session_->lock();
    const auto* ox = reinterpret_cast<const AtspiObject*>(x);
    const auto* oy = reinterpret_cast<const AtspiObject*>(y);
    return ox->app && oy->app && ox->app->bus_name && oy->app->bus_name && ox->path && oy->path &&
           std::strcmp(ox->app->bus_name, oy->app->bus_name) == 0 &&
           std::strcmp(ox->path, oy->path) == 0;
}

AXReply AtspiAccessibility::attribute(const AXElement& element, std::string_view name) {
    auto* accessible = accessibleOf(element);
    if (!accessible) return AXReply::failed(AXError::invalidElement);
    auto lock = session_->lock();
    return read(accessible, name);
}

AXReply AtspiAccessibility::parameterizedAttribute(const AXElement& element, std::string_view name,
                                                   const AXValue& parameter) {
    auto* accessible = accessibleOf(element);
    if (!accessible) return AXReply::failed(AXError::invalidElement);
    auto lock = session_->lock();
    return texts_.query(accessible, name, parameter);
}

AXReply AtspiAccessibility::read(AtspiAccessible* accessible, std::string_view name) {
    GError* error = nullptr;
    if (name == ax::kRole || name == ax::kSubrole) {
        AXError e;
        const auto role = cache_.role(accessible, e);
        if (!role) return AXReply::failed(e);
        gchar* roleName = atspi_role_get_name(static_cast<AtspiRole>(*role));
        const auto names = atspi::axRole(roleName ? roleName : "");
        g_free(roleName);
        const auto chosen = name == ax::kRole ? names.role : names.subrole;
        if (chosen.empty()) return AXReply::failed(AXError::noValue);
        return AXReply::of(std::u16string(chosen.begin(), chosen.end()));
    }
    if (name == ax::kValue) {
        auto text = texts_.text(accessible);
        if (text.error != AXError::attributeUnsupported) return text;
        return numericValue(accessible);
    }
    if (name == ax::kTitle) {
        gchar* s = atspi_accessible_get_name(accessible, &error);
        session_->countCall();
        return stringReply(s, error);
    }
    if (name == ax::kDescription) {
        gchar* s = atspi_accessible_get_description(accessible, &error);
        session_->countCall();
        return stringReply(s, error);
    }
    if (name == ax::kChildren) return children(accessible);
    if (name == ax::kParent) return parent(accessible);
    if (name == ax::kWindow) return window(accessible);
    if (name == ax::kPosition || name == ax::kSize || name == kFrame)
        return extents(accessible, name);
    if (name == ax::kNumberOfCharacters) return texts_.numberOfCharacters(accessible);
    if (name == kSelectedTextRange) return texts_.selectedRange(accessible);
    if (name == kVisibleCharacterRange) return texts_.visibleRange(accessible);
    if (name == kEnabled) return state(accessible, ATSPI_STATE_ENABLED);
    if (name == kFocused) return state(accessible, ATSPI_STATE_FOCUSED);
    if (name == kFocusedElement) return focusedElement(accessible);
    return AXReply::failed(AXError::attributeUnsupported);
}

AXReply AtspiAccessibility::extents(AtspiAccessible* accessible, std::string_view name) {
    session_->countInterfaceLookup(accessible);
    AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
    if (!component) return AXReply::failed(AXError::attributeUnsupported);
    GError* error = nullptr;
    AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    session_->countCall();
    g_object_unref(component);
    const AXError e = takeAtspiError(error);
    // Objects outside every screen (scroll bars GTK hides, say) answer the lowest integers.
    const bool usable = e == AXError::none && r && r->width >= 0 && r->height >= 0 &&
                        r->x != G_MININT && r->y != G_MININT;
    const Rect frame =
        usable ? Rect(r->x - origin_.x, r->y - origin_.y, r->width, r->height) : Rect();
    g_free(r);
    if (!usable) return AXReply::failed(e == AXError::none ? AXError::noValue : e);
    if (name == ax::kPosition) return AXReply::of(frame.origin);
    if (name == ax::kSize) return AXReply::of(frame.size);
    return AXReply::of(frame);
}

AXReply AtspiAccessibility::children(AtspiAccessible* accessible) {
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(accessible, &error);
    session_->countCall();
    if (auto e = takeAtspiError(error); e != AXError::none) return AXReply::failed(e);
    AXList list;
    for (gint i = 0; i < count && i < kMaxChildren; ++i) {
        AtspiRef child(session_, atspi_accessible_get_child_at_index(accessible, i, &error));
        session_->countCall();
        if (takeAtspiError(error) != AXError::none || !child) continue;
        list.emplace_back(wrap(std::move(child)));
    }
    return AXReply::of(std::move(list));
}

AXReply AtspiAccessibility::parent(AtspiAccessible* accessible) {
    AXError e;
    AtspiRef up = cache_.parent(accessible, e);
    if (e != AXError::none) return AXReply::failed(e);
    // Above the applications is AT-SPI's desktop, which has no counterpart in the port.
    if (!up || isDesktop(up.get())) return AXReply::failed(AXError::noValue);
    return AXReply::of(wrap(std::move(up)));
}

bool AtspiAccessibility::isDesktop(AtspiAccessible* accessible) {
    // libatspi keeps one desktop object for the process.
    if (!desktop_) desktop_ = AtspiRef(session_, atspi_get_desktop(0));
    return accessible == desktop_.get();
}

AXReply AtspiAccessibility::window(AtspiAccessible* accessible) {
    // The window is the ancestor (or the object itself) whose parent is the application.
    AtspiRef current(session_, static_cast<AtspiAccessible*>(g_object_ref(accessible)));
    for (int depth = 0; depth < AtspiHitTest::kMaxDepth; ++depth) {
        AXError e;
        AtspiRef up = cache_.parent(current.get(), e);
        if (e != AXError::none) return AXReply::failed(e);
        if (!up || isDesktop(up.get())) return AXReply::failed(AXError::noValue);
        const auto role = cache_.role(up.get(), e);
        if (!role) return AXReply::failed(e);
        if (*role == ATSPI_ROLE_APPLICATION) return AXReply::of(wrap(std::move(current)));
        current = std::move(up);
    }
    return AXReply::failed(AXError::noValue);
}

AXReply AtspiAccessibility::state(AtspiAccessible* accessible, int which) {
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    session_->countCall();
    if (!states) return AXReply::failed(AXError::noValue);
    const bool on = atspi_state_set_contains(states, static_cast<AtspiStateType>(which));
    g_object_unref(states);
    return AXReply::of(on);
}

AXReply AtspiAccessibility::numericValue(AtspiAccessible* accessible) {
    session_->countInterfaceLookup(accessible);
    AtspiValue* value = atspi_accessible_get_value_iface(accessible);
    if (!value) return AXReply::failed(AXError::noValue);
    GError* error = nullptr;
    const gdouble current = atspi_value_get_current_value(value, &error);
    session_->countCall();
    g_object_unref(value);
    if (auto e = takeAtspiError(error); e != AXError::none) return AXReply::failed(e);
    return AXReply::of(double(current));
}

AXReply AtspiAccessibility::focusedElement(AtspiAccessible* accessible) {
    // AT-SPI announces focus only through events; look for the focused state instead, breadth
    // first, within a budget.
    std::deque<AtspiRef> queue;
    queue.emplace_back(session_, static_cast<AtspiAccessible*>(g_object_ref(accessible)));
    for (int visited = 0; !queue.empty() && visited < kFocusSearchBudget; ++visited) {
        AtspiRef current = std::move(queue.front());
        queue.pop_front();
        AtspiStateSet* states = atspi_accessible_get_state_set(current.get());
        session_->countCall();
        const bool focused = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        const bool showing = !states || atspi_state_set_contains(states, ATSPI_STATE_SHOWING) ||
                             current.get() == accessible;
        if (states) g_object_unref(states);
        if (focused) return AXReply::of(wrap(std::move(current)));
        if (!showing) continue;
        GError* error = nullptr;
        const gint count = atspi_accessible_get_child_count(current.get(), &error);
        session_->countCall();
        if (takeAtspiError(error) != AXError::none) continue;
        for (gint i = 0; i < count && i < kMaxChildren; ++i) {
            AtspiRef child(session_, atspi_accessible_get_child_at_index(current.get(), i, &error));
            session_->countCall();
            if (takeAtspiError(error) == AXError::none && child) queue.push_back(std::move(child));
        }
    }
    return AXReply::failed(AXError::noValue);
}

}  // namespace tralune::linux_desktop
