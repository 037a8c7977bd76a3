// Every menu item and toolbar button the user can reach in design mode and in
// run mode is wired to something that acts, and each one runs once without an
// error escaping. The walk goes over the real main window as the program's
// wiring builds it, on a small saved project.

#include "RunModeFixture.h"

#include "dao/Workspace.h"
#include "data/clsSQLEditor.h"
#include "mainwindow/FormatToolbar.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/MenuHandlers.h"

#include "ui/DesktopServices.h"

#include <QApplication>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace {

enum Modes : unsigned { InDesign = 1, InRun = 2 };

// Items that do nothing in a mode on purpose, each with the reason. An item
// listed here must be hidden or disabled in that mode, so the list cannot
// cover for an item a user can click.
struct Documented {
    const char *name;
    unsigned modes;
    const char *why;
};
const Documented documented[] = {
    // The "Tree" button toggles the run mode's menu tree; design mode has
    // none and hides the button.
    {"Tree", InDesign, "run mode only"},
};

// The shared handlers, by the name of the item that calls them: an item
// connected to a member that still holds the stand-in does nothing.
using Member = MenuHandlers::Handler MenuHandlers::*;
const std::pair<const char *, Member> sharedHandlers[] = {
    {"mnpFileNewProject", &MenuHandlers::mnpFileNewProject},
    {"mnpFileOpenProject", &MenuHandlers::mnpFileOpenProject},
    {"mnpFileSaveProject", &MenuHandlers::mnpFileSaveProject},
    {"mnpFilePrint", &MenuHandlers::mnpFilePrint},
    {"mnpFilePrintPreview", &MenuHandlers::mnpFilePrintPreview},
    {"mnpFilePageSetup", &MenuHandlers::mnpFilePageSetup},
    {"mnpEditCut", &MenuHandlers::mnpEditCut},
    {"mnpEditCopy", &MenuHandlers::mnpEditCopy},
    {"mnpEditPaste", &MenuHandlers::mnpEditPaste},
    {"mnpEditUndo", &MenuHandlers::mnpEditUndo},
    {"mnpEditRedo", &MenuHandlers::mnpEditRedo},
    {"mnpViewPreview", &MenuHandlers::mnpViewPreview},
    {"mnpViewForm", &MenuHandlers::mnpViewForm},
    {"mnpViewScript", &MenuHandlers::mnpViewScript},
    {"mnpViewSQL", &MenuHandlers::mnpViewSQL},
    {"mnpViewProjectExplorer", &MenuHandlers::mnpViewProjectExplorer},
    {"mnpViewDatabaseBrowser", &MenuHandlers::mnpViewDatabaseBrowser},
    {"mnpViewMenuDesigner", &MenuHandlers::mnpViewMenuDesigner},
    {"mnpProjectProperties", &MenuHandlers::mnpProjectProperties},
    {"mnpFormProperties", &MenuHandlers::mnpFormProperties},
    {"mnpDatabaseConnect", &MenuHandlers::mnpDatabaseConnect},
    {"mnpDatabaseSQLBulder", &MenuHandlers::mnpDatabaseSQLBulder},
    {"mnpDatabaseQueryExecute", &MenuHandlers::mnpDatabaseQueryExecute},
    {"mnpHelpContents", &MenuHandlers::mnpHelpContents},
    {"mndHome", &MenuHandlers::mndHome},
    {"mndFilePrint", &MenuHandlers::mndFilePrint},
    {"mndFilePreview", &MenuHandlers::mndFilePreview},
    {"mndFilePrintSetup", &MenuHandlers::mndFilePrintSetup},
    {"mndViewTabs", &MenuHandlers::mndViewTabs},
    {"mndViewProject", &MenuHandlers::mndViewProject},
    {"mndHelpContenst", &MenuHandlers::mndHelpContenst},
    {"mndDocumentModify", &MenuHandlers::mndDocumentModify},
    {"mndDocumentFind", &MenuHandlers::mndDocumentFind},
    {"mndDocumentGoTop", &MenuHandlers::mndDocumentGoTop},
    {"mndDocumentGoPrevious", &MenuHandlers::mndDocumentGoPrevious},
    {"mndDocumentGoNext", &MenuHandlers::mndDocumentGoNext},
    {"mndDocumentGoBottom", &MenuHandlers::mndDocumentGoBottom},
    {"mndDocumentNew", &MenuHandlers::mndDocumentNew},
    {"mndDocumentDelete", &MenuHandlers::mndDocumentDelete},
    {"mndDocumentRefresh", &MenuHandlers::mndDocumentRefresh},
    {"mndDocumentUpdate", &MenuHandlers::mndDocumentUpdate},
    {"mndDocumentInsertRow", &MenuHandlers::mndDocumentInsertRow},
    {"mndDocumentDeleteRow", &MenuHandlers::mndDocumentDeleteRow},
    {"mndDocumentExportToExcel", &MenuHandlers::mndDocumentExportToExcel},
    {"mndDocumentMail", &MenuHandlers::mndDocumentMail},
    {"mndDocumentPopup", &MenuHandlers::mndDocumentPopup},
};

// Items not run by the second test: they end the program or the window, or
// put a new untitled project in place of the saved one the walk runs
// (covered by the File menu's own tests).
bool notRun(const QString &name)
{
    return name.contains(QLatin1String("Exit")) || name.contains(QLatin1String("Close"))
           || name == QLatin1String("mnpFileNewProject") || name == QLatin1String("New");
}

bool isStandIn(const MenuHandlers::Handler &handler)
{
    if (!handler)
        return true;
    const auto *function = handler.target<void (*)()>();
    return function && *function == &MenuHandlers::standIn;
}

// Who listens to a signal; QObject keeps the questions to itself, their
// addresses are taken through a class of its own.
struct SignalProbe : QObject {
    static constexpr auto isConnected = &SignalProbe::isSignalConnected;
    static constexpr auto listeners = &SignalProbe::receivers;
};

bool connected(const QObject *sender, const QMetaMethod &signal)
{
    return sender && (sender->*SignalProbe::isConnected)(signal);
}

// A slot of the program's own on the item's triggered signal: every menu and
// tool bar holding the item listens as well, for its own upkeep.
bool hasTriggeredSlot(const QAction *item)
{
    int holders = 0;
    for (const QObject *holder : item->associatedObjects())
        holders += qobject_cast<const QMenu *>(holder) || qobject_cast<const QToolBar *>(holder) ? 1 : 0;
    return (item->*SignalProbe::listeners)(SIGNAL(triggered(bool))) > holders;
}

// A place the walk reached: the item and where it stands.
struct Reached {
    QPointer<QAction> item;
    QString where;
};

// Runs items as a user who refuses every prompt: programs and pages are not
// launched, printing reaches no printer, and a modal window opened outside
// the prompt service (which would wait forever) is closed and named.
struct Unattended {
    Unattended()
    {
        ui::DesktopServices::setLauncher([this](const ui::DesktopServices::Launch &launch) {
            launched << (launch.program.isEmpty() ? launch.url.toString() : launch.program);
            return true;
        });
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        velmotest::responder().setFailureHandler([](const QString &) {});
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modals << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                              + modal->objectName();
                modal->close();
            }
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        watchdog.start(100);
    }
    ~Unattended()
    {
        watchdog.stop();
        ui::DesktopServices::setLauncher({});
        qunsetenv("CUPS_SERVER");
        velmotest::responder().setFailureHandler(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        velmotest::responder().clear();
    }
    QStringList launched;
    QStringList modals;
    QTimer watchdog;
};

class MenuWiringTest : public RunModeFixture {
protected:
    // The design sheet shown, as opening a project leaves it.
    void SetUp() override
    {
        RunModeFixture::SetUp();
        designer().Activate();
    }
    void TearDown() override
    {
        // The walk clicks Begin Transaction; the SQL editor and the engine's
        // workspace outlive a test, so what it began is rolled back here:
        // the next test of the process would meet "A transaction is still
        // open" in its own set-up.
        clsSQLEditor &sql = Globals::SQLEditor();
        if (sql.wrkDefault && sql.wrkDefault->inTransaction())
            sql.CallTransaction(clsSQLEditor::TransactionCall::Rollback);
        EXPECT_FALSE(sql.RunTransaction) << "a transaction the test began is still open";
        if (Globals::RunDocument().Active)
            window().menuItem(QStringLiteral("mndViewProject"))->trigger();
        RunModeFixture::TearDown();
    }

    static bool runMode() { return Globals::RunDocument().Active; }
    static unsigned mode() { return runMode() ? InRun : InDesign; }
    static QString modeName() { return runMode() ? QStringLiteral("run mode") : QStringLiteral("design mode"); }

    // Why the item does nothing when triggered; empty when it acts. A list
    // that hands each pick to one handler is the dispatcher of its entries
    // (null for the menus, whose items each carry their own slot).
    static QString deadReason(QAction *item, const QMenu *dispatcher)
    {
        // The band's font boxes and colour pickers are widgets, whose own
        // signals the format commands take.
        if (item->isSeparator() || item->menu() || qobject_cast<QWidgetAction *>(item))
            return {};
        const bool slot = hasTriggeredSlot(item)
                          || connected(item, QMetaMethod::fromSignal(&QAction::toggled))
                          || connected(dispatcher, QMetaMethod::fromSignal(&QMenu::triggered))
                          || window().mnpAddInsList.contains(item);
        if (!slot)
            return QStringLiteral("no slot");
        for (const auto &[name, member] : sharedHandlers)
            if (item->objectName() == QLatin1String(name) && isStandIn(window().Handlers.*member))
                return QStringLiteral("its handler is the stand-in");
        return {};
    }

    static QString deadButton(QToolBar *band, QAction *button)
    {
        if (qobject_cast<QWidgetAction *>(button))
            return {};
        // A face that only opens its list.
        auto *face = qobject_cast<QToolButton *>(band->widgetForAction(button));
        if (button->menu() && face && face->popupMode() == QToolButton::InstantPopup)
            return {};
        if (QString why = deadReason(button, nullptr); !why.isEmpty())
            return why;
        const QString key = button->objectName();
        if (band == window().tbToolBar) {
            if (!MainToolbar::acts(key, runMode()))
                return QStringLiteral("the toolbar's click knows no such key");
            if (Member member = MainToolbar::commandOf(key, runMode()); member && isStandIn(window().Handlers.*member))
                return QStringLiteral("its command's handler is the stand-in");
        } else if (band == window().tbToolbarFormat) {
            if (!FormatToolbar::acts(key))
                return QStringLiteral("the toolbar's click knows no such key");
            const QString command = FormatToolbar::menuCommandOf(key);
            QAction *item = command.isEmpty() ? nullptr : window().menuItem(command);
            if (!command.isEmpty() && (!item || !deadReason(item, nullptr).isEmpty()))
                return QStringLiteral("its menu command %1 is missing or dead").arg(command);
        }
        return {};
    }

    // Opening a menu fills and enables its items, as a click on it would.
    using Visit = std::function<void(QAction *, QMenu *, QString)>;

    static void walkMenu(QMenu *menu, const QString &path, const Visit &visit, bool dispatches = false)
    {
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QString where = path + QStringLiteral(" > ") + item->objectName();
            visit(item, dispatches ? menu : nullptr, where);
            if (item->menu())
                walkMenu(item->menu(), where, visit);
        }
    }

    // Every menu on the bar and every button of the bands the mode can
    // show (the format band only in design mode), drop-down lists included.
    static void walk(const Visit &visit)
    {
        for (QAction *top : window().menuBar()->actions())
            if (top->menu())
                walkMenu(top->menu(), top->objectName(), visit);
        for (QToolBar *band : window().findChildren<QToolBar *>()) {
            if (runMode() && !band->isVisible())
                continue;
            for (QAction *button : band->actions()) {
                if (button->isSeparator() || !button->isVisible())
                    continue;
                visit(button, nullptr, band->objectName() + QStringLiteral(" > ") + button->objectName());
                if (button->menu())
                    walkMenu(button->menu(), band->objectName() + QStringLiteral(" > ") + button->objectName(),
                             visit, true);
            }
        }
    }

    static const Documented *documentedFor(const QString &name)
    {
        for (const Documented &entry : documented)
            if (name == QLatin1String(entry.name) && (entry.modes & mode()))
                return &entry;
        return nullptr;
    }

    // The dead items of the current mode that are not documented, and the
    // documented ones a user can click all the same.
    static QStringList faults()
    {
        QStringList found;
        walk([&found](QAction *item, QMenu *dispatcher, const QString &where) {
            auto *band = qobject_cast<QToolBar *>(item->parent());
            const bool onBand = band && band->actions().contains(item);
            const QString why = onBand ? deadButton(band, item) : deadReason(item, dispatcher);
            const Documented *entry = documentedFor(item->objectName());
            if (entry && item->isVisible() && item->isEnabled())
                found << QStringLiteral("%1: documented (%2) but shown and enabled").arg(where, QLatin1String(entry->why));
            else if (!why.isEmpty() && !entry)
                found << QStringLiteral("%1: %2").arg(where, why);
        });
        return found;
    }

    static QString lastPrompt()
    {
        const QList<ui::Prompt> &asked = velmotest::responder().prompts();
        return asked.isEmpty() ? QString() : asked.last().text;
    }

    static void enterRunMode()
    {
        ASSERT_TRUE(start()) << lastPrompt().toStdString();
        ASSERT_TRUE(runMode());
    }
};

TEST_F(MenuWiringTest, EveryItemAndButtonOfBothModesActs)
{
    // Design mode changes its menus and buttons with the view shown.
    const std::pair<const char *, Member> views[] = {
        {"code editor", &MenuHandlers::mnpViewScript},
        {"data view", &MenuHandlers::mnpViewSQL},
        {"design sheet", &MenuHandlers::mnpViewForm},
    };
    for (const auto &[view, show] : views) {
        (window().Handlers.*show)();
        EXPECT_EQ(faults().join(QLatin1Char('\n')).toStdString(), "") << "design mode, " << view;
    }
    enterRunMode();
    EXPECT_EQ(faults().join(QLatin1Char('\n')).toStdString(), "") << "run mode";
}

// The window finds a menu item by its name alone: no two share one.
TEST_F(MenuWiringTest, NoTwoMenuItemsShareAName)
{
    for (const bool inRun : {false, true}) {
        if (inRun)
            enterRunMode();
        QStringList names;
        for (const QAction *item : window().menuBar()->findChildren<QAction *>())
            if (!item->objectName().isEmpty())
                names << item->objectName();
        const qsizetype all = names.size();
        names.removeDuplicates();
        EXPECT_EQ(names.size(), all) << (inRun ? "run mode" : "design mode");
        EXPECT_GT(all, 100) << "the menus are built";
    }
}

// The walk itself: an item without a slot, one whose shared handler is the
// stand-in and a button whose command is the stand-in are all caught.
TEST_F(MenuWiringTest, TheWalkFindsItemsThatDoNothing)
{
    QMenu *file = window().menuItem(QStringLiteral("mnpFile"))->menu();
    ASSERT_NE(file, nullptr);
    auto *unwired = file->addAction(QStringLiteral("Nothing"));
    unwired->setObjectName(QStringLiteral("mnpFileNothing"));
    auto *band = window().addToolBar(QStringLiteral("Nothing"));
    band->setObjectName(QStringLiteral("tbNothing"));
    band->addAction(QStringLiteral("Nothing"))->setObjectName(QStringLiteral("Bare"));
    const MenuHandlers::Handler print = window().Handlers.mnpFilePrint;
    const MenuHandlers::Handler open = window().Handlers.mnpFileOpenProject;
    window().Handlers.mnpFilePrint = &MenuHandlers::standIn;
    window().Handlers.mnpFileOpenProject = nullptr;
    const QStringList found = faults();
    window().Handlers.mnpFilePrint = print;
    window().Handlers.mnpFileOpenProject = open;
    delete unwired;
    delete band;
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(),
              "mnpFile > mnpFileOpenProject: its handler is the stand-in\n"
              "mnpFile > mnpFilePrint: its handler is the stand-in\n"
              "mnpFile > mnpFileNothing: no slot\n"
              "tbToolBar > Open: its command's handler is the stand-in\n"
              "tbToolBar > Print: its command's handler is the stand-in\n"
              "tbNothing > Bare: no slot");
    EXPECT_EQ(faults().join(QLatin1Char('\n')).toStdString(), "");
}

// Each item the user can click runs once, its prompts refused; none lets an
// error escape or leaves a modal window open.
TEST_F(MenuWiringTest, EveryItemRunsOnceWithoutAnEscapingError)
{
    // Every document command allowed, so that run mode enables its items.
    for (int position = 1; position <= 2; ++position)
        for (const char *allow : {"AllowModify", "AllowFind", "AllowPopup", "AllowNew", "AllowDelete", "AllowRefresh",
                                  "AllowUpdate", "AllowInsertRow", "AllowDeleteRow", "AllowMail", "AllowExportToExcel",
                                  "AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowZoom",
                                  "AllowPrint", "AllowPageSetup", "AllowHome", "AllowTools"})
            form(position)
                ->Settings()
                ->Item(automation::Variant(QString::fromLatin1(allow)))
                ->setValue(automation::Variant(QStringLiteral("1")));
    Unattended unattended;
    QStringList escaped;
    QString previous;
    for (const bool wantRun : {false, true}) {
        if (wantRun)
            enterRunMode();
        QList<Reached> items;
        walk([&items](QAction *item, QMenu *, const QString &where) {
            if (!item->menu() && !qobject_cast<QWidgetAction *>(item) && !notRun(item->objectName()))
                items.append({item, where});
        });
        for (const Reached &reached : items) {
            // The walk's own road back to its mode after an item left it.
            if (runMode() != wantRun) {
                if (wantRun) {
                    ASSERT_TRUE(start()) << "back to run mode after " << previous.toStdString() << ": "
                                         << lastPrompt().toStdString();
                } else
                    window().menuItem(QStringLiteral("mndViewProject"))->trigger();
            }
            if (!reached.item || !reached.item->isVisible() || !reached.item->isEnabled())
                continue;
            previous = reached.where;
            SCOPED_TRACE(reached.where.toStdString());
            try {
                reached.item->trigger();
                QApplication::processEvents();
            } catch (...) {
                escaped << reached.where;
            }
            // Windows the item opened beside the main window go again.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != &window() && top->isVisible() && !qobject_cast<QMenu *>(top))
                    top->close();
        }
    }
    EXPECT_EQ(escaped.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(unattended.modals.join(QLatin1Char('\n')).toStdString(), "") << "modal windows outside the prompt service";
}

} // namespace
