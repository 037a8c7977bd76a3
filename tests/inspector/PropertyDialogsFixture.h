/*
 * Gives tests one route to the property dialogs and to the settings they edit. The open helpers
 * show a dialog through the shared OptionsDialogs instance and return the one it holds, and the
 * control helpers then find its widgets by object name. The setting helpers go past the dialog to
 * the stored values, so a test can prepare a value before opening and compare it after Apply or
 * OK.
 */
#pragma once

#include "../project/FormFixture.h"

#include "core/AppSetting.h"
#include "core/Setting.h"
#include "inspector/OptionsDialogs.h"
#include "inspector/frmOptionsApp.h"
#include "inspector/frmOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// A new project with its first form current, and helpers to reach the
// property dialogs' controls by name.
class PropertyDialogsFixture : public FormFixture {
protected:
    static OptionsDialogs &dialogs() { return OptionsDialogs::instance(); }
    static ui::ScriptedResponder &prompts() { return velmotest::responder(); }

    static frmOptionsForm &openForm()
    {
        dialogs().showFormProperties();
        return *dialogs().formProperties();
    }
    static frmOptionsApp &openApp()
    {
        // The dialog has to be shown before it is fetched. The reference is good only while the
        // dialog is open, as projectProperties gives none after OK or Cancel.
        dialogs().showProjectProperties();
        return *dialogs().projectProperties();
    }

    // The dialog as the active window, so that the focus moves as typed.
    template <class Dialog>
    static Dialog &activated(Dialog &dialog)
    {
        dialog.activateWindow();
        // EXPECT is used because ASSERT can only stand in a function returning void; a failed wait
        // is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        return dialog;
    }

    template <class Control = QLineEdit>
    static Control *control(const QWidget &dialog, const char *name)
    {
        // Searches all levels of children and needs both name and type to match, so a widget of
        // another class counts as missing.
        auto *found = dialog.findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QCheckBox *check(const QWidget &dialog, const char *name) { return control<QCheckBox>(dialog, name); }
    static QComboBox *list(const QWidget &dialog, const char *name) { return control<QComboBox>(dialog, name); }

    static automation::Variant formSetting(const automation::Ref<Form> &f, const char *name)
    {
        return f->Settings()->Item(automation::Variant(name))->value();
    }
    static void setFormSetting(const automation::Ref<Form> &f, const char *name, const automation::Variant &value)
    {
        f->Settings()->Item(automation::Variant(name))->setValue(value);
    }
    static automation::Variant appSetting(const char *name)
    {
        return Globals::App().Settings()->Item(automation::Variant(name))->value();
    }
    static void setAppSetting(const char *name, const automation::Variant &value)
    {
        Globals::App().Settings()->Item(automation::Variant(name))->setValue(value);
    }
    static Component *record(const automation::Ref<Form> &f)
    {
        // Goes in two steps: the form's key gives the component's ID, and the ID gives the record.
        Components &registry = Globals::ProjectComponents();
        return registry.Item(QVariant(registry.IDbyObjID(f->Key())));
    }
    // Lets the queued focus return of a refused check happen.
    static void settle() { QCoreApplication::processEvents(); }
};
