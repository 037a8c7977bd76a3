// Work typed into the demo's Customers form in the designer, in the real
// program on its own X server: what an undo leaves and what is still being
// typed is saved, printed and asked for. Results are read from the form's
// file and the printed PDF.
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr int Width = 1200;
constexpr int Height = 900;
// Cells of the design sheet at that size.
const QPoint D10(737, 275);
const QPoint D12(737, 309);
const QPoint D14(737, 343);

class DesignerUnsavedWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ready()) << x.why().toStdString();
        project = x.makeDemo();
        ASSERT_FALSE(project.isEmpty()) << "the demo could not be made";
        for (const char *text : {"kept edit", "undone edit", "typing 1", "typing 2", "typing 3", "typing 4"})
            ASSERT_FALSE(form().contains(text)) << text;
    }

    // The demo opened in the designer on its Customers form.
    qulonglong openDemo()
    {
        const qulonglong window =
            x.startAt({project}, QStringLiteral("^Velmora - Demo .* - Customers \\(Customers.vmf\\)$"), {Width, Height});
        EXPECT_NE(window, 0u) << x.errorOutput().toStdString();
        return window;
    }
    QByteArray form() const
    {
        QFile file(x.path(QStringLiteral("demo/Customers.vmf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A cell clicked and the text typed into it; the step waits until it shows.
    bool typeInto(qulonglong window, QPoint cell, const QString &text, bool enter)
    {
        return x.step(window, [&] {
            x.click(window, cell.x(), cell.y());
            x.type(window, text);
            if (enter)
                x.keys(window, {QStringLiteral("Return")});
        });
    }
    // Waits for the program's question ("Velmora"), copies its text and
    // answers it with the keys; the text, "" when none came.
    QString answer(const QStringList &keys)
    {
        const qulonglong box = x.dialog(QStringLiteral("Velmora"));
        if (!box)
            return {};
        x.keys(box, {QStringLiteral("ctrl+c")});
        const QString text = x.clipboard();
        x.keys(box, keys);
        return text;
    }

    XSession x;
    QString project;
};

// Two cells typed, each ended with Enter, the second undone (Ctrl+Z): the
// first is still a change, so Exit (Ctrl+Q) asks, and Yes saves it. Typed
// and undone once more, the form is back at the state loaded: Exit asks
// nothing.
TEST_F(DesignerUnsavedWork, AnEditLeftByUndoIsAskedForAndSaved)
{
    qulonglong window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(typeInto(window, D10, QStringLiteral("kept edit"), true)) << "D10 showed nothing";
    ASSERT_TRUE(typeInto(window, D12, QStringLiteral("undone edit"), true)) << "D12 showed nothing";
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+z")})) << "Undo showed nothing";
    x.keys(window, {QStringLiteral("ctrl+q")});
    const QString question = answer({QStringLiteral("y")});
    EXPECT_TRUE(question.contains(QStringLiteral("Save Project "))) << "Exit asked: " << question.toStdString();
    ASSERT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0);
    EXPECT_TRUE(form().contains("kept edit"));
    EXPECT_FALSE(form().contains("undone edit"));

    const QByteArray saved = form();
    window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(typeInto(window, D12, QStringLiteral("undone edit"), true)) << "D12 showed nothing";
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("ctrl+z")})) << "Undo showed nothing";
    x.keys(window, {QStringLiteral("ctrl+q")});
    EXPECT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0) << "Exit asked or did not close";
    EXPECT_EQ(form(), saved);
}

// Text typed into a cell and not ended with Enter, then a command's key:
// Ctrl+S saves it, Ctrl+P prints it, Ctrl+Q asks for it and Yes saves it;
// in a new session F5 saves it before the run starts.
TEST_F(DesignerUnsavedWork, TextStillBeingTypedIsSavedPrintedAskedForAndRun)
{
    qulonglong window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(typeInto(window, D10, QStringLiteral("typing 1"), false)) << "D10 showed nothing";
    x.keys(window, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(XSession::waitUntil([&] { return form().contains("typing 1"); }, XSession::StepTimeoutMs))
        << "Ctrl+S did not save it";

    // Without a printer the pages land as a PDF among the user's documents.
    const QDir documents(x.path(QStringLiteral("Documents")));
    ASSERT_TRUE(typeInto(window, D12, QStringLiteral("typing 2"), false)) << "D12 showed nothing";
    x.keys(window, {QStringLiteral("ctrl+p")});
    QString printed;
    EXPECT_TRUE(XSession::waitUntil(
        [&] {
            const QStringList found = documents.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            printed = found.isEmpty() ? QString() : XSession::pdfText(documents.filePath(found.first()));
            return printed.contains(QStringLiteral("typing 2"));
        },
        XSession::StepTimeoutMs))
        << "printed: " << printed.toStdString();

    ASSERT_TRUE(typeInto(window, D14, QStringLiteral("typing 3"), false)) << "D14 showed nothing";
    x.keys(window, {QStringLiteral("ctrl+q")});
    const QString question = answer({QStringLiteral("y")});
    EXPECT_TRUE(question.contains(QStringLiteral("Save Project "))) << "Exit asked: " << question.toStdString();
    ASSERT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0);
    EXPECT_TRUE(form().contains("typing 3"));

    window = openDemo();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(typeInto(window, D10, QStringLiteral("typing 4"), false)) << "D10 showed nothing";
    x.keys(window, {QStringLiteral("F5")});
    EXPECT_TRUE(x.titled(window, QStringLiteral("^Velmora Demo - Customers$")));
    EXPECT_TRUE(form().contains("typing 4"));
}

// File > Save Project As to a template in another folder, then a cell of the
// form and a line of the Global module edited and Ctrl+S: both go into the
// project's own files; the template's folder holds only the template. The
// saved project closes, and opens and closes again, without a question.
TEST_F(DesignerUnsavedWork, ATemplateSaveLeavesTheProjectSavingWhereItSavedBefore)
{
    const QDir templates(x.path(QStringLiteral("T")));
    ASSERT_TRUE(templates.mkpath(QStringLiteral(".")));
    qulonglong window = openDemo();
    ASSERT_NE(window, 0u);
    x.keys(window, {QStringLiteral("alt+f")});
    x.press({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    const qulonglong dialog = x.dialog(QStringLiteral("Save Project As"));
    ASSERT_NE(dialog, 0u);
    // "Files of type": the template's pair, then the name without its extension.
    x.click(dialog, 310, 388);
    x.press({QStringLiteral("Down"), QStringLiteral("Return")});
    x.keys(dialog, {QStringLiteral("alt+n"), QStringLiteral("ctrl+a")});
    x.type(dialog, templates.filePath(QStringLiteral("Demo")));
    x.keys(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(x.closed(QStringLiteral("Save Project As")));
    ASSERT_TRUE(XSession::waitUntil([&] { return templates.exists(QStringLiteral("Demo.vpt")); }, XSession::StepTimeoutMs));

    ASSERT_TRUE(typeInto(window, D10, QStringLiteral("template edit"), true)) << "D10 showed nothing";
    // The code view (F7), the Global module from its explorer, a line typed at its top.
    ASSERT_TRUE(x.keysAndSee(window, {QStringLiteral("F7")})) << "the code view did not show";
    ASSERT_TRUE(x.clickAndSee(window, 140, 265)) << "the Global module did not show";
    ASSERT_TRUE(x.step(window, [&] {
        x.click(window, 700, 70);
        x.keys(window, {QStringLiteral("ctrl+Home")});
        x.type(window, QStringLiteral("'module edit"));
        x.keys(window, {QStringLiteral("Return")});
    })) << "the line showed nothing";
    x.keys(window, {QStringLiteral("ctrl+s")});
    const auto holds = [&](const char *file, const char *text) {
        QFile read(x.path(QStringLiteral("demo/") + QString::fromLatin1(file)));
        return read.open(QIODevice::ReadOnly) && read.readAll().contains(text);
    };
    EXPECT_TRUE(XSession::waitUntil([&] { return holds("Customers.vmf", "template edit") && holds("Global.vmm", "module edit"); },
                                    XSession::StepTimeoutMs))
        << "the project's own files did not take the edits";
    for (const QString &name : templates.entryList(QDir::Files)) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.(vpt|vft|vst|vmt)$")).match(name).hasMatch()) << name.toStdString();
        QFile read(templates.filePath(name));
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray content = read.readAll();
        EXPECT_FALSE(content.contains("template edit") || content.contains("module edit")) << name.toStdString();
    }
    x.keys(window, {QStringLiteral("ctrl+q")});
    ASSERT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0) << "the saved project asked before closing";

    window = openDemo();
    ASSERT_NE(window, 0u);
    x.keys(window, {QStringLiteral("ctrl+q")});
    EXPECT_EQ(x.waitForExit(XSession::StepTimeoutMs), 0) << "the untouched project asked before closing";
}

} // namespace
