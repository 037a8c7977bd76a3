// The help page (program/Velmo.html) names menu paths and keys; each one it
// names must be there in the program as built: a menu path in the menus of
// its mode, a key as the shortcut of a menu item of that mode, a key of the
// main window's key preview, or a key of the code editor's debugger.

#include "RunModeFixture.h"

#include "mainwindow/CodePaneEvents.h"
#include "mainwindow/KeyPreview.h"
#include "codeedit/CodeSenseRange.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "project/Form.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>

namespace {

// What the page names in one of its sections (data-mode "design", "code" or
// "run"), in the order it names them.
struct Named {
    QString mode;
    QStringList paths;
    QStringList keys;
};

QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&")).simplified();
}

QList<Named> namedIn(const QString &html)
{
    QList<Named> sections;
    static const QRegularExpression section(QStringLiteral("<section data-mode=\"(\\w+)\">(.*?)</section>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression path(QStringLiteral("<span class=\"menu\">(.*?)</span>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression key(QStringLiteral("<kbd>(.*?)</kbd>"));
    for (auto s = section.globalMatch(html); s.hasNext();) {
        const auto match = s.next();
        Named named{match.captured(1), {}, {}};
        for (auto p = path.globalMatch(match.captured(2)); p.hasNext();)
            named.paths << plainText(p.next().captured(1));
        for (auto k = key.globalMatch(match.captured(2)); k.hasNext();)
            named.keys << QKeySequence(k.next().captured(1)).toString();
        sections << named;
    }
    return sections;
}

// A menu item's text as a user reads it: no "&", no padding, no key name after a tab or blanks.
QString menuText(const QAction *item)
{
    static const QRegularExpression keyColumn(QStringLiteral("\\t| {3,}"));
    return item->text().section(keyColumn, 0, 0).remove(QLatin1Char('&')).trimmed();
}

class HelpPageTest : public RunModeFixture {
protected:
    // Every menu path of the bar as it stands ("Project > Compile..."), and
    // every shortcut of its items.
    static void collect(QSet<QString> &paths, QSet<QString> &shortcuts)
    {
        std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &path) {
            emit menu->aboutToShow();
            for (QAction *item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QString where = path + QStringLiteral(" > ") + menuText(item);
                paths << where;
                if (!item->shortcut().isEmpty())
                    shortcuts << item->shortcut().toString();
                if (item->menu())
                    walk(item->menu(), where);
            }
        };
        for (QAction *top : window().menuBar()->actions())
            if (top->menu()) {
                paths << menuText(top);
                walk(top->menu(), menuText(top));
            }
    }

    // Whether the main window's key preview acts on the key in that mode.
    static bool previewed(const QString &key, bool runMode)
    {
        const QKeySequence sequence(key);
        const int code = sequence[0].key();
        const int shift = KeyPreview::shiftState(sequence[0].keyboardModifiers());
        // Without and with a form shown over another (where Esc and Ctrl+Return act).
        for (int modal : {0, 1}) {
            KeyPreview::State state;
            state.designMode = !runMode;
            state.runMode = runMode;
            state.modalMode = modal;
            state.sqlActive = true;
            const KeyPreview::Decision decision = KeyPreview::decide(state, code, shift);
            if (decision.action != KeyPreview::Action::None || decision.toggleDebug)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(HelpPageTest, EveryMenuPathAndKeyItNamesIsThere)
{
    QFile file(QStringLiteral(VELMO_SOURCE_DIR "/program/Velmo.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<Named> sections = namedIn(QString::fromUtf8(file.readAll()));
    ASSERT_EQ(sections.size(), 3);

    QSet<QString> designPaths, designKeys, runPaths, runKeys;
    designer().Activate();
    for (auto show : {&MenuHandlers::mnpViewForm, &MenuHandlers::mnpViewScript, &MenuHandlers::mnpViewSQL,
                      &MenuHandlers::mnpViewMenuDesigner}) {
        (window().Handlers.*show)();
        collect(designPaths, designKeys);
    }
    // A start form that offers every run-mode command, so that each shows with its key.
    for (const char *command : {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowNew",
                                "AllowDelete", "AllowRefresh", "AllowModify", "AllowUpdate", "AllowInsertRow",
                                "AllowDeleteRow", "AllowPopup", "AllowPrint"})
        if (auto setting = form(1)->Settings()->Item(automation::Variant(QString::fromLatin1(command))))
            setting->setValue(automation::Variant(QStringLiteral("1")));
    form(1)->Settings()->Update();
    ASSERT_TRUE(start());
    collect(runPaths, runKeys);
    window().menuItem(QStringLiteral("mndViewProject"))->trigger();

    // The debugger's keys, each with what it does to the code editor's lists.
    clsEditor &editor = Globals::ScriptEditor();
    const struct {
        const char *key;
        std::function<bool()> acts;
    } debuggerKeys[] = {
        {"F9", [&] { const int before = editor.Breakpoints.size(); CodePaneEvents::KeyDown(120, 0);
                     return editor.Breakpoints.size() != before; }},
        {"Shift+F9", [&] { const int before = editor.DebugVars.size(); CodePaneEvents::KeyDown(120, 1);
                           return editor.DebugVars.size() == before + 1; }},
        {"Ctrl+F9", [&] { CodePaneEvents::KeyDown(120, 2); return editor.DebugVars.size() == 1; }},
        {"Ctrl+Shift+F9", [&] { CodePaneEvents::KeyDown(120, 3); return editor.Breakpoints.size() == 1; }},
        {"F5", [] { KeyPreview::State stopped;
                    stopped.suspended = true;
                    return KeyPreview::decide(stopped, Qt::Key_F5, 0).action == KeyPreview::Action::ContinueScript; }},
    };
    window().Handlers.mnpViewScript();
    window().ctrEditor()->setText(QStringLiteral("Sub A()\r\n x = 1\r\nEnd Sub\r\n"));
    window().ctrEditor()->SetSel(codeedit::CodeSenseRange{1, 1, 1, 2});

    for (const Named &named : sections) {
        SCOPED_TRACE(named.mode.toStdString());
        const bool run = named.mode == QLatin1String("run");
        const QSet<QString> &paths = run ? runPaths : designPaths;
        const QSet<QString> &keys = run ? runKeys : designKeys;
        for (const QString &path : named.paths)
            EXPECT_TRUE(paths.contains(path)) << "no menu path " << path.toStdString();
        for (const QString &key : named.keys) {
            if (named.mode == QLatin1String("code")) {
                bool found = false;
                for (const auto &entry : debuggerKeys)
                    if (QKeySequence(QString::fromLatin1(entry.key)).toString() == key) {
                        found = true;
                        QApplication::processEvents(); // one key press ends before the next
                        EXPECT_TRUE(entry.acts()) << key.toStdString() << " does nothing";
                    }
                EXPECT_TRUE(found || previewed(key, false) || keys.contains(key)) << "no key " << key.toStdString();
                continue;
            }
            EXPECT_TRUE(keys.contains(key) || previewed(key, run)) << "no key " << key.toStdString();
        }
    }

    // The scripting page, linked from this one, speaks of both modes.
    QFile scripting(QStringLiteral(VELMO_SOURCE_DIR "/program/Scripting.html"));
    ASSERT_TRUE(scripting.open(QIODevice::ReadOnly));
    const QList<Named> whole = namedIn(QStringLiteral("<section data-mode=\"any\">") + QString::fromUtf8(scripting.readAll())
                                       + QStringLiteral("</section>"));
    ASSERT_EQ(whole.size(), 1);
    SCOPED_TRACE("Scripting.html");
    for (const QString &path : whole.first().paths)
        EXPECT_TRUE(designPaths.contains(path) || runPaths.contains(path)) << "no menu path " << path.toStdString();
    for (const QString &key : whole.first().keys)
        EXPECT_TRUE(designKeys.contains(key) || runKeys.contains(key) || previewed(key, false) || previewed(key, true))
            << "no key " << key.toStdString();
}
