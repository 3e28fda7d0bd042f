#include "core/runtime/Cancellation.h"

#include <vector>

namespace tralune {

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::exchange(other.state_, {});
        id_ = other.id_;
    }
    return *this;
}

void CancellationRegistration::reset() {
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        state->handlers.erase(id_);
    }
    state_.reset();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> handler) const {
    if (!state_) return {};
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled.load(std::memory_order_acquire)) {
            const auto id = state_->nextId++;
            state_->handlers.emplace(id, std::move(handler));
            return CancellationRegistration(state_, id);
        }
    }
    handler();
    return {};
}

void CancellationSource::cancel() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        for (auto& [id, handler] : state_->handlers) handlers.push_back(std::move(handler));
        state_->handlers.clear();
    }
    for (auto& handler : handlers) handler();
}

}  // namespace tralune
