// The symbol entity's matrix, extents, transforms, copies, undo records and
// the lookups other subsystems make (see symbol.h). The saved form is in
// symbol_record.cpp, drawing and picking in symbol_draw.cpp.
#include "modeling/cad_entities/symbols/symbol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/math/xform_build.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr int kUndoCheckLine = 209;
// The flags value for which GetExtents takes member boxes in view coordinates. An instance matrix
// works in world coordinates, so these boxes need a round trip through the current view.
constexpr int kViewExtents = 4;

// Counts live definitions only, in model list order, so adding or deleting an earlier definition
// changes which symbol it selects. It is stored unchecked; DefinitionAt answers null for a value
// out of range.
int32_t g_currentIndex = 0;
bool g_editing = false;
// How many instances are being measured inside one another right now.
int g_extentsDepth = 0;

// The size test guards the cast: a block that is not exactly one SymbolData is ignored and the
// symbol stays as it is.
void RestoreBlock(EntData* entity, void* block, int32_t size) {
    if (size != static_cast<int32_t>(sizeof(SymbolData)))
        return;
    symbol_RestoreData(entity, static_cast<const SymbolData*>(block));
}

// A byte copy is valid because SymbolData is trivially copyable. The block has the exact size that
// RestoreBlock insists on.
bool CaptureBlock(EntData* entity, std::vector<unsigned char>* out) {
    const SymbolClass* symbol = symbol_Of(entity);
    if (symbol == nullptr || out == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&symbol->Data());
    out->assign(bytes, bytes + sizeof(SymbolData));
    return true;
}

// Counting, indexing and the manager's rows share this test, which keeps their indexes in step.
bool IsLiveDefinition(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SYMBOL && e->IsSubType() == SYMBOL_DEFINITION &&
           e->Flags().deleteState == ENT_LIVE;
}

// A definition's link list mixes members and instances, so type and role must both match. The role
// is the definition's own: it is the child and the member the parent. A record leading back to the
// definition is dropped, as following it would recurse.
bool IsMemberRecord(const EntData& definition, const LinkRecord* r) {
    return r->type == LINK_SYMBOL && r->role == LINK_ROLE_CHILD && r->other != nullptr &&
           r->other != &definition;
}

// The members of definitions as found while a run of link additions keeps
// the link lists' records as they are (see link_RunEpoch): each definition's
// list is read on from the last record seen, so that measuring thousands of
// instances of one symbol, whose list holds a record for every instance, does
// not read that list again for each.
struct MemberWalk {
    // The list head at the time of the walk; a different head means that the stored position can't
    // be continued.
    const LinkRecord* head = nullptr;
    // The last record read, member or not. Null means that reading starts at the head.
    const LinkRecord* last = nullptr;
    std::vector<EntData*> members;
};
// The run that the stored walks belong to. Epoch 0 stands for no run, so the initial value matches
// none.
uint64_t g_memberEpoch = 0;
std::unordered_map<const EntData*, MemberWalk> g_memberWalks;

// The definition's members in link order, read on as above; null outside a run.
const std::vector<EntData*>* RunMembers(const EntData& definition) {
    const uint64_t epoch = link_RunEpoch();
    if (epoch == 0) {
        // Outside a run nothing keeps the link records in place, so the stored pointers are
        // dropped before they can be followed.
        if (!g_memberWalks.empty())
            g_memberWalks.clear();
        return nullptr;
    }
    // A definition without links gets no entry; the plain loop in ForEachMember then finds nothing
    // to visit either.
    if (definition.LinkHead() == nullptr)
        return nullptr;
    // Pointers kept from an earlier run may no longer hold, so a new epoch starts with no walks.
    if (epoch != g_memberEpoch) {
        g_memberWalks.clear();
        g_memberEpoch = epoch;
    }
    MemberWalk& walk = g_memberWalks[&definition];
    // After records A, B and C have been read, last is C; if D is then linked behind it, the next
    // call reads only D. A record put in front changes the head, and the list is read again from
    // the start.
    if (walk.head != definition.LinkHead())
        walk = MemberWalk{definition.LinkHead(), nullptr, {}};
    for (const LinkRecord* r = walk.last != nullptr ? walk.last->next : walk.head; r != nullptr;
         r = r->next) {
        if (IsMemberRecord(definition, r))
            walk.members.push_back(r->other);
        // Moves past records of every kind, so that a long row of instance records is read once
        // per run and not once per call.
        walk.last = r;
    }
    return &walk.members;
}

// Calls f on each member of the definition (its parents over LINK_SYMBOL) in link order.
template <typename F>
void ForEachMember(const EntData& definition, F&& f) {
    if (const std::vector<EntData*>* found = RunMembers(definition)) {
        // A copy: f may measure nested instances, which read other lists on.
        const std::vector<EntData*> members = *found;
        for (EntData* member : members)
            f(member);
        return;
    }
    // The next record is read after f returns, so f must not unlink the current one.
    for (const LinkRecord* r = definition.LinkHead(); r != nullptr; r = r->next)
        if (IsMemberRecord(definition, r))
            f(r->other);
}

// The layer by exact name, made when absent.
int16_t FindOrAddLayer(const char* name) {
    if (CurrentLayerTable == nullptr)
        return -1;
    const int16_t found = CurrentLayerTable->FindByName(name, 1, -1);
    if (found >= 0)
        return found;
    return CurrentLayerTable->AddLayer(name, 0, 0);
}

}  // namespace

// The type is compared before the cast, which spares other entities the dynamic_cast.
SymbolClass* symbol_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SYMBOL ? dynamic_cast<SymbolClass*>(entity) : nullptr;
}

const SymbolClass* symbol_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SYMBOL ? dynamic_cast<const SymbolClass*>(entity)
                                                             : nullptr;
}

// Identity matrices let a symbol that has not been updated yet map points to themselves. The axes
// are copied, so a later change of the work plane does not turn the symbol. The subtype is left
// for the creator to set.
SymbolClass::SymbolClass() {
    SetType(ENT_SYMBOL);
    data_.instanceMatrix.SetIdentity();
    data_.inverseMatrix.SetIdentity();
    if (ActivePlane != nullptr) {
        data_.xAxis = ActivePlane->XAxis();
        data_.yAxis = ActivePlane->YAxis();
    }
}

SymbolClass::~SymbolClass() = default;

std::string SymbolClass::SymbolName() const {
    // The length is bounded by the array, so a name that fills all 80 bytes without a terminator
    // is still read correctly.
    return std::string(data_.name.data(), strnlen(data_.name.data(), data_.name.size()));
}

void SymbolClass::SetSymbolName(const std::string& name) {
    // Clearing first removes the tail of a longer old name and, with at most 79 bytes copied,
    // guarantees the closing zero. A name of 100 bytes keeps its first 79.
    data_.name.fill(0);
    std::memcpy(data_.name.data(), name.data(), std::min(name.size(), data_.name.size() - 1));
}

const char* SymbolClass::SetName(const char* text) {
    // Null empties the symbol's own name, while the base class receives the text as it was passed.
    SetSymbolName(text != nullptr ? text : "");
    return EntData::SetName(text);
}

// An instance is named after its definition as it is called now, not after the name copied at
// creation, so a rename shows at once. A definition called Bolt gives Bolt_42 for the instance
// with id 42 when the id is asked for.
const char* SymbolClass::DefaultName(char* buffer, int size, int withId) {
    SymbolClass* definition = nullptr;
    if (!IsInstance() || !symbol_GetDefinition(this, &definition))
        return EntData::DefaultName(buffer, size, withId);
    // Static because its characters are returned when there is no buffer; that pointer holds only
    // until the next call.
    static std::string shared;
    shared = definition->SymbolName();
    if (withId != 0)
        shared += "_" + std::to_string(GetId());
    if (buffer == nullptr || size <= 0)
        return shared.c_str();
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", shared.c_str());
    return buffer;
}

int16_t SymbolClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "modeling/drafting/symbol",
                     kUndoCheckLine);
        return 0;
    }
    // The lambda adds the symbol's own block to what the entity action saves; the callbacks let
    // undo read and write it without knowing SymbolData.
    return undo_SaveEntityAction(this, action, value, "modeling/drafting/symbol", [&] {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreBlock;
        callbacks.capture = CaptureBlock;
        return undo_SaveMiscData(this, &data_, static_cast<int32_t>(sizeof(SymbolData)), callbacks);
    });
}

void symbol_RestoreData(EntData* entity, const SymbolData* saved) {
    SymbolClass* symbol = symbol_Of(entity);
    if (symbol == nullptr || saved == nullptr)
        return;
    // The matrices come back with the rest, so they fit the restored scale and rotation without
    // being recomputed. Extents and snap cache are not touched here.
    symbol->Data() = *saved;
}

// Builds the matrix in the order base point to origin, scale, flip, rotation, insertion point.
// With base (10,0,0), scale 2, rotation 180 and insertion (100,50,0), the point (13,0,0) goes to
// (3,0,0), (6,0,0), (-6,0,0) and ends at (94,50,0).
void symbol_ComputeMatrix(SymbolClass& symbol) {
    SymbolData& d = symbol.Data();
    SymbolClass* definition = nullptr;
    if (!symbol_GetDefinition(&symbol, &definition)) {
        d.instanceMatrix.SetIdentity();
        d.inverseMatrix.SetIdentity();
        return;
    }
    // A definition without points is taken to have its base at the origin.
    const Pt3D base = definition->HasPoints() ? definition->RefPts(0) : Pt3D();
    Matrix3D t;
    t.SetIdentity();
    // The base must reach the origin before scaling and turning, since both leave only the origin
    // fixed; otherwise the symbol would drift off its insertion point.
    t.Translate(-base.x, -base.y, -base.z);
    t.Scale(d.scale.x, d.scale.y, d.scale.z);

    Matrix3D r;
    r.SetIdentity();
    const int32_t count = symbol.NumDefPts();
    // With one point the angle comes from rotation.z, about the normal of the stored axes; the x
    // and y parts of the rotation are not used.
    if (count == 1) {
        const Pt3D normal = d.xAxis ^ d.yAxis;
        Matrix3D_RotationAboutAxis(Pt3D(), normal, d.rotation.z, &r);
        // The half turn runs through the base point, which t has put at the origin. Mode 1 takes
        // (3,2,0) to (-3,2,0) before the rotation applies; any other nonzero mode turns about X
        // and gives (3,-2,0).
        if (d.flipMode != 0) {
            Matrix3D flip;
            const Pt3D axis = d.flipMode == 1 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
            Matrix3D_RotationAboutAxis(Pt3D(), axis, 180.0, &flip);
            r = Matrix3D_Multiply(flip, r);  // the flip acts first
        }
    } else if (count == 2) {
        // With two points the direction between them sets the turn, and rotation.z and flipMode
        // play no part. Normalizing keeps the distance between the points from acting as a scale.
        Pt3D dir = symbol.RefPts(1) - symbol.RefPts(0);
        dir.Normalize();
        r.RotationBetween(d.xAxis, dir);
    }
    Matrix3D m = Matrix3D_Multiply(t, r);
    const Pt3D insertion = symbol.RefPts(0);
    m.Translate(insertion.x, insertion.y, insertion.z);
    d.instanceMatrix = m;
    // A matrix that can't be inverted, as with a scale of 0 along an axis, gets identity for its
    // inverse.
    if (Matrix3D_Inverse(m, &d.inverseMatrix) == 0)
        d.inverseMatrix.SetIdentity();
}

// Only grows the box it is given, so a caller that wants a fresh box starts with min at
// ENT_FAR_LIMIT and max at its negative. The early returns leave the box as it came.
void SymbolClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    // The entity whose members are measured: the symbol itself for a definition, its definition
    // for an instance.
    SymbolClass* target = this;
    if (IsInstance() && !symbol_GetDefinition(this, &target))
        return;
    if (!IsInstance() && !IsDefinition())
        return;
    // A cycle of instances (a damaged document) ends here rather than in the stack.
    if (g_extentsDepth >= SYMBOL_MAX_DEPTH)
        return;
    // Must be matched by the decrement after the walk. A return inside the lambda only skips one
    // member; a return from the method between the two would leave the depth raised and cut later
    // measurements short.
    ++g_extentsDepth;
    const bool instance = IsInstance();
    ForEachMember(*target, [&](EntData* member) {
        if (member->Flags().deleteState != ENT_LIVE)
            return;
        // Starts inside out, so a member that reports no extents leaves the far limits standing
        // and is dropped by the test below.
        Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
        Pt3D hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        member->GetExtents(flags, &lo, &hi);
        if (std::abs(lo.x) >= ENT_FAR_LIMIT || std::abs(hi.x) >= ENT_FAR_LIMIT ||
            std::abs(lo.y) >= ENT_FAR_LIMIT || std::abs(hi.y) >= ENT_FAR_LIMIT)
            return;
        // All eight corners are carried over, as a turn can make any of them the new extreme. The
        // result encloses the turned box, not the geometry: a circle of radius 1 turned by 45
        // degrees measures about 1.414 each way.
        if (instance) {
            Pt3D corners[8] = {Pt3D(lo.x, lo.y, lo.z), Pt3D(hi.x, lo.y, lo.z), Pt3D(hi.x, hi.y, lo.z),
                               Pt3D(lo.x, hi.y, lo.z), Pt3D(lo.x, lo.y, hi.z), Pt3D(hi.x, lo.y, hi.z),
                               Pt3D(hi.x, hi.y, hi.z), Pt3D(lo.x, hi.y, hi.z)};
            const bool viewSpace = flags == kViewExtents && gCurView != nullptr;
            // In view space each corner goes from view to world, through the instance matrix, and
            // back to view.
            for (Pt3D& c : corners) {
                if (viewSpace)
                    c = gCurView->ViewToWorld(c);
                Matrix3D_TransformPoint(&c, c, data_.instanceMatrix);
                if (viewSpace)
                    gCurView->WorldToViewPoints(1, &c);
            }
            lo = hi = corners[0];
            for (const Pt3D& c : corners) {
                lo = Pt3D(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
                hi = Pt3D(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
            }
        }
        *min = Pt3D(std::min(min->x, lo.x), std::min(min->y, lo.y), std::min(min->z, lo.z));
        *max = Pt3D(std::max(max->x, hi.x), std::max(max->y, hi.y), std::max(max->z, hi.z));
    });
    --g_extentsDepth;
    // Applies only while min.x still has its starting value, that is when neither the caller nor a
    // member has supplied a box.
    if (min->x >= ENT_FAR_LIMIT && HasPoints())
        *min = *max = RefPts(0);
}

// Without marks or points every kind is treated as 2, including 3, so Update then runs too.
void SymbolClass::Transform(int kind, Matrix3D matrix) {
    if (PointMarks().empty() || !HasPoints())
        kind = 2;
    if (kind == 1) {
        // A drag uses only the matrix's translation row; any turn or scale in it is ignored for
        // marked points.
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks())
            if ((mark.index == 0 || mark.index == 1) && CheckPtIndex(mark.index))
                *AccessPts(mark.index) += offset;
        // A two-point instance dragged by its insertion point moves whole.
        if (PointMarks().size() == 1 && PointMarks().front().index == 0 && NumDefPts() == 2)
            *AccessPts(1) += offset;
    } else if (kind == 2) {
        Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
    }
    // The instance matrix is derived from the def points, so it has to be rebuilt after they move.
    // Kind 3 leaves points and matrix alone.
    if (kind != 3)
        Update();
}

// The copy is linked to the definition but not appended to any list here; that is left to the
// caller.
EntData* SymbolClass::Clone(const Matrix3D& matrix) const {
    const bool clipboardCurrent =
        globals != nullptr && globals->ClipboardList != nullptr && globals->ClipboardList.get() == ModelList;
    SymbolClass* definition = nullptr;
    if (clipboardCurrent || !IsInstance() || !symbol_GetDefinition(this, &definition))
        return nullptr;
    auto* copy = new (std::nothrow) SymbolClass();
    if (copy == nullptr)
        return nullptr;
    std::vector<Pt3D> pts(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    Pt3D_TransformArray(static_cast<int>(pts.size()), pts.data(), matrix);
    copy->SetPtsArray(std::move(pts));
    copy->data_ = data_;
    FlagData::Duplicate(&copy->Flags(), &Flags());
    // The source's placement acts first and the given matrix after it. This must follow the copy
    // of data_, which would otherwise overwrite the product.
    copy->data_.instanceMatrix = Matrix3D_Multiply(data_.instanceMatrix, matrix);
    if (Matrix3D_Inverse(copy->data_.instanceMatrix, &copy->data_.inverseMatrix) == 0)
        copy->data_.inverseMatrix.SetIdentity();
    // This link is what symbol_GetDefinition and symbol_CountInstances go by; without it the copy
    // would have no definition to show.
    link_Add(definition, copy, LINK_INSTANCE, 0, LINK_STATE_NORMAL);
    return copy;
}

// The order matters for an instance: GetExtents carries boxes through the matrix, so the matrix is
// computed first, and the links are told last, once the instance itself is up to date. A
// definition only has its regeneration flag cleared.
int SymbolClass::Update() {
    if (IsInstance()) {
        symbol_ComputeMatrix(*this);
        ComputeExtents(17);
        SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
        link_Propagate(0, this);
    }
    Flags().needsRegen = 0;
    return 1;
}

int16_t symbol_GetDisLayer() {
    return FindOrAddLayer(SYMBOL_DISPLAY_LAYER_NAME);
}

int16_t symbol_GetConLayer() {
    return FindOrAddLayer(SYMBOL_CONSTRUCTION_LAYER_NAME);
}

bool symbol_NewDefinition(SymbolClass** out, const Pt3D& base, const char* name) {
    if (out != nullptr)
        *out = nullptr;
    if (ModelList == nullptr)
        return false;
    auto* symbol = new (std::nothrow) SymbolClass();
    if (symbol == nullptr)
        return false;
    symbol->SetSubType(SYMBOL_DEFINITION);
    symbol->AssignPts(&base, 1);
    // Until the append succeeds the symbol belongs to this function, which deletes it on failure;
    // after that the list holds it.
    if (!ModelList->Append(symbol)) {
        delete symbol;
        return false;
    }
    if (name != nullptr) {
        symbol->SetSymbolName(name);
    } else {
        char text[SYMBOL_NAME_SIZE] = {};
        ent_GetTypeName(ENT_SYMBOL, SYMBOL_DEFINITION, text, static_cast<int>(sizeof text), symbol->GetId());
        symbol->SetSymbolName(text);
    }
    if (out != nullptr)
        *out = symbol;
    return true;
}

SymbolClass* symbol_NewInstance(SymbolClass* definition, int count, const Pt3D* points, int8_t flip,
                                const Pt3D& scale, const Pt3D& rotation) {
    if (count < 1 || count > 2 || points == nullptr)
        return nullptr;
    auto* instance = new (std::nothrow) SymbolClass();
    if (instance == nullptr)
        return nullptr;
    // The matrices stay identity until the caller runs Update, which works them out from the
    // points and values set here.
    instance->SetSubType(SYMBOL_INSTANCE);
    instance->AssignPts(points, count);
    SymbolData& d = instance->Data();
    d.flipMode = flip;
    d.scale = scale;
    d.rotation = rotation;
    // Without a definition the instance stays unlinked, and Update gives it identity matrices.
    if (definition != nullptr) {
        link_Add(definition, instance, LINK_INSTANCE, 0, LINK_STATE_NORMAL);
        d.name = definition->Data().name;
    }
    return instance;
}

bool symbol_GetDefinition(const EntData* symbol, SymbolClass** out) {
    // Cleared before anything can fail, so a caller never keeps a stale pointer after false.
    if (out != nullptr)
        *out = nullptr;
    if (symbol == nullptr || symbol->Type() != ENT_SYMBOL || symbol->IsSubType() != SYMBOL_INSTANCE)
        return false;
    // The first matching record wins. The instance holds the child role, so the other end is the
    // definition; its delete state is not looked at.
    for (const LinkRecord* r = symbol->LinkHead(); r != nullptr; r = r->next) {
        if (r->type != LINK_INSTANCE || r->role != LINK_ROLE_CHILD)
            continue;
        SymbolClass* definition = symbol_Of(r->other);
        if (definition == nullptr)
            continue;
        if (out != nullptr)
            *out = definition;
        return true;
    }
    return false;
}

int32_t symbol_CountDefinitions() {
    int32_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (IsLiveDefinition(e->GetEntity()))
            ++n;
    return n;
}

int32_t symbol_GetCurrentIndex() {
    return g_currentIndex;
}

void symbol_SetCurrentIndex(int32_t index) {
    g_currentIndex = index;
}

namespace {

// Finds the index among live definitions by walking the list. With a line, definition A, a deleted
// definition B and definition C, index 0 gives A, 1 gives C and 2 gives null.
SymbolClass* DefinitionAt(int32_t index) {
    if (index < 0)
        return nullptr;
    int32_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (!IsLiveDefinition(entity))
            continue;
        if (n++ == index)
            return symbol_Of(entity);
    }
    return nullptr;
}

}  // namespace

// False also when the stored index has fallen behind the list, for instance after the last
// definition was deleted.
bool symbol_GetCurrentDefinition(SymbolClass** out) {
    SymbolClass* found = DefinitionAt(g_currentIndex);
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

namespace {
std::string CountText(const EntData* definition);
}  // namespace

bool symbol_GetDefinitionInfo(int32_t index, std::string* name, std::string* count) {
    const SymbolClass* definition = DefinitionAt(index);
    if (definition == nullptr)
        return false;
    if (name != nullptr)
        *name = definition->SymbolName();
    if (count != nullptr)
        *count = CountText(definition);
    return true;
}

namespace {

std::string CountText(const EntData* definition) {
    char text[32];
    // A 32-bit count takes at most 11 characters, so it fits the buffer with its two trailing
    // spaces.
    std::snprintf(text, sizeof text, "%ld  ", static_cast<long>(symbol_CountInstances(definition)));
    return text;
}

}  // namespace

// A row's position equals the index that DefinitionAt expects, as long as the model list does not
// change in between. The rows only borrow the definitions.
std::vector<SymbolRow> symbol_DefinitionRows() {
    std::vector<SymbolRow> rows;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (!IsLiveDefinition(entity))
            continue;
        SymbolClass* d = symbol_Of(entity);
        rows.push_back(SymbolRow{d, d->SymbolName(), CountText(d)});
    }
    return rows;
}

int32_t symbol_CountInstances(const EntData* definition) {
    int32_t n = 0;
    // The definition holds the parent role towards its instances; members are linked under another
    // type and are not counted.
    for (const LinkRecord* r = definition != nullptr ? definition->LinkHead() : nullptr; r != nullptr;
         r = r->next)
        if (r->type == LINK_INSTANCE && r->role == LINK_ROLE_PARENT && r->other != nullptr)
            ++n;
    return n;
}

namespace {

// An exact, case-sensitive comparison. Deleted definitions match too, and a null name matches
// nothing.
bool NameIs(const EntData* e, const char* name) {
    const SymbolClass* s = symbol_Of(e);
    return s != nullptr && s->IsDefinition() && name != nullptr && s->SymbolName() == name;
}

}  // namespace

SymbolClass* symbol_FindDefinition(EntListClass* list, const char* name) {
    for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next())
        if (NameIs(e->GetEntity(), name))
            return symbol_Of(e->GetEntity());
    return nullptr;
}

SymbolClass* symbol_FindDefinition(const kelList& list, const char* name) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        // The list stores untyped pointers, so its items must be EntData; null items are passed
        // over.
        auto* e = static_cast<EntData*>(list.GetAt(i));
        if (NameIs(e, name))
            return symbol_Of(e);
    }
    return nullptr;
}

namespace {

// Whether `definition` holds, among its members at any depth, an instance of `target`.
bool Contains(const SymbolClass* definition, const SymbolClass* target, int depth) {
    // Nesting deeper than the limit counts as containing the target, so a cycle or an overly deep
    // chain gets the placement refused instead of recursing on.
    if (definition == nullptr || depth > SYMBOL_MAX_DEPTH)
        return depth > SYMBOL_MAX_DEPTH;
    bool found = false;
    ForEachMember(*definition, [&](EntData* member) {
        // The member walk can't be stopped early, so once a match is found the remaining members
        // are skipped here.
        if (found || member->Flags().deleteState != ENT_LIVE)
            return;
        SymbolClass* inner = nullptr;
        if (!symbol_GetDefinition(member, &inner))
            return;
        found = inner == target || Contains(inner, target, depth + 1);
    });
    return found;
}

}  // namespace

// If A holds an instance of B and B one of C, placing A inside C is reported: the search goes from
// A through B and meets C.
bool symbol_WouldNest(const SymbolClass* placed, const SymbolClass* container) {
    if (placed == nullptr || container == nullptr)
        return false;
    return placed == container || Contains(placed, container, 0);
}

void symbol_CollectMembers(SymbolClass& definition, int16_t constructionLayer) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == &definition || entity->Flags().deleteState != ENT_LIVE ||
            entity->GetLayer() != constructionLayer)
            continue;
        // An instance that would make the definition hold itself stays out.
        SymbolClass* inner = nullptr;
        if (symbol_GetDefinition(entity, &inner) && symbol_WouldNest(inner, &definition))
            continue;
        // The entity is the parent and the definition the child, the direction that IsMemberRecord
        // looks for. Each link counts at once in the nesting test for the entities that follow.
        link_Add(entity, &definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
    }
    // Waits until all members are linked, because the definition's box is made from theirs.
    definition.ComputeExtents(17);
}

bool symbol_EditingOn() {
    return g_editing;
}

void symbol_SetEditing(bool on) {
    g_editing = on;
}
