#pragma once

#include <QString>

class clsINI;
namespace codeedit {
class CodeEditControl;
class CodeSenseGlobals;
}

// An editor control's look and behaviour in one section of the settings
// file: font, colours, font styles, options and the hot-key table. The code
// pane keeps them in "EDITOR", the SQL pane in "SQLEDITOR"; keys, order and
// encodings are the same for both.
class EditorSettings {
public:
    EditorSettings(const QString &section, const QString &language) : m_section(section), m_language(language) {}
    static EditorSettings code() { return {QStringLiteral("EDITOR"), QStringLiteral("Basic")}; }
    static EditorSettings sql() { return {QStringLiteral("SQLEDITOR"), QStringLiteral("SQL")}; }

    // Writes every key from the control (a missing section is added, keys
    // keep their places) and rewrites the file; a failed write throws
    // FileError.
    void Save(const codeedit::CodeEditControl &editor, const codeedit::CodeSenseGlobals &globals, clsINI &ini) const;
    // Removes the languages no pane uses, sets the pane's language and
    // applies the section; missing or unreadable keys leave the control's
    // value (the font keys have fixed defaults).
    void Apply(codeedit::CodeEditControl &editor, codeedit::CodeSenseGlobals &globals, const clsINI &ini) const;

    // HOT_KEYS: each byte as its decimal value and "."; read back up to the
    // last ".", a field that is no byte reading as 0.
    static QString hotKeysText(const QByteArray &bytes);
    static QByteArray hotKeysBytes(const QString &text);

private:
    QString m_section;
    QString m_language;
};
