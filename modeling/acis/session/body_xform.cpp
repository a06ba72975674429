// Body transforms.
#include "modeling/acis/session/body_xform.h"

#include <cmath>
#include <functional>

#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/appstate/appsettings.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/bodies/transforms.h"

namespace {

// A normal shorter than this gives no usable direction for a mirror plane.
constexpr double kShortestMirrorNormal = 0.0001;
// Largest difference between two scale factors that still counts as equal.
constexpr double kUniformFactors = 1e-6;

// Runs one transform of the object's body and keeps the result in *object; a failure
// is reported and leaves *object as it was.
int16_t Apply(KernelObject* object, const std::function<tvk::OpResult(const tvk::Body&)>& transform) {
    // A missing or empty object answers 0 without a report; only a failing kernel operation is
    // reported.
    if (object == nullptr || !*object)
        return 0;
    const tvk::OpResult r = transform(*object->body);
    // The transform gives its result apart from the object, and *object is assigned only after
    // this test. That is why a failure changes nothing.
    if (!r.ok()) {
        GEI_ReportError(r.outcome, nullptr, nullptr);
        return 0;
    }
    *object = acis_Follow(*object, r);
    return 1;
}

// The same for an entity's own object, stored back into its field.
int16_t ApplyToEntity(EntData* entity, const std::function<tvk::OpResult(const tvk::Body&)>& transform) {
    // The pointer leads into the entity, so what Apply writes through it is already stored and no
    // separate store step follows.
    KernelObject* field = acis_Field(entity, true);
    if (field == nullptr)
        return 0;
    return Apply(field, transform);
}

}  // namespace

int16_t GEI_TranslateBody(EntData* entity, const Pt3D& vector) {
    return ApplyToEntity(entity, [&](const tvk::Body& body) {
        return tvk::transformRigid(body, tvk::translation(Pt3D_ToPosition(vector)));
    });
}

// Takes the object itself, so it also serves objects that no entity holds.
int16_t GEI_TranslateKernelEntity(KernelObject* object, double x, double y, double z) {
    return Apply(object, [&](const tvk::Body& body) {
        return tvk::transformRigid(body, tvk::translation({x, y, z}));
    });
}

// The angle goes to the kernel in degrees as it came; converting it to radians here would turn the
// body by the wrong amount.
int16_t GEI_RotateBody(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees) {
    return ApplyToEntity(entity, [&](const tvk::Body& body) {
        return tvk::transformRigid(body,
                                   tvk::rotation(Pt3D_ToPosition(point), Pt3D_ToPosition(axis), degrees));
    });
}

int16_t GEI_MirrorBody(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix3D* matrix) {
    KernelObject* field = acis_Field(entity, true);
    if (field == nullptr || !*field)
        return 0;
    // A normal of (0, 0, 0.00005) has length 0.00005 and takes this branch; (0, 0, 0.5) goes on to
    // the mirror, as the normal need not have unit length.
    if (normal.Length() < kShortestMirrorNormal) {
        // No plane to mirror in: the caller's matrix says what to do, and without one
        // there is nothing to apply.
        if (matrix == nullptr)
            return 0;
        return GEI_TransformBody(field, *matrix);
    }
    return Apply(field, [&](const tvk::Body& body) {
        return tvk::mirrorBody(body, Pt3D_ToPosition(point), Pt3D_ToPosition(normal));
    });
}

int16_t GEI_ScaleBody(EntData* entity, const Matrix3D& matrix) {
    KernelObject* field = acis_Field(entity, true);
    if (field == nullptr || !*field)
        return 0;
    const Pt3D origin = matrix.GetOriginPoint();
    const double x = matrix.GetScalar();
    const double y = matrix.m[1][1];
    const double z = matrix.m[2][2];
    // All three pairs are compared because small differences add up: with x to y and y to z each
    // 0.9e-6 apart, z and x are 1.8e-6 apart and the scale is not uniform.
    if (std::abs(x - y) < kUniformFactors && std::abs(y - z) < kUniformFactors &&
        std::abs(z - x) < kUniformFactors) {
        // The x factor serves for all three axes, so 2, 2.0000005, 2 scales by exactly 2 and the
        // surfaces need no conversion to splines.
        return Apply(field, [&](const tvk::Body& body) {
            return tvk::scaleBody(body, Pt3D_ToPosition(origin), x, x, x);
        });
    }
    // The warp goes into a local body first, so the entity keeps its old one when the warp fails.
    tvk::BodyPtr warped;
    if (!GEI_WarpScaleBody(field->body, &warped, origin, x, y, z))
        return 0;
    // The warp keeps the faces and edges in their places, so a sub-entity held as the
    // entity's object keeps its position too.
    KernelObject object = *field;
    // Only the body is exchanged in the copy; whatever else the object holds is carried over
    // unchanged.
    object.body = warped;
    return GEI_ReplaceBody(entity, std::move(object), false);
}

int16_t GEI_TransformBody(KernelObject* object, const Matrix3D& matrix) {
    // A pure move reads row 4 alone and takes the rigid path: a last row of (5, 0, 0) shifts the
    // body by 5 along x. A null or empty object is caught later, in Apply.
    if (matrix.GetType() == MATRIX3D_TRANSLATION) {
        return Apply(object, [&](const tvk::Body& body) {
            return tvk::transformRigid(body,
                                       tvk::translation({matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]}));
        });
    }
    return Apply(
        object, [&](const tvk::Body& body) { return tvk::transformAffine(body, Matrix3D_ToKernel(matrix)); });
}

int16_t GEI_TransformEntityBody(EntData* entity, const Matrix3D& matrix) {
    KernelObject* field = acis_Field(entity, true);
    if (field == nullptr || !*field)
        return 0;
    // The 1 is only a filler for a run without globals; it is never written back, since the
    // restoring line makes the same test.
    const uint8_t busy = globals != nullptr ? globals->BusyIndicator : 1;
    if (globals != nullptr)
        globals->BusyIndicator = 0;
    // The answer is kept rather than returned at once, so that the indicator is restored after a
    // failure as well.
    const int16_t result = GEI_TransformBody(field, matrix);
    if (globals != nullptr)
        globals->BusyIndicator = busy;
    return result;
}

int16_t GEI_PlaceBodyFrom(const EntData* source, EntData* target, const Matrix3D& matrix) {
    const KernelObject from = GEI_GetBody(source);
    // Both ends are checked before any kernel work. A source object that names a sub-entity is
    // refused, as only a whole body can be placed.
    if (!from.IsBody() || acis_Field(target, true) == nullptr)
        return 0;
    const tvk::Matrix34 motion = Matrix3D_ToKernel(matrix);
    // A rigid motion: the source's geometry placed, without a history to build.
    tvk::Outcome outcome;
    // A null result is not reported: it only means that the shared placement was not possible, and
    // the copy below is tried next.
    if (tvk::BodyPtr located = tvk::locatedBody(*from.body, motion, &outcome)) {
        GEI_SetBody(target, KernelObject::OfBody(std::move(located)));
        return 1;
    }
    const tvk::OpResult copied = tvk::transformAffine(*from.body, motion);
    // Only a failure of this second attempt is reported, and the target has not been touched by
    // then.
    if (!copied.ok()) {
        GEI_ReportError(copied.outcome, nullptr, nullptr);
        return 0;
    }
    GEI_SetBody(target, acis_Follow(from, copied));
    return 1;
}

// The comparison is exact and looks at the diagonal alone. A diagonal of (-1, -1, 1), as a half
// turn about z has, answers 0.
int16_t GEI_IsAxisReflection(const Matrix3D& matrix) {
    const double a = matrix.m[0][0], b = matrix.m[1][1], c = matrix.m[2][2];
    const bool reflection = (a == -1.0 && b == 1.0 && c == 1.0) || (a == 1.0 && b == -1.0 && c == 1.0) ||
                            (a == 1.0 && b == 1.0 && c == -1.0);
    return reflection ? 1 : 0;
}

int16_t GEI_GetOwnerTransform(const KernelObject& object, Matrix3D* out) {
    if (out == nullptr)
        return 0;
    *out = Matrix3D();
    tvk::Matrix34 placement;
    // The identity was stored before this test, so an empty object or a body without a placement
    // leaves a usable matrix in *out.
    if (object && tvk::bodyPlacement(*object.body, placement))
        *out = Matrix3D_FromKernel(placement);
    return 0;
}

void GEI_GetOwnerInverseTransform(const KernelObject& object, Matrix3D* out) {
    tvk::Matrix34 placement;
    // Unlike GEI_GetOwnerTransform, nothing is written on these paths, so a caller has to fill
    // *out beforehand if it reads it afterwards.
    if (out == nullptr || !object || !tvk::bodyPlacement(*object.body, placement))
        return;
    // Inverted into a local matrix, so a placement without an inverse leaves *out alone too.
    Matrix3D inverse;
    if (Matrix3D_Inverse(Matrix3D_FromKernel(placement), &inverse))
        *out = inverse;
}

int16_t GEI_WarpScaleBody(const tvk::BodyPtr& body, tvk::BodyPtr* out, const Pt3D& origin, double fx,
                          double fy, double fz) {
    if (!body)
        return 0;
    const tvk::OpResult r = tvk::scaleBody(*body, Pt3D_ToPosition(origin), fx, fy, fz);
    if (!r.ok()) {
        GEI_ReportError(r.outcome, nullptr, nullptr);
        return 0;
    }
    // A null out is allowed: the scaling still runs, and the answer tells whether it succeeded.
    if (out != nullptr)
        *out = r.body;
    return 1;
}
