// Making assembly solids and the direct moves of Mate and Align (see
// assemblytools.h).
//
// A new assembly is linked and built inside the command that makes it, before
// it reaches the model: the history holders made for it (the fixed solid's,
// and the moving solid's that its build makes) and its links are changes of
// that command, so Undo takes them back with the assembly, and a build that
// fails aborts the command and leaves neither a deleted entity in the model
// list, nor a holder, nor an undo command behind.
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/assembly/assemblytool_steps.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/xform/instances/instances.h"

namespace {

void Free(SolidClass* assembly) {
    link_RemoveAll(assembly, 0, 0);
    selection_Port().ForgetEntity(*assembly);
    delete assembly;
}

// The solid a direct move transforms: a transform instance of A, made and
// recorded in the open command (A hidden), or A itself.
EntData* PrepareMove(SolidClass* a) {
    EntData* moved = nullptr;
    const int16_t forced = a->IsSubType() != INST_SOLID_SUBTYPE ? 1 : 0;
    inst_MakeTransformed(a, &moved, Matrix3D(), true, true, forced);
    if (moved != nullptr && moved != a)
        a->Flags().hiddenState = 1;
    return moved;
}

void Apply(EntData* moved, const Matrix3D& move) {
    moved->Transform(2, move);
    moved->DrawAs(1);
}

bool MovePlanes(EntData* moved, const AsmFacePick& a, const AsmFacePick& b, double offset, bool facing) {
    Pt3D pa, na, pb, nb;
    if (GEI_EvalFaceByIdAt(moved, a.face, a.u, a.v, &pa, &na) == 0 ||
        GEI_EvalFaceByIdAt(b.solid, b.face, b.u, b.v, &pb, &nb) == 0)
        return false;
    Matrix3D move;
    if (!Assembly_PlaneMove(pa, na, pb, nb, Solid_GetCentroid(moved), offset, facing, &move))
        return false;
    Apply(moved, move);
    return true;
}

bool MoveAxes(EntData* moved, const AsmFacePick& a, const AsmFacePick& b) {
    Pt3D ca, axisA, cb, axisB;
    if (GEI_GetFaceCenterAndAxis(moved, a.face, &ca, &axisA, nullptr, nullptr, nullptr) !=
            ASSEMBLY_FACE_AXIAL ||
        GEI_GetFaceCenterAndAxis(b.solid, b.face, &cb, &axisB, nullptr, nullptr, nullptr) !=
            ASSEMBLY_FACE_AXIAL)
        return false;
    Matrix3D move;
    if (!Assembly_AxisMove(ca, axisA, cb, axisB, Solid_GetCentroid(moved), &move))
        return false;
    Apply(moved, move);
    return true;
}

}  // namespace

SolidClass* assemblytool_Create(SolidClass* a, SolidClass* b, const AsmSetup& setup,
                                const std::string& undoName, bool attach) {
    if (a == nullptr || b == nullptr || ModelList == nullptr)
        return nullptr;
    asmtool::Command command(undoName, 0);
    SolidClass* fixed = Solid_GetRootSolid(b, true);
    if (fixed == nullptr)
        return nullptr;
    auto* assembly = new AssemblyClass();
    AssemblyClass::SetKind(*assembly, setup.kind);
    AssemblyClass::SetFirstRef(*assembly, setup.first.id, setup.first.p1, setup.first.p2);
    AssemblyClass::SetSecondRef(*assembly, setup.second.id, setup.second.p1, setup.second.p2);
    AssemblyClass::SetRefMode(*assembly, setup.refMode);
    AssemblyClass::SetOffset(*assembly, setup.offset);
    assembly->data.D6 = setup.cylinderA;
    assembly->data.D7 = setup.cylinderB;
    assembly->Flags().shown = 1;
    link_Add(a, assembly, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
    link_Add(fixed, assembly, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
    // The command is taken back before the assembly goes: it gives the
    // solids their links as they were, with none to the assembly left.
    if (assembly->Update() == 0 || !assembly->Body()) {
        command.Abort();
        Free(assembly);
        return nullptr;
    }
    Ent_CopyAttributes(a, assembly);
    if (!ModelList->Append(assembly)) {
        command.Abort();
        Free(assembly);
        return nullptr;
    }
    assembly->Undo(UNDO_REMOVE, 0);
    asmtool::HideWithUndo(a);
    command.Keep();
    assembly->DrawAs(1);
    if (attach)
        EditBar_SetEntity(assembly);
    return assembly;
}

void assemblytool_MoveMate(const AsmFacePick& a, const AsmFacePick& b, double offset) {
    asmtool::Command command(asmtool::Text(ASMTOOL_TEXT_UNDO_MATE), 0);
    if (EntData* moved = PrepareMove(a.solid)) {
        moved->DrawAs(0);
        MovePlanes(moved, a, b, offset, true);
    }
    command.Keep();
}

void assemblytool_MoveAlign(const AsmFacePick& a, const AsmFacePick& b, double offset) {
    asmtool::Command command(asmtool::Text(ASMTOOL_TEXT_UNDO_ALIGN), 0);
    if (EntData* moved = PrepareMove(a.solid)) {
        moved->DrawAs(0);
        if (!MoveAxes(moved, a, b) && asmtool::FaceKind(moved, a.face) == ASSEMBLY_FACE_PLANE &&
            asmtool::FaceKind(b.solid, b.face) == ASSEMBLY_FACE_PLANE)
            MovePlanes(moved, a, b, offset, false);
    }
    command.Keep();
}
