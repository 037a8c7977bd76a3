/*
 * Shows one page image in a tool window below a row of buttons and passes the button clicks on to
 * the shared print object. The window keeps no page logic of its own: it holds the last image and
 * position given to setPage and paints them whenever Qt asks. A resize that no longer matches the
 * image makes the print object draw again, and closing tells the print object before the main
 * window comes back.
 */
#include "frmPrintPreview.h"

#include "clsPrint.h"

#include "core/AppWindow.h"
#include "core/modMain.h"

#include "ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPushButton>

frmPrintPreview::frmPrintPreview() : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    // Qt deletes the window after an accepted close, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Preview"));
    struct Button {
        // A reference to the member pointer, so the loop below fills the members themselves; until
        // then they are uninitialised.
        QPushButton *&button;
        const char *name;
        int x;
        int caption;
    };
    const Button buttons[] = {{cmdPrintAll, "cmdPrintAll", 60, 1198},
                              {cmdNextPage, "cmdNextPage", 1260, 1199},
                              {cmdPrevPage, "cmdPrevPage", 2460, 1200},
                              {cmdSetupPage, "cmdSetupPage", 3660, 1201},
                              {cmdClose, "cmdClose", 4860, 1202}};
    for (const Button &b : buttons) {
        b.button = new QPushButton(this);
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setProperty("Tag", QString::number(b.caption));
        // Positions are in twips. The buttons start 1200 apart and are 1152 wide, which leaves a
        // gap of 48; at 15 twips to the pixel a button is 76.8, rounded to 77, pixels wide.
        b.button->setGeometry(qRound(ui::Twips::toPixelsX(b.x, this)), qRound(ui::Twips::toPixelsY(60, this)),
                              qRound(ui::Twips::toPixelsX(1152, this)), qRound(ui::Twips::toPixelsY(312, this)));
    }
    modMain::LocaliseForm(this);
    connect(cmdPrintAll, &QPushButton::clicked, this, [] { Globals::DocumentPrint().PrintAll(true); });
    connect(cmdNextPage, &QPushButton::clicked, this, [] { Globals::DocumentPrint().NextPage(); });
    connect(cmdPrevPage, &QPushButton::clicked, this, [] { Globals::DocumentPrint().PrevPage(); });
    connect(cmdSetupPage, &QPushButton::clicked, this, [] { Globals::DocumentPrint().SetupPage(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmPrintPreview::setPage(const QImage &page, const QPoint &at)
{
    m_page = page;
    m_at = at;
    update();
}

void frmPrintPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(m_at, m_page);
}

// A size other than the one asked for (a window manager keeps the window on
// the screen): the page is drawn again to fit what the window has.
void frmPrintPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page takes the full width and the height less 70 pixels: a window of 800 x 600 wants an
    // image of 800 x 530. A window lower than 70 pixels wants height 0, not a negative one. Before
    // the first setPage the image is null and nothing is redrawn.
    if (!m_page.isNull() && m_page.size() != QSize(width(), qMax(0, height() - 70)))
        Globals::DocumentPrint().drawPreviewPage();
}

// However the window goes, the main window is shown again.
void frmPrintPreview::closeEvent(QCloseEvent *event)
{
    event->accept();
    Globals::DocumentPrint().previewClosed(this);
    if (auto provider = Installed<AppWindow>::installed())
        provider().widget().setVisible(true);
}

void frmPrintPreview::keyPressEvent(QKeyEvent *event)
{
    // Only the bare key closes; Esc with a modifier goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
