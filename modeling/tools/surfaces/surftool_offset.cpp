// The Offset tool (see surftool_combine.h): each picked face of a kernel
// surface or a solid gives an offset surface (223) at the remembered distance,
// linked to its source so that it follows it; each picked plane gives an
// unlinked copy moved along its normal by that distance. A distance typed
// into the bar afterwards moves everything made since the tool started, or
// since the last applied edit, to the new distance from its source.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_combine.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr uint8_t kLengthField = 11;
constexpr int32_t kMostPicks = 2000;

std::vector<OffsetMade> g_made;

double& Distance() {
    return surftool_Defaults().offsetDistance;
}

void ShowDistance(double value) {
    const std::vector<std::string> labels = {IString_Text(SURFTOOL_TEXT_OFFSET_LABEL)};
    const double values[1] = {value};
    const uint8_t kinds[1] = {kLengthField};
    EditBar_SetValues(1, labels, values, kinds);
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

// The plane's normal at the length (a normal too short to scale is used as it is).
Pt3D Along(const SurfClass& plane, double length) {
    Pt3D n = plane.fields.normal;
    const double size = std::sqrt(n * n);
    return size < 1e-14 ? n : n * (length / size);
}

void MovePlane(SurfClass& plane, const Pt3D& by) {
    for (int32_t i = 0; i < plane.NumDefPts(); ++i) {
        const Pt3D p = plane.RefPts(i) + by;
        plane.SetPts(i, p.x, p.y, p.z);
    }
}

// The undo command of one apply, opened with its first success.
class LazyCommand {
  public:
    DrawCommand* Get() {
        if (!command_)
            command_ = std::make_unique<DrawCommand>(SURFTOOL_TEXT_OFFSET_UNDO);
        return command_.get();
    }
    bool Open() const { return command_ != nullptr; }
    void Keep() {
        if (command_)
            command_->Keep();
    }

  private:
    std::unique_ptr<DrawCommand> command_;
};

bool Join(LazyCommand& command, EntData* made, double distance) {
    if (!command.Get()->Append(made))
        return false;
    g_made.push_back({made, distance});
    made->DrawAs(1);
    return true;
}

int32_t OffsetFaces(EntData* source, const std::vector<int32_t>& faces, LazyCommand& command) {
    const bool solid = source->Type() == ENT_SOLID;
    // A face seen through another part of itself is named twice by one pick: it
    // makes one offset. A surface picked as a whole offsets all its faces at once.
    std::vector<int32_t> ids;
    for (int32_t id : faces)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    if (ids.empty() && !solid)
        ids.push_back(0);
    int32_t made = 0;
    for (int32_t id : ids) {
        auto* surface = new (std::nothrow) ASurfClass();
        if (surface == nullptr)
            break;
        surface->SetSubType(SURF_OFFSET);
        surface->Flags().shown = 1;
        surface->fields.Param[0] = Distance();
        if (solid)
            surface->fields.Param[1] = id;
        link_Add(source, surface, LINK_SURFACE_OFFSET, 0, LINK_STATE_NORMAL);
        if (surface->Update() == 0 || !surface->body || !Join(command, surface, Distance())) {
            link_RemoveAll(surface, 0, 0);
            selection_Port().ForgetEntity(*surface);
            delete surface;
            continue;
        }
        ++made;
    }
    return made;
}

int32_t OffsetPlane(SurfClass* plane, LazyCommand& command) {
    EntData* clone = plane->Clone(Matrix3D());
    auto* copy = dynamic_cast<SurfClass*>(clone);
    if (copy == nullptr) {
        delete clone;
        return 0;
    }
    MovePlane(*copy, Along(*plane, Distance()));
    copy->Flags().shown = 1;
    if (copy->Update() == 0 || !Join(command, copy, Distance())) {
        link_RemoveAll(copy, 0, 0);
        delete copy;
        return 0;
    }
    return 1;
}

// One entity of the list moved to the distance from its source; false when its
// rebuild failed.
bool MoveTo(OffsetMade& made, double distance, DrawCommand& command) {
    if (ASurfClass* surface = asurf_Of(made.entity)) {
        surface->DrawAs(4);
        surface->Undo(UNDO_MISC_DATA, 0);
        surface->fields.Param[0] = distance;
        if (surface->Update() == 0)
            return false;
        surface->DrawAs(1);
        return true;
    }
    SurfClass* plane = plane_Of(made.entity);
    if (plane == nullptr)
        return true;
    plane->DrawAs(4);
    command.RecordPoints(plane);
    // The copy stands at made.distance from its source: it moves by the difference,
    // so that it ends at the new distance as the kernel offsets do.
    MovePlane(*plane, Along(*plane, distance - made.distance));
    if (plane->Update() == 0)
        return false;
    made.distance = distance;
    plane->DrawAs(1);
    return true;
}

}  // namespace

std::vector<OffsetMade>& surftool_OffsetList() {
    return g_made;
}

int32_t surftool_OffsetApply(const PickRequest&) {
    if (gSelect == nullptr)
        return 0;
    // The picks stay readable after the selection is cleared.
    const std::vector<PickResult> picks = gSelect->SelList();
    selection_Port().DeselectAll(true);
    return surftool_OffsetPicks(picks);
}

int32_t surftool_OffsetPicks(const std::vector<PickResult>& picks) {
    LazyCommand command;
    int32_t made = 0;
    for (const PickResult& pick : picks) {
        EntData* e = pick.entity;
        if (!Live(e))
            continue;
        if (e->Type() == ENT_ASURF || e->Type() == ENT_SOLID)
            made += OffsetFaces(e, pick.ids, command);
        else if (SurfClass* plane = plane_Of(e); plane != nullptr && plane->IsSubType() == 10)
            made += OffsetPlane(plane, command);
    }
    if (made == 0)
        return 0;
    command.Keep();
    // The bar shows the first of them; they are not selected, so that a value
    // typed into the bar (which ends the waiting pick with the selection it
    // holds) never offsets the offsets again.
    EditBar_SetEntity(g_made.front().entity);
    return made;
}

int16_t surftool_OffsetEdited(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double value = 0.0;
    if (std::sscanf(texts[0].c_str(), "%lf", &value) != 1)
        value = 0.0;
    const double previous = Distance();
    Distance() = value;
    if (live != 0)
        return 1;
    std::vector<OffsetMade> todo;
    for (const OffsetMade& m : g_made)
        if (Live(m.entity))
            todo.push_back(m);
    if (todo.empty())
        return 1;
    DrawCommand command(SURFTOOL_TEXT_OFFSET_EDIT_UNDO);
    std::vector<OffsetMade> moved = todo;
    for (OffsetMade& m : moved) {
        if (MoveTo(m, value, command))
            continue;
        // Only this command goes back: every entity gets its old distance and
        // body, and the distance stays as it was.
        command.Abort();
        for (const OffsetMade& t : todo) {
            t.entity->Update();
            t.entity->DrawAs(1);
        }
        Distance() = previous;
        drawtool_Status(1, SURFTOOL_TEXT_OFFSET_REFUSED);
        ShowDistance(previous);
        return 1;
    }
    command.Keep();
    g_made.clear();
    ShowDistance(value);
    return 1;
}

void surftool_Offset() {
    ShowDistance(Distance());
    EditBar_Setup(surftool_OffsetEdited, false);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.minimumCount = 1;
    request.maximumCount = kMostPicks;
    SelectFilter::Set(request, 0, SELFILTER_CLEAR_ALL);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.subElements = PICK_SUB_FACES;
    request.startFromSelection = 0;
    g_made.clear();
    while (gLeaveTool == 0) {
        drawtool_Status(1, SURFTOOL_TEXT_OFFSET_PICK);
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
            !gSelect->SelList().empty()) {
            ShowDistance(Distance());
            surftool_OffsetApply(request);
        }
    }
    selection_Port().DeselectAll(true);
    g_made.clear();
    EditBar_Setup(nullptr, false);
}
