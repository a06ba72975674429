// The harness's solid commands (see harness_solids.h).
#include "tests/support/harness/harness_solids.h"

#include <sstream>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/math/xform_build.h"
#include "modeling/menus/menu_rows.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// A running total that is never reset; the transforms report the difference between two readings.
int g_builds = 0;
// The program's own stage functions, saved by CountBuilds so that the counting wrappers can call
// on to them.
SolidStages g_stages;

// Every stage answer other than "not mine" is a build.
template <int N>
int16_t Counted(SolidClass& solid) {
    // A plain function pointer carries no state, so the slot number is a template argument and
    // each slot gets its own wrapper. This order must match the one in which CountBuilds fills the
    // table.
    const SolidStage stages[6] = {g_stages.passThrough, g_stages.primitive,     g_stages.profileSolid,
                                  g_stages.feature,     g_stages.historyHolder, g_stages.other};
    // The wrapper fills a slot even where the program had none, so an empty slot has to answer
    // "not mine" here.
    const int16_t r = stages[N] != nullptr ? stages[N](solid) : SOLID_STAGE_NOT_MINE;
    if (r != SOLID_STAGE_NOT_MINE)
        ++g_builds;
    return r;
}

void CountBuilds() {
    // Installing twice would save the wrappers themselves as the program's stages, and Counted
    // would then call itself without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_stages = solid_Stages();
    // Replaces the live table in place, which is why the copy above has to come first.
    solid_Stages() = {&Counted<0>, &Counted<1>, &Counted<2>, &Counted<3>, &Counted<4>, &Counted<5>};
}

void TransformAll(const char* name, const Matrix3D& matrix, const HarnessReport& report) {
    UndoList* history = undo_GetCurrent();
    // When no undo command can be opened, nothing is changed and no count is reported.
    if (history == nullptr || history->InitList(name, 1) == 0)
        return;
    // Taken before the loop so that builds from earlier commands are left out: a total of 5 before
    // and 5 after reports "0".
    const int before = g_builds;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        // Other kinds of entity give null here, and an entity can still be in the list while
        // marked deleted.
        if (solid == nullptr || solid->Flags().deleteState != ENT_LIVE)
            continue;
        // Both undo calls come before Transform, while the solid still has its old points and
        // data.
        solid->Undo(UNDO_PTS, 0);
        solid->Undo(UNDO_MISC_DATA, 0);
        solid->Transform(2, matrix);
    }
    history->CloseList();
    report(HARNESS_REPORT_SOLID_BUILDS, std::to_string(g_builds - before));
}

// Appends the entity to the model as a new entity of the open undo command.
bool AppendNew(EntData* entity) {
    entity->Flags().shown = 1;
    if (!ModelList->Append(entity)) {
        delete entity;
        return false;
    }
    // Recorded only after the append succeeded, so a refused entity leaves no undo record.
    entity->Undo(UNDO_REMOVE, 0);
    return true;
}

// The plate with its hole feature, and the circle with its extrusion.
void MakeDependents() {
    UndoList* history = undo_GetCurrent();
    // InitList comes last in the test, so no undo command is left open when there is no model.
    if (history == nullptr || ModelList == nullptr || history->InitList(HARNESS_DEPENDENTS_UNDO_NAME, 1) == 0)
        return;
    // The point is the middle of the bottom face: the plate spans -5..5 in x and y and -2..0 in z.
    auto* plate = new BlockClass(Pt3D(0, 0, -2), 10, 10, 2);
    if (AppendNew(plate)) {
        auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole->SetDiameter(1.0, false);
        // The link runs from the solid or point depended on to the dependent one; the circle and
        // its cylinder below are linked the same way.
        link_Add(plate, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        std::vector<EntData*> placements;
        for (const Pt3D& p : {Pt3D(-3, -3, 0), Pt3D(0, 2, 0), Pt3D(3, -1, 0)}) {
            auto* placement = new PointClass(p);
            link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
            placements.push_back(placement);
        }
        for (EntData* placement : placements)
            AppendNew(placement);
        // Runs once the plate and all three points are linked, since the hole solid is made from
        // them. The result is the plate less three cylinders, 200 - 3 * pi * 0.25 * 2, about
        // 195.3.
        hole->Update();
        // As the hole tool leaves them: the plate and the hole's placements
        // leave the views, the hole solid stands for the plate.
        if (AppendNew(hole)) {
            // Hidden but not deleted: harness_ReportSolids passes over the plate, while FirstLive
            // can still find it for the scale command.
            plate->Flags().hiddenState = 1;
            for (EntData* placement : placements)
                placement->Flags().hiddenState = 1;
        }
    }
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    circle->Update();
    if (AppendNew(circle)) {
        auto* cylinder = new SolidClass();
        // Subtype 4 is the extrusion the test looks for, and D1 is its height: radius 1 and height
        // 3 give a volume of 3 * pi.
        cylinder->SetSubType(4);
        cylinder->data.D1 = 3.0;
        link_Add(circle, cylinder, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
        cylinder->Update();
        AppendNew(cylinder);
    }
    // Reached after a refused append too, so the command opened above is always closed.
    history->CloseList();
}

// The first live entity of the model the test picks out.
template <typename Pick>
EntData* FirstLive(Pick pick) {
    // Takes the first match in list order and does not look at hiddenState, so hidden entities
    // count. The result is null when nothing matches, which TransformOne accepts.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().deleteState == ENT_LIVE && pick(*entity))
            return entity;
    }
    return nullptr;
}

// The entity changed through its own transform in one undo command, as the
// transform tools change it; reports the rebuilds the change caused.
void TransformOne(EntData* entity, const char* name, const Matrix3D& matrix, const HarnessReport& report) {
    UndoList* history = undo_GetCurrent();
    // The entity is tested before InitList, so a search that found nothing opens no undo command.
    if (entity == nullptr || history == nullptr || history->InitList(name, 1) == 0)
        return;
    const int before = g_builds;
    entity->Undo(UNDO_PTS, 0);
    entity->Undo(UNDO_MISC_DATA, 0);
    entity->Transform(2, matrix);
    history->CloseList();
    // Only the entity's own transform runs inside the count. Solids linked to it are rebuilt
    // later, so the test expects "0" for both edits.
    report(HARNESS_REPORT_SOLID_BUILDS, std::to_string(g_builds - before));
}

}  // namespace

void harness_AddSolidRows(kelMenu* menu, int16_t menuId) {
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_BLOCK, "Solid Block Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_MOVE, "Solid Move Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_TURN, "Solid Turn Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_MIRROR, "Solid Mirror Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_DEPENDENTS, "Solid Dependents Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_SCALE_BASE, "Solid Scale Base Test");
    menu_rows::Literal(menu, menuId, HARNESS_MENU_SOLID_MOVE_PROFILE, "Solid Move Profile Test");
}

bool harness_SolidCommand(int16_t item, const HarnessReport& report) {
    // Called for every row, before any command here can build a solid; after the first call it
    // returns at once.
    CountBuilds();
    switch (item) {
        case HARNESS_MENU_SOLID_BLOCK: {
            UndoList* history = undo_GetCurrent();
            // True means that the row belongs to this file, not that a block was made.
            if (history == nullptr || ModelList == nullptr ||
                history->InitList(HARNESS_SOLID_UNDO_NAME, 1) == 0)
                return true;
            // Spans 0..4, 0..2 and 0..1, as the point is the middle of the bottom face.
            auto* block = new BlockClass(Pt3D(2, 1, 0), 4, 2, 1);
            block->Flags().shown = 1;
            if (!ModelList->Append(block)) {
                delete block;
            } else {
                block->Undo(UNDO_REMOVE, 0);
                // Drawn, as the program's solid tools draw what they make:
                // drawing gives it the screen extents a click pick finds it by.
                block->DrawAs(1);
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
            // The turn takes (x, y) to (y, -x): the moved block at x 10..14, y 0..2 lands at x
            // 0..2, y -14..-10.
            Matrix3D::AxisRotation(&turn, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0);
            TransformAll("Test Turn", turn, report);
            return true;
        }
        case HARNESS_MENU_SOLID_MIRROR: {
            Matrix3D mirror;
            // Negating x takes the turned block from x 0..2 to -2..0. This is the one whole-solid
            // transform for which the test expects rebuilds.
            mirror.Scale(-1, 1, 1);
            mirror.SetType(MATRIX3D_MIRROR);
            TransformAll("Test Mirror", mirror, report);
            return true;
        }
        case HARNESS_MENU_SOLID_DEPENDENTS:
            MakeDependents();
            return true;
        case HARNESS_MENU_SOLID_SCALE_BASE: {
            // Twice the size about the middle of the top face: the top stays at z = 0.
            Matrix3D scale;
            // Scaling about the origin is enough because the middle of the plate's top face lies
            // there: -5..5 becomes -10..10, and z -2..0 becomes -4..0.
            scale.ScaleUniform(2.0);
            scale.SetType(MATRIX3D_SCALE);
            // Subtype 120 is a block; the hole solid has another subtype and is not matched. A
            // block made earlier in the same model would be found before the plate.
            TransformOne(FirstLive([](const EntData& e) {
                             const SolidClass* s = solid_Of(&e);
                             return s != nullptr && s->IsSubType() == 120;
                         }),
                         HARNESS_SCALE_BASE_UNDO_NAME, scale, report);
            return true;
        }
        case HARNESS_MENU_SOLID_MOVE_PROFILE: {
            Matrix3D move;
            move.Translate(10, 0, 0);
            move.SetType(MATRIX3D_TRANSLATION);
            // Moves the circle from x -1..1 to 9..11; the cylinder stays where it was until a
            // regenerate.
            TransformOne(
                FirstLive([](const EntData& e) { return dynamic_cast<const CircleClass*>(&e) != nullptr; }),
                HARNESS_MOVE_PROFILE_UNDO_NAME, move, report);
            return true;
        }
        default:
            return false;
    }
}

void harness_ReportSolids(const HarnessReport& report) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        SolidClass* solid = solid_Of(e->GetEntity());
        if (solid == nullptr || solid->Flags().deleteState != ENT_LIVE || solid->Flags().hiddenState != 0)
            continue;
        // The box starts inside out, the minimum at the far positive limit and the maximum at the
        // far negative one, so that real extents can replace both.
        Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        GEI_GetBodyExtents(solid, 0, &min, &max);
        std::ostringstream line;
        // The default six digits would print the scaled plate's volume of about 1590.5752 as
        // 1590.58, outside the test's tolerance of one part in a million.
        line.precision(12);
        line << static_cast<int>(solid->IsSubType()) << " " << min.x << " " << min.y << " " << min.z << " "
             << max.x << " " << max.y << " " << max.z;
        // A reported volume of -1 means that the measuring call left the value untouched.
        double volume = -1.0;
        GEI_BodyVolume(GEI_GetBody(solid), &volume);
        line << " " << volume;
        report(HARNESS_REPORT_SOLID, line.str());
    }
}
