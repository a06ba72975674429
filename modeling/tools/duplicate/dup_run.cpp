// The shared run of the duplicate tools (see dup_run.h).
#include "modeling/tools/duplicate/dup_run.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// The grid on which two transforms count as the same position.
constexpr double kSameGrid = 1e9;
// A yes-or-no question of the message port.
constexpr int kQuestion = 2;

}  // namespace

// The count is unsigned, so 0 is the one value raised: 0 gives 1, while 1 and 5 stay.
uint32_t dup_Count(uint32_t count) {
    return count < 1 ? 1 : count;
}

// Has to run before the DupRun is built: it clears moveConfirmed, which the DupRun then sets for
// the length of the run.
bool dup_ConfirmRun(uint64_t copies, const Pt3D& longestOffset, const kelList& targets) {
    // Exactly 100,000 copies pass without the question; 100,001 ask.
    if (copies > DUP_COPIES_WITHOUT_ASKING) {
        std::string text = IString_Text(DUP_TEXT_MANY_COPIES);
        // The number replaces the four characters of the placeholder; a text without one is shown
        // unchanged.
        const std::size_t at = text.find("%llu");
        if (at != std::string::npos)
            text.replace(at, 4, std::to_string(copies));
        if (message_Port().MessageBox(kQuestion, text, IString_Text(DUP_TEXT_MANY_COPIES_TITLE)) == 0)
            return false;
    }
    gXForm.moveConfirmed = false;
    return xform_ConfirmLargeMove(longestOffset, targets);
}

// Starts the selection update, the undo command and the moveConfirmed state together. The
// destructor ends whatever is still pending, so the object has to live until the last copy is
// made.
DupRun::DupRun(const std::string& undoName) : history_(undo_GetCurrent()) {
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    if (history_ != nullptr)
        history_->InitList(undoName.c_str(), 1);
    gXForm.moveConfirmed = true;
}

DupRun::~DupRun() {
    // A run left by an early return has not reached Finish, so its command is discarded here.
    if (!done_)
        Fail();
    gXForm.moveConfirmed = false;
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
}

bool DupRun::Open() const {
    // Asks the list itself each time, since a failed step may have aborted it in the meantime.
    return history_ != nullptr && history_->IsOpen();
}

void DupRun::Finish() {
    // Set even without an open list, so that the destructor does not call Fail after a finished
    // run.
    done_ = true;
    if (Open())
        history_->CloseList();
}

void DupRun::Fail() {
    done_ = true;
    if (Open())
        history_->AbortOpen();
}

// Rounds twelve entries, four rows by three columns, to whole steps of 1e-9 and lets the set
// refuse a repeat. Rounding hides trigonometric noise: an entry of 2.4e-16 after a full turn gives
// key 0, just like the exact 0 of the unturned position.
bool DupPositions::Add(const Matrix3D& matrix) {
    std::array<long long, 12> key{};
    int k = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            key[static_cast<std::size_t>(k++)] = std::llround(matrix.m[r][c] * kSameGrid);
    return seen_.insert(key).second;
}

bool DupPositions::AddPoint(const Pt3D& point) {
    std::array<long long, 12> key{};
    key[0] = std::llround(point.x * kSameGrid);
    key[1] = std::llround(point.y * kSameGrid);
    key[2] = std::llround(point.z * kSameGrid);
    // Marks a point key: (1, 2, 3) becomes 1e9, 2e9, 3e9, eight zeros and this 1, so that points
    // and matrices can share one set.
    key[11] = 1;
    return seen_.insert(key).second;
}

bool dup_FacePattern(const std::string& undoName, const XFormFacePattern& values) {
    UndoList* history = undo_GetCurrent();
    // The command is opened before the feature is made, so that making and finishing it both fall
    // inside.
    if (history != nullptr)
        history->InitList(undoName.c_str(), 1);
    EntData* feature = xform_Services().MakeFacePattern(values);
    // A pattern that cannot be built is gone once FinishFacePattern answers 0.
    const bool made = feature != nullptr && xform_Services().FinishFacePattern(feature) != 0;
    if (history != nullptr && history->IsOpen()) {
        if (made)
            history->CloseList();
        else
            history->AbortOpen();
    }
    return made;
}

void dup_HideIntermediate(EntData* entity) {
    if (entity == nullptr)
        return;
    if (gSelect != nullptr)
        gSelect->DeselectEntity(entity, 1, true, false);
    // Cleared directly as well, which covers a run without a selection object.
    entity->Flags().selected = 0;
    entity->Flags().hiddenState = 1;
}

Matrix3D dup_Translation(const Pt3D& offset) {
    Matrix3D m;
    m.Translate(offset.x, offset.y, offset.z);
    m.SetOriginPoint(offset);
    m.SetType(MATRIX3D_TRANSLATION);
    return m;
}

Matrix3D dup_Rotation(const Pt3D& centre, const Pt3D& axis, double degrees) {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(centre, axis, degrees, &m);
    return m;
}

void dup_ShowBar(uint8_t list, int16_t option, uint32_t help) {
    gXForm.copyToggle = 0;
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    bar->clickedField = static_cast<uint8_t>(gXForm.facesMode != 0 ? XFORM_BAR_FACES : XFORM_BAR_OBJECTS);
    const std::string objectsHelp = IString_Text(XFORM_TEXT_OBJECTS_HELP);
    const std::string facesHelp = IString_Text(XFORM_TEXT_FACES_HELP);
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_OBJECTS, 1, XFORM_PICTURE_OBJECTS, 0, "", objectsHelp.c_str());
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_FACES, 1, XFORM_PICTURE_FACES, 0, "", facesHelp.c_str());
    if (list != 0) {
        const std::string optionHelp = IString_Text(help);
        // Choices on the bar count from 1 and options from 0: option 2 is shown as 3, and
        // dup_ReadBar takes the 1 off again.
        bar->SetField(ENTRYBAR_CHOICE, 2, 1, option + 1.0, list, "", optionHelp.c_str());
    }
    bar->ClearFocus();
    bar->Draw();
}

void dup_ReadBar(int16_t* option, int16_t maxOption) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    if (bar->clickedField == XFORM_BAR_OBJECTS || bar->clickedField == XFORM_BAR_FACES) {
        // The field number itself becomes the mode. dup_ShowBar tests facesMode against 0, so this
        // needs XFORM_BAR_OBJECTS to be 0 and XFORM_BAR_FACES to be something else.
        gXForm.facesMode = bar->clickedField;
    } else if (bar->clickedField == 2 && option != nullptr) {
        double value = 0.0;
        // With maxOption 5 the values 1 to 6 give options 0 to 5, while 0 or 7 leave *option
        // alone.
        bar->GetField(2, &value, nullptr);
        // A choice outside the list keeps the current frame.
        if (value >= 1.0 && value <= maxOption + 1.0)
            *option = static_cast<int16_t>(value - 1.0);
    }
    bar->Close();
}

void dup_Prompt(uint32_t id) {
    xform_ShowPrompt(IString_Text(id));
}
