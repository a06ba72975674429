// PickIndex: three uniform grids, over the screen rectangles (clicks), over the
// view boxes (box picks) and over the zero-width or zero-height screen
// rectangles (clicks with a reach), and two sorted lists of entries the quick
// tests cannot place: the degenerate screen rectangles, which every click must
// ask, and the entries without a proper view box, which every box pick must ask.
//
// Each box sits once, in the cell of its lower corner, with the box beside its
// key; a query also looks as many cells back as the widest box spans. A box
// spanning more than a few cells (a line across the whole view) sits in the
// grid's big list instead, which every query walks. Results are sorted by key,
// that is in model order.
#include "modeling/selection/pickindex/pick_index.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

namespace {

struct GridBox {
    double minX, minY, maxX, maxY;
};

bool ProperView(const ViewRect& v) {
    return std::isfinite(v.minX) && std::isfinite(v.minY) && std::isfinite(v.maxX) && std::isfinite(v.maxY) &&
           v.minX <= v.maxX && v.minY <= v.maxY;
}

bool DegenerateScreen(const ScreenRect& r) {
    return r.left == r.right || r.top == r.bottom;
}

// The screen rectangle as a grid box, corners put in order (a rectangle given
// the wrong way round still lands where its test may pass).
GridBox ScreenBox(const ScreenRect& r) {
    return {static_cast<double>(std::min(r.left, r.right)), static_cast<double>(std::min(r.top, r.bottom)),
            static_cast<double>(std::max(r.left, r.right)), static_cast<double>(std::max(r.top, r.bottom))};
}

GridBox ViewGridBox(const ViewRect& v) {
    return {v.minX, v.minY, v.maxX, v.maxY};
}

bool Touches(const GridBox& a, const GridBox& b) {
    return !(a.maxX < b.minX || a.minX > b.maxX || a.maxY < b.minY || a.minY > b.maxY);
}

void InsertSorted(std::vector<uint32_t>& list, uint32_t key) {
    auto it = std::lower_bound(list.begin(), list.end(), key);
    if (it == list.end() || *it != key)
        list.insert(it, key);
}

bool EraseSorted(std::vector<uint32_t>& list, uint32_t key) {
    auto it = std::lower_bound(list.begin(), list.end(), key);
    if (it == list.end() || *it != key)
        return false;
    list.erase(it);
    return true;
}

// Sorts `found` and merges the sorted `always` list into it, giving `out`.
void MergeInto(std::vector<uint32_t>& found, const std::vector<uint32_t>& always,
               std::vector<uint32_t>& out) {
    std::sort(found.begin(), found.end());
    out.clear();
    out.reserve(found.size() + always.size());
    std::merge(found.begin(), found.end(), always.begin(), always.end(), std::back_inserter(out));
}

// Cells a grid may have at most, and the most cells a box may span each way
// before it goes to the big list.
constexpr double kMaxCells = 4.0 * 1024 * 1024;
constexpr int kMaxSpan = 8;

}  // namespace

class PickIndex::Grid {
  public:
    // Covers the bounds with square cells of the given size (at least one cell).
    void Reset(const GridBox& bounds, double cell) {
        double w = std::max(bounds.maxX - bounds.minX, 0.0);
        double h = std::max(bounds.maxY - bounds.minY, 0.0);
        if (!(cell > 0.0) || !std::isfinite(cell))
            cell = std::max({w, h, 1.0});
        while ((std::floor(w / cell) + 1) * (std::floor(h / cell) + 1) > kMaxCells)
            cell *= 2.0;
        ox_ = bounds.minX;
        oy_ = bounds.minY;
        inv_ = 1.0 / cell;
        nx_ = static_cast<int>(std::floor(w / cell)) + 1;
        ny_ = static_cast<int>(std::floor(h / cell)) + 1;
        cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), {});
        big_.clear();
        spanX_ = spanY_ = 0;
    }

    // Before a bulk insertion: counts the box for its cell, so that Reserve
    // can size every cell once instead of growing it step by step.
    void Plan(const GridBox& b) {
        if (planned_.size() != cells_.size())
            planned_.assign(cells_.size(), 0);
        if (!IsBig(b))
            ++planned_[Cell(CellX(b.minX), CellY(b.minY))];
    }
    void Reserve() {
        for (std::size_t i = 0; i < planned_.size(); ++i)
            cells_[i].reserve(planned_[i]);
        planned_ = {};
    }

    void Insert(uint32_t key, const GridBox& b) {
        if (IsBig(b)) {
            big_.push_back({key, b});
            return;
        }
        const int x0 = CellX(b.minX), y0 = CellY(b.minY);
        cells_[Cell(x0, y0)].push_back({key, b});
        spanX_ = std::max(spanX_, CellX(b.maxX) - x0);
        spanY_ = std::max(spanY_, CellY(b.maxY) - y0);
    }

    void Remove(uint32_t key, const GridBox& b) {
        EraseOne(IsBig(b) ? big_ : cells_[Cell(CellX(b.minX), CellY(b.minY))], key);
    }

    // Appends to `found` the keys whose box touches q and that `accept` takes,
    // each once, in no particular order.
    template <class Accept>
    void Query(const GridBox& q, Accept&& accept, std::vector<uint32_t>& found) const {
        // A touching box starts at most the widest span of any box to the left
        // of (or below) the query's first cell, and no later than its last.
        const int x0 = std::max(0, CellX(q.minX) - spanX_), x1 = CellX(q.maxX);
        const int y0 = std::max(0, CellY(q.minY) - spanY_), y1 = CellY(q.maxY);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                for (const Item& item : cells_[Cell(x, y)]) {
                    if (Touches(item.box, q) && accept(item.key))
                        found.push_back(item.key);
                }
            }
        }
        for (const Item& item : big_) {
            if (Touches(item.box, q) && accept(item.key))
                found.push_back(item.key);
        }
    }

    std::size_t BigCount() const { return big_.size(); }

  private:
    struct Item {
        uint32_t key;
        GridBox box;
    };
    // A box wider or taller than kMaxSpan cells goes to the big list, so that
    // no query has to look far back for where a box starts.
    bool IsBig(const GridBox& b) const {
        return CellX(b.maxX) - CellX(b.minX) > kMaxSpan || CellY(b.maxY) - CellY(b.minY) > kMaxSpan;
    }
    static void EraseOne(std::vector<Item>& list, uint32_t key) {
        auto it = std::find_if(list.begin(), list.end(), [key](const Item& i) { return i.key == key; });
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    static int Clamp(double c, int n) {
        if (!(c >= 0.0))  // also NaN
            return 0;
        if (c >= static_cast<double>(n - 1))
            return n - 1;
        return static_cast<int>(c);
    }
    int CellX(double x) const { return Clamp(std::floor((x - ox_) * inv_), nx_); }
    int CellY(double y) const { return Clamp(std::floor((y - oy_) * inv_), ny_); }
    std::size_t Cell(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
    }

    double ox_ = 0.0, oy_ = 0.0, inv_ = 1.0;
    int nx_ = 1, ny_ = 1;
    int spanX_ = 0, spanY_ = 0;                // the widest and tallest box in the cells, in cells
    std::vector<std::vector<Item>> cells_{1};  // each box in the cell of its lower corner
    std::vector<Item> big_;
    std::vector<uint32_t> planned_;
};

// ---- the tests the queries answer ---------------------------------------------

bool PickIndex_ClickQuickTest(const PickIndexEntry& entry, int x, int y, int half) {
    if (!entry.cached)
        return false;
    const ScreenRect& r = entry.screen;
    if (DegenerateScreen(r))
        return true;
    // The clicked pixel itself against the box widened by half the aperture,
    // edges included: a window shifted by half an aperture, or open at its far
    // edges, misses an entity clicked on the right or bottom edge of its box
    // (a circle at 0 or 270 degrees, a slanted line at its ends).
    const GridBox b = ScreenBox(r);
    const double px = x, py = y;
    return b.minX - half <= px && px <= b.maxX + half && b.minY - half <= py && py <= b.maxY + half;
}

bool PickIndex_ClickQuickTestWithin(const PickIndexEntry& entry, int x, int y, int half, int reach) {
    if (!PickIndex_ClickQuickTest(entry, x, y, half))
        return false;
    if (reach < 0 || !DegenerateScreen(entry.screen))
        return true;
    const GridBox b = ScreenBox(entry.screen);
    return Touches(b, {static_cast<double>(x) - reach, static_cast<double>(y) - reach,
                       static_cast<double>(x) + reach, static_cast<double>(y) + reach});
}

bool PickIndex_BoxOverlaps(const PickIndexEntry& entry, const ViewBoxQuery& box) {
    if (!entry.cached || !ProperView(entry.view))
        return true;
    const ViewRect& v = entry.view;
    return !(box.right < v.minX || box.left > v.maxX || box.top < v.minY || box.bottom > v.maxY);
}

bool PickIndex_BoxInside(const PickIndexEntry& entry, const ViewBoxQuery& box) {
    if (!entry.cached || !ProperView(entry.view))
        return true;
    const ViewRect& v = entry.view;
    return v.minX >= box.left && v.maxX <= box.right && v.minY >= box.bottom && v.maxY <= box.top;
}

// ---- the index --------------------------------------------------------------------

PickIndex::PickIndex()
    : screen_(std::make_unique<Grid>()),
      view_(std::make_unique<Grid>()),
      degenerateGrid_(std::make_unique<Grid>()) {}
PickIndex::~PickIndex() = default;

void PickIndex::Clear() {
    entries_.clear();
    present_.clear();
    count_ = 0;
    screen_ = std::make_unique<Grid>();
    view_ = std::make_unique<Grid>();
    degenerateGrid_ = std::make_unique<Grid>();
    degenerate_.clear();
    unsure_.clear();
    builtCount_ = 0;
    changesSinceBuild_ = 0;
    viewGeneration_ = modelGeneration_ = 0;
    built_ = false;
}

namespace {

// Bounds of the boxes and a cell size: the median entry extent, or larger when
// the entries are small and many cells would be nearly empty (about four
// entries a cell on average).
void SizeGrid(std::vector<GridBox>& boxes, GridBox* bounds, double* cell) {
    if (boxes.empty()) {
        *bounds = {0.0, 0.0, 1.0, 1.0};
        *cell = 1.0;
        return;
    }
    GridBox b = boxes.front();
    std::vector<double> extents;
    extents.reserve(boxes.size());
    for (const GridBox& x : boxes) {
        b.minX = std::min(b.minX, x.minX);
        b.minY = std::min(b.minY, x.minY);
        b.maxX = std::max(b.maxX, x.maxX);
        b.maxY = std::max(b.maxY, x.maxY);
        extents.push_back(std::max(x.maxX - x.minX, x.maxY - x.minY));
    }
    auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), mid, extents.end());
    const double area = (b.maxX - b.minX) * (b.maxY - b.minY);
    const double byCount = std::sqrt(area / (static_cast<double>(boxes.size()) / 4.0 + 1.0));
    double c = std::max(*mid, byCount);
    if (!(c > 0.0) || !std::isfinite(c))
        c = std::max({b.maxX - b.minX, b.maxY - b.minY, 1e-9});
    *bounds = b;
    *cell = c;
}

}  // namespace

bool PickIndex::Build(const std::vector<PickIndexEntry>& entries, uint64_t viewGeneration,
                      uint64_t modelGeneration) {
    Clear();
    try {
        uint32_t maxKey = 0;
        for (const PickIndexEntry& e : entries)
            maxKey = std::max(maxKey, e.key);
        if (!entries.empty()) {
            entries_.resize(static_cast<std::size_t>(maxKey) + 1);
            present_.assign(static_cast<std::size_t>(maxKey) + 1, 0);
        }
        std::vector<GridBox> screenBoxes, viewBoxes, degenerateBoxes;
        for (const PickIndexEntry& e : entries) {
            if (!e.cached)
                continue;
            if (!DegenerateScreen(e.screen))
                screenBoxes.push_back(ScreenBox(e.screen));
            else
                degenerateBoxes.push_back(ScreenBox(e.screen));
            if (ProperView(e.view))
                viewBoxes.push_back(ViewGridBox(e.view));
        }
        GridBox bounds{};
        double cell = 1.0;
        SizeGrid(screenBoxes, &bounds, &cell);
        screen_->Reset(bounds, cell);
        SizeGrid(viewBoxes, &bounds, &cell);
        view_->Reset(bounds, cell);
        SizeGrid(degenerateBoxes, &bounds, &cell);
        degenerateGrid_->Reset(bounds, cell);
        for (const PickIndexEntry& e : entries) {
            if (!e.cached)
                continue;
            (DegenerateScreen(e.screen) ? *degenerateGrid_ : *screen_).Plan(ScreenBox(e.screen));
            if (ProperView(e.view))
                view_->Plan(ViewGridBox(e.view));
        }
        screen_->Reserve();
        view_->Reserve();
        degenerateGrid_->Reserve();
        for (const PickIndexEntry& e : entries) {
            if (present_[e.key] != 0)
                Detach(e.key);  // a repeated key: the later entry holds
            entries_[e.key] = e;
            present_[e.key] = 1;
            ++count_;
            if (!e.cached) {
                unsure_.push_back(e.key);
                continue;
            }
            if (DegenerateScreen(e.screen)) {
                degenerate_.push_back(e.key);
                degenerateGrid_->Insert(e.key, ScreenBox(e.screen));
            } else
                screen_->Insert(e.key, ScreenBox(e.screen));
            if (ProperView(e.view))
                view_->Insert(e.key, ViewGridBox(e.view));
            else
                unsure_.push_back(e.key);
        }
        std::sort(degenerate_.begin(), degenerate_.end());
        degenerate_.erase(std::unique(degenerate_.begin(), degenerate_.end()), degenerate_.end());
        std::sort(unsure_.begin(), unsure_.end());
        unsure_.erase(std::unique(unsure_.begin(), unsure_.end()), unsure_.end());
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    builtCount_ = count_;
    viewGeneration_ = viewGeneration;
    modelGeneration_ = modelGeneration;
    built_ = true;
    return true;
}

void PickIndex::Detach(uint32_t key) {
    const PickIndexEntry& e = entries_[key];
    present_[key] = 0;
    --count_;
    if (!e.cached) {
        EraseSorted(unsure_, key);
        return;
    }
    if (DegenerateScreen(e.screen)) {
        EraseSorted(degenerate_, key);
        degenerateGrid_->Remove(key, ScreenBox(e.screen));
    } else
        screen_->Remove(key, ScreenBox(e.screen));
    if (ProperView(e.view))
        view_->Remove(key, ViewGridBox(e.view));
    else
        EraseSorted(unsure_, key);
}

bool PickIndex::Attach(const PickIndexEntry& e) {
    try {
        if (e.key >= entries_.size()) {
            entries_.resize(static_cast<std::size_t>(e.key) + 1);
            present_.resize(static_cast<std::size_t>(e.key) + 1, 0);
        }
        entries_[e.key] = e;
        present_[e.key] = 1;
        ++count_;
        if (!e.cached) {
            InsertSorted(unsure_, e.key);
            return true;
        }
        if (DegenerateScreen(e.screen)) {
            InsertSorted(degenerate_, e.key);
            degenerateGrid_->Insert(e.key, ScreenBox(e.screen));
        } else
            screen_->Insert(e.key, ScreenBox(e.screen));
        if (ProperView(e.view))
            view_->Insert(e.key, ViewGridBox(e.view));
        else
            InsertSorted(unsure_, e.key);
    } catch (const std::bad_alloc&) {
        // Leave no half-placed entry behind: take out whatever went in.
        if (e.key < present_.size() && present_[e.key] != 0)
            Detach(e.key);
        return false;
    }
    return true;
}

bool PickIndex::Set(const PickIndexEntry& entry) {
    if (Contains(entry.key))
        Detach(entry.key);
    ++changesSinceBuild_;
    return Attach(entry);
}

bool PickIndex::Remove(uint32_t key) {
    if (!Contains(key))
        return false;
    Detach(key);
    ++changesSinceBuild_;
    return true;
}

bool PickIndex::Contains(uint32_t key) const {
    return key < present_.size() && present_[key] != 0;
}

const PickIndexEntry* PickIndex::Find(uint32_t key) const {
    return Contains(key) ? &entries_[key] : nullptr;
}

bool PickIndex::WantsRebuild() const {
    const std::size_t big = screen_->BigCount() + view_->BigCount() + degenerateGrid_->BigCount();
    return changesSinceBuild_ > std::max<std::size_t>(1024, builtCount_) || (big > 256 && big > count_ / 8);
}

void PickIndex::ClickCandidates(int x, int y, int half, std::vector<uint32_t>& out) const {
    std::vector<uint32_t> found;
    const double h = std::abs(static_cast<double>(half));
    const GridBox q{x - h, y - h, x + h, y + h};
    screen_->Query(
        q, [&](uint32_t key) { return PickIndex_ClickQuickTest(entries_[key], x, y, half); }, found);
    MergeInto(found, degenerate_, out);
}

void PickIndex::ClickCandidates(int x, int y, int half, int reach, std::vector<uint32_t>& out) const {
    if (reach < 0) {
        ClickCandidates(x, y, half, out);
        return;
    }
    std::vector<uint32_t> found;
    const double h = std::abs(static_cast<double>(half));
    screen_->Query(
        {x - h, y - h, x + h, y + h},
        [&](uint32_t key) { return PickIndex_ClickQuickTest(entries_[key], x, y, half); }, found);
    const double r = reach;
    degenerateGrid_->Query(
        {x - r, y - r, x + r, y + r},
        [&](uint32_t key) { return PickIndex_ClickQuickTestWithin(entries_[key], x, y, half, reach); },
        found);
    std::sort(found.begin(), found.end());
    out.swap(found);
}

void PickIndex::BoxCandidates(const ViewBoxQuery& box, BoxMode mode, std::vector<uint32_t>& out) const {
    auto accept = [&](uint32_t key) {
        return mode == BoxMode::Inside ? PickIndex_BoxInside(entries_[key], box)
                                       : PickIndex_BoxOverlaps(entries_[key], box);
    };
    std::vector<uint32_t> found;
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.bottom) ||
        !std::isfinite(box.top)) {
        // No grid can place such a box: the tests decide over every entry.
        out.clear();
        for (uint32_t key = 0; key < present_.size(); ++key) {
            if (present_[key] != 0 && accept(key))
                out.push_back(key);
        }
        return;
    }
    const GridBox q{std::min(box.left, box.right), std::min(box.bottom, box.top),
                    std::max(box.left, box.right), std::max(box.bottom, box.top)};
    view_->Query(q, accept, found);
    MergeInto(found, unsure_, out);
}

void PickIndex::OrderNearestFirst(int x, int y, std::vector<uint32_t>& keys) const {
    auto distance = [&](uint32_t key) {
        const PickIndexEntry* e = Find(key);
        if (e == nullptr || !e->cached)
            return std::numeric_limits<double>::infinity();
        const GridBox b = ScreenBox(e->screen);
        const double dx = std::max({b.minX - x, 0.0, x - b.maxX});
        const double dy = std::max({b.minY - y, 0.0, y - b.maxY});
        return std::hypot(dx, dy);
    };
    std::vector<std::pair<double, uint32_t>> order;
    order.reserve(keys.size());
    for (uint32_t key : keys)
        order.emplace_back(distance(key), key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = order[i].second;
}
