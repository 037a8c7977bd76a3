#pragma once

#include "frmOptionsApp.h"
#include "frmOptionsForm.h"

#include "core/PropertyDialogs.h"

#include <QPointer>

class frmMain;

// The one Form Properties and the one Project Properties window, created
// when shown and released when closed.
class OptionsDialogs : public PropertyDialogs {
public:
    static OptionsDialogs &instance();

    void showFormProperties() override;
    void showProjectProperties() override;
    void closeAll() override;

    // The open windows, or nullptr (a closed one is released later).
    frmOptionsForm *formProperties() const { return m_form && m_form->isVisible() ? m_form.data() : nullptr; }
    frmOptionsApp *projectProperties() const { return m_app && m_app->isVisible() ? m_app.data() : nullptr; }

    // Gives the main window's Form and Project menus their Properties
    // items (unless the menus already have them) and the handlers the items
    // and the toolbar's "FormProperty" and "AppProperty" buttons call.
    static void install(frmMain &window);

private:
    QPointer<frmOptionsForm> m_form;
    QPointer<frmOptionsApp> m_app;
};
