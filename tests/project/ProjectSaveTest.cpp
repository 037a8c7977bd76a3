#include "RunTimeFixture.h"

#include "core/modCommonFunctions.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"

#include "codeedit/CodeEditControl.h"

#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <QTextCursor>

#include <QFileInfo>
#include <QThread>

using automation::Variant;

namespace {
class ProjectSaveTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        Globals::App().setName(QStringLiteral("Demo"));
        form(1)->setFile(QStringLiteral("Form1.vmf"));
    }

    bool saveAs(const QString &name, bool withObjFile = false)
    {
        QString file = path(name);
        qint16 type = 12;
        return Globals::App().SaveAs(file, type, withObjFile);
    }
};

TEST_F(ProjectSaveTest, SaveWritesTheProjectFileOnlyWhenNeeded)
{
    QStringList status;
    modCommonFunctions::setStatusSink([&](const QString &text) { status << text; });
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    EXPECT_EQ(Globals::frmMain().Caption(),
              QStringLiteral("Velmora - Demo -  (") + path(QStringLiteral("Demo.vmp")) + QStringLiteral(")"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Demo.vop"))));
    const QDateTime written = QFileInfo(path(QStringLiteral("Demo.vmp"))).lastModified();
    QThread::msleep(20);
    EXPECT_TRUE(Globals::App().Save(false));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Demo.vmp"))).lastModified(), written);
    EXPECT_TRUE(Globals::App().Save(true));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Demo.vop"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Form1.vof"))));
    EXPECT_TRUE(status.contains(QStringLiteral("Save Project...")));
    EXPECT_EQ(status.last(), QString());
    modCommonFunctions::setStatusSink({});
}

// What is typed into the code editor is the script's: saving writes it, and
// closing with it unsaved asks first.
TEST_F(ProjectSaveTest, TypedScriptIsSavedAndAskedFor)
{
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    ASSERT_FALSE(Globals::App().Modified());
    codeedit::CodeEditControl *pane = Globals::frmMain().ctrEditor;
    auto type = [pane](const QStringList &lines) {
        Globals::ScriptEditor().Activate(QString(), 2, 0, 0);
        pane->SetCaretPos(pane->LineCount() - 1, int(pane->GetLine(pane->LineCount() - 1).size()));
        for (const QString &line : lines) {
            QTest::keyClick(pane->editor(), Qt::Key_Return);
            QTest::keyClicks(pane->editor(), line);
        }
    };

    type({QStringLiteral("Sub Typed"), QStringLiteral("End Sub")});
    EXPECT_TRUE(form(1)->ScriptModified);
    EXPECT_TRUE(Globals::App().Modified());
    ASSERT_TRUE(Globals::App().Save(false));
    EXPECT_FALSE(Globals::App().Modified());

    QString file = path(QStringLiteral("Demo.vmp"));
    ASSERT_TRUE(Globals::App().Load(file, true));
    EXPECT_TRUE(form(1)->Script.contains(QStringLiteral("Sub Typed"))) << form(1)->Script.toStdString();

    type({QStringLiteral("' more")});
    modMain::DesignMode = true;
    velmotest::responder().expectMsgBox(ui::vbCancel, QStringLiteral("Save Project ") + file + QStringLiteral("?"));
    EXPECT_FALSE(Globals::frmMain().close());
    EXPECT_EQ(velmotest::responder().pendingCount(), 0);
}

TEST_F(ProjectSaveTest, ObjectFileIsAlwaysAFileOfItsOwn)
{
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/Demo.vmp")), QStringLiteral("/p/Demo.vop"));
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/DEMO.VMP")), QStringLiteral("/p/DEMO.vop"));
    EXPECT_EQ(clsApp::objectFileFor(QStringLiteral("/p/Demo")), QStringLiteral("/p/Demo.vop"));
}

TEST_F(ProjectSaveTest, SaveAsANewNameRenewsTheFormKeys)
{
    const QString oldKey = form(1)->Key();
    ASSERT_TRUE(saveAs(QStringLiteral("Copy.vmp")));
    const QString newKey = form(1)->Key();
    EXPECT_NE(newKey, oldKey);
    Components &registry = Globals::ProjectComponents();
    EXPECT_TRUE(registry.IDbyObjID(oldKey).isEmpty());
    EXPECT_FALSE(registry.IDbyObjID(newKey).isEmpty());
}

TEST_F(ProjectSaveTest, TemplateKeepsTheProjectsOwnName)
{
    ASSERT_TRUE(saveAs(QStringLiteral("Demo.vmp")));
    ASSERT_TRUE(saveAs(QStringLiteral("Start.VPT")));
    EXPECT_EQ(Globals::App().File, path(QStringLiteral("Demo.vmp")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Start.VPT"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Form1.vft"))));
    sheet::F1Book &profile = *Globals::App().Grid();
    EXPECT_EQ(profile.TextSRC(2, 2, 3), projectDir.path() + QStringLiteral("/Form1.vft"));
}

TEST_F(ProjectSaveTest, SaveAsAsksForANameAndMayBeRefused)
{
    velmotest::responder().expectCancel(ui::Prompt::Kind::SaveFile);
    EXPECT_FALSE(Globals::App().Save(false));
    EXPECT_TRUE(Globals::App().File.isEmpty());

    QFile existing(path(QStringLiteral("Taken.vmp")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, existing.fileName());
    velmotest::responder().expectMsgBox(ui::vbNo, QStringLiteral("already exists.Overwrite?"));
    QString name;
    qint16 type = 12;
    EXPECT_FALSE(Globals::App().SaveAs(name, type, false));
    EXPECT_EQ(QFileInfo(existing.fileName()).size(), 0);
}
} // namespace
