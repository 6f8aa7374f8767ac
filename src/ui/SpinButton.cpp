/*
 * Provides an up-down control made of two stacked, auto-repeating arrow buttons that only report a
 * direction through DeltaPos, -1 for up and +1 for down. The same signal comes from the arrow keys
 * while the control has focus. The control takes focus as a whole, its arrows never do, and it
 * paints nothing but a focus frame while focused, repainting whenever focus arrives or leaves.
 */
#include "ui/SpinButton.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    up_ = MakeArrow(Qt::UpArrow, QStringLiteral("Up"), -1);
    down_ = MakeArrow(Qt::DownArrow, QStringLiteral("Down"), +1);
    auto* layout = new QVBoxLayout(this);
    // Room for the focus frame around the arrows.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QToolButton* SpinButton::MakeArrow(Qt::ArrowType arrow, const QString& name, int delta) {
    auto* button = new QToolButton(this);
    button->setObjectName(name.toLower() + QStringLiteral("Arrow"));
    button->setAccessibleName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The control takes the focus as a whole; its arrows are for the mouse.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    // With a 16-pixel font line each arrow is 12 pixels high and 18 wide.
    const int height = fontMetrics().height() * 3 / 4;
    button->setFixedSize(height * 3 / 2, height);
    // Auto-repeat emits clicked repeatedly while the button is held, so the owner receives one
    // DeltaPos for each repeat.
    connect(button, &QToolButton::clicked, this, [this, delta] { emit DeltaPos(delta); });
    return button;
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        emit DeltaPos(-1);
    } else if (event->key() == Qt::Key_Down) {
        emit DeltaPos(+1);
    } else {
        // Other keys go to the base class, so Tab and the rest keep their usual handling.
        QWidget::keyPressEvent(event);
    }
}

void SpinButton::paintEvent(QPaintEvent* /*event*/) {
    // The arrows paint themselves, so an unfocused control has nothing of its own to draw.
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Forces a repaint so the focus frame is drawn or erased.
    update();
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SpinButton::SetArrowNames(const QString& up, const QString& down) {
    up_->setAccessibleName(up);
    up_->setToolTip(up);
    down_->setAccessibleName(down);
    down_->setToolTip(down);
}
