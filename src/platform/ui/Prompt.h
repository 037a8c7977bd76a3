#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;

namespace ui {

// One prompt the program wants to show, as the prompt service hands it to the
// responder (the real dialogs, or a test's scripted answers).
struct Prompt {
    enum class Kind { MessageBox, InputBox, OpenFile, OpenFiles, SaveFile, Folder, Color, Font, Dialog };

    Kind kind = Kind::MessageBox;
    QString text;          // message or input prompt; dialog: its object name
    QString title;
    int buttons = 0;       // message box: VB style bits
    QString defaultText;   // input box default; file dialogs: initial path
    QString filter;        // file dialogs: name filter
    bool confirmOverwrite = true; // save dialog: the dialog asks before replacing a file
    QColor color;          // colour dialog: initial colour
    QFont font;            // font dialog: initial font
    QDialog *dialog = nullptr; // Kind::Dialog: the dialog to run

    static QString kindName(Kind kind);
    QString describe() const;
};

// What the responder answers.
struct PromptAnswer {
    bool cancelled = false;
    int code = 0;          // message box: VB answer code; dialog: QDialog result
    QString text;          // input box text or the chosen path
    int filterIndex = 0;   // file dialogs: the chosen pair of the filter, 0-based
    QStringList paths;     // OpenFiles
    QColor color;
    QFont font;
};

class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    virtual PromptAnswer answer(const Prompt &prompt) = 0;
};

} // namespace ui
