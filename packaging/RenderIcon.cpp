// Renders the program's icon, drawn in code, into the PNG files a desktop
// looks up: <folder>/<size>x<size>/apps/<name>.png for every size given.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "ui/AppIcon.h"

int main(int argc, char** argv) {
    // Needs a folder, a name and at least one size; a usage error or a bad size returns 2, and a
    // failed write returns 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text that is no number, so "abc" fails the check below, as do negative
        // sizes; "48px" reads as 48.
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "render-icon: \"%s\" is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill keeps whatever PaintAppIcon leaves unpainted see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PaintAppIcon(painter, size);
        // Painting is ended before the image is saved.
        painter.end();
        // The same %2 appears twice and both take the size: folder "icons" and size 48 give
        // "icons/48x48/apps".
        const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(sizeFolder, name);
        // The first failure stops the run; the sizes before it stay written.
        if (!QDir().mkpath(sizeFolder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
