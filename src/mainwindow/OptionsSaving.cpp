/*
 * Runs the caller's write step and reports only a first FileError in a message box; other
 * exceptions pass through.
 */
#include "OptionsSaving.h"

#include "core/FileError.h"
#include "ui/PromptService.h"

void OptionsSaving::save(const std::function<void()> &write, bool &reported)
{
    try {
        write();
    } catch (const FileError &error) {
        if (!reported) {
            reported = true;
            ui::PromptService::msgBox(error.description(), ui::vbCritical, QStringLiteral("Velmora"));
        }
    }
}
