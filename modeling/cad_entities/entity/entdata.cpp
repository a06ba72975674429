// EntData: storage, def-point access, extents, update, transform, names, point
// marks and the other base operations (drawing is in entdraw.cpp, the file
// header in entheader.cpp).
#include "modeling/cad_entities/entity/entdata.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Grows the box to take in p. Starting from an unset box, with min far above max, the first point
// becomes both corners. A NaN coordinate compares false and leaves its bound unchanged.
void ExtendBox(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

// The clip-plane states saved by SaveClipPlanes, shared by all entities.
std::vector<bool>& SavedClipPlanes() {
    // One set for the whole program, so a second save replaces the first and saves cannot be
    // nested.
    static std::vector<bool> planes;
    return planes;
}

}  // namespace

void ExtentsCache::UnsetWorld() {
    // The box is turned inside out, with min at the far positive limit and max at the negative
    // one, so that any point within the limits replaces both.
    worldMin = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    worldMax = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
}

void ExtentsCache::UnsetView() {
    viewMin = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    viewMax = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
}

// ---- life ---------------------------------------------------------------------

EntData::EntData() {
    FlagData::Init(&flags_);
    // Set after Init, which is handed the whole flag record and could overwrite it.
    flags_.ownerViewId = ent_Services().ActiveDrawingViewId();
}

// Takes the entity out of everything that may still point at it: its owning list, its links and
// the selection. This happens while the members are still intact, since they are destroyed after
// this body.
EntData::~EntData() {
    // Raised even when no extents were computed, so that nothing derived from them stays in use
    // with a freed entity.
    ent_NoteExtentsChanged();
    // Deleting an entity that an owning list still holds would leave that list
    // with a dangling element and delete the entity a second time later.
    if (owningList_ != nullptr) {
        LOGGER_Error("EntData::~EntData -- entity deleted while its owning list holds it", __FILE__,
                     __LINE__);
        owningList_->ForgetDeleted(this);
    }
    if (links_ != nullptr)
        ent_LinkPort().RemoveAll(this, 0, 0);
    // A selection record must not point at a freed entity.
    if (selection_PortInstalled())
        selection_Port().ForgetEntity(*this);
}

// ---- def points ---------------------------------------------------------------

bool EntData::CheckPtIndex(int32_t index) const {
    // Each broken condition is logged separately, so one bad access may leave several lines. Index
    // 0 on an entity without points logs three: the count, the empty array and the general
    // message.
    const int32_t count = static_cast<int32_t>(pts_.size());
    if (!pts_.empty() && index >= 0 && index < count)
        return true;
    if (index < 0)
        LOGGER_Error(" index >= 0 ", __FILE__, __LINE__);
    if (index >= count && count > 0)
        LOGGER_Error(" index < NumDefPts ", __FILE__, __LINE__);
    if (count <= 0)
        LOGGER_Error(" NumDefPts > 0 ", __FILE__, __LINE__);
    if (pts_.empty())
        LOGGER_Error(" Pts ", __FILE__, __LINE__);
    LOGGER_Error("Dangerous Memory Access.  Please notify Development", __FILE__, __LINE__);
    return false;
}

// Returns a copy, so changing it does not touch the entity. A bad index is logged and gives a
// default point.
Pt3D EntData::RefPts(int32_t index) const {
    if (!CheckPtIndex(index)) {
        LOGGER_Error("RefPts: Index Out of Range", __FILE__, __LINE__);
        return Pt3D();
    }
    return pts_[static_cast<std::size_t>(index)];
}

Pt3D* EntData::AccessPts(int32_t index) {
    // Handing out a writable pointer counts as a change, whether or not the caller writes through
    // it. Writes made later through a kept pointer are not counted, and replacing the points may
    // leave that pointer dangling.
    ++ptsVersion_;
    return const_cast<Pt3D*>(static_cast<const EntData*>(this)->AccessPts(index));
}

const Pt3D* EntData::AccessPts(int32_t index) const {
    // These two indexes ask for the start of the array. An entity without points answers null
    // quietly here, while any other bad index is logged.
    if (index == 0 || index == ENT_PTS_START)
        return pts_.empty() ? nullptr : pts_.data();
    if (!CheckPtIndex(index)) {
        LOGGER_Error("AccessPts: Index Out of Range", __FILE__, __LINE__);
        return nullptr;
    }
    return &pts_[static_cast<std::size_t>(index)];
}

void EntData::GetPts(Pt3D* out, int32_t index) const {
    if (out == nullptr)
        return;
    if (!CheckPtIndex(index)) {
        LOGGER_Error("GetPts: Index Out of Range", __FILE__, __LINE__);
        *out = Pt3D();
        return;
    }
    *out = pts_[static_cast<std::size_t>(index)];
}

void EntData::SetPts(int32_t index, double x, double y, double z) {
    // The version rises before the index is checked, so a refused call counts as a change too. The
    // extents are not refreshed until Update runs.
    ++ptsVersion_;
    if (!CheckPtIndex(index)) {
        LOGGER_Error("SetPts: Index Out of Range", __FILE__, __LINE__);
        return;
    }
    pts_[static_cast<std::size_t>(index)].Set(x, y, z);
}

// Resizes the def points and copies them in. With a null source the existing ones are kept as far
// as they fit: going from 3 to 5 points keeps the 3 and adds 2 default ones. The source must lie
// outside this entity's own array, which the resize may move.
void EntData::AssignPts(const Pt3D* source, int32_t count) {
    ++ptsVersion_;
    if (count <= 0) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<Pt3D>().swap(pts_);
        return;
    }
    try {
        pts_.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        // A failed resize drops the old points as well, so that callers can recognise the failure
        // by the count.
        std::vector<Pt3D>().swap(pts_);
        MEM_CheckAlloc(nullptr, "Ent Assign Points Malloc");
        return;
    }
    if (source != nullptr)
        std::copy(source, source + count, pts_.begin());
}

void EntData::SetPtsArray(std::vector<Pt3D>&& points) {
    ++ptsVersion_;
    // Takes over the caller's buffer without copying the points.
    pts_ = std::move(points);
}

void EntData::AssignDPoints(const Pt3D* source, int16_t kind, int32_t count) {
    // The kind is stored even when the points are then dropped or cannot be allocated.
    // ClearDPoints is the call that resets it to 0.
    displayKind_ = kind;
    if (count <= 0) {
        std::vector<DPt3D>().swap(dpts_);
        return;
    }
    try {
        dpts_.resize(static_cast<std::size_t>(count), DPt3D(0, 0, 0));
    } catch (const std::bad_alloc&) {
        std::vector<DPt3D>().swap(dpts_);
        MEM_CheckAlloc(nullptr, "ENT_ASSIGN DPOINTS");
        return;
    }
    // With a null source, newly added points are zero and the earlier ones keep their values. The
    // version of the def points is not raised, since those do not change here.
    if (source != nullptr) {
        for (int32_t i = 0; i < count; ++i)
            dpts_[static_cast<std::size_t>(i)].FromPt3D(source[i]);
    }
}

void EntData::ClearDPoints() {
    std::vector<DPt3D>().swap(dpts_);
    displayKind_ = 0;
}

// ---- reading and writing ----------------------------------------------------

int EntData::Write(FILE* stream, signed char mode, int generation) {
    // The data part follows only after a header that was written. A 0 from the header goes
    // straight back to the caller.
    if (WriteBinaryHeader(stream, mode, this, generation) == 0)
        return 0;
    return WriteData(stream, mode, generation);
}

int EntData::Read(FILE* stream, signed char mode) {
    const int header = ReadBinaryHeader(stream, mode, this);
    // A declined entity is reported apart from a failed one. Any other header result than 1 is a
    // failure, and the data part is then not read.
    if (header == ENT_READ_DECLINED)
        return ENT_READ_DECLINED;
    if (header != 1)
        return ENT_READ_FAILED;
    return ReadData(stream, mode);
}

bool EntData::ModelValuesInRange() const {
    // Tests the def points alone, not the display points. An entity without def points passes.
    return std::all_of(pts_.begin(), pts_.end(), [](const Pt3D& p) { return ent_InModelRange(p); });
}

int EntData::WriteData(FILE*, signed char, int) {
    return ENT_READ_OK;
}

int EntData::ReadData(FILE*, signed char mode) {
    // The base entity has no data behind its header, so nothing is read. The plain mode is
    // declined, and the other modes succeed.
    return mode == FIO_MODE_PLAIN ? ENT_READ_DECLINED : ENT_READ_OK;
}

// ---- clip planes ------------------------------------------------------------

void EntData::SaveClipPlanes(bool save) {
    // Saving records which planes are on, and restoring turns those back on. The usual order is
    // save, DisableClipPlanes, draw, restore.
    EntServices& s = ent_Services();
    std::vector<bool>& saved = SavedClipPlanes();
    if (save) {
        // A negative count from the graphics side must not become a huge vector size.
        const int n = std::max(0, s.gl_GetMaxClipPlanes());
        saved.assign(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i)
            saved[static_cast<std::size_t>(i)] = s.gl_IsClipPlaneEnabled(i);
        return;
    }
    // Restoring only enables: a plane switched on since the save stays on. The record is kept, so
    // it can be restored more than once.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            s.gl_EnableClipPlane(static_cast<int>(i));
    }
}

void EntData::DisableClipPlanes() {
    // For a selected entity the clip planes stay as they are.
    if (flags_.selected != 0)
        return;
    EntServices& s = ent_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* ent = e->GetEntity();
        // Only visible surfaces that answer to subtype 10 are asked for a plane. A negative answer
        // means that the surface has none.
        if (ent == nullptr || ent->Type() != ENT_SURF || ent->IsSubType(10) == 0 || !ent->IsVisible())
            continue;
        const int plane = s.SurfaceClipPlane(*ent);
        if (plane >= 0)
            s.gl_DisableClipPlane(plane);
    }
}

int16_t EntData::Undo(int, int32_t) {
    return 0;
}

// ---- display ------------------------------------------------------------------

int EntData::DisplaySegments() const {
    // One row for each type and one column for each display mode from 0 to 5: a solid in mode 4
    // gets 125 segments. A type without a row gets 0.
    static const struct {
        int32_t type;
        int segments[6];
    } kTable[] = {
        {ENT_SURF, {10, 2, 20, 40, 75, 40}},      {ENT_MESH, {10, 1, 20, 50, 70, 50}},
        {ENT_SOLID, {10, 4, 30, 75, 125, 75}},    {ENT_POLY, {10, 15, 30, 55, 80, 55}},
        {ENT_CONIC, {10, 15, 30, 55, 80, 55}},    {ENT_ELLIPSE, {10, 15, 30, 55, 80, 55}},
        {ENT_LINE, {2, 2, 2, 2, 2, 2}},           {ENT_CIRCLE, {10, 10, 45, 80, 100, 80}},
        {ENT_SPLINE, {10, 2, 50, 105, 300, 105}}, {ENT_ASURF, {10, 2, 30, 75, 125, 75}},
    };
    const int mode = flags_.displayMode;
    // Keeps the column index inside the row of six.
    if (mode > 5)
        return 0;
    for (const auto& row : kTable) {
        if (row.type == flags_.typeCode)
            return row.segments[mode];
    }
    return 0;
}

void EntData::SetDisplayMode(int mode) {
    // Cached facets of these two types are dropped even when the new mode equals the old one.
    if (flags_.typeCode == ENT_SOLID || flags_.typeCode == ENT_ASURF)
        ent_Services().acis_DropCachedFacets(*this);
    // A mode outside 0 to 5 becomes 2, so both -1 and 7 are stored as 2.
    flags_.displayMode = static_cast<uint8_t>(mode >= 0 && mode <= 5 ? mode : 2);
}

void EntData::Tessellate(int, double, double) {}

void EntData::AssignMiscData(int32_t size) {
    if (size <= 0)
        return;
    // The block grows but does not shrink, and one that is large enough keeps its contents.
    if (!misc_.empty() && MiscSize() >= size)
        return;
    // A block that is too small is freed first, and its contents are not carried over to the new
    // one, which starts zeroed. If the allocation fails, the entity is left without a block.
    std::vector<unsigned char>().swap(misc_);
    try {
        misc_.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        MEM_CheckAlloc(nullptr, "ENT_ASSIGN MISCDATA");
    }
}

bool EntData::IsVisible() const {
    // The entity's own flags come first and can settle the matter without asking for the layer.
    // Any nonzero hidden state hides it, including the state of a group member.
    if (flags_.shown == 0 || flags_.deleteState != 0 || flags_.hiddenState != 0)
        return false;
    return ent_Services().LayerIsVisible(flags_.layer);
}

// ---- extents ------------------------------------------------------------------

namespace {
// Raised when cached extents change or go away. Whoever derives something from them keeps the
// value it saw and compares it with ent_ExtentsEpoch.
uint64_t gExtentsEpoch = 0;
}  // namespace

uint64_t ent_ExtentsEpoch() {
    return gExtentsEpoch;
}

void ent_NoteExtentsChanged() {
    ++gExtentsEpoch;
}

void EntData::FreeExtents() {
    // Without a cache nothing can have been derived from it, so the epoch stays.
    if (extents_)
        ent_NoteExtentsChanged();
    extents_.reset();
}

// Refreshes the cache in three stages: the world box from GetExtents, the view box from the world
// box, and the screen rectangle from the view box. The last is remade on each call, while the
// first two depend on the flags.
void EntData::ComputeExtents(int flags) {
    EntServices& s = ent_Services();
    // An entity owned by a drawing view is measured in that view. Each way out of this function
    // has to hand the token back to RestoreView.
    const EntViewToken token = flags_.ownerViewId != 0 ? s.SelectViewForEntity(*this) : 0;
    const bool made = !extents_;
    if (!extents_) {
        try {
            extents_ = std::make_unique<ExtentsCache>();
        } catch (const std::bad_alloc&) {
            MEM_CheckAlloc(nullptr, "ExtentsCache");
        }
        // A new cache holds nothing yet, so the caller's narrower request is replaced by the value
        // Update passes.
        flags = 17;
    }
    if (!extents_) {
        s.RestoreView(token);
        return;
    }
    ExtentsCache* c = extents_.get();
    // Kept by value for the comparison at the end, because the cache itself may be freed and made
    // anew before then.
    const ExtentsCache before = *c;
    bool remade = false;
    if ((flags & (EXT_WORLD | EXT_ALL)) != 0 || ExtentsCache::IsEmpty(c->worldMin)) {
        // GetExtents only grows the box it is given, so it has to start from an unset one or the
        // old extents would remain in it.
        c->UnsetWorld();
        Pt3D worldMin = c->worldMin, worldMax = c->worldMax;
        GetExtents(EXT_WORLD, &worldMin, &worldMax);
        // Finding the extents may bring the entity up to date first (a solid
        // rebuilds its body), which frees this cache: the box found goes into
        // a new one.
        if (!extents_) {
            try {
                extents_ = std::make_unique<ExtentsCache>();
            } catch (const std::bad_alloc&) {
                MEM_CheckAlloc(nullptr, "ExtentsCache");
                s.RestoreView(token);
                return;
            }
            remade = true;
        }
        // The earlier pointer may refer to the freed cache and must be taken again.
        c = extents_.get();
        c->worldMin = worldMin;
        c->worldMax = worldMax;
    }
    // The view box derives from the world box, so asking for the world box renews it as well.
    if (remade || (flags & (EXT_VIEW | EXT_ALL | EXT_WORLD)) != 0) {
        if (ExtentsCache::IsEmpty(c->worldMin)) {
            // The far limits of an empty box are no real corners and must not go through the view
            // transformation.
            c->UnsetView();
        } else {
            s.view_WorldBoxToViewBox(c->worldMin, c->worldMax, &c->viewMin, &c->viewMax);
        }
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    s.ViewToScreen(c->viewMin, &x1, &y1);
    s.ViewToScreen(c->viewMax, &x2, &y2);
    auto clamp16 = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
    };
    // The smaller view coordinate may land on the larger screen coordinate, so the corners are
    // sorted again. Clamping holds 40000 at 32767, where a plain cast to 16 bits would give
    // -25536.
    c->left = clamp16(std::min(x1, x2));
    c->right = clamp16(std::max(x1, x2));
    c->top = clamp16(std::min(y1, y2));
    c->bottom = clamp16(std::max(y1, y2));
    // A refresh that leaves the cache as it was keeps what was derived from it
    // (the pick indexes of the views) current.
    auto same = [](const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (made || c->left != before.left || c->right != before.right || c->top != before.top ||
        c->bottom != before.bottom || !same(c->viewMin, before.viewMin) ||
        !same(c->viewMax, before.viewMax) || !same(c->worldMin, before.worldMin) ||
        !same(c->worldMax, before.worldMax))
        ent_NoteExtentsChanged();
    s.RestoreView(token);
}

void EntData::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    // The box is extended and not reset: the caller starts it, unset for the extents of this
    // entity alone or filled to gather several.
    if (min == nullptr || max == nullptr)
        return;
    const EntServices& s = ent_Services();
    const bool toView = (flags & EXT_VIEW) != 0;
    // Def points count when bit 1 of the display options asks for them or when there are no
    // display points to measure. Display points count in either case.
    if ((flags_.displayOptions & 1) != 0 || dpts_.empty()) {
        for (const Pt3D& p : pts_)
            ExtendBox(toView ? s.WorldToView(p) : p, min, max);
    }
    for (const DPt3D& f : dpts_) {
        const Pt3D p(f.x, f.y, f.z);
        ExtendBox(toView ? s.WorldToView(p) : p, min, max);
    }
}

bool EntData::PickScreenBox(int x, int y, int aperture) {
    // Halved in whole pixels: an aperture of 5 reaches 2 pixels out, so a box from 100 to 200 is
    // hit from 98 to 202, both included.
    const int half = aperture / 2;
    // Extents are made on demand here. If even that leaves no cache, the entity cannot be picked.
    if (!extents_)
        ComputeExtents(17);
    if (!extents_)
        return false;
    const ExtentsCache& c = *extents_;
    return c.left - half <= x && x <= c.right + half && c.top - half <= y && y <= c.bottom + half;
}

// ---- change -------------------------------------------------------------------

void EntData::Transform(int kind, Matrix3D matrix) {
    ++ptsVersion_;
    // With no marks or no points there is no part to move by itself, so the whole entity is
    // transformed.
    if (marks_.empty() || pts_.empty())
        kind = 2;
    if (kind == 1) {
        // The matrix keeps its translation in the fourth row. Kind 1 uses nothing else of it, so a
        // rotation or scale in the matrix has no effect on marked points.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : marks_) {
            // A mark may outlive the point it names when the points are replaced by fewer, so its
            // index is checked first.
            if (mark.index >= 0 && mark.index < static_cast<int32_t>(pts_.size()))
                pts_[static_cast<std::size_t>(mark.index)] += move;
        }
    } else if (kind == 2 || kind == 3) {
        Pt3D_TransformArray(static_cast<int>(pts_.size()), pts_.empty() ? nullptr : pts_.data(), matrix);
    }
    Update();
    // Kind 3 leaves out this call after Update.
    if (kind != 3)
        ent_LinkPort().Propagate(0, this);
}

int EntData::Assign(const EntData*) {
    // The base class has nothing to take over and answers 0.
    return 0;
}

EntData* EntData::Clone(const Matrix3D&) const {
    // The base class cannot copy itself, so callers must be ready for null.
    return nullptr;
}

// Brings everything derived from the points up to date. Tessellate runs before ComputeExtents
// because the extents are measured on the display points, and Propagate follows so that dependents
// find this entity finished.
int EntData::Update() {
    EntServices& s = ent_Services();
    // State 2, which AddToGroup gives to group members, still gets a snap cache. Other hidden
    // entities lose theirs.
    if (flags_.hiddenState == 0 || flags_.hiddenState == 2) {
        snap_ = s.SCData_RebuildSnapCache(*this);
    } else {
        snap_.reset();
    }
    Tessellate(0, 0, 0);
    ComputeExtents(17);
    ent_LinkPort().Propagate(0, this);
    flags_.needsRegen = 0;
    return 1;
}

bool ent_IsCurveType(int32_t type) {
    switch (type) {
        case ENT_LINE:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
            return true;
        default:
            return false;
    }
}

int32_t EntData::Category() const {
    // All curve types share category 1, and any other type stands for itself.
    return ent_IsCurveType(flags_.typeCode) ? 1 : flags_.typeCode;
}

int16_t EntData::SetLayer(int16_t layer, EntData* entity) {
    // Changes the layer of this object and returns the old one. The entity argument serves for the
    // display side alone, and null skips that.
    const int16_t old = flags_.layer;
    flags_.layer = layer;
    EntServices& s = ent_Services();
    // An entity moved to an invisible layer must not stay selected or remain on the screen.
    if (entity != nullptr && !s.LayerIsVisible(layer)) {
        selection_Port().SetEntitySelected(*entity, false);
        entity->DrawAs(0);
    }
    return old;
}

void EntData::GetColor(Color8* out) const {
    if (out == nullptr)
        return;
    const EntServices& s = ent_Services();
    // A colour set on the layer wins over the entity's own pen.
    if (s.HasLayerTable() && s.LayerHasColorOverride(flags_.layer)) {
        *out = s.LayerColor(flags_.layer);
    } else {
        *out = flags_.pen.GetColor();
    }
}

int EntData::ScaleLineWidth(double a, double b) {
    double factor = 1.0;
    if (!ent_PenScaleFactor(&factor, a, b))
        return 0;
    // Scales the line pattern of the pen. The result is 0 with or without a change, so it tells
    // the caller nothing.
    flags_.pen.SetPatScale(static_cast<float>(flags_.pen.GetPatScale() * factor));
    return 0;
}

void* EntData::GetFaceList() {
    // Reaching the base version means that the entity's class supplies no face list, so it is
    // logged and answered with null.
    LOGGER_Error("Calling GetFaceList from EntData", __FILE__, __LINE__);
    return nullptr;
}

int EntData::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    int result = 0;
    // Def points are tried when the request wants them, or when there are no display points to
    // hit. Display points are tried only if that found nothing, so a hit on a def point wins.
    if (s.PickWantsDefPoints(request) || dpts_.empty())
        result = s.Selection_HitTestEntity(*this, request, hit, hitData);
    if (result == 0 && s.PickWantsDisplayPoints(request))
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
    return result;
}

// ---- names --------------------------------------------------------------------

const char* EntData::SetName(const char* text) {
    name_.clear();
    hasName_ = false;
    // Null, an empty string and a single space all mean no name, and the old name has been cleared
    // by then.
    if (text != nullptr && text[0] != '\0' && std::strcmp(text, " ") != 0) {
        name_ = text;
        hasName_ = true;
    }
    return Name();
}

const char* EntData::GetName(char* buffer, int size) {
    if (hasName_) {
        // Without a buffer the stored name itself is returned, and the pointer holds only until
        // the name changes.
        if (buffer == nullptr || size <= 0)
            return name_.c_str();
        // Leaves room for the terminator: a buffer of 5 gets "Circ" from "Circle".
        const std::size_t n = std::min(name_.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, name_.data(), n);
        buffer[n] = '\0';
        return buffer;
    }
    return DefaultName(buffer, size, 1);
}

const char* EntData::DefaultName(char* buffer, int size, int withId) {
    // An id of 0 is passed when the name is to be made without one.
    return ent_GetTypeName(flags_.typeCode, flags_.subType, buffer, size, withId ? flags_.entityId : 0);
}

// ---- point marks --------------------------------------------------------------

int EntData::SetPointMarks(int32_t count, const int32_t* indices, int16_t kind) {
    // The old marks go in every case, so a count of 0 clears them and a failed allocation leaves
    // none.
    std::vector<PointMark>().swap(marks_);
    if (count <= 0)
        return 0;
    try {
        marks_.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        MEM_CheckAlloc(nullptr, "SetPointMarks");
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Without an index list the first count points are marked, from 0 up. The indexes are not
        // checked here: Transform skips those out of range.
        marks_[static_cast<std::size_t>(i)].index = indices != nullptr ? indices[i] : i;
        marks_[static_cast<std::size_t>(i)].kind = kind;
    }
    return 1;
}

void EntData::AddPointMark(int32_t index, int16_t kind) {
    // A point may carry several marks of different kinds, but not the same kind twice.
    for (const PointMark& m : marks_) {
        if (m.index == index && m.kind == kind)
            return;
    }
    try {
        marks_.push_back(PointMark{index, kind});
    } catch (const std::bad_alloc&) {
        MEM_CheckAlloc(nullptr, "AddPointMark");  // the list stays as it was
    }
}

void EntData::RemovePointMark(int32_t index, int16_t kind) {
    for (auto it = marks_.begin(); it != marks_.end(); ++it) {
        if (it->index == index && it->kind == kind) {
            marks_.erase(it);
            // The erase has made the iterator invalid, so the loop must stop here.
            break;
        }
    }
    if (marks_.empty())
        std::vector<PointMark>().swap(marks_);
}

// ---- drawing views ------------------------------------------------------------

int EntData::RelinkDrawingViews(int recordUndo, int resetChildren) {
    // Finds the owning view and the dependent children, cuts all links of this entity, and then
    // hangs the entity and those children directly under the view.
    EntData* view = nullptr;
    if (flags_.ownerViewId != 0) {
        // The dependency link is preferred, and the auxiliary view link is the fallback.
        if (!ent_LinkPort().FindParent(links_, LINK_AUXVIEW_VIEWDEPEND, 1, &view) || view == nullptr) {
            view = nullptr;
            ent_LinkPort().FindParent(links_, LINK_AUXVIEW_CHILD, 1, &view);
        }
    }
    // Collected before RemoveAll, since the children cannot be found once the links are gone.
    // Children outside any drawing view are left out and not linked again.
    std::vector<EntData*> children;
    EntData* child = nullptr;
    for (int n = 1; ent_LinkPort().FindChild(links_, LINK_ALL, n, &child); ++n) {
        if (child != nullptr && child->Flags().ownerViewId != 0)
            children.push_back(child);
    }
    ent_LinkPort().RemoveAll(this, recordUndo, resetChildren);
    // Without a view the links are cut and none are made in their place.
    if (view != nullptr) {
        ent_LinkPort().Add(view, this, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);
        for (EntData* c : children)
            ent_LinkPort().Add(view, c, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);
    }
    return 1;
}

// ---- attributes ---------------------------------------------------------------

void EntData::CopyAttributes(const EntData* from, EntData* to) {
    if (from == nullptr || to == nullptr)
        return;
    FlagData& t = to->flags_;
    const FlagData& f = from->flags_;
    t.displayOptions = f.displayOptions;
    t.displayMode = f.displayMode;
    t.shown = f.shown;
    t.layer = f.layer;
    to->groupDraw_ = from->groupDraw_;
    // A point keeps its marker in the arrow start style of its pen. Copying the whole pen would
    // overwrite it, so the target's own marker is saved and put back.
    if (to->flags_.typeCode == ENT_POINT) {
        const int marker = t.pen.GetArrowStartStyle();
        t.pen = f.pen;
        t.pen.SetArrowStartStyle(marker);
    } else {
        t.pen = f.pen;
    }
    const int32_t ft = f.typeCode;
    const int32_t tt = t.typeCode;
    // Solids and surfaces of this kind have further display attributes, copied only between two
    // entities of the same type.
    if ((ft == ENT_SOLID && tt == ENT_SOLID) || (ft == ENT_ASURF && tt == ENT_ASURF)) {
        ent_Services().CopySolidDisplayAttributes(*from, *to);
    } else if (ft == ENT_LINE && tt == ENT_LINE && f.subType == 3) {
        // Subtype 3 carries over from line to line. Other line subtypes leave the target's own as
        // it is.
        t.subType = 3;
    }
}
