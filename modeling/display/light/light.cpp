// The light entity: construction, its record's setters, the name tables,
// undo, clone, transform and reverse.
#include "modeling/display/light/light.h"

#include <cmath>
#include <cstring>
#include <new>

#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/undo/hook/undo.h"

namespace {

// One row of a name table. The tables below pair a stored code with its text and are searched from
// the top in both directions.
struct NamedValue {
    int value;
    const char* name;
};

// Code 3 has no row, so its name lookup gives null although LIGHT_AREA goes up to 6.
constexpr NamedValue kKinds[] = {{LIGHT_DISTANT, "Distant"}, {LIGHT_POINT, "Point"}, {LIGHT_SPOT, "Spot"},
                                 {LIGHT_AMBIENT, "Ambient"}, {LIGHT_LINE, "Line"},   {LIGHT_AREA, "Area"}};
// Codes start at 1, which leaves 0 free as the answer for an unknown name.
constexpr NamedValue kFalloffs[] = {{1, "None"},
                                    {2, "Clamped Linear"},
                                    {3, "Clamped Quadratic"},
                                    {4, "Unclamped Linear"},
                                    {5, "Unclamped Quadratic"}};
constexpr NamedValue kSoftness[] = {{1, "Hard"}, {2, "Medium"}, {3, "Soft"}, {4, "Blurry"}};

// An unknown value leaves the buffer untouched. With kFalloffs, 3 gives "Clamped Quadratic", while
// 0 and 6 give null.
template <std::size_t N>
const char* NameOfValue(const NamedValue (&table)[N], int value, char* buffer, int length) {
    for (const NamedValue& entry : table) {
        if (entry.value != value)
            continue;
        if (buffer != nullptr && length > 0) {
            STR_CopyN(buffer, entry.name, static_cast<std::size_t>(length));
            return buffer;
        }
        return entry.name;
    }
    return nullptr;
}

// Returns the table row itself, so that callers can tell "not found" (null) from a row whose value
// is 0, such as "Distant".
template <std::size_t N>
const NamedValue* FindName(const NamedValue (&table)[N], const char* name) {
    if (name == nullptr)
        return nullptr;
    for (const NamedValue& entry : table)
        if (STR_EqualNoCase(entry.name, name, -1))
            return &entry;
    return nullptr;
}

// Vertices equal within a tolerance in every coordinate.
bool Near(const Pt3D& a, const Pt3D& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// Def points are held in double precision and mesh vertices in float. Widen and Narrow cross
// between the two, and the rounding this brings is why Near compares within a tolerance.
Pt3D Widen(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

DPt3D Narrow(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// One scratch light through which records are copied, so that a copy never
// carries a render primitive.
LightClass& ScratchLight() {
    // Built on first use and then kept for the process. It holds one record at a time: each
    // SetData on it replaces the record of the light before.
    static LightClass scratch;
    return scratch;
}

// The saved block is the raw bytes of a LightData, so the record must stay a plain value: a member
// that owns memory would break both directions.
UndoMiscCallbacks DataCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        // A block of another size cannot be a LightData and is ignored before the cast.
        if (size == static_cast<int32_t>(sizeof(LightData)))
            light_UndoRestoreData(entity, static_cast<const LightData*>(block));
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const auto* light = dynamic_cast<const LightClass*>(entity);
        if (light == nullptr || out == nullptr)
            return false;
        LightData data;
        // GetData clears the render primitive handle, so the captured bytes never hold one that
        // may be destroyed by the time they are restored.
        light->GetData(&data);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&data);
        out->assign(bytes, bytes + sizeof data);
        return true;
    };
    return callbacks;
}

// The mesh travels as a pointer-free block whose size varies with the mesh. Its form is therefore
// checked when the mesh is rebuilt, not by a fixed size here.
UndoMiscCallbacks MeshCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        light_UndoRestoreMesh(entity, block, size);
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const auto* light = dynamic_cast<const LightClass*>(entity);
        // A light without a mesh has nothing to capture and answers false.
        if (light == nullptr || out == nullptr || light->Mesh() == nullptr)
            return false;
        *out = light_MeshSnapshot(*light->Mesh());
        return true;
    };
    return callbacks;
}

}  // namespace

// ---- names ----

const char* light_KindName(int value, char* buffer, int length) {
    return NameOfValue(kKinds, value, buffer, length);
}
const char* light_FalloffName(int value, char* buffer, int length) {
    return NameOfValue(kFalloffs, value, buffer, length);
}
const char* light_SoftnessName(int value, char* buffer, int length) {
    return NameOfValue(kSoftness, value, buffer, length);
}

int light_KindFromName(const char* name, int16_t* found) {
    const NamedValue* entry = FindName(kKinds, name);
    if (found != nullptr)
        *found = 1;
    // Unknown is -1 here because 0 is a real kind, LIGHT_DISTANT.
    return entry != nullptr ? entry->value : -1;
}

int light_FalloffFromName(const char* name, int16_t* found) {
    const NamedValue* entry = FindName(kFalloffs, name);
    if (found != nullptr)
        *found = entry != nullptr ? 1 : 0;
    return entry != nullptr ? entry->value : 0;
}

int light_SoftnessFromName(const char* name, int16_t* found) {
    const NamedValue* entry = FindName(kSoftness, name);
    if (found != nullptr)
        *found = entry != nullptr ? 1 : 0;
    return entry != nullptr ? entry->value : 0;
}

// Folds the unnamed code 3 into Spot. Code 0 and anything outside 1 to 6 become Distant, so the
// result is a named kind for every input.
uint8_t light_KindFromOldCode(int code) {
    switch (code) {
        case 1:
            return LIGHT_POINT;
        case 2:
        case 3:
            return LIGHT_SPOT;
        case 4:
            return LIGHT_AMBIENT;
        case 5:
            return LIGHT_LINE;
        case 6:
            return LIGHT_AREA;
        default:
            return LIGHT_DISTANT;
    }
}

bool light_IsFalloff(int code) {
    // Without a buffer the lookup answers the table's own text, so a non-null result means exactly
    // that the code has a row.
    return light_FalloffName(code, nullptr, 0) != nullptr;
}

bool light_IsSoftness(int code) {
    return light_SoftnessName(code, nullptr, 0) != nullptr;
}

// ---- construction ----

LightClass::LightClass() {
    InitDefaults();
}

LightClass::LightClass(uint8_t kind, const Pt3D& position, const Pt3D& direction, double intensity) {
    InitDefaults();
    // Two points must exist before the calls below: SetDirection does nothing with fewer, and it
    // takes its distance from them. With position (0, 0, 9) the distance to (0, 0, -1) is 10, so
    // direction (1, 0, 0) puts the target at (10, 0, 9).
    const Pt3D start[2] = {Pt3D(100, 100, 100), Pt3D(0, 0, -1)};
    AssignPts(start, 2);
    SetSubType(kind);
    SetPts(0, position.x, position.y, position.z);
    SetDirection(direction);
    data_.intensity = intensity;
}

LightClass::LightClass(uint8_t kind, double intensity) {
    InitDefaults();
    SetSubType(kind);
    data_.intensity = intensity;
}

LightClass::~LightClass() {
    FreeOutlines();
    mesh_.reset();
    DestroyRenderPrimitive();
}

// Replaces the record without asking the engine to destroy a primitive. The constructors call it
// while the handle is still 0; a light that already has a primitive needs DestroyRenderPrimitive
// first, or the handle is lost.
void LightClass::InitDefaults() {
    SetType(ENT_LIGHT);
    SetSubType(LIGHT_DISTANT);
    Flags().shown = 1;
    SetColorRGB(255, 255, 255);
    data_ = LightData();
    mesh_.reset();
    FreeOutlines();
}

// May be called repeatedly: the handle is 0 afterwards, and a 0 handle never reaches the engine.
void LightClass::DestroyRenderPrimitive() {
    if (data_.renderPrimitive != 0)
        mesh_Services().ren_DestroyPrimitive(data_.renderPrimitive);
    data_.renderPrimitive = 0;
}

void LightClass::FreeOutlines() {
    isoCurves_.reset();
    edges_.reset();
    silhouettes_.reset();
}

// ---- record ----

const LightData& LightClass::SetData(const LightClass& other) {
    // Copying a light onto itself would only cost it its render primitive, so it is left alone.
    if (&other != this)
        RestoreData(other.data_);
    return data_;
}

void LightClass::GetData(LightData* out) const {
    if (out == nullptr)
        return;
    *out = data_;
    out->renderPrimitive = 0;
}

void LightClass::RestoreData(const LightData& saved) {
    // Must come before the assignment, which overwrites the only copy of the handle.
    DestroyRenderPrimitive();
    data_ = saved;
    data_.renderPrimitive = 0;
    // The saved record may come from raw bytes, so the text is ended by force; GetImageFile and
    // its callers read up to the zero.
    data_.imageFile[LIGHT_IMAGE_SIZE - 1] = '\0';
}

Pt3D& LightClass::GetDirection(Pt3D* out) const {
    *out = Pt3D();
    if (AllocatedPts() >= 2)
        (RefPts(1) - RefPts(0)).Normalized(out);
    return *out;
}

void LightClass::SetDirection(const Pt3D& direction) {
    if (AllocatedPts() < 2)
        return;
    const Pt3D p0 = RefPts(0);
    // The old distance is kept so that turning a light does not move its target nearer or farther.
    // Coincident points give no usable length, hence the 1.0.
    double d = Pt3D_Distance(p0, RefPts(1));
    if (d < 0.0001)
        d = 1.0;
    Pt3D dir = direction;
    if (dir.Length() < 0.0001)
        dir = Pt3D(0, 0, -1);
    Pt3D along;
    Pt3D_WithLength(&along, dir, d);
    const Pt3D target = p0 + along;
    SetPts(1, target.x, target.y, target.z);
}

// Sums the segments between neighbouring points, with no closing segment: (0,0,0), (3,0,0),
// (3,4,0) gives 3 + 4 = 7. Fewer than two points give 0.
double LightClass::PolylineLength() const {
    double total = 0.0;
    for (int32_t i = 1; i < AllocatedPts(); ++i)
        total += Pt3D_Distance(RefPts(i - 1), RefPts(i));
    return total;
}

int16_t LightClass::SetFalloff(int16_t code) {
    if (!light_IsFalloff(code))
        return 0;
    data_.falloff = code;
    return 1;
}

int16_t LightClass::SetFalloffByName(const char* name) {
    // An unknown name becomes 0, which is not in the table, so SetFalloff refuses it and the
    // stored code stays.
    return SetFalloff(static_cast<int16_t>(light_FalloffFromName(name)));
}

void LightClass::SetImageFile(const char* path) {
    STR_CopyN(data_.imageFile, path != nullptr ? path : "", LIGHT_IMAGE_SIZE);
}

// Without a buffer the answer points into the record, so its text changes with the next
// SetImageFile or restore.
const char* LightClass::GetImageFile(char* buffer, int length) const {
    if (buffer == nullptr || length <= 0)
        return data_.imageFile;
    STR_CopyN(buffer, data_.imageFile, static_cast<std::size_t>(length));
    return buffer;
}

// ---- undo ----

int light_UndoRestoreData(EntData* entity, const LightData* data) {
    if (entity == nullptr || data == nullptr || entity->Type() != ENT_LIGHT)
        return 0;
    auto* light = dynamic_cast<LightClass*>(entity);
    if (light == nullptr)
        return 0;
    light->RestoreData(*data);
    return 1;
}

int light_UndoRestoreMesh(EntData* entity, const void* block, int32_t size) {
    if (entity == nullptr || block == nullptr || entity->Type() != ENT_LIGHT)
        return 0;
    auto* light = dynamic_cast<LightClass*>(entity);
    // The new mesh is built completely before the light is touched, so a malformed block leaves
    // the old mesh in place.
    std::unique_ptr<FaceListClass> mesh = light_MeshFromSnapshot(block, size);
    if (light == nullptr || !mesh)
        return 0;
    light->SetMesh(std::move(mesh));
    // The primitive and the extents were made for the old mesh: the first is dropped and the
    // second computed again.
    light->DestroyRenderPrimitive();
    light->ComputeExtents(17);
    return 1;
}

int16_t LightClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "display\\light", 229);
        return 0;
    }
    int16_t result = 0;
    switch (action) {
        // Saving the record also saves the points and the mesh, through the fall-through. The
        // results are combined with OR, so the answer is nonzero if any of the saves gave a
        // nonzero one.
        case UNDO_MISC_DATA: {
            // A copy made through the scratch light never carries a render primitive.
            LightClass& scratch = ScratchLight();
            scratch.SetData(*this);
            result = undo_SaveMiscData(this, &scratch.Data(), static_cast<int32_t>(sizeof(LightData)),
                                       DataCallbacks());
            [[fallthrough]];
        }
        case UNDO_PTS: {
            result = static_cast<int16_t>(result | undo_SavePoints(this));
            // An area light's def points are derived from its mesh, so the two are saved together;
            // restoring the points alone would leave them out of step with the vertices.
            if (IsSubType(LIGHT_AREA) != 0 && mesh_) {
                const std::vector<unsigned char> block = light_MeshSnapshot(*mesh_);
                result = static_cast<int16_t>(result | undo_SaveMiscData(this, block.data(),
                                                                         static_cast<int32_t>(block.size()),
                                                                         MeshCallbacks()));
            }
            return result;
        }
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        default:
            return 0;
    }
}

// ---- clone, transform, reverse ----

EntData* LightClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) LightClass();
    if (copy == nullptr)
        return nullptr;
    copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    // Line and area lights can be built without def points. One that also has no mesh has no
    // geometry to copy, and the clone is refused.
    if (!copy->HasPoints() && !mesh_) {
        delete copy;
        return nullptr;
    }
    try {
        // The mesh is copied in full, so that each light owns its own. Outline curves are not
        // copied here.
        if (mesh_)
            copy->mesh_ = std::make_unique<FaceListClass>(*mesh_);
    } catch (const std::bad_alloc&) {
        delete copy;
        return nullptr;
    }
    copy->data_ = data_;
    // Two lights with the same handle would both destroy it, so the copy starts with none.
    copy->data_.renderPrimitive = 0;
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Transform(2, matrix);
    return copy;
}

// Moves what an area light holds besides its def points. The outlines are not in the model list,
// so the light has to carry them along itself.
void LightClass::TransformAreaGeometry(const Matrix3D& matrix) {
    for (LightOutlineList* list : {edges_.get(), isoCurves_.get(), silhouettes_.get()}) {
        if (list == nullptr)
            continue;
        for (auto& curve : *list)
            if (curve)
                Pt3D_TransformArray(curve->AllocatedPts(), curve->AccessPts(ENT_PTS_START), matrix);
    }
    if (!mesh_)
        return;
    for (int32_t i = 0; i < mesh_->GetCount(); ++i) {
        PerFaceInfo* face = mesh_->FaceAt(i);
        if (face->points)
            DPt3D_TransformArray(face->VertexCount(), face->points->Data(), matrix);
        // Normals are directions, not positions, and so take a different transform from the
        // vertices.
        if (face->normals)
            DPt3D_TransformDirections(face->NormalCount(), face->normals->Data(), matrix);
    }
}

// Kind 1 moves only the marked points, by the matrix's translation; kinds 2 and 3 apply the matrix
// to the whole light. Kind 1 without marks or points is treated as 2. Any other kind changes
// nothing and skips Update.
void LightClass::Transform(int kind, Matrix3D matrix) {
    if (kind == 1 && (PointMarks().empty() || !HasPoints()))
        kind = 2;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        PerFaceInfo* face = (IsSubType(LIGHT_AREA) != 0 && mesh_) ? mesh_->FaceAt(0) : nullptr;
        for (const PointMark& mark : PointMarks()) {
            // A mark may refer to a point that is no longer there.
            if (mark.index < 0 || mark.index >= NumDefPts())
                continue;
            // The position before the move is the key by which the mesh vertices and normal tips
            // below are found.
            const Pt3D old = RefPts(mark.index);
            const Pt3D moved = old + offset;
            SetPts(mark.index, moved.x, moved.y, moved.z);
            if (face == nullptr || !face->points)
                continue;
            DPt3D* vertices = face->points->Data();
            // Vertices are matched by place, not index, so all vertices of face 0 that share the
            // corner move together and the face does not tear.
            for (int32_t v = 0; v < face->VertexCount(); ++v)
                if (Near(Widen(vertices[v]), old, 0.0001))
                    vertices[v] = Narrow(Widen(vertices[v]) + offset);
            if (!face->normals)
                continue;
            DPt3D* normals = face->normals->Data();
            const int32_t n = std::min(face->VertexCount(), face->NormalCount());
            // The marked point may be a normal's tip, which is vertex plus normal. Vertex (0,0,0)
            // with normal (0,0,1) has its tip at (0,0,1); moving that by (1,0,0) makes the normal
            // (1,0,1). The length is not brought back to 1.
            for (int32_t v = 0; v < n; ++v)
                if (Near(Widen(vertices[v]) + Widen(normals[v]), old, 1e-6))
                    normals[v] = Narrow(Widen(normals[v]) + offset);
        }
    } else if (kind == 2 || kind == 3) {
        Pt3D_TransformArray(AllocatedPts(), AccessPts(ENT_PTS_START), matrix);
        if (IsSubType(LIGHT_AREA) != 0) {
            TransformAreaGeometry(matrix);
        } else if (IsSubType(LIGHT_LINE) != 0) {
            EntData* pipe = nullptr;
            // A line light's pipe is a separate entity linked as its child, so it gets the same
            // transform.
            if (link_FindChild(LinkHead(), LINK_SOLID_PIPE, 1, &pipe) && pipe != nullptr)
                pipe->Transform(kind, matrix);
        }
    } else {
        return;
    }
    Update();
    // Kind 3 leaves out the propagation to linked entities; the other kinds that get here run it.
    if (kind != 3)
        link_Propagate(0, this);
}

void LightClass::Reverse() {
    switch (Kind()) {
        case LIGHT_DISTANT:
        case LIGHT_SPOT:
            // SetDirection keeps the distance, so the target swings to the far side of the
            // position: position (0,0,10) and target (0,0,0) give target (0,0,20).
            SetDirection(-GetDirection());
            break;
        case LIGHT_AREA: {
            if (!mesh_)
                break;
            // Brings the mesh up to date before it is turned. Update may replace or drop it, which
            // is why mesh_ is tested again below.
            Update();
            EntData* source = nullptr;
            // With a source surface the light is left as it is, since Update rebuilds its mesh
            // from that source.
            if (link_FindParent(LinkHead(), LINK_LIGHT_SURFACE, 1, &source) && source != nullptr)
                break;
            if (!mesh_)
                break;
            if (PerFaceInfo* face = mesh_->FaceAt(0); face != nullptr && face->normals)
                Facet_NegateNormals(face->NormalCount(), face->normals->Data());
            // The winding is turned in every face, while the normals above are negated in face 0,
            // the face the def points are taken from.
            for (int32_t i = 0; i < mesh_->GetCount(); ++i) {
                PerFaceInfo* face = mesh_->FaceAt(i);
                if (face->facets)
                    Facet_ReverseWinding(face->FacetCount(), face->facets->Data());
            }
            data_.areaNormal = -data_.areaNormal;
            // The normal tips among the def points follow the turned normals.
            PointsFromMesh();
            break;
        }
        // Point, ambient and line lights are left unchanged.
        default:
            break;
    }
}
