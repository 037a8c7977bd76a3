/*
 * Gives a report test a fresh project whose form reads a temporary SQLite database. SetUp builds
 * the file over a connection of its own, closes it and only then connects the program to it. Tests
 * shape the design sheet with headings() and field(), call copyDesignToView() and run create(),
 * which fills the view's sheet; out() and heading() read that sheet back.
 */
#pragma once

#include "../core/ProjectFixture.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/clsODBC.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "report/Groups.h"
#include "report/clsReport.h"
#include "view/View.h"

#include <QDir>

// A new project connected to an SQLite file of six customers in five
// countries (two in Germany); its form is designed by the test.
class ReportFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        const QString file = QDir(folder.path()).filePath("report.db");
        auto db = dao::DBEngine::instance().workspaces(0)->createDatabase(file);
        db->execute(QStringLiteral("CREATE TABLE Customers (Region TEXT, Country TEXT, CompanyName TEXT, Amount INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO Customers VALUES ('South', 'Argentina', 'Rancho', 10),"
                                   " ('Europe', 'France', 'Bon app', 20), ('Europe', 'Germany', 'Alfreds', 30),"
                                   " ('Europe', 'Germany', 'Blauer See', 40), ('North', 'Mexico', 'Ana Trujillo', 50),"
                                   " ('Europe', 'UK', 'Around the Horn', 60)"));
        db->execute(QStringLiteral("CREATE TABLE Nums (K INTEGER, G TEXT, V INTEGER)"));
        db->close();
        dbFile = file;
        Globals::App().Create();
        ASSERT_EQ(Globals::SQL().Connect(file, QStringLiteral(";")), 0);
        form = Globals::App().Forms()->Item(automation::Variant(Globals::App().Forms()->CurId));
        // A fatal failure in SetUp keeps the test body from running, so the tests use form without
        // checking it.
        ASSERT_TRUE(form);
    }

    void execute(const QString &sql) { Globals::SQL().Dbs->execute(sql); }

    sheet::F1Book &design() { return *form->Grid(); }
    sheet::F1Book &output() { return *form->View()->Grid(); }

    // Row headings of the design, row by row from row 1.
    void headings(const QStringList &texts)
    {
        for (int row = 1; row <= texts.size(); ++row)
            design().setRowText(row, texts.at(row - 1));
    }

    // A failing ASSERT ends only this helper. The calling test is marked as failed but runs on.
    void field(const QString &name, const QString &range, const QString &dataField)
    {
        ASSERT_TRUE(form->Fields()->Add(name, range, 0, true)) << name.toStdString();
        form->Fields()->Item(automation::Variant(name))->DataField = dataField;
    }

    // The view's sheet starts as a copy of the design, as building the view does.
    void copyDesignToView() { output().CopyWorkbook(design().WorkbookHandle()); }

    clsReport &report() { return static_cast<clsReport &>(*form->View()->Report()); }

    // Create can change the text it is given, and here the change is lost with the local Variant.
    // A test that needs the filled-in query calls report().Create itself.
    bool create(const QString &sql)
    {
        automation::Variant text(sql);
        return report().Create(text);
    }

    // Gives the text as displayed: 0.1 under the format #,##0.00 reads 0.10.
    QString out(int row, int col) { return output().TextSRC(1, row, col); }
    QString heading(int row) { return output().RowTexts(1).value(row); }

    // Declared before form and so destroyed after it: the form is let go before the folder is
    // deleted.
    QTemporaryDir folder;
    QString dbFile;
    automation::Ref<Form> form;
};
