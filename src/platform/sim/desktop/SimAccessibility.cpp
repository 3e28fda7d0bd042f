#include "platform/sim/desktop/SimAccessibility.h"

#include <algorithm>

namespace tralune::sim {
namespace {

struct SimHandle final : AXElementHandle {
    explicit SimHandle(int n) : node(n) {}
    int node;
};

// A position in one text element of web content.
struct Marker {
    int node;
    std::size_t index;
};
struct MarkerRange {
    int node;
    std::size_t start, end;
};

AXValue string(const std::optional<std::u16string>& s) {
    return s ? AXValue(*s) : AXValue();
}

std::string describe(const AXValue& v) {
    if (auto* r = v.get<AXRange>())
        return "(" + std::to_string(r->location) + ", " + std::to_string(r->length) + ")";
    if (auto* p = v.get<Point>())
        return "(" + std::to_string(int(p->x)) + ", " + std::to_string(int(p->y)) + ")";
    return "";
}

}  // namespace

AXElement SimAccessibility::handle(int node) {
    return std::make_shared<SimHandle>(node);
}

int SimAccessibility::nodeOf(const AXElement& element) {
    auto* h = dynamic_cast<const SimHandle*>(element.get());
    return h ? h->node : -1;
}

void SimAccessibility::setMessagingTimeout(Duration timeout) {
    std::lock_guard lock(m_.mutex);
    m_.messagingTimeout = timeout;
}

AXReply SimAccessibility::elementAtPosition(Point point) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.hitTests;
    auto hit = m_.hitTest(point);
    if (!hit) return AXReply::failed(AXError::noValue);
    if (auto f = fault(m_.nodes[*hit], "hitTest")) return *f;
    return AXReply::of(handle(*hit));
}

std::optional<ProcessID> SimAccessibility::processID(const AXElement& element) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.pidReads;
    int n = nodeOf(element);
    if (n < 0 || n >= int(m_.nodes.size())) return std::nullopt;
    return m_.nodes[n].pid;
}

std::optional<AXReply> SimAccessibility::fault(const SimNode& node, std::string_view name) {
    auto* app = m_.application(node.pid);
    if (node.timesOut || (app && app->hung) || node.timeouts.contains(name)) {
        ++m_.counts.timeouts;
        m_.advance(m_.messagingTimeout);
        return AXReply::failed(AXError::cannotComplete);
    }
    if (node.failures.contains(name)) return AXReply::failed(AXError::failure);
    return std::nullopt;
}

AXReply SimAccessibility::attribute(const AXElement& element, std::string_view name) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.reads[std::string(name)];
    int n = nodeOf(element);
    if (n < 0 || n >= int(m_.nodes.size())) return AXReply::failed(AXError::invalidElement);
    if (auto f = fault(m_.nodes[n], name)) return *f;
    return read(n, name);
}

AXReply SimAccessibility::read(int n, std::string_view name) {
    const SimNode& node = m_.nodes[n];
    if (auto it = node.attributes.find(name); it != node.attributes.end())
        return AXReply::of(it->second);
    AXValue v;
    if (name == "AXRole") {
        if (node.role) v = std::u16string(node.role->begin(), node.role->end());
    } else if (name == "AXSubrole") {
        if (node.subrole) v = std::u16string(node.subrole->begin(), node.subrole->end());
    } else if (name == "AXValue") {
        v = node.value ? AXValue(*node.value) : node.text ? AXValue(node.text->text()) : AXValue();
    } else if (name == "AXTitle") {
        v = string(node.title);
    } else if (name == "AXDescription") {
        v = string(node.description);
    } else if (name == "AXChildren") {
        AXList list;
        list.reserve(node.children.size());
        for (int c : node.children) list.emplace_back(handle(c));
        v = std::move(list);
    } else if (name == "AXParent") {
        if (auto p = m_.parentOf(n)) v = handle(*p);
    } else if (name == "AXWindow") {
        if (auto w = m_.windowOf(n)) v = handle(*w);
    } else if (name == "AXPosition") {
        if (node.frame) v = node.frame->origin;
    } else if (name == "AXSize") {
        if (node.frame) v = node.frame->size;
    } else if (name == "AXNumberOfCharacters") {
        if (node.text) v = double(node.text->text().size());
    } else {
        return AXReply::failed(AXError::attributeUnsupported);
    }
    if (v.isMissing()) return AXReply::failed(AXError::noValue);
    return AXReply::of(std::move(v));
}

void SimAccessibility::record(std::string_view name, const SimNode& node,
                              const std::string& parameter) {
    ++m_.counts.parameterized[std::string(name)];
    if (m_.logging) m_.log.push_back(std::string(name) + " " + node.id + " " + parameter);
}

AXReply SimAccessibility::parameterizedAttribute(const AXElement& element, std::string_view name,
                                                 const AXValue& parameter) {
    std::lock_guard lock(m_.mutex);
    int n = nodeOf(element);
    if (n < 0 || n >= int(m_.nodes.size())) {
        ++m_.counts.parameterized[std::string(name)];
        return AXReply::failed(AXError::invalidElement);
    }
    const SimNode& node = m_.nodes[n];
    record(name, node, describe(parameter));
    if (auto f = fault(node, name)) return *f;
    if (name.starts_with("AXTextMarker") || name.find("TextMarkerRange") != std::string_view::npos)
        return textMarkerQuery(n, name, parameter);
    return rangeQuery(node, name, parameter);
}

AXReply SimAccessibility::rangeQuery(const SimNode& node, std::string_view name,
                                     const AXValue& parameter) {
    if (!node.text) return AXReply::failed(AXError::attributeUnsupported);
    const TextLayout& layout = *node.text;
    const auto size = std::int64_t(layout.text().size());
    if (name == "AXRangeForPosition") {
        auto* p = parameter.get<Point>();
        if (!p) return AXReply::failed(AXError::failure);
        auto index = layout.indexAt(*p);
        if (index < 0) index = node.missIndex;
        return AXReply::of(AXRange{index, index >= 0 && index < size ? 1 : 0});
    }
    auto* r = parameter.get<AXRange>();
    if (!r || r->location < 0 || r->length < 0 || r->location + r->length > size)
        return AXReply::failed(AXError::failure);
    if (name == "AXStringForRange") {
        m_.counts.longestStringRange = std::max(m_.counts.longestStringRange, r->length);
        return AXReply::of(layout.text().substr(std::size_t(r->location), std::size_t(r->length)));
    }
    if (name == "AXBoundsForRange")
        return AXReply::of(layout.bounds(std::size_t(r->location), std::size_t(r->length)));
    return AXReply::failed(AXError::attributeUnsupported);
}

AXReply SimAccessibility::textMarkerQuery(int n, std::string_view name, const AXValue& parameter) {
    auto root = m_.webRoot(n);
    if (!root || m_.nodes[n].refusesMarkers) return AXReply::failed(AXError::attributeUnsupported);
    if (name == "AXTextMarkerForPosition") {
        auto* p = parameter.get<Point>();
        if (!p) return AXReply::failed(AXError::failure);
        // Any element of the page answers for any point of it: look through the whole page.
        std::vector<int> stack{*root};
        for (std::size_t visited = 0; !stack.empty() && visited < m_.nodes.size(); ++visited) {
            int current = stack.back();
            stack.pop_back();
            auto& node = m_.nodes[current];
            if (node.text && node.frame && node.frame->contains(*p)) {
                auto index = node.text->indexAt(*p);
                if (index >= 0)
                    return AXReply::of(AXTextMarker{
                        std::make_shared<Marker>(Marker{current, std::size_t(index)})});
            }
            for (int c : node.children) stack.push_back(c);
        }
        return AXReply::failed(AXError::noValue);
    }
    if (name == "AXParagraphTextMarkerRangeForTextMarker") {
        auto* marker = parameter.get<AXTextMarker>();
        if (!marker || !marker->data) return AXReply::failed(AXError::failure);
        auto m = *static_cast<const Marker*>(marker->data.get());
        const auto& text = m_.nodes[m.node].text->text();
        std::size_t start = m.index, end = m.index;
        while (start > 0 && text[start - 1] != u'\n') --start;
        while (end < text.size() && text[end] != u'\n') ++end;
        return AXReply::of(
            AXTextMarkerRange{std::make_shared<MarkerRange>(MarkerRange{m.node, start, end})});
    }
    auto* range = parameter.get<AXTextMarkerRange>();
    if (!range || !range->data) return AXReply::failed(AXError::failure);
    auto r = *static_cast<const MarkerRange*>(range->data.get());
    const auto& layout = *m_.nodes[r.node].text;
    if (name == "AXStringForTextMarkerRange")
        return AXReply::of(layout.text().substr(r.start, r.end - r.start));
    if (name == "AXBoundsForTextMarkerRange")
        return AXReply::of(layout.bounds(r.start, r.end - r.start));
    return AXReply::failed(AXError::attributeUnsupported);
}

AXElement SimAccessibility::applicationElement(ProcessID pid) {
    std::lock_guard lock(m_.mutex);
    auto* app = m_.application(pid);
    return app ? handle(app->root) : nullptr;
}

AXError SimAccessibility::setAttribute(const AXElement& element, std::string_view name,
                                       const AXValue& value) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.sets;
    int n = nodeOf(element);
    if (n < 0 || n >= int(m_.nodes.size())) return AXError::invalidElement;
    auto* app = m_.application(m_.nodes[n].pid);
    if (!app || name != "AXManualAccessibility" || !value.get<bool>() ||
        m_.nodes[n].role != "AXApplication")
        return AXError::attributeUnsupported;
    if (app->hung || app->manualAccessibility == ManualAccessibility::timeout) {
        ++m_.counts.timeouts;
        m_.advance(m_.messagingTimeout);
        return AXError::cannotComplete;
    }
    return app->manualAccessibility == ManualAccessibility::accept ? AXError::none
                                                                   : AXError::attributeUnsupported;
}

bool SimAccessibility::isSameElement(const AXElement& a, const AXElement& b) {
    int na = nodeOf(a), nb = nodeOf(b);
    return na >= 0 && na == nb;
}

}  // namespace tralune::sim
