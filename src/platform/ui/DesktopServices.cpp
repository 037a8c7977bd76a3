#include "DesktopServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace ui {

namespace {
DesktopServices::Launcher g_launcher;
}

void DesktopServices::setLauncher(Launcher launcher)
{
    g_launcher = std::move(launcher);
}

bool DesktopServices::openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (g_launcher)
        return g_launcher({url, QString(), {}, QString()});
    return QDesktopServices::openUrl(url);
}

bool DesktopServices::openDocument(const QString &path, Failure failed)
{
    if (path.isEmpty())
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    if (g_launcher)
        return g_launcher({url, QString(), {}, QString(), failed});
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !failed)
        return QDesktopServices::openUrl(url);
    // The opener's verdict comes when it ends, and its reason only on its
    // error output: both are kept to be told. The process object is left to
    // the opener's end, never destroyed while it runs, so that quitting the
    // program does not end the application the document opened in.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        // The opener tells each program it tried on a line of its own and its
        // verdict on the last: that line is the reason.
        const QStringList lines = QString::fromLocal8Bit(process->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QString reason = lines.isEmpty() ? QString() : lines.last().simplified();
        if (reason.isEmpty())
            reason = QStringLiteral("The desktop's opener ended with code %1.").arg(code);
        failed(reason);
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return QDesktopServices::openUrl(url);
    }
    return true;
}

bool DesktopServices::startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    if (g_launcher)
        return g_launcher({QUrl(), program, arguments, workingDirectory});
    return QProcess::startDetached(program, arguments, workingDirectory);
}

} // namespace ui
