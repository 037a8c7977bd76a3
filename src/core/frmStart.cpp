#include "frmStart.h"
#include "ProgramVersion.h"

#include "ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QScreen>

namespace {
// The labels' font: bold Tahoma 9.75 pt.
QFont footFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// The title in bold Tahoma of 26 pt, centred in the area. Its glyphs are the
// labels' font's drawn scaled up: the typeface is the same, and a font set up
// at a second size costs the start more than the whole picture.
void drawTitle(QPainter &painter, const QRectF &area, const QString &title)
{
    const QRawFont raw = QRawFont::fromFont(footFont());
    if (!raw.isValid() || raw.pixelSize() <= 0)
        return;
    // 26 pt in whole pixels, as a font of that size would be set.
    const qreal scale = qRound(26 * painter.device()->logicalDpiY() / 72.0) / raw.pixelSize();
    const QList<quint32> glyphs = raw.glyphIndexesForString(title);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    qreal x = 0;
    for (qsizetype n = 0; n < glyphs.size(); ++n) {
        positions.append(QPointF(x, 0));
        x += advances[n].x();
    }
    const qreal width = x * scale;
    const qreal ascent = raw.ascent() * scale;
    const qreal height = ascent + raw.descent() * scale;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.translate(area.center().x() - width / 2, area.center().y() - height / 2 + ascent);
    painter.scale(scale, scale);
    painter.setPen(Qt::white);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
}

// The splash picture: the program's name on a dark gradient.
QPixmap splashPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    gradient.setColorAt(1, QColor(0x0b, 0x16, 0x2b));
    painter.fillRect(picture.rect(), gradient);
    drawTitle(painter, picture.rect().adjusted(0, 0, 0, -size.height() / 4), QStringLiteral("Velmora"));
    return picture;
}

QLabel *footLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setFont(footFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xC0));   // &H00C0FFFF& (BGR)
    label->setPalette(palette);
    return label;
}
} // namespace

frmStart::frmStart() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmStart"));
    const QSize size(qRound(ui::Twips::toPixelsX(4785)), qRound(ui::Twips::toPixelsY(3060)));
    setFixedSize(size);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(splashPicture(size));
    Image1->setGeometry(0, 0, size.width(), size.height());

    const int footHeight = qRound(ui::Twips::toPixelsY(300));
    const int margin = qRound(ui::Twips::toPixelsX(120));
    lblVersion = footLabel(this, Qt::AlignRight);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(ProgramVersion::label());
    lblVersion->setGeometry(size.width() / 2, size.height() - footHeight - margin, size.width() / 2 - margin, footHeight);

    Label2 = footLabel(this, Qt::AlignLeft);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Starting..."));
    Label2->setGeometry(margin, size.height() - footHeight - margin, size.width() / 2 - margin, footHeight);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
