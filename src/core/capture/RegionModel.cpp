#include "core/capture/RegionModel.h"

#include "core/runtime/Texts.h"

namespace tralune {

Point RegionModel::toolbarOrigin() const {
    const Rect& r = rect.get();
    const double height = bounds.get().height;
    if (r.maxY() + 44 < height) return {r.minX(), r.maxY() + 10};
    if (r.minY() - 40 >= 8) return {r.minX(), r.minY() - 40};
    return {r.minX() + 10, r.maxY() - 40};
}

bool RegionModel::canConfirm() const {
    const auto kind = state.get().kind();
    return kind == State::Kind::selecting || kind == State::Kind::failed;
}

double RegionModel::confirmOpacity() const {
    const auto kind = state.get().kind();
    return kind == State::Kind::needsPermission || kind == State::Kind::needsRelaunch ? 0.45 : 1.0;
}

bool RegionModel::showsSpinner() const {
    return state.get().kind() == State::Kind::capturing;
}

std::optional<RegionModel::StateMessage> RegionModel::stateMessage() const {
    using Action = StateMessage::Action;
    switch (state.get().kind()) {
        case State::Kind::needsPermission:
            return StateMessage{localized("Capturing this area needs Screen Recording permission"),
                                localized("Open System Settings"), Action::requestPermission};
        case State::Kind::needsRelaunch:
            return StateMessage{
                localized("Permission is on. It takes effect when Tralune reopens."),
                localized("Reopen Tralune"), Action::relaunch};
        case State::Kind::failed:
            return StateMessage{state.get().message(), {}, Action::none};
        case State::Kind::selecting:
        case State::Kind::capturing:
            break;
    }
    return std::nullopt;
}

void RegionModel::confirm() {
    if (canConfirm()) onConfirm();
}

void RegionModel::performStateAction() {
    const auto message = stateMessage();
    if (!message) return;
    switch (message->action) {
        case StateMessage::Action::requestPermission:
            onRequestPermission();
            break;
        case StateMessage::Action::relaunch:
            onRelaunch();
            break;
        case StateMessage::Action::none:
            break;
    }
}

}  // namespace tralune
