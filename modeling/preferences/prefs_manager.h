// kelPrefsMgr: owns the preference groups for the whole run and reads the
// general switches of the "Misc" section. The program makes it at start-up
// (PREFS_Init) and deletes it at shut-down (PREFS_Shutdown); between the two
// gPrefsMgr reaches it and, through its typed pointers, the groups.
//
// The groups built so far are made here; the list keeps them in creation
// order, which is the order of their pages in the preferences dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/preferences/prefs_general.h"

class kelPrefsMgr {
  public:
    kelPrefsMgr();
    ~kelPrefsMgr();
    kelPrefsMgr(const kelPrefsMgr&) = delete;
    kelPrefsMgr& operator=(const kelPrefsMgr&) = delete;

    // Reads the "Misc" keys of the file (only that file: no factory values).
    // For a file other than the user's, every group's keys are read from it
    // and written, all of them, into the user's file. Answers 1.
    int16_t Load(int16_t folderId, int16_t fileId);
    // False for a null group.
    bool AddGroup(std::unique_ptr<kelPrefsGroup> group);
    const std::vector<std::unique_ptr<kelPrefsGroup>>& Groups() const { return groups_; }

    // Typed pointers; null when a group could not be made.
    kelGeneralPrefsGroup* general = nullptr;

    // The "Misc" section, read only.
    int16_t snapToLockedObjects = 0;
    int16_t autoConstraints = 0;
    int16_t selectMode = 1;
    double modelStartScale = 1.0;

  private:
    std::vector<std::unique_ptr<kelPrefsGroup>> groups_;
};

// The one manager; null before PREFS_Init and after PREFS_Shutdown.
extern kelPrefsMgr* gPrefsMgr;

// Makes the manager and its groups, reads the user's "Misc" keys and runs
// every group's deferred load. Answers 1.
int16_t PREFS_Init();
// Every group's on-close save, when the manager exists.
void PREFS_CloseAll();
// Deletes the manager and its groups.
void PREFS_Shutdown();
