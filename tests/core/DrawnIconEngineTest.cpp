#include "core/DrawnIconEngine.h"
#include "core/ImageList.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QPixmap redSquare()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

// The picture is drawn once, on first show, and the icon then answers as an
// icon made from that picture: sizes, the disabled grey, copies.
TEST(DrawnIconEngineTest, DrawsOnFirstShowAndAnswersAsAnIconOfItsPicture)
{
    int draws = 0;
    const QIcon lazy(new DrawnIconEngine(16, [&] {
        ++draws;
        return redSquare();
    }));
    const QIcon eager(redSquare());

    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.actualSize(QSize(32, 32)), QSize(16, 16));
    EXPECT_EQ(lazy.actualSize(QSize(8, 12)), QSize(8, 8));
    EXPECT_EQ(draws, 0) << "sizing a button does not draw";

    const QIcon copy = lazy;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        EXPECT_EQ(copy.pixmap(QSize(16, 16), mode).toImage(), eager.pixmap(QSize(16, 16), mode).toImage()) << mode;
    EXPECT_EQ(lazy.pixmap(QSize(8, 8)).toImage(), eager.pixmap(QSize(8, 8)).toImage());
    EXPECT_EQ(lazy.pixmap(QSize(16, 16), 2.0).toImage(), eager.pixmap(QSize(16, 16), 2.0).toImage());
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    EXPECT_EQ(draws, 1);

    QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    lazy.paint(&painter, painted.rect());
    painter.end();
    EXPECT_EQ(painted.pixelColor(8, 8), QColor(Qt::red));
}

TEST(DrawnIconEngineTest, ImageListTilesDifferByPosition)
{
    const ImageList &images = ImageList::toolbarIcons();
    const QImage first = images.icon(1).pixmap(16).toImage();
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first.pixelColor(8, 8).alpha(), 0);
    EXPECT_NE(first, images.icon(2).pixmap(16).toImage());
    EXPECT_EQ(first, images.icon(1).pixmap(16).toImage());
}

// An icon made on first use (a theme's): nothing is made while a window is
// built and sized; once shown it answers as the icon it stands for, its name
// and sizes included.
TEST(DrawnIconEngineTest, MadeIconIsMadeOnFirstShowAndAnswersAsThatIcon)
{
    ImageList::installIconTheme();
    const QIcon eager = QIcon::fromTheme(QStringLiteral("document-new"));
    ASSERT_FALSE(eager.name().isEmpty()) << "breeze-icon-theme is missing: run tools/install-deps.sh";
    int makes = 0;
    const QIcon lazy(new DrawnIconEngine([&] {
        ++makes;
        return QIcon::fromTheme(QStringLiteral("document-new"));
    }));
    EXPECT_FALSE(lazy.isNull());
    const QIcon copy = lazy;
    EXPECT_EQ(makes, 0);

    EXPECT_EQ(copy.name(), eager.name());
    for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(100, 60)})
        EXPECT_EQ(lazy.actualSize(size), eager.actualSize(size)) << size.width();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        EXPECT_EQ(lazy.pixmap(QSize(22, 22), mode).toImage(), eager.pixmap(QSize(22, 22), mode).toImage()) << mode;
    EXPECT_EQ(lazy.pixmap(QSize(16, 16), 2.0).toImage(), eager.pixmap(QSize(16, 16), 2.0).toImage());
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    EXPECT_EQ(makes, 1);
}

// Commands that sit side by side on the toolbars and menus get pictures of
// their own from the installed theme: a check box and a list box as controls
// (not a bare tick, not the align-left lines), page setup unlike the printer.
TEST(DrawnIconEngineTest, LookAlikeCommandsHaveTheirOwnThemePictures)
{
    ImageList::installIconTheme();
    const ImageList &images = ImageList::toolbarIcons();
    const char *const keys[] = {"k118", "k106", "k59", "k4", "k6", "k5"};
    QStringList names;
    for (const char *key : keys) {
        const QIcon icon = images.icon(QString::fromLatin1(key));
        const QImage picture = icon.pixmap(22).toImage();
        ASSERT_FALSE(icon.name().isEmpty()) << key << ": not from the theme";
        EXPECT_FALSE(names.contains(icon.name())) << key << " shares " << icon.name().toStdString();
        names << icon.name();
    }
    for (const QString &bare : {QStringLiteral("checkbox"), QStringLiteral("view-list-text"),
                                QStringLiteral("document-print-frame")})
        EXPECT_FALSE(names.contains(bare)) << bare.toStdString() << " does not say its command";
}
