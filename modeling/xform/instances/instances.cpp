// Linked instances (see instances.h).
#include "modeling/xform/instances/instances.h"

#include <cmath>
#include <new>

#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/math/xform_build.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instance_entity.h"

namespace {

// Elements of two matrices agree when they differ by less than this, relative
// to the larger of 1 and the element.
constexpr double kSameElement = 1e-9;

// Null answers false, here and in IsSurface. inst_MakeInstance and inst_MakeForGroup rely on that
// as their null check.
bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}
bool IsSurface(const EntData* e) {
    return e != nullptr && e->Type() == ENT_ASURF;
}

bool SameElements(const Matrix3D& a, const Matrix3D& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The tolerance grows with the elements: two near 5000 may differ by 5e-6, while two
            // below 1 may differ by 1e-9.
            const double scale = std::max(1.0, std::max(std::abs(a.m[r][c]), std::abs(b.m[r][c])));
            if (std::abs(a.m[r][c] - b.m[r][c]) > kSameElement * scale)
                return false;
        }
    }
    return true;
}

// The matrix that the kind's records describe, for the kinds whose records
// say everything (translation, rotation, scale, mirror); false for the others.
bool MatrixOfRecords(const Matrix3D& m, Matrix3D* out) {
    // The origin record means something else for each kind: the shift itself for a translation, a
    // point on the axis for a rotation, the fixed point for a scale and a point on the plane for a
    // mirror.
    const Pt3D o = m.GetOriginPoint();
    switch (m.GetType()) {
        case MATRIX3D_TRANSLATION: {
            Matrix3D t;
            t.Translate(o.x, o.y, o.z);
            *out = t;
            return true;
        }
        case MATRIX3D_ROTATION:
            Matrix3D_RotationAboutAxis(o, m.GetXAxis(), m.GetAngle(), out);
            return true;
        case MATRIX3D_SCALE: {
            // About the origin record by the scalar and the second and third diagonal elements.
            Matrix3D s;
            // Moves the fixed point to zero, scales, and moves it back. With the point at x = 10
            // and a factor of 2, x = 11 goes to 1, then 2, then 12.
            s.Translate(-o.x, -o.y, -o.z);
            s.Scale(m.GetScalar(), m.m[1][1], m.m[2][2]);
            s.Translate(o.x, o.y, o.z);
            *out = s;
            return true;
        }
        case MATRIX3D_MIRROR: {
            Pt3D n = m.GetXAxis();
            const double length = n.Length();
            // An axis record without length defines no mirror plane. Answering false sends
            // inst_Regenerate down the path that uses the whole matrix.
            if (length < 1e-12)
                return false;
            n = n * (1.0 / length);
            // Builds the reflection I - 2nn' with the shift 2(o.n)n in row 3. For a plane through
            // x = 5 with normal X, m[0][0] is -1 and m[3][0] is 10, so x = 7 lands on 3.
            Matrix3D r;
            const double nn[3] = {n.x, n.y, n.z};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    r.m[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * nn[i] * nn[j];
            const double d = 2.0 * (o.x * n.x + o.y * n.y + o.z * n.z);
            r.m[3][0] = d * n.x;
            r.m[3][1] = d * n.y;
            r.m[3][2] = d * n.z;
            *out = r;
            return true;
        }
        default:
            return false;
    }
}

// Callback for link_ForEachParent. A miss leaves the flag alone, so found has to point to a bool
// that the caller has set to false.
int IsSelectedParent(EntData* parent, void* found) {
    if (parent != nullptr && parent->Flags().IsSelected() != 0) {
        *static_cast<bool*>(found) = true;
        return 0;
    }
    return 1;
}

}  // namespace

// The subtype is read only together with its type, so a surface that happens to carry the solid's
// instance number does not count.
bool inst_IsInstance(const EntData* entity) {
    return (IsSolid(entity) && entity->IsSubType() == INST_SOLID_SUBTYPE) ||
           (IsSurface(entity) && entity->IsSubType() == INST_SURFACE_SUBTYPE);
}

// ---- the transform block ----

void inst_WriteTransformBlock(LinkRecord* record, const Matrix3D& transform) {
    if (record == nullptr)
        return;
    // A matrix built member by member inside zeroed bytes: the block holds the
    // in-memory form the link layer reads, with its padding bytes zero.
    alignas(Matrix3D) unsigned char bytes[sizeof(Matrix3D)] = {};
    auto* m = new (bytes) Matrix3D();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] = transform.m[r][c];
    m->SetType(transform.GetType());
    m->SetScalar(transform.GetScalar());
    m->SetAngle(transform.GetAngle());
    m->SetXAxis(transform.GetXAxis());
    m->SetYAxis(transform.GetYAxis());
    m->SetOriginPoint(transform.GetOriginPoint());
    // Replaces any earlier block, which lets Instance_ApplyTransform store a changed transform
    // through the same function.
    record->extra.assign(bytes, bytes + sizeof bytes);
    // An object made by placement new needs its destructor called by hand; the bytes have been
    // copied out by then.
    m->~Matrix3D();
}

LinkRecord* inst_FindTransformRecord(EntData* instance, EntData** source) {
    if (source != nullptr)
        *source = nullptr;
    EntData* parent = nullptr;
    if (instance == nullptr || !link_FindParent(instance->LinkHead(), LINK_COPY, 1, &parent) ||
        parent == nullptr)
        return nullptr;
    // Reported before the record is looked up, so source can be set even when the answer is null.
    if (source != nullptr)
        *source = parent;
    return link_FindRecordOfType(parent, instance, LINK_COPY);
}

// ---- making instances ----

int16_t inst_Create(EntData* source, EntData** out, const Matrix3D& transform, uint8_t linkState,
                    bool addToModel) {
    // A failure leaves null here, whereas inst_MakeInstance, inst_MakeTransformed and
    // inst_MakeForGroup hand back the entity they were given.
    if (out != nullptr)
        *out = nullptr;
    if (source == nullptr)
        return 0;
    EntData* clone = source->Clone(transform);
    if (clone == nullptr)
        return 0;
    clone->AssignPts(nullptr, 0);
    clone->SetSubType(IsSolid(source) ? INST_SOLID_SUBTYPE : INST_SURFACE_SUBTYPE);
    // Joins the model before any link is made, so after a failed append the clone can be deleted
    // without a link referring to it. Without addToModel the clone is in no list, and the caller
    // has to place it.
    if (addToModel && (ModelList == nullptr || !ModelList->Append(clone))) {
        delete clone;
        return 0;
    }
    if (IsSolid(source)) {
        link_Add(source, clone, LINK_COPY, 0, linkState);
        // Attributes are copied only for a history link. A source without the carrier interface
        // gets the plain EntData copy.
        if (linkState == LINK_STATE_HISTORY) {
            if (const InstanceCarrier* carrier = inst_Carrier(source))
                carrier->CopyAttributesTo(*clone);
            else
                EntData::CopyAttributes(source, clone);
        }
    } else {
        // The linkState argument has no effect for surfaces.
        link_Add(source, clone, LINK_COPY, 0, LINK_STATE_NORMAL);
    }
    // Has to follow link_Add, because the transform is kept in the link record that the call
    // creates. If no record is found, the write does nothing.
    inst_WriteTransformBlock(inst_FindTransformRecord(clone, nullptr), transform);
    if (out != nullptr)
        *out = clone;
    return 1;
}

int16_t inst_MakeInstance(EntData* entity, EntData** out, const Matrix3D& transform) {
    if (out != nullptr)
        *out = entity;
    if (!IsSolid(entity) && !IsSurface(entity))
        return 0;
    EntData* source = entity;
    if (IsSolid(entity)) {
        InstanceCarrier* carrier = inst_Carrier(entity);
        // A solid is represented by its root solid, created if there is none, and the instance is
        // linked to that root. The root is updated before inst_Create clones it.
        if (EntData* root = carrier != nullptr ? carrier->RootSolid(true) : nullptr) {
            root->Update();
            source = root;
        }
    }
    EntData* made = nullptr;
    // False keeps the instance out of ModelList, so the caller receives an object it still has to
    // place.
    if (!inst_Create(source, &made, transform, LINK_STATE_NORMAL, false))
        return 0;
    // The root is a hidden holder; its instance is shown.
    made->Flags().hiddenState = 0;
    if (out != nullptr)
        *out = made;
    return 1;
}

bool inst_NeedsInstance(EntData* entity, const Matrix3D& transform) {
    if (entity == nullptr)
        return false;
    // Two translations add up to one, so the existing instance can take the move in its own
    // record. Any other pairing asks for a new instance, as does an instance without a readable
    // transform, whose kind is -1.
    if (inst_IsInstance(entity))
        return !(inst_GetKind(entity) == MATRIX3D_TRANSLATION && transform.GetType() == MATRIX3D_TRANSLATION);
    if (IsSolid(entity)) {
        const InstanceCarrier* carrier = inst_Carrier(entity);
        // Primitives and plain solids can be changed directly; other solids need an instance.
        if ((carrier != nullptr && carrier->IsPrimitive()) || entity->IsSubType() == SOLID_PLAIN)
            return false;
        return true;
    }
    if (IsSurface(entity)) {
        EntData* parent = nullptr;
        // A surface needs an instance only when it has a parent link of some kind.
        return link_FindParent(entity->LinkHead(), LINK_ALL, 1, &parent);
    }
    return false;
}

int16_t inst_HasSelectedParent(EntData* entity) {
    if (entity == nullptr)
        return 0;
    bool found = false;
    link_ForEachParent(entity, LINK_ALL, IsSelectedParent, &found);
    return found ? 1 : 0;
}

int16_t inst_MakeTransformed(EntData* entity, EntData** out, const Matrix3D& transform, bool testParents,
                             bool hideEntity, int16_t code) {
    if (out != nullptr)
        *out = entity;
    if (entity == nullptr)
        return 0;
    // A group yields no single instance: its members are handled one by one, the answer is 0 and
    // out still names the group.
    if (entity->Type() == ENT_GROUP) {
        inst_MakeMemberInstances(entity, transform, testParents);
        return 0;
    }
    if (!IsSolid(entity) && !IsSurface(entity))
        return 0;
    if (testParents && inst_HasSelectedParent(entity))
        return 0;
    // A caller's code forces an instance of a solid; a surface needs one in any case.
    if ((IsSurface(entity) || code == 0) && !inst_NeedsInstance(entity, transform))
        return 0;
    EntData* made = nullptr;
    const uint8_t state = IsSolid(entity) ? LINK_STATE_HISTORY : LINK_STATE_NORMAL;
    if (!inst_Create(entity, &made, transform, state, true))
        return 0;
    made->Undo(UNDO_REMOVE, 0);
    if (hideEntity)
        entity->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    made->Flags().SetSelected(1);
    // Recorded before the next statement clears the flag, so the undo entry precedes the change it
    // covers.
    if (hideEntity)
        entity->Undo(UNDO_FLAG, UNDO_FLAG_DESELECT);
    // The selection passes from the entity to its instance, also when the entity stays visible.
    entity->Flags().SetSelected(0);
    if (InstanceCarrier* carrier = inst_Carrier(made))
        carrier->instanceCode = code;
    if (out != nullptr)
        *out = made;
    return 1;
}

int16_t inst_MakeForGroup(EntData* entity, EntData** out, const Matrix3D& transform, int16_t /*ignored*/,
                          int16_t force) {
    if (out != nullptr)
        *out = entity;
    if (!IsSolid(entity) && !IsSurface(entity))
        return 0;
    if (force == 0 && !inst_NeedsInstance(entity, transform))
        return 0;
    EntData* made = nullptr;
    const uint8_t state = IsSolid(entity) ? LINK_STATE_HISTORY : LINK_STATE_NORMAL;
    if (!inst_Create(entity, &made, transform, state, true))
        return 0;
    made->Flags().SetSelected(0);
    // Recorded before the entity's owner byte is cleared further down.
    undo_SaveHeader(entity);
    undo_SaveLinks(made);
    // The header recorded for the instance is hidden and temporary, so that an
    // undo takes it away; it then lives as a hidden group member.
    FlagData& f = made->Flags();
    // Set aside because the recorded header has to carry 0; it is put back once undo_SaveHeader
    // has run.
    const int8_t groupByte = f.ownerSubType;
    f.ownerSubType = 0;
    f.hiddenState = 1;
    f.deleteState = ENT_TEMPORARY;
    // Has to stand between the two groups of assignments: moved below them it would record a live
    // header, and undo would no longer take the instance away.
    undo_SaveHeader(made);
    f.hiddenState = 2;
    f.deleteState = ENT_LIVE;
    f.ownerSubType = groupByte;
    entity->Flags().ownerSubType = 0;
    // The force argument serves twice: any nonzero value skips the need test above, and the value
    // itself becomes the instance's origin code.
    if (InstanceCarrier* carrier = inst_Carrier(made))
        carrier->instanceCode = force;
    if (out != nullptr)
        *out = made;
    return 1;
}

void inst_MakeMemberInstances(EntData* group, const Matrix3D& transform, bool testParents) {
    InstanceGroup* members = inst_Group(group);
    if (members == nullptr)
        return;
    // Members returns its vector by value, so the loop walks over a snapshot while
    // inst_MakeForGroup adds entities to the model and changes flags.
    for (EntData* member : members->Members()) {
        EntData* made = nullptr;
        // Force 0 leaves members that need no instance as they are.
        inst_MakeForGroup(member, &made, transform, testParents ? 1 : 0, 0);
    }
}

// ---- the transform of an instance ----

int16_t Instance_GetTransform(EntData* instance, Matrix3D* out, EntData** source) {
    EntData* parent = nullptr;
    const LinkRecord* record = inst_FindTransformRecord(instance, &parent);
    // Set even when no transform can be read, so a caller can tell an instance without a source
    // from one without a usable matrix.
    if (source != nullptr)
        *source = parent;
    Matrix3D m;
    if (record == nullptr || !link_GetCopyTransform(record, &m))
        return 0;
    if (out != nullptr)
        *out = m;
    return m.GetType();
}

// When nothing can be read, the default-constructed matrix comes back without any sign of failure;
// inst_GetKind tells the cases apart by answering -1.
Matrix3D inst_GetMatrix(EntData* instance) {
    Matrix3D m;
    Instance_GetTransform(instance, &m, nullptr);
    return m;
}

int16_t inst_GetKind(EntData* instance) {
    const LinkRecord* record = inst_FindTransformRecord(instance, nullptr);
    Matrix3D m;
    if (record == nullptr || record->ExtraLen() <= 0 || !link_GetCopyTransform(record, &m))
        return -1;
    return m.GetType();
}

void inst_GetKindName(EntData* instance, std::string* out) {
    if (instance == nullptr || out == nullptr)
        return;
    // Also the fallback: a kind of -1, or one not listed below, gets the identity text.
    uint32_t id = INST_TEXT_IDENTITY;
    switch (inst_GetKind(instance)) {
        case MATRIX3D_TRANSLATION:
            id = INST_TEXT_TRANSLATION;
            break;
        case MATRIX3D_ROTATION:
            id = INST_TEXT_ROTATION;
            break;
        case MATRIX3D_SCALE:
            id = INST_TEXT_SCALE;
            break;
        case MATRIX3D_MIRROR:
            id = INST_TEXT_MIRROR;
            break;
        case INST_KIND_GENERAL:
            id = INST_TEXT_GENERAL;
            break;
        default:
            break;
    }
    *out = IString_Text(id);
}

namespace {

// A solid's root solid, other than the instance itself, marked for regeneration.
void PropagateToRoot(EntData* instance) {
    if (!IsSolid(instance))
        return;
    InstanceCarrier* carrier = inst_Carrier(instance);
    // Called with create false, so marking for regeneration does not bring a new hidden holder
    // into the model.
    EntData* root = carrier != nullptr ? carrier->RootSolid(false) : nullptr;
    if (root != nullptr && root != instance)
        link_Propagate(1, root);
}

}  // namespace

int16_t Instance_ApplyTransform(EntData* instance, const Matrix3D& transform) {
    LinkRecord* record = inst_FindTransformRecord(instance, nullptr);
    Matrix3D stored;
    if (record == nullptr || !link_GetCopyTransform(record, &stored))
        return 0;
    // The stored matrix is the left factor, so the new move acts on the placement the instance
    // already has.
    Matrix3D n = Matrix3D_Multiply(stored, transform);
    switch (transform.GetType()) {
        case MATRIX3D_TRANSLATION:
            // The origin record is set to the sum of both shifts: (10, 0, 0) moved by (5, 0, 0)
            // becomes (15, 0, 0).
            n.SetOriginPoint(stored.GetOriginPoint() + transform.GetOriginPoint());
            break;
        // These kinds keep the records that Matrix3D_Multiply gave the product.
        case MATRIX3D_ROTATION:
        case MATRIX3D_SCALE:
        case MATRIX3D_MIRROR:
            break;
        default:
            // On top of an identity the new transform keeps its own kind; on a stored rotation,
            // for example, the result is marked general.
            if (stored.GetType() == MATRIX3D_IDENTITY)
                n.SetType(transform.GetType());
            else if (stored.GetType() == MATRIX3D_TRANSLATION && transform.GetType() == MATRIX3D_TRANSLATION)
                n.SetType(MATRIX3D_TRANSLATION);
            else
                n.SetType(INST_KIND_GENERAL);
            break;
    }
    // Only the record changes and the root is marked; the instance's own body is rebuilt by
    // inst_Regenerate.
    inst_WriteTransformBlock(record, n);
    PropagateToRoot(instance);
    return 1;
}

int16_t inst_Regenerate(EntData* instance) {
    Matrix3D m;
    EntData* source = nullptr;
    const int16_t kind = Instance_GetTransform(instance, &m, &source);
    // Kind 0 also stands for an unreadable record. Both cases stop before the instance's present
    // body is touched.
    if (source == nullptr || kind == 0 || !GEI_GetBody(source).IsBody())
        return 0;
    // The kind's records describe the matrix; where they no longer give it (a
    // rotation composed with a translation keeps its kind and shifts its axis
    // point), the whole matrix places the body.
    Matrix3D described;
    const bool byRecords = MatrixOfRecords(m, &described) && SameElements(described, m);
    int16_t result = 0;
    if (byRecords && (kind == MATRIX3D_SCALE || kind == MATRIX3D_MIRROR)) {
        // Fetched before GEI_CopyBodyTo replaces it, so that the old body can be put back if the
        // scaling or mirroring fails.
        const KernelObject before = GEI_GetBody(instance);
        GEI_CopyBodyTo(source, instance, false);
        result = kind == MATRIX3D_SCALE ? GEI_ScaleBody(instance, m)
                                        : GEI_MirrorBody(instance, m.GetOriginPoint(), m.GetXAxis(), &m);
        if (result == 0)
            GEI_SetBody(instance, before);
    } else {
        // A translation or rotation shares the source's geometry through a
        // location; any other matrix copies and transforms it.
        result = GEI_PlaceBodyFrom(source, instance, m);
    }
    // Runs after a failed rebuild as well, so the root is marked whatever the result.
    PropagateToRoot(instance);
    return result;
}
