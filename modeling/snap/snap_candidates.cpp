// The entities under the snap aperture, from a pick index of the model list
// or from a walk of it (see snap_candidates.h).
#include "modeling/snap/snap_candidates.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"

namespace {

bool gFullWalk = false;

// The hidden byte of a group member.
constexpr uint8_t kGroupMember = 2;

bool IsBody(const EntData& entity) {
    return entity.Type() == ENT_SOLID || entity.Type() == ENT_ASURF;
}

// The rectangle of a body's box in the current view; false without one.
bool BodyRect(const EntData& entity, ScreenRect* out) {
    Pt3D lo, hi;
    if (gCurView == nullptr || GEI_BodyBox(&entity, &lo, &hi) == 0)
        return false;
    int16_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
    for (int k = 0; k < 8; ++k) {
        const Pt3D corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(corner, &x, &y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    *out = {left, top, right, bottom};
    return true;
}

}  // namespace

bool snap_ScreenBoxHit(EntData& entity, int x, int y, int aperture) {
    if (entity.PickScreenBox(x, y, aperture))
        return true;
    ScreenRect r;
    if (!IsBody(entity) || !BodyRect(entity, &r))
        return false;
    const int half = aperture / 2;
    return r.left - half <= x && x <= r.right + half && r.top - half <= y && y <= r.bottom + half;
}

SnapCandidates& snap_Candidates() {
    static SnapCandidates candidates;
    return candidates;
}

void snap_SetFullWalk(bool on) {
    gFullWalk = on;
}

bool snap_FullWalk() {
    return gFullWalk;
}

bool SnapCandidates::ViewKey::operator==(const ViewKey& o) const {
    return view == o.view && std::memcmp(values, o.values, sizeof values) == 0 &&
           std::memcmp(screen, o.screen, sizeof screen) == 0;
}

SnapCandidates::ViewKey SnapCandidates::CurrentViewKey() {
    ViewKey key;
    if (gCurView == nullptr)
        return key;
    const ViewData& v = gCurView->Data();
    key.view = gCurView;
    std::memcpy(key.values, v.matrix.m, sizeof v.matrix.m);
    const double window[7] = {v.viewMin.x, v.viewMin.y, v.viewMin.z,          v.viewMax.x,
                              v.viewMax.y, v.viewMax.z, v.perspectiveDistance};
    std::memcpy(key.values + 16, window, sizeof window);
    key.screen[0] = v.sMinX;
    key.screen[1] = v.sMaxX;
    key.screen[2] = v.sMinY;
    key.screen[3] = v.sMaxY;
    return key;
}

void SnapCandidates::Clear() {
    index_.Clear();
    byKey_.clear();
    held_.clear();
    list_ = nullptr;
    built_ = false;
    members_.clear();
}

bool SnapCandidates::Current(const EntListClass* list) const {
    return built_ && list == list_ && epoch_ == ent_ExtentsEpoch() && view_ == CurrentViewKey();
}

PickIndexEntry SnapCandidates::EntryFor(const EntData& entity, uint32_t key) {
    PickIndexEntry entry;
    entry.key = key;
    const ExtentsCache* c = entity.Extents();
    entry.cached = c != nullptr;
    if (c != nullptr)
        entry.screen = {c->left, c->top, c->right, c->bottom};
    ScreenRect body;
    if (IsBody(entity) && BodyRect(entity, &body)) {
        if (c == nullptr) {
            entry.screen = body;
        } else {
            entry.screen.left = std::min(entry.screen.left, body.left);
            entry.screen.top = std::min(entry.screen.top, body.top);
            entry.screen.right = std::max(entry.screen.right, body.right);
            entry.screen.bottom = std::max(entry.screen.bottom, body.bottom);
        }
        entry.cached = true;
    }
    // An arc answers the screen-box test at its centre too: the centre's
    // pixel (and one around it, for rounding) joins its rectangle.
    const auto* circle = entity.Type() == ENT_CIRCLE ? dynamic_cast<const CircleClass*>(&entity) : nullptr;
    if (circle != nullptr && !circle->IsFull() && gCurView != nullptr && entry.cached) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(circle->GetCenter(), &x, &y);
        entry.screen.left = std::min<int16_t>(entry.screen.left, static_cast<int16_t>(x - 1));
        entry.screen.top = std::min<int16_t>(entry.screen.top, static_cast<int16_t>(y - 1));
        entry.screen.right = std::max<int16_t>(entry.screen.right, static_cast<int16_t>(x + 1));
        entry.screen.bottom = std::max<int16_t>(entry.screen.bottom, static_cast<int16_t>(y + 1));
    }
    return entry;
}

SnapCandidates::Held SnapCandidates::HeldOf(const EntData& entity) {
    Held h;
    if (const ExtentsCache* c = entity.Extents()) {
        h.cached = true;
        h.rect = {c->left, c->top, c->right, c->bottom};
    }
    h.points = entity.PointsVersion();
    if (IsBody(entity))
        h.body = GEI_GetBody(&entity).body.get();
    return h;
}

bool SnapCandidates::Refresh(EntListClass* list) {
    std::vector<EntData*> members;
    uint32_t rank = 0;
    try {
        for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr)
                continue;
            if (entity->Extents() == nullptr)
                entity->ComputeExtents(17);
            if (entity->Flags().hiddenState == kGroupMember)
                members.push_back(entity);
            const uint32_t key = rank++;
            if (key < byKey_.size()) {
                // An entity taken out or put in before the end moves the ranks: built anew.
                if (byKey_[key] != entity)
                    return false;
            } else {
                byKey_.push_back(entity);
            }
            // What the entry was made from: the cached rectangle, the points
            // (an arc's centre) and the body. Unchanged, the entry stands.
            const Held now = HeldOf(*entity);
            if (key < held_.size() && held_[key] == now)
                continue;
            if (!index_.Set(EntryFor(*entity, key)))
                return false;
            if (key < held_.size())
                held_[key] = now;
            else
                held_.push_back(now);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (rank != byKey_.size() || held_.size() != byKey_.size() || index_.WantsRebuild())
        return false;
    members_ = std::move(members);
    epoch_ = ent_ExtentsEpoch();
    ++refreshes_;
    return true;
}

void SnapCandidates::Build(EntListClass* list) {
    Clear();
    ++builds_;
    try {
        std::vector<PickIndexEntry> entries;
        for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr)
                continue;
            // The walk's screen-box test gives an entity without a cache its cache.
            if (entity->Extents() == nullptr)
                entity->ComputeExtents(17);
            if (entity->Flags().hiddenState == kGroupMember)
                members_.push_back(entity);
            const PickIndexEntry entry = EntryFor(*entity, static_cast<uint32_t>(byKey_.size()));
            byKey_.push_back(entity);
            held_.push_back(HeldOf(*entity));
            entries.push_back(entry);
        }
        if (!index_.Build(entries, 1, 1)) {
            // Without memory for the index the passes walk the list.
            Clear();
            return;
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return;
    }
    list_ = list;
    epoch_ = ent_ExtentsEpoch();
    view_ = CurrentViewKey();
    built_ = true;
}

void SnapCandidates::Collect(EntListClass* list, int x, int y, int aperture, std::vector<EntData*>& out) {
    out.clear();
    if (!gFullWalk && !Current(list)) {
        // The same list in the same view: the entries are read again in place
        // (entities appended, boxes changed), which costs a walk rather than a
        // new index; anything else builds it anew.
        const bool refreshed = built_ && list == list_ && view_ == CurrentViewKey() && Refresh(list);
        if (!refreshed)
            Build(list);
    }
    if (gFullWalk || !Current(list)) {
        for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr)
                out.push_back(entity);
        return;
    }
    // The screen-box test accepts left - h <= x <= right + h (h = aperture / 2,
    // the same for y), and so does the index's click test with half h. A
    // rectangle of zero width or height (a line along an axis) passes that test
    // anywhere; with a reach of h it passes only when it touches the square
    // [x - h, x + h], which is the screen-box test for such a rectangle.
    const int h = aperture / 2;
    index_.ClickCandidates(x, y, h, h, keys_);
    out.reserve(keys_.size());
    for (uint32_t key : keys_)
        if (key < byKey_.size())
            out.push_back(byKey_[key]);
}

const std::vector<EntData*>& SnapCandidates::GroupMembers(EntListClass* list) {
    if (gFullWalk || !Current(list)) {
        members_.clear();
        for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().hiddenState == kGroupMember)
                members_.push_back(entity);
        }
    }
    return members_;
}
