#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/platform/Geometry.h"
#include "core/runtime/Property.h"
#include "core/translation/Language.h"
#include "core/translation/TranslationError.h"

namespace tralune {

// A key symbol with its label, as the popup's footer shows it ("esc" Close).
struct Hint {
    std::string key;
    std::string label;
    bool operator==(const Hint&) const = default;
};

// The pulsing placeholder bars shown while the first piece of a translation is awaited.
struct SkeletonLines {
    static constexpr double kShortLastBar = 180;

    int count = 0;  // never negative
    double lineHeight = 14;

    double barHeight() const { return lineHeight * 0.72; }
    double spacing() const { return lineHeight * 0.62; }
    // Every bar fills `available`; the last one is at most 180 points when there are several.
    std::vector<double> barWidths(double available) const;
    bool operator==(const SkeletonLines&) const = default;
};

// What the translation popup shows. The session controller writes its display properties, the
// panel controller its `width` and `maxBodyHeight`; the view draws it and reports back through
// the callbacks. Writing a value equal to the current one notifies nobody. Main thread only.
class PopupModel {
public:
    // The source is cut to this many characters before translating; the long-text notice says so.
    static constexpr long long kLongTextLimit = 4000;

    // What the body shows. Equal when case and payload are equal.
    class Phase {
    public:
        enum class Kind { loading, failed, notice, idle, streaming, done };

        // A negative count is taken as none.
        static Phase loading(int lines) { return Phase(Kind::loading, lines < 0 ? 0 : lines); }
        static Phase failed(TranslationError error) {
            return Phase(Kind::failed, std::move(error));
        }
        static Phase notice(std::string message) { return Phase(Kind::notice, std::move(message)); }
        static Phase idle() { return Phase(Kind::idle); }
        static Phase streaming() { return Phase(Kind::streaming); }
        static Phase done() { return Phase(Kind::done); }

        Kind kind() const { return kind_; }
        // The placeholder lines of `loading`; 0 otherwise.
        int lines() const;
        // The error of `failed`.
        const TranslationError* error() const { return std::get_if<TranslationError>(&payload_); }
        // The message of `notice`; empty otherwise.
        const std::string& message() const;

        bool operator==(const Phase&) const = default;

    private:
        using Payload = std::variant<std::monostate, int, TranslationError, std::string>;
        explicit Phase(Kind kind, Payload payload = {})
            : kind_(kind), payload_(std::move(payload)) {}
        Kind kind_;
        Payload payload_;
    };

    // One language chip of the header.
    struct Chip {
        Language language;
        bool selected = false;
        bool operator==(const Chip&) const = default;
    };
    enum class SourceIndicator { none, badge, image };

    PopupModel() = default;
    PopupModel(const PopupModel&) = delete;
    PopupModel& operator=(const PopupModel&) = delete;

    Property<std::optional<std::string>> sourceBadge;
    Property<std::vector<Language>> targets;
    Property<std::optional<Language>> selected;
    Property<Phase> phase{Phase::idle()};
    Property<std::string> text;
    Property<bool> fromCache{false};
    Property<bool> truncated{false};
    Property<bool> isImage{false};
    Property<double> fontSize{14};
    Property<double> width{380};
    Property<double> maxBodyHeight{420};
    Property<bool> justCopied{false};

    std::function<void(const Language&)> onSelect = [](const Language&) {};
    std::function<void()> onCopy = [] {};
    std::function<void()> onRetry = [] {};
    std::function<void()> onOpenSettings = [] {};
    std::function<void(Size)> onSizeChange = [](Size) {};

    // Back to the empty state; `fontSize`, `width`, `maxBodyHeight` and the callbacks stay.
    void reset();

    // --- What the view draws, decided here so that the view only draws. ---

    // The badge wins over the image symbol.
    SourceIndicator sourceIndicator() const;
    // One per target, in order; a chip is selected when its language equals `selected`.
    std::vector<Chip> chips() const;
    // The "Switch" hint: only with two targets or more.
    std::optional<Hint> switchHint() const;
    // The copy button's label while not showing the confirmation ("Copied").
    static Hint copyHint();
    static Hint closeHint();
    bool canCopy() const { return !text.get().empty(); }

    // The long-text notice: only once done, for a cut source.
    bool showsLongTextNotice() const;
    static std::string longTextNotice();
    // In `failed`, the text received before the failure stays above the message.
    bool showsPartialText() const;
    // "Open Settings" beside "Try Again", for the failures the settings can fix.
    static bool offersOpenSettings(const TranslationError& error);
    // The placeholder of `loading`, sized to the text.
    std::optional<SkeletonLines> skeleton() const;

    // `text` split at every line feed, an empty piece as a single space so that blank lines keep
    // their height.
    std::vector<std::string> textBlocks() const { return textBlocks(text.get()); }
    static std::vector<std::string> textBlocks(const std::string& text);
    // Between the blocks, and between the wrapped lines of a block.
    double blockSpacing() const { return fontSize.get() * 0.28; }

    // How many placeholder lines a source of `characters` characters gets at this width and font
    // size (1 to 6); an image's source is not known yet: 3.
    int skeletonLineCount(std::optional<std::size_t> characters) const;
};

}  // namespace tralune
