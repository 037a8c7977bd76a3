// vbsrun FILE.vbs [ARGUMENTS...]: runs a script for development and
// benchmarks. Errors go to stderr as "file(line, column) source: text".

#include "WScriptHost.h"

#include "vbscript/ScriptControl.h"

#include "automation/Error.h"
#include "ui/LocaleFreeNumbers.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    QStringList arguments = app.arguments().mid(1);
    static const char usage[] = "usage: vbsrun FILE.vbs [ARGUMENTS...]\n";
    if (!arguments.isEmpty() && (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Options are not taken before the script; a file whose name starts with
    // "-" is given as "./-name".
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-'))) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString path = arguments.takeFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vbsrun: cannot read %s\n", qPrintable(path));
        return 2;
    }
    const QString text = QString::fromUtf8(file.readAll());

    vbs::ScriptControl control;
    control.addObject(QStringLiteral("WScript"), automation::Variant(automation::makeRef<WScriptHost>(arguments)));
    try {
        control.addCode(text);
    } catch (const automation::Error&) {
        const vbs::ScriptError& error = control.error();
        std::fflush(stdout);
        std::fprintf(stderr, "%s(%d, %d) %s: %s\n", qPrintable(path), error.line, error.column + 1,
                     qPrintable(error.source), qPrintable(error.description));
        return 1;
    }
    return 0;
}
