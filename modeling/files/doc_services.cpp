// The document services' defaults and the text lookup with its fallback.
#include "modeling/files/doc_services.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

// Keeps one process-wide set of document callbacks that stays callable throughout. The set is
// filled from these defaults the first time Installed runs, and DOC_SetServices then overwrites it
// member by member, going back to the default wherever the caller left a member empty.
// DOC_Services hands out that same set, so code calling through it needs no test for an empty
// function.
DocServices Defaults() {
    DocServices s;
    s.errorBox = [](const std::string& text) { LOGGER_Warning(text.c_str(), __FILE__, __LINE__); };
    s.messageBox = [](const std::string& text, const std::string&) {
        LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    };
    s.askYesNo = [](const std::string&, const std::string&) { return true; };
    s.confirm = [](const std::string&) { return true; };
    s.askSaveChanges = [](const FileSpec&) { return DocSaveAnswer::No; };
    s.status = [](const std::string&) {};
    s.beep = [] {};
    // False stands for a cancelled dialog and leaves *chosen untouched, so a caller may use it
    // only after true.
    s.saveDialog = [](const std::string&, short, FileSpec*) { return false; };
    s.applyOpeningSections = [](const DocHeaderRecord&) {};
    s.documentAdopted = [](const FileSpec&) {};
    s.addRecentFile = [](const std::string&) {};
    s.newWindowForImport = [] { return true; };
    s.refreshAfterImport = [] {};
    s.entitiesRead = [](EntData*) {};
    // Nothing is rebuilt here, so both rebuilt counts stay 0: two solids and one ENT_ASURF give
    // kept 2 and surfacesKept 1. The entries are dereferenced untested and must not be null.
    s.rebuildLostSolids = [](const std::vector<EntData*>& lost) {
        DocRebuildCount count;
        for (const EntData* e : lost)
            ++(e->Type() == ENT_ASURF ? count.surfacesKept : count.kept);
        return count;
    };
    s.maxTmpFiles = [] { return 5; };
    s.netFileSharing = [] { return false; };
    s.clearUndoOnSave = [] { return false; };
    s.beginUndoCommand = [](const std::string&) {};
    s.endUndoCommand = [] {};
    s.clearUndoHistory = [] {};
    s.modelReplaced = [] {};
    s.documentChanged = [] { return false; };
    s.suspendAutosave = [](int) {};
    s.readStarting = [] {};
    return s;
}

DocServices& Installed() {
    // Built on the first call, so code running during static initialisation elsewhere also finds a
    // filled set.
    static DocServices services = Defaults();
    return services;
}

// An empty std::function tests false, and calling one would throw std::bad_function_call, hence
// the fallback.
template <typename F>
void Take(F& target, const F& source, const F& fallback) {
    target = source ? source : fallback;
}

}  // namespace

// This replaces the whole set and does not merge: if one call installs errorBox and the next sets
// only status, errorBox is back to the log. A member added to DocServices needs a default above
// and a Take line here, or an installed one is ignored.
DocServices DOC_SetServices(const DocServices& services) {
    // Copied before the first Take changes the set, so passing the result back later restores it.
    DocServices previous = Installed();
    const DocServices d = Defaults();
    DocServices& s = Installed();
    Take(s.errorBox, services.errorBox, d.errorBox);
    Take(s.messageBox, services.messageBox, d.messageBox);
    Take(s.askYesNo, services.askYesNo, d.askYesNo);
    Take(s.confirm, services.confirm, d.confirm);
    Take(s.askSaveChanges, services.askSaveChanges, d.askSaveChanges);
    Take(s.status, services.status, d.status);
    Take(s.beep, services.beep, d.beep);
    Take(s.saveDialog, services.saveDialog, d.saveDialog);
    Take(s.applyOpeningSections, services.applyOpeningSections, d.applyOpeningSections);
    Take(s.documentAdopted, services.documentAdopted, d.documentAdopted);
    Take(s.addRecentFile, services.addRecentFile, d.addRecentFile);
    Take(s.newWindowForImport, services.newWindowForImport, d.newWindowForImport);
    Take(s.refreshAfterImport, services.refreshAfterImport, d.refreshAfterImport);
    Take(s.entitiesRead, services.entitiesRead, d.entitiesRead);
    Take(s.rebuildLostSolids, services.rebuildLostSolids, d.rebuildLostSolids);
    Take(s.maxTmpFiles, services.maxTmpFiles, d.maxTmpFiles);
    Take(s.netFileSharing, services.netFileSharing, d.netFileSharing);
    Take(s.clearUndoOnSave, services.clearUndoOnSave, d.clearUndoOnSave);
    Take(s.beginUndoCommand, services.beginUndoCommand, d.beginUndoCommand);
    Take(s.endUndoCommand, services.endUndoCommand, d.endUndoCommand);
    Take(s.clearUndoHistory, services.clearUndoHistory, d.clearUndoHistory);
    Take(s.modelReplaced, services.modelReplaced, d.modelReplaced);
    Take(s.documentChanged, services.documentChanged, d.documentChanged);
    Take(s.suspendAutosave, services.suspendAutosave, d.suspendAutosave);
    Take(s.readStarting, services.readStarting, d.readStarting);
    return previous;
}

// The reference is to the live set and shows later installs; copy it to keep a snapshot.
const DocServices& DOC_Services() {
    return Installed();
}

std::string DOC_Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}
