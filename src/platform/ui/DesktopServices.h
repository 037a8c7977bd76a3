#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>

namespace ui {

// Opens documents and URLs with the desktop's handler and starts programs,
// never through a shell. Tests replace the launcher to record what would open.
class DesktopServices {
public:
    // Called with the reason when a document's opener, once started, could
    // not open it after all.
    using Failure = std::function<void(const QString &reason)>;
    struct Launch {
        QUrl url;             // set for openUrl and openDocument
        QString program;      // set for startProgram
        QStringList arguments;
        QString workingDirectory;
        Failure failed;       // set for openDocument
    };
    using Launcher = std::function<bool(const Launch &)>;

    static bool openUrl(const QUrl &url);
    // Opens a local file with the desktop's application for it. False when
    // no opener could be started; a failure that the opener reports later
    // (no application for the file, an unreadable file) reaches `failed`.
    static bool openDocument(const QString &path, Failure failed);
    static bool startProgram(const QString &program, const QStringList &arguments = {},
                             const QString &workingDirectory = QString());

    // nullptr-like empty function restores the real launcher.
    static void setLauncher(Launcher launcher);
};

} // namespace ui
