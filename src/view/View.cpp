#include "View.h"

#include "core/HostedControls.h"
#include "automation/ClassBuilder.h"
#include "core/Settings.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/script/ScriptRecordset.h"
#include "data/clsODBC.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

using automation::opt;
using automation::Variant;

namespace {
const QString crlf = QStringLiteral("\r\n");
constexpr qint16 FormRecordSetType = 32;

sheet::F1Book &runSheet()
{
    return Globals::Controls().runSheet();
}

// The cell of a field range on the active row (one column wide) or in the
// active column (wider), as the view reads a multi-record field.
QString valueOfRange(const sheet::F1Book &sheet, const QString &range)
{
    using namespace modCommonFunctions;
    if (RangeCellCount(range) <= 1)
        return sheet.CellText281(RangeStartRow(range), RangeStartCol(range));
    if (RangeEndCol(range) == RangeStartCol(range))
        return sheet.CellText281(sheet.Row(), RangeStartCol(range));
    return sheet.CellText281(RangeStartRow(range), sheet.Col());
}
} // namespace

const automation::ClassInfo &View::staticClassInfo()
{
    static const auto info =
        automation::ClassBuilder<View>(QStringLiteral("View"))
            .method(QStringLiteral("Build"), &View::Build)
            .method(QStringLiteral("Refresh"), &View::Refresh, {opt("Options", Variant(qint16(0)))})
            .method(QStringLiteral("Query"), &View::Query,
                    {"SQL", opt("RST", Variant(qint16(0))), opt("TypeRS", Variant(FormRecordSetType))})
            .method(QStringLiteral("RecordCount"), &View::RecordCount, {opt("RecordSet", Variant(qint16(0)))})
            .method(QStringLiteral("RS"), &View::rsScript, {opt("Index", Variant(qint16(0)))})
            .method(QStringLiteral("ReplaceAllFields"), &View::ReplaceAllFields, {"SQLstring"})
            .build();
    return info;
}

View::View(QString formId) : ID(std::move(formId)) {}

View::~View() = default;

bool View::Build()
{
    auto form = Globals::App().Forms()->find(ID);
    if (!form)
        return false;
    Built = true;
    return form->Run(QStringLiteral("Form_Build"));
}

bool View::Refresh(qint16 Options)
{
    auto form = Globals::App().Forms()->find(ID);
    if (!form)
        return false;
    form->Activate(true, true);
    if ((!Built || Options == 2) && !Build())
        return false;
    if (Options != 1)
        return form->Run(QStringLiteral("Form_Show"));
    return true;
}

QString View::ReplaceAllFields(QString &SQLstring) const
{
    const sheet::F1Book &sheet = runSheet();
    QString name;
    try {
        const int passes = modCommonFunctions::CountOf(QStringLiteral("{"), SQLstring);
        for (int pass = 0; pass < passes && SQLstring.contains(QLatin1Char('{')); ++pass) {
            const qsizetype open = SQLstring.indexOf(QLatin1Char('{'));
            const qsizetype close = SQLstring.indexOf(QLatin1Char('}'));
            name = close > open ? SQLstring.mid(open + 1, close - open - 1) : SQLstring.mid(open + 1);
            if (close <= open)
                throw std::runtime_error("placeholder without its end");
            const QString placeholder = SQLstring.mid(open, close - open + 1);
            SQLstring.replace(placeholder, valueOfRange(sheet, sheet.DefinedName(name)));
        }
        return SQLstring;
    } catch (...) {
        ui::PromptService::msgBox(QStringLiteral("Field '") + name + QStringLiteral("' not found"), ui::vbCritical,
                                  QStringLiteral("ReplaceAllFields"));
        return QString();
    }
}

bool View::Query(Variant &SQL, qint16 RST, qint16 TypeRS)
{
    clsODBC &connection = Globals::SQL();
    if (!connection.Connected || !connection.Dbs) {
        ui::PromptService::msgBox(QStringLiteral("Invalid connection to database"), ui::vbCritical,
                                  QStringLiteral("Velmora"));
        return false;
    }
    QString text = SQL.isEmpty() ? QString() : SQL.toString();
    try {
        auto form = Globals::App().Forms()->find(ID);
        if (!form || RST < 0)
            throw std::runtime_error("no form");
        modCommonFunctions::SetStatusText(QStringLiteral("Running Query..."));
        text = ReplaceAllFields(text);
        SQL = Variant(text);
        if (text.isEmpty())
            throw std::runtime_error("empty query");
        const QString setting = form->Settings()->Item(Variant(QStringLiteral("RecordSet")))->value().toString();
        const int type = TypeRS == FormRecordSetType ? setting.trimmed().toInt() : TypeRS;
        if (TypeRS == FormRecordSetType && setting.trimmed().isEmpty())
            throw std::runtime_error("no recordset type");
        auto opened = connection.Dbs->openRecordset(text, type);
        if (m_recordsets.size() <= std::size_t(RST))
            m_recordsets.resize(RST + 1);
        m_recordsets[RST] = opened;
    } catch (...) {
        ui::PromptService::msgBox(QStringLiteral("Invalid SQL command") + crlf + text + crlf +
                                      QStringLiteral("TypeRecordset:") + QString::number(TypeRS),
                                  ui::vbCritical, QStringLiteral("Velmora"));
        return false;
    }
    try {
        m_recordsets[RST]->moveLast();
        m_recordsets[RST]->moveFirst();
    } catch (...) {
    }
    modCommonFunctions::SetStatusText(QString());
    return true;
}

int32_t View::RecordCount(qint16 RecordSet) const
{
    try {
        const auto rs = RecordSet >= 0 && std::size_t(RecordSet) < m_recordsets.size() ? m_recordsets[RecordSet]
                                                                                       : nullptr;
        return rs ? rs->recordCount() : 0;
    } catch (...) {
        return 0;
    }
}

std::shared_ptr<dao::Recordset> View::RS(qint16 Index) const
{
    // An empty slot gives nothing quietly; one that does not exist says so.
    if (Index >= 0 && std::size_t(Index) < m_recordsets.size())
        return m_recordsets[Index];
    QString form;
    if (auto f = Globals::App().Forms()->find(ID))
        form = f->Name();
    const QString index = (Index < 0 ? QString() : QStringLiteral(" ")) + QString::number(Index);
    ui::PromptService::msgBox(QStringLiteral("Recordset N ") + index + QStringLiteral(" of ") + form +
                                  QStringLiteral(" not found"),
                              ui::vbCritical, QStringLiteral("Velmora"));
    return nullptr;
}

Variant View::rsScript(qint16 Index) const
{
    auto rs = RS(Index);
    if (!rs)
        return Variant::nothing();
    return Variant(automation::makeRef<dao::script::ScriptRecordset>(rs).get());
}
