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

int JournalServices::MessageBox(int kind, const std::string& text, const std::string& title) {
    if (kind == 2)
        return ::MessageBox(win_FrameWindow(), text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    ::MessageBox(win_FrameWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 1;
}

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
