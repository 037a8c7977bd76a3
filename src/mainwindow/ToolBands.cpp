/*
 * Builds the format toolbar on a row below the main toolbar, fills the status bar and records
 * whether a band is in use. `build` expects the main toolbar and the first status panel to exist
 * already, and leaves the new widgets in the window's members. `HideCoolBar` reads the two bands
 * and sets only the window's CoolBarVisible flag; it shows or hides no widget itself.
 */
#include "ToolBands.h"

#include "EditableBox.h"
#include "frmMain.h"

#include "ui/ColorPicker.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>

#include <cmath>

namespace {
// The null pointer at the end is the only mark of where the list stops, for the loop in `build`
// and for callers of `fontSizes`.
const char *const sizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22",
                             "24", "26", "28", "36", "48", "72", nullptr};

// Each band is at least 330 twips high.
void setBandHeight(QToolBar *band, const QWidget *window)
{
    // Rounded up so that the height never falls short: at 96 dpi 330 twips are 22 pixels, at 120
    // dpi 27.5 become 28.
    band->setMinimumHeight(int(std::ceil(ui::Twips::toPixelsY(330, window))));
}

QLabel *panel(QStatusBar *bar, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, bar);
    label->setObjectName(name);
    return label;
}
} // namespace

const char *const *ToolBands::fontSizes()
{
    return sizes;
}

void ToolBands::build(frmMain &window)
{
    setBandHeight(window.tbToolBar, &window);
    // The break has to come before the format band is added, since it starts the row that the next
    // toolbar goes into.
    window.addToolBarBreak(Qt::TopToolBarArea);
    auto *format = new QToolBar(QStringLiteral("Format"), &window);
    format->setObjectName(QStringLiteral("tbToolbarFormat"));
    window.addToolBar(Qt::TopToolBarArea, format);
    setBandHeight(format, &window);
    window.tbToolbarFormat = format;

    // Both boxes stand in the one keyed place "EditFontName" of the band.
    auto *fontBoxes = new QWidget(format);
    auto *fontLayout = new QHBoxLayout(fontBoxes);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    window.cmbFontName = new QComboBox(fontBoxes);
    window.cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (!family.isEmpty())
            families.append(family);
    families.sort(Qt::CaseInsensitive);
    window.cmbFontName->addItems(families);
    fontLayout->addWidget(window.cmbFontName);

    window.cmbFontSize = new QComboBox(fontBoxes);
    window.cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    EditableBox::make(window.cmbFontSize);
    for (const char *const *size = sizes; *size; ++size)
        window.cmbFontSize->addItem(QString::fromLatin1(*size));
    window.cmbFontSize->setCurrentText(QStringLiteral("10"));
    fontLayout->addWidget(window.cmbFontSize);
    auto *fontPlace = new QWidgetAction(format);
    fontPlace->setObjectName(QStringLiteral("EditFontName"));
    // The action takes ownership of the widget and makes both boxes one toolbar entry, so they are
    // shown and hidden together.
    fontPlace->setDefaultWidget(fontBoxes);
    format->addAction(fontPlace);

    window.VColorPickerFore = new ui::ColorPicker(format);
    window.VColorPickerFore->setObjectName(QStringLiteral("VColorPickerFore"));
    format->addWidget(window.VColorPickerFore);
    window.VColorPickerBack = new ui::ColorPicker(format);
    window.VColorPickerBack->setObjectName(QStringLiteral("VColorPickerBack"));
    format->addWidget(window.VColorPickerBack);

    // The first panel carries the status text; the three key-lock panels
    // stay unlit, since the toolkit reports no lock state.
    QStatusBar *status = window.statusBar();
    window.sbStatusPanel1->setText(QStringLiteral("Ready"));
    // Permanent widgets stand at the right end of the status bar, where temporary messages do not
    // cover them.
    for (const char *lock : {"INS", "NUM", "CAPS"}) {
        QLabel *label = panel(status, QStringLiteral("sbStatusPanel") + QString::fromLatin1(lock),
                              QString::fromLatin1(lock));
        label->setEnabled(false);
        status->addPermanentWidget(label);
    }
}

void ToolBands::HideCoolBar(frmMain &window)
{
    // The test is isHidden rather than isVisible, so a band still counts while the window itself
    // is not yet on screen.
    bool anyBand = false;
    for (QToolBar *band : {window.tbToolBar, window.tbToolbarFormat})
        if (band && !band->isHidden()) {
            anyBand = true;
            break;
        }
    window.CoolBarVisible = anyBand;
}
