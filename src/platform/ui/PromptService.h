#pragma once

#include "Prompt.h"
#include "VbConstants.h"

#include <optional>

class QWidget;

namespace ui {

// The one road for every message box, input box, file, colour and font dialog
// and every modal dialog of the program. In the program a responder shows real
// Qt dialogs; tests install a scripted responder that answers from a queue.
class PromptService {
public:
    static QString defaultTitle() { return QStringLiteral("Velmora"); }

    // VB MsgBox: style = buttons + icon + default-button bits; returns vbOK … vbNo.
    static int msgBox(const QString &prompt, int style = vbOKOnly, const QString &title = defaultTitle());

    // VB InputBox. nullopt when the user cancelled (VB callers read that as "").
    static std::optional<QString> inputBox(const QString &prompt, const QString &title = defaultTitle(),
                                           const QString &defaultText = QString());

    static std::optional<QString> getOpenFileName(const QString &title, const QString &initialPath = QString(),
                                                  const QString &filter = QString());
    static std::optional<QStringList> getOpenFileNames(const QString &title, const QString &initialPath = QString(),
                                                       const QString &filter = QString());
    static std::optional<QString> getSaveFileName(const QString &title, const QString &initialPath = QString(),
                                                  const QString &filter = QString());
    // How a save dialog treats the typed name.
    struct SaveOptions {
        // A name that matches none of the chosen filter pair's patterns gets
        // the pair's extension (FileFilter::completeName).
        bool completeExtension = false;
        // The dialog asks before replacing a file; off where the caller asks
        // its own question about the completed name.
        bool confirmOverwrite = true;
    };
    static std::optional<QString> getSaveFileName(const QString &title, const QString &initialPath,
                                                  const QString &filter, SaveOptions options);
    static std::optional<QString> getExistingDirectory(const QString &title, const QString &initialPath = QString());
    static std::optional<QColor> getColor(const QColor &initial, const QString &title = defaultTitle());
    static std::optional<QFont> getFont(const QFont &initial, const QString &title = defaultTitle());

    // Runs a modal dialog of the program (login, connection, …) and returns its
    // QDialog result. A test responder may fill the dialog's fields and accept it.
    static int execDialog(QDialog *dialog);

    // Parent widget for real dialogs (the main window once it exists).
    static void setParentWidget(QWidget *parent);
    static QWidget *parentWidget();

    // Replaces the responder; nullptr restores the real dialogs. Returns the old one.
    static PromptResponder *setResponder(PromptResponder *responder);
    static PromptResponder *responder();

private:
    static PromptAnswer ask(const Prompt &prompt);
};

} // namespace ui
