#pragma once

#include <QPixmap>
#include <QTableView>

// A Library list. A design dragged from it shows its class name under the
// pointer, not the picture of its whole row.
class LibraryTableView : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;

  protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

// The picture a drag of `text` carries: the text on a small plate.
QPixmap DragPixmap(const QString& text, const QFont& font, const QPalette& palette,
                   qreal devicePixelRatio);
