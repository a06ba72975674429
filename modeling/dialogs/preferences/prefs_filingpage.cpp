// The Filing page (see prefs_filingpage.h).
#include "modeling/dialogs/preferences/prefs_filingpage.h"

#include <iterator>
#include <string>
#include <utility>

#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
constexpr uint32_t kRightAligned = 0x4;
// The page area of the preferences dialog, in dialog units.
constexpr int16_t W = 236;
constexpr int16_t H = 305;
constexpr int16_t A = (W - 8) / 2 - 12;

// The check boxes in the order of the page's table of them, with their texts.
struct BoxRow {
    int32_t id;
    uint32_t boxTextId;
    const char* fallback;
};
constexpr BoxRow kBoxes[] = {
    {FILEPAGE_NATIVE_ONLY, 7131, "Write pictures in the native format only"},
    {FILEPAGE_CLEAR_UNDO, 7132, "Clear the undo history when saving"},
    {FILEPAGE_COMPACT, 7133, "Compact files (no display facets)"},
    {FILEPAGE_NET_SHARING, 7134, "Network file sharing (open documents read-only)"},
    {FILEPAGE_AUTOSAVE, 7140, "Automatic backup"},
    {FILEPAGE_SHOW_PATH, 7139, "Show the folders"},
    {FILEPAGE_CHECK_ON_OPEN, 7135, "Check solids when opening"},
};

// The timer of the toolkit's manager, handing every notification on.
class ToolkitTimer : public kelTimer {
  public:
    explicit ToolkitTimer(std::function<void(int32_t)> notify)
        : kelTimer(nullptr, 0), notify_(std::move(notify)) {}
    int32_t Notify(int32_t mode) override {
        const int32_t result = kelTimer::Notify(mode);
        if (notify_)
            notify_(mode);
        return result;
    }

  private:
    std::function<void(int32_t)> notify_;
};

class SaveTimer : public FilingTimer {
  public:
    explicit SaveTimer(std::function<void(int32_t)> notify) : timer_(std::move(notify)) {}
    void Enable(bool on) override { timer_.Enable(on); }
    bool IsEnabled() const override { return timer_.IsEnabled(); }
    void SetPeriodMinutes(uint32_t minutes) override { timer_.SetPeriodMinutes(minutes); }
    void SetOneShot(bool oneShot) override { timer_.SetOneShot(oneShot); }

  private:
    ToolkitTimer timer_;
};

}  // namespace

std::unique_ptr<FilingTimer> PREFS_MakeSaveTimer(std::function<void(int32_t mode)> notify) {
    return std::make_unique<SaveTimer>(std::move(notify));
}

kelFilePrefsPage::kelFilePrefsPage(kelFilePrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), filing_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    auto box = [this](std::size_t row, int16_t left, int16_t top, int16_t right) {
        const BoxRow& r = kBoxes[row];
        auto* control =
            new kelCheckBtnControl(dialog_, r.id, kTabStop, IString_Text(r.boxTextId, r.fallback).c_str(),
                                   UnitRect(left, top, right, static_cast<int16_t>(top + 14)));
        boxes_[row] = Place(control) ? control : nullptr;
    };
    box(0, 4, 0, W - 4);
    box(1, 4, 16, W - 4);
    box(2, 4, 32, W - 4);
    box(3, 4, 48, W - 4);
    box(6, 4, 64, W - 4);
    // The recent files.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 82, W, 137)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7136, "Recent files").c_str(),
                             UnitRect(6, 84, W - 6, 96)));
    Place(new kelTextControl(dialog_, -1, kRightAligned,
                             IString_Text(7137, "Files on the File menu:").c_str(),
                             UnitRect(4, 101, 2 * W / 3, 114)));
    menuMax_ =
        new kelDropDownControl(dialog_, FILEPAGE_MENU_MAX, kTabStop, UnitRect(2 * W / 3 + 4, 96, W - 4, H));
    if (!Place(menuMax_))
        menuMax_ = nullptr;
    box(5, 8, 119, W - 4);
    // The automatic backup; its switch lies on the frame's top line.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 142, W, 233)));
    box(4, 14, 142, 89);
    struct FieldRow {
        int32_t first;
        uint32_t labelTextId;
        const char* labelText;
        uint32_t unitTextId;
        const char* unitText;
    };
    const FieldRow fields[] = {
        {408, 7141, "Back up after", 7142, "changes"},
        {411, 7143, "or after", 7144, "minutes"},
        {414, 7145, "Keep", 7146, "backup names"},
    };
    int16_t down = 0;
    for (const FieldRow& f : fields) {
        Place(new kelTextControl(
            dialog_, f.first, kRightAligned, IString_Text(f.labelTextId, f.labelText).c_str(),
            UnitRect(4, static_cast<int16_t>(162 + down), 4 + A, static_cast<int16_t>(176 + down))));
        Place(new kelEditControl(
            dialog_, f.first + 1, kTabStop, "",
            UnitRect(A + 8, static_cast<int16_t>(159 + down), A + 33, static_cast<int16_t>(180 + down))));
        Place(new kelTextControl(
            dialog_, f.first + 2, 0, IString_Text(f.unitTextId, f.unitText).c_str(),
            UnitRect(A + 36, static_cast<int16_t>(162 + down), W - 4, static_cast<int16_t>(176 + down))));
        down = static_cast<int16_t>(down + 24);
    }
    Revert();
    if (menuMax_ != nullptr) {
        menuMax_->AddString(IString_Text(7138, "None").c_str());
        for (int i = 1; i <= static_cast<int>(PREFS_RECENT_CAPACITY); ++i)
            menuMax_->AddString(std::to_string(i).c_str());
    }
    _SynchControls();
}

void kelFilePrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* filing = dynamic_cast<kelFilePrefsGroup*>(&group))
        new kelFilePrefsPage(*filing, dialog, list);
}

kelCheckBtnControl* kelFilePrefsPage::Box(int32_t id) const {
    for (std::size_t i = 0; i < std::size(kBoxes); ++i)
        if (kBoxes[i].id == id)
            return boxes_[i];
    return nullptr;
}

void kelFilePrefsPage::EnableAutoSaveFields() {
    if (dialog_ == nullptr)
        return;
    const kelCheckBtnControl* autosave = Box(FILEPAGE_AUTOSAVE);
    const bool on = autosave != nullptr && autosave->IsChecked();
    for (int32_t id = FILEPAGE_FIRST_AUTOSAVE_FIELD; id <= FILEPAGE_LAST_AUTOSAVE_FIELD; ++id)
        dialog_->EnableItem(id, on);
}

void kelFilePrefsPage::_SynchControls() {
    const std::pair<int32_t, int16_t> checks[] = {
        {FILEPAGE_NATIVE_ONLY, NativeOnly},
        {FILEPAGE_CLEAR_UNDO, ClearUndoOnSave},
        {FILEPAGE_COMPACT, CompactFile},
        {FILEPAGE_NET_SHARING, NetFileSharing},
        {FILEPAGE_SHOW_PATH, ShowPath},
        {FILEPAGE_AUTOSAVE, AutoSave},
        {FILEPAGE_CHECK_ON_OPEN, AcisCheckOnOpen},
    };
    for (const auto& [id, value] : checks)
        if (kelCheckBtnControl* b = Box(id))
            b->SetCheck(value != 0 ? 1 : 0);
    if (dialog_ != nullptr) {
        dialog_->SetItemULong(FILEPAGE_COMMANDS, AutoSaveCommands);
        dialog_->SetItemULong(FILEPAGE_MINUTES, AutoSaveMinutes);
        dialog_->SetItemULong(FILEPAGE_MAX_TMP, MaxTmpFiles);
    }
    if (menuMax_ != nullptr && !menuMax_->SetCurSel(static_cast<int32_t>(MenuMaxFiles)))
        menuMax_->SetCurSel(0);
    if (dialog_ != nullptr && Box(FILEPAGE_SHOW_PATH) != nullptr)
        dialog_->EnableItem(FILEPAGE_SHOW_PATH, MenuMaxFiles != 0);
    EnableAutoSaveFields();
}

void kelFilePrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->group == KEL_GROUP_DIALOG)
        return;
    if (controlId == FILEPAGE_MENU_MAX && event->code == KEL_LIST_SELCHANGE) {
        int32_t index = 0;
        if (menuMax_ != nullptr && dialog_ != nullptr && menuMax_->GetCurSel(&index, nullptr, 0))
            dialog_->EnableItem(FILEPAGE_SHOW_PATH, index != 0);
        event->result = 1;
    } else if (controlId == FILEPAGE_AUTOSAVE && event->code == KEL_CHECK_CLICKED) {
        EnableAutoSaveFields();
        event->result = 1;
    }
}

void kelFilePrefsPage::Save() {
    const std::pair<int32_t, int16_t*> checks[] = {
        {FILEPAGE_NATIVE_ONLY, &filing_.NativeOnly},
        {FILEPAGE_CLEAR_UNDO, &filing_.ClearUndoOnSave},
        {FILEPAGE_COMPACT, &filing_.CompactFile},
        {FILEPAGE_NET_SHARING, &filing_.NetFileSharing},
        {FILEPAGE_SHOW_PATH, &filing_.ShowPath},
        {FILEPAGE_AUTOSAVE, &filing_.AutoSave},
        {FILEPAGE_CHECK_ON_OPEN, &filing_.AcisCheckOnOpen},
    };
    for (const auto& [id, value] : checks)
        if (const kelCheckBtnControl* b = Box(id))
            *value = b->IsChecked() ? 1 : 0;
    if (dialog_ != nullptr) {
        // A field that does not read as a number keeps the value in force.
        const std::pair<int32_t, uint32_t*> numbers[] = {
            {FILEPAGE_COMMANDS, &filing_.AutoSaveCommands},
            {FILEPAGE_MINUTES, &filing_.AutoSaveMinutes},
            {FILEPAGE_MAX_TMP, &filing_.MaxTmpFiles},
        };
        for (const auto& [id, value] : numbers) {
            uint32_t typed = 0;
            if (dialog_->GetItemULong(id, &typed) == 1)
                *value = typed;
        }
    }
    int32_t index = -1;
    if (menuMax_ != nullptr && menuMax_->GetCurSel(&index, nullptr, 0) && index >= 0)
        filing_.MenuMaxFiles = static_cast<uint32_t>(index);
    kelPrefsCtlPage::Save();
}

void kelFilePrefsPage::Revert() {
    NativeOnly = filing_.NativeOnly;
    ClearUndoOnSave = filing_.ClearUndoOnSave;
    CompactFile = filing_.CompactFile;
    NetFileSharing = filing_.NetFileSharing;
    MenuMaxFiles = filing_.MenuMaxFiles;
    ShowPath = filing_.ShowPath;
    AutoSave = filing_.AutoSave;
    AcisCheckOnOpen = filing_.AcisCheckOnOpen;
    AutoSaveCommands = filing_.AutoSaveCommands;
    AutoSaveMinutes = filing_.AutoSaveMinutes;
    MaxTmpFiles = filing_.MaxTmpFiles;
    _SynchControls();
}
