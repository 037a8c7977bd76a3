/*
 * Exports the run sheet to workbooks and web pages and checks the files, what the desktop is asked
 * to open and what the user is told. The fixture fills a small sheet and puts its own launcher in
 * place of the desktop's, so no outside program starts. Workbooks are read back through a second
 * F1Book, pages as raw bytes. The export calls take a file name, a data-only flag and an open
 * flag, and relative names land in the current folder, which is the fixture's own.
 */
#include "../project/RunTimeFixture.h"

#include "FailingWrites.h"
#include "core/CurrentFolder.h"
#include "core/modErrorHandling.h"
#include "fileio/NativeName.h"
#include "mainwindow/frmMain.h"
#include "sheet/F1Book.h"
#include "sheet/SheetFileTypes.h"
#include "ui/DesktopServices.h"
#include "view/View.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

using automation::Variant;

namespace {
// Form 1 shows "Ann" (bold) in A1 and 12 in B1, under the own heading "Name"
// of column A; the desktop's launcher records what it is asked to open.
class ViewExportTest : public RunTimeFixture {
protected:
    void SetUp() override
    {
        RunTimeFixture::SetUp();
        // The refresh builds the run sheet, so it must precede the cell writes, and protection
        // comes off before them. A failed ASSERT here keeps the test body from running, but
        // TearDown still runs.
        ASSERT_TRUE(view()->Refresh(0));
        run().setEnableProtection(false);
        run().setTextRC(1, 1, QStringLiteral("Ann"));
        run().setTextRC(1, 2, QStringLiteral("12"));
        run().SetSelection(1, 1, 1, 1);
        run().setFontBold(true);
        run().setColText(1, QStringLiteral("Name"));
        // The launcher's answer and the opener's later report are separate: returning false means
        // that nothing could be started, while calling failed means that it started and then gave
        // up. Here the report arrives before the launcher returns.
        ui::DesktopServices::setLauncher([this](const ui::DesktopServices::Launch &launch) {
            opened << launch.url.toLocalFile();
            if (!openerSays.isEmpty() && launch.failed)
                launch.failed(openerSays);
            return launcherAnswers;
        });
    }
    void TearDown() override
    {
        // The launcher holds a pointer to this fixture and is set through a static call, so it
        // must be cleared before the object goes away.
        ui::DesktopServices::setLauncher({});
        RunTimeFixture::TearDown();
    }

    static automation::Ref<View> view() { return form(1)->View(); }
    static sheet::F1Book &run() { return *Globals::frmMain().ctrDocument; }
    static void setSetting(const QString &name, const QString &value)
    {
        form(1)->Settings()->Item(Variant(name))->setValue(Variant(value));
    }
    static QByteArray contents(const QString &file)
    {
        // A missing or unreadable file gives the same empty result as an empty one, so a check
        // that some text is absent needs another that expected text is present.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList opened;
    bool launcherAnswers = true;
    QString openerSays; // what the opener reports after it started
};
} // namespace

TEST_F(ViewExportTest, DefaultWorkbookNameIsMadeFromTheCaptionInTheCurrentFolder)
{
    // A caption may hold characters that have no place in a file name. In "../In/Out" the leading
    // dots go and each slash becomes an underscore, giving "_In_Out", so the file stays in the
    // current folder; a tab becomes an underscore too.
    const struct {
        const char *caption;
        const char *file;
    } cases[] = {
        {"Orders", "Orders (Export from Velmora).xlsx"},
        {"../In/Out", "_In_Out (Export from Velmora).xlsx"},
        {"Tab\tbed", "Tab_bed (Export from Velmora).xlsx"},
    };
    for (const auto &c : cases) {
        setSetting(QStringLiteral("Caption"), QString::fromUtf8(c.caption));
        view()->ExportToExcel(QString(), false, false);
        EXPECT_TRUE(QFile::exists(path(QString::fromUtf8(c.file)))) << c.caption;
    }
    EXPECT_TRUE(opened.isEmpty());
    // The default page is named after the form.
    view()->ExportToHTML();
    EXPECT_TRUE(QFile::exists(path(form(1)->Name() + QStringLiteral(".htm"))));
}

TEST_F(ViewExportTest, HeadingRowAndDataOnlyReadBack)
{
    sheet::F1Book back;
    for (const char *heading : {"0", "1"}) {
        setSetting(QStringLiteral("ShowColHeading"), QString::fromLatin1(heading));
        view()->ExportToExcel(QStringLiteral("plain.xlsx"), false, false);
        back.Read(path(QStringLiteral("plain.xlsx")), sheet::SheetFileTypes::Excel);
        // With headings on, row 1 of the file holds them and the data moves down to row 2. Only
        // column A has a heading of its own, so B1 reads back empty.
        const int first = heading[0] == '1' ? 2 : 1;
        EXPECT_EQ(back.TextRC(first, 1), QStringLiteral("Ann")) << heading;
        EXPECT_EQ(back.TextRC(1, 1), first == 2 ? QStringLiteral("Name") : QStringLiteral("Ann")) << heading;
        EXPECT_EQ(back.TextRC(1, 2), first == 2 ? QString() : QStringLiteral("12")) << heading;
        back.SetSelection(first, 1, first, 1);
        EXPECT_TRUE(back.FontBold()) << heading;
    }
    // ShowColHeading is still "1" from the loop's last pass, so sheet row 1 is read back at row 2,
    // and sheet row 2 at row 3 further down.
    view()->ExportToExcel(QStringLiteral("data.xlsx"), true, false);
    back.Read(path(QStringLiteral("data.xlsx")), sheet::SheetFileTypes::Excel);
    back.SetSelection(2, 1, 2, 1);
    EXPECT_EQ(back.TextRC(2, 1), QStringLiteral("Ann"));
    EXPECT_FALSE(back.FontBold()) << "data only drops the formats";
    // FontBold answers for the selection, which on the run sheet is still A1 from SetUp.
    EXPECT_TRUE(run().FontBold()) << "the run sheet keeps them";
    // but not the number formats: a date stays a date, an amount keeps its decimals.
    run().setNumberRC(2, 1, 46034);
    run().setNumberRC(2, 2, 12.5);
    // Dates are day numbers: 46023 is 1 January 2026, so 46034 is the 12th. Without their formats
    // the cells would show 46034 and 12.5.
    const struct {
        int col;
        const char *format, *shown;
    } kept[] = {{1, "yyyy-mm-dd", "2026-01-12"}, {2, "0.00", "12.50"}};
    for (const auto &k : kept) {
        run().SetSelection(2, k.col, 2, k.col);
        run().setNumberFormat(QString::fromLatin1(k.format));
    }
    view()->ExportToExcel(QStringLiteral("data.xlsx"), true, false);
    back.Read(path(QStringLiteral("data.xlsx")), sheet::SheetFileTypes::Excel);
    for (const auto &k : kept)
        EXPECT_EQ(back.FormattedTextRC(3, k.col), QString::fromLatin1(k.shown)) << k.format;

    // Pages: formats with type 9, none with type 10.
    view()->ExportToHTML(QStringLiteral("full.htm"), false, false);
    view()->ExportToHTML(QStringLiteral("data.htm"), true, false);
    EXPECT_TRUE(contents(path(QStringLiteral("full.htm"))).contains("font-weight: bold"));
    EXPECT_FALSE(contents(path(QStringLiteral("data.htm"))).contains("font-weight: bold"));
    // Guards the check above, which would also pass if the page were missing or empty.
    EXPECT_TRUE(contents(path(QStringLiteral("data.htm"))).contains("Ann"));
}

TEST_F(ViewExportTest, OnlyWorkbooksAndPagesAreOpenedAsDocuments)
{
    // The ending decides, whatever its case. Files named .sh or .desktop are still written, but
    // the launcher is not asked to open them.
    const struct {
        const char *file;
        bool html;
        bool opens;
    } cases[] = {
        {"book.xlsx", false, true}, {"book.XLS", false, true}, {"book.sh", false, false},
        {"page.html", true, true},  {"page.htm", true, true},  {"page.desktop", true, false},
    };
    for (const auto &c : cases) {
        opened.clear();
        const QString file = QString::fromLatin1(c.file);
        if (c.html)
            view()->ExportToHTML(file, false, true);
        else
            view()->ExportToExcel(file, false, true);
        EXPECT_TRUE(QFile::exists(path(file))) << c.file;
        EXPECT_EQ(opened, c.opens ? QStringList{path(file)} : QStringList{}) << c.file;
    }

    // The launcher now refuses outright. The open flag is left at its default, which asks for
    // opening, and the saved workbook has to outlive the refusal.
    launcherAnswers = false;
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("MS Excel not found"));
    view()->ExportToExcel(QStringLiteral("refused.xlsx"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("refused.xlsx"))));
    // The mask 0x70 keeps the icon bits of the message box flags; vbInformation is 0x40 among
    // them.
    EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0x70, ui::vbInformation);

    // An opener that starts and then fails: the box gives the message and
    // where the workbook is; the opener's account goes to the error log.
    launcherAnswers = true;
    openerSays = QStringLiteral("xdg-open: no method available for opening the file\n"
                                "/usr/bin/xdg-open: 882: www-browser: not found\n"
                                "/usr/bin/xdg-open: 882: links2: not found");
    // The responder is given only the start of the message; the full text, with the path on its
    // second line, is compared below. No Caption is set in this test, so the default file name
    // uses the form's name.
    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("MS Excel not found"));
    view()->ExportToExcel(QString(), false, true);
    const QString told = velmotest::responder().prompts().last().text;
    const QString file = path(QStringLiteral("Form1 (Export from Velmora).xlsx"));
    EXPECT_EQ(told, QStringLiteral("MS Excel not found\r\nThe workbook is saved as '") + file + QStringLiteral("'."));
    EXPECT_EQ(velmotest::responder().prompts().last().buttons & 0x70, ui::vbInformation);
    QFile log(modErrorHandling::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(file)) << logged.toStdString();
    // This is the second line of the opener's report, so the log must hold more than the first.
    EXPECT_TRUE(logged.contains(QStringLiteral("www-browser: not found"))) << logged.toStdString();
}

TEST_F(ViewExportTest, FailedWriteKeepsTheOldFileAndTheBackdrop)
{
    const QString page = path(QStringLiteral("kept.htm"));
    QFile old(page);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old page");
    // Closing flushes the old text to disk before writes begin to fail.
    old.close();
    sheet::F1Book &popup = *Globals::frmMain().ctrPopup;
    popup.setTextRC(1, 1, QStringLiteral("backdrop"));
    {
        // Writes fail only while this object lives. The block ends before the page is read again,
        // and the message must be expected before the export raises it.
        velmotest::FailingWrites failing(10);
        velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("kept.htm' could not be written"));
        view()->ExportToHTML(QStringLiteral("kept.htm"), false, true);
    }
    EXPECT_EQ(contents(page), QByteArray("old page"));
    // Opening was asked for, but a failed write must not hand the old page to the launcher.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(popup.TextRC(1, 1), QStringLiteral("backdrop"));
}

// From a current folder named in another encoding, "../../Exp2.xlsx" climbs
// that folder's own parents; a message about a file there names the folder
// as the user knows it, never the process's handle for it.
TEST_F(ViewExportTest, PathsAboveAFolderNamedInAnotherEncoding)
{
    // The bytes ff and fe never occur in UTF-8, so the name is put together as bytes and the
    // folder made with the system call instead of through a QString.
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("sub"))) + "/bad\xff\xfe";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("sub"))));
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // Runs on a failed ASSERT too. The current folder is moved away first, then the folder is
    // removed by its raw bytes.
    const auto removed = qScopeGuard([&] {
        CurrentFolder::set(path(QString()));
        ::rmdir(folder.constData());
    });
    ASSERT_TRUE(CurrentFolder::set(fileio::NativeName::toPath(folder)));
    // The first ".." leads from the odd folder to "sub", the second to the fixture's folder, where
    // the file is expected.
    view()->ExportToExcel(QStringLiteral("../../Exp2.xlsx"), false, false);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Exp2.xlsx"))));

    velmotest::responder().expectMsgBox(ui::vbOK, QStringLiteral("could not be written"));
    // The folder "none" does not exist, so the write fails and the message has to name the full
    // path.
    view()->ExportToExcel(QStringLiteral("none/Exp3.xlsx"), false, false);
    // Taking the last prompt of an empty list is undefined, so the test stops here if no box
    // appeared.
    ASSERT_FALSE(velmotest::responder().prompts().isEmpty());
    const QString told = velmotest::responder().prompts().last().text;
    EXPECT_FALSE(told.contains(QStringLiteral("/proc/self/fd"))) << told.toStdString();
    // Each undecodable byte is shown as one replacement character, two in all.
    const QString shown = path(QStringLiteral("sub/bad\uFFFD\uFFFD/none/Exp3.xlsx"));
    EXPECT_TRUE(told.contains(shown)) << told.toStdString();
}
