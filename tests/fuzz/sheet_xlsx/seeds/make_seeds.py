#!/usr/bin/env python3
"""Writes the structured seeds of the .xlsx fuzz target into ../corpus.

Small real workbooks, their parts stored uncompressed so that the fuzzer's
mutations reach the XML instead of breaking the deflate stream: values and
shared strings, styles and merged cells (one title merged past the last
column with content), a used range from A1 to IV65536,
formulas and defined names, column widths and row heights, inline strings,
texts at a cell's length limit.
Run it again after changing it; the files it writes are committed."""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "corpus")
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""

STYLES = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet {NS}>
<numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>
<fonts count="2"><font><sz val="10"/><name val="Arial"/></font><font><b/><i/><u/><strike/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/></border><border><left style="thin"><color indexed="8"/></left><right style="medium"/><top style="thick"/><bottom style="double"/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="1" fillId="2" borderId="1" xfId="0" applyNumberFormat="1"><alignment horizontal="center" vertical="top" wrapText="1"/><protection locked="0" hidden="1"/></xf><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0"><alignment horizontal="centerContinuous"/></xf></cellXfs>
<dxfs count="0"/>
</styleSheet>"""


def workbook(extra=""):
    return f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook {NS}><workbookPr date1904="false"/><bookViews><workbookView activeTab="0"/></bookViews>
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>{extra}</workbook>"""


def strings(*texts):
    items = "".join(f"<si><t>{t}</t></si>" for t in texts)
    return f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst {NS} count="{len(texts)}" uniqueCount="{len(texts)}">{items}<si><r><t>rich</t></r><rPh><t>ph</t></rPh></si></sst>"""


def sheet(body, before="", after=""):
    return f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet {NS}>{before}<sheetData>{body}</sheetData>{after}</worksheet>"""


def write(name, sheet_xml, workbook_xml=None, shared=None):
    parts = {
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": ROOT_RELS,
        "xl/workbook.xml": workbook_xml or workbook(),
        "xl/_rels/workbook.xml.rels": WORKBOOK_RELS,
        "xl/styles.xml": STYLES,
        "xl/sharedStrings.xml": shared or strings("Title", "last"),
        "xl/worksheets/sheet1.xml": sheet_xml,
    }
    with zipfile.ZipFile(os.path.join(CORPUS, name), "w", zipfile.ZIP_STORED) as z:
        for part, text in parts.items():
            z.writestr(part, text)


os.makedirs(CORPUS, exist_ok=True)
write("values.xlsx", sheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42.5</v></c><c r="C1" t="b"><v>1</v></c></row>'
    '<row r="2"><c r="A2" t="str"><v>text</v></c><c r="B2" t="e"><v>#DIV/0!</v></c><c r="C2" t="inlineStr"><is><t>inline</t></is></c></row>'))
write("styles_merged.xlsx", sheet(
    '<row r="1" ht="30" customHeight="1"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" s="1"/></row>'
    '<row r="3"><c r="C3" s="2"><v>40000</v></c></row>',
    before='<dimension ref="A1:C3"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
           '<sheetFormatPr defaultRowHeight="15"/><cols><col min="1" max="2" width="20.5" customWidth="1"/></cols>',
    after='<mergeCells count="1"><mergeCell ref="A1:B1"/></mergeCells>'))
write("merged_wide.xlsx", sheet(
    '<row r="1" ht="15.75"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" s="1"/><c r="C1" s="1"/></row>'
    '<row r="2"><c r="A2" t="s"><v>1</v></c></row>',
    after='<mergeCells count="3"><mergeCell ref="A1:E1"/><mergeCell ref="B2:C4"/><mergeCell ref="IV1:A1"/></mergeCells>'))
write("corners.xlsx", sheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="65536"><c r="IV65536" t="s"><v>1</v></c></row>',
    before='<dimension ref="A1:IV65536"/>'))
write("formulas_names.xlsx", sheet(
    '<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1*2+SUM(A1:A3)</f><v>3</v></c></row>'
    '<row r="2"><c r="A2"><f t="shared" ref="A2:A3" si="0">A1+1</f><v>2</v></c></row>'
    '<row r="3"><c r="A3"><f t="shared" si="0"/><v>3</v></c></row>',
    after='<printOptions gridLines="1"/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
          '<pageSetup orientation="landscape" pageOrder="overThenDown"/><headerFooter><oddHeader>&amp;CHead</oddHeader>'
          '<oddFooter>&amp;P</oddFooter></headerFooter><rowBreaks count="1"><brk id="2" max="16383" man="1"/></rowBreaks>'),
    workbook_xml=workbook('<definedNames><definedName name="Total">Sheet1!$A$1:$A$3</definedName>'
                          '<definedName name="_xlnm.Print_Area" localSheetId="0">Sheet1!$A$1:$B$3</definedName></definedNames>'))
# Texts at a cell's limit (32767 characters), in a shared and an inline string:
# a mutation that lengthens either meets the limit.
write("text_limits.xlsx", sheet(
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>' + "b" * 32767 + '</t></is></c></row>'),
    shared=strings("a" * 32767))
