#pragma once

#include <functional>
#include <utility>

#include "core/runtime/Property.h"

namespace tralune {

// One observable setting of the preferences. Assigning stores the value in memory, tells the
// observers when it differs from the previous one, and then writes it to the settings domain,
// also when it is unchanged.
template <class T>
class Setting {
public:
    using Writer = std::function<void(const T&)>;

    Setting(T initial, Writer write) : value_(std::move(initial)), write_(std::move(write)) {}
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    const T& get() const { return value_.get(); }
    const T& operator()() const { return value_.get(); }

    void set(T value) {
        value_.set(std::move(value));
        write_(value_.get());
    }
    Setting& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    [[nodiscard]] Connection observe(std::function<void(const T&)> observer) {
        return value_.observe(std::move(observer));
    }

private:
    Property<T> value_;
    Writer write_;
};

}  // namespace tralune
