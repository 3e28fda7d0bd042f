#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/platform/Geometry.h"
#include "core/runtime/Property.h"

namespace tralune {

// What the region overlay draws and offers. Its coordinates are local to the overlay's screen:
// origin at the screen's top-left corner, y downward, in points.
class RegionModel {
public:
    // What the overlay offers; only `failed` carries a message.
    class State {
    public:
        enum class Kind { failed, selecting, needsPermission, needsRelaunch, capturing };

        static State failed(std::string message) { return State(Kind::failed, std::move(message)); }
        static State selecting() { return State(Kind::selecting); }
        static State needsPermission() { return State(Kind::needsPermission); }
        static State needsRelaunch() { return State(Kind::needsRelaunch); }
        static State capturing() { return State(Kind::capturing); }

        Kind kind() const { return kind_; }
        const std::string& message() const { return message_; }
        bool operator==(const State&) const = default;

    private:
        explicit State(Kind kind, std::string message = {})
            : kind_(kind), message_(std::move(message)) {}
        Kind kind_;
        std::string message_;
    };

    // The text shown inside the selection, with the button under it when there is one.
    struct StateMessage {
        enum class Action { none, requestPermission, relaunch };
        std::string text;
        std::string buttonTitle;  // empty with Action::none
        Action action = Action::none;
        bool operator==(const StateMessage&) const = default;
    };

    RegionModel() = default;
    RegionModel(const RegionModel&) = delete;
    RegionModel& operator=(const RegionModel&) = delete;

    Property<Rect> rect;
    Property<State> state{State::selecting()};
    Property<Size> bounds;

    std::function<void()> onConfirm = [] {};
    std::function<void()> onCancel = [] {};
    std::function<void()> onRequestPermission = [] {};
    std::function<void()> onRelaunch = [] {};

    // The toolbar's top-left corner: below the selection when it fits, else above it, else
    // inside it near its bottom-left corner.
    Point toolbarOrigin() const;

    // The confirm button: usable only while something can be captured and nothing is being.
    bool canConfirm() const;
    double confirmOpacity() const;
    bool showsSpinner() const;
    // Nothing while selecting or capturing.
    std::optional<StateMessage> stateMessage() const;

    // The toolbar buttons; confirming does nothing while the button is disabled.
    void confirm();
    void cancel() { onCancel(); }
    // The state message's button.
    void performStateAction();
};

}  // namespace tralune
