#pragma once

// The run-mode Document commands, reached from the Document menu, the main
// toolbar's "Doc…" buttons and the keys. Each acts only in run mode and only
// while its menu entry is shown and enabled, so a command the form's
// permissions hide cannot be reached by a stray key or button either.
namespace RunCommands {
// Switches the current form's edit mode, the Modify button's pressed state
// and the edit commands, then fires "Form_Modify".
void mndDocumentModify_Click();
// Move the run sheet's active cell while AutoNavigate is on, then fire
// "Form_GoTop" and its siblings.
void mndDocumentGoTop_Click();
void mndDocumentGoPrevious_Click();
void mndDocumentGoNext_Click();
void mndDocumentGoBottom_Click();
void mndDocumentFind_Click();
void mndDocumentRefresh_Click();
void mndDocumentMail_Click();
// Edit mode only.
void mndDocumentNew_Click();
void mndDocumentDelete_Click();
void mndDocumentUpdate_Click();
void mndDocumentInsertRow_Click();
void mndDocumentDeleteRow_Click();
void mndDocumentPopup_Click();
// Writes the run sheet to the form's default workbook and opens it.
void mndDocumentExportToExcel_Click();
} // namespace RunCommands
