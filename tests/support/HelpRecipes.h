#pragma once

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The script examples of the program's help pages (program/Velmo.html and
// program/Scripting.html), each a <pre data-recipe="name"> block, as a
// script takes them: entities decoded, lines ended by CR LF.
namespace helprecipes {

// The examples by name; the beginnings of blocks without a name land in *unnamed.
inline QMap<QString, QString> all(QStringList *unnamed = nullptr)
{
    QMap<QString, QString> found;
    for (const char *name : {"Velmo.html", "Scripting.html"}) {
        QFile page(QStringLiteral(VELMO_SOURCE_DIR "/program/") + QString::fromLatin1(name));
        if (!page.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(page.readAll());
        static const QRegularExpression pre(QStringLiteral("<pre(?: data-recipe=\"([^\"]*)\")?>(.*?)</pre>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        for (auto it = pre.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString code = m.captured(2);
            code.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            code.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            if (m.captured(1).isEmpty()) {
                if (unnamed)
                    *unnamed << QString::fromLatin1(name) + QStringLiteral(": ") + code.left(40);
                continue;
            }
            found.insert(m.captured(1), code);
        }
    }
    return found;
}

inline QString recipe(const QString &name)
{
    return all().value(name);
}

} // namespace helprecipes
