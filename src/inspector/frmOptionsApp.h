#pragma once

#include "OptionsDialog.h"

// "Project Properties": the project's application settings, loaded when
// the window opens.
class frmOptionsApp : public OptionsDialog {
    Q_OBJECT
public:
    frmOptionsApp();

    void load();
    bool save() override;

    // Moves a password out of a connect text: the text without its PWD= or
    // Password= parts (brace-quoted values understood), and the password.
    static QString withoutPassword(const QString &connect, QString &password);

private:
    void menuSwitch();
    void compressSwitch(bool on);
    bool checkCompressLevel();
    void menuWidthChanged(const QString &text);
    void cmdConnect_Click();
    void pickFile(const QString &boxName, const QString &filter);
};
