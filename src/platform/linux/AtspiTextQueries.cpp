#include "platform/linux/AtspiTextQueries.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <cmath>

#include "core/capture/AXNames.h"
#include "core/capture/Utf16Text.h"
#include "platform/linux/AtspiMapping.h"

namespace tralune::linux_desktop {
namespace {

constexpr std::string_view kLineForIndex = "AXLineForIndex";
constexpr std::string_view kRangeForLine = "AXRangeForLine";

// A text interface reference, given back when it goes.
struct TextInterface {
    explicit TextInterface(AtspiAccessible* accessible)
        : text(atspi_accessible_get_text_iface(accessible)) {}
    ~TextInterface() {
        if (text) g_object_unref(text);
    }
    TextInterface(const TextInterface&) = delete;
    TextInterface& operator=(const TextInterface&) = delete;
    AtspiText* text;
};

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

struct Line {
    std::int64_t start = -1, end = -1;  // code points
};

Line lineAt(AtspiSession& session, AtspiText* text, std::int64_t offset) {
    GError* error = nullptr;
    AtspiTextRange* range = atspi_text_get_string_at_offset(text, static_cast<gint>(offset),
                                                            ATSPI_TEXT_GRANULARITY_LINE, &error);
    session.countCall();
    Line line;
    if (takeAtspiError(error) == AXError::none && range) {
        line = {range->start_offset, range->end_offset};
    }
    if (range) {
        g_free(range->content);
        g_free(range);
    }
    return line;
}

std::optional<std::int64_t> wholeNumber(const AXValue& value) {
    const double* d = value.get<double>();
    if (!d || !std::isfinite(*d) || *d < 0 || *d > 1e12) return std::nullopt;
    return static_cast<std::int64_t>(*d);
}

}  // namespace

const AtspiTextQueries::Loaded* AtspiTextQueries::load(AtspiAccessible* accessible,
                                                       AXError& error) {
    if (auto it = texts_.find(accessible); it != texts_.end()) return &it->second;

    const auto role = cache_.role(accessible, error);
    if (!role) return nullptr;
    // Whatever a password field would answer (bullets or the password itself) stays unread.
    if (*role == ATSPI_ROLE_PASSWORD_TEXT) {
        error = AXError::failure;
        return nullptr;
    }
    session_->countInterfaceLookup(accessible);
    TextInterface iface(accessible);
    if (!iface.text) {
        error = AXError::attributeUnsupported;
        return nullptr;
    }
    GError* gerror = nullptr;
    const gint count = atspi_text_get_character_count(iface.text, &gerror);
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none) return nullptr;
    if (count < 0 || count > kMaxCharacters) {
        error = AXError::failure;
        return nullptr;
    }
    gchar* utf8 = atspi_text_get_text(iface.text, 0, count, &gerror);
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none || !utf8) {
        g_free(utf8);
        if (error == AXError::none) error = AXError::noValue;
        return nullptr;
    }
    Loaded loaded;
    loaded.text = toUtf16(utf8);
    g_free(utf8);
    loaded.codePoints = atspi::codePointOffset(loaded.text, std::int64_t(loaded.text.size()));
    loaded.ref = AtspiRef(session_, static_cast<AtspiAccessible*>(g_object_ref(accessible)));
    error = AXError::none;
    return &texts_.emplace(accessible, std::move(loaded)).first->second;
}

std::optional<Rect> AtspiTextQueries::toPort(int x, int y, int width, int height) const {
    // Objects outside every screen (scrolled away, hidden) answer the lowest integers.
    if (width < 0 || height < 0 || x == G_MININT || y == G_MININT) return std::nullopt;
    return Rect(x - origin_.x, y - origin_.y, width, height);
}

AXReply AtspiTextQueries::text(AtspiAccessible* accessible) {
    AXError error;
    auto* loaded = load(accessible, error);
    if (!loaded) return AXReply::failed(error);
    return AXReply::of(loaded->text);
}

AXReply AtspiTextQueries::numberOfCharacters(AtspiAccessible* accessible) {
    AXError error;
    auto* loaded = load(accessible, error);
    if (!loaded) return AXReply::failed(error);
    return AXReply::of(double(loaded->text.size()));
}

AXReply AtspiTextQueries::selectedRange(AtspiAccessible* accessible) {
    AXError error;
    auto* loaded = load(accessible, error);
    if (!loaded) return AXReply::failed(error);
    TextInterface iface(accessible);
    GError* gerror = nullptr;
    const gint selections = atspi_text_get_n_selections(iface.text, &gerror);
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none) return AXReply::failed(error);
    if (selections > 0) {
        AtspiRange* range = atspi_text_get_selection(iface.text, 0, &gerror);
        session_->countCall();
        error = takeAtspiError(gerror);
        if (error == AXError::none && range) {
            const auto r = atspi::utf16Range(loaded->text, range->start_offset, range->end_offset);
            g_free(range);
            return AXReply::of(r);
        }
        g_free(range);
        return AXReply::failed(error == AXError::none ? AXError::noValue : error);
    }
    const gint caret = atspi_text_get_caret_offset(iface.text, &gerror);
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none) return AXReply::failed(error);
    return AXReply::of(AXRange{atspi::utf16Offset(loaded->text, caret), 0});
}

AXReply AtspiTextQueries::visibleRange(AtspiAccessible* accessible) {
    AXError error;
    auto* loaded = load(accessible, error);
    if (!loaded) return AXReply::failed(error);
    TextInterface iface(accessible);
    session_->countInterfaceLookup(accessible);
    AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
    if (!component) return AXReply::failed(AXError::attributeUnsupported);
    GError* gerror = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &gerror);
    session_->countCall();
    g_object_unref(component);
    if ((error = takeAtspiError(gerror)) != AXError::none || !rect) {
        g_free(rect);
        return AXReply::failed(error == AXError::none ? AXError::noValue : error);
    }
    const gint first = atspi_text_get_offset_at_point(iface.text, rect->x + 1, rect->y + 1,
                                                      ATSPI_COORD_TYPE_SCREEN, nullptr);
    const gint last = atspi_text_get_offset_at_point(iface.text, rect->x + rect->width - 2,
                                                     rect->y + rect->height - 2,
                                                     ATSPI_COORD_TYPE_SCREEN, nullptr);
    session_->countCall(2);
    g_free(rect);
    const std::int64_t start = std::clamp<std::int64_t>(first, 0, loaded->codePoints);
    const std::int64_t end = last < 0
                                 ? loaded->codePoints
                                 : std::clamp<std::int64_t>(last + 1, start, loaded->codePoints);
    return AXReply::of(atspi::utf16Range(loaded->text, start, end));
}

AXReply AtspiTextQueries::query(AtspiAccessible* accessible, std::string_view name,
                                const AXValue& parameter) {
    const bool known = name == ax::kRangeForPosition || name == ax::kStringForRange ||
                       name == ax::kBoundsForRange || name == kLineForIndex ||
                       name == kRangeForLine;
    // Text markers belong to web engines that AT-SPI does not speak for; failing them sends the
    // capture on to character ranges.
    if (!known) return AXReply::failed(AXError::attributeUnsupported);

    AXError error;
    auto* loaded = load(accessible, error);
    if (!loaded) return AXReply::failed(error);

    if (name == ax::kRangeForPosition) {
        auto* point = parameter.get<Point>();
        if (!point) return AXReply::failed(AXError::failure);
        return rangeForPosition(accessible, *loaded, *point);
    }
    if (name == kLineForIndex || name == kRangeForLine) {
        auto number = wholeNumber(parameter);
        if (!number) return AXReply::failed(AXError::failure);
        return name == kLineForIndex ? lineForIndex(accessible, *loaded, *number)
                                     : rangeForLine(accessible, *loaded, *number);
    }
    auto* range = parameter.get<AXRange>();
    const auto size = std::int64_t(loaded->text.size());
    if (!range || range->location < 0 || range->length < 0 || range->location > size ||
        range->length > size - range->location)
        return AXReply::failed(AXError::failure);
    if (name == ax::kStringForRange)
        return AXReply::of(
            loaded->text.substr(std::size_t(range->location), std::size_t(range->length)));
    return boundsForRange(accessible, *loaded, *range);
}

AXReply AtspiTextQueries::rangeForPosition(AtspiAccessible* accessible, const Loaded& text,
                                           Point point) {
    TextInterface iface(accessible);
    const int x = static_cast<int>(std::floor(point.x + origin_.x));
    const int y = static_cast<int>(std::floor(point.y + origin_.y));
    GError* error = nullptr;
    const gint offset =
        atspi_text_get_offset_at_point(iface.text, x, y, ATSPI_COORD_TYPE_SCREEN, &error);
    session_->countCall();
    if (auto e = takeAtspiError(error); e != AXError::none) return AXReply::failed(e);

    std::optional<Rect> extents;
    if (offset >= 0 && offset < text.codePoints) {
        AtspiRect* r =
            atspi_text_get_character_extents(iface.text, offset, ATSPI_COORD_TYPE_SCREEN, &error);
        session_->countCall();
        if (takeAtspiError(error) == AXError::none && r)
            extents = toPort(r->x, r->y, r->width, r->height);
        g_free(r);
    }
    const std::int64_t character = atspi::characterAtPoint(offset, text.codePoints, extents, point);
    if (character < 0) return AXReply::of(AXRange{-1, 0});
    return AXReply::of(atspi::utf16Range(text.text, character, character + 1));
}

AXReply AtspiTextQueries::boundsForRange(AtspiAccessible* accessible, const Loaded& text,
                                         AXRange range) {
    TextInterface iface(accessible);
    // A closing line break has no glyph, and Qt places it at the start of the next line: leave
    // it out, so that a paragraph's bounds are its own lines.
    std::int64_t length = range.length;
    while (length > 1 && isLineBreak(text.text[std::size_t(range.location + length - 1)])) --length;
    const auto start = atspi::codePointOffset(text.text, range.location);
    const auto end = atspi::codePointOffset(text.text, range.location + length);
    GError* error = nullptr;
    AtspiRect* r =
        atspi_text_get_range_extents(iface.text, static_cast<gint>(start), static_cast<gint>(end),
                                     ATSPI_COORD_TYPE_SCREEN, &error);
    session_->countCall();
    const AXError e = takeAtspiError(error);
    std::optional<Rect> bounds;
    if (e == AXError::none && r) bounds = toPort(r->x, r->y, r->width, r->height);
    g_free(r);
    if (!bounds) return AXReply::failed(e == AXError::none ? AXError::noValue : e);
    return AXReply::of(*bounds);
}

AXReply AtspiTextQueries::lineForIndex(AtspiAccessible* accessible, const Loaded& text,
                                       std::int64_t index) {
    if (index > std::int64_t(text.text.size())) return AXReply::failed(AXError::failure);
    const auto target = atspi::codePointOffset(text.text, index);
    TextInterface iface(accessible);
    std::int64_t offset = 0;
    for (int line = 0; line < kMaxLines; ++line) {
        const Line l = lineAt(*session_, iface.text, offset);
        // Toolkits without line answers (Qt) give −1.
        if (l.start < 0 || l.end < l.start) return AXReply::failed(AXError::failure);
        if (target < l.end || l.end >= text.codePoints || l.end <= offset)
            return AXReply::of(double(line));
        offset = l.end;
    }
    return AXReply::failed(AXError::failure);
}

AXReply AtspiTextQueries::rangeForLine(AtspiAccessible* accessible, const Loaded& text,
                                       std::int64_t line) {
    TextInterface iface(accessible);
    std::int64_t offset = 0;
    for (std::int64_t n = 0; n <= line && n < kMaxLines; ++n) {
        const Line l = lineAt(*session_, iface.text, offset);
        if (l.start < 0 || l.end < l.start) return AXReply::failed(AXError::failure);
        if (n == line) return AXReply::of(atspi::utf16Range(text.text, l.start, l.end));
        if (l.end >= text.codePoints || l.end <= offset) break;
        offset = l.end;
    }
    return AXReply::failed(AXError::failure);
}

}  // namespace tralune::linux_desktop
