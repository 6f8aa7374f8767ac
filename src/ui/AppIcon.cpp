#include "ui/AppIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

// Drawn on a 64 x 64 grid scaled to `size`.
void PaintAppIcon(QPainter& painter, qreal size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    QLinearGradient field(0, 0, 0, 64);
    field.setColorAt(0, QColor(0x1c, 0x3a, 0x6e));
    field.setColorAt(1, QColor(0x0a, 0x14, 0x2c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(field);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);

    painter.setBrush(QColor(255, 255, 255, 200));
    for (const QPointF star :
         {QPointF(12, 14), QPointF(47, 10), QPointF(53, 50), QPointF(15, 49), QPointF(30, 8)}) {
        painter.drawEllipse(star, 0.9, 0.9);
    }

    painter.save();
    painter.translate(32, 33);
    painter.rotate(-28);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x4f, 0xd1, 0xc5, 150), 2.2));
    painter.drawEllipse(QPointF(0, 0), 27, 10);

    QRadialGradient glow(QPointF(-15, 0), 9);
    glow.setColorAt(0, QColor(0x9f, 0xf4, 0xff, 230));
    glow.setColorAt(1, QColor(0x9f, 0xf4, 0xff, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(-15, 0), 9, 9);

    QPainterPath hull;
    hull.moveTo(22, 0);
    hull.lineTo(-16, -14);
    hull.lineTo(-9, 0);
    hull.lineTo(-16, 14);
    hull.closeSubpath();
    QLinearGradient gold(0, -14, 0, 14);
    gold.setColorAt(0, QColor(0xff, 0xd5, 0x6a));
    gold.setColorAt(1, QColor(0xd9, 0x8e, 0x1c));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(0x5a, 0x36, 0x08), 1.2));
    painter.drawPath(hull);
    painter.setPen(QPen(QColor(0x5a, 0x36, 0x08, 180), 1.0));
    painter.drawLine(QPointF(-9, 0), QPointF(20, 0));
    painter.restore();
}

namespace {

// Each size is drawn only when something asks for it: drawing them all up front
// costs the window's start-up more than the rest of the icon's life.
class AppIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->translate(rect.topLeft());
        PaintAppIcon(*painter, std::min(rect.width(), rect.height()));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The window system asks for the same sizes more than once as a window
        // is created; images, unlike pixmaps, may outlive the application.
        const int side = std::min(size.width(), size.height());
        auto drawn = drawn_.find(side);
        if (drawn == drawn_.end()) {
            drawn = drawn_.insert(side, AppIconPixmap(side).toImage());
        }
        return QPixmap::fromImage(*drawn);
    }
    // The sizes a window system draws for a window's icon bar; without them it
    // draws its own four, the largest 128 pixels, before the window first shows.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    QIconEngine* clone() const override { return new AppIconEngine; }
    QString key() const override { return QStringLiteral("OrvalisAppIcon"); }

  private:
    QHash<int, QImage> drawn_;
};

}  // namespace

QPixmap AppIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintAppIcon(painter, size);
    return pixmap;
}

QIcon AppIcon() {
    return QIcon(new AppIconEngine);
}
