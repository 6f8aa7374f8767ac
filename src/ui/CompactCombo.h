#pragma once

#include <QComboBox>

// A drop-down list as wide as its minimum contents length, whatever its
// entries: the size QComboBox::AdjustToMinimumContentsLengthWithIcon gives.
// Setting that policy builds the popup list at once, which the window's
// start-up would pay for each box; this one builds it when it first opens.
class CompactCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
