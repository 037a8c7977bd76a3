// The view's queries and record search: recordsets opened into the slots,
// action queries, placeholders, and searches that move only the recordset.
#include "View.h"

#include "FormSetting.h"
#include "core/HostedControls.h"
#include "SqlPlaceholders.h"
#include "TypedCells.h"
#include "clsViewField.h"
#include "clsViewFields.h"

#include "automation/Error.h"
#include "automation/QtValues.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "dao/Connection.h"
#include "dao/Database.h"
#include "dao/Error.h"
#include "dao/Field.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "dao/SqlTokenizer.h"
#include "data/clsODBC.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using automation::Variant;

namespace {
const QString crlf = QStringLiteral("\r\n");

void critical(const QString &text, const QString &title = QStringLiteral("Velmora"))
{
    ui::PromptService::msgBox(text, ui::vbCritical, title);
}

// The one literal a search value may be: a number, a quoted text or a #date#.
std::optional<QString> searchLiteral(const Variant &what)
{
    const Variant &v = what.deref();
    if (!v.isString()) {
        if (v.isNumeric())
            return v.toString(QLocale::c());
        return std::nullopt;
    }
    QList<dao::SqlToken> tokens;
    for (const dao::SqlToken &token : dao::SqlTokenizer::tokenize(v.rawString()))
        if (token.kind != dao::SqlToken::Whitespace)
            tokens << token;
    if (tokens.size() == 2 && tokens[0].isPunct("-") && tokens[1].kind == dao::SqlToken::Number)
        return QLatin1Char('-') + tokens[1].text;
    if (tokens.size() != 1)
        return std::nullopt;
    switch (tokens[0].kind) {
    case dao::SqlToken::Number:
    case dao::SqlToken::String:
    case dao::SqlToken::DateLiteral:
        return tokens[0].text;
    case dao::SqlToken::DoubleQuoted: {
        // Text in double quotes is the same text in single quotes.
        QString inner = tokens[0].text.mid(1, tokens[0].text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    default:
        return std::nullopt;
    }
}
// The recordset's column a search names: as it is called, in one pair of
// brackets ("[Order ID]"), or after a table's name and a point ("T.ID",
// "[Order Details].[Order ID]"). Nothing else names a column.
std::shared_ptr<dao::Field> searchColumn(const dao::Recordset &recordset, const QString &given)
{
    QString name = given.trimmed();
    if (auto field = recordset.fields()->find(name))
        return field;
    if (name.startsWith(QLatin1Char('['))) {
        const qsizetype close = name.indexOf(QLatin1Char(']'));
        if (close > 0 && close + 1 < name.size() && name.at(close + 1) == QLatin1Char('.'))
            name = name.mid(close + 2);
    } else if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0) {
        name = name.mid(dot + 1);
    }
    if (name.size() >= 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        return nullptr;
    return recordset.fields()->find(name);
}
} // namespace

QString View::ReplaceAllFields(QString &SQLstring) const
{
    const sheet::F1Book &run = Globals::Controls().runSheet();
    auto valueOf = [&](const QString &name) -> std::optional<QString> {
        const auto range = run.tryDefinedName(name);
        if (!range)
            return std::nullopt;
        try {
            if (modCommonFunctions::RangeCellCount(*range) <= 1)
                return run.CellText281(modCommonFunctions::CellRefRow(*range), modCommonFunctions::CellRefCol(*range));
            return GetValueOfRange(*range, run.Row(), run.Col());
        } catch (...) {
            return std::nullopt;
        }
    };
    QString failed;
    if (SqlPlaceholders::replaceAll(SQLstring, valueOf, failed))
        return SQLstring;
    critical(QStringLiteral("Field '") + failed + QStringLiteral("' not found"), QStringLiteral("ReplaceAllFields"));
    return QString();
}

bool View::Query(Variant &SQL, int16_t RST, int16_t TypeRS)
{
    clsODBC &connection = Globals::SQL();
    if (!connection.Connected || !connection.Dbs) {
        critical(QStringLiteral("Invalid connection to database"));
        return false;
    }
    QString text;
    QString lostConnection;
    bool opened = false;
    try {
        auto form = Globals::App().Forms()->Item(Variant(ID));
        if (!form)
            throw std::runtime_error("no form");
        modCommonFunctions::SetStatusText(QStringLiteral("Running Query..."));
        // A Null or otherwise textless SQL is no statement: the message below says so.
        const Variant &given = SQL.deref();
        text = given.isEmpty() || given.isNull() ? QString() : given.toString();
        text = ReplaceAllFields(text);
        SQL = Variant(text);
        if (text.isEmpty())
            throw std::runtime_error("empty query");
        const auto setting = FormSetting::read(*form, QStringLiteral("RecordSet"));
        int type = TypeRS;
        if (TypeRS == 32) {
            bool ok = false;
            type = setting ? setting->trimmed().toInt(&ok) : 0;
            if (!ok)
                throw std::runtime_error("no recordset type");
        }
        if (RST < 0)
            throw std::runtime_error("negative slot");
        // The slot's old result goes once the statement is taken, before the
        // new rows are read, so that a large result is never held twice; a
        // refused statement leaves it, and what the form shows, as they were.
        const automation::Ref<View> target = form->View();
        target->setRS(RST, connection.Dbs->openRecordset(text, type, 0, [&] { target->setRS(RST, nullptr); }));
        opened = true;
    } catch (const dao::Error &error) {
        // A statement that never reached the server is no bad statement:
        // the message names the lost connection and the server's reason.
        const auto link = connection.Dbs->connection();
        if (link && link->lost())
            lostConnection = error.description();
    } catch (...) {
    }
    // The status bar never keeps "Running Query..." past the call.
    modCommonFunctions::SetStatusText(QString());
    if (!opened && !lostConnection.isEmpty()) {
        critical(lostConnection);
        return false;
    }
    if (!opened) {
        critical(QStringLiteral("Invalid SQL command") + crlf + text + crlf + QStringLiteral("TypeRecordset:") +
                 QString::number(TypeRS));
        return false;
    }
    try {
        auto rs = RS(RST);
        rs->moveLast(0);
        rs->moveFirst();
    } catch (...) {
    }
    return true;
}

bool View::Execute(Variant &SQL)
{
    // Comments go, and line ends outside literals become blanks, so a
    // statement over several lines runs as one line.
    QString text;
    for (const dao::SqlToken &token : dao::SqlTokenizer::tokenize(SQL.deref().toString())) {
        if (token.kind == dao::SqlToken::Comment)
            text += QLatin1Char(' ');
        else if (token.kind == dao::SqlToken::Whitespace)
            text += QString(token.text).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        else
            text += token.text;
    }
    text = text.trimmed();
    SQL = Variant(text);
    // A failed substitution leaves a half-made statement in the caller's
    // variable; it must not run, so the connection gets an empty one.
    const QString substituted = ReplaceAllFields(text);
    SQL = Variant(text);
    return Globals::SQL().Execute(substituted);
}

int32_t View::RecordCount(int16_t RecordSet) const
{
    try {
        auto form = Globals::App().Forms()->Item(Variant(ID));
        auto rs = form ? form->View()->RS(RecordSet) : nullptr;
        return rs ? rs->recordCount() : 0;
    } catch (...) {
        return 0;
    }
}

bool View::HasField(const QString &strField, int16_t intRst) const
{
    try {
        auto form = Globals::App().Forms()->Item(Variant(ID));
        auto rs = form ? form->View()->RS(intRst) : nullptr;
        return rs && rs->fields()->find(strField) != nullptr;
    } catch (...) {
        return false;
    }
}

Variant View::GetField(const Variant &lngRow, const Variant &lngCol) const
{
    return Variant(modCommonFunctions::FieldNameAtCell(lngRow.deref().toLong(), lngCol.deref().toLong()));
}

std::shared_ptr<dao::Recordset> View::targetRecordset(const Variant &RST, const Variant &FormRst) const
{
    const Variant &formName = FormRst.deref();
    QString key = ID;
    if (!(formName.isEmpty() || formName.isMissing() || (formName.isString() && formName.rawString().isEmpty())))
        key = Globals::App().Forms()->GetIDbyName(formName.toString());
    auto form = Globals::App().Forms()->Item(Variant(key));
    if (!form)
        throw std::runtime_error("form not found");
    const Variant &slot = RST.deref();
    auto rs = form->View()->RS(slot.isEmpty() || slot.isMissing() ? int16_t(0) : slot.toInteger());
    if (!rs)
        throw std::runtime_error("no recordset");
    return rs;
}

std::optional<int32_t> View::search(Variant &What, const Variant &Field, const Variant &RST, const Variant &FormRst,
                                    bool keepPlace)
{
    const Variant &what = What.deref();
    if (what.isEmpty() || (what.isString() && what.rawString().isEmpty()) || (what.isNumeric() && !what.isString() && what.toDouble() == 0))
        What = Variant(int16_t(0));
    try {
        auto rs = targetRecordset(RST, FormRst);
        QVariant bookmark;
        bool remembered = false;
        if (rs->recordCount() > 0) {
            try {
                bookmark = rs->bookmark();
                remembered = true;
            } catch (...) {
            }
        }
        // The criterion is rebuilt from a column of the recordset and one
        // literal, so a search value can only ever be compared, never run.
        const std::shared_ptr<dao::Field> field = searchColumn(*rs, Field.deref().toString());
        const std::optional<QString> literal = searchLiteral(What);
        if (!field || !literal || field->name().contains(QLatin1Char(']')))
            throw std::runtime_error("refused criterion");
        rs->findFirst(QLatin1Char('[') + field->name() + QStringLiteral("] = ") + *literal);
        if (rs->noMatch()) {
            if (keepPlace) {
                if (remembered)
                    rs->setBookmark(bookmark);
            } else {
                rs->moveLast(0);
                rs->move(1);
            }
            return -1;
        }
        return rs->absolutePosition();
    } catch (...) {
        critical(QStringLiteral("Invalid expression") + crlf + Field.deref().toString() + QStringLiteral(" = ") +
                 What.deref().toString());
        return std::nullopt;
    }
}

int32_t View::Locate(Variant &What, const Variant &Field, const Variant &RST, const Variant &FormRst)
{
    return search(What, Field, RST, FormRst, false).value_or(-1);
}

bool View::Find(Variant &What, const Variant &Field, const Variant &RST, const Variant &FormRst)
{
    const auto found = search(What, Field, RST, FormRst, true);
    return found && *found >= 0;
}

bool View::RsGo(const Variant &Record, const Variant &RST, const Variant &FormRst)
{
    try {
        auto rs = targetRecordset(RST, FormRst);
        rs->moveFirst();
        rs->move(Record.deref().toLong() - 1);
        return !rs->eof() && !rs->bof();
    } catch (...) {
        return false;
    }
}

namespace {
void cellOfRange(const QString &range, int32_t curRow, int32_t curCol, int32_t &row, int32_t &col)
{
    using namespace modCommonFunctions;
    if (RangeEndCol(range) == RangeStartCol(range)) {
        row = curRow;
        col = RangeStartCol(range);
    } else {
        row = RangeStartRow(range);
        col = curCol;
    }
}
} // namespace

QString View::GetValueOfRange(const QString &strRange, int32_t lngCurRow, int32_t lngCurCol) const
{
    int32_t row = 0, col = 0;
    cellOfRange(strRange, lngCurRow, lngCurCol, row, col);
    return m_grid->TextSRC(1, row, col);
}

Variant View::SetValueOfRange(const QString &strRange, int32_t lngCurRow, int32_t lngCurCol, const Variant &vntValue)
{
    int32_t row = 0, col = 0;
    cellOfRange(strRange, lngCurRow, lngCurCol, row, col);
    // A number goes in as a field's value does, so a script's total sums
    // and exports as a number; anything else as its text.
    const Variant &value = vntValue.deref();
    if (!TypedCells::writeNumber(*m_grid, 1, row, col, automation::qt::toQVariant(value)))
        m_grid->setTextSRC(1, row, col, value.toString());
    return Variant();
}

QString View::LinkField(const Variant &Obj, Variant &ObjRow, Variant &ObjCol)
{
    auto form = Globals::App().Forms()->Item(Variant(ID));
    form.require();
    auto view = form->View();
    sheet::F1Book &grid = *view->Grid();
    const Variant &obj = Obj.deref();
    const int32_t id = obj.isString() ? grid.ObjNameToID(obj.rawString()) : obj.toLong();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    grid.ObjGetPos(id, x1, y1, x2, y2);
    const int32_t row = int32_t(std::floor(y1)) + 1, col = int32_t(std::floor(x1)) + 1;
    ObjRow = Variant(float(row));
    ObjCol = Variant(float(col));
    const auto fields = view->Fields;
    for (int i = 1; i <= fields->Count(); ++i) {
        auto field = fields->at(i);
        const int32_t r1 = field->StartRow(), r2 = field->EndRow(), c1 = field->StartCol(), c2 = field->EndCol();
        const int32_t rowStep = field->RowStep(), colStep = field->ColStep();
        if (rowStep <= 0 || colStep <= 0)
            continue;
        for (int32_t c = c1; c <= c2; c += colStep)
            for (int32_t r = r1; r <= r2; r += rowStep)
                if (r == row && c == col)
                    return field->Name;
    }
    return QString();
}

void View::readAllAgain()
{
    auto forms = Globals::App().Forms();
    std::vector<automation::Ref<View>> views;
    for (int i = 1; i <= forms->Count(); ++i)
        modCommonFunctions::skipOnError([&] {
            if (auto form = forms->Item(Variant(int32_t(i))))
                if (auto view = form->ShownView())
                    views.push_back(view);
        });
    // Every recordset first: a field may read one of another form's.
    std::vector<std::shared_ptr<dao::Recordset>> readAgain;
    for (const automation::Ref<View> &view : views)
        for (const std::shared_ptr<dao::Recordset> &rs : view->m_recordsets) {
            if (!rs || !rs->isOpen() || std::find(readAgain.begin(), readAgain.end(), rs) != readAgain.end())
                continue;
            modCommonFunctions::skipOnError([&] {
                const int32_t place = rs->absolutePosition();
                const bool atEnd = place < 0 && rs->eof();
                // Found again by its key: the rows the undone transaction
                // added or removed before it have moved its place.
                const std::vector<QVariant> key = rs->currentKey();
                rs->requery();
                readAgain.push_back(rs);
                if (key.empty())
                    moveToPlace(*rs, place >= 0 ? place : atEnd ? -1 : -2);
                else if (!rs->moveToKey(key))
                    moveToPlace(*rs, -2); // the record is gone: no other takes its place
            });
        }
    for (const automation::Ref<View> &view : views)
        for (int32_t i = 1; i <= view->Fields->Count(); ++i)
            modCommonFunctions::skipOnError([&] { view->Fields->at(i)->readAgain(readAgain); });
}

bool View::moveToPlace(dao::Recordset &rs, int32_t place)
{
    try {
        if (place == -1) {
            if (rs.recordCount() > 0) {
                rs.moveLast();
                rs.moveNext();
            }
            return false;
        }
        rs.moveFirst();
        if (place == -2) {
            rs.movePrevious();
            return false;
        }
        if (place > 0)
            rs.move(place);
        return !rs.eof() && !rs.bof();
    } catch (...) {
        return false;
    }
}
