// kelPrefsDlgC: the preferences dialog. A list on the left names the
// preference groups that have a page, in the manager's creation order;
// choosing an entry shows that group's page on the right. OK and Apply store
// every page into its group and save the group (Apply keeps the dialog open);
// Cancel drops the pages' edits; three more buttons revert the current page,
// revert every page, or restore every group's factory settings (written into
// the user's file at once). The title of the last group shown is kept in
// txDialogs.ini ("LastPrefsGroup", section "Preferences") and chosen again
// the next time.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/inputset.h"

class kelListPgMgrControl;
class kelPrefsMgr;
class kelPrefsGroup;

// Control ids.
inline constexpr int32_t PREFSDLG_ID = 100;
inline constexpr int32_t PREFSDLG_LIST_FRAME = 101;
inline constexpr int32_t PREFSDLG_LIST = 102;
inline constexpr int32_t PREFSDLG_PAGE_FRAME = 103;
inline constexpr int32_t PREFSDLG_APPLY = 97;
inline constexpr int32_t PREFSDLG_REVERT_PAGE = 104;
inline constexpr int32_t PREFSDLG_REVERT_ALL = 105;
inline constexpr int32_t PREFSDLG_FACTORY = 106;
// The remembered group's entry.
inline constexpr const char* PREFSDLG_LAST_GROUP = "LastPrefsGroup";

class kelPrefsDlgC : public kelDialog {
  public:
    kelPrefsDlgC(kelPrefsMgr& owner, int32_t helpValue, uint32_t flags);
    ~kelPrefsDlgC() override;

    // A control of a page is dumped as "<page title> c<position in the
    // page>"; any other as the dialog's "c<counter>". Without a buffer the
    // key is kept by this dialog until the next call.
    const char* NextControlKey(kelControl* control, uint32_t* counter, char* buffer,
                               std::size_t size) override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Dump() override { kelDialog::Dump(); }
    void Apply() override { kelDialog::Apply(); }

    kelListPgMgrControl* PageList() const { return list_; }

  private:
    // Every page into its group, the shown group remembered, the view redrawn.
    void StoreAll();
    void RememberGroup();

    kelPrefsMgr& owner_;
    kelListPgMgrControl* list_ = nullptr;
    std::string key_;
};

// Visits each group of the manager and lets it add its page to the dialog's list.
class _PrefsGroupIter : public kelIter {
  public:
    _PrefsGroupIter(kelDialog* dialog, kelListPgMgrControl* list) : dialog_(dialog), list_(list) {}
    bool Visit(void* item, void* argument) override;

  private:
    kelDialog* dialog_;
    kelListPgMgrControl* list_;
};

// kelPrefsMgr::ShowDialog's runner: the dialog made, run modally and
// destroyed; its result (1 after OK).
int16_t prefsdlg_Run(kelPrefsMgr& manager);
