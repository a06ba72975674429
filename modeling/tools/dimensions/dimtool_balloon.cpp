// The balloon tool (see dimtool_balloon.h).
#include "modeling/tools/dimensions/dimtool_balloon.h"

#include <cmath>
#include <new>
#include <string>

#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_linear.h"
#include "modeling/tools/dimensions/dimtool_optionbar.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/tools/options/toolopt.h"

namespace {

// Places balloons from pairs of clicked points and keeps their texts and size editable in the
// typed-value bar. dimtool_Balloon runs the option bar with dimtool_BalloonRun as the action of a
// mode; that shows the bar, installs dimtool_BalloonTyped as its callback and picks points until
// gLeaveTool is set. Typing writes dimtool_Options and dimtool_MakeBalloon reads it, so a typed
// value carries over to the next balloon. The bar functions take the mode from LastBalloonOption
// and not from a parameter, so it has to match the mode that is running.
constexpr double kSmallestSize = 1e-6;
constexpr uint32_t kPrompt = 449;
constexpr uint32_t kTextLabel = 439;
constexpr uint32_t kUpperTextLabel = 440;
constexpr uint32_t kLowerTextLabel = 441;
constexpr uint32_t kSizeLabel = 2203;

// The modes' labels and pictures, in the order of the kinds they make.
const DimToolButton kButtons[DIMTOOL_BALLOON_MODES] = {
    {3272, 550}, {3274, 551}, {3276, 552}, {3278, 553}, {3280, 554},
    {3282, 555}, {3284, 556}, {3286, 557}, {3288, 220},
};

bool SplitMode(int mode) {
    return mode == 6 || mode == 7;
}

// The same test as SplitMode, made on the kind: 'T' + 6 is 'Z' and 'T' + 7 is '['. The two have to
// change together, or a balloon gets a second text that its bar does not offer.
bool IsSplitKind(uint8_t kind) {
    return kind == 'Z' || kind == '[';
}

// Two points through a point input with the balloon callback; false when cancelled.
bool PickTipAndElbow(Pt3D out[2]) {
    InputEvent record(2, 2);
    record.ShowMarkers = 0;
    record.Feedback = dimtool_BalloonInput;
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // Input can end early with fewer than two points, or because the tool is being left; out is
    // not written in either case.
    if (gLeaveTool != 0 || record.NumPts < 2)
        return false;
    out[0] = record.RefPts(0);
    out[1] = record.RefPts(1);
    return true;
}

}  // namespace

uint8_t dimtool_BalloonKind(int mode) {
    // Mode 0 gives 'T' and mode 7 gives '['. A negative mode falls to the leader note as well.
    return mode >= 0 && mode <= 7 ? static_cast<uint8_t>('T' + mode) : DIM_KIND_BALLOON_LEADER;
}

void dimtool_ShowBalloonBar() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    const DimToolOptions& o = dimtool_Options();
    const int mode = LastBalloonOption;
    // In each branch the strings are one label per field, followed by the current string of each
    // text field. The size travels in values, where the text fields' 0.0 only fills the slot.
    // dimtool_BalloonTyped relies on this field order.
    if (SplitMode(mode)) {
        const uint8_t kinds[3] = {EDITBAR_TEXT, EDITBAR_TEXT, EDITBAR_LENGTH};
        const double values[3] = {0.0, 0.0, o.BalloonSize};
        EditBar_SetValues(3,
                          {dimtool_Text(kUpperTextLabel), dimtool_Text(kLowerTextLabel),
                           dimtool_Text(kSizeLabel), o.BalloonText, o.BalloonText2},
                          values, kinds);
    } else if (mode >= 8) {
        const uint8_t kinds[1] = {EDITBAR_TEXT};
        const double values[1] = {0.0};
        EditBar_SetValues(1, {dimtool_Text(kTextLabel), o.BalloonText}, values, kinds);
    } else {
        const uint8_t kinds[2] = {EDITBAR_TEXT, EDITBAR_LENGTH};
        const double values[2] = {0.0, o.BalloonSize};
        EditBar_SetValues(2, {dimtool_Text(kTextLabel), dimtool_Text(kSizeLabel), o.BalloonText}, values,
                          kinds);
    }
}

int16_t dimtool_BalloonTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    DimToolOptions& o = dimtool_Options();
    const int mode = LastBalloonOption;
    // The leader note's bar has no size field, so there is no number to read for mode 8.
    if (mode < 8) {
        // A size that does not read leaves every remembered value as it was.
        double size = 0.0;
        // The size is the third field when there are two texts and the second when there is one.
        if (!dimtool_ReadNumber(texts[SplitMode(mode) ? 2 : 1], &size))
            return 0;
        // A typed -5 is kept as 5, while 0 is refused by the test below.
        size = std::fabs(size);
        if (size < kSmallestSize)
            return 0;
        o.BalloonSize = size;
    }
    o.BalloonText = texts[0];
    if (SplitMode(mode))
        o.BalloonText2 = texts[1];
    // While typing is still live the values are only remembered; the attached balloon waits for
    // the final call.
    if (live != 0)
        return 0;
    EntData* attached = EditBar_GetEntity(true);
    // The attached entity has to pass dimtool_IsLive before it is used as a dimension. Without a
    // live balloon the typed values still count for the next one.
    DimenClass* balloon = dimtool_IsLive(attached) ? dim_Of(attached) : nullptr;
    if (balloon != nullptr && dim_IsBalloonKind(balloon->Kind())) {
        dimtool_ApplyToDimension(balloon, dimtool_Text(DIMTOOL_UNDO_BALLOON_TYPED), [mode](DimenClass& d) {
            const DimToolOptions& options = dimtool_Options();
            d.SetPiece(0, options.BalloonText.c_str());
            if (SplitMode(mode))
                d.SetPiece(1, options.BalloonText2.c_str());
            // The size is the balloon's FirstOffset, whatever class read it.
            if (d.Kind() == DIM_KIND_BALLOON_LEADER) {
                // Measured after SetPiece has put in the new text, so the width belongs to that
                // text and not to the one before.
                if (const TextClass* text = d.GetPiece(0))
                    d.Style.FirstOffset = text->GetTextWidth();
            } else {
                d.Style.FirstOffset = options.BalloonSize;
            }
        });
    }
    // The bar is filled again from the remembered values, so a typed -5 now reads as 5.
    dimtool_ShowBalloonBar();
    return 1;
}

int16_t dimtool_BalloonInput(InputEvent*, Pt3D, int16_t) {
    return 0;
}

DimenClass* dimtool_MakeBalloon(uint8_t kind, const Pt3D points[2]) {
    auto* balloon = new (std::nothrow) BalloonDim(DefaultDimStyle, DIM_KIND_BALLOON_FIRST);
    if (balloon == nullptr)
        return nullptr;
    const DimToolOptions& o = dimtool_Options();
    balloon->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*balloon);
    balloon->AssignPts(points, 2);
    balloon->SetKind(kind);
    balloon->SetPiece(0, o.BalloonText.c_str());
    balloon->SetSize(o.BalloonSize);
    if (IsSplitKind(kind))
        balloon->SetPiece(1, o.BalloonText2.c_str());
    // dimtool_CommitNew deletes the balloon when it fails, so the pointer may be passed on only
    // after it answers true.
    return dimtool_CommitNew(balloon, DIMTOOL_UNDO_BALLOON) ? balloon : nullptr;
}

void dimtool_BalloonRun(int mode) {
    dimtool_ShowBalloonBar();
    EditBar_Setup(dimtool_BalloonTyped, true);
    const uint8_t kind = dimtool_BalloonKind(mode);
    while (gLeaveTool == 0) {
        dimtool_Status(1, kPrompt);
        Pt3D points[2];
        // A pick that ends short starts over with a fresh prompt; if gLeaveTool was set, the loop
        // condition ends the tool instead.
        if (!PickTipAndElbow(points))
            continue;
        // The result can be dropped: the model list has the balloon, or it is already deleted.
        dimtool_MakeBalloon(kind, points);
    }
    EditBar_Setup(nullptr, true);
}

void dimtool_Balloon() {
    dimtool_OptionBarLoop(
        kButtons, DIMTOOL_BALLOON_MODES, [] { return static_cast<int>(LastBalloonOption); },
        [](int m) { LastBalloonOption = static_cast<int16_t>(m); }, dimtool_BalloonRun);
}
