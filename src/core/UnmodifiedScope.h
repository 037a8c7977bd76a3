#pragma once

namespace sheet {
class F1Book;
}

// What the program sets on a sheet only to show or handle its workbook in a
// view (display options, headings) is no change of the document: set inside
// this scope it leaves the workbook's Modified flag as it found it, so that
// a form only looked at is not written again.
class UnmodifiedScope {
public:
    explicit UnmodifiedScope(sheet::F1Book &book);
    ~UnmodifiedScope();
    UnmodifiedScope(const UnmodifiedScope &) = delete;
    UnmodifiedScope &operator=(const UnmodifiedScope &) = delete;

private:
    sheet::F1Book &m_book;
    bool m_modified;
};
