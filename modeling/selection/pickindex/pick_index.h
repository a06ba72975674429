// PickIndex: a screen-space index of the cached entity boxes of one view, so
// that a click or a box pick asks only the entities near it instead of walking
// the whole model list.
//
// Each entry is one entity, named by a key: its rank in model-list order (small
// integers, dense; memory grows with the largest key). An entry carries what the
// entity's extents cache holds for the view: the screen rectangle in pixels and
// the x and y of the view-space box. Queries give keys in ascending order, that
// is in model-list order, so a pick that takes candidates in that order and
// stops early picks exactly what the full walk would.
//
// The answers are exact, not approximate: a query gives precisely the entries
// its test (the PickIndex_ tests below) accepts, the same set
// a walk over every entry would give.
//
// Invalidation: the index belongs to one view mapping and one state of the
// model. It keeps the two generation numbers it was built for; whoever owns it
// compares them with the current ones (IsCurrent) and rebuilds, or updates the
// changed entries (Set, Remove) when only a few changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A cached screen rectangle in pixels (y grows downwards): left <= right, top <= bottom.
struct ScreenRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// The x and y of a cached view-space box (view-plane units, y grows upwards).
struct ViewRect {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

// A box pick's rectangle in view-plane coordinates.
struct ViewBoxQuery {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

struct PickIndexEntry {
    uint32_t key = 0;    // the entity's rank in model-list order
    bool cached = true;  // false: the entity has no extents cache yet
    ScreenRect screen;   // meaningful when cached
    ViewRect view;       // meaningful when cached
};

// The click pick's quick screen test: the clicked point must lie in the
// rectangle widened by half the aperture on each side, edges included
// ([left - half, right + half] and the same for y); a rectangle of zero width
// or height always passes (its entity is always asked). An entity without a
// cache never passes.
bool PickIndex_ClickQuickTest(const PickIndexEntry& entry, int x, int y, int half);
// The quick test with a reach for zero-width and zero-height rectangles: such a
// rectangle passes only when it comes within `reach` pixels of (x, y) (closed
// test); a negative reach keeps the quick test's rule that it always passes.
// A click's pick square reaches no further than half its size from the pixel,
// so an entity whose rectangle lies beyond that cannot be hit by its own pick
// test: with that reach the pick asks fewer entities and makes the same records.
bool PickIndex_ClickQuickTestWithin(const PickIndexEntry& entry, int x, int y, int half, int reach);

// Whether a box pick must look at the entity: its view box touches the box
// (closed test) or it has no proper view box (no cache, an unset or non-finite
// box), so that only the entity's own tests can tell.
bool PickIndex_BoxOverlaps(const PickIndexEntry& entry, const ViewBoxQuery& box);
// Whether the view box lies wholly inside the box (the extents test of an inside
// pick), or the entity has no proper view box (as above).
bool PickIndex_BoxInside(const PickIndexEntry& entry, const ViewBoxQuery& box);

class PickIndex {
  public:
    enum class BoxMode {
        Overlapping,  // every entry PickIndex_BoxOverlaps accepts
        Inside,       // every entry PickIndex_BoxInside accepts: enough for an inside pick
                      // only in a view along an axis, where no tighter box is computed
    };

    PickIndex();
    ~PickIndex();
    PickIndex(const PickIndex&) = delete;
    PickIndex& operator=(const PickIndex&) = delete;

    // Replaces the whole content by the entries (of a repeated key the later
    // one holds) and records the generations it stands for. The grids are sized to the entries' spread.
    // False (the index then empty) when memory could not be had.
    bool Build(const std::vector<PickIndexEntry>& entries, uint64_t viewGeneration, uint64_t modelGeneration);
    // Empties the index and forgets its generations.
    void Clear();

    // Inserts the entry, or replaces the one with the same key (an entity whose
    // cache changed, such as a tight box replacing the loose one). False when
    // memory could not be had; the index then no longer holds the key.
    bool Set(const PickIndexEntry& entry);
    // Takes the key out; false when it was not there.
    bool Remove(uint32_t key);
    bool Contains(uint32_t key) const;
    // The entry with the key, or null.
    const PickIndexEntry* Find(uint32_t key) const;
    std::size_t Size() const { return count_; }

    // The generations the content stands for; Set and Remove keep them, so an
    // owner that updates entries one by one records the new model generation.
    bool IsCurrent(uint64_t viewGeneration, uint64_t modelGeneration) const {
        return built_ && viewGeneration == viewGeneration_ && modelGeneration == modelGeneration_;
    }
    void SetModelGeneration(uint64_t modelGeneration) { modelGeneration_ = modelGeneration; }
    // True when so many entries came or went since the last Build that the
    // grids no longer fit them well; a Build then restores the speed (the
    // answers stay exact either way).
    bool WantsRebuild() const;

    // Click candidates for the pixel (x, y) and half the pick aperture: the keys
    // of every entry that passes PickIndex_ClickQuickTest, ascending. `out` is
    // replaced.
    void ClickCandidates(int x, int y, int half, std::vector<uint32_t>& out) const;
    // The same with PickIndex_ClickQuickTestWithin's reach for the zero-width
    // and zero-height rectangles (a negative reach: as above).
    void ClickCandidates(int x, int y, int half, int reach, std::vector<uint32_t>& out) const;
    // Box candidates: the keys of every entry the mode's test accepts, ascending.
    void BoxCandidates(const ViewBoxQuery& box, BoxMode mode, std::vector<uint32_t>& out) const;

    // Orders click candidates nearest first: by the distance from the pixel to
    // the candidate's screen rectangle (0 inside it), model-list order among
    // equals. For uses that list what lies under the cursor by nearness.
    void OrderNearestFirst(int x, int y, std::vector<uint32_t>& keys) const;

  private:
    class Grid;
    void Detach(uint32_t key);
    bool Attach(const PickIndexEntry& entry);

    std::vector<PickIndexEntry> entries_;  // by key
    std::vector<uint8_t> present_;         // by key
    std::size_t count_ = 0;
    std::unique_ptr<Grid> screen_;          // cached, non-degenerate screen rectangles
    std::unique_ptr<Grid> view_;            // cached, proper view boxes
    std::unique_ptr<Grid> degenerateGrid_;  // the degenerate screen rectangles, for a reach
    std::vector<uint32_t> degenerate_;      // cached, zero-width or zero-height screen rectangles (sorted)
    std::vector<uint32_t> unsure_;          // no cache or no proper view box (sorted)
    std::size_t builtCount_ = 0;
    std::size_t changesSinceBuild_ = 0;
    uint64_t viewGeneration_ = 0;
    uint64_t modelGeneration_ = 0;
    bool built_ = false;
};
