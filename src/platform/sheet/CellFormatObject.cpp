#include "CellFormatObject.h"

#include "automation/ClassBuilder.h"

namespace sheet {

const automation::ClassInfo &CellFormatObject::staticClassInfo()
{
    using C = CellFormatObject;
    static const auto info = automation::ClassBuilder<C>("F1CellFormat")
        .property<&C::MergeCells, &C::setMergeCells>("MergeCells")
        .property<&C::AlignHorizontal, &C::setAlignHorizontal>("AlignHorizontal")
        .property<&C::AlignVertical, &C::setAlignVertical>("AlignVertical")
        .property<&C::WordWrap, &C::setWordWrap>("WordWrap")
        .property<&C::PatternStyle, &C::setPatternStyle>("PatternStyle")
        .property<&C::PatternColor, &C::setPatternColor>("PatternColor")
        .property<&C::PatternBGColor, &C::setPatternBGColor>("PatternBGColor")
        .property<&C::FontName, &C::setFontName>("FontName")
        .property<&C::FontSize, &C::setFontSize>("FontSize")
        .property<&C::FontBold, &C::setFontBold>("FontBold")
        .property<&C::FontItalic, &C::setFontItalic>("FontItalic")
        .property<&C::FontUnderline, &C::setFontUnderline>("FontUnderline")
        .property<&C::FontStrikeout, &C::setFontStrikeout>("FontStrikeout")
        .property<&C::FontColor, &C::setFontColor>("FontColor")
        .property<&C::NumberFormat, &C::setNumberFormat>("NumberFormat")
        .property<&C::ProtectionLocked, &C::setProtectionLocked>("ProtectionLocked")
        .property<&C::ProtectionHidden, &C::setProtectionHidden>("ProtectionHidden")
        .build();
    return info;
}

} // namespace sheet
