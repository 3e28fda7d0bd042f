#include "core/capture/CaptureTables.h"

#include "core/capture/AXNames.h"

namespace tralune::CaptureTables {

using Set = std::set<std::string, std::less<>>;

const Set& ignoredBundleIDs() {
    static const Set table{"com.apple.dock",           "com.apple.systemuiserver",
                           "com.apple.controlcenter",  "com.apple.notificationcenterui",
                           "com.apple.WindowManager",  "com.apple.Spotlight",
                           "com.apple.screencaptureui"};
    return table;
}

const Set& ignoredRoles() {
    static const Set table{"AXMenuBar", "AXMenuBarItem", "AXMenu", "AXMenuItem",
                           "AXSecureTextField"};
    return table;
}

const Set& pageRoles() {
    static const Set table{"AXWebArea", "AXWindow"};
    return table;
}

const Set& visualRoles() {
    static const Set table{"AXImage",      "AXGroup",  "AXWebArea",    "AXScrollArea", "AXUnknown",
                           "AXLayoutArea", "AXWindow", "AXSplitGroup", "AXDocument"};
    return table;
}

const Set& blockRoles() {
    static const Set table{"AXGroup",    "AXHeading",    "AXCell",    "AXParagraph",
                           "AXListItem", "AXBlockquote", "AXTextArea"};
    return table;
}

const Set& textRoles() {
    static const Set table{"AXTextArea", "AXTextField", "AXStaticText"};
    return table;
}

const std::vector<std::string>& groupedTextRoles() {
    static const std::vector<std::string> table{"AXStaticText", "AXLink", "AXHeading"};
    return table;
}

const std::vector<std::string_view>& ownTextAttributes() {
    static const std::vector<std::string_view> table{ax::kValue, ax::kTitle, ax::kDescription};
    return table;
}

}  // namespace tralune::CaptureTables
