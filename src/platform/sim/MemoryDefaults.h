#pragma once

#include "core/platform/DefaultsStorage.h"

namespace tralune::sim {

// Settings kept in memory; a test can preload them, read what was saved, and make saving fail.
class MemoryDefaults final : public DefaultsStorage {
public:
    explicit MemoryDefaults(DefaultsDomain initial = {});

    DefaultsDomain load() override;
    bool save(const DefaultsDomain& domain) override;

    const DefaultsDomain& saved() const { return saved_; }
    int saveCount() const { return saveCount_; }
    void setFailSaves(bool fail) { failSaves_ = fail; }

private:
    DefaultsDomain saved_;
    int saveCount_ = 0;
    bool failSaves_ = false;
};

}  // namespace tralune::sim
