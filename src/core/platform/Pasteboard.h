#pragma once

#include <optional>
#include <string>

namespace tralune {

// Port: the general pasteboard (the clipboard) that the user pastes from.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    virtual void clearContents() = 0;
    // Puts `text` on the pasteboard as plain text.
    virtual void setString(const std::string& text) = 0;
    // The plain text on the pasteboard; nullopt when there is none.
    virtual std::optional<std::string> string() const = 0;
};

// A platform without a pasteboard: copying keeps nothing.
class UnavailablePasteboard final : public Pasteboard {
public:
    void clearContents() override {}
    void setString(const std::string&) override {}
    std::optional<std::string> string() const override { return std::nullopt; }
};

}  // namespace tralune
