#pragma once

#include <optional>
#include <string>

#include "core/platform/Pasteboard.h"

namespace tralune::sim {

// A pasteboard in memory that counts how often it was written.
class MemoryPasteboard final : public Pasteboard {
public:
    void clearContents() override {
        ++clears_;
        text_.reset();
    }
    void setString(const std::string& text) override {
        ++writes_;
        text_ = text;
    }
    std::optional<std::string> string() const override { return text_; }

    int clearCount() const { return clears_; }
    int writeCount() const { return writes_; }

private:
    std::optional<std::string> text_;
    int clears_ = 0;
    int writes_ = 0;
};

}  // namespace tralune::sim
