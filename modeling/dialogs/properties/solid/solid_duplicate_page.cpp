// The duplicate page (see solid_duplicate_page.h).
#include "modeling/dialogs/properties/solid/solid_duplicate_page.h"

#include <cstdint>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/display/window/window_document.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int32_t kDuplicatePageId = 97;
constexpr uint32_t kTextEdit = 7712;
constexpr uint32_t kTextUndoName = 2335;
constexpr uint32_t kTextRegenFailed = 1627, kTextTitle = 1628;
// The same modal flag is meant for each polar dialog opened here; the cylindrical and spherical
// dialogs take no such flag from the page.
constexpr uint32_t kDialogModal = 0x1;
// The counts a duplicate keeps (16 bits).
constexpr uint32_t kMaxCount = INT16_MAX;

// An empty function tests false, which is how RunPolar knows to fall back to the modal loop. The
// value is shared by the whole program and stays until it is set again.
DuplicatePagePolarRun g_polarRun;

int16_t RunPolar(kelPolarDupDlgC& dialog) {
    return g_polarRun ? g_polarRun(dialog) : dialog.DoModal();
}

// The parameter is unsigned, so a negative count turns into a huge one and fails the upper bound:
// 1 and 32767 pass, while 0, 32768 and a converted -1 (4294967295) do not.
bool CountFits(uint32_t n) {
    return n >= 1 && n <= kMaxCount;
}

// The feature-tree refresh is held off while a command closes, as the
// window's Apply does.
class ExplorerRefreshHeld {
  public:
    // The old setting is saved rather than assumed to be on, so a hold taken while refreshing is
    // already off leaves it off afterwards.
    ExplorerRefreshHeld() {
        if (globals != nullptr) {
            saved_ = globals->ExplorerRefreshEnabled;
            globals->ExplorerRefreshEnabled = 0;
        }
    }
    // Restoring in the destructor covers every way out of the scope, including the early return in
    // Commit.
    ~ExplorerRefreshHeld() {
        if (globals != nullptr)
            globals->ExplorerRefreshEnabled = saved_;
    }
    // A copy would restore the setting a second time, possibly after someone else had changed it.
    ExplorerRefreshHeld(const ExplorerRefreshHeld&) = delete;
    ExplorerRefreshHeld& operator=(const ExplorerRefreshHeld&) = delete;

  private:
    uint8_t saved_ = 1;
};

}  // namespace

void DuplicatePage_SetPolarRun(DuplicatePagePolarRun run) {
    g_polarRun = std::move(run);
}

kelSolDuplicateEditPage::kelSolDuplicateEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kDuplicatePageId, flags) {
    AddControl(new kelPushBtnControl(OwnerDialog(), DUPPAGE_EDIT, 0, IString_Text(kTextEdit).c_str(),
                                     kelRect(40, 75, 175, 95)),
               false);
}

kelSolDuplicateEditPage::~kelSolDuplicateEditPage() = default;

DuplicateKind kelSolDuplicateEditPage::KindOf(const EntData* object) {
    if (object == nullptr || object->Type() != ENT_SOLID)
        return DuplicateKind::kNone;
    switch (object->IsSubType()) {
        case XFORM_PATTERN_POLAR:
            return DuplicateKind::kPolar;
        case XFORM_PATTERN_CYLINDRICAL:
            return DuplicateKind::kCylindrical;
        case XFORM_PATTERN_SPHERICAL:
            return DuplicateKind::kSpherical;
        default:
            return DuplicateKind::kNone;
    }
}

// Null or a non-solid returns false and leaves kind_ as it was; any other solid sets kind_, to
// kNone when its subtype is not a duplicate.
bool kelSolDuplicateEditPage::Classify(EntData* object) {
    if (object == nullptr || object->Type() != ENT_SOLID)
        return false;
    kind_ = KindOf(object);
    return kind_ != DuplicateKind::kNone;
}

bool kelSolDuplicateEditPage::Accept(EntData* object) {
    // With no object, or once the page has stopped accepting, nothing is taken and the present
    // state is the answer.
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    if (!Classify(object)) {
        Refuse();
        return false;
    }
    Take(object);
    return true;
}

void kelSolDuplicateEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == DUPPAGE_EDIT && event->code == KEL_BTN_PRESSED) {
        EditDuplicates();
        event->result = 1;
    }
}

// On true, write holds a call that Commit makes after this function has returned. It keeps a plain
// pointer to the duplicate, which must therefore stay alive until then.
bool kelSolDuplicateEditPage::AskValues(SolidClass* duplicate, std::function<bool()>* write) {
    // Each duplicate opens its own kind's dialog, so one kind's values never
    // reach a duplicate of another.
    Classify(duplicate);
    bool fits = false;
    switch (kind_) {
        case DuplicateKind::kPolar: {
            // The values are shared with the write lambda, which outlives this block; a local
            // struct captured by reference would be gone when Commit calls it.
            auto values = std::make_shared<PolarDupValues>();
            // The exchange runs both ways: true as the third argument fills the values from the
            // solid, false in the lambda below writes them back.
            xform_PolarPatternExchange(values.get(), duplicate, true, false);
            kelPolarDupDlgC dialog(0, kDialogModal, false);
            dialog.SetValues(*values);
            if (RunPolar(dialog) != 1)
                return false;
            *values = dialog.Values();
            // Both counts are checked before anything reaches the solid. The lambda is set even
            // when they do not fit, but the false result makes the caller drop it.
            fits = CountFits(values->numCopies) && CountFits(values->numRings);
            *write = [values, duplicate] {
                return xform_PolarPatternExchange(values.get(), duplicate, false, false);
            };
            break;
        }
        case DuplicateKind::kCylindrical: {
            auto values = std::make_shared<CylindricalDupValues>();
            xform_CylindricalPatternExchange(values.get(), duplicate, true, false);
            // This dialog edits the values in place through the pointer, so nothing is copied back
            // as it is for the polar one.
            if (!xform_DuplicateDialogs().RunCylindrical(values.get(), false, true))
                return false;
            fits = CountFits(values->numCopies) && CountFits(values->numRings);
            *write = [values, duplicate] {
                return xform_CylindricalPatternExchange(values.get(), duplicate, false, false);
            };
            break;
        }
        case DuplicateKind::kSpherical: {
            auto values = std::make_shared<SphericalDupValues>();
            xform_SphericalPatternExchange(values.get(), duplicate, true, false);
            if (!xform_DuplicateDialogs().RunSpherical(values.get(), false))
                return false;
            fits = CountFits(values->verNumCopies) && CountFits(values->horNumCopies);
            *write = [values, duplicate] {
                return xform_SphericalPatternExchange(values.get(), duplicate, false, false);
            };
            break;
        }
        default:
            LOGGER_Error("Not supported feature type", "dialogs/enteditsolid", 5633);
            return false;
    }
    // Refusal looks like a cancel to EditDuplicates, which goes on to the next duplicate.
    if (!fits) {
        msgbox_Show(1, IString_Text(DUPPAGE_TEXT_COUNT_REFUSED).c_str(), IString_Text(kTextTitle).c_str());
        return false;
    }
    return true;
}

void kelSolDuplicateEditPage::Commit(SolidClass* duplicate, const std::function<bool()>& write) {
    UndoList* history = undo_GetCurrent();
    // Without an open undo command nothing is written, since the change could not be taken back.
    if (history == nullptr || history->InitList(IString_Text(kTextUndoName).c_str(), 1) == 0)
        return;
    // The old data must be recorded before write() runs; recorded later, Undo would bring back the
    // new values.
    duplicate->Undo(UNDO_MISC_DATA, 0);
    if (!write()) {
        // Nothing changed: the command goes, leaving neither Undo nor Redo.
        ExplorerRefreshHeld held;
        history->AbortOpen();
        history->SetMenuText(0);
        return;
    }
    // Propagation and regeneration run while the command is still open, so that a failed rebuild
    // can be rolled back with AbortOpen.
    link_Propagate(1, duplicate);
    const bool regenerated = link_RegenerateDirty(1);
    {
        // The inner block ends the hold before the failure message appears, so the refresh setting
        // is already restored while the box is open.
        ExplorerRefreshHeld held;
        if (regenerated) {
            history->CloseList();
        } else {
            history->AbortOpen();
            history->SetMenuText(0);
        }
    }
    if (!regenerated)
        msgbox_Show(1, IString_Text(kTextRegenFailed).c_str(), IString_Text(kTextTitle).c_str());
}

void kelSolDuplicateEditPage::EditDuplicates() {
    // The list is taken first: the window reloads the page afterwards.
    const std::vector<EntData*> duplicates = LiveObjects();
    bool asked = false;
    for (EntData* object : duplicates) {
        auto* duplicate = dynamic_cast<SolidClass*>(object);
        if (duplicate == nullptr)
            continue;
        std::function<bool()> write;
        if (!AskValues(duplicate, &write))
            continue;
        // Set on confirmation, not on success: the window is refreshed even if Commit found no
        // change or rolled back.
        asked = true;
        Commit(duplicate, write);
    }
    if (!asked)
        return;
    // One refresh after the loop serves all the duplicates, and none happens when each dialog was
    // cancelled or refused.
    win_RefreshExplorerTree();
    EntEdit_Refresh(0);
}

kelEntEditCtlPage* entedit_MakeDuplicatePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolDuplicateEditPage(dialog, SolidPage_Flags(general));
}
