/*
 * Sizes the box from its minimum contents length and icon, never from its entries, and makes that
 * its minimum size too.
 */
#include "ui/CompactCombo.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

QSize CompactCombo::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Room for the contents and an icon beside them, then the style's frame and arrow.
    const int characters = minimumContentsLength();
    // A length of 0 leaves the content width at 0, so only the style's frame and arrow count.
    QSize contents(characters > 0 ? characters * metrics.horizontalAdvance(QLatin1Char('X')) +
                                        iconSize().width() + 4
                                  : 0,
                   qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    contents.setHeight(qMax(contents.height(), iconSize().height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize CompactCombo::minimumSizeHint() const {
    return sizeHint();
}
