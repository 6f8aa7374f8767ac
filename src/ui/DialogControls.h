#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The controls every page and dialog builds the same way. Each keeps an object
// name for the tests and an accessible name equal to its label, without the
// mnemonic's '&'.

// What a screen reader says for a label: its text without the mnemonic's '&'.
QString WithoutMnemonic(QString text);

// A label that names `buddy` (its mnemonic moves the focus there); it is called
// after the buddy, "<buddy name>Label".
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);

// A button of a page: Enter belongs to the page's own action, so it never
// presses one of these.
QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent);

// "OK" (the default button) and "Cancel" at the right of a row, as every dialog
// ends; the caller connects them.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& okButton, QPushButton*& cancelButton);

// Where a window of `size` goes beside the main window's `frame` on a screen
// whose free area is `room`: to the right where it fits, else to the left, else
// at the screen's right edge; never above or below the screen.
QPoint PlaceBeside(const QRect& frame, const QSize& size, const QRect& room);
// The size a window of `wanted` size takes to fit beside `frame` within `room`:
// narrower (down to `least`) where the room beside it is, never taller than the room.
QSize SizeBeside(const QRect& frame, const QSize& wanted, const QSize& least, const QRect& room);
