// The top-up of a user's settings file from the installation's copy, through
// the shared INI documents (the target is written back safely when the last
// handle on it goes, and only when something was added).
#include "modeling/base/filemgr_merge.h"

#include "modeling/base/iniutils.h"

bool FILE_MergeIniSections(const std::string& target, const std::string& source) {
    IniFile targetIni(target, true);
    IniFile sourceIni(source, false);
    // A file that could not be read whole is left alone: writing it back would
    // lose what it still holds.
    if (!targetIni.IsIntact() || !sourceIni.IsIntact()) {
        return false;
    }
    targetIni.MergeSections(sourceIni);
    return true;
}
