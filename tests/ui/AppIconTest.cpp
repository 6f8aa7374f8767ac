#include <gtest/gtest.h>

#include <QImage>

#include "ui/AppIcon.h"

namespace {

// The icon keeps what it has drawn: a size asked for again, after others, must
// still come back at that size and as drawn.
TEST(AppIcon, EachSizeComesBackAsDrawnAlsoWhenAskedAgain) {
    const QIcon icon = AppIcon();
    EXPECT_FALSE(icon.availableSizes().isEmpty());
    for (const int side : {16, 48, 64, 16, 48, 100}) {
        const QImage image = icon.pixmap(side, side).toImage();
        EXPECT_EQ(image.size(), QSize(side, side)) << side;
        EXPECT_EQ(
            image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            AppIconPixmap(side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << side;
    }
}

}  // namespace
