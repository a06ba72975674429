// The GD&T callout tool (see dimtool_gdt.h).
#include "modeling/tools/dimensions/dimtool_gdt.h"

#include <new>
#include <string>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_optionbar.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/tools/options/toolopt.h"

namespace {

// Makes the three GD&T callouts (datum, datum target and frame), each from two picked points.
// dimtool_GDTCallout offers them on an option bar, and the chosen one loops until gLeaveTool is
// set, building a dimension, passing it to dimtool_CommitNew and remembering it in LastToolDim.
// The datum and the target take their texts from dimtool_Options, which their typed-value
// callbacks write while also changing the attached callout. The frame has no typed values and gets
// its content from a replaceable dialog port.
constexpr uint8_t kDatumKind = 'U';
// dimtool_BalloonKind makes 'U' and 'Z' too, for modes 1 and 6, so the kind alone does not tell a
// callout from a plain balloon.
constexpr uint8_t kTargetKind = 'Z';
constexpr uint16_t kDatumArrow = 9;
constexpr uint16_t kTargetArrow = 11;
constexpr uint32_t kTextLabel = 439;
constexpr uint32_t kFirstTextLabel = 440;
constexpr uint32_t kSecondTextLabel = 441;
constexpr uint32_t kDatumPrompt = 3731;
constexpr uint32_t kTargetPrompt = 3732;
constexpr uint32_t kFramePrompt = 3263;
constexpr int16_t kPromptCursor = 38;

GdtFrameDialogPort g_defaultDialog;
// Never null: it starts at the built-in dialog, and dimtool_SetGdtDialog goes back to that one
// when given null.
GdtFrameDialogPort* g_dialog = &g_defaultDialog;

void ClearSelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

// Two points (after the caller's prompt); false when the input was cancelled.
bool PickTwo(Pt3D points[2]) {
    InputEvent record(2, 2);
    record.ShowMarkers = 0;
    record.input_TrackPointsCount(INPUT_TRACK_MIN);
    // The points are copied only when both were picked, so a caller must not use its array after
    // false.
    if (gLeaveTool != 0 || record.NumPts < 2)
        return false;
    points[0] = record.RefPts(0);
    points[1] = record.RefPts(1);
    return true;
}

void ShowDatumBar() {
    ClearSelection();
    const uint8_t kinds[1] = {EDITBAR_TEXT};
    // No values are passed because the only field is a text, whose string follows its label.
    EditBar_SetValues(1, {dimtool_Text(kTextLabel), dimtool_Options().BalloonText}, nullptr, kinds);
}

void ShowDatumTargetBar() {
    ClearSelection();
    const uint8_t kinds[2] = {EDITBAR_TEXT, EDITBAR_TEXT};
    // Both labels come first, then both strings in the same order. dimtool_DatumTargetTyped reads
    // the size text at index 0 and the label at index 1 accordingly.
    EditBar_SetValues(2,
                      {dimtool_Text(kFirstTextLabel), dimtool_Text(kSecondTextLabel),
                       dimtool_Options().TargetSizeText, dimtool_Options().TargetLabelText},
                      nullptr, kinds);
}

// A balloon-kind dimension of the callout in the work plane through the two points.
DimenClass* NewCalloutBalloon(uint8_t kind, const Pt3D points[2]) {
    // The caller owns the result until it passes it to dimtool_CommitNew. Texts, size and arrow
    // are still to be set.
    auto* d = new (std::nothrow) BalloonDim(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*d);
    d->AssignPts(points, 2);
    return d;
}

// The balloon size of a callout symbol (FirstOffset, unscaled).
void SetBalloonSize(DimenClass& d, double size) {
    d.StoreFirstOffset(size, 1);
}

DimenClass* AttachedOfKind(uint8_t kind) {
    EntData* attached = EditBar_GetEntity(true);
    // The attached entity may no longer be live, so that is checked before it is used as a
    // dimension.
    DimenClass* d = dimtool_IsLive(attached) ? dim_Of(attached) : nullptr;
    return d != nullptr && d->Kind() == kind ? d : nullptr;
}

}  // namespace

GdtFrameDialogPort& dimtool_GdtDialog() {
    return *g_dialog;
}

void dimtool_SetGdtDialog(GdtFrameDialogPort* port) {
    // The port is borrowed, not owned: it has to outlive its use here, or be replaced by passing
    // null first.
    g_dialog = port != nullptr ? port : &g_defaultDialog;
}

double dimtool_DatumSize(const DimenClass& datum) {
    // The size is measured on the text piece, so SetPiece has to run before this. Without a piece
    // the remembered balloon size stands in.
    const TextClass* letter = datum.GetPiece(0);
    if (letter == nullptr)
        return dimtool_Options().BalloonSize;
    // The ascent at the font's design size, so that the size never follows the window.
    return 2.0 * gdt_AscentPart(letter->Font().GetFontId(), letter->GetStyle(), letter->GetFontScale(true));
}

DimenClass* dimtool_StoreFrame(const GdtFrameRecord& record) {
    auto* d = new (std::nothrow) GDTDim(DefaultDimStyle, &record);
    if (d == nullptr)
        return nullptr;
    // The frame is handed back without a plane or points and not yet in the model list;
    // dimtool_GDTFrame supplies those and commits it.
    d->SetToleranceMode(record.TolType);
    return d;
}

int16_t dimtool_DatumTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    // Remembered on live calls as well, so the next datum uses the text even if no datum is
    // attached. An empty text is accepted like any other.
    dimtool_Options().BalloonText = texts[0];
    if (live != 0)
        return 0;
    // The size stays what it was when the datum was made.
    if (DimenClass* d = AttachedOfKind(kDatumKind))
        dimtool_ApplyToDimension(d, dimtool_Text(DIMTOOL_UNDO_TYPED_DATUM),
                                 [text = texts[0]](DimenClass& dim) { dim.SetPiece(0, text.c_str()); });
    return 1;
}

int16_t dimtool_DatumTargetTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    // Both texts are stored before the live test, so a target placed next uses them even when
    // typing was never finished.
    dimtool_Options().TargetSizeText = texts[0];
    dimtool_Options().TargetLabelText = texts[1];
    if (live != 0)
        return 0;
    // The lambda holds its own copies of the strings, and both pieces change in one call, under
    // the same undo name as a typed datum.
    if (DimenClass* d = AttachedOfKind(kTargetKind))
        dimtool_ApplyToDimension(d, dimtool_Text(DIMTOOL_UNDO_TYPED_DATUM),
                                 [size = texts[0], label = texts[1]](DimenClass& dim) {
                                     dim.SetPiece(0, size.c_str());
                                     dim.SetPiece(1, label.c_str());
                                 });
    return 1;
}

void dimtool_Datum() {
    ShowDatumBar();
    EditBar_Setup(dimtool_DatumTyped, true);
    while (gLeaveTool == 0) {
        Pt3D points[2];
        dimtool_Prompt(kPromptCursor, kDatumPrompt);
        // A short pick asks again, and the loop condition ends the tool once gLeaveTool is set.
        if (!PickTwo(points))
            continue;
        DimenClass* d = NewCalloutBalloon(kDatumKind, points);
        if (d == nullptr)
            continue;
        // The letter goes in before the size is set, because dimtool_DatumSize measures this very
        // piece.
        d->SetPiece(0, dimtool_Options().BalloonText.c_str());
        SetBalloonSize(*d, dimtool_DatumSize(*d));
        d->SetScaleWithText(true);
        d->SetArrowLeader(0.0, 1);
        d->SetArrowType(kDatumArrow);
        // After a failed commit the dimension is already deleted, so LastToolDim is set only on
        // success and otherwise keeps what it had.
        if (dimtool_CommitNew(d, DIMTOOL_UNDO_DATUM))
            LastToolDim.Set(d);
    }
    EditBar_Setup(nullptr, true);
}

void dimtool_DatumTarget() {
    ShowDatumTargetBar();
    EditBar_Setup(dimtool_DatumTargetTyped, true);
    while (gLeaveTool == 0) {
        Pt3D points[2];
        dimtool_Prompt(kPromptCursor, kTargetPrompt);
        if (!PickTwo(points))
            continue;
        DimenClass* d = NewCalloutBalloon(kTargetKind, points);
        if (d == nullptr)
            continue;
        // Piece 0 is the size text and piece 1 the label, the same order in which
        // dimtool_DatumTargetTyped rewrites them.
        d->SetPiece(0, dimtool_Options().TargetSizeText.c_str());
        d->SetPiece(1, dimtool_Options().TargetLabelText.c_str());
        // Unlike the datum, the target is not measured from its text. It takes the remembered
        // size, which the balloon tool's bar also changes.
        SetBalloonSize(*d, dimtool_Options().BalloonSize);
        d->SetScaleWithText(true);
        d->SetArrowLeader(0.0, 1);
        d->SetArrowType(kTargetArrow);
        if (dimtool_CommitNew(d, DIMTOOL_UNDO_DATUM))
            LastToolDim.Set(d);
    }
    EditBar_Setup(nullptr, true);
}

void dimtool_GDTFrame() {
    ClearSelection();
    // The frame has nothing to type, so no callback is installed while it runs.
    EditBar_Setup(nullptr, true);
    while (gLeaveTool == 0) {
        Pt3D points[2];
        dimtool_Prompt(kPromptCursor, kFramePrompt);
        if (!PickTwo(points))
            continue;
        // A cancelled dialog makes nothing and records nothing; the tool asks again.
        GdtFrameRecord record;
        // The points are picked before the dialog opens, so cancelling discards them and both have
        // to be picked again.
        if (!dimtool_GdtDialog().EditNewFrame(&record))
            continue;
        DimenClass* d = dimtool_StoreFrame(record);
        if (d == nullptr)
            continue;
        d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
        dimtool_PrepareNewDim(*d);
        d->AssignPts(points, 2);
        // A frame that cannot be regenerated is deleted in here, and the tool simply goes on to
        // the next one.
        if (dimtool_CommitNew(d, DIMTOOL_UNDO_FRAME))
            LastToolDim.Set(d);
    }
    EditBar_Setup(nullptr, true);
}

// The sub-tool is remembered in LastGDTSelect: 0 datum, 1 datum target, 2 frame.
void dimtool_GDTCallout() {
    static const DimToolButton kButtons[3] = {{3733, 5045}, {3734, 5046}, {3735, 5047}};
    dimtool_OptionBarLoop(
        kButtons, 3, [] { return static_cast<int>(LastGDTSelect); },
        [](int mode) { LastGDTSelect = static_cast<uint8_t>(mode); },
        [](int mode) {
            // Modes 1 and 2 are named; 0 and anything else run the datum tool, so an unexpected
            // remembered value still starts a tool.
            if (mode == 1)
                dimtool_DatumTarget();
            else if (mode == 2)
                dimtool_GDTFrame();
            else
                dimtool_Datum();
        },
        DimToolOptionBar{false});
}
