// Simplify (see simplify.h).
#include "modeling/selcmds/simplify.h"

#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/undolist.h"

namespace {

// Replaces each selected curve or body by a simpler equivalent where one is found, then reports
// the counts. simp_SimplifyCommand gathers the selected entities, opens one undo command and sends
// each to SimplifyCurve or SimplifyBody by its category. Both add to the same SimplifyTotals and
// hand a successful result to Replace, which swaps it into the model; simp_Report turns the totals
// into text once the command is closed.
constexpr uint32_t kTextSimplify = 4980;
constexpr uint32_t kTextCaption = 4743;
constexpr uint32_t kTextExamined = 4981;   // "Examined"
constexpr uint32_t kTextCurves = 4982;     // "curves"
constexpr uint32_t kTextReplaced = 4983;   // "Replaced"
constexpr uint32_t kTextOfThem = 4984;     // "of them"
constexpr uint32_t kTextFaces = 4985;      // "faces"
constexpr uint32_t kTextSplineOf = 4986;   // "spline faces, converted"
constexpr uint32_t kTextConverted = 4987;  // "of them"
constexpr double kTolerance = 0.001;
constexpr double kNoLength = 1e-7;
constexpr char kReturn = '\r';

// The replacement goes into the model list in the old entity's place in the
// link graph; the old one is hidden (a curve) or deleted (a body). Recorded
// before each change, so one Undo gives the old entity back with its links.
void Replace(EntData* old, EntData* replacement, int32_t oldState) {
    ModelList->Append(replacement);
    replacement->Undo(UNDO_REMOVE, 0);
    undo_SaveReplace(old, replacement);
    link_ReplaceEntity(old, replacement);
    old->DrawAs(0);
    // A result of 0 leaves the state change to this code, so the old entity is marked deleted or
    // hidden by hand; with any other result the flags are not touched here.
    if (old->Undo(UNDO_FLAG, oldState) == 0) {
        if (oldState == UNDO_FLAG_DELETE)
            old->Flags().SetDeleteState(ENT_DELETED);
        else
            old->Flags().hiddenState = 1;
    }
    // The command picks entities by this byte without testing visibility, so a hidden original
    // left selected would be examined again by the next Simplify.
    old->Flags().selected = 0;
    replacement->DrawAs(1);
}

void SimplifyCurve(EntData* e, SimplifyTotals* t) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr)
        return;
    ++t->curvesExamined;
    EntData* replacement = nullptr;
    // A curve no longer than kNoLength collapses to a point at its parameter 0. An entity that is
    // already a point takes the first branch, or it would be replaced by a new point each time.
    if (curve->Length(0.0, 1.0) > kNoLength || curve->Type() == ENT_POINT) {
        if (curve_Simplify(curve, &replacement, kTolerance) != 1)
            replacement = nullptr;
    } else {
        Pt3D at;
        curve->Evaluate(0, 0.0, &at, nullptr);
        auto* point = new PointClass(at);
        EntData::CopyAttributes(curve, point);
        replacement = point;
    }
    if (replacement == nullptr)
        return;
    ++t->curvesReplaced;
    Replace(e, replacement, UNDO_FLAG_HIDE);
}

void SimplifyBody(EntData* e, SimplifyTotals* t) {
    // The simplifier works on a copy, so the original stays as it was until Replace runs.
    EntData* copy = e->Clone(Matrix3D());
    if (copy == nullptr)
        return;
    SimplifyFaces f;
    const bool ran = selcmd_Services().SimplifyBody(*copy, &f);
    // Success means fewer spline faces than before. Otherwise the copy is dropped and the counts
    // from before are added to both sides, so that the body adds to the faces examined but nothing
    // to those converted.
    if (!ran || f.splineAfter >= f.splineBefore) {
        t->faces.splineBefore += f.splineBefore;
        t->faces.analyticBefore += f.analyticBefore;
        t->faces.splineAfter += f.splineBefore;
        t->faces.analyticAfter += f.analyticBefore;
        delete copy;
        return;
    }
    t->faces.splineBefore += f.splineBefore;
    t->faces.analyticBefore += f.analyticBefore;
    t->faces.splineAfter += f.splineAfter;
    t->faces.analyticAfter += f.analyticAfter;
    Replace(e, copy, UNDO_FLAG_DELETE);
}

}  // namespace

std::string simp_Report(const SimplifyTotals& t) {
    SelCmdServices& s = selcmd_Services();
    std::string report;
    const int32_t facesBefore = t.faces.splineBefore + t.faces.analyticBefore;
    // With 6 spline and 4 analytic faces before and 2 spline faces after, the report gives 10
    // examined, 6 spline and 6 - 2 = 4 converted. Bodies for which the service filled in no counts
    // add no faces, and then this part is left out.
    if (facesBefore > 0)
        report += s.Text(kTextExamined) + " " + std::to_string(facesBefore) + " " + s.Text(kTextFaces) + "." +
                  kReturn + s.Text(kTextReplaced) + " " + std::to_string(t.faces.splineBefore) + " " +
                  s.Text(kTextSplineOf) + " " + std::to_string(t.faces.splineBefore - t.faces.splineAfter) +
                  " " + s.Text(kTextConverted) + ".";
    if (t.curvesExamined > 0)
        report += (report.empty() ? std::string() : std::string(1, kReturn)) + s.Text(kTextExamined) + " " +
                  std::to_string(t.curvesExamined) + " " + s.Text(kTextCurves) + kReturn +
                  s.Text(kTextReplaced) + " " + std::to_string(t.curvesReplaced) + " " + s.Text(kTextOfThem) +
                  ".";
    return report;
}

void simp_SimplifyCommand(SimplifyTotals* totals) {
    SelCmdServices& s = selcmd_Services();
    SimplifyTotals t;
    if (ModelList != nullptr) {
        // The selection is taken first: the replacements appended to the
        // model list are not examined again.
        std::vector<EntData*> selected;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().selected != 0)
                selected.push_back(e->GetEntity());
        UndoList* history = undo_GetCurrent();
        // Without a current undo list the entities are still simplified, only not grouped into a
        // command.
        if (history != nullptr)
            history->InitList(s.Text(kTextSimplify).c_str(), 1);
        for (EntData* e : selected) {
            const int32_t category = e->Category();
            if (category == 1)
                SimplifyCurve(e, &t);
            else if (category == ENT_SOLID || category == ENT_ASURF)
                SimplifyBody(e, &t);
        }
        if (history != nullptr)
            history->CloseList();
    }
    // The caller's totals are written even without a model list, and are then all zero.
    if (totals != nullptr)
        *totals = t;
    const std::string report = simp_Report(t);
    if (!report.empty())
        s.Inform(report, s.Text(kTextCaption));
}
