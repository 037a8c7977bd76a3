#include "CommandLine.h"


namespace {
// The switches are read by hand: the start reads its command line before the
// first window paints, and compiling patterns for three words cost more than
// the rest of the reading.
bool isBlank(QChar c)
{
    // The blanks a pattern's \s meant: ASCII white space only.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isSwitch(const QString &argument)
{
    return argument.startsWith(u'/') || argument.startsWith(u'-');
}

// "/Embedding", "-automation": the whole argument, any case.
bool isAutomationSwitch(const QString &argument)
{
    if (!isSwitch(argument))
        return false;
    const QStringView name = QStringView(argument).mid(1);
    return name.compare(u"embedding", Qt::CaseInsensitive) == 0 || name.compare(u"automation", Qt::CaseInsensitive) == 0;
}

bool isMenuSwitch(const QString &argument)
{
    return argument.size() == 2 && isSwitch(argument) && (argument[1] == u'm' || argument[1] == u'M');
}

// "/F", "/F=name", "- f = name": the part from "=" on (empty when there is
// none), or nothing when the argument is no form switch. What follows "="
// is taken up to the end of its line.
std::optional<QString> formSwitchValue(const QString &argument)
{
    if (!isSwitch(argument))
        return std::nullopt;
    qsizetype at = 1;
    while (at < argument.size() && isBlank(argument[at]))
        ++at;
    if (at == argument.size() || (argument[at] != u'f' && argument[at] != u'F'))
        return std::nullopt;
    ++at;
    while (at < argument.size() && isBlank(argument[at]))
        ++at;
    if (at == argument.size())
        return QString();
    if (argument[at] != u'=' || argument.indexOf(u'\n', at) >= 0)
        return std::nullopt;
    return argument.mid(at);
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    for (const QString &raw : arguments) {
        // Double quotes are dropped wherever they stand.
        QString argument = raw;
        argument.remove(QLatin1Char('"'));
        const QString trimmed = argument.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (isAutomationSwitch(trimmed)) {
            line.automation = true;
            continue;
        }
        if (isMenuSwitch(trimmed)) {
            line.noMenu = true;
            continue;
        }
        if (const std::optional<QString> value = formSwitchValue(trimmed)) {
            // The value lies between the first and the second "=".
            line.startForm = value->isEmpty() ? QString() : value->mid(1).section(QLatin1Char('='), 0, 0).trimmed();
            continue;
        }
        if (line.fileName.isEmpty())
            line.fileName = trimmed;
    }
    return line;
}
