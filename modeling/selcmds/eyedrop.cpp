// The eye dropper (see eyedrop.h).
#include "modeling/selcmds/eyedrop.h"

#include <string>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"

namespace {

// Runs a picking loop that copies attributes from one entity onto others. eyedrop_Run asks for a
// source, notes its id and document, then repeats: pick destinations, find the source again, open
// an undo list, save each destination and call eyedrop_CopyAttributes on it. The g_filters
// switches decide most of what is copied. While a pick is served, g_inTool and g_copyLayer hand
// the copy function a layer worked out for the current document. The Control-key hook is on while
// the tool runs and has to be switched off on every way out.
constexpr uint32_t kTextDestinations = 3098;
constexpr uint32_t kTextSource = 3099;
constexpr uint32_t kTextNoFilter = 3100;
constexpr uint32_t kTextNoFilterCaption = 3101;
constexpr uint32_t kTextCommand = 3102;

int16_t g_filters[4] = {1, 1, 1, 1};
// Reset when a source pick starts and set by eyedrop_NoteWindowClosed; once set, it keeps
// eyedrop_Run from treating a leave request as a change of window.
bool g_windowClosed = false;

// The source as the tool holds it: its id, the model list of its document
// and its layer's name there.
struct Source {
    int32_t id = 0;
    // May outlive the document, so it must not be followed until DocumentOpen has confirmed it.
    // Comparing it with ModelList is fine at any time.
    EntListClass* document = nullptr;
    int16_t layer = 0;
    // Copied when the source is picked, so it can be looked up later while another document's
    // layer table is current.
    std::string layerName;
};

// The source entity, found again in its document; null when it was deleted
// or its document is no longer open.
EntData* Find(const Source& source) {
    if (source.document == nullptr || !selcmd_Services().DocumentOpen(source.document))
        return nullptr;
    for (EntListElement* e = source.document->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // The first matching id ends the search either way: a deleted entity that is still in the
        // list gives null.
        if (entity != nullptr && entity->GetId() == source.id)
            return entity->Flags().deleteState == ENT_LIVE ? entity : nullptr;
    }
    return nullptr;
}

EntData* FirstSelected() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return nullptr;
    return gSelect->Record(0).entity;
}

// The destinations of one pick, in selection order.
std::vector<EntData*> Picked() {
    std::vector<EntData*> out;
    if (gSelect == nullptr)
        return out;
    kelList list;
    gSelect->CollectSelected(true, &list);
    // Null entries are dropped here, so eyedrop_Run can use each destination without checking.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetAt(i)); e != nullptr)
            out.push_back(e);
    return out;
}

// The source's layer for a destination of the current document: the same
// index in the source's document, else the layer of the same name; -1 when
// the current document has none.
int16_t LayerFor(const Source& source, bool sameDocument) {
    if (sameDocument)
        return source.layer;
    // Layer indexes mean nothing across documents: index 3 here may be a different layer there, so
    // only the name is compared.
    if (CurrentLayerTable == nullptr || source.layerName.empty())
        return -1;
    return CurrentLayerTable->FindByName(source.layerName.c_str(), 1, -1);
}

// The source layer to copy onto the destinations of the pick being served
// (-1: none); the source's own layer outside the tool.
int16_t g_copyLayer = -1;
bool g_inTool = false;

}  // namespace

int16_t* eyedrop_Filters() {
    // Hands out the live array, so a caller's write takes effect at the next copy.
    return g_filters;
}

void eyedrop_NoteWindowClosed() {
    g_windowClosed = true;
}

int16_t eyedrop_OnControlKey(int16_t state) {
    if (state == 0)
        selcmd_Services().ShowFilterDialog(g_filters);
    return 1;
}

int16_t eyedrop_CheckFilters() {
    for (int16_t flag : g_filters)
        if (flag != 0)
            return 1;
    SelCmdServices& s = selcmd_Services();
    // The flags are not read again after the dialog, so the answer is 0 whatever the user switches
    // on in it.
    s.ShowFilterDialog(g_filters);
    s.Inform(s.Text(kTextNoFilter), s.Text(kTextNoFilterCaption));
    return 0;
}

int16_t eyedrop_CopyDimStyle(EntData* source, EntData* destination) {
    if (source == nullptr || destination == nullptr || source->Type() != ENT_DIMENSION ||
        destination->Type() != ENT_DIMENSION)
        return 0;
    return selcmd_Services().CopyDimStyle(*source, *destination) ? 1 : 0;
}

void eyedrop_CopyAttributes(EntData* source, EntData* destination) {
    if (source == nullptr || destination == nullptr || source == destination)
        return;
    SelCmdServices& s = selcmd_Services();
    destination->DrawAs(0);
    bool changed = false;
    if (g_filters[EYEDROP_PEN] != 0) {
        // Assigning the pen brings the colour along, yet colour has its own filter, so the old one
        // is put back. With the pen filter on and colour off, a red destination takes a blue
        // source's line settings and stays red.
        const Color8 keep = destination->Pen().GetColor();
        destination->Pen() = source->Pen();
        destination->Pen().SetColor(keep);
        changed = eyedrop_CopyDimStyle(source, destination) != 0;
    }
    if (g_filters[EYEDROP_COLOR] != 0)
        destination->SetColor(source->Pen().GetColor());
    if (g_filters[EYEDROP_RENDER] != 0)
        s.CopyRenderProps(*source, *destination);
    if (g_filters[EYEDROP_LAYER] != 0) {
        // Inside the tool, -1 means the current document has no layer of that name, and the
        // destination then stays on its own layer.
        const int16_t layer = g_inTool ? g_copyLayer : source->GetLayer();
        if (layer >= 0 && (CurrentLayerTable == nullptr || CurrentLayerTable->HasLayer(layer) != 0))
            destination->SetLayer(layer, nullptr);
    }
    // The font is copied between two texts whatever the filters say.
    if (source->Type() == ENT_TEXT && destination->Type() == ENT_TEXT &&
        s.CopyTextFont(*source, *destination))
        changed = true;
    // Update is needed only after a dimension style or text font was copied.
    if (changed)
        destination->Update();
    destination->DrawAs(1);
}

void eyedrop_Run() {
    SelCmdServices& s = selcmd_Services();
    while (!s.LeaveRequested()) {
        g_windowClosed = false;
        s.ControlKeyHook(true);
        if (gSelect == nullptr)
            break;
        // A copy of the selection's own mask, so the limits set below stay local to this tool.
        PickRequest request = gSelect->SelectionMask;
        request.minimumCount = 1;
        request.maximumCount = 1;
        request.shiftHint = 0;
        s.Status(s.Text(kTextSource));
        gSelect->DeselectAll(true);
        // A pick that yields nothing asks for the source again, unless the user is leaving.
        if (!s.PickEntities(request) || FirstSelected() == nullptr) {
            if (s.LeaveRequested())
                break;
            continue;
        }
        EntData* picked = FirstSelected();
        Source source;
        source.id = picked->GetId();
        source.document = ModelList;
        source.layer = picked->GetLayer();
        if (CurrentLayerTable != nullptr)
            source.layerName = CurrentLayerTable->GetName(source.layer);
        gSelect->DeselectAll(true);
        int16_t window = s.CurrentDrawWindow();
        request.shiftHint = 1;
        // Returning directly skips CloseFilterDialog at the end, so the dialog
        // eyedrop_CheckFilters has just shown is not closed here.
        if (eyedrop_CheckFilters() == 0) {
            s.ControlKeyHook(false);
            return;
        }
        EntListClass* sourceDocument = source.document;
        bool done = false;
        while (!done) {
            s.Status(s.Text(kTextDestinations));
            // A minimum of 0 lets a pick finish empty, which is how the user ends the tool.
            request.minimumCount = 0;
            request.maximumCount = 1000;
            s.PickEntities(request);
            const std::vector<EntData*> destinations = Picked();
            if (!s.LeaveRequested() && !destinations.empty()) {
                EntData* src = Find(source);
                if (src == nullptr) {
                    gSelect->DeselectAll(true);
                    break;  // the source is gone: the tool ends
                }
                // Worked out afresh for each pick, because the user may have moved to another
                // document since the last one; ModelList then differs and the layer goes by name.
                g_copyLayer = LayerFor(source, ModelList == sourceDocument);
                g_inTool = true;
                UndoList* history = undo_GetCurrent();
                if (history != nullptr)
                    history->InitList(s.Text(kTextCommand).c_str(), 1);
                for (EntData* d : destinations) {
                    if (d->Undo(UNDO_FLAGS, 0) == 0)
                        undo_SaveHeader(d);
                    eyedrop_CopyAttributes(src, d);
                }
                g_inTool = false;
                if (history != nullptr)
                    history->CloseList();
                // Without this the entities just served would still be selected when the next pick
                // begins.
                gSelect->DeselectAll(true);
                continue;
            }
            // A leave request that comes with a different current window is taken as the user
            // moving there: the request is cleared, the new window noted, and picking goes on with
            // the same source. If a window was closed or another tool is current, the loop ends
            // instead.
            if (!g_windowClosed && s.LeaveRequested() && s.CurrentDrawWindow() != window &&
                s.SelectToolCurrent()) {
                s.ClearLeave();
                window = s.CurrentDrawWindow();
                continue;
            }
            done = true;
        }
        // The outer loop repeats only to ask for a source again; once the destination loop is
        // over, the tool is finished.
        break;
    }
    s.ControlKeyHook(false);
    s.CloseFilterDialog();
}
