#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTreeView>
#include <QWidget>
#include <functional>

// What a player cannot read whole: list cells narrower than their text (unless
// the cell shows the whole text in its tooltip) and one-line labels narrower
// than theirs, in the visible widgets under `root`. Each entry names the widget,
// the text and the widths.
inline QStringList CutTexts(QWidget* root) {
    QStringList cut;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || view->model() == nullptr) {
            continue;
        }
        const QAbstractItemModel* model = view->model();
        const QFontMetrics metrics(view->font());
        const auto check = [&](const QModelIndex& index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (text.isEmpty() || cell.isEmpty()) {
                return;
            }
            // The view's own padding around a cell's text, as Qt's styles draw it.
            const int needed = metrics.horizontalAdvance(text) +
                               2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            if (needed > cell.width() && index.data(Qt::ToolTipRole).toString() != text) {
                cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                           .arg(view->objectName(), text)
                           .arg(needed)
                           .arg(cell.width());
            }
        };
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    check(model->index(row, column, parent));
                }
                const auto* tree = qobject_cast<const QTreeView*>(view);
                const QModelIndex first = model->index(row, 0, parent);
                if (tree != nullptr && tree->isExpanded(first)) {
                    walk(first);
                }
            }
        };
        walk(QModelIndex());
    }
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().contains(QLatin1Char('<')) ||
            label->pixmap().isNull() == false) {
            continue;
        }
        const QString text = QString(label->text()).remove(QLatin1Char('&'));
        const int needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() +
                           2 * label->frameWidth();
        if (needed > label->contentsRect().width() + 2 * label->frameWidth()) {
            cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                       .arg(label->objectName(), text)
                       .arg(needed)
                       .arg(label->width());
        }
    }
    return cut;
}
