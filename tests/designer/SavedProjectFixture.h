#pragma once

#include "DesignerFixture.h"

#include "core/CurrentFolder.h"
#include "project/ActiveForm.h"
#include "ui/VbConstants.h"

#include <QDir>

// Form1 of a project saved in a folder of its own ("Shop.vmp", "Form1.vmf"),
// opened again from its files, on the design sheet.
class SavedProjectFixture : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CurrentFolder::set(folder.path());
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Shop.vmp")));
        velmotest::responder().expectFile(ui::Prompt::Kind::SaveFile, path(QStringLiteral("Form1.vmf")));
        QString file;
        qint16 type = 12;
        ASSERT_TRUE(Globals::App().SaveAs(file, type, false));
        open();
    }

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // Opens a project (by default this one) as the program's start does.
    void open(const QString &project = QString())
    {
        reset();
        writeIni("");
        ASSERT_EQ(modMain::Main({project.isEmpty() ? path(QStringLiteral("Shop.vmp")) : project}), 0);
        ASSERT_FALSE(Globals::App().Modified());
    }
    // An in-cell edit ended with Enter, as the design sheet's control ends it.
    static void type(int row, int col, const QString &typed)
    {
        design().SetActiveCell(row, col);
        ASSERT_TRUE(design().StartEdit());
        design().setEditText(typed);
        design().EndEdit();
    }
    static void command(const char *name) { window().menuItem(QString::fromLatin1(name))->trigger(); }
    static QString cell(int row, int col) { return design().TextRC(row, col); }

    QTemporaryDir folder;
};
