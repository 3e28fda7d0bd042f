#include "platform/linux/AtspiSession.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <string_view>

#include "core/runtime/Log.h"

namespace tralune::linux_desktop {
namespace {

const Logger& log() {
    static const Logger logger("accessibility");
    return logger;
}

// Pending events are few between two captures; the bound only keeps a flood from holding the
// capture.
constexpr int kMaxDispatches = 256;

}  // namespace

std::shared_ptr<AtspiSession> AtspiSession::shared() {
    static const std::shared_ptr<AtspiSession> session(new AtspiSession());
    return session;
}

AtspiSession::~AtspiSession() {
    if (context_) g_main_context_unref(context_);
    if (staging_) g_main_context_unref(staging_);
}

bool AtspiSession::connect() {
    if (connected_) return true;
    // No bus, no initialisation: libatspi would count itself initialised all the same.
    if (!atspi_get_a11y_bus()) {
        log().error("the accessibility bus cannot be reached");
        return false;
    }
    // atspi_init attaches the bus connection to GLib's default context, which the GUI thread's
    // event loop runs, until it is moved to ours. Open it on a staging context first and take in
    // what has arrived, so that nothing is waiting there to be dispatched on the wrong thread in
    // that moment. (libatspi ignores a move to the context it already has, hence two contexts.)
    if (!staging_) staging_ = g_main_context_new();
    atspi_set_main_context(staging_);
    for (int i = 0; i < kMaxDispatches && g_main_context_iteration(staging_, FALSE); ++i) {
    }
    atspi_init();
    if (!context_) context_ = g_main_context_new();
    atspi_set_main_context(context_);
    // The capture sets its own budget; until then libatspi's own default holds, without the long
    // grace it gives applications that have just started.
    atspi_set_timeout(800, 0);
    connected_ = true;
    return true;
}

void AtspiSession::dispatchPendingEvents() {
    if (!context_) return;
    for (int i = 0; i < kMaxDispatches && g_main_context_iteration(context_, FALSE); ++i) {
    }
}

void AtspiSession::setTimeout(Duration timeout) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    atspi_set_timeout(static_cast<gint>(std::max<std::int64_t>(1, ms)), 0);
}

void AtspiSession::countInterfaceLookup(AtspiAccessible* accessible) {
    if (!(accessible->cached_properties & ATSPI_CACHE_INTERFACES)) countCall();
}

AXError takeAtspiError(GError*& error) {
    if (!error) return AXError::none;
    const std::string_view message = error->message ? error->message : "";
    AXError mapped = AXError::failure;
    if (message.find("NoReply") != std::string_view::npos ||
        message.find("Timeout") != std::string_view::npos ||
        message.find("timed out") != std::string_view::npos ||
        message.find("receive a reply") != std::string_view::npos)
        mapped = AXError::cannotComplete;
    else if (message.find("no longer exists") != std::string_view::npos ||
             message.find("ServiceUnknown") != std::string_view::npos ||
             message.find("UnknownObject") != std::string_view::npos ||
             message.find("UnknownMethod") != std::string_view::npos)
        mapped = AXError::invalidElement;
    g_clear_error(&error);
    return mapped;
}

AtspiRef::AtspiRef(std::shared_ptr<AtspiSession> session, AtspiAccessible* adopted)
    : session_(adopted ? std::move(session) : nullptr), accessible_(adopted) {}

AtspiRef::~AtspiRef() {
    reset();
}

AtspiRef::AtspiRef(AtspiRef&& other) noexcept
    : session_(std::move(other.session_)), accessible_(other.accessible_) {
    other.accessible_ = nullptr;
}

AtspiRef& AtspiRef::operator=(AtspiRef&& other) noexcept {
    if (this != &other) {
        reset();
        session_ = std::move(other.session_);
        accessible_ = other.accessible_;
        other.accessible_ = nullptr;
    }
    return *this;
}

AtspiRef AtspiRef::share() const {
    if (!accessible_) return {};
    auto lock = session_->lock();
    return AtspiRef(session_, static_cast<AtspiAccessible*>(g_object_ref(accessible_)));
}

void AtspiRef::reset() {
    if (!accessible_) return;
    // The last reference tells libatspi to forget the object, which touches its shared tables.
    auto lock = session_->lock();
    g_object_unref(accessible_);
    accessible_ = nullptr;
}

}  // namespace tralune::linux_desktop
