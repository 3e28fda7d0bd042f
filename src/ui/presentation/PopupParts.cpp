#include "ui/presentation/PopupParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "core/runtime/Texts.h"
#include "ui/presentation/Palette.h"
#include "ui/presentation/Symbols.h"

namespace tralune::ui {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* toneLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setTone(label, tone);
    return label;
}

constexpr double kChipPadX = 7, kChipPadY = 3, kChipRadius = 5;
}  // namespace

HintView::HintView(const Hint& hint, QWidget* parent) : QWidget(parent), hint_(hint) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(toneLabel(qs(hint.key), uiFont(11, QFont::Medium), Tone::tertiary, this));
    row->addWidget(toneLabel(qs(hint.label), uiFont(11), Tone::tertiary, this));
    setAccessibleName(qs(hint.key + " " + hint.label));
}

ChipButton::ChipButton(const PopupModel::Chip& chip, QWidget* parent)
    : QAbstractButton(parent), chip_(chip) {
    setText(qs(chip.language.nativeName));
    setFont(uiFont(11, chip.selected ? QFont::DemiBold : QFont::Normal));
    setCheckable(true);
    setChecked(chip.selected);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAccessibleName(text());
}

QSize ChipButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * kChipPadX)),
            static_cast<int>(std::ceil(metrics.height() + 2 * kChipPadY))};
}

void ChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor(palette());
    if (chip_.selected) {
        QColor fill = accent;
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), kChipRadius, kChipRadius);
    }
    painter.setPen(chip_.selected ? accent : toneColor(palette(), Tone::secondary));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

SkeletonLinesView::SkeletonLinesView(const SkeletonLines& lines, QWidget* parent)
    : QWidget(parent), lines_(lines) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(localized("Translating")));
    animation_ = new QSequentialAnimationGroup(this);
    for (auto [from, to] : {std::pair{1.0, kDimmest}, std::pair{kDimmest, 1.0}}) {
        auto* step = new QPropertyAnimation(this, "pulse", animation_);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setDuration(kPulseMs);
        step->setEasingCurve(QEasingCurve::InOutQuad);
        animation_->addAnimation(step);
    }
    animation_->setLoopCount(-1);
    animation_->start();
}

void SkeletonLinesView::setPulse(double pulse) {
    pulse_ = pulse;
    update();
}

QSize SkeletonLinesView::sizeHint() const {
    const int n = lines_.count;
    const double bars = n * lines_.barHeight() + std::max(n - 1, 0) * lines_.spacing();
    return {0, static_cast<int>(std::ceil(bars + 2 * kPadding))};
}

std::vector<QRectF> SkeletonLinesView::barRects() const {
    std::vector<QRectF> rects;
    double y = kPadding;
    for (double w : lines_.barWidths(width())) {
        rects.emplace_back(0, y, w, lines_.barHeight());
        y += lines_.barHeight() + lines_.spacing();
    }
    return rects;
}

void SkeletonLinesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(pulse_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toneColor(palette(), Tone::quaternary));
    for (const QRectF& bar : barRects()) painter.drawRoundedRect(bar, kCornerRadius, kCornerRadius);
}

TranslationTextView::TranslationTextView(double fontSize, double spacing, QWidget* parent)
    : QWidget(parent), fontSize_(fontSize), spacing_(spacing) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(std::lround(spacing)));
}

void TranslationTextView::setBlocks(const std::vector<std::string>& blocks) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (labels_.size() > blocks.size()) {
        QLabel* extra = labels_.back();
        labels_.pop_back();
        column->removeWidget(extra);
        extra->hide();
        extra->deleteLater();
    }
    const QString style =
        QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:line-distance;\">")
            .arg(spacing_);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i == labels_.size()) {
            auto* label = toneLabel({}, uiFont(fontSize_), Tone::primary, this);
            label->setWordWrap(true);
            label->setTextFormat(Qt::RichText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            column->addWidget(label);
            label->show();
            labels_.push_back(label);
        }
        const QString html = style + qs(blocks[i]).toHtmlEscaped() + "</div>";
        if (labels_[i]->text() != html) labels_[i]->setText(html);
    }
}

CopyButton::CopyButton(QWidget* parent)
    : QAbstractButton(parent), animation_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFont(uiFont(11));
    animation_->setDuration(kSwitchMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        update();
    });
    const Hint hint = PopupModel::copyHint();
    setAccessibleName(qs(hint.key + " " + hint.label));
}

void CopyButton::setCopied(bool copied) {
    if (copied == copied_) return;
    copied_ = copied;
    setAccessibleName(copied ? qs(localized("Copied")) : qs(PopupModel::copyHint().label));
    animation_->stop();
    animation_->setStartValue(progress_);
    animation_->setEndValue(copied ? 1.0 : 0.0);
    animation_->start();
    updateGeometry();
}

QSize CopyButton::sizeHint() const {
    const Hint hint = PopupModel::copyHint();
    const QFontMetricsF medium(uiFont(11, QFont::Medium)), regular(uiFont(11));
    const double hintWidth =
        medium.horizontalAdvance(qs(hint.key)) + 4 + regular.horizontalAdvance(qs(hint.label));
    const double copiedWidth = 11 + 4 + regular.horizontalAdvance(qs(localized("Copied")));
    return {static_cast<int>(std::ceil(std::max(hintWidth, copiedWidth))),
            static_cast<int>(std::ceil(regular.height()))};
}

void CopyButton::paintHint(QPainter& painter, double opacity) {
    const Hint hint = PopupModel::copyHint();
    QColor color = toneColor(palette(), Tone::tertiary);
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.5);
    painter.setOpacity(opacity);
    painter.setPen(color);
    painter.setFont(uiFont(11, QFont::Medium));
    const QString key = qs(hint.key);
    const double keyWidth = QFontMetricsF(painter.font()).horizontalAdvance(key);
    const double total = keyWidth + 4 + QFontMetricsF(uiFont(11)).horizontalAdvance(qs(hint.label));
    QRectF r(width() - total, 0, total, height());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, key);
    painter.setFont(uiFont(11));
    painter.drawText(r.adjusted(keyWidth + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     qs(hint.label));
}

void CopyButton::paintCopied(QPainter& painter, double opacity) {
    const QColor color = toneColor(palette(), Tone::secondary);
    const QString label = qs(localized("Copied"));
    const double labelWidth = QFontMetricsF(uiFont(11)).horizontalAdvance(label);
    const double total = 11 + 4 + labelWidth;
    const double x = width() - total;
    painter.setOpacity(opacity);
    painter.drawPixmap(QPointF(x, (height() - 11) / 2.0),
                       symbolPixmap(Symbol::checkmark, 11, color, devicePixelRatioF()));
    painter.setPen(color);
    painter.setFont(uiFont(11));
    painter.drawText(QRectF(x + 15, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label);
}

void CopyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (progress_ < 1) paintHint(painter, 1 - progress_);
    if (progress_ > 0) paintCopied(painter, progress_);
}

}  // namespace tralune::ui
