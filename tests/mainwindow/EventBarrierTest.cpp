// An error no command caught stops at the event loop: the program runs on,
// one message names the command and the reason, Errors.log keeps it, and the
// project in memory can still be saved whole.

#include "RunModeFixture.h"

#include "core/FileError.h"
#include "core/modErrorHandling.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "automation/Error.h"
#include "sheet/SheetError.h"
#include "ui/VbConstants.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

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

} // namespace

class EventBarrierTest : public RunModeFixture {
protected:
    // Project > Compile as a command that slipped past the menus' own error
    // handling: its step changes the project in memory, then throws.
    QAction *failingCompile(const std::function<void()> &raise)
    {
        QAction *compile = window().menuItem(QStringLiteral("mnpProjectCompile"));
        QObject::disconnect(compile, &QAction::triggered, nullptr, nullptr);
        QObject::connect(compile, &QAction::triggered, compile, [raise] {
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
