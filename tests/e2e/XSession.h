#pragma once

#include <QProcess>
#include <QPoint>
#include <QSize>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// One end-to-end run of the real program: a private Xvfb server, a fresh
// user (HOME, XDG folders, registry store, program folder) and printing
// pointed nowhere, with a small window manager so that windows are
// activated as on a desktop. The session drives the program with synthetic X input
// through xdotool and ends every process it started when it goes.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // False when no X server could be started; why() says why.
    bool ready() const { return m_display >= 0; }
    QString why() const { return m_why; }

    QString path(const QString &name) const { return m_home.filePath(name); }
    QProcessEnvironment environment() const { return m_env; }

    // Runs a helper program of the build to its end; its exit code, -1 when it
    // did not end in time. Its error output lands in *errors when given.
    int run(const QString &program, const QStringList &args, QString *errors = nullptr) const;
    // Writes the demo application into path("demo"); its project file.
    QString makeDemo();

    // Ends velmo and goes on as another new user of the same machine (a
    // fresh program folder, home and registry store under path(name)).
    bool switchToNewUser(const QString &name);
    // Ends velmo (terminated, killed when it does not go).
    void stop();

    // Starts velmo; false when it did not start.
    bool start(const QStringList &args);
    // Starts velmo and waits for its window of that title, settled and given
    // that size, so that points on it are the same on every run; 0 when it
    // did not come (errorOutput() may say why).
    qulonglong startAt(const QStringList &args, const QString &titlePattern, QSize size);
    // Opens the demo project in the designer and runs it with F5; the main
    // window once it shows the start form, 0 when it did not come.
    qulonglong openAndRunDemo(const QString &project);
    bool running() const { return m_velmo.state() != QProcess::NotRunning; }
    // Waits for velmo to end by itself; its exit code, -1 when it did not.
    int waitForExit(int ms);
    QString errorOutput();

    // The first visible window of velmo whose title matches the pattern, once
    // it is there (0 when it did not come in time).
    qulonglong waitForWindow(const QString &titlePattern, int ms = 20000);
    QString title(qulonglong window) const;
    void focus(qulonglong window) const;
    // Gives the window a size, as a user dragging its edge would, so that
    // points on its contents are the same on every run.
    bool resize(qulonglong window, int width, int height) const;
    // Focuses a newly shown window and gives the program time to take keys.
    void settle(qulonglong window) const;
    // Focuses the window and sends it keys in xdotool's names ("F5",
    // "ctrl+Home") or types text.
    void keys(qulonglong window, const QStringList &keys) const;
    void type(qulonglong window, const QString &text) const;
    // A left click at a point of the window (window coordinates).
    void click(qulonglong window, int x, int y, int times = 1) const;
    // Drags with the left button held from one point of the window to
    // another, in small steps as a hand would.
    void drag(qulonglong window, QPoint from, QPoint to) const;
    // Keys to whatever holds the keyboard (an open menu grabs it).
    void press(const QStringList &keys) const;
    // The text on the clipboard of the session (through xclip).
    QString clipboard() const;
    // A picture of the window as PNG (through xwd and convert).
    bool screenshot(qulonglong window, const QString &file) const;

    // The text of a PDF file through pdftotext, in its printed layout.
    static QString pdfText(const QString &pdf);
    // Waits for velmo to print the window shown (F3): without a printer the
    // pages land as a PDF among the user's documents; its text, "" when none came.
    QString printedText(qulonglong window);

    // Polls until the condition holds; false when it never did in time.
    static bool waitUntil(const std::function<bool()> &condition, int ms);

    // The time-out of one step: generous, since a loaded machine may take
    // seconds to draw what a click asked for.
    static constexpr int StepTimeoutMs = 30000;
    // A digest of what the window shows now (its picture through xwd); empty
    // when it could not be taken.
    QByteArray picture(qulonglong window) const;
    // Runs an action on the window (a click, a drag, keys) and waits for its
    // effect: the window's picture changes and then holds still. False when
    // nothing changed within the time-out, or when the window's picture could
    // not be taken before the action. For steps whose effect shows only on
    // the screen (a tree expanding, a pane opening, a drop landing, a caret
    // placed: carets do not blink in the session); a step with a title, a
    // file or a window to wait on names that effect instead.
    bool step(qulonglong window, const std::function<void()> &action, int ms = StepTimeoutMs) const;
    // Runs the action and waits until its named effect holds (a title, a
    // file, a window), then until the window's picture holds still.
    bool step(qulonglong window, const std::function<void()> &action, const std::function<bool()> &effect,
              int ms = StepTimeoutMs) const;
    // The steps of a hand on the window, each waiting for its effect as step() does.
    bool clickAndSee(qulonglong window, int x, int y, int times = 1) const;
    bool dragAndSee(qulonglong window, QPoint from, QPoint to) const;
    bool keysAndSee(qulonglong window, const QStringList &keys) const;
    // Sends the keys and waits until the window's title matches the pattern.
    bool keysAndTitle(qulonglong window, const QStringList &keys, const QString &titlePattern) const;
    // Waits until the window's title matches the pattern; the failure names
    // the title seen last.
    ::testing::AssertionResult titled(qulonglong window, const QString &pattern) const;
    // The pattern that matches exactly that title, whatever characters it
    // holds ("(", "." …), for the patterns above and waitForWindow().
    static QString exactly(const QString &title);
    // Waits for a window of exactly that title (a dialog, a message box) and
    // focuses it; 0 when none came.
    qulonglong dialog(const QString &title);
    // Waits until no window of exactly that title is left.
    bool closed(const QString &title);

private:
    QString xdotool(const QStringList &args) const;
    void holdsStill(qulonglong window, QByteArray last, int ms) const;
    void setUpUser(const QString &folder);
    bool registerKeystash() const;
    static void end(QProcess &process);

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_velmo;
    int m_display = -1;
    QString m_why;
};
