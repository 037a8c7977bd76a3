#include "SavedProjectFixture.h"

#include "project/Fields.h"

#include "sheet/print/SheetPrinting.h"
#include "sheet/widget/SheetControl.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>

namespace {

// The real window on screen; the user's clicks and keys go where they would.
class PendingCellEditTest : public SavedProjectFixture {
protected:
    void TearDown() override
    {
        sheet::SheetPrinting::setPdfOutput(QString());
        SavedProjectFixture::TearDown();
    }

    static void show()
    {
        frmMain &w = window();
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // D10 clicked and the text typed into it, not ended with Enter.
    static void typeWithoutEnter(const QString &text)
    {
        show();
        auto *control = qobject_cast<sheet::SheetControl *>(window().widgetOf(window().ctrTemplate));
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, control->cellRect(10, 4).center());
        QApplication::processEvents();
        for (const QChar ch : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            QApplication::processEvents();
        }
        ASSERT_TRUE(design().isEditing());
        ASSERT_NE(cell(10, 4), text) << "still being typed";
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        return tool.waitForFinished(30000) ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
    }
    QByteArray formFile() const
    {
        QFile file(path(QStringLiteral("Form1.vmf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Text typed into a cell and not yet ended with Enter is ended as Enter ends
// it by each command that writes, prints, compiles, runs or closes: it is in
// what the command wrote, printed or asked about.
TEST_F(PendingCellEditTest, TextStillBeingTypedIsInWhatEachCommandWritesOrAsksAbout)
{
    const QString pdf = path(QStringLiteral("Form1.pdf"));
    sheet::SheetPrinting::setPdfOutput(pdf);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Other")));
    const QString elsewhere = path(QStringLiteral("Other/Shop2.vmp"));
    const auto reopened = [this](const QString &project) {
        return [this, project] {
            open(project);
            return cell(10, 4);
        };
    };
    const QString project = path(QStringLiteral("Shop.vmp"));
    struct Case {
        const char *what;
        std::function<void()> command;   // with the prompts it meets queued
        std::function<QString()> result; // where the typed text must be
    };
    const Case cases[] = {
        {"Ctrl+S", [] { key(Qt::Key_S); }, reopened(project)},
        {"File > Save Form", [] { command("mnpFileSaveForm"); }, reopened(project)},
        {"File > Save Project As",
         [&] {
             velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, elsewhere);
             command("mnpFileSaveProjectAs");
         },
         reopened(elsewhere)},
        {"Project > Compile",
         [&] {
             velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Shop.vmx")));
             command("mnpProjectCompile");
         },
         reopened(project)},
        {"Ctrl+P", [] { key(Qt::Key_P); }, [&] { return pdfText(pdf); }},
        {"File > Print Preview",
         [] {
             velmotest::responder().expectDialog([](QDialog *) { return int(QDialog::Rejected); },
                                                 QStringLiteral("FilePrintPreview"));
             command("mnpFilePrintPreview");
         },
         [] { return cell(10, 4); }},
        {"F5", [] { key(Qt::Key_F5, Qt::NoModifier); }, reopened(project)},
        {"Ctrl+Q, Yes",
         [] {
             velmotest::responder().expectMsgBox(ui::vbYes, QStringLiteral("Save Project "));
             key(Qt::Key_Q);
         },
         reopened(project)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString typed = QStringLiteral("open%1").arg(++n);
        open();
        typeWithoutEnter(typed);
        c.command();
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_TRUE(c.result().contains(typed));
    }
}

// An end of edit the designer refuses (a field's name that is taken) stops
// the command as it would stop Enter: nothing is written, the program stays.
TEST_F(PendingCellEditTest, ARefusedEndOfEditStopsTheCommand)
{
    ASSERT_TRUE(Globals::ActiveForm().Fields()->Add(QStringLiteral("Amount"), QStringLiteral("$B$3"), 0, true));
    command("mnpFileSaveProject");
    const QByteArray saved = formFile();
    for (const Qt::Key command : {Qt::Key_S, Qt::Key_Q}) {
        SCOPED_TRACE(command == Qt::Key_S ? "Ctrl+S" : "Ctrl+Q");
        typeWithoutEnter(QStringLiteral("[Amount]"));
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("Name 'Amount' conflicts with existing field"));
        key(command);
        EXPECT_EQ(velmotest::responder().pendingCount(), 0);
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(formFile(), saved);
        EXPECT_NE(cell(10, 4), QStringLiteral("[Amount]"));
    }
}

} // namespace
