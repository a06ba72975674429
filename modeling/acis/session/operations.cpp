// How the solid operations make their kernel calls (see operations.h).
#include "modeling/acis/session/operations.h"

#include <cmath>

#include "modeling/acis/session/link.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

struct InterruptState {
    std::function<bool()> escapeDown;
    int polls = 0;
    bool stopped = false;
};

InterruptState& Interrupt() {
    static InterruptState state;
    return state;
}

bool PollInterrupt() {
    InterruptState& s = Interrupt();
    // Once stopped, the operation stays stopped while the key is held, so that every
    // later poll of it agrees; a released key lets the next operation run.
    if (s.stopped) {
        if (s.escapeDown && s.escapeDown())
            return true;
        s.stopped = false;
    }
    if (++s.polls < GEI_INTERRUPT_POLL_STEP)
        return false;
    s.polls = 0;
    if (!s.escapeDown || !s.escapeDown())
        return false;
    s.stopped = true;
    SYS_SetLastError(GEI_KERNEL_STOPPED);
    return true;
}

}  // namespace

KernelFeatureSolid* GEI_FeatureOf(EntData* entity) {
    return dynamic_cast<KernelFeatureSolid*>(entity);
}

const KernelSurface* GEI_SurfaceOf(const EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_ASURF)
        return nullptr;
    return dynamic_cast<const KernelSurface*>(entity);
}

const KernelPolygonProfile* GEI_PolygonOf(const EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_POLY)
        return nullptr;
    return dynamic_cast<const KernelPolygonProfile*>(entity);
}

void GEI_InstallInterrupt(std::function<bool()> escapeDown) {
    InterruptState& s = Interrupt();
    s.polls = 0;
    s.stopped = false;
    s.escapeDown = std::move(escapeDown);
    if (s.escapeDown)
        tvk::setInterruptHook(PollInterrupt);
    else
        tvk::setInterruptHook(nullptr);
}

void GEI_BeginKernelOperation() {
    Interrupt().polls = 0;
    Interrupt().stopped = false;
    if (GEI_KernelStopped())
        SYS_SetLastError(0);
}

bool GEI_KernelStopped() {
    return SYS_GetLastError() == GEI_KERNEL_STOPPED;
}

bool GEI_WasStopped(const tvk::Outcome& outcome) {
    return outcome.code == tvk::Code::interrupted || GEI_KernelStopped();
}

void GEI_ZeroVolumeTest(tvk::BodyPtr* body) {
    if (body == nullptr || !*body || (*body)->faceCount() == 0)
        return;
    // A closed solid tells its side without measuring its volume; anything else is
    // measured.
    bool turn = false;
    if ((*body)->kind() == tvk::BodyKind::solid && tvk::isClosed(**body)) {
        turn = tvk::insideOut(**body);
    } else {
        double volume = 0.0;
        if (!tvk::volume(**body, volume))
            return;
        turn = volume < GEI_ZERO_VOLUME;
    }
    if (turn) {
        tvk::OpResult turned = tvk::reverseBody(**body);
        if (turned.ok())
            *body = turned.body;
    }
}

int16_t GEI_WorkingBody(const EntData* entity, tvk::BodyPtr* out) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody() || out == nullptr)
        return 0;
    *out = object.body;
    return 1;
}

int16_t GEI_HandOver(EntData* solid, const tvk::BodyPtr& body) {
    if (!body)
        return 0;
    return GEI_ReplaceBody(solid, KernelObject::OfBody(body), false) == 1 ? 1 : 0;
}

bool GEI_PlanarFaceNormal(const tvk::Body& body, int face, Pt3D* normal) {
    if (tvk::geom::faceSurfaceKind(body, face) != tvk::geom::SurfaceKind::plane)
        return false;
    // A plane has one normal everywhere: it is evaluated at the plane's origin,
    // without the face's parameter range (a pass over every edge of its outline).
    tvk::Point3 p, n;
    if (!tvk::evalFace(body, face, 0.0, 0.0, p, n))
        return false;
    if (normal != nullptr)
        *normal = Pt3D(n.x, n.y, n.z);
    return true;
}

const KernelPlaneSurface* GEI_PlaneSurfaceOf(const EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_SURF)
        return nullptr;
    return dynamic_cast<const KernelPlaneSurface*>(entity);
}

void GEI_MakeFacesSingleSided(tvk::BodyPtr* body) {
    if (body == nullptr || !*body)
        return;
    // One new attribute table for all the faces: setting them one at a time would copy
    // the whole table once a face.
    const tvk::Body& b = **body;
    tvk::Attributes attributes = b.attributes();
    attributes.faces.resize(static_cast<size_t>(b.faceCount()));
    bool changed = false;
    for (tvk::EntityAttrs& a : attributes.faces) {
        if ((a.flags & GEI_FACE_SINGLE_SIDED) != 0)
            continue;
        a.flags |= GEI_FACE_SINGLE_SIDED;
        changed = true;
    }
    if (changed)
        *body = b.withAttributes(std::move(attributes));
}
