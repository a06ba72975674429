// What the journal asks of the user interface above it: the program's
// message box, and the file dialogs that choose a journal to record or play.
//
// The defaults are the real ones of the layers below: the window layer's
// message box and the open and save requests of the file dialogs. The program
// installs the toolkit's own message box in their place once it exists; tests
// install scripted answers.
#pragma once

#include <string>

class FileSpec;

// File type code of journals in the open and save requests.
inline constexpr short JOURNAL_FILE_TYPE = 55;

class JournalServices {
  public:
    virtual ~JournalServices() = default;
    // The save request (toRecord) or the open request for a journal; false
    // when the user cancelled. The chosen folder and name go into spec.
    virtual bool ChooseFile(bool toRecord, FileSpec* spec);
};

// The installed services (the defaults when none is installed). The caller
// keeps ownership; null restores the defaults.
JournalServices& journal_Services();
void journal_SetServices(JournalServices* services);
