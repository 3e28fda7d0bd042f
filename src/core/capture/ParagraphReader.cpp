#include "core/capture/ParagraphReader.h"

#include <algorithm>
#include <functional>

#include "core/capture/AXNames.h"
#include "core/capture/CaptureTables.h"
#include "core/capture/ParagraphRange.h"
#include "core/capture/Utf16Text.h"
#include "core/runtime/TextUtil.h"

namespace tralune {
namespace {

template <typename T>
std::optional<T> valueOf(const AXReply& reply) {
    if (reply.error != AXError::none) return std::nullopt;
    if (auto* v = reply.value.get<T>()) return *v;
    return std::nullopt;
}

// More than `limit` user-perceived characters. Every character takes at least one unit, so
// short texts are answered without looking at them.
bool exceedsCharacters(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return false;
    auto utf8 = toUtf8(text);
    return graphemePrefix(utf8, limit).size() < utf8.size();
}

void appendLineBreakIfNeeded(std::u16string& text) {
    if (!text.empty() && text.back() != u'\n') text += u'\n';
}

}  // namespace

std::optional<Paragraph> ParagraphReader::read(const AXElement& element, const std::string& role,
                                               Point at) const {
    // The element's frame is read at most once, and only when a strategy's rectangle is unusable.
    std::optional<std::optional<Rect>> ownFrame;
    auto frame = [&] {
        if (!ownFrame) ownFrame = r_.frame(element);
        return *ownFrame;
    };

    const std::function<std::optional<RawParagraph>()> strategies[] = {
        [&] { return textMarkerParagraph(element, at); },
        [&] { return rangeParagraph(element, at); },
        [&] { return groupedStaticText(element, role); },
        [&]() -> std::optional<RawParagraph> {
            if (CaptureTables::pageRoles().contains(role)) return std::nullopt;
            return ownText(element);
        },
    };
    for (auto& strategy : strategies) {
        auto found = strategy();
        if (!found) continue;
        Rect rect = found->rect;
        if (rect.isEmpty() || !rect.insetBy(-kRectSlack, -kRectSlack).contains(at)) {
            if (auto f = frame())
                rect = *f;
            else if (rect.isEmpty())
                continue;
        }
        auto text = trimWhitespace(toUtf8(found->text));
        if (!containsLetterOrDigit(text)) continue;
        return Paragraph{std::move(text), rect};
    }
    return std::nullopt;
}

std::optional<RawParagraph> ParagraphReader::textMarkerParagraph(const AXElement& element,
                                                                 Point at) const {
    const AXValue point(at);
    auto paragraphOf = [&](const AXElement& candidate) -> std::optional<RawParagraph> {
        auto marker =
            valueOf<AXTextMarker>(r_.parameterized(candidate, ax::kTextMarkerForPosition, point));
        if (!marker) return std::nullopt;
        auto range = valueOf<AXTextMarkerRange>(
            r_.parameterized(candidate, ax::kParagraphTextMarkerRangeForTextMarker, *marker));
        if (!range) return std::nullopt;
        auto text = valueOf<std::u16string>(
            r_.parameterized(candidate, ax::kStringForTextMarkerRange, *range));
        if (!text) return std::nullopt;
        auto bounds =
            valueOf<Rect>(r_.parameterized(candidate, ax::kBoundsForTextMarkerRange, *range));
        if (!bounds) return std::nullopt;
        return RawParagraph{std::move(*text), *bounds};
    };
    if (auto found = paragraphOf(element)) return found;
    // The web area answers for the whole page when the element itself does not.
    if (auto webArea = r_.ancestor(element, ax::kWebAreaRole)) return paragraphOf(webArea);
    return std::nullopt;
}

std::optional<RawParagraph> ParagraphReader::rangeParagraph(const AXElement& element,
                                                            Point at) const {
    auto hit = valueOf<AXRange>(r_.parameterized(element, ax::kRangeForPosition, AXValue(at)));
    if (!hit) return std::nullopt;
    const std::int64_t index = hit->location;
    // Platforms answer -1 for "no character here"; clamping it would read the first paragraph.
    if (index < 0) return std::nullopt;
    auto length = r_.integer(element, ax::kNumberOfCharacters);
    if (!length || *length <= 0 || index > *length) return std::nullopt;

    const std::int64_t start = std::max<std::int64_t>(0, index - kRangeWindowBefore);
    const std::int64_t windowLength = std::min(kRangeWindowLength, *length - start);
    auto window = valueOf<std::u16string>(
        r_.parameterized(element, ax::kStringForRange, AXValue(AXRange{start, windowLength})));
    if (!window) return std::nullopt;

    const auto lastIndex = std::max<std::int64_t>(std::int64_t(window->size()) - 1, 0);
    const auto local = std::min(lastIndex, std::max<std::int64_t>(index - start, 0));
    const TextRange paragraph = paragraphRange(*window, {std::size_t(local), 0});
    auto bounds =
        valueOf<Rect>(r_.parameterized(element, ax::kBoundsForRange,
                                       AXValue(AXRange{start + std::int64_t(paragraph.location),
                                                       std::int64_t(paragraph.length)})));
    if (!bounds) return std::nullopt;
    return RawParagraph{window->substr(paragraph.location, paragraph.length), *bounds};
}

std::optional<RawParagraph> ParagraphReader::groupedStaticText(const AXElement& element,
                                                               const std::string& role) const {
    const auto& grouped = CaptureTables::groupedTextRoles();
    if (std::find(grouped.begin(), grouped.end(), role) == grouped.end()) return std::nullopt;

    AXElement block = element;
    std::string blockRole = role;
    for (int step = 0; step < kBlockClimb && !CaptureTables::blockRoles().contains(blockRole);
         ++step) {
        auto parent = r_.element(block, ax::kParent);
        if (!parent) break;
        auto parentRole = r_.role(parent);
        if (parentRole == ax::kWebAreaRole) break;
        block = parent;
        blockRole = std::move(parentRole);
    }

    std::u16string text;
    int budget = kCollectBudget;
    collectText(block, text, budget);
    if (text.empty() || exceedsCharacters(text, kMaxGroupedCharacters)) return std::nullopt;
    auto frame = r_.frame(block);
    if (!frame) return std::nullopt;
    return RawParagraph{std::move(text), *frame};
}

void ParagraphReader::collectText(const AXElement& element, std::u16string& into,
                                  int& budget) const {
    if (budget <= 0) return;
    --budget;
    auto role = r_.role(element);
    if (role == ax::kStaticTextRole) {
        if (auto value = r_.string(element, ax::kValue)) into += *value;
        // Past the limit the group is refused whatever follows, so stop reading.
        if (exceedsCharacters(into, kMaxGroupedCharacters)) budget = 0;
        return;
    }
    const bool block = CaptureTables::blockRoles().contains(role);
    if (block) appendLineBreakIfNeeded(into);
    if (budget > 0) {
        for (auto& child : r_.children(element)) {
            if (budget <= 0) break;
            collectText(child, into, budget);
        }
    }
    if (block) appendLineBreakIfNeeded(into);
}

std::optional<RawParagraph> ParagraphReader::ownText(const AXElement& element) const {
    auto frame = r_.frame(element);
    if (!frame) return std::nullopt;
    for (auto attribute : CaptureTables::ownTextAttributes()) {
        auto text = r_.string(element, attribute);
        if (text && !isWhitespaceOnly(toUtf8(*text))) return RawParagraph{std::move(*text), *frame};
    }
    return std::nullopt;
}

}  // namespace tralune
