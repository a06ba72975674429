// STEP import (see stepread.h).
#include "modeling/files/xlat/stepread.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/xlat/xlat_import.h"
#include "modeling/status/status_progress.h"
#include "platform/kernel/io/io_step.h"

namespace {

// Runs a STEP import from file to model: the kernel translator turns the file into items, and
// XLAT_ImportItems turns the items into entities. The unit found and the log are stored before the
// outcome is checked, so a failed read leaves its traces too. Such a read gets its own message
// here, while a partial one is passed on as notes for the walk's summary box. The unit sits in one
// function-local static, empty until the first read.
std::string& LastUnit() {
    static std::string unit;
    return unit;
}

void WriteLog(const std::string& path, const std::string& file, const tvk::StepReadResult& read,
              const tvk::Outcome& outcome) {
    // Truncating keeps only the latest read. A stream that fails to open drops the writes without
    // throwing, so a missing folder does not stop the import.
    std::ofstream log(STEP_ImportLogPath(), std::ios::trunc);
    log << "STEP read of " << path << "\n";
    if (!file.empty())
        log << "File unit: " << file << "\n";
    log << read.log;
    if (!outcome.ok())
        log << outcome.message << "\n";
}

}  // namespace

std::string STEP_ImportLogPath() {
    // The process id keeps two running programs from writing over each other's log.
    const std::string folder = FILE_GetTempFolder() + "xlat-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/STEPRead.LOG";
}

void STEP_ReadUnitCallback(const std::string& unit) {
    LastUnit() = unit;
}

const std::string& STEP_LastFileUnit() {
    return LastUnit();
}

int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* filter) {
    const std::string path = FileSpec_ToFullPath(spec);
    const bool repair = filter != nullptr && filter->AutoRepair != 0;
    const std::string reading = DOC_Text(STEP_STR_READING, "Reading the STEP file...");
    ui_SpinBusy(1, reading.c_str(), 5, 1, 5);
    tvk::StepReadOptions options;
    options.colours = true;
    tvk::StepReadResult read;
    const tvk::Outcome outcome = tvk::readStep(path, options, read);
    STEP_ReadUnitCallback(read.fileUnit);
    WriteLog(path, read.fileUnit, read, outcome);
    const std::string title = DOC_Text(STEP_STR_TITLE, "STEP");
    if (!outcome.ok()) {
        ui_EndProgress(1);
        DOC_Services().messageBox(DOC_Text(STEP_STR_UNREADABLE, "The STEP file could not be read:") + " " +
                                      path + "\n" + outcome.message,
                                  title);
        return 0;
    }
    // What the read left out is said with what the conversion left out.
    std::vector<std::string> notes;
    if (!read.untranslated.empty()) {
        // Two shapes A and B give "2 of the file's shapes could not be translated: A, B".
        std::string line = std::to_string(read.untranslated.size()) + " " +
                           DOC_Text(STEP_STR_UNTRANSLATED, "of the file's shapes could not be translated:");
        for (size_t i = 0; i < read.untranslated.size(); ++i)
            line += (i == 0 ? " " : ", ") + read.untranslated[i];
        notes.push_back(line);
    }
    if (!read.refused.empty())
        notes.push_back(XLAT_RefusedText(read.refused));
    // The walk shows its box when there are notes or nothing was made, so the return of 0 below
    // needs no message of its own.
    const XlatImportCounts counts = XLAT_ImportItems(read.items, repair, title, path, notes);
    ui_EndProgress(1);
    // A file that gives nothing is no import.
    if (counts.Made() == 0)
        return 0;
    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_FIT);
    return 1;
}
