/*
 * Checks the combined length before growing the text, so a refused append leaves it unchanged.
 */
#include "vbscript/TextLimit.h"

#include "automation/Error.h"

namespace vbs {

void appendText(QString& text, QStringView piece)
{
    checkTextLength(text.size() + piece.size());
    text += piece;
}

} // namespace vbs
