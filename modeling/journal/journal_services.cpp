// The journal's services and their defaults (see journal_services.h).
#include "modeling/journal/journal_services.h"

#include "modeling/base/filespecs.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"

namespace {
JournalServices gDefaults;
JournalServices* gServices = nullptr;
}  // namespace

bool JournalServices::ChooseFile(bool toRecord, FileSpec* spec) {
    if (spec == nullptr)
        return false;
    if (toRecord)
        return win_SaveFileRequest(JOURNAL_FILE_TYPE, spec) != 0;
    return win_OpenFileRequest(spec, JOURNAL_FILE_TYPE) != 0;
}

JournalServices& journal_Services() {
    return gServices ? *gServices : gDefaults;
}

void journal_SetServices(JournalServices* services) {
    gServices = services;
}
