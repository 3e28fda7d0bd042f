#pragma once

#include <utility>

#include "core/runtime/Signal.h"

namespace tralune {

// An observable value for models that views draw. Assigning a value equal to the current one
// notifies nobody; observers are told synchronously, after the value has changed.
template <class T>
class Property {
public:
    Property() = default;
    explicit Property(T initial) : value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }

    // Returns whether the value changed.
    bool set(T value) {
        if (value == value_) return false;
        value_ = std::move(value);
        changed_.emit(value_);
        return true;
    }
    Property& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    [[nodiscard]] Connection observe(std::function<void(const T&)> observer) {
        return changed_.connect(std::move(observer));
    }

private:
    T value_{};
    Signal<const T&> changed_;
};

}  // namespace tralune
