#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

// The capture's fixed tables. Membership is exact and case-sensitive. Built once, on first use,
// safely from any thread, and never changed.
namespace CaptureTables {

// System surfaces that are never translated.
const std::set<std::string, std::less<>>& ignoredBundleIDs();
// Menus and password fields; checked against both the role and the subrole.
const std::set<std::string, std::less<>>& ignoredRoles();
// Whole pages and windows, under which the element at the point is looked for.
const std::set<std::string, std::less<>>& pageRoles();
// Roles where a missing text still means something visual is there.
const std::set<std::string, std::less<>>& visualRoles();
// Elements that hold one paragraph-like block.
const std::set<std::string, std::less<>>& blockRoles();
const std::set<std::string, std::less<>>& textRoles();
// Roles whose text may be split across sibling elements.
const std::vector<std::string>& groupedTextRoles();
// Tried in order.
const std::vector<std::string_view>& ownTextAttributes();

inline constexpr std::string_view kFinderBundleID = "com.apple.finder";

}  // namespace CaptureTables
}  // namespace tralune
