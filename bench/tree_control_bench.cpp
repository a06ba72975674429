// The tree control over a large tree: 100,000 items in 10,000 branches of
// nine leaves, every tenth branch expanded (19,000 rows, 437,000 pixels of
// content), in a window 600 pixels high on Qt's offscreen platform.
//
// Each figure is measured twice in the same run: through the control's row
// index (Indexed*) and through the plain rule that walks the visible rows from
// the first at every query (Walked*), a control whose paint, hit test and
// selection lay the rows out by a kelTree::ForEach from the top each time.
//
//   *PaintAtEnd     the whole view painted (erased, every row in it drawn
//                   through the port) with the view scrolled to the last row
//                   (target: under 5 ms)
//   *HitTest        the row under a point of the view, scrolled to the end
//                   (target: under 100 us)
//   *SelectChange   an exclusive selection of another row near the end, with
//                   the selection event and the repaint of both rows (target:
//                   under 100 us)
//   IndexedToggleBranch  a branch near the end opened or closed and the view
//                   painted: the index is laid out again (no target; what the
//                   index costs)
// Both controls must answer alike: before the pairs run, the row under every
// point of the view and the rows the selection alternates between are
// compared (by their place in the tree); a difference skips them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int kBranches = 10000;
constexpr int kLeaves = 9;
constexpr int16_t kViewHeight = 600;

// Walks the visible rows from the first, laying them out as it goes, and
// hands each row to a callback until it answers false.
template <typename OnRow>
class RowWalk : public kelIter {
  public:
    RowWalk(int32_t top, int32_t left, int32_t right, OnRow onRow)
        : top_(top), left_(left), right_(right), onRow_(onRow) {}
    bool Visit(void* element, void*) override {
        auto* item = static_cast<kelTreeItem*>(element);
        kelTreeRowRect row;
        row.left = left_;
        row.right = right_;
        row.top = top_;
        row.bottom = top_ + item->GetRowHeight();
        top_ = row.bottom + 1;
        return onRow_(item, row);
    }

  private:
    int32_t top_;
    int32_t left_;
    int32_t right_;
    OnRow onRow_;
};

// A tree control that answers by walking the rows from the first.
class WalkingTreeControl : public kelTreeControl {
  public:
    using kelTreeControl::kelTreeControl;

    template <typename OnRow>
    void WalkRows(OnRow onRow) {
        kelRect view;
        if (!win_GetClientRect16(GetHwnd(), &view))
            return;
        int32_t width = 0;
        GetCanvasMetrics(&width, nullptr, nullptr);
        int32_t left = view.left - GetHScrollPos();
        int32_t right = view.right - GetHScrollPos();
        if (view.right - view.left + 1 < width)
            right = left + width;
        RowWalk<OnRow> walk(view.top - GetVScrollPos(), left, right, onRow);
        GetTreeData()->ForEach(walk, this, true, false);
    }

    kelTreeItem* WalkItemAt(int16_t x, int16_t y) {
        kelTreeItem* found = nullptr;
        WalkRows([&](kelTreeItem* item, const kelTreeRowRect& r) {
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
                found = item;
                return false;
            }
            return true;
        });
        return found;
    }

    bool WalkItemRect(const kelTreeItem* wanted, kelRect* rect) {
        bool found = false;
        WalkRows([&](kelTreeItem* item, const kelTreeRowRect& r) {
            if (item != wanted)
                return true;
            *rect = r.Clipped();
            found = true;
            return false;
        });
        return found;
    }

    // Every list walked for the selected items, their rows found by walks.
    bool WalkSelect(kelTreeItem* item) {
        kelRect row;
        if (!WalkItemRect(item, &row) || item->IsSelected() != 0)
            return false;
        std::vector<kelTreeItem*> cleared;
        ClearAll(GetTreeData(), &cleared);
        for (kelTreeItem* c : cleared) {
            kelRect old;
            if (WalkItemRect(c, &old))
                InvalidateRect(Grown(old), false);
        }
        item->SetSelected(1);
        kelEventTreeSelChange event(KEL_TREE_SELCHANGE, item);
        event.source = GetHwnd();
        event.control = this;
        GetDialog()->HandleEvent(GetId(), &event);
        InvalidateRect(Grown(row), false);
        return true;
    }

    void OnPaint(kelDialog*, kelEvent* event) override {
        event->result = 1;
        kelRect view;
        if (!win_GetClientRect16(GetHwnd(), &view))
            return;
        Color8 previous;
        win2d_SetBackColor(&previous, GetBackColor());
        if (static_cast<kelEventOwnerDraw*>(event)->erase != 0)
            win2d_FillRect(1, view.left, view.top, view.right, view.bottom, 0);
        WalkRows([&](kelTreeItem* item, const kelTreeRowRect& r) {
            if (r.bottom < 0)
                return true;
            if (r.top > view.bottom)
                return false;
            win2d_SetPenStyle(1, 1, 1);
            item->DrawRow(GetCheckWidth(), GetTrailerWidth(), r.Clipped());
            return true;
        });
        win2d_SetBackColor(nullptr, previous);
    }

  private:
    static kelRect Grown(const kelRect& r) {
        return kelRect(static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1),
                       static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1));
    }
    static void ClearAll(kelTree* list, std::vector<kelTreeItem*>* cleared) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            kelTreeItem* item = list->GetItem(i);
            if (item->SetSelected(0) != 0) {
                cleared->push_back(item);
            } else if (kelTree* children = item->GetChildren(nullptr)) {
                ClearAll(children, cleared);
            }
        }
    }
};

class QuietDialog : public kelDialog {
  public:
    QuietDialog()
        : kelDialog(100, "Tree", kelRect(40, 40, 440, 700), DLG_NO_OWNER | DLG_VISIBLE, 0, nullptr) {}
    void HandleEvent(int32_t, kelEvent* e) override { events += e->code == KEL_TREE_SELCHANGE ? 1 : 0; }
    int64_t events = 0;
};

// The dialog with the two controls side by side, each over its own tree.
struct World {
    World() {
        qwin_Init();
        win_RegisterWindowClasses();
        win_RegisterDialogClasses();
        state = std::make_unique<AppSettingsScope>();
        win_InstallDialogProcedures();
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        frame = win_CreateFrame();
        dialog = std::make_unique<QuietDialog>();
        dialog->DoModal();
        indexed = new kelTreeControl(dialog.get(), 1, 0u, kelRect(0, 0, 179, kViewHeight - 1), 0u, 0u);
        walked = new WalkingTreeControl(dialog.get(), 2, 0u, kelRect(200, 0, 379, kViewHeight - 1), 0u, 0u);
        dialog->AddControl(indexed);
        dialog->AddControl(walked);
        for (kelTreeControl* tree :
             {static_cast<kelTreeControl*>(indexed), static_cast<kelTreeControl*>(walked)}) {
            for (int b = 0; b < kBranches; ++b) {
                kelTreeItem* branch = tree->AddItem(
                    new kelTreeItem(("Branch " + std::to_string(b)).c_str(), static_cast<uintptr_t>(b), 0, 0),
                    true);
                for (int l = 0; l < kLeaves; ++l)
                    branch->AddChild(new kelTreeItem(("Leaf " + std::to_string(l)).c_str(), 0, 0, 0), true);
                branch->SetExpanded(b % 10 == 0 ? 1 : 0, false, nullptr);
            }
            tree->UpdateScrollBars(true);
            tree->SetVScrollPos(1 << 30);  // clamped to the last page
            tree->Redraw(true);
        }
        Idle();
    }
    void Idle() {
        for (int guard = 0; guard < 10000; ++guard) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady && qwin_QueueLength() == 0)
                break;
        }
    }
    // The rows near the end that the selection benchmarks alternate between.
    std::vector<kelTreeItem*> LastRows(kelTreeControl* tree) {
        std::vector<kelTreeItem*> out;
        const int32_t rows = tree->GetRowCount();
        for (int32_t i = rows - 20; i < rows; i += 4)
            out.push_back(tree->GetNthItem(i, nullptr));
        return out;
    }

    std::unique_ptr<AppSettingsScope> state;
    HWND frame = nullptr;
    std::unique_ptr<QuietDialog> dialog;
    kelTreeControl* indexed = nullptr;
    WalkingTreeControl* walked = nullptr;
};

World& TheWorld() {
    static World* world = new World;
    return *world;
}

// An item by its place in the tree, the same in both trees: its branch's text
// and its own ("" for none).
std::string PlaceOf(kelTreeItem* item) {
    if (item == nullptr)
        return "";
    const kelTreeItem* parent = item->GetParent();
    const char* own = item->GetStoredText();
    const char* branch = parent != nullptr ? parent->GetStoredText() : nullptr;
    return std::string(branch != nullptr ? branch : "") + "/" + (own != nullptr ? own : "");
}

// What the two controls produce for the queries: the same row under every
// point of the view, and the same row rectangle for the selection's targets.
// Checked once, before the first benchmark; a difference skips each of them.
bool Agreeing(benchmark::State& state) {
    static const std::string difference = [] {
        World& w = TheWorld();
        for (int16_t y = 0; y < kViewHeight; ++y)
            if (PlaceOf(w.indexed->ItemAt(60, y, nullptr, false)) != PlaceOf(w.walked->WalkItemAt(60, y)))
                return "the rows under y = " + std::to_string(y) + " differ";
        const std::vector<kelTreeItem*> a = w.LastRows(w.indexed), b = w.LastRows(w.walked);
        for (std::size_t i = 0; i < a.size(); ++i)
            if (PlaceOf(a[i]) != PlaceOf(b[i]))
                return std::string("the last rows differ");
        return std::string();
    }();
    return bench::Agree(state, difference.empty(), difference);
}

void Counters(benchmark::State& state, kelTreeControl* tree) {
    state.counters["rows"] = tree->GetRowCount();
    state.counters["scroll"] = tree->GetVScrollPos();
}

void IndexedPaintAtEnd(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    for (auto _ : state)
        w.indexed->Redraw(true);
    Counters(state, w.indexed);
}
BENCHMARK(IndexedPaintAtEnd)->Unit(benchmark::kMicrosecond);

void WalkedPaintAtEnd(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    for (auto _ : state)
        w.walked->Redraw(true);
    Counters(state, w.walked);
}
BENCHMARK(WalkedPaintAtEnd)->Unit(benchmark::kMicrosecond);

void IndexedHitTest(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    int16_t y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.indexed->ItemAt(60, y, nullptr, false));
        y = static_cast<int16_t>((y + 37) % kViewHeight);
    }
    Counters(state, w.indexed);
}
BENCHMARK(IndexedHitTest)->Unit(benchmark::kMicrosecond);

void WalkedHitTest(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    int16_t y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.walked->WalkItemAt(60, y));
        y = static_cast<int16_t>((y + 37) % kViewHeight);
    }
    Counters(state, w.walked);
}
BENCHMARK(WalkedHitTest)->Unit(benchmark::kMicrosecond);

void IndexedSelectChange(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    const std::vector<kelTreeItem*> targets = w.LastRows(w.indexed);
    w.indexed->DeselectAll();  // a run before this one leaves its last row selected
    std::size_t k = 0;
    for (auto _ : state) {
        if (!w.indexed->SelectItem(targets[k++ % targets.size()], true))
            state.SkipWithError("the selection did not change");
    }
    Counters(state, w.indexed);
    state.counters["events"] = static_cast<double>(w.dialog->events);
}
BENCHMARK(IndexedSelectChange)->Unit(benchmark::kMicrosecond);

void WalkedSelectChange(benchmark::State& state) {
    World& w = TheWorld();
    if (!Agreeing(state))
        return;
    const std::vector<kelTreeItem*> targets = w.LastRows(w.walked);
    w.walked->DeselectAll();
    std::size_t k = 0;
    for (auto _ : state) {
        if (!w.walked->WalkSelect(targets[k++ % targets.size()]))
            state.SkipWithError("the selection did not change");
    }
    Counters(state, w.walked);
}
BENCHMARK(WalkedSelectChange)->Unit(benchmark::kMicrosecond);

// The cost the index adds: a branch near the end opened or closed (which
// lays every row out again) and the view painted, as a click on its expander does.
void IndexedToggleBranch(benchmark::State& state) {
    World& w = TheWorld();
    kelTreeItem* branch = w.indexed->GetTreeData()->GetItem(kBranches - 2);
    for (auto _ : state) {
        branch->SetExpanded(branch->IsExpanded() != 0 ? 0 : 1, false, nullptr);
        w.indexed->UpdateScrollBars(true);
        w.indexed->Redraw(true);
    }
    if (branch->IsExpanded() != 0)
        branch->SetExpanded(0, false, nullptr);
    Counters(state, w.indexed);
}
BENCHMARK(IndexedToggleBranch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv);
}
