// The "Show:" palette's operations (see visibility.h).
#include "modeling/tools/show/visibility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/undo/undolist.h"

namespace {

ShowServices* g_services = nullptr;
ShowReveal g_reveal;

// Live, on a visible layer and not construction-hidden: the entities the
// palette may change at all.
bool Eligible(const EntData& e) {
    const FlagData& f = e.Flags();
    return f.deleteState == ENT_LIVE && f.hiddenState == 0 && ent_Services().LayerIsVisible(f.layer);
}

// Eligible and not shown: what Show ALL and the reveal bring back.
bool Hidden(const EntData& e) {
    return e.Flags().shown == 0 && Eligible(e);
}

template <typename Fn>
void ForEachModelEntity(Fn fn) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (EntData* entity = e->GetEntity())
            fn(*entity);
    }
}

// The entities of the model list for which pred holds, in list order. The
// list is walked from both ends at once: each step follows one link from
// each end, so two chains of dependent memory reads overlap and a long list
// is read in about half the time a walk from the head takes. pred only reads.
template <typename Pred>
std::vector<EntData*> ModelEntitiesWhere(Pred pred) {
    std::vector<EntData*> front;
    std::vector<EntData*> back;
    auto take = [&pred](EntListElement* element, std::vector<EntData*>* out) {
        EntData* e = element->GetEntity();
        if (e != nullptr && pred(*e))
            out->push_back(e);
    };
    EntListElement* f = EntListClass::GetHead(ModelList);
    EntListElement* b = EntListClass::GetTail(ModelList);
    while (f != nullptr && b != nullptr) {
        take(f, &front);
        if (f == b)
            break;
        take(b, &back);
        f = f->Next();
        if (f == b)
            break;
        b = b->Prev();
    }
    front.insert(front.end(), back.rbegin(), back.rend());
    return front;
}

// The flag action that sets `shown`, recorded in the open command. Without a
// history to record it in, the byte is set directly.
void SetShown(EntData& e, bool on) {
    if (e.Undo(UNDO_FLAG, on ? UNDO_FLAG_SHOWN_ON : UNDO_FLAG_SHOWN_OFF) == 0)
        e.Flags().shown = on ? 1 : 0;
}

void ShowEntity(EntData& e) {
    SetShown(e, true);
    e.DrawAs(5);
    e.Flags().redrawMark = 1;
    e.ComputeExtents(28);
}

// Erased while still shown, then hidden.
void HideEntity(EntData& e) {
    e.DrawAs(5);
    SetShown(e, false);
}

// One undo command named by a text for the life of a scope. Its flag records
// share one compact action: an operation may change every entity of the model.
class Command : public UndoCommandScope {
  public:
    explicit Command(uint32_t name) : UndoCommandScope(app_Text(name).c_str()) { GroupFlagRecords(); }
};

bool Pick(const ShowPickRequest& request, std::vector<EntData*>* picked) {
    ShowServices& s = show_Services();
    status_Port().ui_ShowStatus(1, 0, app_Text(request.prompt).c_str());
    picked->clear();
    return s.PickEntities(request, picked);
}

// The parents of an entity: the others of its role-2 records.
template <typename Fn>
void ForEachParent(EntData& e, Fn fn) {
    for (LinkRecord* r = e.LinkHead(); r != nullptr; r = r->next) {
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr && r->other != &e)
            fn(*r->other);
    }
}

// How far ahead a loop over known entities fetches their records (and, once a
// record has arrived, what it points to), so that the memory reads of many
// entities overlap instead of following one another.
constexpr std::size_t kEntityAhead = 8;
constexpr std::size_t kPointeeAhead = 4;

void PrefetchEntity(const std::vector<EntData*>& entities, std::size_t i) {
    if (i < entities.size()) {
        EntData* e = entities[i];
        __builtin_prefetch(e);
        __builtin_prefetch(&e->Flags());
    }
}

// The entities one walk has handled: an open-addressing table of pointers,
// doubled when half full. The palette's parents operations keep their visits
// here instead of in the entities' marks, which would first have to be
// cleared on every entity of the model list.
class VisitedSet {
  public:
    // True when the entity was not in the set yet (it is now).
    bool Insert(const EntData* e) {
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Slot(e);; i = (i + 1) & mask) {
            if (slots_[i] == e)
                return false;
            if (slots_[i] == nullptr) {
                slots_[i] = e;
                ++count_;
                return true;
            }
        }
    }

  private:
    std::size_t Slot(const EntData* e) const {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(e) >> 4);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - shift_));
    }
    void Grow() {
        std::vector<const EntData*> old(std::size_t{1} << (shift_ + 1), nullptr);
        old.swap(slots_);
        ++shift_;
        count_ = 0;
        for (const EntData* e : old) {
            if (e != nullptr)
                Insert(e);
        }
    }

    std::vector<const EntData*> slots_;
    int shift_ = 9;  // the first table has 1024 slots
    std::size_t count_ = 0;
};

// The ancestors of the start entities that are not construction-hidden, each
// once; firstVisit (entity) answers whether the walk meets an entity for the
// first time and records that it has. The walk goes level by level (parents
// of all starts, then their parents, ...) with its own lists, so deep chains
// cannot exhaust the call stack and the entities of a level are read
// together; cycles and several paths to one ancestor end at the first visit.
// The set reached is the one of a walk from each start in turn. It is given in
// memory order: each ancestor is changed once whatever the order, and
// neighbouring records are then read together.
template <typename FirstVisit>
std::vector<EntData*> CollectAncestors(const std::vector<EntData*>& starts, FirstVisit firstVisit) {
    std::vector<EntData*> out;
    std::vector<EntData*> level;
    std::vector<EntData*> next;
    for (EntData* start : starts) {
        if (start != nullptr)
            ForEachParent(*start, [&level](EntData& p) { level.push_back(&p); });
    }
    while (!level.empty()) {
        next.clear();
        for (std::size_t i = 0; i < level.size(); ++i) {
            PrefetchEntity(level, i + kEntityAhead);
            if (i + kPointeeAhead < level.size())
                __builtin_prefetch(level[i + kPointeeAhead]->LinkHead());
            EntData* e = level[i];
            if (!firstVisit(*e))
                continue;
            if (e->Flags().hiddenState == 0)
                out.push_back(e);
            ForEachParent(*e, [&next](EntData& p) { next.push_back(&p); });
        }
        level.swap(next);
    }
    std::sort(out.begin(), out.end(), std::less<EntData*>());
    return out;
}

// The ancestors of one entity not handled since the marks were last cleared;
// each gets its visit mark.
std::vector<EntData*> UnmarkedAncestors(EntData* entity) {
    return CollectAncestors({entity}, [](EntData& e) {
        if (e.Flags().pickMark != 0)
            return false;
        e.Flags().pickMark = 1;
        return true;
    });
}

// The ancestors of the picked entities, each once.
std::vector<EntData*> AncestorsOf(const std::vector<EntData*>& starts) {
    VisitedSet visited;
    return CollectAncestors(starts, [&visited](EntData& e) { return visited.Insert(&e); });
}

// fn on each entity in order. A walk only reads links and its visit records,
// so its changes wait until it is over; the entities are then known ahead and
// are fetched, with their extents, a few entities early.
template <typename Fn>
void ForEachAhead(const std::vector<EntData*>& entities, Fn fn) {
    const std::size_t n = entities.size();
    for (std::size_t i = 0; i < n; ++i) {
        PrefetchEntity(entities, i + kEntityAhead);
        if (i + kPointeeAhead < n) {
            if (const ExtentsCache* extents = entities[i + kPointeeAhead]->Extents())
                __builtin_prefetch(extents);
        }
        fn(*entities[i]);
    }
}

void HideAncestor(EntData& e) {
    e.DrawAs(5);
    SetShown(e, false);
    e.DrawAs(5);
    e.Flags().redrawMark = 1;
    e.ComputeExtents(28);
}

}  // namespace

// ---- services ----

bool ShowServices::PickEntities(const ShowPickRequest& request, std::vector<EntData*>* picked) {
    if (!request.takeSelection)
        return false;
    const std::vector<EntData*> selected = ModelEntitiesWhere(
        [](const EntData& e) { return e.Flags().selected != 0 && e.Flags().deleteState == ENT_LIVE; });
    picked->insert(picked->end(), selected.begin(), selected.end());
    return !picked->empty();
}

bool ShowServices::ShiftHeld() const {
    return globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) > 0;
}

bool ShowServices::InActiveDrawingView(const EntData& entity) const {
    return link_Services().IsInActiveSheetView(entity);
}

ShowServices& show_Services() {
    static ShowServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void show_SetServices(ShowServices* services) {
    g_services = services;
}

// ---- the reveal ----

Color8 show_FadeColor(const Color8& color, const Color8& background) {
    auto fade = [](uint8_t c, uint8_t b) {
        return static_cast<uint8_t>(static_cast<int>(b + 0.2 * (static_cast<int>(c) - static_cast<int>(b))));
    };
    return Color8(fade(color.red, background.red), fade(color.green, background.green),
                  fade(color.blue, background.blue));
}

bool ShowReveal::Reveals(const EntData& entity) const {
    return entity.Flags().shown == 0 && entities_.count(&entity) != 0;
}

Color8 ShowReveal::RevealColor(const EntData& /*entity*/, const Color8& color) const {
    return show_FadeColor(color, background_);
}

const ShowReveal& show_Reveal() {
    return g_reveal;
}

int show_CountHidden() {
    return static_cast<int>(ModelEntitiesWhere(Hidden).size());
}

void show_ClearMarks() {
    ForEachModelEntity([](EntData& e) { e.Flags().pickMark = 0; });
}

int16_t show_RevealHidden(int16_t on) {
    if (on != 0) {
        show_ClearMarks();
        g_reveal.entities_.clear();
        g_reveal.order_.clear();
        g_reveal.background_ = prefs_Port().GetBackgroundColor();
        g_reveal.order_ = ModelEntitiesWhere(Hidden);
        g_reveal.entities_.insert(g_reveal.order_.begin(), g_reveal.order_.end());
        if (g_reveal.order_.empty())
            return 0;
        entlist_SetReveal(&g_reveal);
        for (EntData* e : g_reveal.order_) {
            e->ComputeExtents(28);
            e->DrawAs(5);
            e->Flags().redrawMark = 1;
        }
        return 1;
    }
    // The restore: those still not shown are erased again.
    const std::vector<EntData*> revealed = std::move(g_reveal.order_);
    std::vector<EntData*> erase;
    for (EntData* e : revealed) {
        if (g_reveal.Reveals(*e))
            erase.push_back(e);
    }
    for (EntData* e : erase)
        e->DrawAs(5);
    g_reveal.entities_.clear();
    g_reveal.order_.clear();
    if (entlist_Reveal() == &g_reveal)
        entlist_SetReveal(nullptr);
    return 1;
}

// ---- the operations ----

void show_Hide() {
    ShowServices& s = show_Services();
    ShowPickRequest request;
    request.takeSelection = true;
    request.prompt = SHOW_STR_HIDE_PROMPT;
    std::vector<EntData*> picked;
    do {
        if (Pick(request, &picked)) {
            Command command(SHOW_STR_HIDE_UNDO);
            ForEachModelEntity([](EntData& e) {
                if (e.IsVisible() && e.Flags().selected != 0) {
                    e.DrawAs(5);
                    selection_Port().SetEntitySelected(e, false);
                    SetShown(e, false);
                }
            });
        }
        request.takeSelection = false;
        request.count = 0;
        request.oneClick = true;
    } while (s.ShiftHeld() && gLeaveTool == 0);
    selection_Port().DeselectAll(false);
}

void show_Show() {
    ShowServices& s = show_Services();
    ShowPickRequest request;
    request.pickNotShown = true;
    request.prompt = SHOW_STR_SHOW_PROMPT;
    bool again = false;
    EntData* last = nullptr;
    std::vector<EntData*> picked;
    do {
        selection_Port().DeselectAll(false);
        if (!again && show_RevealHidden(1) == 0) {
            message_Port().MessageBox(1, app_Text(SHOW_STR_NOTHING_HIDDEN),
                                      app_Text(SHOW_STR_NOTHING_HIDDEN_TITLE));
            return;
        }
        again = false;
        if (Pick(request, &picked)) {
            if (s.ShiftHeld() && !picked.empty() && picked.back() == last) {
                again = true;
            } else {
                Command command(SHOW_STR_SHOW_UNDO);
                ForEachModelEntity([&last](EntData& e) {
                    if (Eligible(e) && e.Flags().selected != 0) {
                        ShowEntity(e);
                        last = &e;
                    }
                });
            }
        }
        if (!again)
            show_RevealHidden(0);
        request.count = 0;
        request.oneClick = true;
    } while (s.ShiftHeld() && gLeaveTool == 0);
    // Left while a pass kept the reveal: it ends with the tool.
    if (show_Reveal().Active())
        show_RevealHidden(0);
}

void show_ShowAll() {
    status_Port().ui_ShowStatus(1, 0, app_Text(SHOW_STR_ALL_STATUS).c_str());
    const std::vector<EntData*> hidden = ModelEntitiesWhere(Hidden);
    Command command(SHOW_STR_ALL_UNDO);
    ForEachAhead(hidden, ShowEntity);
}

void show_Invert() {
    ShowServices& s = show_Services();
    status_Port().ui_ShowStatus(1, 0, app_Text(SHOW_STR_INVERT_STATUS).c_str());
    const bool viewActive = globals != nullptr && globals->ActiveDrawingView != nullptr;
    const std::vector<EntData*> changed = ModelEntitiesWhere([&s, viewActive](const EntData& e) {
        return Eligible(e) && !(viewActive && (e.Type() == ENT_AUXVIEW || !s.InActiveDrawingView(e)));
    });
    Command command(SHOW_STR_INVERT_UNDO);
    ForEachAhead(changed, [](EntData& e) {
        if (e.Flags().shown == 0)
            ShowEntity(e);
        else
            HideEntity(e);
    });
}

void show_ShowOnly() {
    ShowServices& s = show_Services();
    ShowPickRequest request;
    request.takeSelection = true;
    request.prompt = SHOW_STR_ONLY_PROMPT;
    std::vector<EntData*> picked;
    if (!Pick(request, &picked))
        return;
    const bool viewActive = globals != nullptr && globals->ActiveDrawingView != nullptr;
    {
        Command command(SHOW_STR_ONLY_UNDO);
        ForEachModelEntity([&s, viewActive](EntData& e) {
            if (!e.IsVisible() || e.Flags().selected != 0)
                return;
            const bool inSpace = viewActive ? s.InActiveDrawingView(e) : e.Flags().ownerViewId == 0;
            if (inSpace)
                SetShown(e, false);
        });
    }
    refresh_Port().RedrawCurrentView();
}

void show_HideParentsOf(EntData* entity) {
    ForEachAhead(UnmarkedAncestors(entity), HideAncestor);
}

void show_ShowParentsOf(EntData* entity) {
    ForEachAhead(UnmarkedAncestors(entity), ShowEntity);
}

void show_HideParents() {
    ShowPickRequest request;
    request.takeSelection = true;
    request.prompt = SHOW_STR_HIDE_PARENTS_PROMPT;
    std::vector<EntData*> picked;
    if (Pick(request, &picked)) {
        // The walks start from the picked entities that are visible and
        // selected. One that another one's walk hides has all its ancestors in
        // that walk, so walking from all of them reaches the same set as
        // walking from each in turn while it is still visible.
        std::vector<EntData*> starts;
        for (EntData* e : picked) {
            if (e->Flags().selected != 0 && e->IsVisible())
                starts.push_back(e);
        }
        const std::vector<EntData*> ancestors = AncestorsOf(starts);
        Command command(SHOW_STR_HIDE_UNDO);
        ForEachAhead(ancestors, HideAncestor);
    }
    selection_Port().DeselectAll(false);
}

void show_ShowParents() {
    ShowPickRequest request;
    request.takeSelection = true;
    request.prompt = SHOW_STR_SHOW_PARENTS_PROMPT;
    std::vector<EntData*> picked;
    if (Pick(request, &picked)) {
        const std::vector<EntData*> ancestors = AncestorsOf(picked);
        Command command(SHOW_STR_SHOW_PARENTS_UNDO);
        ForEachAhead(ancestors, ShowEntity);
    }
    selection_Port().DeselectAll(false);
}
