// The scripting page of the help (program/Scripting.html) names the objects a
// script reaches and their members with their arguments: each one must be what
// the program offers, as the code view's completion catalogue describes it, so
// that the page cannot drift from the code.

#include "EditorFixture.h"

#include "script/ScriptObjects.h"

#include "automation/ClassInfo.h"
#include "automation/TypeLibrary.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

QString page(const char *name)
{
    QFile file(QStringLiteral(VELMO_SOURCE_DIR "/program/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList captures(const QString &html, const QString &pattern)
{
    QStringList found;
    for (auto it = QRegularExpression(pattern).globalMatch(html); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

class ScriptGuideTest : public EditorFixture {};

} // namespace

TEST_F(ScriptGuideTest, TheHelpLinksToTheScriptingPage)
{
    EXPECT_TRUE(page("Velmo.html").contains(QStringLiteral("<a href=\"Scripting.html\">")));
    EXPECT_TRUE(page("Scripting.html").contains(QStringLiteral("<a href=\"Velmo.html\">")));
}

TEST_F(ScriptGuideTest, EveryObjectItNamesIsOneScriptsReach)
{
    QSet<QString> reached;
    for (const ScriptObjects::Entry &entry : ScriptObjects::list())
        reached << entry.name;
    const QStringList named = captures(page("Scripting.html"), QStringLiteral("<code class=\"object\">(\\w+)</code>"));
    ASSERT_GE(named.size(), 10);
    for (const QString &name : named)
        EXPECT_TRUE(reached.contains(name)) << name.toStdString();
    for (const char *taught : {"App", "Forms", "ActiveForm", "SQL", "DB", "WS", "Sys"})
        EXPECT_TRUE(named.contains(QLatin1String(taught))) << taught << " is not explained";
}

// "View.Field.Refresh([Field], [Record])": the member Refresh of what the
// catalogue calls VIEW.FIELD, with those parameters in that order, the ones
// in brackets optional.
TEST_F(ScriptGuideTest, EveryMemberItNamesHasItsArgumentsInTheCatalogue)
{
    const QStringList members =
        captures(page("Scripting.html"), QStringLiteral("<code class=\"member\">([^<]+)</code>"));
    ASSERT_GE(members.size(), 30);
    control().setText(QStringLiteral("\r\n"));
    const automation::TypeLibrary *library = nullptr;
    for (const QString &signature : members) {
        SCOPED_TRACE(signature.toStdString());
        const QRegularExpressionMatch parts =
            QRegularExpression(QStringLiteral("^([\\w.]+)\\.(\\w+)(?:\\((.*)\\))?$")).match(signature);
        ASSERT_TRUE(parts.hasMatch());
        QString word = parts.captured(1).toUpper();
        const QString type = editor().GetObj(word);
        ASSERT_FALSE(type.isEmpty()) << "no object " << parts.captured(1).toStdString();
        library = editor().objInfosLibrary();
        ASSERT_NE(library, nullptr);
        const automation::ClassInfo *info = library->findClass(type);
        // An object the completion does not follow (ModalForm): its own class.
        if (!info && !parts.captured(1).contains(QLatin1Char('.')))
            for (const ScriptObjects::Entry &entry : ScriptObjects::list())
                if (entry.name == parts.captured(1))
                    if (const auto made = entry.make(); made && made->toObject())
                        info = &made->toObject()->classInfo();
        ASSERT_NE(info, nullptr) << type.toStdString();
        const automation::MemberInfo *member = info->memberByName(parts.captured(2));
        ASSERT_NE(member, nullptr) << "no member " << parts.captured(2).toStdString() << " of " << type.toStdString();
        if (!parts.hasCaptured(3))
            continue;
        QStringList written = parts.captured(3).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        ASSERT_EQ(written.size(), qsizetype(member->params.size()));
        for (std::size_t i = 0; i < member->params.size(); ++i) {
            const automation::ParamInfo &param = member->params[i];
            const QString &shown = written.at(qsizetype(i));
            EXPECT_EQ(shown, param.optional || param.hasDefault ? QLatin1Char('[') + param.name + QLatin1Char(']') : param.name);
        }
    }
}
