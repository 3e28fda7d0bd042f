#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "InputFixture.h"
#include "core/input/InputMonitor.h"
#include "core/runtime/Log.h"
#include "core/runtime/VirtualMainQueue.h"
#include "platform/sim/SimulatedInput.h"

namespace tralune::testing {

// Collects the "input" log lines as "<level> <message>".
class InputLogCapture final : public LogSink {
public:
    void write(const LogRecord& record) override {
        if (record.category != "input") return;
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(logging::levelName(record.level)) + " " +
                         std::string(record.message));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

inline std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " | ") + p;
    return out;
}

inline keys::KeyCode keyNamed(std::string_view name) {
    auto code = keys::keyCodeForKeysymName(name);
    if (!code) ADD_FAILURE() << "no key named " << name;
    return code.value_or(0);
}

// "300 holdStarted(0,0)": the milliseconds since the script began, the call and its argument.
class RecordingDelegate final : public InputMonitorDelegate {
public:
    explicit RecordingDelegate(VirtualMainQueue& main) : main_(main), origin_(main.now()) {}

    void translateRequested(Point at) override { add("translateRequested", at); }
    void holdStarted(Point at) override { add("holdStarted", at); }
    void holdMoved(Point to) override { add("holdMoved", to); }
    void holdEnded() override { add("holdEnded"); }
    void screenshotRequested(Point at) override { add("screenshotRequested", at); }
    void pointerMoved(Point to) override { add("pointerMoved", to); }
    void mouseDown(Point at) override { add("mouseDown", at); }
    bool keyPressed(const KeyPress& key) override {
        add("keyPressed(" + std::string(key.commandDown ? "⌘" : "") +
            Shortcut::keyGlyph(key.keyCode) + ")");
        return swallows.count(key.keyCode) > 0;
    }

    void restartClock() { origin_ = main_.now(); }
    std::set<keys::KeyCode> swallows;
    std::vector<std::string> calls;

private:
    void add(const std::string& call) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(main_.now() - origin_);
        calls.push_back(std::to_string(ms.count()) + " " + call);
    }
    void add(const std::string& call, Point p) {
        std::ostringstream s;
        s << call << "(" << p.x << "," << p.y << ")";
        add(s.str());
    }
    VirtualMainQueue& main_;
    MonoTime origin_;
};

// Plays a typed sequence on the simulated keyboard and mouse, space-separated:
//   +ctrl +rctrl -opt ...   press / release a modifier (ctrl opt shift cmd fn; r: right side)
//   -all                    release every modifier
//   T  Tab  Escape  F5      type a key (X key names); T*3: three auto-repeats after the first;
//                           T/fn: with the Fn flag set; T!sys: a system shortcut takes it
//   click rclick oclick     a mouse button
//   move:10,20 drag:10,20   move or drag the pointer
//   wait:300                let 300 ms of virtual time pass
//   disable disable-user    the system switches the keyboard tap off (timeout / user input)
//   nosides                 from now on the keyboard does not tell left from right
class InputScript {
public:
    InputScript(sim::SimulatedInput& input, VirtualMainQueue& main,
                std::shared_ptr<EventTap> keyboardTap = nullptr)
        : input_(input), main_(main), keyboardTap_(std::move(keyboardTap)) {}

    void run(std::string_view script) {
        std::istringstream words{std::string(script)};
        std::string word;
        while (words >> word) step(word);
        main_.runUntilIdle();
    }

private:
    void step(const std::string& w) {
        if (w == "-all") return input_.releaseAllModifiers();
        if (w == "nosides") return input_.setReportsSides(false);
        if (w[0] == '+' || w[0] == '-') return modifier(w.substr(1), w[0] == '+');
        if (w == "click") return input_.click(sim::MouseButton::left);
        if (w == "rclick") return input_.click(sim::MouseButton::right);
        if (w == "oclick") return input_.click(sim::MouseButton::other);
        if (w.starts_with("move:") || w.starts_with("drag:")) {
            double x = 0, y = 0;
            char comma = 0;
            std::istringstream(w.substr(5)) >> x >> comma >> y;
            return w[0] == 'm' ? input_.moveTo({x, y}) : input_.dragTo({x, y});
        }
        if (w.starts_with("wait:")) return main_.advance(milliseconds(std::stod(w.substr(5))));
        if (w == "disable" || w == "disable-user") {
            return input_.disableTap(keyboardTap_, w == "disable"
                                                       ? TapEventType::tapDisabledByTimeout
                                                       : TapEventType::tapDisabledByUserInput);
        }
        key(w);
    }

    void modifier(std::string name, bool down) {
        auto side = sim::KeySide::left;
        if (name.size() > 1 && name[0] == 'r' && name != "fn") {
            side = sim::KeySide::right;
            name = name.substr(1);
        }
        const M member = name == "ctrl"    ? kControl
                         : name == "opt"   ? kOption
                         : name == "shift" ? kShift
                         : name == "cmd"   ? kCommand
                         : name == "fn"    ? kFn
                                           : M();
        if (member.isEmpty()) ADD_FAILURE() << "no modifier named " << name;
        down ? input_.pressModifier(member, side) : input_.releaseModifier(member, side);
    }

    void key(std::string w) {
        sim::SimulatedInput::KeyOptions options;
        if (auto at = w.find("!sys"); at != std::string::npos) {
            options.consumedBySystem = true;
            w.erase(at);
        }
        if (auto at = w.find("/fn"); at != std::string::npos) {
            options.extraFlags |= eventflags::secondaryFn;
            w.erase(at);
        }
        if (auto at = w.find('*'); at != std::string::npos) {
            options.repeats = std::stoi(w.substr(at + 1));
            w.erase(at);
        }
        input_.typeKey(keyNamed(w), options);
    }

    sim::SimulatedInput& input_;
    VirtualMainQueue& main_;
    std::shared_ptr<EventTap> keyboardTap_;
};

// The key-downs a filter swallowed: "T T* T*" (a star marks an auto-repeat).
inline std::string swallowedKeys(const sim::SimulatedInput& input) {
    std::vector<std::string> keys;
    for (const auto& e : input.swallowed()) {
        keys.push_back(Shortcut::keyGlyph(e.keyCode) + (e.autorepeat ? "*" : ""));
    }
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : " ") + k;
    return out;
}

}  // namespace tralune::testing
