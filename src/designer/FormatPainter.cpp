#include "FormatPainter.h"

#include "EditCommands.h"

#include "sheet/F1Book.h"

namespace {
constexpr int EscapeKey = 27;

// Runs a copy or paste with the painter's formats in the process clipboard
// and gives the user's clipboard back afterwards.
template <typename Action> void withFormats(sheet::SheetClipboard &formats, Action &&action)
{
    sheet::SheetClipboard &clip = sheet::SheetClipboard::instance();
    const sheet::SheetClipboard saved = clip;
    clip = formats;
    try {
        action();
    } catch (...) {
        formats = clip;
        clip = saved;
        throw;
    }
    formats = clip;
    clip = saved;
}
} // namespace

FormatPainter::FormatPainter(sheet::F1Book &design, QObject *parent)
    : QObject(parent), m_design(&design)
{
    design.addListener(this);
}

FormatPainter::~FormatPainter()
{
    if (m_design)
        m_design->removeListener(this);
}

void FormatPainter::start()
{
    sheet::F1Book &design = *m_design;
    // Taking the formats is no copy for the user: the system clipboard keeps its text.
    const bool userClipboard = design.userClipboard();
    design.setUserClipboard(false);
    try {
        withFormats(m_formats, [&design] { design.EditCopy(); });
    } catch (...) {
        design.setUserClipboard(userClipboard);
        throw;
    }
    design.setUserClipboard(userClipboard);
    design.setFormatPainting(true);
}

void FormatPainter::selChange(sheet::F1Book &sheet)
{
    if (&sheet != m_design || !sheet.formatPainting())
        return;
    // Off first: the paint itself must not start another.
    sheet.setFormatPainting(false);
    try {
        withFormats(m_formats, [&sheet] { sheet.EditPasteSpecial(3, 0); });
    } catch (...) {
    }
    EditCommands::finishChange(QStringLiteral("Paint mode"), EditCommands::fieldCount());
}

void FormatPainter::keyDown(sheet::F1Book &sheet, int &keyCode, int)
{
    if (&sheet == m_design && keyCode == EscapeKey)
        sheet.setFormatPainting(false);
}
