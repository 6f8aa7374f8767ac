#pragma once

#include <QWidget>

class QToolButton;

// An up-down control without a buddy: it only reports a position change, up = -1
// and down = +1, from its arrows (repeating while held) and from the arrow keys.
// The owner decides what the change means.
class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // What the arrows change, for a screen reader ("One hit more").
    void SetArrowNames(const QString& up, const QString& down);

  signals:
    void DeltaPos(int delta);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name, int delta);

    QToolButton* up_;
    QToolButton* down_;
};
