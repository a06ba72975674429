// The entities the snapping passes look at for one cursor position: those of
// the model list whose cached screen rectangle the aperture around the cursor
// reaches (EntData::PickScreenBox), in list order.
//
// A walk of the whole list would ask every entity; a pick index of the list
// (modeling/selection/pickindex) answers the same entities from a grid of their
// screen rectangles, so a cursor move over a large model asks only the few
// entities under it. The index is built over the entities' extents caches and
// stays current while nothing computes or frees an extents cache, no list
// gains or loses an entity (ent_ExtentsEpoch) and the view maps as before.
// Otherwise the next query reads the entries again in place when only boxes
// changed or entities were appended, and builds the index anew when entities
// were taken out or the view changed. Every entity gets its
// extents cache before the index is built, as the walk's own test would give
// it one.
//
// A solid's or kernel surface's cached rectangle covers its defining points
// only, not its body: for these the passes' screen-box test also takes the
// rectangle of the body's box, and so does the index. An arc answers the test
// at its centre as well, so its centre joins its rectangle in the index.
//
// The passes apply the full screen-box test (and every other test) to each
// candidate themselves, so that the index only decides whom they ask, never
// what they find: a candidate set is a superset of the entities the test
// accepts, and the same set whichever way it was found.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/selection/pickindex/pick_index.h"

class EntData;
class EntListClass;

// The passes' screen-box test at (x, y): EntData::PickScreenBox with the
// aperture, or for a solid or kernel surface also the rectangle of its body's
// box in the current view, widened by aperture / 2 on every side.
bool snap_ScreenBoxHit(EntData& entity, int x, int y, int aperture);

class SnapCandidates {
  public:
    // The entities of the list that the screen-box test at (x, y) with the
    // aperture (the box widened by aperture / 2 on every side) may accept, in
    // list order; `out` is replaced. With the full walk on, every entity.
    void Collect(EntListClass* list, int x, int y, int aperture, std::vector<EntData*>& out);
    // The group members (hidden byte 2) of the list, in list order: the passes
    // that mark members as on screen visit all of them, not only candidates.
    const std::vector<EntData*>& GroupMembers(EntListClass* list);

    // Forgets the index (a list the index stood for is gone).
    void Clear();
    // How many times the index was built anew, and read again in place (a
    // test can see what a query did).
    int Builds() const { return builds_; }
    int Refreshes() const { return refreshes_; }

  private:
    // What the view maps by: its matrix, window and screen rectangle.
    struct ViewKey {
        const void* view = nullptr;
        double values[16 + 6 + 1] = {};
        int16_t screen[4] = {};
        bool operator==(const ViewKey& o) const;
    };
    static ViewKey CurrentViewKey();
    // The index entry of an entity: its cached rectangle, a body's box, an arc's centre.
    static PickIndexEntry EntryFor(const EntData& entity, uint32_t key);
    // What an entry was made from, to tell cheaply whether it still stands.
    struct Held {
        bool cached = false;
        ScreenRect rect;
        uint32_t points = 0;
        const void* body = nullptr;
        bool operator==(const Held& o) const {
            return cached == o.cached && rect.left == o.rect.left && rect.top == o.rect.top &&
                   rect.right == o.rect.right && rect.bottom == o.rect.bottom && points == o.points &&
                   body == o.body;
        }
    };
    static Held HeldOf(const EntData& entity);
    bool Current(const EntListClass* list) const;
    void Build(EntListClass* list);
    // Reads every entry again in place; false when the list's entities moved
    // (the index must be built anew).
    bool Refresh(EntListClass* list);

    PickIndex index_;
    std::vector<EntData*> byKey_;  // the list's entities by rank
    std::vector<Held> held_;       // by rank
    const EntListClass* list_ = nullptr;
    uint64_t epoch_ = 0;
    ViewKey view_;
    bool built_ = false;
    int builds_ = 0;
    int refreshes_ = 0;
    std::vector<EntData*> members_;
    std::vector<uint32_t> keys_;
};

// The candidates of the snapping passes, for the one snap state.
SnapCandidates& snap_Candidates();
// With the full walk on, the passes ask every entity of the list, as a walk
// without the index does (the benchmark's reference and the tests' check).
void snap_SetFullWalk(bool on);
bool snap_FullWalk();
