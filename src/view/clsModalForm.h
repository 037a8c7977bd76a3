#pragma once

#include <QtGlobal>

// The modal-form runner ("ModalForm" to scripts). Showing a form modally
// comes with the record views; what the script host needs of it now is the
// shown form's mode and ending it with a return code.
class clsModalForm {
public:
    // The flags a modal form is shown with (vmgModalFormshowConstants).
    enum : qint32 { vmModal = 1, vmMenu = 2, vmAutoPosition = 4, vmScrollBarOff = 8 };

    // Mode of the shown modal form; 0 when none is shown.
    qint32 Mode = 0;
    // The form's left, right, top and bottom edges as fractions (0 to 1) of
    // the main window's right-hand area; kept from the last Show that gave them.
    float X0 = 0;
    float x1 = 0;
    float Y0 = 0;
    float y1 = 0;
    // Return code the modal form ended with.
    qint32 RetCode = 0;
    // Ends the shown modal form with that return code.
    void Hide(qint32 mRetCode);
};

namespace Globals {
clsModalForm &ModalForm();
void releaseModalForm();
} // namespace Globals
