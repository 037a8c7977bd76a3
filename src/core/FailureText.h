#pragma once

#include <QString>

#include <exception>

// What the user is told when reading or writing a file failed.
namespace FailureText {

// The reason an exception carries (the description of a script, sheet,
// database or file error, or what() of any other), "" when it has none.
QString reasonOf(std::exception_ptr error);
// The error number an exception carries (a script, sheet, database or file
// error's), 0 when it has none.
int numberOf(std::exception_ptr error);
// Whoever raised it has already shown its message (automation::Error's
// reported mark): no handler shows a second one.
bool alreadyReported(std::exception_ptr error);
// A line break and the reason, or "" when there is none: appended to a
// message that already names what failed.
QString reasonLine(std::exception_ptr error);
// "The <kind> file '<file>' is damaged: <reason>" (kind e.g. "project").
QString damaged(const QString &kind, const QString &file, const QString &reason);
// The message for a file of that kind that could not be loaded: damaged()
// for a damaged workbook image, otherwise "The <kind> file '<file>' cannot
// be read: <reason>".
QString loadFailure(const QString &kind, const QString &file, std::exception_ptr error);
// "The entry '<entry>' of the package '<package>' is damaged: <reason>", for
// an image or script read from a package that could not be used.
QString damagedEntry(const QString &package, const QString &entry, std::exception_ptr error);
// "File '<file>' not found", saying why where the name reached the program
// with bytes that are not UTF-8 (a folder named in another encoding): such a
// name cannot be kept as text, so the file may exist and still not be reached.
QString notFound(const QString &file);
// "Path/File access error: the <kind> '<name>' has no file yet" (kind e.g.
// "form"), for a form or module that was never saved and so could only be
// written under a name the user is asked for.
QString noFileYet(const QString &kind, const QString &name);

} // namespace FailureText
