#include "ui/presentation/PopupView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/runtime/Texts.h"
#include "ui/presentation/Palette.h"
#include "ui/presentation/PopupParts.h"
#include "ui/presentation/Symbols.h"

namespace tralune::ui {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* label(const QString& text, const QFont& font, Tone tone, const char* name) {
    auto* l = new QLabel(text);
    l->setFont(font);
    l->setObjectName(name);
    setTone(l, tone);
    return l;
}

QLabel* symbolLabel(Symbol symbol, double size, const QColor& color, const char* name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setPixmap(symbolPixmap(symbol, size, color));
    l->setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
    return l;
}

// Takes every item out of a row; the widgets go away once the event in progress (perhaps a click
// on one of them) is over.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

// Adds a widget to a row that may be on screen already; shown at once so that the row's size
// counts it before the next event.
void add(QBoxLayout* row, QWidget* widget, int stretch = 0) {
    row->addWidget(widget, stretch);
    widget->show();
}

// A row of chips that scrolls sideways, without indicators, when it does not fit.
class ChipScroller final : public QScrollArea {
public:
    explicit ChipScroller(QWidget* row) {
        setObjectName("languageChips");
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(row);
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
        row->setAutoFillBackground(false);
        row->resize(row->sizeHint());
        setFixedHeight(row->sizeHint().height());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, widget()->sizeHint().height()}; }
    // Whether the row is wider than what it was given.
    bool scrolls() const { return widget()->width() > viewport()->width(); }
};
}  // namespace

PopupView::PopupView(PopupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("popup");
    setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName("header");
    headerRow_ = new QHBoxLayout(header_);
    headerRow_->setContentsMargins(kPadX, 10, kPadX, 8);
    headerRow_->setSpacing(6);

    body_ = new QScrollArea(this);
    body_->setObjectName("body");
    body_->setFrameShape(QFrame::NoFrame);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body_->setWidgetResizable(true);
    body_->viewport()->setAutoFillBackground(false);
    body_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    footer_ = new QWidget(this);
    footer_->setObjectName("footer");
    footerRow_ = new QHBoxLayout(footer_);
    footerRow_->setContentsMargins(kPadX, 8, kPadX, 10);
    footerRow_->setSpacing(14);

    column_->addWidget(header_);
    column_->addWidget(body_);
    column_->addWidget(footer_);
    // The column keeps its natural height at the top of a taller host.
    column_->addStretch(1);

    auto watch = [this](auto& property, auto action) {
        connections_.emplace_back(property.observe([this, action](const auto&) {
            (this->*action)();
            relayout();
        }));
    };
    watch(model_.sourceBadge, &PopupView::rebuildHeader);
    watch(model_.isImage, &PopupView::rebuildHeader);
    watch(model_.selected, &PopupView::rebuildHeader);
    watch(model_.fromCache, &PopupView::rebuildHeader);
    watch(model_.targets, &PopupView::rebuildHeader);
    watch(model_.targets, &PopupView::rebuildFooter);
    watch(model_.phase, &PopupView::rebuildBody);
    watch(model_.truncated, &PopupView::rebuildBody);
    watch(model_.fontSize, &PopupView::rebuildBody);
    watch(model_.text, &PopupView::updateText);
    watch(model_.justCopied, &PopupView::updateCopy);
    watch(model_.width, &PopupView::applyWidth);
    connections_.emplace_back(model_.maxBodyHeight.observe([this](double) { relayout(); }));

    applyWidth();
    rebuildHeader();
    rebuildBody();
    rebuildFooter();
    relayout();
}

PopupView::~PopupView() = default;

void PopupView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    rebuildHeader();
    rebuildBody();
    rebuildFooter();
    relayout();
}

void PopupView::applyWidth() {
    setFixedWidth(static_cast<int>(std::ceil(model_.width.get())));
}

void PopupView::rebuildHeader() {
    clear(headerRow_);
    const QPalette& p = palette();
    switch (model_.sourceIndicator()) {
        case PopupModel::SourceIndicator::badge: {
            add(headerRow_, label(qs(*model_.sourceBadge.get()), uiFont(11, QFont::DemiBold),
                                  Tone::secondary, "sourceBadge"));
            QLabel* arrow =
                symbolLabel(Symbol::arrowRight, 9, toneColor(p, Tone::tertiary), "sourceArrow");
            arrow->setAccessibleName(qs(localized("Translated into")));
            add(headerRow_, arrow);
            break;
        }
        case PopupModel::SourceIndicator::image: {
            QLabel* image = symbolLabel(Symbol::textViewfinder, 11, toneColor(p, Tone::secondary),
                                        "imageSymbol");
            image->setAccessibleName(qs(localized("Text in image")));
            add(headerRow_, image);
            break;
        }
        case PopupModel::SourceIndicator::none:
            break;
    }
    const auto chips = model_.chips();
    if (!chips.empty()) {
        auto* row = new QWidget;
        auto* chipRow = new QHBoxLayout(row);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(2);
        for (const auto& chip : chips) {
            auto* button = new ChipButton(chip, row);
            button->setObjectName("chip");
            connect(button, &QAbstractButton::clicked, this,
                    [this, language = chip.language] { model_.onSelect(language); });
            chipRow->addWidget(button);
        }
        add(headerRow_, new ChipScroller(row), 0);
    }
    headerRow_->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (model_.fromCache.get()) {
        QLabel* saved = label(qs(localized("Saved")), uiFont(11), Tone::tertiary, "saved");
        saved->setToolTip(qs(localized("Translated before; this result comes from your history")));
        add(headerRow_, saved);
    }
}

QWidget* PopupView::buildTextPhase(bool withNotice) {
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    text_ = new TranslationTextView(model_.fontSize.get(), model_.blockSpacing(), stack);
    text_->setObjectName("translation");
    text_->setBlocks(model_.textBlocks());
    column->addWidget(text_);
    if (withNotice) {
        QLabel* notice =
            label(qs(PopupModel::longTextNotice()), uiFont(11), Tone::tertiary, "longTextNotice");
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    return stack;
}

QWidget* PopupView::buildFailed(const TranslationError& error) {
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (model_.showsPartialText()) {
        auto* partial =
            new TranslationTextView(model_.fontSize.get(), model_.blockSpacing(), stack);
        partial->setObjectName("partialText");
        partial->setBlocks(model_.textBlocks());
        column->addWidget(partial);
    }
    auto* messageRow = new QHBoxLayout;
    messageRow->setSpacing(6);
    QLabel* icon = symbolLabel(Symbol::exclamationTriangleFill, 13, QColor(255, 149, 0), "warning");
    messageRow->addWidget(icon, 0, Qt::AlignTop);
    QLabel* message = label(qs(error.message()), uiFont(13), Tone::primary, "failureMessage");
    message->setWordWrap(true);
    messageRow->addWidget(message, 1);
    column->addLayout(messageRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto addButton = [&](const char* text, const char* name, std::function<void()> PopupModel::*f) {
        auto* button = new QPushButton(qs(localized(text)));
        button->setObjectName(name);
        button->setFont(uiFont(11));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, f] { (model_.*f)(); });
        buttons->addWidget(button);
    };
    if (PopupModel::offersOpenSettings(error)) {
        addButton("Open Settings", "openSettings", &PopupModel::onOpenSettings);
    }
    addButton("Try Again", "tryAgain", &PopupModel::onRetry);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return stack;
}

void PopupView::rebuildBody() {
    text_ = nullptr;
    if (QWidget* old = body_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto* content = new QWidget;
    content->setObjectName("bodyContent");
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPadX, 0, kPadX, 4);
    column->setSpacing(0);
    const PopupModel::Phase& phase = model_.phase.get();
    switch (phase.kind()) {
        case PopupModel::Phase::Kind::idle:
            break;
        case PopupModel::Phase::Kind::loading: {
            auto* skeleton = new SkeletonLinesView(*model_.skeleton(), content);
            skeleton->setObjectName("skeleton");
            column->addWidget(skeleton);
            break;
        }
        case PopupModel::Phase::Kind::streaming:
        case PopupModel::Phase::Kind::done:
            column->addWidget(buildTextPhase(model_.showsLongTextNotice()));
            break;
        case PopupModel::Phase::Kind::notice: {
            QLabel* notice = label(qs(phase.message()), uiFont(13), Tone::secondary, "notice");
            notice->setWordWrap(true);
            column->addWidget(notice);
            break;
        }
        case PopupModel::Phase::Kind::failed:
            column->addWidget(buildFailed(*phase.error()));
            break;
    }
    column->addStretch(1);
    body_->setWidget(content);
}

void PopupView::updateText() {
    const auto kind = model_.phase.get().kind();
    if (text_ &&
        (kind == PopupModel::Phase::Kind::streaming || kind == PopupModel::Phase::Kind::done)) {
        text_->setBlocks(model_.textBlocks());
    } else if (kind == PopupModel::Phase::Kind::failed) {
        rebuildBody();
    }
    updateCopy();
}

void PopupView::rebuildFooter() {
    clear(footerRow_);
    copy_ = nullptr;
    footerRow_->addStretch(1);
    if (auto hint = model_.switchHint()) {
        auto* view = new HintView(*hint);
        view->setObjectName("switchHint");
        add(footerRow_, view);
    }
    copy_ = new CopyButton;
    copy_->setObjectName("copyButton");
    connect(copy_, &QAbstractButton::clicked, this, [this] { model_.onCopy(); });
    add(footerRow_, copy_);
    auto* close = new HintView(PopupModel::closeHint());
    close->setObjectName("closeHint");
    add(footerRow_, close);
    updateCopy();
}

void PopupView::updateCopy() {
    if (!copy_) return;
    copy_->setEnabled(model_.canCopy());
    copy_->setCopied(model_.justCopied.get());
}

QSize PopupView::naturalSize() const {
    const int width = static_cast<int>(std::ceil(model_.width.get()));
    return {width, header_->sizeHint().height() + body_->height() + footer_->sizeHint().height()};
}

void PopupView::relayout() {
    const int width = static_cast<int>(std::ceil(model_.width.get()));
    QWidget* content = body_->widget();
    int contentHeight = 0;
    if (content) {
        content->layout()->activate();
        contentHeight = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                     : content->sizeHint().height();
    }
    const int limit = static_cast<int>(std::floor(model_.maxBodyHeight.get()));
    body_->setFixedHeight(std::min(contentHeight, limit));
    column_->invalidate();

    applyTones(this, palette());
    const QSize size = naturalSize();
    const Size natural{static_cast<double>(size.width()), static_cast<double>(size.height())};
    if (reported_ == natural) return;
    reported_ = natural;
    model_.onSizeChange(natural);
}

}  // namespace tralune::ui
