// The typed-value bar and the text-and-tolerance bar (see dimtool_value.h).
#include "modeling/tools/dimensions/dimtool_value.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

namespace {

// The bar's fields hold at most this many characters.
constexpr std::size_t kFieldChars = 254;

std::string FormatLength(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

// The attached dimension while it is live and visible.
DimenClass* AttachedDimension() {
    EntData* entity = EditBar_GetEntity(true);
    return dimtool_IsLive(entity) ? dim_Of(entity) : nullptr;
}

// The sketch's geometry moved (or went back): the current view is drawn afresh.
void RedrawView() {
    if (gCurView != nullptr)
        view_Redraw(gCurView, 1, 1, 0, nullptr);
}

}  // namespace

void dimtool_FillValueBar(DimenClass* dimension) {
    std::string text = dimension != nullptr ? dimension->GetText() : std::string("0.0");
    if (text.size() > kFieldChars)
        text.resize(kFieldChars);
    const uint8_t kinds[1] = {EDITBAR_TEXT};
    const double values[1] = {0.0};
    EditBar_SetValues(1, {dimtool_Text(DIMTOOL_TEXT_LABEL), text}, values, kinds);
}

void dimtool_AttachValueBar(EntData* entity) {
    if (entity == nullptr) {
        // No dimension: nothing stays attached for a typed value to change.
        EditBar_SetEntity(nullptr);
        dimtool_FillValueBar(nullptr);
        EditBar_Setup(dimtool_ModifyValue, true);
        return;
    }
    DimenClass* dimension = dim_Of(entity);
    if (dimension == nullptr)
        return;
    dimtool_FillValueBar(dimension);
    EditBar_Setup(dimtool_ModifyValue, true);
    EditBar_SetEntity(dimension);
}

int16_t dimtool_ModifyValue(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    if (live != 0)
        return 0;
    DimenClass* dimension = AttachedDimension();
    if (dimension == nullptr)
        return 0;
    EntData* sketch = sketch_FindOwnerSolid(dimension);
    const bool driving = (dimension->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0;
    // A dimension of a sketch (or any dimension while a sketch is edited)
    // that only measures never shows a value its geometry does not have: a
    // typed value changes nothing and says why.
    if ((sketch != nullptr || sketch_IsActive()) && !driving && dimtool_IsTypedValue(texts[0])) {
        dimtool_FillValueBar(dimension);
        status_Port().ui_ShowStatus(4, 0, dimtool_Text(DIMTOOL_TEXT_MEASURES).c_str());
        win_Beep();
        return 0;
    }
    UndoList* history = undo_GetCurrent();
    const bool open = history != nullptr && history->InitList(DIMTOOL_MODIFY_VALUE, 1) != 0;
    dimension->DrawAs(5);
    if (open)
        dimension->Undo(UNDO_MISC_DATA, 0);
    dimension->SetText(texts[0].c_str());
    int result = dimension->Update();
    dimension->DrawAs(5);
    equations_SetFromDimension(dimension);
    std::string why;
    if (sketch != nullptr && result != 0) {
        // The sketch takes the value first; its solid and what is built on
        // it follow in the same command.
        if (driving)
            result = dim_ConstraintPort().ApplyTypedValue(dimension, &why);
        if (result != 0)
            result = sketch->Update();
        if (result != 0) {
            link_Propagate(0, sketch);
            if (feat_Services().AutoRegen())
                result = link_RegenerateDirty(0) ? 1 : 0;
            else
                status_Port().ui_ShowStatus(1, 0, dimtool_Text(DIMTOOL_TEXT_MARKED_REGEN).c_str());
        }
    }
    if (result == 0) {
        // The command is still open: taking it back restores the text (and
        // the sketch) without touching the user's earlier commands.
        if (open)
            history->AbortOpen();
        dimension->Update();
        dimension->DrawAs(1);
        // The bar shows the value in force again and stays with the dimension.
        dimtool_AttachValueBar(dimension);
        const std::string message = why.empty() ? dimtool_Text(DIMTOOL_TEXT_VALUE_FAILED) : why;
        status_Port().ui_ShowStatus(4, 0, message.c_str());
        win_Beep();
        RedrawView();
        return 0;
    }
    if (open)
        history->CloseList();
    equations_DimensionChanged(dimension);
    dimension->DrawAs(1);
    if (sketch != nullptr) {
        RedrawView();
        // The regeneration let the bar go: it stays with the dimension for the next value.
        dimtool_AttachValueBar(dimension);
    }
    return 1;
}

bool dimtool_IsTypedValue(const std::string& text) {
    // A text with the measured-value mark, or with no digit, is a text and not a value.
    if (text.find('#') != std::string::npos)
        return false;
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string& dimtool_SlotText(int16_t slot) {
    DimToolOptions& o = dimtool_Options();
    switch (slot) {
        case 2:
            return o.RadialText;
        case 3:
            return o.DiameterText;
        case 4:
            return o.AngularText;
        default:
            return o.LinearText;
    }
}

void dimtool_ShowTextBar(int16_t slot) {
    TextSlot = slot;
    const uint8_t kinds[3] = {EDITBAR_TEXT, EDITBAR_LENGTH, EDITBAR_LENGTH};
    const double values[3] = {0.0, DefaultDimStyle.UpperTolerance, DefaultDimStyle.LowerTolerance};
    EditBar_SetValues(3,
                      {dimtool_Text(DIMTOOL_TEXT_LABEL), dimtool_Text(DIMTOOL_TEXT_UPPER_TOL),
                       dimtool_Text(DIMTOOL_TEXT_LOWER_TOL), dimtool_SlotText(slot)},
                      values, kinds);
    EditBar_Setup(dimtool_TextBarTyped, true);
}

bool dimtool_ApplyToDimension(DimenClass* dimension, const std::string& undoName,
                              const std::function<void(DimenClass&)>& change) {
    if (dimension == nullptr || !dimtool_IsLive(dimension))
        return false;
    if (UndoList* history = undo_GetCurrent(); history != nullptr && history->InitList(undoName.c_str(), 1)) {
        dimension->Undo(UNDO_MISC_DATA, 0);
        history->CloseList();
    }
    dimension->DrawAs(4);
    change(*dimension);
    dimension->Update();
    dimension->DrawAs(1);
    return true;
}

int16_t dimtool_TextBarTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    std::string text = texts[0];
    if (text.size() > DIM_TEXT_IN_MAX)
        text.resize(DIM_TEXT_IN_MAX);
    dimtool_SlotText(TextSlot) = text;
    double upper = DefaultDimStyle.UpperTolerance, lower = DefaultDimStyle.LowerTolerance;
    const bool upperRead = dimtool_ReadNumber(texts[1], &upper);
    const bool lowerRead = dimtool_ReadNumber(texts[2], &lower);
    // A tolerance typed as something that is no number keeps the one before.
    if ((!upperRead && !texts[1].empty()) || (!lowerRead && !texts[2].empty()))
        win_Beep();
    DefaultDimStyle.UpperTolerance = upper;
    DefaultDimStyle.LowerTolerance = lower;
    if (live != 0)
        return 0;
    DimenClass* dimension = AttachedDimension();
    if (dimension == nullptr)
        return 0;
    dimtool_ApplyToDimension(dimension, dimtool_Text(DIMTOOL_UNDO_TEXT), [&](DimenClass& d) {
        d.SetUpperTolerance(upper);
        d.SetLowerTolerance(lower);
        d.SetText(text.c_str());
    });
    return 1;
}
