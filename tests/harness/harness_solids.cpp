// The harness's solid commands (see harness_solids.h).
#include "tests/harness/harness_solids.h"

#include <sstream>

#include "modeling/acis/acisgei_measure.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/math/xform_build.h"
#include "modeling/menus/menu_rows.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// A running total that is never set back, so a caller that wants the builds of one step takes the
// difference of two readings.
int g_builds = 0;
// The stages found at installation, which the counting wrappers call on to.
SolidStages g_stages;

// Every stage answer other than "not mine" is a build.
template <int N>
int16_t Counted(SolidClass& solid) {
    // N picks a stage by position, so this order must agree with the order of the wrappers in
    // CountBuilds.
    const SolidStage stages[6] = {g_stages.passThrough, g_stages.primitive,     g_stages.profileSolid,
                                  g_stages.feature,     g_stages.historyHolder, g_stages.other};
    // The wrappers fill all six slots, even one that was empty before; such a slot must still
    // answer "not mine".
    const int16_t r = stages[N] != nullptr ? stages[N](solid) : SOLID_STAGE_NOT_MINE;
    if (r != SOLID_STAGE_NOT_MINE)
        ++g_builds;
    return r;
}

void CountBuilds() {
    static bool installed = false;
    if (installed)
        return;
    // A second pass would save the wrappers as the stages to call, and Counted would then call
    // itself without end. For the same reason the old table is copied before it is overwritten.
    installed = true;
    g_stages = solid_Stages();
    solid_Stages() = {&Counted<0>, &Counted<1>, &Counted<2>, &Counted<3>, &Counted<4>, &Counted<5>};
}

// Without an undo history, or when the command does not open, nothing moves and no count is
// reported.
void TransformAll(const char* name, const Matrix3D& matrix, const HarnessReport& report) {
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || history->InitList(name, 1) == 0)
        return;
    const int before = g_builds;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        if (solid == nullptr || solid->Flags().deleteState != ENT_LIVE)
            continue;
        // Both undo records are made before the transform changes the solid.
        solid->Undo(UNDO_PTS, 0);
        solid->Undo(UNDO_MISC_DATA, 0);
        solid->Transform(2, matrix);
    }
    history->CloseList();
    report(HARNESS_REPORT_SOLID_BUILDS, std::to_string(g_builds - before));
}

}  // namespace

void harness_AddSolidRows(kelMenu* menu, int16_t menuId) {
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_BLOCK, "Solid Block Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_MOVE, "Solid Move Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_TURN, "Solid Turn Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_MIRROR, "Solid Mirror Test");
}

// True means the row belongs to the harness, even when the command could do nothing.
bool harness_SolidCommand(int16_t item, const HarnessReport& report) {
    CountBuilds();
    switch (item) {
        case HARNESS_MENU_SOLID_BLOCK: {
            UndoList* history = undo_GetCurrent();
            if (history == nullptr || ModelList == nullptr ||
                history->InitList(HARNESS_SOLID_UNDO_NAME, 1) == 0)
                return true;
            auto* block = new BlockClass(Pt3D(2, 1, 0), 4, 2, 1);
            block->Flags().shown = 1;
            // A refused block still belongs to this code and is freed; the command is closed
            // either way.
            if (!ModelList->Append(block)) {
                delete block;
            } else {
                block->Undo(UNDO_REMOVE, 0);
            }
            history->CloseList();
            return true;
        }
        case HARNESS_MENU_SOLID_MOVE: {
            Matrix3D move;
            move.Translate(10, 0, 0);
            move.SetType(MATRIX3D_TRANSLATION);
            TransformAll("Test Move", move, report);
            return true;
        }
        case HARNESS_MENU_SOLID_TURN: {
            Matrix3D turn;
            // The 90 degrees turn clockwise seen from +Z: a block at x 10..14, y 0..2 lands at x
            // 0..2, y -14..-10.
            Matrix3D::AxisRotation(&turn, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0);
            TransformAll("Test Turn", turn, report);
            return true;
        }
        case HARNESS_MENU_SOLID_MIRROR: {
            Matrix3D mirror;
            // Only x changes sign, so x 0..2 becomes -2..0.
            mirror.Scale(-1, 1, 1);
            mirror.SetType(MATRIX3D_MIRROR);
            TransformAll("Test Mirror", mirror, report);
            return true;
        }
        default:
            return false;
    }
}

// Hidden solids are left out here, although TransformAll does transform them.
void harness_ReportSolids(const HarnessReport& report) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        if (solid == nullptr || solid->Flags().deleteState != ENT_LIVE || solid->Flags().hiddenState != 0)
            continue;
        // The box starts inside out, holding no point.
        Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        GEI_GetBodyExtents(solid, 0, &min, &max);
        std::ostringstream line;
        // The default six digits would print 1234.5678 as 1234.57.
        line.precision(12);
        // Without the cast a byte-sized subtype would print as a character, 120 as "x".
        line << static_cast<int>(solid->IsSubType()) << " " << min.x << " " << min.y << " " << min.z << " "
             << max.x << " " << max.y << " " << max.z;
        report(HARNESS_REPORT_SOLID, line.str());
    }
}
