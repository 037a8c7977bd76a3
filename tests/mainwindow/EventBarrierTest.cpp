// An error no command caught stops at its menu step or at the event loop:
// the program runs on, one message names the command and the reason,
// Errors.log keeps it, and the project in memory can still be saved whole.
// No second message opens while one is up, and none off the main thread.

#include "RunModeFixture.h"

#include "core/FileError.h"
#include "core/MenuStep.h"
#include "core/FailureReport.h"
#include "core/modErrorHandling.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "automation/Error.h"
#include "sheet/SheetError.h"
#include "ui/VbConstants.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

struct Escape {
    const char *kind;
    std::function<void()> raise;
    const char *reason;
};

const Escape escapes[] = {
    {"automation::Error", [] { throw automation::Error(5, QStringLiteral("Invalid procedure call or argument")); },
     "Invalid procedure call or argument"},
    {"FileError", [] { throw FileError(FileError::PathFileAccessError, QStringLiteral("Path/File access error: 'x'")); },
     "Path/File access error: 'x'"},
    {"SheetError", [] { throw sheet::SheetError(sheet::SheetError::Locked, QStringLiteral("The cell is locked.")); },
     "The cell is locked."},
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString logText()
{
    return QString::fromUtf8(contentOf(modErrorHandling::logFilePath()));
}

// A chart whose painting fails while failing is set.
class FailingPaint : public QWidget {
public:
    bool failing = false;
    bool onAnotherRow = false; // each failure names the next row
    int rows = 0;

    // Shown, then failing from the next paint on.
    static FailingPaint *shown(const QString &name)
    {
        auto *chart = new FailingPaint;
        chart->setObjectName(name);
        chart->resize(80, 60);
        chart->show();
        QApplication::processEvents();
        chart->failing = true;
        return chart;
    }
    // Delivered as the window system's expose delivers it, through the
    // application object.
    void paintNow()
    {
        QPaintEvent event(rect());
        QApplication::sendEvent(this, &event);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (failing && onAnotherRow)
            throw std::runtime_error("Row " + std::to_string(++rows) + " cannot be drawn.");
        if (failing)
            throw std::runtime_error("The chart's series is empty.");
    }
};

// Something that fails again and again while its message is up: the paint
// or timer that the message box's own loop delivers once more.
struct Repeater {
    std::unique_ptr<QObject> owner;
    std::function<void()> failOnce; // starts one failure and returns once it happened
    std::function<void()> stop;
};

} // namespace

class EventBarrierTest : public RunModeFixture {
protected:
    // Project > Compile as a command that slipped past the menus' own error
    // handling: its step changes the project in memory, then throws.
    QAction *failingCompile(const std::function<void()> &raise)
    {
        QAction *compile = window().menuItem(QStringLiteral("mnpProjectCompile"));
        QObject::disconnect(compile, &QAction::triggered, nullptr, nullptr);
        MenuStep::onTrigger(compile, [raise] {
            addGlobal(QStringLiteral("Sub Kept()\r\nEnd Sub\r\n"));
            raise();
        });
        return compile;
    }

    // Chooses the item in its open menu with the keyboard, as a user does.
    static void choose(QAction *item)
    {
        QMenu *menu = window().mnpProject;
        menu->popup(window().mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(EventBarrierTest, AnEscapedErrorIsLoggedShownOnceAndTheProgramRunsOn)
{
    const QString project = path(QStringLiteral("Run.vmp"));
    const QString module = path(QStringLiteral("Global.vmm"));
    const QByteArray saved = contentOf(project);
    const QByteArray savedModule = contentOf(module);
    ASSERT_FALSE(saved.isEmpty());
    for (const Escape &escape : escapes) {
        SCOPED_TRACE(escape.kind);
        QFile::remove(modErrorHandling::logFilePath());
        velmotest::responder().clear();
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The command 'Compile' failed."));
        choose(failingCompile(escape.raise));

        ASSERT_EQ(velmotest::responder().prompts().size(), 1);
        EXPECT_EQ(velmotest::responder().prompts().first().text,
                  QStringLiteral("The command 'Compile' failed.\n") + QString::fromLatin1(escape.reason));
        EXPECT_EQ(velmotest::responder().prompts().first().buttons, ui::vbCritical);
        const QString log = QString::fromUtf8(contentOf(modErrorHandling::logFilePath()));
        EXPECT_TRUE(log.contains(QStringLiteral("ErrorText: The command 'Compile' failed: ")
                                 + QString::fromLatin1(escape.reason)))
            << log.toStdString();
        EXPECT_EQ(contentOf(project), saved) << "nothing written";
        EXPECT_EQ(contentOf(module), savedModule) << "nothing written";

        // The loop goes on: a timer set now still fires.
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
    }
    // The project in memory, with the change made before the failure, saves whole.
    ASSERT_TRUE(Globals::App().Save());
    EXPECT_TRUE(contentOf(module).contains("Sub Kept()"));
    reset();
    QString file = project;
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_TRUE(global()->Script.contains(QStringLiteral("Sub Kept()")));
}

// An error whose raiser already showed its message is logged, not shown again.
TEST_F(EventBarrierTest, AnErrorAlreadyReportedGetsNoSecondMessage)
{
    QFile::remove(modErrorHandling::logFilePath());
    choose(failingCompile([] {
        automation::Error error = automation::Error::standard(automation::ErrObjectVariableNotSet);
        error.setReported(true);
        throw error;
    }));
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(contentOf(modErrorHandling::logFilePath())).contains(QStringLiteral("ErrorNo: 91")));
}

// Two failures in one turn of the event loop. A missing form's lookup has
// spoken for its own empty reference only: using that reference adds no
// second message, but an unrelated error 91 raised right after, by a caller
// that tested the lookup and went on, still shows its message.
TEST_F(EventBarrierTest, OnlyTheReportedLookupStaysSilent)
{
    const auto lookUp = [] { return Globals::App().Forms()->Item(automation::Variant(QStringLiteral("Nowhere"))); };
    const struct {
        const char *title;
        std::function<void()> step;
        QStringList shown;
    } cases[] = {
        {"the reported reference used", [&] { lookUp()->Name(); }, {QStringLiteral("Form 'Nowhere' not found")}},
        {"an unrelated one used after",
         [&] {
             if (!lookUp()) {
                 const automation::Ref<Form> unset;
                 unset->Name();
             }
         },
         {QStringLiteral("Form 'Nowhere' not found"),
          QStringLiteral("The command 'Compile' failed.\nObject variable not set")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        velmotest::responder().clear();
        for (const QString &text : c.shown)
            velmotest::responder().expectMsgBox(ui::vbOK, text);
        choose(failingCompile(c.step));
        QStringList shown;
        for (const ui::Prompt &prompt : velmotest::responder().prompts())
            shown << prompt.text;
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), c.shown.join(QStringLiteral(" | ")).toStdString());
    }
}

// A paint or timer that fails again while its message is up (the box's loop
// delivers it once more) is logged and counted, never a second box opened
// inside the first one, over and over until the stack runs out.
TEST_F(EventBarrierTest, AFailureRepeatedWhileItsMessageIsUpOpensNoSecondOne)
{
    const struct {
        const char *title;
        std::function<Repeater()> make;
        QString what;
        QString reason;
    } cases[] = {
        {"paint",
         [] {
             FailingPaint *chart = FailingPaint::shown(QStringLiteral("chtSales"));
             return Repeater{std::unique_ptr<QObject>(chart), [chart] { chart->paintNow(); },
                             [chart] { chart->failing = false; }};
         },
         QStringLiteral("The step of 'chtSales'"), QStringLiteral("The chart's series is empty.")},
        {"timer",
         [] {
             // A refresh that arms itself again (a timer already firing is not
             // fired again inside its own step, a timer armed anew is).
             auto owner = std::make_unique<QObject>();
             auto fired = std::make_shared<int>(0);
             QObject *parent = owner.get();
             const auto tick = [parent, fired] {
                 auto *timer = new QTimer(parent);
                 timer->setObjectName(QStringLiteral("tmrRefresh"));
                 timer->setSingleShot(true);
                 QObject::connect(timer, &QTimer::timeout, [fired] {
                     ++*fired;
                     throw std::runtime_error("The refresh failed.");
                 });
                 timer->start(0);
                 const int before = *fired;
                 for (int turn = 0; *fired == before && turn < 100000; ++turn)
                     QApplication::processEvents(QEventLoop::AllEvents);
             };
             return Repeater{std::move(owner), tick, [] {}};
         },
         QStringLiteral("The step of 'tmrRefresh'"), QStringLiteral("The refresh failed.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QFile::remove(modErrorHandling::logFilePath());
        velmotest::responder().clear();
        Repeater repeater;
        bool stopped = false;
        velmotest::responder().expect(ui::Prompt::Kind::MessageBox, [&](const ui::Prompt &) {
            for (int again = 0; again < 3; ++again)
                repeater.failOnce();
            repeater.stop();
            stopped = true;
            ui::PromptAnswer answer;
            answer.code = ui::vbOK;
            return answer;
        });
        repeater = c.make();
        repeater.failOnce(); // the first failure, whose message is then up
        QTRY_VERIFY(stopped);
        QApplication::processEvents();

        QStringList shown;
        for (const ui::Prompt &prompt : velmotest::responder().prompts())
            shown << prompt.text;
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
                  (c.what + QStringLiteral(" failed.\n") + c.reason).toStdString());
        const QString log = logText();
        const QString entry = QStringLiteral("ErrorText: ") + c.what + QStringLiteral(" failed: ") + c.reason;
        EXPECT_EQ(log.count(entry + QStringLiteral("\r\n")), 1) << log.toStdString();
        EXPECT_EQ(log.count(entry + QStringLiteral(" (3 more times)\r\n")), 1) << log.toStdString();
        repeater.owner.reset();
    }
}

// A paint that fails every time it comes: its message opens once, not again
// each time it closes; the failures after it are counted in the log, and the
// user can still leave the program by File > Exit. A step the user starts
// again (a click) shows its failure again.
TEST_F(EventBarrierTest, AFailureThatComesBackByItselfIsShownOnceAndExitStillWorks)
{
    QFile::remove(modErrorHandling::logFilePath());
    velmotest::responder().clear();
    FailingPaint *chart = FailingPaint::shown(QStringLiteral("chtAlways"));
    chart->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> alive(chart);
    const auto paint = [chart] { chart->paintNow(); };
    const QString what = QStringLiteral("The step of 'chtAlways' failed");
    velmotest::responder().expectMsgBox(ui::vbOK, what);
    for (int again = 0; again < 5; ++again)
        paint();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 1) << "one message, not one each time it closes";
    FailureReport::logRepeats();
    const QString entry = QStringLiteral("ErrorText: ") + what + QStringLiteral(": The chart's series is empty.");
    EXPECT_EQ(logText().count(entry + QStringLiteral("\r\n")), 1) << logText().toStdString();
    EXPECT_EQ(logText().count(entry + QStringLiteral(" (4 more times)\r\n")), 1) << logText().toStdString();

    // A button that fails each time it is clicked says so each time.
    QPushButton button(QStringLiteral("Go"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("The go failed."); });
    button.show();
    QApplication::processEvents();
    for (int click = 0; click < 2; ++click) {
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The button 'Go' failed."));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "click " << click;
    }
    button.hide();

    // The program ends as the user asks, the failing window with it.
    paint();
    QAction *exit = window().menuItem(QStringLiteral("mnpFileExit"));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(velmotest::responder().prompts().size(), 3) << "nothing more was shown";
    delete alive.data();
}

// A key whose command fails says so each time it is pressed, as a click
// does: the user pressed it again, and is owed the reason again.
TEST_F(EventBarrierTest, AKeyWhoseCommandFailsSaysSoEachTime)
{
    QLineEdit find;
    find.setObjectName(QStringLiteral("txtFind"));
    QObject::connect(&find, &QLineEdit::returnPressed, [] { throw std::runtime_error("The search failed."); });
    find.show();
    QApplication::processEvents();
    velmotest::responder().clear();
    for (int press = 0; press < 3; ++press) {
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("The step of 'txtFind' failed."));
        QTest::keyClick(&find, Qt::Key_Return);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0) << "press " << press;
    }
    EXPECT_EQ(velmotest::responder().prompts().size(), 3);
}

// A paint that fails on another row each time fails in one place: one
// message, not one after each close. Another chart is a place of its own.
TEST_F(EventBarrierTest, FailuresOfOnePlaceWithDifferentTextsShowOneMessage)
{
    QFile::remove(modErrorHandling::logFilePath());
    velmotest::responder().clear();
    const std::unique_ptr<FailingPaint> chart(FailingPaint::shown(QStringLiteral("chtRows")));
    chart->onAnotherRow = true;
    velmotest::responder().expectMsgBox(ui::vbOK,
                                        QStringLiteral("The step of 'chtRows' failed.\nRow 1 cannot be drawn."));
    for (int again = 0; again < 5; ++again)
        chart->paintNow();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 1) << "one message for the five paints";

    const std::unique_ptr<FailingPaint> other(FailingPaint::shown(QStringLiteral("chtOther")));
    other->onAnotherRow = true;
    velmotest::responder().expectMsgBox(ui::vbOK,
                                        QStringLiteral("The step of 'chtOther' failed.\nRow 1 cannot be drawn."));
    other->paintNow();
    chart->paintNow();
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    EXPECT_EQ(velmotest::responder().prompts().size(), 2);
    FailureReport::logRepeats();
    const QString log = logText();
    // The first is logged whole, the repeats after its message counted
    // under the first of them.
    const QString entry = QStringLiteral("ErrorText: The step of 'chtRows' failed: Row ");
    EXPECT_EQ(log.count(entry + QStringLiteral("1 cannot be drawn.\r\n")), 1) << log.toStdString();
    EXPECT_EQ(log.count(entry + QStringLiteral("2 cannot be drawn. (4 more times)\r\n")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Row 3"))) << "the repeats are counted, not logged each";
}

// A failure on another thread is logged only: a message box there would end
// the process.
TEST_F(EventBarrierTest, AFailureOffTheMainThreadIsLoggedWithoutAMessage)
{
    QFile::remove(modErrorHandling::logFilePath());
    QThread worker;
    worker.start();
    QTimer *timer = new QTimer;
    timer->setObjectName(QStringLiteral("tmrImport"));
    timer->setSingleShot(true);
    timer->moveToThread(&worker);
    QObject::connect(timer, &QTimer::timeout, [] { throw std::runtime_error("The import failed."); });
    QObject::connect(&worker, &QThread::finished, timer, &QObject::deleteLater);
    QMetaObject::invokeMethod(timer, [timer] { timer->start(0); });
    QTRY_VERIFY(logText().contains(QStringLiteral("ErrorText: The step of 'tmrImport' failed: The import failed.")));
    worker.quit();
    worker.wait();
    EXPECT_TRUE(velmotest::responder().prompts().isEmpty());
}
// The message names what the user was doing by what it shows: a command or
// a button by its caption; a button without one by its name, never as
// "The button ''".
TEST_F(EventBarrierTest, TheMessageNamesTheStepByWhatTheUserSaw)
{
    QAction command(QStringLiteral("&Compile"));
    QPushButton captioned(QStringLiteral("&Open"));
    QPushButton named;
    named.setObjectName(QStringLiteral("cmdGo"));
    QPushButton nameless;
    QObject plain;
    const struct {
        const char *kind;
        QObject *receiver;
        const char *named;
    } cases[] = {
        {"command", &command, "The command 'Compile'"},
        {"button with a caption", &captioned, "The button 'Open'"},
        {"button without a caption", &named, "The step of 'cmdGo'"},
        {"button without caption or name", &nameless, "A step of the program"},
        {"anything else", &plain, "A step of the program"},
        {"nothing", nullptr, "A step of the program"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FailureReport::whatFailed(c.receiver).toStdString(), c.named) << c.kind;
}

// A menu step shows an error's message once: none more when its raiser
// already showed one, and the next step runs all the same.
TEST_F(EventBarrierTest, AMenuStepShowsAnErrorOnceAndGoesOn)
{
    const struct {
        const char *kind;
        std::function<void()> step;
        QStringList shown;
    } cases[] = {
        {"plain error", [] { throw automation::Error(5, QStringLiteral("Invalid procedure call or argument")); },
         {QStringLiteral("A step of the program failed.\nInvalid procedure call or argument")}},
        {"error already shown",
         [] {
             automation::Error error = automation::Error::standard(automation::ErrObjectVariableNotSet);
             error.setReported(true);
             throw error;
         },
         {}},
        {"no error", [] {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        velmotest::responder().clear();
        for (const QString &text : c.shown)
            velmotest::responder().expectMsgBox(ui::vbOK, text);
        bool next = false;
        MenuStep::run(c.step);
        MenuStep::run([&next] { next = true; });
        EXPECT_TRUE(next);
        QStringList shown;
        for (const ui::Prompt &prompt : velmotest::responder().prompts())
            shown << prompt.text;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
    }
}
