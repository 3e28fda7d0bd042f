#include "core/presentation/PopupModel.h"

#include <algorithm>
#include <cmath>

#include "core/runtime/Texts.h"

namespace tralune {

std::vector<double> SkeletonLines::barWidths(double available) const {
    std::vector<double> widths(static_cast<std::size_t>(std::max(count, 0)), available);
    if (widths.size() > 1) widths.back() = std::min(available, kShortLastBar);
    return widths;
}

int PopupModel::Phase::lines() const {
    const int* lines = std::get_if<int>(&payload_);
    return lines ? *lines : 0;
}

const std::string& PopupModel::Phase::message() const {
    static const std::string none;
    const std::string* message = std::get_if<std::string>(&payload_);
    return message ? *message : none;
}

void PopupModel::reset() {
    sourceBadge = std::nullopt;
    targets = std::vector<Language>{};
    selected = std::nullopt;
    phase = Phase::idle();
    text = std::string();
    fromCache = false;
    truncated = false;
    isImage = false;
    justCopied = false;
}

PopupModel::SourceIndicator PopupModel::sourceIndicator() const {
    if (sourceBadge.get()) return SourceIndicator::badge;
    return isImage.get() ? SourceIndicator::image : SourceIndicator::none;
}

std::vector<PopupModel::Chip> PopupModel::chips() const {
    std::vector<Chip> chips;
    for (const auto& language : targets.get()) {
        chips.push_back({language, selected.get() == language});
    }
    return chips;
}

std::optional<Hint> PopupModel::switchHint() const {
    if (targets.get().size() < 2) return std::nullopt;
    return Hint{"⇥", localized("Switch")};
}

Hint PopupModel::copyHint() {
    return {"⌘C", localized("Copy")};
}

Hint PopupModel::closeHint() {
    return {"esc", localized("Close")};
}

bool PopupModel::showsLongTextNotice() const {
    return phase.get().kind() == Phase::Kind::done && truncated.get();
}

std::string PopupModel::longTextNotice() {
    return localizedFormat("Long text: only the first %1 characters were translated",
                           {kLongTextLimit});
}

bool PopupModel::showsPartialText() const {
    return phase.get().kind() == Phase::Kind::failed && !text.get().empty();
}

bool PopupModel::offersOpenSettings(const TranslationError& error) {
    switch (error.kind()) {
        case TranslationError::Kind::missingKey:
        case TranslationError::Kind::unauthorized:
        case TranslationError::Kind::imageUnsupported:
            return true;
        case TranslationError::Kind::server:
        case TranslationError::Kind::rateLimited:
        case TranslationError::Kind::offline:
        case TranslationError::Kind::timedOut:
        case TranslationError::Kind::noTextInImage:
            break;
    }
    return false;
}

std::optional<SkeletonLines> PopupModel::skeleton() const {
    if (phase.get().kind() != Phase::Kind::loading) return std::nullopt;
    return SkeletonLines{phase.get().lines(), fontSize.get()};
}

std::vector<std::string> PopupModel::textBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        blocks.push_back(piece.empty() ? " " : std::move(piece));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return blocks;
}

int PopupModel::skeletonLineCount(std::optional<std::size_t> characters) const {
    if (!characters) return 3;
    const double perLine = std::max((width.get() - 28) / (fontSize.get() * 0.62), 16.0);
    const double lines = std::ceil(static_cast<double>(*characters) / perLine);
    return static_cast<int>(std::clamp(lines, 1.0, 6.0));
}

}  // namespace tralune
