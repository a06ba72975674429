// The current pen and fill applied to the selection (see attributes.h).
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/solid_port.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/undo/undolist.h"

namespace {

// Applies a colour, line settings or a fill colour to the selected entities as a single undo step.
// attr_ApplyPenToSelection checks the kind and the selection, opens the undo list and hands over
// to attr_ApplyPenWorker, which saves each entity's header before changing it. Depending on the
// size of the selection, entities are redrawn one by one or the window once at the end. Solids
// take a longer path for colour, because their faces can have colours of their own.
constexpr uint32_t kTextColor = 893;
constexpr uint32_t kTextLine = 895;
constexpr uint32_t kTextFill = 896;
constexpr uint32_t kTextFaceColors = 5859;
constexpr uint32_t kTextFaceColorsCaption = 5782;
constexpr int16_t kAllLineFlags[3] = {1, 1, 1};

void ApplyColor(EntData* e, const Color8& color) {
    PenUiServices& pen = penui_Services();
    if (e->Type() != ENT_SOLID) {
        pen.SetEntityColor(*e, color);
        return;
    }
    // Has to come before the branches below, since each of them can alter the solid's colour or
    // its face colours.
    pen.SolidSaveForUndo(*e);
    SelectionPort& selection = selection_Port();
    if (!selection.PickingFaces()) {
        pen.SetEntityColor(*e, color);
        SelCmdServices& s = selcmd_Services();
        // The question comes up only for a solid that has face colours, and once for each such
        // solid. Answering no keeps them beside the new entity colour.
        if (solid_Port().HasFaceColors(*e) && s.Ask(s.Text(kTextFaceColors), s.Text(kTextFaceColorsCaption)))
            solid_Port().RemoveFaceColors(*e);
        return;
    }
    std::vector<int32_t> faces;
    selection.CollectPickedFaces(*e, &faces);
    // Picking all faces counts as colouring the whole solid. With 6 of 6 picked, the entity takes
    // the colour and the face colours are removed without asking; with 2 of 6, just those two
    // faces are set.
    if (static_cast<int32_t>(faces.size()) == pen.SolidFaceCount(*e)) {
        pen.SetEntityColor(*e, color);
        solid_Port().RemoveFaceColors(*e);
    } else {
        for (int32_t face : faces)
            solid_Port().SetFaceColor(*e, face, color);
    }
}

}  // namespace

AttrValues attr_DefaultValues(int16_t what) {
    AttrValues v;
    if (globals != nullptr) {
        v.pen = globals->DefaultPen;
        v.fill = globals->FillColor;
    }
    // Any kind other than colour or line gets the fill name. Without globals the pen and fill stay
    // default-constructed.
    v.undoName = what == ATTR_COLOR ? kTextColor : what == ATTR_LINE ? kTextLine : kTextFill;
    return v;
}

int32_t attr_ApplyPenWorker(int16_t what, const int16_t* flags, const AttrValues& values) {
    if (flags == nullptr)
        flags = kAllLineFlags;
    int32_t count = 0;
    const std::vector<EntData*> entities = selcmd_Selected();
    const bool each = !selcmd_RedrawOnce(entities.size());
    for (EntData* e : entities) {
        // The fill reaches polygons only; the others are left as they are
        // (not recorded), so a fill on no polygon records no command.
        if (what == ATTR_FILL && e->Type() != ENT_POLY)
            continue;
        // A group's members are saved in addition to its own header, which is saved further down.
        if (e->Type() == ENT_GROUP)
            penui_Services().GroupSaveMembersForUndo(*e);
        const uint8_t selected = e->Flags().selected;
        if (each) {
            // Cleared so the entity is erased and redrawn as unselected. The saved byte is put
            // back afterwards, which keeps its exact value and not just on or off.
            e->Flags().selected = 0;
            e->DrawAs(0);
        }
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(e);
        switch (what) {
            case ATTR_COLOR:
                ApplyColor(e, values.pen.GetColor());
                ++count;
                break;
            case ATTR_LINE:
                // Each setting is copied independently: flags of {1, 0, 0} replace the pattern and
                // leave weight and pattern scale alone.
                if (flags[1] != 0)
                    e->Pen().SetWeight(values.pen.GetWeight());
                if (flags[0] != 0)
                    e->Pen().SetPattern(values.pen.GetPattern());
                if (flags[2] != 0)
                    e->Pen().SetPatScale(values.pen.GetPatScale());
                ++count;
                break;
            case ATTR_FILL:
                penui_Services().SetPolygonFillColor(*e, values.fill);
                ++count;
                break;
            default:
                break;
        }
        if (each) {
            e->DrawAs(1);
            e->Flags().selected = selected;
        }
    }
    // Entities redrawn one by one are already up to date, so the window is redrawn only in the
    // other mode, and only if something changed.
    if (!each && count > 0)
        selcmd_Services().RedrawActive();
    return count;
}

int32_t attr_ApplyPenToSelection(int16_t what, const int16_t* flags) {
    return attr_ApplyPenToSelection(what, flags, attr_DefaultValues(what));
}

int32_t attr_ApplyPenToSelection(int16_t what, const int16_t* flags, const AttrValues& values) {
    // Unknown kinds are turned away before the undo list opens; the worker's switch would change
    // nothing for them.
    if (what != ATTR_COLOR && what != ATTR_LINE && what != ATTR_FILL)
        return 0;
    if (!selcmd_AnySelected())
        return 0;
    SelCmdServices& s = selcmd_Services();
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(s.Text(values.undoName).c_str(), 1);
    const int32_t count = attr_ApplyPenWorker(what, flags, values);
    if (history != nullptr)
        history->CloseList();
    return count;
}
