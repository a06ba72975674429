// The IGES transfer results (see iges_results.h).
#include "modeling/dialogs/analysis/iges_results.h"

#include "modeling/base/istring.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Lays out a fixed grid of texts in the constructor and replaces the sample numbers in it once the
// dialog's init event arrives. igesresults_Show runs the dialog modally over the caller's counts;
// without such counts Fill reads those of the last transfer. The constructor and Fill find a row's
// controls through the same id formula, so the two must change together. The counts are held by
// pointer and have to outlive the dialog.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2712;
constexpr uint32_t kFirstHeading = 2713;
constexpr uint32_t kIgesRowLabels[IgesResults::kRows] = {2717, 2718, 2719, 2720, 2721};
constexpr uint32_t kNote = 2722;
constexpr uint32_t kFirstFixed = 2723;
constexpr uint32_t kWriteNote = 2979;
constexpr uint32_t kWriteTitle = 2980;
constexpr uint32_t kOk = 128;
constexpr uint32_t kRight = 0x4;
constexpr uint32_t kPlacement = 0x10000000;
constexpr int16_t kRowTops[IgesResults::kRows] = {40, 58, 76, 93, 111};

std::string Text(uint32_t id) {
    return IString_Text(id);
}

}  // namespace

// The share comes from IGES_ResultPercent through a temporary row, so the rounding and the case of
// nothing read are decided there and not here.
std::string igesresults_PercentText(int32_t read, int32_t converted) {
    IgesResults::Row row;
    row.read = read;
    row.converted = converted;
    return std::to_string(IGES_ResultPercent(row)) + "%";
}

kelIGESResultsDlgC::kelIGESResultsDlgC(int32_t helpValue, uint32_t flags, const IgesResults* results)
    : kelDialog(kDialogId, Text(kTitle).c_str(), kelRect(151, 115, 505, 326), flags, helpValue,
                "IGES Import Results"),
      results_(results) {
    LoadPosition(kPlacement);
    const kelRect headings[4] = {kelRect(47, 11, 103, 24), kelRect(157, 11, 195, 24),
                                 kelRect(210, 11, 261, 24), kelRect(272, 11, 350, 24)};
    for (uint32_t i = 0; i < 4; ++i)
        AddControl(new kelTextControl(this, -1, 0, Text(kFirstHeading + i).c_str(), headings[i]));
    for (int32_t k = 0; k < IgesResults::kRows; ++k) {
        const int16_t y = kRowTops[k];
        // Four ids belong to a row: row 0 takes 101 to 104 and row 4 takes 117 to 120, directly
        // below the note at 121. A sixth row would run into the note's id.
        const int32_t id = IGES_RESULTS_FIRST_ROW + 4 * k;
        AddControl(
            new kelTextControl(this, id, 0, Text(kIgesRowLabels[k]).c_str(), kelRect(7, y, 139, y + 13)));
        AddControl(new kelTextControl(this, id + 1, kRight, "10000", kelRect(157, y, 188, y + 13)));
        AddControl(new kelTextControl(this, id + 2, kRight, "10000", kelRect(219, y, 251, y + 13)));
        AddControl(new kelTextControl(this, id + 3, kRight, "100%", kelRect(291, y, 321, y + 13)));
    }
    AddControl(
        new kelTextControl(this, IGES_RESULTS_NOTE, 0, Text(kNote).c_str(), kelRect(7, 140, 172, 168)));
    AddControl(new kelBoxControl(this, -1, 2, kelRect(7, 29, 344, 31)));
    AddControl(new kelBoxControl(this, -1, 2, kelRect(7, 132, 344, 134)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), kelRect(269, 142, 344, 165)));
    const kelRect fixed[4] = {kelRect(7, 173, 54, 186), kelRect(57, 173, 400, 186), kelRect(7, 189, 54, 203),
                              kelRect(57, 189, 400, 203)};
    // These take the ids 122 to 125, after the note; Fill leaves them as they are.
    for (uint32_t i = 0; i < 4; ++i)
        AddControl(new kelTextControl(this, 122 + static_cast<int32_t>(i), 0, Text(kFirstFixed + i).c_str(),
                                      fixed[i]));
}

kelIGESResultsDlgC::~kelIGESResultsDlgC() {
    SavePosition();
}

void kelIGESResultsDlgC::Fill() {
    // Resolved here and not in the constructor, so a null pointer means the last transfer as of
    // the moment of filling.
    const IgesResults& results = results_ != nullptr ? *results_ : IGES_LastResults();
    for (int32_t k = 0; k < IgesResults::kRows; ++k) {
        const IgesResults::Row& row = results.rows[k];
        const int32_t id = IGES_RESULTS_FIRST_ROW + 4 * k;
        SetItemLong(id + 1, row.read);
        SetItemLong(id + 2, row.converted);
        // Nothing read disables the whole row, label included. The percentage is still written
        // below, or the sample "100%" would stay.
        if (row.read == 0)
            for (int32_t i = 0; i < 4; ++i)
                EnableItem(id + i, false);
        SetItemText(id + 3, igesresults_PercentText(row.read, row.converted).c_str());
    }
    // The direction comes from the global flag even when the caller passed its own counts, so the
    // flag has to belong to the same transfer.
    if (IGES_LastWasImport == 0) {
        SetItemText(IGES_RESULTS_NOTE, Text(kWriteNote).c_str());
        SetTitle(Text(kWriteTitle).c_str());
    }
}

void kelIGESResultsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The base class takes the init event before Fill writes into the controls; the return
        // keeps the event from reaching it twice.
        kelDialog::HandleEvent(controlId, event);
        Fill();
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void igesresults_Show(const IgesResults& results) {
    kelIGESResultsDlgC dialog(0, DLG_MODAL, &results);
    dialog.DoModal();
}
