#include "platform/sim/desktop/DesktopFixture.h"

#include <fstream>
#include <functional>
#include <set>

#include "core/capture/Utf16Text.h"
#include "platform/sim/desktop/SimAccessibility.h"

namespace tralune::sim {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& why) {
    throw FixtureError(where + ": " + why);
}

void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where, "must be an object");
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto& [key, value] : j.items())
        if (!allowed.contains(key)) fail(where, "unknown key \"" + key + "\"");
}

double number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "must be a number");
    return j.get<double>();
}

std::string text(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "must be a string");
    return j.get<std::string>();
}

std::vector<double> numbers(const json& j, const std::string& where, std::size_t count) {
    if (!j.is_array() || j.size() != count)
        fail(where, "must be an array of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(number(j[i], where));
    return out;
}

Rect rect(const json& j, const std::string& where) {
    auto v = numbers(j, where, 4);
    if (v[2] < 0 || v[3] < 0) fail(where, "width and height must not be negative");
    return Rect(v[0], v[1], v[2], v[3]);
}

Point point(const json& j, const std::string& where) {
    auto v = numbers(j, where, 2);
    return {v[0], v[1]};
}

std::set<std::string, std::less<>> names(const json& j, const std::string& where) {
    std::set<std::string, std::less<>> out;
    if (!j.is_array()) fail(where, "must be an array of attribute names");
    for (auto& n : j) out.insert(text(n, where));
    return out;
}

// References by id are resolved once every element exists.
struct Loader {
    DesktopModel& model;
    std::vector<std::function<void()>> pending;

    int resolve(const json& j, const std::string& where) {
        if (j.is_null()) return -2;
        auto id = text(j, where);
        auto it = model.ids.find(id);
        if (it == model.ids.end()) fail(where, "no element with id \"" + id + "\"");
        return it->second;
    }

    void typedValue(int node, const std::string& name, const json& j, const std::string& where) {
        onlyKeys(j, where,
                 {"string", "units", "number", "bool", "point", "size", "rect", "range", "element",
                  "elements"});
        if (j.size() != 1) fail(where, "must hold exactly one typed value");
        const std::string kind = j.begin().key();
        const json& v = j.begin().value();
        AXValue value;
        if (kind == "string")
            value = toUtf16(text(v, where));
        else if (kind == "units")
            value = units(v, where);
        else if (kind == "number")
            value = number(v, where);
        else if (kind == "bool")
            value = bool(v.is_boolean() && v.get<bool>());
        else if (kind == "point")
            value = point(v, where);
        else if (kind == "size") {
            auto s = numbers(v, where, 2);
            value = Size{s[0], s[1]};
        } else if (kind == "rect")
            value = rect(v, where);
        else if (kind == "range") {
            auto r = numbers(v, where, 2);
            value = AXRange{std::int64_t(r[0]), std::int64_t(r[1])};
        } else {
            pending.push_back([this, node, name, kind, v, where] {
                if (kind == "element") {
                    int target = resolve(v, where);
                    model.nodes[node].attributes[name] =
                        target < 0 ? AXValue() : AXValue(elementHandle(target));
                } else {
                    if (!v.is_array()) fail(where, "must be an array of ids");
                    AXList list;
                    for (auto& id : v) list.emplace_back(elementHandle(resolve(id, where)));
                    model.nodes[node].attributes[name] = std::move(list);
                }
            });
            return;
        }
        model.nodes[node].attributes[name] = std::move(value);
    }

    static std::u16string units(const json& j, const std::string& where) {
        if (!j.is_array()) fail(where, "must be an array of UTF-16 code units");
        std::u16string out;
        for (auto& u : j) {
            double d = number(u, where);
            if (d < 0 || d > 0xFFFF) fail(where, "code units lie in 0...65535");
            out += char16_t(d);
        }
        return out;
    }

    static AXElement elementHandle(int node) { return SimAccessibility::handle(node); }

    std::u16string textOf(const json& j, const std::string& where) {
        if (j.contains("string") && j.contains("lines"))
            fail(where, "give \"string\" or \"lines\"");
        if (j.contains("lines")) {
            if (!j["lines"].is_array()) fail(where + ".lines", "must be an array of strings");
            std::string joined;
            for (std::size_t i = 0; i < j["lines"].size(); ++i)
                joined += (i ? "\n" : "") + text(j["lines"][i], where + ".lines");
            return toUtf16(joined);
        }
        if (j.contains("units")) return units(j["units"], where + ".units");
        return toUtf16(j.contains("string") ? text(j["string"], where + ".string") : "");
    }

    void element(const json& j, ProcessID pid, int parent, const std::string& where) {
        onlyKeys(j, where,
                 {"id", "role", "subrole", "frame", "value", "valueUnits", "title", "description",
                  "text", "missIndex", "web", "refusesMarkers", "opaque", "timeout", "fail",
                  "attributes", "parent", "window", "children"});
        SimNode n;
        if (j.contains("id")) n.id = text(j["id"], where + ".id");
        const std::string here = n.id.empty() ? where : "element \"" + n.id + "\"";
        if (j.contains("role")) n.role = text(j["role"], here + ".role");
        if (j.contains("subrole")) n.subrole = text(j["subrole"], here + ".subrole");
        if (j.contains("frame")) n.frame = rect(j["frame"], here + ".frame");
        if (j.contains("value")) n.value = toUtf16(text(j["value"], here + ".value"));
        if (j.contains("valueUnits")) n.value = units(j["valueUnits"], here + ".valueUnits");
        if (j.contains("title")) n.title = toUtf16(text(j["title"], here + ".title"));
        if (j.contains("description"))
            n.description = toUtf16(text(j["description"], here + ".description"));
        if (j.contains("text")) {
            auto& t = j["text"];
            const std::string w = here + ".text";
            onlyKeys(t, w,
                     {"string", "lines", "units", "origin", "charWidth", "lineHeight", "columns",
                      "firstVisibleLine"});
            Point origin = t.contains("origin") ? point(t["origin"], w + ".origin")
                           : n.frame            ? n.frame->origin
                                                : Point{};
            n.text = TextLayout(textOf(t, w), origin,
                                t.contains("charWidth") ? number(t["charWidth"], w) : 8,
                                t.contains("lineHeight") ? number(t["lineHeight"], w) : 16,
                                t.contains("columns") ? int(number(t["columns"], w)) : 0);
            if (t.contains("firstVisibleLine"))
                n.text->setFirstVisibleLine(int(number(t["firstVisibleLine"], w)));
        }
        if (j.contains("missIndex")) n.missIndex = std::int64_t(number(j["missIndex"], here));
        n.web = j.value("web", false);
        n.refusesMarkers = j.value("refusesMarkers", false);
        n.opaqueToHitTest = j.value("opaque", false);
        if (j.contains("timeout")) {
            if (j["timeout"].is_boolean())
                n.timesOut = j["timeout"].get<bool>();
            else
                n.timeouts = names(j["timeout"], here + ".timeout");
        }
        if (j.contains("fail")) n.failures = names(j["fail"], here + ".fail");
        int index;
        try {
            index = model.addNode(std::move(n), pid, parent);
        } catch (const std::exception& e) {
            fail(here, e.what());
        }
        if (j.contains("attributes")) {
            if (!j["attributes"].is_object()) fail(here + ".attributes", "must be an object");
            for (auto& [name, v] : j["attributes"].items())
                typedValue(index, name, v, here + ".attributes." + name);
        }
        if (j.contains("parent"))
            pending.push_back([this, index, v = j["parent"], here] {
                model.nodes[index].parentOverride = resolve(v, here + ".parent");
            });
        if (j.contains("window"))
            pending.push_back([this, index, v = j["window"], here] {
                model.nodes[index].windowOverride = resolve(v, here + ".window");
            });
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail(here + ".children", "must be an array");
            for (std::size_t i = 0; i < j["children"].size(); ++i)
                element(j["children"][i], pid, index,
                        here + ".children[" + std::to_string(i) + "]");
        }
    }
};

Duration ms(const json& j, const std::string& where) {
    return std::chrono::duration_cast<Duration>(
        std::chrono::duration<double, std::milli>(number(j, where)));
}

}  // namespace

void loadDesktopUnchecked(DesktopModel& model, const json& fixture);

void loadDesktop(DesktopModel& model, const json& fixture) {
    try {
        loadDesktopUnchecked(model, fixture);
    } catch (const json::exception& e) {
        throw FixtureError(std::string("fixture: ") + e.what());
    }
}

void loadDesktopUnchecked(DesktopModel& model, const json& fixture) {
    onlyKeys(fixture, "fixture",
             {"comment", "screens", "ownPid", "applications", "windows", "hitTests"});
    Loader loader{model, {}};
    if (fixture.contains("screens")) {
        if (!fixture["screens"].is_array()) fail("screens", "must be an array of rectangles");
        for (auto& s : fixture["screens"]) model.screens.push_back(rect(s, "screens"));
    }
    if (model.screens.empty()) model.screens.push_back(Rect(0, 0, 1440, 900));
    if (fixture.contains("ownPid")) model.ownPid = ProcessID(number(fixture["ownPid"], "ownPid"));

    const json& apps = fixture.contains("applications") ? fixture["applications"] : json::array();
    if (!apps.is_array()) fail("applications", "must be an array");
    for (std::size_t i = 0; i < apps.size(); ++i) {
        auto& a = apps[i];
        const std::string where = "applications[" + std::to_string(i) + "]";
        onlyKeys(a, where,
                 {"pid", "bundleID", "name", "listed", "manualAccessibility", "hung", "elements"});
        if (!a.contains("pid")) fail(where, "needs a \"pid\"");
        SimApplication app;
        app.pid = ProcessID(number(a["pid"], where + ".pid"));
        if (model.application(app.pid)) fail(where, "pid " + std::to_string(app.pid) + " twice");
        if (a.contains("bundleID")) app.bundleID = text(a["bundleID"], where + ".bundleID");
        if (a.contains("name")) app.name = text(a["name"], where + ".name");
        app.listed = a.value("listed", true);
        app.hung = a.value("hung", false);
        auto manual = a.value("manualAccessibility", std::string("accept"));
        if (manual == "accept")
            app.manualAccessibility = ManualAccessibility::accept;
        else if (manual == "refuse")
            app.manualAccessibility = ManualAccessibility::refuse;
        else if (manual == "timeout")
            app.manualAccessibility = ManualAccessibility::timeout;
        else
            fail(where + ".manualAccessibility", "is \"accept\", \"refuse\" or \"timeout\"");
        model.addApplication(app);
        if (a.contains("elements")) {
            if (!a["elements"].is_array()) fail(where + ".elements", "must be an array");
            for (std::size_t k = 0; k < a["elements"].size(); ++k)
                loader.element(a["elements"][k], app.pid, -1,
                               where + ".elements[" + std::to_string(k) + "]");
        }
    }

    const json& windows = fixture.contains("windows") ? fixture["windows"] : json::array();
    if (!windows.is_array()) fail("windows", "must be an array");
    for (std::size_t i = 0; i < windows.size(); ++i) {
        auto& w = windows[i];
        const std::string where = "windows[" + std::to_string(i) + "]";
        onlyKeys(w, where, {"owner", "layer", "bounds", "element", "desktopElement"});
        SimWindow window;
        if (w.contains("owner")) window.info.ownerPID = ProcessID(number(w["owner"], where));
        if (w.contains("layer")) window.info.layer = int(number(w["layer"], where + ".layer"));
        if (w.contains("bounds")) window.info.bounds = rect(w["bounds"], where + ".bounds");
        if (w.contains("element"))
            window.element = loader.resolve(w["element"], where + ".element");
        window.desktopElement = w.value("desktopElement", false);
        model.windows.push_back(window);
    }
    for (auto& resolveLater : loader.pending) resolveLater();

    const json& hits = fixture.contains("hitTests") ? fixture["hitTests"] : json::array();
    if (!hits.is_array()) fail("hitTests", "must be an array");
    for (std::size_t i = 0; i < hits.size(); ++i) {
        auto& h = hits[i];
        const std::string where = "hitTests[" + std::to_string(i) + "]";
        onlyKeys(h, where, {"from", "until", "area", "element"});
        if (!h.contains("element")) fail(where, "needs an \"element\" (an id or null)");
        HitTestOverride o;
        if (h.contains("from")) o.from = ms(h["from"], where + ".from");
        if (h.contains("until")) o.until = ms(h["until"], where + ".until");
        if (h.contains("area")) o.area = rect(h["area"], where + ".area");
        int target = loader.resolve(h["element"], where + ".element");
        o.element = target < 0 ? -1 : target;
        model.hitTests.push_back(o);
    }
}

std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(TRALUNE_SIM_FIXTURES_DIR) / name;
}

json readFixtureFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw FixtureError(path.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw FixtureError(path.string() + ": " + e.what());
    }
}

}  // namespace tralune::sim
