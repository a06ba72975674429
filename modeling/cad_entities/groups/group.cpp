// The group entity's members, extents, transforms, copies, undo records and
// dissolving (see group.h). The saved form is in group_record.cpp.
#include "modeling/cad_entities/groups/group.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/selection/pick_result.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr int kUndoCheckLine = 96;

// Folds one member's cached world box into the box, coordinate by coordinate,
// replacing a bound only by a strictly smaller (larger) value.
void Fold(const ExtentsCache& cache, Pt3D* min, Pt3D* max) {
    // The running bound is the first argument, so a tie keeps it. Starting from an inverted box,
    // the first member folded in sets all six bounds.
    min->x = std::min(min->x, cache.worldMin.x);
    min->y = std::min(min->y, cache.worldMin.y);
    min->z = std::min(min->z, cache.worldMin.z);
    max->x = std::max(max->x, cache.worldMax.x);
    max->y = std::max(max->y, cache.worldMax.y);
    max->z = std::max(max->z, cache.worldMax.z);
}

}  // namespace

GroupClass* group_Of(EntData* entity) {
    // An entity of type ENT_GROUP that is not really a GroupClass also gives null, because the
    // cast is checked at run time.
    return entity != nullptr && entity->Type() == ENT_GROUP ? dynamic_cast<GroupClass*>(entity) : nullptr;
}

const GroupClass* group_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_GROUP ? dynamic_cast<const GroupClass*>(entity)
                                                            : nullptr;
}

std::array<Pt3D, 8> group_BoxCorners(const Pt3D& a, const Pt3D& b) {
    // Corners 0 to 3 go round the face at a.y, and corner i + 4 lies opposite corner i at b.y. For
    // a box from (0,0,0) to (2,3,4), corner 2 is (2,0,4) and corner 6 is (2,3,4). Pick relies on
    // corner 0 being the minimum.
    return {Pt3D(a.x, a.y, a.z), Pt3D(b.x, a.y, a.z), Pt3D(b.x, a.y, b.z), Pt3D(a.x, a.y, b.z),
            Pt3D(a.x, b.y, a.z), Pt3D(b.x, b.y, a.z), Pt3D(b.x, b.y, b.z), Pt3D(a.x, b.y, b.z)};
}

// The subtype is not set here. MarkMember copies it into each member, so set it before adding
// members.
GroupClass::GroupClass() {
    SetType(ENT_GROUP);
    transform_.SetIdentity();
}

GroupClass::~GroupClass() = default;

std::vector<EntData*> GroupClass::Members() const {
    std::vector<EntData*> out;
    // The list is a snapshot, so a caller may change links while going through it. Nothing filters
    // duplicates: an entity linked twice is listed twice.
    for (const LinkRecord* r = LinkHead(); r != nullptr; r = r->next) {
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other != nullptr && r->other != this)
            out.push_back(r->other);
    }
    return out;
}

std::vector<EntData*> GroupClass::LiveMembers() const {
    std::vector<EntData*> out = Members();
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const EntData* e) { return e->Flags().deleteState != ENT_LIVE; }),
              out.end());
    return out;
}

void GroupClass::AddMember(EntData* member) {
    if (member == nullptr || member == this)
        return;
    // The member goes first, as the parent; Members() finds it by the group holding the child
    // role. No check is made for an existing link.
    link_Add(member, this, LINK_GROUP, 0, LINK_STATE_NORMAL);
    MarkMember(member);
}

void GroupClass::MarkMember(EntData* member) const {
    if (member == nullptr)
        return;
    // Reads the group's subtype as it is now. With subtype 0 the mark would equal the one
    // ReleaseMember writes, while the member stayed hidden.
    member->Flags().ownerSubType = static_cast<int8_t>(IsSubType());
    member->Flags().selected = 0;
    member->Flags().hiddenState = GROUP_HIDE_MEMBER;
}

void GroupClass::ReleaseMember(EntData* member) {
    if (member == nullptr)
        return;
    // The marks are cleared before the member is drawn and measured, so that both calls meet it as
    // an entity of its own.
    member->Flags().hiddenState = 0;
    member->Flags().ownerSubType = 0;
    member->Flags().redrawMark = 1;
    member->DrawAs(1);
    member->ComputeExtents(17);
}

std::string GroupClass::Text() const {
    // The length search stops at the end of the field, so a text without a terminator is not read
    // past it.
    return std::string(text_.data(), strnlen(text_.data(), text_.size()));
}

void GroupClass::SetText(const std::string& text) {
    // Clearing first removes the rest of a longer old text and keeps the last byte zero: of 100
    // characters, the first 79 are kept.
    text_.fill(0);
    std::memcpy(text_.data(), text.data(), std::min(text.size(), text_.size() - 1));
}

void GroupClass::SetCatalogueText(int which, std::optional<std::string> text) {
    (which == 0 ? catalogue1_ : catalogue2_) = std::move(text);
}

int16_t GroupClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "group", kUndoCheckLine);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
        case UNDO_MISC_DATA: {
            int16_t done = undo_SaveLinks(this);
            for (EntData* member : LiveMembers())
                member->Undo(action, value);
            // The points are saved in the left operand so that this happens even when the links
            // were already saved. The members' own results do not count in the answer.
            return static_cast<int16_t>(undo_SavePoints(this) != 0 || done != 0);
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

void GroupClass::SetDisplayMode(int mode) {
    EntData::SetDisplayMode(mode);
    for (EntData* member : LiveMembers())
        member->SetDisplayMode(mode);
}

void GroupClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    Pt3D hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    ForEachLiveMember([&](EntData* member) {
        // The member's box is refreshed before its cache is read; a member without a cache adds
        // nothing. Members spanning x 0..2 and 5..7 give 0..7.
        member->ComputeExtents(flags);
        if (const ExtentsCache* cache = member->Extents())
            Fold(*cache, &lo, &hi);
    });
    const std::array<Pt3D, 8> corners = group_BoxCorners(lo, hi);
    AssignPts(corners.data(), static_cast<int32_t>(corners.size()));
    if (min != nullptr)
        *min = lo;
    if (max != nullptr)
        *max = hi;
}

void GroupClass::Transform(int kind, Matrix3D matrix) {
    // Kind 1 needs a marked point, as it reads the first mark below. Without one, or without
    // points, every kind is handled as 2.
    if (PointMarks().empty() || !HasPoints())
        kind = 2;
    const std::vector<EntData*> members = LiveMembers();
    if (kind == 1) {
        const int32_t index = PointMarks().front().index;
        // Only the matrix's translation row moves the corner: with (5,0,0) there, a corner at x 2
        // goes to x 7. The members still get the whole matrix.
        if (Pt3D* p = AccessPts(index); p != nullptr && CheckPtIndex(index))
            *p += Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (EntData* member : members)
            member->Transform(2, matrix);
    } else if (kind == 2 || kind == 3) {
        if (HasPoints())
            Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
        for (EntData* member : members)
            member->Transform(2, matrix);
        transform_ = Matrix3D_Multiply(transform_, matrix);
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

EntData* GroupClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) GroupClass();
    if (copy == nullptr)
        return nullptr;
    if (!HasPoints())
        return copy;
    std::vector<Pt3D> pts(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    Pt3D_TransformArray(static_cast<int>(pts.size()), pts.data(), matrix);
    copy->SetPtsArray(std::move(pts));
    // This copies the whole header, so the owner mark is cleared afterwards: the copy does not
    // belong to a group that holds the original. The subtype must be set before the loop, which
    // marks the member copies with it.
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetSubType(IsSubType());
    copy->Flags().ownerSubType = 0;
    copy->text_ = text_;
    for (EntData* member : LiveMembers()) {
        EntData* memberCopy = member->Clone(matrix);
        // A member that cannot be copied is left out, and the copy is still returned.
        if (memberCopy == nullptr)
            continue;
        memberCopy->Flags().ownerSubType = static_cast<int8_t>(copy->IsSubType());
        memberCopy->Flags().layer = copy->GetLayer();
        link_Add(memberCopy, copy, LINK_GROUP, 0, LINK_STATE_NORMAL);
        if (ModelList != nullptr)
            ModelList->Append(memberCopy);
    }
    // Transformed corners need not form an upright box: a square from 0 to 2 turned by 45 degrees
    // becomes a diamond. The def points are therefore made again from the member copies.
    copy->GetExtents(17, nullptr, nullptr);
    return copy;
}

int GroupClass::Update() {
    ComputeExtents(17);
    EntServices& s = ent_Services();
    SetSnapCache(s.SCData_RebuildSnapCache(*this));
    link_Propagate(0, this);
    Flags().needsRegen = 0;
    return 1;
}

int GroupClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    if (IsSubType() == 0)
        return 0;
    for (EntData* member : LiveMembers()) {
        // The first member hit in link order decides, not the nearest one.
        if (member->Pick(request, hit, hitData) == 0)
            continue;
        if (hit != nullptr) {
            // Overwrites what the member wrote, so that the caller gets the group and none of the
            // member's ids.
            hit->entity = this;
            hit->kind = PICK_KIND_IN_BOX;
            hit->ids.assign(1, 0);
            hit->SetPoint(0, HasPoints() ? RefPts(0) : Pt3D());
        }
        return 1;
    }
    return 0;
}

int GroupClass::RelinkDrawingViews(int recordUndo, int resetChildren) {
    // Members are found through the links, so they must be released before the links are removed.
    for (EntData* member : LiveMembers())
        ReleaseMember(member);
    link_RemoveAll(this, recordUndo, resetChildren);
    // Must come before the subtype is set to 0, or the undo record would hold the dissolved value.
    if (recordUndo != 0)
        Undo(UNDO_FLAG, UNDO_FLAG_SUBTYPE);
    SetSubType(0);
    Flags().deleteState = ENT_DELETED;
    return 1;
}

void GroupClass::SetColor(const Color8& color) {
    Pen().SetColor(color);
    for (EntData* member : LiveMembers())
        member->SetColor(color);
}
