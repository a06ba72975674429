// Divide and Break Location (see divide_break.h).
#include "modeling/tools/trim/divide_break.h"

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/trim/trim_compute.h"
#include "modeling/tools/trim/trim_state.h"

namespace {

constexpr int kFilterCurves = 1;
// Circle subtypes that break_CurveAtPoint tells apart to choose the second cut point of a full
// circle.
constexpr uint8_t kCircleCenterPoint = 2;
constexpr uint8_t kCircleThreePoints = 3;
constexpr uint8_t kCircleDiameter = 7;

// The piece ends of the last curve divided with success. A failed division leaves them as they
// were, and when several curves are divided in one command those of the last successful one
// remain.
std::vector<Pt3D> g_marks;

PickRequest CurveRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    return request;
}

// Copied out of the selection in its order, without null entries, so that the tools can go through
// the curves while they delete and replace them.
std::vector<EntData*> Selected() {
    kelList list;
    selection_Port().CollectSelected(true, &list);
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetAt(i)))
            out.push_back(e);
    return out;
}

// Tells by the end points whether a single cut would merely open the curve instead of parting it.
bool Closed(CurveClass& c) {
    Pt3D s, e;
    c.Evaluate(1, 0.0, &s, nullptr);
    c.Evaluate(1, 1.0, &e, nullptr);
    return Pt3D_Distance(s, e) < 1e-6;
}

// The pieces are not in the model yet: the caller owns them and must either add or delete them.
std::vector<EntData*> Split(CurveClass& c, const std::vector<Pt3D>& at) {
    kelList list;
    c.SplitAt(at.data(), static_cast<int>(at.size()), &list);
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetAt(i)))
            out.push_back(e);
    return out;
}

// The curve replaced by its pieces in the open command: deleted, the pieces
// added with its attributes, its links handed to the first (its sketch
// constraints, which it holds as links, going with undo).
void Replace(EntData* curve, const std::vector<EntData*>& pieces) {
    // The curve is still read after this for its attributes and links, so the recorded deletion
    // has to leave the object itself alive.
    trim_DeleteRecorded(curve);
    bool first = true;
    for (EntData* piece : pieces) {
        EntData::CopyAttributes(curve, piece);
        piece->Flags().SetSelected(0);
        // A piece that cannot be added is deleted here, and the links then go to the first piece
        // that was really added.
        if (!trim_AddRecorded(piece)) {
            delete piece;
            continue;
        }
        if (first) {
            first = false;
            trim_HandOverLinks(curve, piece);
        }
    }
}

}  // namespace

double trim_ReadNumber(const std::string& text) {
    // A fixed C locale makes the point the decimal sign whatever the user's settings are. It is
    // made once and kept for the life of the program.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return 0.0;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    // Text without a leading number gives 0, and so do infinities, NaN and overflows such as
    // 1e999. Trailing text is ignored: "12abc" gives 12.
    return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

const std::vector<Pt3D>& divide_LastMarks() {
    return g_marks;
}

void divide_ParseCount(const std::string& text) {
    const double value = trim_ReadNumber(text);
    // Unreadable text arrives as 0 and ends here too, with a beep and the old count kept.
    if (value < 1.0) {
        beep_Port().win_Beep();
        return;
    }
    // Fractions are dropped and the result is capped before the cast so that it fits 16 bits: 3.9
    // gives 3, 40000 gives 32767. A count of 1 is accepted, but divide_Curve then refuses to
    // divide.
    trim_State().divisionCount = static_cast<int16_t>(std::min(std::trunc(value), 32767.0));
}

bool divide_Curve(EntData* entity, int32_t n) {
    CurveClass* c = curve_Cast(entity);
    if (c == nullptr || n < 2)
        return false;
    const double length = c->Length(0.0, 1.0);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(length >= DIVIDE_MIN_LENGTH))
        return false;
    // One step is cut off the front of what is left, n - 1 times. A curve of length 12 with n 4
    // has step 3; the remainders are 9, 6 and 3, and the last one is the fourth piece.
    const double step = length / n;
    // Every piece is made before the model changes, so that a division that
    // fails part-way leaves the curve as it was.
    std::vector<EntData*> pieces;
    std::vector<Pt3D> marks;
    // Owned by this function until it joins the pieces. The current curve is either the original
    // or this remainder, so the original is never deleted here.
    EntData* rest = nullptr;
    CurveClass* current = c;
    bool failed = false;
    for (int32_t i = 1; i < n; ++i) {
        Pt3D q, start;
        double t = 0.0;
        current->Evaluate(1, 0.0, &start, nullptr);
        if (current->ParamAtLength(step, &q, nullptr, &t) == 0) {
            failed = true;
            break;
        }
        // A closed curve needs its start point as a second cut, since one cut would leave it in
        // one piece.
        std::vector<Pt3D> at = Closed(*current) ? std::vector<Pt3D>{start, q} : std::vector<Pt3D>{q};
        std::vector<EntData*> split = Split(*current, at);
        // Anything but two parts makes it impossible to tell piece from remainder, so they are all
        // deleted and the division is given up.
        if (split.size() != 2) {
            for (EntData* e : split)
                delete e;
            failed = true;
            break;
        }
        pieces.push_back(split[0]);
        // The limit applies to the marks alone; the cutting goes on beyond it.
        if (marks.size() < DIVIDE_MAX_MARKS) {
            Pt3D end;
            if (CurveClass* pc = curve_Cast(split[0]); pc != nullptr && pc->Evaluate(1, 1.0, &end, nullptr))
                marks.push_back(end);
        }
        // The old remainder can go only now, because the split just made was taken from it.
        delete rest;
        rest = split[1];
        current = curve_Cast(rest);
        if (current == nullptr) {
            failed = true;
            break;
        }
    }
    // The original has not been touched up to this point, so deleting the new pieces undoes
    // everything.
    if (failed || rest == nullptr) {
        for (EntData* e : pieces)
            delete e;
        delete rest;
        return false;
    }
    pieces.push_back(rest);
    if (marks.size() < DIVIDE_MAX_MARKS) {
        Pt3D end;
        // The end of the last piece is marked as well, so n pieces give n marks as long as the
        // limit is not reached. It is read before Replace, which may delete a piece.
        if (current->Evaluate(1, 1.0, &end, nullptr))
            marks.push_back(end);
    }
    Replace(entity, pieces);
    g_marks = std::move(marks);
    return true;
}

void divide_Tool() {
    TrimState& s = trim_State();
    const double value = s.divisionCount;
    const uint8_t kind = EDITBAR_WHOLE;
    EditBar_SetValues(1, {IString_Text(TRIM_TEXT_DIVIDE_COUNT)}, &value, &kind);
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
            // The count is parsed when the call is not a live one, so a half-typed number neither
            // beeps nor changes it.
            if (live == 0)
                divide_ParseCount(texts[0]);
            return 0;
        },
        false);
    PickRequest request = CurveRequest();
    while (gLeaveTool == 0) {
        drawtool_Status(1, TRIM_TEXT_DIVIDE_PROMPT);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        const std::vector<EntData*> curves = Selected();
        if (curves.empty())
            continue;
        // All picked curves go into one command, so a single undo takes back the whole division.
        trim_OneCommand(TRIM_TEXT_DIVIDE_UNDO, [&curves, &s] {
            bool changed = false;
            // The call stands to the left of the || on purpose: the other way round, the first
            // success would keep the remaining curves from being divided.
            for (EntData* curve : curves)
                changed = divide_Curve(curve, s.divisionCount) || changed;
            return changed;
        });
        selection_Port().DeselectAll(true);
    }
    // Takes the callback off the edit bar again when the tool is left.
    EditBar_Setup(nullptr, true);
}

bool break_CurveAtPoint(EntData* entity, const Pt3D& click) {
    CurveClass* c = curve_Cast(entity);
    if (c == nullptr)
        return false;
    Pt3D p1;
    // The click need not lie on the curve; the cut is made at the nearest point of it.
    c->ClosestPoint(0, click, &p1, nullptr, nullptr);
    std::vector<Pt3D> at{p1};
    // A full circle has no ends, so it needs a second cut point. That is its start unless the
    // subtype supplies a reference point: number 1 for subtype 2, number 0 for 3 and 7, each read
    // after checking that it exists.
    if (auto* circle = dynamic_cast<CircleClass*>(entity); circle != nullptr && circle->IsFull()) {
        Pt3D p2;
        c->Evaluate(1, 0.0, &p2, nullptr);
        const uint8_t sub = entity->IsSubType();
        if (sub == kCircleCenterPoint && entity->AllocatedPts() > 1)
            p2 = entity->RefPts(1);
        else if ((sub == kCircleDiameter || sub == kCircleThreePoints) && entity->AllocatedPts() > 0)
            p2 = entity->RefPts(0);
        at.push_back(p2);
    } else if (entity->Type() == ENT_ELLIPSE && Closed(*c)) {
        Pt3D p2;
        c->Evaluate(1, 0.0, &p2, nullptr);
        at.push_back(p2);
    }
    std::vector<EntData*> pieces = Split(*c, at);
    // Without pieces the curve stays as it is, and false tells the command that nothing changed.
    if (pieces.empty())
        return false;
    Replace(entity, pieces);
    return true;
}

void break_Tool() {
    // An earlier selection must not count as the pick, because the curve to break is taken from
    // the selection later on.
    selection_Port().DeselectAll(true);
    PickRequest request = CurveRequest();
    while (gLeaveTool == 0) {
        drawtool_Status(1, TRIM_TEXT_BREAK_PROMPT);
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0) {
            drawtool_Status(1, TRIM_TEXT_BREAK_POINT);
            InputEvent record(1, 1);
            record.input_TrackPoints(INPUT_TRACK_MIN);
            const std::vector<EntData*> curves = Selected();
            // Leaving the tool while the point is being asked for, or giving no point, breaks
            // nothing. When several curves are selected just the first is broken.
            if (gLeaveTool == 0 && record.NumPts >= 1 && !curves.empty()) {
                const Pt3D click = record.RefPts(0);
                trim_OneCommand(TRIM_TEXT_DIVIDE_UNDO,
                                [&] { return break_CurveAtPoint(curves.front(), click); });
            }
        }
        // Done after each round, including one without a pick or a point, so that the next starts
        // with nothing selected.
        selection_Port().DeselectAll(true);
    }
}
