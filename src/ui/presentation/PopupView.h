#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/presentation/PopupModel.h"
#include "core/runtime/Signal.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace tralune::ui {

class CopyButton;
class TranslationTextView;

// The popup's content: header, body and footer in one column of the model's width. It draws the
// model, forwards clicks to the model's callbacks and reports its natural size whenever it
// changes. Each section is rebuilt only from the properties it reads.
class PopupView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadX = 14;

    explicit PopupView(PopupModel& model, QWidget* parent = nullptr);
    ~PopupView() override;

    // Width × the column's natural height (the body no taller than `maxBodyHeight`).
    QSize naturalSize() const;
    // The last size told to `onSizeChange`.
    const std::optional<Size>& reportedSize() const { return reported_; }

    QWidget* header() const { return header_; }
    QScrollArea* body() const { return body_; }
    QWidget* footer() const { return footer_; }

protected:
    // Colours are taken from the palette when a section is built; a new palette rebuilds them.
    void changeEvent(QEvent* event) override;

private:
    void rebuildHeader();
    void rebuildBody();
    void updateText();
    void rebuildFooter();
    void updateCopy();
    void applyWidth();
    // Sizes the body to its content and reports the natural size when it changed.
    void relayout();
    QWidget* buildTextPhase(bool withNotice);
    QWidget* buildFailed(const TranslationError& error);

    PopupModel& model_;
    QVBoxLayout* column_;
    QWidget* header_;
    QHBoxLayout* headerRow_;
    QScrollArea* body_;
    QWidget* footer_;
    QHBoxLayout* footerRow_;
    CopyButton* copy_ = nullptr;
    TranslationTextView* text_ = nullptr;
    std::optional<Size> reported_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace tralune::ui
