#pragma once

#include "OptionsDialog.h"

// "Form Properties": the current form's settings, loaded when the window
// opens. It works on the form that was current then, whichever form the
// designer makes current meanwhile.
class frmOptionsForm : public OptionsDialog {
    Q_OBJECT
public:
    frmOptionsForm();

    // Reads the current form's settings into the controls; throws (after the
    // form collection's message) when no form is current.
    void load();
    bool save() override;

    // The runtime key of the form the dialog edits.
    QString formId() const { return m_formId; }

    // Recordset kinds by list position.
    static constexpr qint16 RecordSetValues[] = {1, 2, 4, 8, 16};

private:
    bool checkName();
    void toolsSwitch();

    QString m_formId;
    QString m_formName;
};
