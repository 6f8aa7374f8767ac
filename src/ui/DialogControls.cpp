/*
 * Builders that give labels and buttons their object and accessible names the same way, and two
 * geometry helpers that size and place a secondary window beside the main one within the screen's
 * free area.
 */
#include "ui/DialogControls.h"

#include <algorithm>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QString WithoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    buddy->setAccessibleName(WithoutMnemonic(text));
    return label;
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(WithoutMnemonic(text));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& okButton, QPushButton*& cancelButton) {
    okButton = new QPushButton(QStringLiteral("OK"), dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    return row;
}

QSize SizeBeside(const QRect& frame, const QSize& wanted, const QSize& least, const QRect& room) {
    // beside is the wider gap, right or left of the frame. Example: room 0..1919 and frame
    // 400..1299 give 620 on the right and 400 on the left, so 620.
    const int beside = std::max(room.right() - frame.right(), frame.left() - room.left());
    // The lower bound is min(least, wanted), so the clamp never gets a low bound above its high
    // one when least is wider than wanted.
    return {std::clamp(beside, std::min(least.width(), wanted.width()), wanted.width()),
            std::min(wanted.height(), room.height())};
}

QPoint PlaceBeside(const QRect& frame, const QSize& size, const QRect& room) {
    QPoint at(frame.right() + 1, frame.top());
    // The window would run past the room's right edge; it goes left of the frame only if it then
    // starts at or right of room.left(), otherwise it hugs the room's right edge.
    if (at.x() + size.width() - 1 > room.right()) {
        at.setX(frame.left() - size.width() >= room.left() ? frame.left() - size.width()
                                                           : room.right() + 1 - size.width());
    }
    // The max keeps the upper bound at least room.top(), so a window taller than the room starts
    // at the room's top.
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return at;
}
