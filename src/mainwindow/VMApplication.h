#pragma once

#include "automation/Automation.h"

#include <cstdint>

// The main window as scripts see it ("VMApplication"): its caption and
// enabled state, the pane layout, the tool bands, ending a run-sheet edit,
// the public state other parts share through the window, and the hosted
// sheet controls and zip control. Nothing of the toolkit shows through.
class VMApplication : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QString Caption() const;
    void setCaption(const QString &value);
    bool Enabled() const;
    void setEnabled(bool value);
    float SizeControls(float &x);
    float SizeControls2(float &y, bool &noSave);
    void HideCoolBar();
    // Commits the run sheet's edit in progress; True when its validation failed.
    bool EndEdit();

    float LastObjX1() const;
    float LastObjY1() const;
    float LastObjX2() const;
    float LastObjY2() const;
    QString strStartEditValue() const;
    void setStrStartEditValue(const QString &value);
    bool blnValidFailed() const;
    void setBlnValidFailed(bool value);
    bool blnStartActiveForm() const;
    void setBlnStartActiveForm(bool value);
    QString strProjectActiveForm() const;
    void setStrProjectActiveForm(const QString &value);
    std::int32_t FoundRow() const;
    void setFoundRow(std::int32_t value);
    std::int32_t FoundCol() const;
    void setFoundCol(std::int32_t value);
    bool tvDatabaseLoad() const;
    void setTvDatabaseLoad(bool value);
    bool StartEdit() const;
    void setStartEdit(bool value);

    automation::Variant ctrProfile() const;
    automation::Variant ctrTemplate() const;
    automation::Variant ctrDocument() const;
    automation::Variant ctrPopup() const;
    automation::Variant ctrZip() const;
};
