#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QPointer>
#include <QString>

#include <vector>

class QEventLoop;

// The modal-form runner ("ModalForm" and "App.ModalForm" to scripts). Show
// either switches to another form or shows it modally: the calling form is
// frozen on the popup sheet behind it, the calling script waits inside Show
// until the mode goes back to 0, and gets the code the form ended with. In
// row-pick mode the picked row numbers come back through the parameter list,
// which otherwise carries values from the caller to the modal form and back.
class clsModalForm : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    // The flags a modal form is shown with (vmgModalFormshowConstants).
    enum : qint32 { vmNonModal = 0, vmModal = 1, vmMenu = 2, vmAutoPosition = 4, vmScrollBarOff = 8 };
    // What Show gives back when a script error ended the wait and the code
    // editor shows that error.
    static constexpr qint32 EndedByScriptError = -1000001;

    clsModalForm();
    ~clsModalForm() override;

    // The form re-shown when the modal form ends.
    QString ParentForm;
    // Code of the last ended modal form.
    qint32 RetCode = 0;
    qint32 ParamCount = 0;
    // The modal rectangle's left, right, top and bottom edges as fractions
    // (0 to 1) of the main window's document area; kept from the last Show
    // that gave them.
    float X0 = 0;
    float x1 = 0;
    float Y0 = 0;
    float y1 = 0;

    // Mode of the shown modal form; 0 when none is shown. Setting it locks
    // (non-zero) or unlocks the main window's menu tree, Home, Exit and
    // View > Project, and 0 ends a waiting Show.
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 mode);

    // Index below 1 or past the stored values: "Parameter not found" and Empty.
    automation::Variant Param(qint32 Index = 0) const;
    // Index below 1 raises 9; past ParamCount the list grows to Index.
    void setParam(qint32 Index, const automation::Variant &value);
    void ParamClear();
    // Ends the modal form with that code (converted; an omitted one is 0).
    automation::Variant Hide(const automation::Variant &mRetCode);
    void Hide(qint32 mRetCode);
    // Shows a form by name; modal (waiting) when intMode is not 0.
    automation::Variant Show(const automation::Variant &vntIndexName, const automation::Variant &intMode,
                             const automation::Variant &lX0, const automation::Variant &lY0,
                             const automation::Variant &lX1, const automation::Variant &lY1);
    // Picks row nRec of the run sheet, or un-picks it when it was picked.
    void SelRec(qint32 nRec);
    // The program is letting go of the runner: a waiting Show returns.
    void abandonWait();

private:
    void ClearPickedRows();
    void freezeCallingForm();
    bool showTarget(const QString &name);
    void waitWhileModal();
    // Positions 1 to ParamCount that the storage really holds.
    qint32 storedCount() const;

    qint32 m_mode = 0;
    // Position 0 exists once the list was first touched, and is never used.
    std::vector<automation::Variant> m_params;
    QPointer<QEventLoop> m_wait;
};

namespace Globals {
clsModalForm &ModalForm();
void releaseModalForm();
} // namespace Globals
