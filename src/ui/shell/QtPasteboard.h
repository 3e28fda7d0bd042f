#pragma once

#include "core/platform/Pasteboard.h"

namespace tralune::ui {

// The pasteboard port over the toolkit's clipboard. Main thread only.
class QtPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    void setString(const std::string& text) override;
    std::optional<std::string> string() const override;
};

}  // namespace tralune::ui
