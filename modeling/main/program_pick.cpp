// Wires the pick loop to the input layer and the current view (see program_pick.h).
#include "modeling/main/program_pick.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"

#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_track.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr int16_t kCursorNormal = 38;
constexpr int16_t kPickOtherEvent = 2;

int16_t CurrentDrawWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

void WaitButtonsUp() {
    while (gLeaveTool == 0 && win_PollMouseButton() != 0) {
    }
}

// The loop's input: a press in the current drawing window is remembered, so
// the rubber band starts where the user pressed (the press is not read twice).
class ProgramPickInput : public PickLoopInput {
  public:
    int16_t NextEvent(int16_t mode) override {
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t key = INPUT_KEY_NONE;
        input_GetEvent(&h, &v, &key, &button,
                       mode == PICK_EVENT_NO_WAIT ? INPUT_WAIT_IDLE : INPUT_WAIT_BUTTON, &window);
        pressed_ = false;
        if (button == 1 && window >= 0 && window == CurrentDrawWindow()) {
            pressed_ = true;
            pressH_ = h;
            pressV_ = v;
            return PICK_EVENT_PRESS;
        }
        if (button == 0 && key == INPUT_KEY_NONE)
            return PICK_EVENT_NONE;
        return kPickOtherEvent;
    }

    // The rubber band from the remembered press until the release; a
    // rectangle under 4 pixels both ways is a click, the pick square about
    // the press.
    bool TrackRectangle(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                        bool* isClick) override {
        if (!pressed_ || gLeaveTool != 0)
            return false;
        pressed_ = false;
        int16_t h2 = pressH_, v2 = pressV_;
        win2d_TrackRubberBand(pressH_, pressV_, &h2, &v2);
        win2d_SetPenStyle(1, 1, 1);
        int16_t l = std::min(pressH_, h2), r = std::max(pressH_, h2);
        int16_t t = std::min(pressV_, v2), b = std::max(pressV_, v2);
        const bool click = r - l < 4 && b - t < 4;
        if (click) {
            const int16_t size = static_cast<int16_t>(std::max(prefs_Port().PickBoxSize(), 1));
            l = static_cast<int16_t>(pressH_ - size / 2);
            t = static_cast<int16_t>(pressV_ - size / 2);
            r = static_cast<int16_t>(l + size);
            b = static_cast<int16_t>(t + size);
        }
        *left = l;
        *top = t;
        *right = r;
        *bottom = b;
        *isClick = click;
        return true;
    }

    void ScreenToView(int16_t h, int16_t v, double* x, double* y) const override {
        if (gWindowView == nullptr) {
            *x = h;
            *y = v;
            return;
        }
        double z = 0.0;
        gWindowView->ScreenToView(h, v, x, y, &z);
    }

    int16_t CurrentWindow() const override { return CurrentDrawWindow(); }
    uint8_t LeaveTool() const override { return gLeaveTool; }
    void SetLeaveTool(uint8_t value) override { gLeaveTool = value; }

    int32_t ShiftValue() const override {
        return globals != nullptr ? globals->KeyState(KEY_SHIFT_STATE) : 0;
    }
    bool ControlHeld() const override {
        return globals != nullptr && globals->KeyState(KEY_CONTROL_STATE) > 0;
    }
    void SetShiftHook(KeyHook hook) override {
        if (globals != nullptr)
            globals->SetShiftKeyHook(hook);
    }

    // The prompt the status line remembers, whoever showed it (a tool shows
    // its own before it picks), so the loop adds its Shift hint to that one;
    // without the status window the last one the loop showed.
    std::string Prompt() const override {
        return gDataEntryBar != nullptr ? gDataEntryBar->statusText : prompt_;
    }
    void ShowStatus(int16_t kind, const std::string& text) override {
        if (kind == 1 || kind == 2)
            prompt_ = text;
        status_Port().ui_ShowStatus(kind, 0, text.c_str());
    }
    std::string Text(uint32_t id) const override { return IString_Text(id); }

    void BeginSnap(bool cursorOption, bool everyEntity) override {
        if (gSCData == nullptr)
            return;
        savedOption_ = gSCData->GetOption(0);
        savedClass_ = gSCData->classFilter;
        snapSaved_ = true;
        gSCData->SetOption(0, cursorOption ? 1 : 0);
        if (everyEntity)
            gSCData->classFilter = 0;
    }
    void EndSnap() override {
        if (gSCData == nullptr || !snapSaved_)
            return;
        gSCData->SetOption(0, savedOption_);
        gSCData->classFilter = savedClass_;
        snapSaved_ = false;
    }
    void ResetSnap() override {
        if (gSCData != nullptr)
            gSCData->Reset(1);
    }
    void ResetPen() override { win2d_SetPenStyle(1, 1, 1); }
    void NormalCursor() override {
        input_SetCursorMode(INPUT_CURSOR_APPLY, kCursorNormal, CurrentDrawWindow());
    }
    void WaitForButtonsUp() override { WaitButtonsUp(); }
    bool PickPoint(Pt3D* point) override {
        int32_t count = 1;
        std::vector<Pt3D> points;
        int16_t button = 0;
        input_PickPoints(&count, points, 1, &button, 0, nullptr);
        if (count < 1 || points.empty())
            return false;
        *point = points[0];
        return true;
    }
    void WaitForClick() override { input_WaitForClick(); }

  private:
    bool pressed_ = false;
    int16_t pressH_ = 0;
    int16_t pressV_ = 0;
    std::string prompt_;
    bool snapSaved_ = false;
    int16_t savedOption_ = 1;
    uint8_t savedClass_ = 0;
};

// The click and box picks' view: the eye and normal of the current view (the
// defaults), the snap aperture, the mouse, and the pick index of the model
// list. The index mirrors the entities' extents caches, which carry the view
// they were made for: it is current while the entity layer's pick generation
// stands (every change of a cache, an entity or a list moves it on), so its
// candidates are exactly those of a walk of the model list.
class ProgramPickHost : public PickHost {
  public:
    double SnapAperture() const override { return gSCData != nullptr ? gSCData->hitRadius : 12.0; }
    void WaitForButtonsUp() override { WaitButtonsUp(); }
    EntData* SketchOf(EntData& curve) override { return sketch_OwnerSolid(&curve); }

    const EntityPickIndex* Index() override {
        if (ModelList == nullptr)
            return nullptr;
        const uint64_t generation = ent_ExtentsEpoch();
        if (!index_.IsCurrent(ModelList, kViewGeneration, generation) &&
            !index_.Rebuild(ModelList, kViewGeneration, generation))
            return nullptr;
        return &index_;
    }
    // A tight box written into one cache: that entry follows, and the index
    // stays current when it was.
    void ExtentsChanged(EntData& entity) override {
        if (ModelList == nullptr || !index_.IsCurrent(ModelList, kViewGeneration, ent_ExtentsEpoch()))
            return;
        if (index_.Refresh(&entity))
            ent_NoteExtentsChanged();
        index_.SetModelGeneration(ent_ExtentsEpoch());
    }

    void Forget() { index_.Clear(); }

  private:
    static constexpr uint64_t kViewGeneration = 1;
    EntityPickIndex index_;
};

// The entities a finished pick left selected, in selection order.
void CollectPicked(std::vector<EntData*>* picked) {
    if (gSelect == nullptr || picked == nullptr)
        return;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity != nullptr && std::find(picked->begin(), picked->end(), entity) == picked->end())
            picked->push_back(entity);
    }
}

class ProgramPointToolPick : public PointToolServices {
  public:
    bool PickEntities(PointPickKind kind, std::vector<EntData*>* picked) override {
        if (gSelect == nullptr)
            return PointToolServices::PickEntities(kind, picked);
        PickRequest request = gSelect->SelectionMask;
        if (kind == PointPickKind::Curves) {
            SelectFilter::Set(request, 1, SELFILTER_ONLY);
        } else {
            SelectFilter::Set(request, 2, SELFILTER_ONLY);
            SelectFilter::Set(request, 15, SELFILTER_SET);
        }
        request.minimumCount = 1;
        request.maximumCount = 1;
        if (!pick_PickEntities(*gSelect, request, false))
            return false;
        CollectPicked(picked);
        return picked == nullptr || !picked->empty();
    }
    bool HotButtonHit(EntData& entity, int16_t x, int16_t y) override {
        HotButtonClass* button = hotbutton_Of(&entity);
        return button != nullptr && button->Click(x, y) != 0;
    }
    // Typed coordinates place a hot button, or move the bar's own, and show
    // its point in the bar again.
    EditBarCallback HotButtonTyping() override {
        return [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
            if (live != 0)
                return live;
            HotButtonClass* button =
                hotbutton_PointEntered(texts[0], texts[1], texts[2], EditBar_GetEntity(true));
            if (button == nullptr)
                return 0;
            point_ShowInEditBar(button->RefPts(0));
            return 1;
        };
    }
};

ProgramPickInput g_input;
ProgramPickHost g_host;
ProgramPointToolPick g_pointTools;

}  // namespace

void program_InstallPick() {
    pick_SetLoopInput(&g_input);
    pick_SetHost(&g_host);
    pointtool_SetServices(&g_pointTools);
}

void program_RemovePick() {
    pointtool_SetServices(nullptr);
    pick_SetHost(nullptr);
    g_host.Forget();
    pick_SetLoopInput(nullptr);
}

bool program_PickForShow(const ShowPickRequest& show, std::vector<EntData*>* picked) {
    if (gSelect == nullptr)
        return false;
    PickRequest request = gSelect->SelectionMask;
    request.startFromSelection = show.takeSelection ? 1 : 0;
    request.includeUnshown = show.pickNotShown ? 1 : 0;
    request.minimumCount = show.oneClick ? 1 : std::max<int16_t>(show.count, 1);
    if (show.prompt != 0)
        pick_LoopInput().ShowStatus(1, IString_Text(show.prompt));
    if (!pick_PickEntities(*gSelect, request, false))
        return false;
    CollectPicked(picked);
    return picked == nullptr || !picked->empty();
}
