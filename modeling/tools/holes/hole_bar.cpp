// The hole kinds' edit bars: the loaders that show a hole's values (or the
// hole values without one), and the handlers that store typed values and
// apply them to the hole on the bar as one undo command (see holetools.h).
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/holes/anchor_index.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/holes/holetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/typed_change.h"
#include "modeling/undo/undolist.h"

namespace {

// Points closer than this are one location.
constexpr double kSameLocation = 1e-9;

// Bar labels.
constexpr uint32_t kX = 134, kY = 135, kZ = 136, kDepth = 1218, kSecondDepth = 5944, kDiameter = 378;
constexpr uint32_t kAngle = 1030, kOffset = 1551;
constexpr uint32_t kBoreDepth = 1226, kBoreDiameter = 1225, kSinkDiameter = 1221, kSinkAngle = 1222;
constexpr int kPlainFields = 8, kStepFields = 7;

using Values = std::array<double, EDITBAR_FIELDS>;

Values Read(const EditBarTexts& texts, int count) {
    Values out{};
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        if (std::sscanf(texts[static_cast<size_t>(i)].c_str(), "%lf", &v) == 1)
            out[static_cast<size_t>(i)] = v;
    }
    return out;
}

struct Row {
    uint32_t label;
    double value;
    uint8_t kind;
};

// The offset field shows only while the remembered location mode is the point-entity one.
void Show(std::vector<Row> rows) {
    if (gHoleLocType != HOLE_AT_POINTS)
        rows.pop_back();
    std::vector<std::string> labels;
    std::vector<double> values;
    std::vector<uint8_t> kinds;
    for (const Row& r : rows) {
        labels.push_back(IString_Text(r.label));
        values.push_back(r.value);
        kinds.push_back(r.kind);
    }
    EditBar_SetValues(static_cast<int>(rows.size()), labels, values.data(), kinds.data());
}

bool IsHole(const EntData* entity) {
    return entity != nullptr && soltool_HoleKindOf(entity->IsSubType()) >= 0;
}

// The hole the bar changes: the edited feature while it is a live hole,
// else the bar's own entity.
SolidClass* Target() {
    if (editedFeature != nullptr && editedFeature->Flags().DeleteState() == ENT_LIVE && IsHole(editedFeature))
        return editedFeature;
    SolidClass* attached = soltool_AttachedFeature();
    return IsHole(attached) ? attached : nullptr;
}

// A typed location moves the plain hole to one location there: every anchor
// it had is let go and the location's own anchor found or made, all in the
// command, so the dropped anchors can never bring their locations back.
void Relocate(SolidClass& hole, const Pt3D& at, double u, double v) {
    undo_SavePoints(&hole);
    undo_SaveLinks(&hole);
    kelList anchors;
    link_CollectOfType(&anchors, &hole, 2, SOLTOOL_LINK_ANCHOR);
    for (int32_t i = 0; i < anchors.GetCount(); ++i) {
        auto* anchor = static_cast<EntData*>(anchors.GetAt(i));
        undo_SaveLinks(anchor);
        link_Unlink(anchor, &hole);
    }
    hole.AssignPts(&at, 1);
    hole.data.Feature.u = u;
    hole.data.Feature.v = v;
    AnchorIndex index(&hole);
    index.FindOrMake(&hole, 0, nullptr);
}

struct Relocation {
    bool wanted = false;
    Pt3D at;
    double u = 0.0, v = 0.0;
};

// The hole values the bar handlers store, so that values the kernel refuses
// are not kept for the next hole.
struct HoleValues {
    double depth = gHoleDepth, depth2 = gHoleDepth2, radius = gHoleRadius, angle = gHoleAngle;
    double offset = gHoleOffset, boreDepth = gCounterboreDepth, boreRadius = gCounterboreRadius;
    double sinkRadius = gCountersinkRadius, sinkAngle = gCountersinkAngle;

    void PutBack() const {
        gHoleDepth = depth, gHoleDepth2 = depth2, gHoleRadius = radius, gHoleAngle = angle;
        gHoleOffset = offset, gCounterboreDepth = boreDepth, gCounterboreRadius = boreRadius;
        gCountersinkRadius = sinkRadius, gCountersinkAngle = sinkAngle;
    }
};

// Applies the hole values to the hole as one typed change named undoText
// (typed_change.h); a relocation, which moves the hole's anchors, is one
// command of its own making with the values. Either is taken back, and
// nothing else, when the hole cannot be rebuilt; then the hole values go
// back to those in force too. The bar shows the hole as it then is.
void Reapply(SolidClass& hole, uint32_t undoText, const Relocation& relocation, const HoleValues& inForce) {
    bool refused = false;
    if (!relocation.wanted) {
        SolTypedChange change;
        change.solid = &hole;
        change.undoText = undoText;
        change.write = [](SolidClass& h) { soltool_WriteHoleValues(h, true); };
        refused = soltool_ApplyTypedChange(change) == SolTypedOutcome::kRefused;
    } else {
        hole.DrawAs(4);
        UndoList* history = undo_GetCurrent();
        const bool open = history != nullptr && history->InitList(IString_Text(undoText).c_str(), 1) != 0;
        if (open)
            hole.Undo(UNDO_MISC_DATA, 0);
        soltool_WriteHoleValues(hole, true);
        Relocate(hole, relocation.at, relocation.u, relocation.v);
        bool built = hole.Update() != 0 && hole.Body();
        if (built && hole.Flags().hiddenState != 0)
            built = link_RegenerateDirty(0);
        if (built) {
            if (open)
                history->CloseList();
        } else if (open) {
            history->AbortOpen();
            hole.Flags().SetNeedsRegen(0);
            hole.Update();
        }
        refused = !built;
        hole.DrawAs(1);
    }
    if (refused)
        inForce.PutBack();
    // The bar shows the hole as it now is (a diameter typed shows again as typed).
    if (HoleBarLoader load = soltool_HoleBarLoader(hole.IsSubType()))
        load(&hole);
}

// The typed location as a point of the face the hole sits on (no
// relocation for the location of a hole at one place); false after the
// message when it lies off that face.
bool FindRelocation(SolidClass& hole, const Pt3D& typed, Relocation* out) {
    // The hole's own location moves nothing (the closest point of the body
    // to it lies on the hole's rim, not at it).
    if (hole.NumDefPts() == 1 && (typed - hole.RefPts(0)).Length() <= kSameLocation)
        return true;
    Pt3D closest;
    double u = 0.0, v = 0.0;
    int32_t face = SOLTOOL_ANY_FACE;
    const bool found = GEI_ClosestPoint(&hole, typed, &closest, &u, &v, &face) != 0;
    if (!found || face != hole.RefFace1()) {
        app_MessageBox(1, IString_Text(HOLE_TEXT_OFF_FACE), IString_Text(HOLE_TEXT_OFF_FACE_TITLE));
        // The bar shows where the hole still is.
        soltool_LoadPlainHoleBar(&hole);
        return false;
    }
    out->wanted = true;
    out->at = closest;
    out->u = u;
    out->v = v;
    return true;
}

}  // namespace

void soltool_LoadPlainHoleBar(SolidClass* hole) {
    const bool h = hole != nullptr;
    const Pt3D at = h && hole->HasPoints() ? hole->RefPts(0) : Pt3D();
    Show({{kX, at.x, EDITBAR_POINT_X},
          {kY, at.y, EDITBAR_POINT_X + 1},
          {kZ, at.z, EDITBAR_POINT_X + 2},
          {kDepth, h ? hole->data.D2 : gHoleDepth, EDITBAR_LENGTH},
          {kSecondDepth, h ? hole->data.D9 : gHoleDepth2, EDITBAR_LENGTH},
          {kDiameter, 2 * (h ? hole->data.D1 : gHoleRadius), EDITBAR_LENGTH},
          {kAngle, h ? hole->data.D3 : gHoleAngle, EDITBAR_ANGLE},
          {kOffset, h ? hole->data.D8 : gHoleOffset, EDITBAR_LENGTH}});
}

void soltool_LoadCounterboreBar(SolidClass* hole) {
    const bool h = hole != nullptr;
    Show({{kDepth, h ? hole->data.D2 : gHoleDepth, EDITBAR_LENGTH},
          {kSecondDepth, h ? hole->data.D9 : gHoleDepth2, EDITBAR_LENGTH},
          {kDiameter, 2 * (h ? hole->data.D1 : gHoleRadius), EDITBAR_LENGTH},
          {kAngle, h ? hole->data.D3 : gHoleAngle, EDITBAR_ANGLE},
          {kBoreDepth, h ? hole->data.D5 : gCounterboreDepth, EDITBAR_LENGTH},
          {kBoreDiameter, 2 * (h ? hole->data.D4 : gCounterboreRadius), EDITBAR_LENGTH},
          {kOffset, h ? hole->data.D8 : gHoleOffset, EDITBAR_LENGTH}});
}

void soltool_LoadCountersinkBar(SolidClass* hole) {
    const bool h = hole != nullptr;
    Show({{kDepth, h ? hole->data.D2 : gHoleDepth, EDITBAR_LENGTH},
          {kSecondDepth, h ? hole->data.D9 : gHoleDepth2, EDITBAR_LENGTH},
          {kDiameter, 2 * (h ? hole->data.D1 : gHoleRadius), EDITBAR_LENGTH},
          {kAngle, h ? hole->data.D3 : gHoleAngle, EDITBAR_ANGLE},
          {kSinkDiameter, 2 * (h ? hole->data.D4 : gCountersinkRadius), EDITBAR_LENGTH},
          {kSinkAngle, h ? hole->data.D5 : gCountersinkAngle, EDITBAR_ANGLE},
          {kOffset, h ? hole->data.D8 : gHoleOffset, EDITBAR_LENGTH}});
}

int16_t soltool_PlainHoleBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t field, int16_t live) {
    const Values v = Read(texts, kPlainFields);
    const HoleValues inForce;
    gHoleDepth = std::fabs(v[3]);
    gHoleDepth2 = std::fabs(v[4]);
    gHoleRadius = std::fabs(v[5]) / 2;
    gHoleAngle = v[6];
    gHoleOffset = v[7];
    if (live != 0)
        return 0;
    SolidClass* hole = Target();
    if (hole == nullptr)
        return 0;
    Relocation relocation;
    if (field >= 0 && field <= 2 && !FindRelocation(*hole, Pt3D(v[0], v[1], v[2]), &relocation))
        return 0;
    Reapply(*hole, HOLE_TEXT_CHANGE_PLAIN, relocation, inForce);
    return 0;
}

int16_t soltool_CounterboreBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const Values v = Read(texts, kStepFields);
    const HoleValues inForce;
    gHoleDepth = std::fabs(v[0]);
    gHoleDepth2 = std::fabs(v[1]);
    gHoleRadius = std::fabs(v[2]) / 2;
    gHoleAngle = v[3];
    gCounterboreDepth = std::fabs(v[4]);
    gCounterboreRadius = std::fabs(v[5]) / 2;
    gHoleOffset = std::fabs(v[6]);
    if (live != 0)
        return 0;
    if (SolidClass* hole = Target())
        Reapply(*hole, HOLE_TEXT_CHANGE_COUNTERBORE, {}, inForce);
    return 0;
}

int16_t soltool_CountersinkBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const Values v = Read(texts, kStepFields);
    const HoleValues inForce;
    gHoleDepth = std::fabs(v[0]);
    gHoleDepth2 = std::fabs(v[1]);
    gHoleRadius = std::fabs(v[2]) / 2;
    gHoleAngle = v[3];
    gCountersinkRadius = std::fabs(v[4]) / 2;
    gCountersinkAngle = std::fabs(v[5]);
    gHoleOffset = std::fabs(v[6]);
    if (live != 0)
        return 0;
    if (SolidClass* hole = Target())
        Reapply(*hole, HOLE_TEXT_CHANGE_COUNTERSINK, {}, inForce);
    return 0;
}

HoleBarLoader soltool_HoleBarLoader(uint8_t subType) {
    switch (subType) {
        case HOLE_SUB_PLAIN:
            return soltool_LoadPlainHoleBar;
        case HOLE_SUB_COUNTERBORE:
            return soltool_LoadCounterboreBar;
        case HOLE_SUB_COUNTERSINK:
            return soltool_LoadCountersinkBar;
        default:
            return nullptr;
    }
}

EditBarCallback soltool_HoleBarHandler(uint8_t subType) {
    switch (subType) {
        case HOLE_SUB_PLAIN:
            return soltool_PlainHoleBarHandler;
        case HOLE_SUB_COUNTERBORE:
            return soltool_CounterboreBarHandler;
        case HOLE_SUB_COUNTERSINK:
            return soltool_CountersinkBarHandler;
        default:
            return {};
    }
}
