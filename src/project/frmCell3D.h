#pragma once

#include "automation/Variant.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace ui {
class ColorPicker;
}

// The 3-D cell shading dialog of the design view: range, colours, line width
// and shading type, handed to Sys.Draw3DCell on OK. Both buttons only hide
// it, so the choices are kept for the next opening while the program runs.
class frmCell3D : public QDialog {
    Q_OBJECT
public:
    // Sys.Draw3DCell's arguments, in its order.
    using Draw3DCellCall =
        std::function<void(bool TypeSel, const automation::Variant &Grid, automation::Variant &Range,
                           automation::Variant &Type3d, qint16 Width, automation::Variant &ForeColor,
                           automation::Variant &BackColor, automation::Variant &FormColor,
                           automation::Variant &EraseLines)>;

    explicit frmCell3D(QWidget *parent = nullptr);

    // The one dialog, made on first use; release deletes it.
    static frmCell3D &instance();
    static void release();
    // Opens the dialog modally over the design sheet.
    static int showModal();
    // Where OK hands the shading; empty restores Sys.Draw3DCell.
    static void setDraw3DCell(Draw3DCellCall call);

    // The FormColor picker takes the design sheet's background colour.
    void Form_Activate();
    void OKButton_Click();
    void CancelButton_Click();

    QGroupBox *fraRange = nullptr;
    QRadioButton *optSel = nullptr;
    QRadioButton *optAllFields = nullptr;
    QGroupBox *fraColor = nullptr;
    QLabel *lblForeColor = nullptr;
    ui::ColorPicker *pForeColor = nullptr;
    QLabel *lblBackColor = nullptr;
    ui::ColorPicker *pBackColor = nullptr;
    QLabel *lblFormColor = nullptr;
    ui::ColorPicker *pFormColor = nullptr;
    QGroupBox *fraLies = nullptr;
    QRadioButton *optThin = nullptr;
    QRadioButton *optMedium = nullptr;
    QRadioButton *optThick = nullptr;
    QGroupBox *FraType = nullptr;
    QRadioButton *optRaised = nullptr;
    QRadioButton *optSunken = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
