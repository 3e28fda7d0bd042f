#include "platform/sim/MemoryDefaults.h"

namespace tralune::sim {

MemoryDefaults::MemoryDefaults(DefaultsDomain initial) : saved_(std::move(initial)) {}

DefaultsDomain MemoryDefaults::load() {
    return saved_;
}

bool MemoryDefaults::save(const DefaultsDomain& domain) {
    ++saveCount_;
    if (failSaves_) return false;
    saved_ = domain;
    return true;
}

}  // namespace tralune::sim
