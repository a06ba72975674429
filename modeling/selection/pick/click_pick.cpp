// The click pick, applying a hit, taking entities and sub-elements out of the
// selection, vertex marks and the ambiguity choice (see picker.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/pickindex/pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

// ResolveAmbiguity treats a solid with this subtype as a sketch.
constexpr int32_t kSketchSubtype = 237;
// Starting value of the nearest-hit search. If no hit is closer than this, the first one wins.
constexpr double kFarDistance = 10000000.0;
// How far ahead of the candidate being asked the reads of entities, and of
// what they point to, are started.
constexpr size_t kEntityAhead = 32;
// This must stay smaller than kEntityAhead: the pointers are read from the entity's header, which
// should have arrived by then.
constexpr size_t kPointeeAhead = 16;
// The cache lines of an entity's header that the candidate tests read.
constexpr int kHeaderLines = 3;

bool IsBody(const EntData& entity) {
    return entity.Type() == ENT_SOLID || entity.Type() == ENT_ASURF;
}

// Both index and kind must match, since a face and a vertex of one entity can carry the same
// number.
bool HasMark(const EntData& entity, int32_t index, int16_t kind) {
    const auto& marks = entity.PointMarks();
    return std::any_of(marks.begin(), marks.end(),
                       [&](const PointMark& m) { return m.index == index && m.kind == kind; });
}

// The candidates of a click, in a list kept from one click to the next: a big
// model asks every entity with a degenerate screen rectangle at every click,
// hundreds of thousands, and a fresh list would fault its pages in each time.
// A click inside a click (from the pick-object dialog's loop) gets a list of
// its own.
class ScratchCandidates {
  public:
    // The outermost click finds busy_ false and borrows the kept list; one started inside it finds
    // busy_ true and binds to own_. The binding happens before own_ is constructed, so the list is
    // first touched in the body.
    ScratchCandidates() : list(busy_ ? own_ : kept_) {
        list.clear();
        borrowed_ = !busy_;
        busy_ = true;
    }
    ~ScratchCandidates() {
        // Only the borrower gives the list back. If a nested click cleared the flag, the next one
        // would overwrite candidates the outer click is still walking.
        if (borrowed_)
            busy_ = false;
    }
    // A copy would release the shared list a second time and refer to the other object's list.
    ScratchCandidates(const ScratchCandidates&) = delete;
    ScratchCandidates& operator=(const ScratchCandidates&) = delete;
    std::vector<EntData*>& list;

  private:
    // Clearing a vector keeps its capacity, so the memory of the largest click so far is reused.
    static inline std::vector<EntData*> kept_;
    static inline bool busy_ = false;
    std::vector<EntData*> own_;
    bool borrowed_ = false;
};

double Distance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Both paths give candidates only, in the index's order or the model list's; the entity's own pick
// decides later whether it is hit.
void Picker::ClickCandidates(int x, int y, int half, std::vector<EntData*>& out) {
    out.clear();
    if (const EntityPickIndex* index = pick_Host().Index(); index != nullptr) {
        index->ClickCandidates(x, y, half, out);
        return;
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && PickIndex_ClickQuickTest(EntityPickIndex::EntryOf(0, *entity), x, y, half))
            out.push_back(entity);
    }
}

// Cheap flag tests come first, the filter, layer and drawing view lookups after. includeUnshown
// lifts only the `shown` test: hidden or deleted entities are still refused.
bool Picker::Qualifies(const EntData& entity, const PickRequest& request) const {
    const FlagData& f = entity.Flags();
    if (f.shown == 0 && request.includeUnshown == 0)
        return false;
    if (f.hiddenState != 0 || f.deleteState != ENT_LIVE)
        return false;
    if (!sel_.PassesFilter(&entity, request, request.includeLocked != 0))
        return false;
    if (!ent_Services().LayerIsVisible(entity.GetLayer()))
        return false;
    return selection_Model().InActiveDrawingView(entity);
}

// Hits are gathered in HitScratch, cut down to one in slot 0 by distance, by dialog or by order,
// and then previewed or applied. The later steps read slot 0, so each way of choosing must leave
// its winner there.
void Picker::ClickPick(int16_t x, int16_t y, const PickBoxRect& rect, PickRequest& request, int mode,
                       bool askAlways, const std::string& title) {
    selection_Host().ActivateDrawingWindow();
    // Integer division: a pick box size of 9 gives a half width of 4.
    const int half = prefs_Port().PickBoxSize() / 2;
    sel_.hitCount = 0;
    double box[4] = {rect.left, rect.bottom, rect.right, rect.top};

    ScratchCandidates scratch;
    std::vector<EntData*>& candidates = scratch.list;
    ClickCandidates(x, y, half, candidates);
    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i) {
        // The hit count is also the index of the next free slot, so this keeps the writes below
        // within HitScratch. Candidates after that are not asked.
        if (sel_.hitCount >= SEL_HIT_SCRATCH)
            break;
        // Every entity with a degenerate screen rectangle is asked at every
        // click, tens of thousands in a big model: the reads of the entities
        // ahead are started early, so that their cache misses overlap.
        if (i + kEntityAhead < count) {
            // The entity's header: its points, flags, pen and extents cache.
            const auto* header = reinterpret_cast<const char*>(candidates[i + kEntityAhead]);
            // Three lines of 64 bytes cover the first 192 bytes of the entity.
            for (int line = 0; line < kHeaderLines; ++line)
                __builtin_prefetch(header + 64 * line);
        }
        if (i + kPointeeAhead < count) {
            const EntData* ahead = candidates[i + kPointeeAhead];
            __builtin_prefetch(ahead->Extents());
            __builtin_prefetch(ahead->AccessPts(ENT_PTS_START));
        }
        EntData* entity = candidates[i];
        if (entity->Extents() == nullptr || !Qualifies(*entity, request))
            continue;
        // Mode 2 passes over entities already selected, so the click can reach another one under
        // the cursor.
        if (mode == 2 && entity->Flags().selected == 1)
            continue;
        // The slot is kept only if the count goes up. After a miss the next candidate reuses it,
        // so it must be cleared each time.
        PickResult& record = sel_.HitScratch[static_cast<size_t>(sel_.hitCount)];
        record.Clear();
        record.pointPick = 1;
        if (entity->Pick(&request, &record, box) != 0) {
            if (record.entity == nullptr)
                record.entity = entity;
            ++sel_.hitCount;
        }
    }

    // Compares the first point of each hit with the eye. The test is strict, so the earlier hit
    // wins a tie: distances 12, 7 and 7 choose slot 1.
    if (request.nearestHit != 0 && sel_.hitCount > 0) {
        const Pt3D eye = pick_Host().EyePoint();
        double best = kFarDistance;
        int winner = 0;
        for (int i = 0; i < sel_.hitCount; ++i) {
            const double d = Distance(sel_.HitScratch[static_cast<size_t>(i)].Point(0), eye);
            if (d < best) {
                best = d;
                winner = i;
            }
        }
        if (winner != 0)
            sel_.HitScratch[static_cast<size_t>(winner)].CopyTo(sel_.HitScratch[0]);
        sel_.hitCount = 1;
    } else if (prefs_Port().AmbPopup()) {
        // ResolveAmbiguity must run first, as it sets the choice and the dialog flag that
        // ChooseFromDialog reads.
        ResolveAmbiguity(request, askAlways, title);
        ChooseFromDialog(request);
    } else if (sel_.hitCount > 0) {
        sel_.hitCount = 1;
        PickResult& hit = sel_.HitScratch[0];
        if (hit.entity->Category() == ENT_SOLID && (request.subElements & PICK_SUB_FACES) != 0 &&
            hit.kind == PICK_KIND_FACE) {
            // Only the first face stays marked: the further faces this hit
            // marked are unmarked (the hit's own ids, nothing else).
            for (int32_t i = 1; i < hit.Count(); ++i)
                hit.entity->RemovePointMark(hit.ids[static_cast<size_t>(i)], PICK_KIND_FACE);
            hit.ids.resize(1);
        }
    }

    if (mode == PICK_MODE_PREVIEW) {
        // The candidates show as previewed; the selection itself is not touched.
        for (int i = 0; i < sel_.hitCount; ++i) {
            EntData* entity = sel_.HitScratch[static_cast<size_t>(i)].entity;
            // The two preview values record whether the entity was selected before, so that state
            // is not lost.
            if (entity != nullptr)
                entity->Flags().selected =
                    entity->Flags().selected != 0 ? PICK_PREVIEW_SELECTED : PICK_PREVIEW_UNSELECTED;
        }
        return;
    }
    // Reached with no hits when nothing was under the cursor or the dialog was cancelled; the
    // selection then stays as it is.
    if (sel_.hitCount <= 0)
        return;
    // Applied before the redraw, so that the entity is drawn in its new state.
    ApplyHit(request, sel_.HitScratch[0].entity, sel_.HitScratch[0], false);
    for (int i = 0; i < sel_.hitCount; ++i) {
        if (EntData* entity = sel_.HitScratch[static_cast<size_t>(i)].entity; entity != nullptr)
            selection_Host().RedrawEntity(*entity, 5);
    }
    pick_Host().ProcessMouseMessages();
}

// Works as a toggle: what is selected is taken out, the rest is added. With faces asked for and
// face 3 of a solid selected, a hit on face 3 removes it, while a hit on face 5 adds a second
// record.
void Picker::ApplyHit(const PickRequest& request, EntData* entity, const PickResult& hit, bool markWhole) {
    if (entity == nullptr || sel_.hitCount == 0)
        return;
    int state = entity->Flags().selected != 0 ? 1 : 0;
    int32_t sub = -1;
    if (state != 0) {
        // Gives 1 when the entity counts as selected as a whole, 2 when this very sub-element is
        // selected, and 0 when only other parts of the body are.
        state = IsSubSelected(entity, hit.FirstId(), request);
        if (state == 2)
            sub = hit.FirstId();
    }
    // keepAndCollect protects an entity selected as a whole, but a selected sub-element is taken
    // out even then.
    if ((state != 0 && request.keepAndCollect == 0) || sub != -1) {
        Unselect(entity, sub);
        return;
    }
    // The hit is const, so the entity is set in a copy.
    PickResult record;
    if (!hit.CopyTo(record))
        return;
    record.entity = entity;
    const bool pointDisplay = (entity->Flags().displayOptions & 1u) != 0;
    // A point entity is selected as itself. On others the vertices are marked, and a record is
    // added only if at least one mark is new.
    if (hit.kind == PICK_KIND_VERTEX && pointDisplay && sel_.GetVertexMode()) {
        if (entity->Type() == ENT_POINT) {
            sel_.AddRecord(record, request.selectionValue, false);
        } else if (TogglePointMarks(entity, hit.Count(), hit.ids.data(), hit.redraw != 0)) {
            sel_.AddRecord(record, 0, false);
        }
        return;
    }
    // The whole flag is set only if the selection accepted the record.
    if (sel_.AddRecord(record, request.selectionValue, false) && markWhole)
        entity->Flags().SetBits(FLAG_SELECTED_WHOLE);
}

// Sub-elements are looked up only when edges or faces are asked for and the entity is a body;
// otherwise the answer is 1. The caller must already know that the entity is selected.
int Picker::IsSubSelected(const EntData* entity, int32_t id, const PickRequest& request) {
    if ((request.subElements & (PICK_SUB_EDGES | PICK_SUB_FACES)) == 0 || !IsBody(*entity))
        return 1;
    // The record must be this entity's: a face of another body with the same
    // id is not this one's.
    return sel_.HasRecord(entity, id) ? 2 : 0;
}

// An id of -1 takes out the whole entity, any other id one sub-element or vertex. Nothing is
// changed or redrawn here when RemoveEntity returns false.
bool Picker::Unselect(EntData* entity, int32_t id) {
    if (entity == nullptr || !sel_.RemoveEntity(entity, id))
        return false;
    SelectionHost& host = selection_Host();
    // The members of a group are unselected and redrawn along with it; deleted ones are skipped.
    if (entity->Type() == ENT_GROUP) {
        std::vector<EntData*> members;
        selection_Model().GroupMembers(*entity, &members);
        for (EntData* member : members) {
            if (member == nullptr || member->Flags().deleteState != ENT_LIVE)
                continue;
            member->Flags().selected = 0;
            host.RedrawEntity(*member, 5);
        }
    }
    entity->Flags().selected = 0;
    for (const PointMark& m : entity->PointMarks()) {
        if (m.index == id) {
            // Removing a mark changes the list being walked, so the loop has to stop right after
            // it.
            entity->RemovePointMark(m.index, m.kind);
            break;
        }
    }
    // The selected flag was cleared above and is set again if any record of the entity remains.
    // With faces 3 and 5 selected, taking out 3 finds the record of 5 and the solid stays
    // selected.
    if (id >= 0) {
        for (const PickResult& r : sel_.SelList()) {
            if (r.entity == entity) {
                entity->Flags().selected = 1;
                break;
            }
        }
    }
    if (id == -1) {
        host.RedrawEntity(*entity, 5);
    } else {
        // The sub-element is drawn back in the entity's own colour.
        Color8 color;
        entity->GetColor(&color);
        pick_Host().DrawSubElement(*entity, id, color);
    }
    return true;
}

// Each id flips on its own, and the result tells whether any mark was added. With vertex 2 marked,
// ids 2 and 4 unmark 2, mark 4 and return true; id 2 alone returns false.
bool Picker::TogglePointMarks(EntData* entity, int32_t count, const int32_t* ids, bool redraw) {
    if (entity == nullptr || ids == nullptr)
        return false;
    bool added = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!HasMark(*entity, ids[i], PICK_KIND_VERTEX)) {
            entity->AddPointMark(ids[i], PICK_KIND_VERTEX);
            added = true;
        } else {
            // The selection record goes together with the mark, so the two stay in step.
            sel_.RemoveEntity(entity, ids[i]);
            entity->RemovePointMark(ids[i], PICK_KIND_VERTEX);
        }
    }
    if (redraw)
        selection_Host().RedrawEntity(*entity, 0);
    return added;
}

// Turns a hit with several ids into one hit per id, so that each can be chosen separately. A face
// hit with ids 4, 7 and 9 keeps 4 and adds two hits at the end, for 7 and 9.
int16_t Picker::SplitMultiIdHits(const PickRequest& request) {
    auto split = [&](uint8_t kind, bool surfaces) {
        // The count is fixed beforehand, so the loop does not visit the hits it appends.
        const int16_t existing = sel_.hitCount;
        for (int16_t i = 0; i < existing; ++i) {
            PickResult& hit = sel_.HitScratch[static_cast<size_t>(i)];
            if (hit.kind != kind || hit.entity == nullptr || hit.Count() <= 1)
                continue;
            const int32_t type = hit.entity->Type();
            if (!(type == ENT_SOLID || (surfaces && type == ENT_ASURF)))
                continue;
            // Once the scratch is full, the ids left over are dropped when the hit is cut to one
            // id.
            for (int32_t k = 1; k < hit.Count() && sel_.hitCount < SEL_HIT_SCRATCH; ++k) {
                PickResult& extra = sel_.HitScratch[static_cast<size_t>(sel_.hitCount)];
                extra.Clear();
                extra.entity = hit.entity;
                extra.kind = hit.kind;
                extra.parameters[0] = hit.parameters[0];
                extra.parameters[1] = hit.parameters[1];
                extra.AddId(hit.ids[static_cast<size_t>(k)]);
                // A hit stores only PICK_POINTS points, so ids beyond that get no point of their
                // own.
                if (k < PICK_POINTS)
                    extra.SetPoint(0, hit.Point(k));
                ++sel_.hitCount;
            }
            hit.ids.resize(1);
        }
    };
    if ((request.subElements & (PICK_SUB_EDGES | PICK_SUB_FACES | PICK_SUB_BODY_PARTS)) != 0) {
        split(PICK_KIND_FACE, false);
        // Faces are split on solids only; edges also on ENT_ASURF entities when edges or body
        // parts are asked for.
        const bool edges = (request.subElements & (PICK_SUB_EDGES | PICK_SUB_BODY_PARTS)) != 0;
        split(PICK_KIND_EDGE, edges);
    }
    return sel_.hitCount;
}

// Counts what the click could mean, adds sketches as further hits, and opens the dialog if there
// is a real choice. The outcome is left in chosen_, dialogRan_ and the hit count; the return value
// is always true.
bool Picker::ResolveAmbiguity(PickRequest& request, bool askAlways, const std::string& title) {
    chosen_ = 0;
    dialogRan_ = false;
    // Split before counting, so that the count and the dialog work with single sub-elements.
    SplitMultiIdHits(request);
    const bool edges = (request.subElements & (PICK_SUB_EDGES | PICK_SUB_BODY_PARTS)) != 0;
    const bool faces = (request.subElements & (PICK_SUB_FACES | PICK_SUB_BODY_PARTS)) != 0;
    int candidates = 0;
    for (int i = 0; i < sel_.hitCount; ++i) {
        const PickResult& hit = sel_.HitScratch[static_cast<size_t>(i)];
        if (hit.entity == nullptr)
            continue;
        if (hit.entity->Category() != 1) {
            if ((hit.kind == PICK_KIND_EDGE && edges) || (hit.kind == PICK_KIND_FACE && faces))
                candidates += hit.Count();
            else
                candidates += 1;
        } else {
            // An entity that already has point marks adds nothing to the count; if no hit counts,
            // the last step below unselects it.
            candidates += hit.entity->PointMarks().empty() ? 1 : 0;
        }
    }
    if (request.addSketches != 0) {
        // Fixed before the loop, so the sketches appended in it are not searched for sketches
        // themselves.
        const int limit = std::min<int>(candidates, sel_.hitCount);
        for (int i = 0; i < limit && sel_.hitCount < SEL_HIT_SCRATCH; ++i) {
            const PickResult& hit = sel_.HitScratch[static_cast<size_t>(i)];
            if (hit.entity == nullptr || hit.entity->Category() != 1)
                continue;
            EntData* sketch = pick_Host().SketchOf(*hit.entity);
            if (sketch == nullptr || sketch->Flags().deleteState != ENT_LIVE || sketch->Type() != ENT_SOLID ||
                sketch->IsSubType() != kSketchSubtype)
                continue;
            PickResult& extra = sel_.HitScratch[static_cast<size_t>(sel_.hitCount)];
            extra.Clear();
            extra.entity = sketch;
            extra.parameters[0] = 0.5;
            extra.parameters[1] = 0.5;
            extra.SetPoint(0, hit.Point(0));
            extra.AddId(0);
            extra.kind = PICK_KIND_FACE;
            ++sel_.hitCount;
            ++candidates;
        }
    }
    auto isSketch = [](const EntData* e) {
        return e != nullptr && e->Type() == ENT_SOLID && e->IsSubType() == kSketchSubtype;
    };
    // The hidden sketches among the hits show while the choice is asked; a
    // sketch that was already shown (hit for itself) stays as it is.
    std::vector<EntData*> shownForChoice;
    // Clearing the state at once also keeps a sketch that appears in two hits from being listed
    // twice.
    for (int i = 0; i < sel_.hitCount; ++i) {
        if (EntData* e = sel_.HitScratch[static_cast<size_t>(i)].entity;
            isSketch(e) && e->Flags().hiddenState != 0) {
            e->Flags().hiddenState = 0;
            shownForChoice.push_back(e);
        }
    }
    if (candidates >= 2 || askAlways) {
        pick_Host().WaitForButtonsUp();
        dialogRan_ = true;
        for (int i = 0; i < sel_.hitCount; ++i) {
            EntData* e = sel_.HitScratch[static_cast<size_t>(i)].entity;
            if (e == nullptr)
                continue;
            // Saves the selected state in pickMark, so that it can be put back after the dialog.
            // An unselected entity with point marks is saved as 1.
            const uint8_t selected = e->Flags().selected;
            e->Flags().pickMark = selected != 0 ? selected : (e->PointMarks().empty() ? 0 : 1);
        }
        const PickRequest copy = request;
        chosen_ = pick_Chooser().Choose(sel_.HitScratch.data(), sel_.hitCount, copy, askAlways, title);
        // Any index outside the hits counts as Cancel: the saved states are put back, and a hit
        // count of zero makes the later steps do nothing.
        if (chosen_ < 0 || chosen_ >= sel_.hitCount) {
            chosen_ = -1;
            for (int i = 0; i < sel_.hitCount; ++i) {
                EntData* e = sel_.HitScratch[static_cast<size_t>(i)].entity;
                if (e != nullptr)
                    e->Flags().selected = static_cast<uint8_t>(e->Flags().pickMark);
            }
            sel_.hitCount = 0;
        }
    }
    // Every sketch shown for the dialog is hidden again, after Cancel too.
    for (EntData* e : shownForChoice)
        e->Flags().hiddenState = 1;
    // All hits were on entities that already carry marks, so the click takes them out of the
    // selection instead of adding anything.
    if (candidates == 0) {
        for (int i = 0; i < sel_.hitCount; ++i) {
            const PickResult& hit = sel_.HitScratch[static_cast<size_t>(i)];
            if (hit.entity != nullptr && !hit.entity->PointMarks().empty())
                Unselect(hit.entity, hit.FirstId());
        }
    }
    return true;
}

void Picker::ChooseFromDialog(const PickRequest& /*request*/) {
    // Covers a single hit, which stands as it is, and zero hits, as after Cancel.
    if (sel_.hitCount < 2)
        return;
    // Two hits can still count as fewer than two candidates, for example when one of them already
    // has point marks.
    if (!dialogRan_) {
        // Nothing was asked (one candidate): the first hit stands.
        sel_.hitCount = 1;
        return;
    }
    const int chosen = chosen_;
    for (int i = 0; i < sel_.hitCount; ++i) {
        EntData* e = sel_.HitScratch[static_cast<size_t>(i)].entity;
        if (e == nullptr)
            continue;
        // Puts back the state saved before the dialog for every hit, so that only the chosen one
        // is changed afterwards.
        e->Flags().selected = static_cast<uint8_t>(e->Flags().pickMark);
        selection_Host().RedrawEntity(*e, 5);
    }
    if (chosen < 0 || chosen >= sel_.hitCount ||
        sel_.HitScratch[static_cast<size_t>(chosen)].entity == nullptr) {
        sel_.hitCount = 0;
        return;
    }
    // ClickPick applies slot 0, so the chosen hit is copied there.
    if (chosen != 0)
        sel_.HitScratch[static_cast<size_t>(chosen)].CopyTo(sel_.HitScratch[0]);
    // The chosen entity keeps its selected state, so that ApplyHit toggles it
    // as it does for a plain click.
    sel_.hitCount = 1;
}
