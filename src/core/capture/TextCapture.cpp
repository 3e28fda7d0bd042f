#include "core/capture/TextCapture.h"

#include "core/capture/AXNames.h"
#include "core/capture/CaptureTables.h"
#include "core/capture/ParagraphReader.h"
#include "core/capture/Utf16Text.h"

namespace tralune {
namespace {

bool contains(const std::set<std::string, std::less<>>& table, std::string_view value) {
    return table.find(value) != table.end();
}

}  // namespace

TextCapture::TextCapture(Ports ports, IdentifierSet systemSurfaces)
    : ports_(ports), systemSurfaces_(std::move(systemSurfaces)), reader_(ports.accessibility) {}

CaptureResult TextCapture::capture(Point at, const Context& context) {
    // A timeout set once applies to every element of every application.
    std::call_once(timeoutSet_,
                   [&] { ports_.accessibility.setMessagingTimeout(kMessagingTimeout); });

    const Point point = flipY(at, context.primaryScreenHeight);
    if (auto element = hitTest(point)) {
        auto result = capture(element, point, context);
        if (!result.isText()) {
            if (auto settled = settledHit(point, element)) return capture(settled, point, context);
        }
        return result;
    }

    auto owner = windowOwner(point);
    if (!owner) return CaptureResult::ignored();
    if (*owner == ports_.runningApplications.currentProcessID()) return CaptureResult::ignored();
    if (auto app = ports_.runningApplications.application(*owner);
        app && app->bundleIdentifier && isIgnoredApplication(*app->bundleIdentifier, context))
        return CaptureResult::ignored();
    return CaptureResult::noText(std::nullopt);
}

CaptureResult TextCapture::capture(const AXElement& hit, Point at, const Context& context) {
    auto& ax = ports_.accessibility;
    auto pid = ax.processID(hit);
    if (pid && *pid == ports_.runningApplications.currentProcessID())
        return CaptureResult::ignored();

    std::optional<RunningApplication> app;
    if (pid) app = ports_.runningApplications.application(*pid);
    if (app && app->bundleIdentifier) {
        if (isIgnoredApplication(*app->bundleIdentifier, context)) return CaptureResult::ignored();
        // Finder's desktop icons live outside any window and are not to be read.
        if (*app->bundleIdentifier == CaptureTables::kFinderBundleID &&
            !reader_.element(hit, ax::kWindow))
            return CaptureResult::ignored();
    }

    AXElement element = hit;
    std::string role = reader_.role(element);

    // Some applications build their full tree only when asked; ask on every capture.
    bool manualAccessibility = false;
    if (pid) {
        if (auto application = ax.applicationElement(*pid))
            manualAccessibility = ax.setAttribute(application, ax::kManualAccessibility,
                                                  AXValue(true)) == AXError::none;
    }

    if (contains(CaptureTables::pageRoles(), role)) {
        element = innerElement(at, element, role, manualAccessibility);
        role = reader_.role(element);
    }

    const std::string subrole = reader_.subrole(element);
    if (contains(CaptureTables::ignoredRoles(), role) ||
        contains(CaptureTables::ignoredRoles(), subrole))
        return CaptureResult::ignored();

    if (role == ax::kImageRole) {
        auto frame = reader_.frame(element);
        if (!frame) return CaptureResult::noText(std::nullopt);
        Rect image = *frame;
        if (auto window = reader_.element(element, ax::kWindow)) {
            if (auto windowFrame = reader_.frame(window)) image = image.intersection(*windowFrame);
        }
        if (image.width() >= kMinImageSide && image.height() >= kMinImageSide)
            return CaptureResult::noText(flipY(image, context.primaryScreenHeight));
        return CaptureResult::ignored();
    }

    auto appName = app ? app->localizedName : std::nullopt;
    auto textResult = [&](Paragraph& paragraph) {
        return CaptureResult::text(CapturedText{std::move(paragraph.text),
                                                flipY(paragraph.rect, context.primaryScreenHeight),
                                                appName});
    };

    const ParagraphReader paragraphs(reader_);
    if (auto paragraph = paragraphs.read(element, role, at)) return textResult(*paragraph);

    if (role == ax::kGroupRole) {
        if (auto found = missedText(at, element)) {
            if (auto paragraph = paragraphs.read(found->first, found->second, at))
                return textResult(*paragraph);
        }
    }

    if (contains(CaptureTables::visualRoles(), role)) return CaptureResult::noText(std::nullopt);
    return CaptureResult::ignored();
}

AXElement TextCapture::settledHit(Point at, const AXElement& replacing) {
    // Web content rebuilds its tree lazily; a second look may land on the element just made.
    if (contains(CaptureTables::pageRoles(), reader_.role(replacing))) return nullptr;
    if (!reader_.ancestor(replacing, ax::kWebAreaRole)) return nullptr;
    for (int i = 0; i < kRetries; ++i) {
        ports_.sleeper.sleepFor(kRetryDelay);
        auto element = hitTest(at);
        if (element && !reader_.isSame(element, replacing)) return element;
    }
    return nullptr;
}

AXElement TextCapture::innerElement(Point at, const AXElement& under, const std::string& role,
                                    bool walking) {
    auto isInner = [&](const AXElement& e) {
        if (!e) return false;
        auto r = reader_.string(e, ax::kRole);
        return r && !contains(CaptureTables::pageRoles(), toUtf8(*r));
    };
    if (auto e = hitTest(at); isInner(e)) return e;
    if (role == ax::kWebAreaRole) {
        for (int i = 0; i < kRetries; ++i) {
            ports_.sleeper.sleepFor(kRetryDelay);
            if (auto e = hitTest(at); isInner(e)) return e;
        }
    }
    if (!walking) return under;

    AXElement current = under;
    for (int depth = 0; depth < kMaxWalkDepth; ++depth) {
        auto children = reader_.children(current);
        AXElement next;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto frame = reader_.frame(*it);
            if (frame && frame->contains(at)) {
                next = *it;
                break;
            }
        }
        if (!next) break;
        current = next;
    }
    return current;
}

std::optional<ProcessID> TextCapture::windowOwner(Point at) {
    for (auto& window : ports_.windowList.onScreenWindows()) {
        if (!window.layer || *window.layer != 0 || !window.bounds || !window.ownerPID) continue;
        if (window.bounds->contains(at)) return window.ownerPID;
    }
    return std::nullopt;
}

std::optional<std::pair<AXElement, std::string>> TextCapture::missedText(Point at,
                                                                         const AXElement& hit) {
    int budget = kMissedTextBudget;
    if (auto found = searchSubtree(hit, at, kMissedTextDepth, nullptr, budget)) return found;
    AXElement current = hit;
    for (int level = 0; level < kMissedTextLevels; ++level) {
        auto parent = reader_.element(current, ax::kParent);
        if (!parent) return std::nullopt;
        if (contains(CaptureTables::pageRoles(), reader_.role(parent))) return std::nullopt;
        if (auto found = searchSubtree(parent, at, kMissedTextDepth, current, budget)) return found;
        current = parent;
    }
    return std::nullopt;
}

std::optional<std::pair<AXElement, std::string>> TextCapture::searchSubtree(
    const AXElement& element, Point at, int depth, const AXElement& skip, int& budget) {
    if (budget <= 0) return std::nullopt;
    for (auto& child : reader_.children(element)) {
        if (budget <= 0) break;
        --budget;
        if (skip && reader_.isSame(child, skip)) continue;
        auto frame = reader_.frame(child);
        if (!frame || !frame->contains(at)) continue;
        auto role = reader_.role(child);
        if (contains(CaptureTables::textRoles(), role)) {
            // Never read past a password field, not even its neighbours.
            if (reader_.subrole(child) == ax::kSecureTextFieldSubrole) return std::nullopt;
            return std::make_pair(child, role);
        }
        if (depth >= 1) {
            if (auto found = searchSubtree(child, at, depth - 1, nullptr, budget)) return found;
        }
    }
    return std::nullopt;
}

AXElement TextCapture::hitTest(Point at) {
    auto reply = ports_.accessibility.elementAtPosition(at);
    if (reply.error != AXError::none) return nullptr;
    auto* element = reply.value.get<AXElement>();
    return element ? *element : nullptr;
}

bool TextCapture::isIgnoredApplication(const std::string& bundleID, const Context& context) const {
    return contains(CaptureTables::ignoredBundleIDs(), bundleID) ||
           contains(systemSurfaces_, bundleID) || contains(context.excludedBundleIDs, bundleID);
}

}  // namespace tralune
