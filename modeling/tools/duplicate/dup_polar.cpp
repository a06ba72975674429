// The Polar, Cylindrical and Spherical duplicate tools (see dup_polar.h).
#include "modeling/tools/duplicate/dup_polar.h"

#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/tools/duplicate/dup_run.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_apply.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

constexpr int32_t kNewEntityFlags = 18;
// Value of gLeaveTool when a click on the bar ended the tool. StartTool then reads the bar for the
// option clicked.
constexpr uint8_t kBarEndedTool = 2;
constexpr int16_t kLastFrame = 5;
constexpr uint32_t kFlagsModal = 1;
constexpr double kPi = 3.14159265358979323846;

// The list's entities hidden as first-step copies.
void HideAll(const kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        dup_HideIntermediate(static_cast<EntData*>(list.GetAt(i)));
}

// Copies only the list: the new one holds the same entity pointers.
kelList Copy(const kelList& list) {
    kelList out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.Add(list.GetAt(i));
    return out;
}

// Copies the list by the first matrix into a hidden intermediate and that by
// the second; false when a step failed (its command is gone then).
bool TwoSteps(kelList* source, const Matrix3D& first, const Matrix3D& second, int16_t instance) {
    // The result lies where Matrix3D_Multiply(first, second) would put it, which is why the
    // callers test that product, in the same order, for positions already used. The intermediate
    // copies are hidden only when both steps worked.
    kelList intermediate;
    if (xform_Apply(source, first, 1, instance, &intermediate) == 0)
        return false;
    kelList shown;
    const bool ok = xform_Apply(&intermediate, second, 1, instance, &shown) != 0;
    if (ok)
        HideAll(intermediate);
    return ok;
}

// Where the placement of xform_PolarPlaceCopies carries the reference point to, less the point.
Pt3D PlacementOffset(const Pt3D& centre, double angle, const Pt3D& reference, double distance) {
    // Moves the reference point along the line from the centre, turns it about the centre, and
    // keeps only the difference, so a copy placed with it moves without turning. With the centre
    // at the origin, reference (2,0,0), distance 0 and 90 degrees about Z, the point lands on
    // (0,2,0) and the offset is (-2,2,0).
    Matrix3D a;
    xform_AppendOffsetAlong(&a, centre, reference, distance);
    const Matrix3D q = dup_Rotation(centre, dup_PlaneNormal(), angle);
    const Matrix3D m = Matrix3D_Multiply(a, q);
    Pt3D p;
    Matrix3D_TransformPoint(&p, reference, m);
    return p - reference;
}

// The tool's end: the Select tool current and the user's plane back.
void EndTool(DupReferencePlane* plane) {
    tool_ResetToSelect();
    xform_RestoreReferencePlane(plane);
}

// The start shared by the three tools: the bar, the targets and the prompt.
// False when the tool is to end (after reading a bar click).
bool StartTool(uint32_t pickText, int16_t* option) {
    // A tool already told to leave skips the target pick but still passes through the prompt to
    // the check below. option may be null, as for the spherical tool, which has no frame choice.
    if (gLeaveTool == 0 && !xform_PrepareTargets(IString_Text(pickText))) {
        if (gLeaveTool == kBarEndedTool)
            dup_ReadBar(option, kLastFrame);
        return false;
    }
    dup_Prompt(DUP_TEXT_PATTERN_PROMPT);
    if (gLeaveTool != 0) {
        if (gLeaveTool == kBarEndedTool)
            dup_ReadBar(option, kLastFrame);
        return false;
    }
    // Done last, so gXForm.targets is gathered only for a run that goes on.
    xform_CollectTargets();
    return true;
}

void CloseBar() {
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

// The centre of the entities' world box (the origin for none).
Pt3D ListCentre(const kelList& list) {
    // The middle of the common box, not the mean of the centres: boxes from 0 to 2 and from 6 to
    // 10 along X give 5, not 4.5. Null entries and those without extents are left out.
    bool any = false;
    Pt3D lo;
    Pt3D hi;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list.GetAt(i));
        if (e == nullptr || !EntData::EnsureExtents(e))
            continue;
        const ExtentsCache* box = e->Extents();
        if (ExtentsCache::IsEmpty(box->worldMin))
            continue;
        // The first usable box sets both corners. Starting from some fixed point instead would
        // stretch the box to include that point.
        if (!any) {
            lo = box->worldMin;
            hi = box->worldMax;
            any = true;
            continue;
        }
        lo = Pt3D(std::min(lo.x, box->worldMin.x), std::min(lo.y, box->worldMin.y),
                  std::min(lo.z, box->worldMin.z));
        hi = Pt3D(std::max(hi.x, box->worldMax.x), std::max(hi.y, box->worldMax.y),
                  std::max(hi.z, box->worldMax.z));
    }
    return any ? (lo + hi) * 0.5 : Pt3D(0, 0, 0);
}

// Turns a bare length into the vector dup_ConfirmRun takes, for runs whose moves have no single
// direction.
Pt3D AlongX(double length) {
    return Pt3D(length, 0, 0);
}

}  // namespace

// Ring number ring has a radius of ring spacings, so its arc measured in spacings is 2 * pi * ring
// * angle / 360 and the spacing itself drops out. A full turn gives 6 copies at 60 degrees on ring
// 1 and 12 at 30 degrees on ring 2.
uint32_t xform_GridRingCount(double totalAngle, uint32_t ring, double* step) {
    auto k = static_cast<int64_t>(std::floor(2.0 * kPi * totalAngle / 360.0 * ring));
    k = std::abs(k);
    const bool full = std::abs(std::trunc(totalAngle)) >= 360.0;
    // An open arc has a copy at each end, one more than its gaps, while on a full turn the last
    // position would fall on the first. For 180 degrees on ring 2 the 6 gaps give 7 copies, 30
    // degrees apart.
    if (!full)
        ++k;
    // Ring 0 has no arc, yet the centre still takes one copy. The step for a single copy on an
    // open arc is 0, which avoids dividing by k - 1 = 0.
    k = std::max<int64_t>(k, 1);
    if (step != nullptr)
        *step = full ? totalAngle / static_cast<double>(k)
                     : (k > 1 ? totalAngle / static_cast<double>(k - 1) : 0.0);
    return static_cast<uint32_t>(std::min<int64_t>(k, UINT32_MAX));
}

int16_t xform_PolarPlaceCopies(kelList* entities, const Pt3D& centre, double angle, const Pt3D& reference,
                               int16_t instance, double ringDistance) {
    if (entities == nullptr)
        return 1;
    // One translation serves the whole list, so the targets keep their places relative to each
    // other and their orientation.
    const Matrix3D t = dup_Translation(PlacementOffset(centre, angle, reference, ringDistance));
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities->GetAt(i));
        if (e == nullptr)
            break;
        EntData* copy = nullptr;
        if (instance != 0) {
            if (inst_MakeInstance(e, &copy, t) == 0)
                copy = nullptr;
        } else {
            copy = e->Clone(t);
        }
        // An entity that gives no copy of its own is passed over and doesn't fail the run.
        if (copy == nullptr || copy == e)
            continue;
        // A copy the model refuses is still owned here, so it is deleted, and 0 tells the caller
        // to fail the run.
        if (ModelList == nullptr || !ModelList->Append(copy)) {
            delete copy;
            return 0;
        }
        if (InstanceCarrier* carrier = inst_Carrier(e))
            carrier->PassRenderProps(*copy, 15);
        xform_Services().CopyBomAttributes(*e, *copy);
        if (gSelect != nullptr) {
            // The selection passes from the original to its copy, so that the copies end up
            // selected.
            gSelect->DeselectEntity(e, 1, true, false);
            gSelect->Select(copy, false, 1, false);
        }
        copy->DrawAs(1);
        copy->Undo(UNDO_REMOVE, kNewEntityFlags);
    }
    return 1;
}

int16_t xform_PolarDuplicate(const PolarPattern& given) {
    PolarPattern p = given;
    p.numCopies = dup_Count(p.numCopies);
    p.numRings = dup_Count(p.numRings);
    if (gXForm.targets.GetCount() == 0)
        return 0;
    // The count and the longest move, asked about once for the run.
    uint64_t positions = 0;
    // In the grid each ring has its own count, so three rings over a full turn make 1 + 6 + 12 =
    // 19.
    for (uint32_t i = 0; i < p.numRings; ++i)
        positions += p.doGrid ? xform_GridRingCount(p.totalAngle, i, nullptr) : p.numCopies;
    // In the plain array the first position is the original, which isn't copied: 6 positions on 2
    // rings make 11 copies. The grid subtracts nothing, since the originals are hidden and the
    // centre gets a copy.
    if (!p.doGrid)
        --positions;
    // Distance of the outermost ring from the centre. No copy moves farther than the diameter at
    // that radius, hence twice the value below.
    const double reach = (p.reference - p.centre).Length() + (p.numRings - 1.0) * std::abs(p.spacing);
    if (!dup_ConfirmRun(positions * static_cast<uint64_t>(gXForm.targets.GetCount()), AlongX(2.0 * reach),
                        gXForm.targets))
        return 0;

    // Created only after the user has agreed, so a declined run opens no command.
    DupRun run(IString_Text(DUP_TEXT_POLAR_UNDO));
    const Pt3D axis = dup_PlaneNormal();
    kelList work = Copy(gXForm.targets);
    DupPositions seen;
    // The identity stands for the place already taken, so a position that comes back to it is
    // skipped. With a step of 90 degrees and 5 copies the fifth, at 360 degrees, would lie on the
    // original.
    seen.Add(Matrix3D());
    if (p.doGrid) {
        // The grid is built around the centre: the targets are copied so that their reference
        // point lies there, the originals are hidden through undo records, and the copies become
        // the source for all rings.
        kelList grid;
        if (xform_Apply(&work, dup_Translation(p.centre - p.reference), 1, p.assocDups ? 1 : 0, &grid) == 0)
            return 0;
        for (int32_t i = 0; i < work.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(work.GetAt(i));
            if (e != nullptr)
                e->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        }
        work = Copy(grid);
    }
    // After the move to the centre, the reference point of the grid's source is the centre itself.
    const Pt3D reference = p.doGrid ? p.centre : p.reference;
    const int16_t instance = p.assocDups ? 1 : 0;
    for (uint32_t i = 0; i < p.numRings; ++i) {
        Pt3D ringOffset(0, 0, 0);
        if (i > 0) {
            // In the grid the reference lies on the centre and gives no direction, so the rings
            // step out along the plane's X axis. Otherwise they follow the line from the centre to
            // the reference.
            if (p.doGrid) {
                Pt3D_WithLength(&ringOffset, dup_PlaneXAxis(), i * p.spacing);
            } else {
                xform_OffsetAlong(&ringOffset, p.centre, p.reference, i * p.spacing);
            }
        }
        const Matrix3D ring = dup_Translation(ringOffset);
        uint32_t count = p.numCopies;
        double step = p.angleStep;
        if (p.doGrid)
            count = xform_GridRingCount(p.totalAngle, i, &step);
        for (uint32_t j = 0; j < count; ++j) {
            if (!p.doGrid && i == 0 && j == 0)
                continue;
            const double angle = j * step;
            if (p.rotateDups) {
                const Matrix3D turn = dup_Rotation(p.centre, axis, angle);
                // Ring offset first, turn second: the turn about the centre then swings the
                // shifted copy round its ring. In the other order every copy of a ring would be
                // shifted the same way.
                const Matrix3D whole = i > 0 ? Matrix3D_Multiply(ring, turn) : turn;
                if (!seen.Add(whole))
                    continue;
                // Ring 0 has no offset, so a single turn does and no hidden intermediate is
                // needed.
                const bool ok = i > 0 ? TwoSteps(&work, ring, turn, instance)
                                      : xform_Apply(&work, turn, 1, instance, nullptr) != 0;
                if (!ok) {
                    run.Fail();
                    return 0;
                }
            } else {
                const Pt3D centre = p.doGrid ? reference : p.centre;
                const Pt3D offset = PlacementOffset(centre, angle, reference, i * p.spacing);
                // Unturned copies differ only in their offset, so the translation alone tells
                // whether a position is taken.
                if (!seen.Add(dup_Translation(offset)))
                    continue;
                if (xform_PolarPlaceCopies(&work, centre, angle, reference, instance, i * p.spacing) == 0) {
                    run.Fail();
                    return 0;
                }
            }
        }
    }
    run.Finish();
    return 1;
}

int16_t xform_CylindricalDuplicate(const CylindricalPattern& given) {
    CylindricalPattern p = given;
    p.numCopies = dup_Count(p.numCopies);
    p.numRings = dup_Count(p.numRings);
    if (gXForm.targets.GetCount() == 0)
        return 0;
    // Widened before the multiplication, so that two large counts can't wrap in 32 bits. The one
    // taken off is the original.
    const uint64_t positions = static_cast<uint64_t>(p.numCopies) * p.numRings - 1;
    Pt3D axis = dup_PlaneNormal();
    axis.Normalize();
    // The move asked about is the rise from the first ring to the last along the axis; the turns
    // aren't counted in it.
    if (!dup_ConfirmRun(positions * static_cast<uint64_t>(gXForm.targets.GetCount()),
                        axis * ((p.numRings - 1.0) * p.spacing), gXForm.targets))
        return 0;
    DupRun run(IString_Text(DUP_TEXT_CYLINDRICAL_UNDO));
    DupPositions seen;
    seen.Add(Matrix3D());
    const int16_t instance = p.assocDups ? 1 : 0;
    for (uint32_t i = 0; i < p.numRings; ++i) {
        Pt3D along;
        Pt3D_WithLength(&along, axis, i * p.spacing);
        const Matrix3D ring = i > 0 ? dup_Translation(along) : Matrix3D();
        for (uint32_t j = 0; j < p.numCopies; ++j) {
            if (i == 0 && j == 0)
                continue;
            // The grid staggers the rings, shifting every odd one by half a step: with 60 degrees
            // ring 1 starts at 30 and ring 2 at 0 again. Without it each ring is turned further by
            // turnAngle: with a step of 60 and a turnAngle of 10, ring 2 has its second copy at 60
            // + 20 = 80.
            const double angle =
                p.doGrid ? j * p.angleStep + (i % 2) * p.angleStep / 2.0 : j * p.angleStep + i * p.turnAngle;
            const Matrix3D turn = dup_Rotation(p.centre, axis, angle);
            // Turn and rise share one axis, so their order doesn't change where a copy lands. The
            // product is still formed in the order TwoSteps applies them.
            if (!seen.Add(Matrix3D_Multiply(turn, ring)))
                continue;
            if (!TwoSteps(&gXForm.targets, turn, ring, instance)) {
                run.Fail();
                return 0;
            }
        }
    }
    run.Finish();
    return 1;
}

int16_t xform_SphericalDuplicate(const SphericalPattern& given) {
    SphericalPattern p = given;
    p.verCopies = dup_Count(p.verCopies);
    p.horCopies = dup_Count(p.horCopies);
    Pt3D normal;
    // Refuses three points on one line before the user is asked or a command is opened. The normal
    // found here is the axis of the steps along the meridian.
    if (!xform_PlaneNormal3Points(p.centre, p.reference, p.meridian, &normal))
        return 0;
    if (gXForm.targets.GetCount() == 0)
        return 0;
    const uint64_t positions = static_cast<uint64_t>(p.verCopies) * p.horCopies - 1;
    // No point moves farther than the diameter of its sphere, so twice the larger of the two radii
    // is used as the longest move.
    const double reach = 2.0 * std::max((p.reference - p.centre).Length(), (p.meridian - p.centre).Length());
    if (!dup_ConfirmRun(positions * static_cast<uint64_t>(gXForm.targets.GetCount()), AlongX(reach),
                        gXForm.targets))
        return 0;
    DupRun run(IString_Text(DUP_TEXT_SPHERICAL_UNDO));
    // Positions by the spot they carry the targets' centre to: at a pole
    // every turn about the polar axis lands on the same spot.
    const Pt3D spot = ListCentre(gXForm.targets);
    DupPositions seen;
    seen.AddPoint(spot);
    const Pt3D polar = p.reference - p.centre;
    const int16_t instance = p.assocDups ? 1 : 0;
    for (uint32_t i = 0; i < p.verCopies; ++i) {
        // Each i tilts the targets away from the polar axis by verStep within the meridian plane.
        // The inner loop then carries that tilted position round the polar axis.
        const Matrix3D meridian = i > 0 ? dup_Rotation(p.centre, normal, i * p.verStep) : Matrix3D();
        for (uint32_t j = 0; j < p.horCopies; ++j) {
            if (i == 0 && j == 0)
                continue;
            const Matrix3D around = dup_Rotation(p.centre, polar, j * p.horStep);
            Pt3D landed;
            Matrix3D_TransformPoint(&landed, spot, Matrix3D_Multiply(meridian, around));
            // Only the spot counts here, not the orientation. With the targets' centre on the
            // polar axis, all of row 0 lands on that spot and is skipped, while a row tilted by 90
            // degrees with a horStep of 90 gives four separate spots.
            if (!seen.AddPoint(landed))
                continue;
            if (!TwoSteps(&gXForm.targets, meridian, around, instance)) {
                run.Fail();
                return 0;
            }
        }
    }
    run.Finish();
    return 1;
}

int16_t xform_PolarDuplicateValues(const PolarDupValues& values) {
    // Faces mode takes the same values but makes one face pattern, without going through
    // gXForm.targets.
    if (gXForm.facesActive)
        return dup_FacePattern(IString_Text(DUP_TEXT_POLAR_UNDO), xform_PolarPattern(values)) ? 1 : 0;
    PolarPattern p;
    p.numCopies = values.numCopies;
    // The dialog's angle is either the total or the step, as angleAsTotal says. Both forms are
    // filled in because the plain array uses the step and the grid uses the total.
    p.angleStep = dup_AngleStep(values.angle, values.angleAsTotal, values.numCopies);
    p.totalAngle = dup_TotalAngle(values.angle, values.angleAsTotal, values.numCopies);
    p.rotateDups = values.rotateDups;
    p.assocDups = values.assocDups;
    p.centre = values.rotCenter;
    p.reference = values.rotRef;
    p.numRings = values.numRings;
    p.spacing = values.spacing;
    p.doGrid = values.doGrid;
    return xform_PolarDuplicate(p);
}

int16_t xform_CylindricalDuplicateValues(const CylindricalDupValues& values) {
    if (gXForm.facesActive)
        return dup_FacePattern(IString_Text(DUP_TEXT_CYLINDRICAL_UNDO), xform_CylindricalPattern(values)) ? 1
                                                                                                          : 0;
    CylindricalPattern p;
    p.numCopies = values.numCopies;
    // The step is worked out from the count as dup_Count gives it, the same one
    // xform_CylindricalDuplicate will loop over, so that a total angle is divided to match.
    p.angleStep = dup_AngleStep(values.angle, values.angleAsTotal, dup_Count(values.numCopies));
    p.assocDups = values.assocDups;
    p.centre = values.rotCenter;
    p.numRings = values.numRings;
    p.spacing = values.spacing;
    p.doGrid = values.doGrid;
    p.turnAngle = values.turnAngle;
    return xform_CylindricalDuplicate(p);
}

int16_t xform_SphericalDuplicateValues(const SphericalDupValues& values) {
    if (gXForm.facesActive) {
        // The face pattern doesn't pass through xform_SphericalDuplicate, so its test for three
        // points on one line is made here. The normal isn't needed, hence the null.
        if (!xform_PlaneNormal3Points(values.rotCenter, values.rotRef, values.rotMer, nullptr))
            return 0;
        return dup_FacePattern(IString_Text(DUP_TEXT_SPHERICAL_UNDO), xform_SphericalPattern(values)) ? 1 : 0;
    }
    SphericalPattern p;
    p.verCopies = values.verNumCopies;
    p.verStep = dup_AngleStep(values.verAngle, values.verAngleAsTotal, dup_Count(values.verNumCopies));
    p.horCopies = values.horNumCopies;
    p.horStep = dup_AngleStep(values.horAngle, values.horAngleAsTotal, dup_Count(values.horNumCopies));
    p.assocDups = values.assocDups;
    p.centre = values.rotCenter;
    p.reference = values.rotRef;
    p.meridian = values.rotMer;
    return xform_SphericalDuplicate(p);
}

void xform_ShowPolarBar() {
    dup_ShowBar(DUP_LIST_POLAR_FRAME, polarDuplicateType, DUP_TEXT_POLAR_FRAME_HELP);
}

void xform_ShowCylindricalBar() {
    dup_ShowBar(DUP_LIST_CYLINDRICAL_FRAME, cylinDuplicateType, DUP_TEXT_CYLINDRICAL_FRAME_HELP);
}

void xform_ShowSphericalBar() {
    // The spherical tool offers no frames, as its axes come from the three points of its dialog.
    // For the same reason StartTool gets a null option from it.
    dup_ShowBar(0, 0, 0);
}

void xform_PolarDuplicateTool() {
    xform_ShowPolarBar();
    // The reference plane hasn't been changed yet, so there is nothing to restore.
    if (!StartTool(DUP_TEXT_POLAR_PICK, &polarDuplicateType))
        return;
    // From here on the work plane may differ from the user's, so each way out must restore it, by
    // EndTool or directly.
    DupReferencePlane plane = xform_SetReferencePlane(polarDuplicateType);
    // Without its two axis points there is no centre: the tool ends.
    if (polarDuplicateType == DUP_FRAME_TWO_POINTS && !plane.hasAxisPoints) {
        xform_RestoreReferencePlane(&plane);
        return;
    }
    kelPolarDupDlgC dialog(0, kFlagsModal, gXForm.facesMode == 0);
    // The picked axis point is the centre in this frame, so the dialog doesn't let it be edited,
    // and it is put into the values again once the dialog is closed.
    if (polarDuplicateType == DUP_FRAME_TWO_POINTS)
        dialog.SetCentreEditable(false);
    CloseBar();
    if (dialog.DoModal() != 1) {
        EndTool(&plane);
        return;
    }
    PolarDupValues values = dialog.Values();
    if (polarDuplicateType == DUP_FRAME_TWO_POINTS)
        values.rotCenter = plane.first;
    xform_PolarDuplicateValues(values);
    EndTool(&plane);
}

void xform_CylindricalDuplicateTool() {
    xform_ShowCylindricalBar();
    if (!StartTool(DUP_TEXT_CYLINDRICAL_PICK, &cylinDuplicateType))
        return;
    // The world X and Z axes are the normals of the YZ and XY frames.
    int16_t frame = cylinDuplicateType;
    if (frame == 2)
        frame = DUP_FRAME_WORLD_YZ;
    else if (frame == 4)
        frame = DUP_FRAME_WORLD_XY;
    DupReferencePlane plane = xform_SetReferencePlane(frame);
    if (frame == DUP_FRAME_TWO_POINTS && !plane.hasAxisPoints) {
        xform_RestoreReferencePlane(&plane);
        return;
    }
    CylindricalDupValues values;
    // Set before the dialog, so that it opens with the picked centre.
    if (frame == DUP_FRAME_TWO_POINTS)
        values.rotCenter = plane.first;
    CloseBar();
    if (!xform_DuplicateDialogs().RunCylindrical(&values, gXForm.facesMode == 0,
                                                 frame != DUP_FRAME_TWO_POINTS)) {
        EndTool(&plane);
        return;
    }
    // Set again because the dialog had access to the values, and the picked axis point must hold
    // whatever it left there.
    if (frame == DUP_FRAME_TWO_POINTS)
        values.rotCenter = plane.first;
    xform_CylindricalDuplicateValues(values);
    EndTool(&plane);
}

// This tool never changes the reference plane, so it ends with tool_ResetToSelect alone instead of
// EndTool.
void xform_SphericalDuplicateTool() {
    xform_ShowSphericalBar();
    if (!StartTool(DUP_TEXT_SPHERICAL_PICK, nullptr))
        return;
    SphericalDupValues values;
    CloseBar();
    if (!xform_DuplicateDialogs().RunSpherical(&values, gXForm.facesMode == 0)) {
        tool_ResetToSelect();
        return;
    }
    // Three points on one line give no meridian: refused before any change,
    // and the tool starts again.
    if (xform_Collinear(values.rotCenter, values.rotRef, values.rotMer)) {
        xform_PlaneNormal3Points(values.rotCenter, values.rotRef, values.rotMer, nullptr);
        return;
    }
    xform_SphericalDuplicateValues(values);
    tool_ResetToSelect();
}
