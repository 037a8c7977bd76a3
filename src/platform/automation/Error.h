#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace automation {

// Run-time error numbers of the automation layer. Scripts see these numbers in
// Err.Number; components raise their own (Keystash 5001-5013) the same way.
enum ErrorNumber : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscriptOutOfRange = 9,
    ErrArrayFixedOrLocked = 10,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrObjectVariableNotSet = 91,
    ErrInvalidUseOfNull = 94,
    ErrObjectRequired = 424,
    ErrCannotCreateObject = 429,
    ErrNoSuchMember = 438,
    ErrNamedArgumentNotFound = 448,
    ErrArgumentNotOptional = 449,
    ErrWrongNumberOfArguments = 450,
    ErrPropertyLetNotDefined = 451,     // also "Object not a collection" for For Each
    ErrInvalidPropertyValue = 380,
    ErrObjectDestroyed = 440,           // the object behind a reference went away
};

// An automation error: what a member raises and what reaches the caller intact
// (the script engine turns it into Err). Thrown as a C++ exception inside the
// process; hresult() / fromHResult() give the COM-style code at library edges.
class Error : public std::exception {
public:
    Error() = default;
    explicit Error(int number, QString description = {}, QString source = {},
                   QString helpFile = {}, int helpContext = 0);

    // The standard error of that number with its usual text.
    static Error standard(int number, const QString &source = {});

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    const QString &helpFile() const { return m_helpFile; }
    int helpContext() const { return m_helpContext; }

    void setSource(const QString &source) { m_source = source; }

    // The callee has already shown its message for this failure (a
    // collection's "not found" before the error 91 that follows it): a
    // handler that would tell the user about the error stays silent.
    bool reported() const { return m_reported; }
    void setReported(bool reported) { m_reported = reported; }
    void setDescription(const QString &text);

    // FACILITY_CONTROL code of a script error number: 5001 -> 0x800A1389.
    std::uint32_t hresult() const;
    // The number scripts see for a code: FACILITY_CONTROL codes give their
    // low word, other failure codes stay whole (as a signed number).
    static int numberFromHResult(std::uint32_t hresult);

    // The usual text of a standard error number, or "" when there is none.
    static QString standardDescription(int number);

    const char *what() const noexcept override;

private:
    int m_number = 0;
    QString m_source;
    QString m_description;
    QString m_helpFile;
    int m_helpContext = 0;
    bool m_reported = false;
    QByteArray m_what;
};

} // namespace automation
