/*
 * Drives a GUI program from outside: it gives the program its own X display and user folders, then
 * sends input and reads state through tools such as xdotool and xwd. The constructor works in a
 * fixed order (server, environment, window manager, registration), because each stage uses what
 * the former left. m_env carries the display and folders to the processes started later. A window
 * id from waitForWindow() is what the input, title and picture methods work on. Waiting rests on
 * waitUntil(), and step() wraps it around an action so that a test goes on after the effect shows.
 */
#include "XSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <utility>
#include <sys/prctl.h>

namespace {
// The pause between two polls in waitUntil(). A condition that starts an external tool adds its
// own run time to it.
constexpr int StepMs = 100;

// A process of the session goes with the test when the test itself is
// killed (a timeout of the test runner), so nothing is left behind.
void endsWithTheTest(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so it must stay with plain system
    // calls. Linux ties the signal to the thread that forked: the session has to be started from a
    // thread that outlives it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
} // namespace

// ready() turns true as soon as the display number is known. A later failure of the window manager
// or the registration shows in why() alone, so a caller looks at both.
XSession::XSession()
{
    // -displayfd lets the server take a free display and tell which.
    for (QProcess *process : {&m_server, &m_windowManager, &m_velmo})
        endsWithTheTest(*process);
    m_server.setProgram(QStringLiteral("Xvfb"));
    // Descriptor 1 is the server's standard output, which the loop below reads. The fixed screen
    // size keeps the room for windows the same on each machine.
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_why = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may arrive in pieces, and its closing newline tells that it is whole. The loop
    // also ends after 20 seconds or when the server dies, and then the conversion below decides.
    while (!number.contains('\n') && clock.elapsed() < 20000 && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(StepMs);
        number += m_server.readAllStandardOutput();
    }
    bool ok = false;
    // "99\n" becomes 99; empty output leaves ok false.
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_why = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = display;

    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An inherited authority file belongs to the display of the calling desktop, not to this
    // server.
    m_env.remove(QStringLiteral("XAUTHORITY"));
    // Inherited from the test's own environment, this hook would make velmo quit in the middle of
    // a session.
    m_env.remove(QStringLiteral("VELMO_QUIT_AFTER_MS"));
    // Carets that blink would change a window's picture by themselves: a
    // step would pass on a blink without its own effect.
    m_env.insert(QStringLiteral("VELMO_STEADY_CARET"), QStringLiteral("1"));
    // Must come before the window manager starts: a process gets a copy of m_env, and later
    // changes do not reach it.
    setUpUser(m_home.path());
    const QDir home(m_home.path());

    // Without a window manager the program's window is not made active
    // reliably, and its shortcuts work only in the active window.
    const QString ready = home.filePath(QStringLiteral("window-manager-ready"));
    m_windowManager.setProcessEnvironment(m_env);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                     QStringLiteral("touch ") + ready});
    // The wait also ends when openbox exits early, so the file is looked for once more to tell
    // success from that case.
    if (!m_windowManager.waitForStarted(10000)
        || !waitUntil([&] { return QFile::exists(ready) || m_windowManager.state() != QProcess::Running; }, StepTimeoutMs)
        || !QFile::exists(ready)) {
        m_why = QStringLiteral("the window manager did not start: ")
            + QString::fromLocal8Bit(m_windowManager.readAllStandardError());
        return;
    }

    // Comes after setUpUser(), since the tool finds the user's registry store through m_env.
    if (!registerKeystash())
        m_why = QStringLiteral("Keystash could not be registered");
}

// Makes the folders and points m_env at them. Processes already running keep their old
// environment; the next start picks up the new one.
void XSession::setUpUser(const QString &folder)
{
    const QDir home(folder);
    for (const char *sub : {"config", "data", "cache", "runtime"})
        home.mkpath(QString::fromLatin1(sub));
    // The XDG rules ask for a runtime folder that its owner alone can access.
    QFile(home.filePath(QStringLiteral("runtime"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QFile::copy does not overwrite, so a folder used before keeps the Velmo.ini it has.
    QFile::copy(QStringLiteral(VELMO_SOURCE_DIR "/program/Velmo.ini"), home.filePath(QStringLiteral("Velmo.ini")));
    m_env.insert(QStringLiteral("HOME"), folder);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    m_env.insert(QStringLiteral("VELMO_HOME"), folder);
    m_env.insert(QStringLiteral("VELMORA_REGISTRY"), home.filePath(QStringLiteral("registry.db")));
    // No print job may reach a real printer.
    m_env.insert(QStringLiteral("CUPS_SERVER"), home.filePath(QStringLiteral("no-cups-here.sock")));
}

bool XSession::switchToNewUser(const QString &name)
{
    // velmo goes first because it still runs with the former user's folders. The server and the
    // window manager stay up and serve the new user too.
    stop();
    const QString folder = path(name);
    if (!QDir().mkpath(folder))
        return false;
    setUpUser(folder);
    return registerKeystash();
}

// Keystash is registered into the user's store, as an installer would.
bool XSession::registerKeystash() const
{
    return run(QStringLiteral(VELMO_BIN_DIR "/velmo-regsvr"), {QStringLiteral("-s"), QStringLiteral(KEYSTASH_LIBRARY)}) == 0;
}

void XSession::stop()
{
    end(m_velmo);
}

// Asks politely first, so that the process can finish its work, and kills it after five seconds. A
// process that was not started or has already ended is left alone.
void XSession::end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

XSession::~XSession()
{
    // Clients end before the server, or they would lose their display while running. m_home is
    // declared before the processes and so is destroyed after them, when nothing uses the folder
    // any more.
    for (QProcess *process : {&m_velmo, &m_windowManager, &m_server})
        end(*process);
}

// Blocks until the program ends. A failed start, a run over two minutes and a crash give -1;
// otherwise the program's own exit code comes back. *errors is left untouched when the program did
// not start or ran over its time.
int XSession::run(const QString &program, const QStringList &args, QString *errors) const
{
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString XSession::makeDemo()
{
    // run() reads m_env, so the platform is changed there for one call and put back before the
    // result is looked at, whether the generator succeeded or not.
    QProcessEnvironment saved = m_env;
    // The generator needs no screen.
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const int status = run(QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo"), {path(QStringLiteral("demo"))});
    m_env = saved;
    return status == 0 ? path(QStringLiteral("demo/Demo.vmp")) : QString();
}

bool XSession::start(const QStringList &args)
{
    m_velmo.setProcessEnvironment(m_env);
    m_velmo.start(QStringLiteral(VELMO_BIN_DIR "/velmo"), args);
    return m_velmo.waitForStarted(10000);
}

// Settling comes before resizing, so that the program's own start-up layout is done when the size
// is set. A size that is not reached also gives 0, since points on the window would then be off.
qulonglong XSession::startAt(const QStringList &args, const QString &titlePattern, QSize size)
{
    if (!start(args))
        return 0;
    const qulonglong window = waitForWindow(titlePattern);
    if (!window)
        return 0;
    settle(window);
    return resize(window, size.width(), size.height()) ? window : 0;
}

qulonglong XSession::openAndRunDemo(const QString &project)
{
    if (!start({project}))
        return 0;
    const qulonglong window = waitForWindow(QStringLiteral("^Velmora - Demo "));
    if (!window)
        return 0;
    settle(window);
    // The window may be mapped before it takes keys: F5 again when the
    // run-mode caption has not come (a busy machine starts slowly).
    for (int attempt = 0; attempt < 3; ++attempt) {
        keys(window, {QStringLiteral("F5")});
        // The designer window itself takes the new caption, so the same id is asked again and
        // returned. Three attempts of 15 seconds bound the wait.
        if (waitUntil([&] { return title(window) == QStringLiteral("Velmora Demo - Customers"); }, 15000))
            return window;
    }
    return 0;
}

int XSession::waitForExit(int ms)
{
    // waitForFinished() also returns false for a process that had already ended, so the state
    // tells that case from a real time-out.
    if (!m_velmo.waitForFinished(ms) && m_velmo.state() != QProcess::NotRunning)
        return -1;
    return m_velmo.exitStatus() == QProcess::NormalExit ? m_velmo.exitCode() : -1;
}

QString XSession::errorOutput()
{
    return QString::fromLocal8Bit(m_velmo.readAllStandardError());
}

// Gives back what the tool printed, or an empty string when it could not start or took over 10
// seconds. The exit code is not looked at: callers judge by the output or by the effect on the
// window.
QString XSession::xdotool(const QStringList &args) const
{
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

qulonglong XSession::waitForWindow(const QString &titlePattern, int ms)
{
    // Taken once, so velmo must have been started before this call.
    const QString pid = QString::number(m_velmo.processId());
    // --all: xdotool's search otherwise matches on either condition.
    auto first = [&] {
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         pid, QStringLiteral("--name"), titlePattern})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return qulonglong(0);
        // A dialog may share its title with the main window for a moment:
        // the one that holds the focus is the one asked for, else the newest.
        const QString focused = xdotool({QStringLiteral("getwindowfocus")}).trimmed();
        // With the ids 10 and 12 found, a focus on 10 gives 10, and a focus elsewhere gives 12,
        // the last in the list.
        return (ids.contains(focused) ? focused : ids.last()).toULongLong();
    };
    // The program may make a window anew while it starts: a window counts
    // once the same one has been there for a while.
    qulonglong found = 0;
    QElapsedTimer steady;
    waitUntil(
        [&] {
            const qulonglong now = first();
            if (now != found) {
                found = now;
                steady.start();
            }
            // The test for 0 comes first because the timer is not started until a window has been
            // seen. Each change of the candidate starts the 600 ms anew.
            return found != 0 && steady.elapsed() >= 600;
        },
        ms);
    // After a time-out this is the latest candidate, steady or not. closed() builds on that: with
    // ms = 0 it gets a quick look instead of a wait.
    return found;
}

// Returns at once when the window already has the focus, which spares repeated calls the
// activation and its pause.
void XSession::focus(qulonglong window) const
{
    if (xdotool({QStringLiteral("getwindowfocus")}).trimmed().toULongLong() == window)
        return;
    const QString id = QString::number(window);
    // Asked through the window manager, as a user's click would; a window
    // behind a modal dialog never comes, so the wait is bounded.
    xdotool({QStringLiteral("windowactivate"), id});
    waitUntil([&] { return xdotool({QStringLiteral("getwindowfocus")}).trimmed().toULongLong() == window; }, 3000);
    // The program takes the activation from its own event queue.
    QThread::msleep(200);
}

bool XSession::resize(qulonglong window, int width, int height) const
{
    const QString id = QString::number(window);
    xdotool({QStringLiteral("windowsize"), id, QString::number(width), QString::number(height)});
    // The closing newline belongs to the match: without it a wanted height of 80 would also be
    // found in "HEIGHT=800".
    const QString size = QStringLiteral("WIDTH=%1\nHEIGHT=%2\n").arg(width).arg(height);
    const bool done = waitUntil([&] { return xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).contains(size); }, 3000);
    // The program lays out its contents anew after the change.
    QThread::msleep(300);
    return done;
}

void XSession::settle(qulonglong window) const
{
    focus(window);
    // The program finishes its start after the window is mapped.
    QThread::msleep(1500);
}

QString XSession::title(qulonglong window) const
{
    return xdotool({QStringLiteral("getwindowname"), QString::number(window)}).trimmed();
}

void XSession::keys(qulonglong window, const QStringList &keys) const
{
    focus(window);
    for (const QString &key : keys) {
        // One call per key with a pause after it, so that the program can act on a key, such as
        // opening a menu, before the next arrives.
        xdotool({QStringLiteral("key"), key});
        QThread::msleep(150);
    }
}

void XSession::type(qulonglong window, const QString &text) const
{
    focus(window);
    // "--" ends the options, so a text that starts with a dash is typed and not parsed. At 30 ms a
    // character and with the 10 second limit of xdotool(), a text should stay well below 330
    // characters.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text});
}

// Unlike keys(), this does not call focus(): activating a window could close the menu that holds
// the keyboard.
void XSession::press(const QStringList &keys) const
{
    for (const QString &key : keys) {
        xdotool({QStringLiteral("key"), key});
        QThread::msleep(150);
    }
}

// Does not focus the window first. The repeats come 80 ms apart, so times = 2 works as a double
// click.
void XSession::click(qulonglong window, int x, int y, int times) const
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(times),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QThread::msleep(150);
}

void XSession::drag(qulonglong window, QPoint from, QPoint to) const
{
    const QString id = QString::number(window);
    auto moveTo = [&](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(100);
    };
    moveTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int Steps = 8;
    // From (0,0) to (80,40) the pointer visits (10,5), (20,10) and so on. Multiplying before
    // dividing makes the eighth step land exactly on the target.
    for (int step = 1; step <= Steps; ++step)
        moveTo(from + (to - from) * step / Steps);
    // Lets the program handle the last move before the button goes up, so the drop happens at the
    // target.
    QThread::msleep(300);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QThread::msleep(300);
}

QString XSession::clipboard() const
{
    QProcess xclip;
    xclip.setProcessEnvironment(m_env);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForFinished(10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

bool XSession::screenshot(qulonglong window, const QString &file) const
{
    // One dump file under the session's folder, written anew by each shot. convert takes the
    // picture format from the ending of the file name it is given.
    const QString dump = path(QStringLiteral("shot.xwd"));
    QProcess xwd;
    xwd.setProcessEnvironment(m_env);
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), QString::number(window),
                                      QStringLiteral("-out"), dump});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0)
        return false;
    return run(QStringLiteral("convert"), {dump, file}) == 0;
}

bool XSession::waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so it runs at least once even with ms = 0, and
    // success at the last moment still counts. A slow condition is not interrupted, so the call
    // may take longer than ms.
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(StepMs);
    }
    return true;
}

QByteArray XSession::picture(qulonglong window) const
{
    QProcess xwd;
    xwd.setProcessEnvironment(m_env);
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), QString::number(window)});
    // An empty result means "not known", not "blank window"; the callers test for it before they
    // compare.
    if (!xwd.waitForFinished(10000) || xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0) {
        xwd.kill();
        xwd.waitForFinished();
        return {};
    }
    return QCryptographicHash::hash(xwd.readAllStandardOutput(), QCryptographicHash::Sha1);
}

// ms covers the first picture, the action and the wait for a change together: if the first two
// took 2000 of 30000 ms, 28000 are left. Time used up is cut to 0, which still allows one look.
bool XSession::step(qulonglong window, const std::function<void()> &action, int ms) const
{
    QElapsedTimer clock;
    clock.start();
    // Without a first picture any later one would count as a change.
    QByteArray before;
    if (!waitUntil([&] { return !(before = picture(window)).isEmpty(); }, ms))
        return false;
    action();
    QByteArray now;
    const bool changed = waitUntil(
        [&] {
            now = picture(window);
            return !now.isEmpty() && now != before;
        },
        std::max(0, ms - int(clock.elapsed())));
    if (!changed)
        return false;
    // The result is not checked: a window that changed but goes on changing still counts as a
    // success after the time left.
    holdsStill(window, now, std::max(0, ms - int(clock.elapsed())));
    return true;
}

// The effect is not tested before the action, so it must be something that does not hold yet;
// otherwise the step passes without waiting for the action to work.
bool XSession::step(qulonglong window, const std::function<void()> &action, const std::function<bool()> &effect,
                    int ms) const
{
    QElapsedTimer clock;
    clock.start();
    action();
    if (!waitUntil(effect, ms))
        return false;
    holdsStill(window, picture(window), std::max(0, ms - int(clock.elapsed())));
    return true;
}

// Drawn in full: the same picture twice in a row.
void XSession::holdsStill(qulonglong window, QByteArray last, int ms) const
{
    waitUntil(
        [&] {
            const QByteArray again = picture(window);
            // exchange() stores the new picture and hands back the former one for the comparison.
            // Starting from A, the pictures B, C, C end the wait at the second C; a picture that
            // failed leaves the last one in place.
            return !again.isEmpty() && std::exchange(last, again) == again;
        },
        ms);
}

bool XSession::keysAndTitle(qulonglong window, const QStringList &keys, const QString &titlePattern) const
{
    const QRegularExpression expected(titlePattern);
    // this-> is needed because the parameter hides the method of the same name. The pattern may
    // match anywhere in the title unless it has anchors.
    return step(window, [&] { this->keys(window, keys); }, [&] { return expected.match(title(window)).hasMatch(); });
}

// "Save (1)" becomes "^Save \(1\)$". The anchors keep a longer title that contains this one from
// matching.
QString XSession::exactly(const QString &title)
{
    // Escaped for both readers of these patterns: xdotool's POSIX extended
    // expressions and QRegularExpression.
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

bool XSession::clickAndSee(qulonglong window, int x, int y, int times) const
{
    return step(window, [&] { click(window, x, y, times); });
}

bool XSession::dragAndSee(qulonglong window, QPoint from, QPoint to) const
{
    return step(window, [&] { drag(window, from, to); });
}

bool XSession::keysAndSee(qulonglong window, const QStringList &keys) const
{
    return step(window, [&] { this->keys(window, keys); });
}

::testing::AssertionResult XSession::titled(qulonglong window, const QString &pattern) const
{
    const QRegularExpression expected(pattern);
    if (waitUntil([&] { return expected.match(title(window)).hasMatch(); }, StepTimeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the title is \"" << title(window).toStdString() << "\", not "
                                         << pattern.toStdString();
}

qulonglong XSession::dialog(const QString &title)
{
    const qulonglong window = waitForWindow(exactly(title), StepTimeoutMs);
    if (window)
        settle(window);
    return window;
}

bool XSession::closed(const QString &title)
{
    // Each poll takes one quick look, and the outer wait sets the pace and the limit.
    return waitUntil([&] { return waitForWindow(exactly(title), 0) == 0; },
                     StepTimeoutMs);
}

// The last "-" sends the text to standard output. It runs outside the session's environment, as
// the tool needs no display, and gives an empty string when it does not end in time.
QString XSession::pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString XSession::printedText(qulonglong window)
{
    const QDir documents(path(QStringLiteral("Documents")));
    // Old files go first, so that a PDF found after the key press comes from this print job.
    for (const QString &old : documents.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        QFile::remove(documents.filePath(old));
    keys(window, {QStringLiteral("F3")});
    QString text;
    waitUntil(
        [&] {
            const QStringList found = documents.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (!found.isEmpty())
                text = pdfText(documents.filePath(found.first()));
            // Waits for text and not just for the file, which may appear before it is fully
            // written; an unreadable file is simply tried again.
            return !text.isEmpty();
        },
        20000);
    return text;
}
