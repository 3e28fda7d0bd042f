#include "platform/sim/desktop/SimDesktop.h"

#include <stdexcept>

namespace tralune::sim {

namespace {

std::vector<Screen> screensOf(const DesktopModel& model) {
    std::vector<Screen> out;
    const double primaryHeight = model.screens.front().height();
    for (std::size_t i = 0; i < model.screens.size(); ++i) {
        Rect frame = flipY(model.screens[i], primaryHeight);
        out.push_back({frame, frame, 2, std::uint32_t(i + 1)});
    }
    return out;
}

}  // namespace

SimDesktop::SimDesktop() : SimDesktop(nlohmann::json::object()) {}

SimDesktop::SimDesktop(const nlohmann::json& fixture) {
    loadDesktop(model_, fixture);
    screens_.setScreens(screensOf(model_));
}

std::unique_ptr<SimDesktop> SimDesktop::fromFile(const std::filesystem::path& path) {
    auto fixture = readFixtureFile(path);
    try {
        return std::make_unique<SimDesktop>(fixture);
    } catch (const FixtureError& e) {
        throw FixtureError(path.filename().string() + ": " + e.what());
    }
}

double SimDesktop::primaryScreenHeight() const {
    std::lock_guard lock(model_.mutex);
    return model_.screens.front().height();
}

TextCapture::Context SimDesktop::context(std::set<std::string, std::less<>> excluded) const {
    return {primaryScreenHeight(), std::move(excluded)};
}

Point SimDesktop::toBottomLeft(Point topLeft) const {
    return {topLeft.x, primaryScreenHeight() - topLeft.y};
}

Rect SimDesktop::frameOf(const std::string& id) const {
    std::lock_guard lock(model_.mutex);
    auto& f = model_.nodes[model_.node(id)].frame;
    if (!f) throw std::invalid_argument("element \"" + id + "\" has no frame");
    return *f;
}

Point SimDesktop::centerOf(const std::string& id) const {
    Rect f = frameOf(id);
    return {f.minX() + f.width() / 2, f.minY() + f.height() / 2};
}

Point SimDesktop::pointForIndex(const std::string& id, std::size_t index) const {
    std::lock_guard lock(model_.mutex);
    auto& node = model_.nodes[model_.node(id)];
    if (!node.text) throw std::invalid_argument("element \"" + id + "\" has no text");
    return node.text->pointFor(index);
}

std::u16string SimDesktop::textOf(const std::string& id) const {
    std::lock_guard lock(model_.mutex);
    auto& node = model_.nodes[model_.node(id)];
    return node.text ? node.text->text() : node.value.value_or(u"");
}

void SimDesktop::setText(const std::string& id, std::u16string text) {
    std::lock_guard lock(model_.mutex);
    auto& node = model_.nodes[model_.node(id)];
    if (!node.text) node.text = TextLayout({}, node.frame ? node.frame->origin : Point{}, 8, 16, 0);
    node.text->setText(std::move(text));
}

void SimDesktop::scrollTo(const std::string& id, std::size_t index) {
    std::lock_guard lock(model_.mutex);
    auto& node = model_.nodes[model_.node(id)];
    if (!node.text) throw std::invalid_argument("element \"" + id + "\" has no text");
    node.text->setFirstVisibleLine(0);
    node.text->setFirstVisibleLine(int(node.text->lineOf(index)));
}

std::string SimDesktop::addElement(const std::string& parentId, SimNode node) {
    std::lock_guard lock(model_.mutex);
    int parent = model_.node(parentId);
    if (node.id.empty()) node.id = "#" + std::to_string(model_.nodes.size());
    std::string id = node.id;
    model_.addNode(std::move(node), model_.nodes[parent].pid, parent);
    return id;
}

void SimDesktop::setParent(const std::string& id, const std::string& parentId) {
    std::lock_guard lock(model_.mutex);
    model_.nodes[model_.node(id)].parentOverride = model_.node(parentId);
}

void SimDesktop::addChildLink(const std::string& parentId, const std::string& childId) {
    std::lock_guard lock(model_.mutex);
    model_.nodes[model_.node(parentId)].children.push_back(model_.node(childId));
}

void SimDesktop::scriptHitTest(HitTestOverride o) {
    std::lock_guard lock(model_.mutex);
    model_.hitTests.push_back(o);
}

CallCounts SimDesktop::counts() const {
    std::lock_guard lock(model_.mutex);
    return model_.counts;
}

std::vector<std::string> SimDesktop::log() const {
    std::lock_guard lock(model_.mutex);
    return model_.log;
}

void SimDesktop::setLogging(bool on) {
    std::lock_guard lock(model_.mutex);
    model_.logging = on;
}

void SimDesktop::resetCounts() {
    std::lock_guard lock(model_.mutex);
    model_.counts = {};
    model_.log.clear();
}

Duration SimDesktop::now() const {
    std::lock_guard lock(model_.mutex);
    return model_.now;
}

}  // namespace tralune::sim
