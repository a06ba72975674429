// Face drafts over OpenCASCADE's draft-angle modifier.
#include "platform/kernel/features/draft.h"

#include <BRepOffsetAPI_DraftAngle.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {

// Collects the faces found by id in one draft modifier, all with the same pull direction and
// neutral plane, then builds them together. A refused face stops the operation at once.
OpResult taperFaces(const Body& body, const std::vector<Id>& faceIds, const Point3& neutralPoint,
                    const Point3& pull, double angleDegrees) {
    return guardedOp("taper", Fault::taper, [&]() -> OpResult {
        const gp_Vec dir = toVec(pull);
        // NaN compares false with any limit, so the length and angle tests alone would let it
        // through. The length test must also precede gp_Dir, which cannot be made from a zero
        // vector.
        if (!finite({neutralPoint.x, neutralPoint.y, neutralPoint.z, pull.x, pull.y, pull.z, angleDegrees}) ||
            dir.Magnitude() < 1e-12)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero,
                            "taper: the pull direction is zero");
        if (std::abs(angleDegrees) >= 90.0)
            return failedOp(Code::invalidArgument, Fault::draftAngleOutOfRange,
                            "taper: the angle must lie between -90 and 90 degrees");
        const gp_Pln neutral(toPnt(neutralPoint), gp_Dir(dir));
        BRepOffsetAPI_DraftAngle draft(shapeOf(body));
        int added = 0;
        for (Id id : faceIds) {
            const int f = body.findFace(id, false);
            if (f < 0)
                continue;
            // The modifier takes radians: 3 degrees becomes about 0.0524. gp_Dir normalises, so
            // the length of pull has no effect on the tilt.
            draft.Add(faceAt(body, f), gp_Dir(dir), angleDegrees * std::numbers::pi / 180.0, neutral);
            // Asked after each Add, while id and f still identify the face that was refused.
            if (!draft.AddDone()) {
                OpResult bad =
                    failedOp(Code::failed, Fault::faceCannotBeDrafted, "taper: this face cannot be drafted");
                bad.outcome.culpritKind = TopoKind::face;
                bad.outcome.culpritId = id;
                bad.outcome.culpritIndex = f;
                return bad;
            }
            ++added;
        }
        if (added == 0)
            return failedOp(Code::invalidArgument, "taper: none of the faces was found");
        draft.Build();
        // Faces accepted one by one can still fail here, when their neighbours are recomputed
        // together.
        if (!draft.IsDone())
            return failedOp(Code::failed, "taper: the drafted faces do not meet");
        return modifierResult(body, draft);
    });
}

}  // namespace tvk
