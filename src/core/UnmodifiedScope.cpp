/*
 * Reads the workbook's Modified flag on construction and writes it back on destruction.
 */
#include "UnmodifiedScope.h"

#include "sheet/F1Book.h"

UnmodifiedScope::UnmodifiedScope(sheet::F1Book &book) : m_book(book), m_modified(book.Modified())
{
}

UnmodifiedScope::~UnmodifiedScope()
{
    // An exception leaving a destructor would end the program.
    try {
        m_book.setModified(m_modified);
    } catch (...) {
    }
}
