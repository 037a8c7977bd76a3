#pragma once

#include <QByteArray>
#include <QString>

// The text of a form's, module's or add-in's script. A package holds the
// script files as they are on disk, so a script read from its file (design
// mode, an add-in) and the same script read from a package entry (run mode)
// are decoded by one rule: UTF-8 when the bytes are valid UTF-8, else the
// locale's ANSI code page.
namespace ScriptText {
QString fromBytes(const QByteArray &bytes);
// The whole script file; throws as WholeFile::read does.
QString read(const QString &path);
} // namespace ScriptText
