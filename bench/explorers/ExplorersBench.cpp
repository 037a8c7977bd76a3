// The left pane's trees on large inputs, each timed against the least work
// that shows the same nodes:
// - loading the database tree of an SQLite file of 5 000 tables and 1 000
//   saved queries, against QSqlDatabase::tables() plus as many plain
//   QTreeWidgetItems as the tree holds (a table with its three lists, a
//   query with its properties);
// - the first click on "Fields" of a 500-column table, against
//   QSqlDatabase::record() plus 500 plain items;
// - rebuilding the project explorer's design layout for 50 forms of 200
//   fields, against building those nodes as plain items.
// Prints the medians and their ratios; exits non-zero when a ratio is over 3.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench/bench_explorers

#include "../ScriptedPrompts.h"
#include "../BenchSupport.h"
#include "app/Wiring.h"
#include "core/GlobalServices.h"
#include "core/KeyedTree.h"
#include "core/clsApp.h"
#include "dao/Database.h"
#include "dao/QueryDefs.h"
#include "data/clsODBC.h"
#include "designer/clsTemplate.h"
#include "mainwindow/DatabaseBrowser.h"
#include "mainwindow/frmMain.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bench::median;
using bench::millis;
constexpr int kTables = 5000;
// Must not exceed kTables, because main gives query q%1 a SELECT on table t%1: q1000 reads t1000,
// while a q5001 would name a table that was never made.
constexpr int kQueries = 1000;
constexpr int kColumns = 500;
constexpr int kForms = 50;
constexpr int kFields = 200;
// An odd count, so the median is one of the measured rounds and a single slow round cannot shift
// it much.
constexpr int kRounds = 5;

// Writes the input file through a named connection of its own and closes it before the program
// opens the same path. It makes kTables small tables plus "wide", 5 001 in all; the load uses them
// all, the click on Fields only "wide".
void makeDatabase(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-make"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    // One transaction around all the CREATE TABLE statements. Without it SQLite commits each one
    // separately, and the setup would take far longer.
    db.transaction();
    for (int i = 1; i <= kTables; ++i)
        q.exec(QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name TEXT, amount REAL)").arg(i));
    QStringList columns;
    for (int c = 1; c <= kColumns; ++c)
        columns << QStringLiteral("c%1 INTEGER").arg(c);
    q.exec(QStringLiteral("CREATE TABLE wide (%1)").arg(columns.join(QStringLiteral(", "))));
    db.commit();
    db.close();
}

// Prints both times, then passes on the verdict for their quotient: 30 ms against 12 ms is 2.5 and
// within the bound of 3, 40 ms against 12 ms is 3.33 and over it.
bool report(const char *what, double measured, double baseline, const char *anchor)
{
    std::printf("%s: %.2f ms, baseline %.2f ms\n", what, measured, baseline);
    return bench::result(what, anchor, measured / baseline, 3);
}
} // namespace

int main(int argc, char *argv[])
{
    // Declared first and so destroyed last, after the application object; the database file made
    // below lives in this folder.
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    wiring::install();
    bench::ScriptedPrompts prompts;
    bool ok = true;

    const QString path = home.filePath(QStringLiteral("big.db"));
    makeDatabase(path);
    clsODBC &sql = Globals::SQL();
    // Connect returns 0 on success. Status 2 keeps a failed setup apart from a missed ratio, which
    // ends in 1.
    if (sql.Connect(path, QStringLiteral(";")) != 0) {
        std::printf("cannot open %s\n", qPrintable(path));
        return 2;
    }
    sql.DBname = path;
    for (int i = 1; i <= kQueries; ++i)
        sql.Dbs->queryDefs()->create(QStringLiteral("q%1").arg(i), QStringLiteral("SELECT * FROM t%1").arg(i));

    frmMain &window = Globals::frmMain();
    DatabaseBrowser &browser = *window.DbBrowser;
    // A second connection to the same file, so that the baselines use Qt's driver alone and not
    // the program's own database layer.
    QSqlDatabase driver = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-read"));
    driver.setDatabaseName(path);
    driver.open();

    std::vector<double> load, loadBase, fields, fieldsBase;
    for (int round = 0; round < kRounds; ++round) {
        // Put back before each round and outside the timing, so that every LoadDatabase starts
        // with the same value in this flag.
        window.tvDatabaseLoad = false;
        load.push_back(millis([&] { window.LoadDatabase(); }));
        loadBase.push_back(millis([&] {
            // The tree is local to the timed lambda, so destroying its items counts towards the
            // baseline too. The 5 001 tables of makeDatabase alone give 20 004 items, four for
            // each.
            QTreeWidget tree;
            // As many items as the tree holds: a table with its three lists, a
            // query with its properties.
            for (const QString &name : driver.tables(QSql::Tables)) {
                auto *table = new QTreeWidgetItem(QStringList{name});
                tree.addTopLevelItem(table);
                for (const char *list : {"Fields", "Indexes", "Properties"})
                    table->addChild(new QTreeWidgetItem(QStringList{QString::fromLatin1(list)}));
            }
            for (const QString &name : driver.tables(QSql::Views)) {
                auto *query = new QTreeWidgetItem(QStringList{name});
                tree.addTopLevelItem(query);
                query->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Properties")}));
            }
        }));

        // Looked up again in each round, after the load and outside the timing: a node pointer
        // kept from an earlier round may not survive the reload. The reload is also what lets the
        // click below count as a first one.
        QTreeWidgetItem *columns = KeyedTree::of(window.tvDatabase).node(QStringLiteral("wide>Fields"));
        fields.push_back(millis([&] { browser.NodeClick(columns); }));
        fieldsBase.push_back(millis([&] {
            QTreeWidget tree;
            auto *parent = new QTreeWidgetItem(QStringList{QStringLiteral("Fields")});
            tree.addTopLevelItem(parent);
            const QSqlRecord record = driver.record(QStringLiteral("wide"));
            for (int c = 0; c < record.count(); ++c)
                parent->addChild(new QTreeWidgetItem(QStringList{record.fieldName(c)}));
        }));
    }
    // The &= operator does not short-circuit, so the later measurements are still reported after a
    // miss.
    ok &= report("LoadDatabase (5000 tables, 1000 queries)", median(load), median(loadBase),
                 "the driver's listing into plain tree items");
    ok &= report("first Fields click (500 columns)", median(fields), median(fieldsBase),
                 "the driver's columns into plain tree items");
    driver.close();

    clsApp &velmo = Globals::App();
    velmo.Create();
    auto forms = velmo.Forms();
    // The project already has a form after Create(), so only passes 2 to 50 add one. CurId is read
    // after that and picks the form to fill in this pass.
    for (int k = 1; k <= kForms; ++k) {
        if (k > 1)
            forms->Create();
        auto form = forms->Item(automation::Variant(forms->CurId));
        form->setName(QStringLiteral("Form%1").arg(k));
        auto list = form->Fields();
        for (int i = 1; i <= kFields; ++i)
            list->Add(QStringLiteral("fld%1").arg(i), QStringLiteral("$B$%1").arg(i), 0, false);
    }
    // The loop leaves off at the last form; the first is made active again before the designer is
    // entered, and both happen before any timing.
    forms->Item(automation::Variant(int32_t(1)))->Activate(false, true);
    Globals::FormEditor().Activate();

    std::vector<double> explorer, explorerBase;
    for (int round = 0; round < kRounds; ++round) {
        explorer.push_back(millis([&] { velmo.RefreshProjectExplorer(false); }));
        // Builds 1 root, 50 forms and 50 x 200 fields, 10 051 items, and frees them within the
        // timed part.
        explorerBase.push_back(millis([&] {
            QTreeWidget tree;
            auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Project")});
            tree.addTopLevelItem(root);
            for (int k = 1; k <= kForms; ++k) {
                auto *form = new QTreeWidgetItem(QStringList{QStringLiteral("Form%1").arg(k)});
                root->addChild(form);
                for (int i = 1; i <= kFields; ++i)
                    form->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("fld%1").arg(i)}));
            }
        }));
    }
    ok &= report("RefreshProjectExplorer (50 forms x 200 fields)", median(explorer), median(explorerBase),
                 "the nodes alone into plain tree items");
    // Runs while the QApplication still exists, since widgets such as the main window must not
    // outlive it.
    Globals::releaseAll();
    return ok ? 0 : 1;
}
