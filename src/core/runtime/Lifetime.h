#pragma once

#include <memory>
#include <utility>

namespace tralune {

// Lets callbacks hold their owner weakly without the owner being shared-owned. An object keeps
// a Lifetime member; callbacks made with weakly() do nothing once that object is gone.
// Main-thread only: the check and the call happen where the owner is destroyed.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<char>(0)) {}
    // A copied object is a different owner.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    std::weak_ptr<void> watch() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

template <class F>
auto weakly(const Lifetime& owner, F f) {
    return [alive = owner.watch(), f = std::move(f)](auto&&... args) mutable {
        if (alive.expired()) return;
        f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace tralune
