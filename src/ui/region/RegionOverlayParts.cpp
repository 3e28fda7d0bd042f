#include "ui/region/RegionOverlayParts.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/runtime/Texts.h"
#include "ui/presentation/Palette.h"
#include "ui/presentation/Symbols.h"

namespace tralune::ui {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* toneLabel(const QString& text, const QFont& font, Tone tone) {
    auto* l = new QLabel(text);
    l->setFont(font);
    setTone(l, tone);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}  // namespace

Spinner::Spinner(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setFixedSize(12, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(900);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toDouble();
        update();
    });
}

bool Spinner::isTurning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_->stop();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(toneColor(palette(), Tone::quaternary), 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(toneColor(palette(), Tone::secondary), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, static_cast<int>(-angle_ * 16), 100 * 16);
}

RowButton::RowButton(QWidget* parent) : QAbstractButton(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void RowButton::addToRow(QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(widget);
}

QSize RowButton::sizeHint() const {
    return layout()->sizeHint();
}

bool RowButton::hitButton(const QPoint& pos) const {
    return usable_ && QAbstractButton::hitButton(pos);
}

void RowButton::paintEvent(QPaintEvent*) {
    if (!isDown()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toneColor(palette(), Tone::quaternary));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

StateMessageView::StateMessageView(const RegionModel::StateMessage& message, RegionModel& model,
                                   QWidget* parent)
    : QWidget(parent), message_(message) {
    setObjectName("stateMessage");
    // Clicks here belong to the message, not to the selection beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    QLabel* text = toneLabel(qs(message.text), uiFont(12, QFont::Medium), Tone::primary);
    text->setObjectName("stateMessageText");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    if (message.action != RegionModel::StateMessage::Action::none) {
        auto* button = new QPushButton(qs(message.buttonTitle));
        button->setObjectName("stateMessageButton");
        button->setFont(uiFont(11));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [&model] { model.performStateAction(); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    applyTones(this, palette());
}

void StateMessageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(materialColor(palette()));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

RegionToolbar::RegionToolbar(RegionModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("toolbar");
    setAttribute(Qt::WA_NoMousePropagation);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);

    confirm_ = new RowButton(this);
    confirm_->setObjectName("confirm");
    spinner_ = new Spinner;
    returnKey_ = toneLabel(QStringLiteral("↩"), uiFont(12, QFont::DemiBold), Tone::primary);
    confirm_->addToRow(spinner_);
    confirm_->addToRow(returnKey_);
    confirm_->addToRow(toneLabel(qs(localized("Translate")), uiFont(12), Tone::primary));
    connect(confirm_, &QAbstractButton::clicked, this, [this] { model_.confirm(); });
    row->addWidget(confirm_);

    auto* divider = new QFrame(this);
    divider->setObjectName("divider");
    divider->setFixedSize(1, 14);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, separatorColor(palette()));
    divider->setPalette(dividerPalette);
    row->addWidget(divider, 0, Qt::AlignVCenter);

    cancel_ = new RowButton(this);
    cancel_->setObjectName("cancel");
    cancel_->addToRow(toneLabel(QStringLiteral("esc"), uiFont(11, QFont::Medium), Tone::secondary));
    cancel_->addToRow(toneLabel(qs(localized("Cancel")), uiFont(12), Tone::primary));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancel(); });
    row->addWidget(cancel_);
    applyTones(this, palette());
    refresh();
}

void RegionToolbar::refresh() {
    const bool spinning = model_.showsSpinner();
    spinner_->setVisible(spinning);
    returnKey_->setVisible(!spinning);
    confirm_->setUsable(model_.canConfirm());
    confirmOpacity_ = model_.confirmOpacity();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(confirm_->graphicsEffect());
    if (confirmOpacity_ < 1) {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(confirm_);
            confirm_->setGraphicsEffect(effect);
        }
        effect->setOpacity(confirmOpacity_);
    } else if (effect) {
        confirm_->setGraphicsEffect(nullptr);
    }
    adjustSize();
}

void RegionToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.08);
    painter.setPen(QPen(border, 1));
    painter.setBrush(materialColor(palette()));
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

}  // namespace tralune::ui
