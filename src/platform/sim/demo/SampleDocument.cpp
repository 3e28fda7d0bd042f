#include "platform/sim/demo/SampleDocument.h"

#include <functional>

#include "core/capture/Utf16Text.h"
#include "platform/sim/desktop/DesktopFixture.h"

namespace tralune::sim {

namespace {

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85;
}

// One entry per stretch of characters on the same line.
void addLines(const TextLayout& layout, std::vector<SampleDocument::Line>& lines) {
    const auto& text = layout.text();
    std::size_t start = 0;
    while (start < text.size()) {
        if (isLineBreak(text[start])) {
            ++start;
            continue;
        }
        const std::size_t line = layout.lineOf(start);
        std::size_t end = start;
        while (end < text.size() && !isLineBreak(text[end]) && layout.lineOf(end) == line) ++end;
        const Rect frame = layout.bounds(start, end - start);
        if (!frame.isEmpty()) lines.push_back({text.substr(start, end - start), frame});
        start = end;
    }
}

}  // namespace

std::unique_ptr<SimDesktop> demoDesktop(const std::vector<Rect>& screens) {
    auto fixture = readFixtureFile(fixturePath("desktop/demo.json"));
    if (!screens.empty()) {
        auto list = nlohmann::json::array();
        for (const auto& s : screens) list.push_back({s.minX(), s.minY(), s.width(), s.height()});
        fixture["screens"] = list;
    }
    return std::make_unique<SimDesktop>(fixture);
}

SampleDocument sampleDocument(SimDesktop& desktop, const std::string& windowId) {
    SampleDocument document;
    DesktopModel& model = desktop.model();
    std::lock_guard lock(model.mutex);
    const int root = model.node(windowId);
    document.title = toUtf8(model.nodes[root].title.value_or(u""));
    document.frame = model.nodes[root].frame.value_or(Rect());
    const std::function<void(int)> visit = [&](int index) {
        const SimNode& node = model.nodes[index];
        if (node.text) addLines(*node.text, document.lines);
        if (node.role == "AXImage" && node.frame) {
            document.pictures.push_back({toUtf8(node.description.value_or(u"")), *node.frame});
        }
        for (int child : node.children) visit(child);
    };
    visit(root);
    return document;
}

DemoTargets demoTargets(SimDesktop& desktop) {
    DemoTargets targets;
    // The fourth word of the first paragraph.
    targets.paragraph = desktop.toBottomLeft(desktop.pointForIndex("notes.text", 13));
    targets.image = desktop.toBottomLeft(desktop.centerOf("notes.picture"));
    const Rect window = desktop.frameOf(kDemoWindow);
    targets.away = desktop.toBottomLeft(Point{window.maxX() - 40, window.maxY() - 20});
    return targets;
}

}  // namespace tralune::sim
