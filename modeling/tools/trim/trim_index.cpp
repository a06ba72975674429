// The trim boundaries' box index (see trim_index.h).
#include "modeling/tools/trim/trim_index.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"

namespace {

// Boxes grow by this on every side before they are compared: touching boxes
// of curves that meet at an end still meet.
constexpr double kMargin = 1e-6;
// A boundary covering more cells than this is kept apart and tested always.
constexpr int kMaxCellsPerEntry = 64;

// Nothing in TrimBoundaryIndex reads this switch: Refresh, Candidates and All work the same either
// way, so code that looks boundaries up has to ask trim_UseBoundaryIndex itself.
bool g_useIndex = true;

// Applied when the entries are gathered and again at each lookup, since an entity can be
// deselected, hidden or deleted while the index is kept.
bool IsBoundary(EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE && e->Flags().IsSelected() != 0 &&
           e->IsVisible();
}

}  // namespace

TrimBoundaryIndex& trim_BoundaryIndex() {
    static TrimBoundaryIndex index;
    return index;
}

void trim_SetUseBoundaryIndex(bool on) {
    g_useIndex = on;
}

bool trim_UseBoundaryIndex() {
    return g_useIndex;
}

// Leaves keep_ and stamp_ alone; the cleared valid_ is enough to make the next Refresh rebuild.
// The grid size goes to zero together with cells_, because Candidates takes nx_ > 0 to mean that
// the cells exist.
void TrimBoundaryIndex::Clear() {
    valid_ = false;
    hasBox_ = false;
    entries_.clear();
    cells_.clear();
    large_.clear();
    nx_ = ny_ = 0;
}

// Without a document history the three history numbers stay 0, so only the list, its head and the
// selection count can tell two stamps apart.
TrimBoundaryIndex::Stamp TrimBoundaryIndex::Now() {
    Stamp now;
    now.model = ModelList;
    now.head = EntListClass::GetHead(ModelList);
    if (const UndoList* history = undo_GetCurrent()) {
        now.counter = history->Counter();
        now.undos = history->CountUndo();
        now.redos = history->CountRedo();
    }
    now.selected = gSelect != nullptr ? gSelect->Count() : 0;
    return now;
}

void TrimBoundaryIndex::Refresh() {
    const Stamp now = Now();
    if (keep_ && valid_ && now == stamp_)
        return;
    stamp_ = now;
    valid_ = true;
    entries_.clear();
    // The walk order fixes the entry numbers, and Candidates sorts by those numbers to answer in
    // model order.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (IsBoundary(entity))
            entries_.push_back(Entry{entity, {}, {}});
    }
    Build();
}

namespace {

// The cell of a coordinate along one axis, clamped to [0, count) before it is
// converted: a point far outside the grid (or not a number) takes an end cell.
int CellAlong(double offset, double size, int count) {
    // With 4 cells of size 10, offset 25 gives cell 2, offset 95 gives 9 and is held at 3, and
    // offset -5 gives 0.
    const double cell = std::floor(offset / size);
    // Written as a negation so that a NaN, for which every ordering test is false, also takes cell
    // 0 and does not reach the integer conversion.
    if (!(cell > 0.0))
        return 0;
    if (cell >= count - 1)
        return count - 1;
    return static_cast<int>(cell);
}

}  // namespace

int TrimBoundaryIndex::CellX(double x) const {
    return CellAlong(x - origin_.x, cellW_, nx_);
}

int TrimBoundaryIndex::CellY(double y) const {
    return CellAlong(y - origin_.y, cellH_, ny_);
}

void TrimBoundaryIndex::Build() {
    ++rebuilds_;
    cells_.clear();
    large_.clear();
    // Marks and visit number restart together: Candidates raises visit_ to 1 before its first
    // lookup, so a mark of 0 means not yet seen.
    seen_.assign(entries_.size(), 0);
    visit_ = 0;
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    for (Entry& entry : entries_) {
        // The box starts inverted, low above high, so an entity that reports no extents is
        // recognised by lo.x > hi.x here and in the later tests.
        entry.lo = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
        entry.hi = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        entry.entity->GetExtents(0, &entry.lo, &entry.hi);
        if (entry.lo.x > entry.hi.x)
            continue;  // no box: tested always
        lo = Pt3D(std::min(lo.x, entry.lo.x), std::min(lo.y, entry.lo.y), std::min(lo.z, entry.lo.z));
        hi = Pt3D(std::max(hi.x, entry.hi.x), std::max(hi.y, entry.hi.y), std::max(hi.z, entry.hi.z));
    }
    hasBox_ = lo.x <= hi.x;
    boxLo_ = lo;
    boxHi_ = hi;
    if (entries_.empty() || lo.x > hi.x) {
        nx_ = ny_ = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            large_.push_back(static_cast<int32_t>(i));
        return;
    }
    // About one cell per boundary: 10 entries give a 3 by 3 grid, 100 give 10 by 10. Up to 80
    // entries the side is at most 8, so no box can exceed the 64-cell limit.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(entries_.size()))));
    nx_ = ny_ = side;
    origin_ = lo;
    // The floor keeps the cell size above zero when all boxes share one x, as with boundaries on a
    // single vertical line; CellAlong divides by it.
    cellW_ = std::max((hi.x - lo.x) / nx_, 1e-9);
    cellH_ = std::max((hi.y - lo.y) / ny_, 1e-9);
    cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), {});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.lo.x > entry.hi.x) {
            large_.push_back(static_cast<int32_t>(i));
            continue;
        }
        const int x0 = CellX(entry.lo.x - kMargin), x1 = CellX(entry.hi.x + kMargin);
        const int y0 = CellY(entry.lo.y - kMargin), y1 = CellY(entry.hi.y + kMargin);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerEntry) {
            large_.push_back(static_cast<int32_t>(i));
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) +
                       static_cast<std::size_t>(x)]
                    .push_back(static_cast<int32_t>(i));
    }
}

void TrimBoundaryIndex::Candidates(const Pt3D& lo, const Pt3D& hi, const EntData* target,
                                   std::vector<EntData*>* out) {
    out->clear();
    // When the 32-bit visit number wraps to 0, old marks could equal a coming number and hide
    // entries, so all marks are wiped and counting restarts at 1.
    if (++visit_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        visit_ = 1;
    }
    std::vector<int32_t> hits;
    auto meets = [&](const Entry& e) {
        return e.lo.x > e.hi.x ||
               (e.lo.x <= hi.x + kMargin && e.hi.x >= lo.x - kMargin && e.lo.y <= hi.y + kMargin &&
                e.hi.y >= lo.y - kMargin && e.lo.z <= hi.z + kMargin && e.hi.z >= lo.z - kMargin);
    };
    // A boundary is filed in each cell its box covers, so one lookup can meet it several times;
    // the mark lets it through once.
    auto take = [&](int32_t i) {
        if (seen_[static_cast<std::size_t>(i)] == visit_)
            return;
        seen_[static_cast<std::size_t>(i)] = visit_;
        const Entry& e = entries_[static_cast<std::size_t>(i)];
        if (e.entity != target && meets(e) && IsBoundary(e.entity))
            hits.push_back(i);
    };
    for (int32_t i : large_)
        take(i);
    // CellX and CellY clamp, so without this test a box far outside the grid would still search
    // the border cells. The grid covers x and y only; z is compared in meets.
    if (nx_ > 0 && lo.x <= origin_.x + cellW_ * nx_ + kMargin && hi.x >= origin_.x - kMargin &&
        lo.y <= origin_.y + cellH_ * ny_ + kMargin && hi.y >= origin_.y - kMargin) {
        const int x0 = CellX(lo.x - kMargin), x1 = CellX(hi.x + kMargin);
        const int y0 = CellY(lo.y - kMargin), y1 = CellY(hi.y + kMargin);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int32_t i : cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) +
                                        static_cast<std::size_t>(x)])
                    take(i);
    }
    std::sort(hits.begin(), hits.end());
    for (int32_t i : hits)
        out->push_back(entries_[static_cast<std::size_t>(i)].entity);
}

void TrimBoundaryIndex::Keep(bool on) {
    keep_ = on;
    if (!on)
        Clear();
}

bool TrimBoundaryIndex::Box(Pt3D* lo, Pt3D* hi) const {
    if (!hasBox_)
        return false;
    *lo = boxLo_;
    *hi = boxHi_;
    return true;
}

// Applies no box test, but the same target and IsBoundary filters as Candidates, and reads the
// entries of the last Refresh.
void TrimBoundaryIndex::All(const EntData* target, std::vector<EntData*>* out) const {
    out->clear();
    for (const Entry& e : entries_)
        if (e.entity != target && IsBoundary(e.entity))
            out->push_back(e.entity);
}
