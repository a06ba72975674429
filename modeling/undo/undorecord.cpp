// The recording calls of UndoList: each appends one action to the open command
// with a copy of what the entity is about to change. Outside a bracket nothing
// is recorded and the call is logged; while a command is undone or redone the
// changes the playback itself makes are not recorded.
#include <new>
#include <string>
#include <utility>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"

namespace {

// Entities that draw with a pen whose pattern follows the active drawing view's scale.
bool CarriesPen(const EntData& e) {
    switch (e.Type()) {
        case ENT_POLY:
        case ENT_TEXT:
        case ENT_OLD_DIMENSION:
        case ENT_AUXVIEW:
        case ENT_DIMENSION:
        case ENT_HATCH:
            return true;
        default:
            // Types outside the list are judged by category alone, so a new type of category 1
            // gets its pen scaled in SaveRemove without a case here.
            return e.Category() == 1;
    }
}

// SaveFlag calls this after it has recorded a delete or a show. The recorded value is just the
// delete or hidden state; the marks and the selection cleared here are not part of it.
void ClearMarksAndDeselect(EntData* e) {
    e->SetPointMarks(0, nullptr, 0);
    selection_Port().SetEntitySelected(*e, false);
}

}  // namespace

// Null means "record nothing" to each caller, which then answers 0. The playback test comes first,
// so the changes an undo or redo makes through these calls do not fill the log with warnings.
UndoCmd* UndoList::Recording(const char* call) {
    if (running_)
        return nullptr;
    if (open_ == nullptr) {
        LOGGER_Warning((std::string(call) + ": no undo command is open; nothing recorded").c_str(), __FILE__,
                       __LINE__);
        return nullptr;
    }
    return open_;
}

// Adds a new action on each call and does not look for an earlier one of the same entity.
// SaveXform and SaveLinks, which want one action per entity, use Recording and search the command
// first.
UndoAction* UndoList::Append(const char* call, int32_t type) {
    UndoCmd* cmd = Recording(call);
    return cmd != nullptr ? cmd->AddAction(type) : nullptr;
}

// Must be called before the points change, as the copy is taken from the entity as it stands now.
int16_t UndoList::SavePoints(EntData* entity) {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SavePoints", UNDO_PTS);
    if (a == nullptr)
        return 0;
    a->entity = entity;
    // An entity without points is recorded too: undo then takes away the points
    // the command gave it.
    try {
        const Pt3D* pts = entity->AccessPts(0);
        a->points.assign(pts, pts + entity->AllocatedPts());
        // hasPoints separates two cases that both leave the vector empty: true with no points
        // means the entity had none, false means no copy exists.
        a->hasPoints = true;
        if (entity->Type() == ENT_MESH)
            a->hasVertices = undo_Services().GetMeshVertices(*entity, &a->vertices);
    } catch (const std::bad_alloc&) {
        // Memory can also run out while the mesh vertices are fetched, when the points are already
        // copied. They are dropped then too, so a mesh never keeps points without the vertices
        // that belong to them.
        a->points.clear();
        a->hasPoints = false;
    }
    return 1;
}

int16_t UndoList::SaveHeader(EntData* entity) {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SaveHeader", UNDO_FLAGS);
    if (a == nullptr)
        return 0;
    a->entity = entity;
    try {
        // Copies the whole flag record, and the caller makes the change afterwards. SaveFlag
        // differs: it keeps a single value and applies many of the changes itself. When memory
        // runs out, flagRecord stays null.
        a->flagRecord = std::make_unique<FlagData>(entity->Flags());
    } catch (const std::bad_alloc&) {
    }
    return 1;
}

int16_t UndoList::SaveReversal(EntData* entity) {
    if (SaveHeader(entity) == 0)
        return 0;
    // SaveHeader answers 1 only after it has appended its action, so here a command is open and
    // its last action is the one just made.
    open_->LastAction()->code = UNDO_FLAG_REVERSE;
    return 1;
}

int16_t UndoList::SaveRemove(EntData* entity, int32_t removalFlags) {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SaveRemove", UNDO_REMOVE);
    if (a == nullptr)
        return 0;
    // The removed entity goes into entity2, while entity stays null. Code that looks for a removal
    // has to read entity2.
    a->entity2 = entity;
    a->code = removalFlags;
    UndoServices& s = undo_Services();
    s.AdoptNewEntity(*entity);
    if ((removalFlags & UNDO_REMOVE_NO_PEN_SCALE) == 0 && CarriesPen(*entity) &&
        !entity->Flags().TestBits(FLAG_PEN_UNSCALED, 1)) {
        // The entity's own pen is changed here, after the action was appended, so a call outside a
        // bracket or during playback leaves it alone. The old pen is kept only for the comparison:
        // a scaling that changes nothing skips the redraw and the update.
        const LineFont before = entity->Pen();
        entity->ScaleLineWidth(s.ActiveDrawingViewScale(), 1.0);
        if (!(entity->Pen() == before)) {
            entity->DrawAs(5);
            entity->Update();
            entity->DrawAs(5);
        }
    }
    return 1;
}

int16_t UndoList::SaveXform(EntData* surface) {
    if (surface == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoCmd* cmd = Recording("SaveXform");
    if (cmd == nullptr)
        return 0;
    // A surface recorded twice in one command keeps its single action, and the repeated call still
    // counts as success. The action names the surface only; the matrix belongs to the command and
    // comes from SaveXformMatrix.
    if (cmd->HasXformAction(surface) != nullptr)
        return 1;
    UndoAction* a = cmd->AddAction(UNDO_XFORM);
    if (a == nullptr)
        return 0;
    a->entity = surface;
    return 1;
}

int16_t UndoList::SaveXformMatrix(const Matrix3D& transform) {
    UndoCmd* cmd = Recording("SaveXformMatrix");
    if (cmd == nullptr)
        return 0;
    // A command has one transform, so a second call replaces the first. It is stored inverted
    // because undo is the first pass to use it: a move by +10 in x is kept as a move by -10, and
    // PushPlayed turns it round again for redo.
    cmd->Transform() = transform;
    cmd->InvertTransform();
    return 1;
}

// Works in three steps: read the old value, record it, then apply the new state. The entity is
// touched only in the last step, so whenever the result is 0 its state is unchanged, also during
// playback.
int16_t UndoList::SaveFlag(EntData* entity, int32_t code) {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    FlagData& f = entity->Flags();
    int32_t old = 0;
    switch (code) {
        case UNDO_FLAG_DELETE:
            old = f.deleteState;
            break;
        case UNDO_FLAG_HIDE:
        case UNDO_FLAG_SHOW:
            old = f.hiddenState;
            break;
        case UNDO_FLAG_SHOWN_OFF:
        case UNDO_FLAG_SHOWN_ON:
            old = f.shown;
            break;
        case UNDO_FLAG_DESELECT:
            old = f.selected;
            break;
        case UNDO_FLAG_DEFPTS_ON:
        case UNDO_FLAG_DEFPTS_OFF:
            old = f.displayOptions & 0x01;
            break;
        case UNDO_FLAG_OPTION4_ON:
        case UNDO_FLAG_OPTION4_OFF:
            // The bit is kept in its own place, not reduced to 0 or 1: with displayOptions 0x07
            // the saved value is 4, and with 0x03 it is 0.
            old = f.displayOptions & 0x04;
            break;
        case UNDO_FLAG_OPTION2_ON:
        case UNDO_FLAG_OPTION2_OFF:
            old = f.displayOptions & 0x02;
            break;
        // A reversal has no former value to read; the entry keeps 0 and the code alone tells what
        // was done.
        case UNDO_FLAG_REVERSE:
            break;
        case UNDO_FLAG_SUBTYPE:
            old = f.subType;
            break;
        case UNDO_FLAG_LAYER:
            old = f.layer;
            break;
        case UNDO_FLAG_GROUP_DRAW:
            old = entity->GroupDraw();
            break;
        case UNDO_FLAG_TRANSPARENT:
            old = entity->Transparent();
            break;
        case UNDO_FLAG_SURFACE_BOOLEAN:
            // Without the switch's value there is nothing to give back.
            if (!undo_Services().GetSurfaceBoolean(*entity, &old))
                return 0;
            break;
        default:
            // An unknown code is refused before Recording is asked, so it adds no action and logs
            // nothing.
            return 0;
    }
    UndoCmd* cmd = Recording("SaveFlag");
    if (cmd == nullptr)
        return 0;
    if (cmd->GroupsFlagRecords()) {
        // One entry in the command's current flag group; a group is started
        // when the last action is something else.
        UndoAction* a = cmd->LastAction();
        // Only the last action is considered, which keeps the recording order intact. Flags of A
        // and B, then points of C, then a flag of D give three actions: a group of two entries,
        // the points, and a new group of one.
        if (a == nullptr || a->type != UNDO_FLAG || !a->grouped) {
            a = cmd->AddAction(UNDO_FLAG);
            if (a == nullptr)
                return 0;
            a->grouped = true;
        }
        try {
            a->flagGroup.push_back(UndoFlagEntry{entity, code, old});
        } catch (const std::bad_alloc&) {
            // Returning here skips the second switch, so a state that could not be recorded is not
            // set either. A group just started for this entry stays in the command, empty.
            return 0;
        }
    } else {
        UndoAction* a = cmd->AddAction(UNDO_FLAG);
        if (a == nullptr)
            return 0;
        a->entity = entity;
        a->code = code;
        a->value = old;
    }
    // The codes that set a state apply it here, once it is recorded.
    switch (code) {
        case UNDO_FLAG_DELETE:
            f.SetDeleteState(ENT_DELETED);
            ClearMarksAndDeselect(entity);
            break;
        case UNDO_FLAG_HIDE:
            f.hiddenState = 1;
            break;
        case UNDO_FLAG_SHOWN_OFF:
            f.shown = 0;
            break;
        case UNDO_FLAG_SHOWN_ON:
            f.shown = 1;
            break;
        case UNDO_FLAG_SHOW:
            f.hiddenState = 0;
            ClearMarksAndDeselect(entity);
            break;
        case UNDO_FLAG_DESELECT:
            selection_Port().SetEntitySelected(*entity, false);
            break;
        case UNDO_FLAG_DEFPTS_ON:
            f.displayOptions |= 0x01;
            break;
        case UNDO_FLAG_DEFPTS_OFF:
            // Clears one bit and leaves the other options as they are: 0x07 becomes 0x06.
            f.displayOptions &= ~0x01;
            break;
        case UNDO_FLAG_OPTION4_ON:
            f.displayOptions |= 0x04;
            break;
        case UNDO_FLAG_OPTION4_OFF:
            f.displayOptions &= ~0x04;
            break;
        case UNDO_FLAG_OPTION2_ON:
            f.displayOptions |= 0x02;
            break;
        case UNDO_FLAG_OPTION2_OFF:
            f.displayOptions &= ~0x02;
            break;
        // For the remaining codes, such as layer, subtype or transparency, only the old value is
        // recorded; the caller sets the new one after this call.
        default:
            break;
    }
    return 1;
}

int16_t UndoList::SaveMiscData(EntData* entity, const void* block, int32_t size,
                               const UndoMiscCallbacks& callbacks) {
    if (entity == nullptr) {
        LOGGER_Error("saveEnt", __FILE__, __LINE__);
        return 0;
    }
    // A null block, or a byte block whose size is not positive, still gives an action, with
    // hasMisc false.
    UndoAction* a = Append("SaveMiscData", UNDO_MISC_DATA);
    if (a == nullptr)
        return 0;
    a->entity = entity;
    a->callbacks = callbacks;
    if (block != nullptr) {
        // The kind of block is the recorder's to say: a solid also records
        // blocks of its own bytes (its name, its render properties).
        if (callbacks.solidRecord) {
            // The record is cloned, so the caller keeps its own. The size argument is not used for
            // a solid; miscSize is set to -1 to mark the kind, even if the clone fails and hasMisc
            // stays false.
            a->solidRecord = undo_Services().CloneSolidRecord(block);
            a->miscSize = -1;
            a->hasMisc = a->solidRecord != nullptr;
        } else if (size > 0) {
            try {
                const auto* bytes = static_cast<const unsigned char*>(block);
                a->miscBlock.assign(bytes, bytes + size);
                a->miscSize = size;
                a->hasMisc = true;
            } catch (const std::bad_alloc&) {
                a->miscBlock.clear();
            }
        }
    }
    // A block that cannot be taken again from the entity serves undo only.
    if (callbacks.capture == nullptr && !callbacks.solidRecord)
        open_->ClearRedoFlag();
    return 1;
}

int16_t UndoList::SaveLinks(EntData* entity) {
    if (entity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoCmd* cmd = Recording("SaveLinks");
    if (cmd == nullptr)
        return 0;
    // The first copy in a command shows the links as they were before it. A later call would copy
    // a list the command may already have changed, so it adds nothing and answers 1.
    if (cmd->HasLinksAction(entity) != nullptr)
        return 1;
    UndoAction* a = cmd->AddAction(UNDO_LINKS);
    if (a == nullptr)
        return 0;
    a->entity = entity;
    // A null copy has two meanings, told apart by the list head: a null head means there were no
    // links and linksSaved becomes true, any other head means the copy failed and it stays false.
    a->copyLinks = link_CopyList(entity->LinkHead());
    // An entity without links is recorded too (undo then takes away the links
    // the command gave it); a failed copy of a non-empty list records nothing usable.
    a->linksSaved = a->copyLinks != nullptr || entity->LinkHead() == nullptr;
    return 1;
}

int16_t UndoList::SaveUngroup(EntData* group, EntData* member) {
    if (group == nullptr || member == nullptr) {
        LOGGER_Error(group == nullptr ? "parent" : "theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SaveUngroup", UNDO_UNGROUP);
    if (a == nullptr)
        return 0;
    // Nothing of the member's state is copied now; the redo fields for it are filled when undo
    // replaces that state.
    a->entity = group;
    a->entity2 = member;
    return 1;
}

int16_t UndoList::SaveReplace(EntData* oldEntity, EntData* newEntity) {
    if (oldEntity == nullptr || newEntity == nullptr) {
        LOGGER_Error("theEnt", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SaveReplace", UNDO_REPLACE_LINKS);
    if (a == nullptr)
        return 0;
    // Both are plain pointers that the action does not own, so the two entities must stay in
    // existence as long as the command can be played.
    a->entity = oldEntity;
    a->entity2 = newEntity;
    return 1;
}

int16_t UndoList::SaveView() {
    EntData* view = nullptr;
    int32_t kind = 0;
    // Without a current view the call ends before a command is looked for, so nothing is logged.
    if (!undo_Services().CurrentView(&view, &kind))
        return 0;
    UndoAction* a = Append("SaveView", UNDO_VIEW);
    if (a == nullptr)
        return 0;
    a->entity = view;
    a->value = kind;
    return 1;
}

int16_t UndoList::SaveLayerVisible(int16_t layer) {
    if (CurrentLayerTable == nullptr || CurrentLayerTable->GetItem(layer) == nullptr)
        return 0;
    UndoAction* a = Append("SaveLayerVisible", UNDO_LAYER_VISIBLE);
    if (a == nullptr)
        return 0;
    a->layerId = layer;
    a->value = CurrentLayerTable->TestFlags(layer, LAYER_VISIBLE) != 0 ? 1 : 0;
    return 1;
}

int16_t UndoList::SaveLayerWork(int16_t layer) {
    UndoAction* a = Append("SaveLayerWork", UNDO_LAYER_WORK);
    if (a == nullptr)
        return 0;
    // The layer is the one undo makes current again, so the caller passes the current layer before
    // it switches. The identifier is not checked against the table here.
    a->layerId = layer;
    return 1;
}

int16_t UndoList::SaveLayerRemove(int16_t layer) {
    UndoAction* a = Append("SaveLayerRemove", UNDO_LAYER_REMOVE);
    if (a == nullptr)
        return 0;
    // Only the identifier is needed now: undo is what deletes the layer, and it takes the snapshot
    // for redo just before doing so.
    a->layerId = layer;
    return 1;
}

int16_t UndoList::SaveLayerState() {
    LayerClass* table = CurrentLayerTable;
    // Testing for an open command up front logs a misplaced call once, under this call's name,
    // before any layer is visited.
    if (table == nullptr || Recording("SaveLayerState") == nullptr)
        return 0;
    for (int16_t id = table->GetFirst(static_cast<int>(LAYER_KIND_LAYER), 1, 0); id != -1;
         id = table->GetNext(id, static_cast<int>(LAYER_KIND_LAYER), 1, 0)) {
        // A hidden layer gets no action. With layers 1, 2 and 3 and layer 2 hidden, the command
        // receives two visibility actions and then the current layer, which undo, playing last
        // first, restores before the visibilities. If one call fails, the actions already appended
        // stay.
        if (table->IsVisible(id) != 0 && SaveLayerVisible(id) == 0)
            return 0;
    }
    return SaveLayerWork(table->GetCurrentIndex());
}

int16_t UndoList::SaveACurveCopy(EntData* curve) {
    if (curve == nullptr) {
        LOGGER_Error("theCurve", __FILE__, __LINE__);
        return 0;
    }
    if (Recording("SaveACurveCopy") == nullptr)
        return 0;
    // The clone is made before the action is appended, so a failed clone leaves no action without
    // a curve behind. If the append fails instead, the copy is freed on return.
    std::unique_ptr<EntData> copy(curve->Clone(Matrix3D()));
    if (!copy) {
        LOGGER_Error("theCurve", __FILE__, __LINE__);
        return 0;
    }
    UndoAction* a = Append("SaveACurveCopy", UNDO_ACURVE_COPY);
    if (a == nullptr)
        return 0;
    a->entity = curve;
    a->curveCopy = std::move(copy);
    return 1;
}

int16_t UndoList::SaveListOrder(std::vector<EntData*>&& order) {
    if (ModelList == nullptr || Recording("SaveListOrder") == nullptr)
        return 0;
    UndoAction* a = Append("SaveListOrder", UNDO_LIST_ORDER);
    if (a == nullptr)
        return 0;
    // An empty order means "as the list is now", for a caller about to reorder it. A caller that
    // has already reordered the list passes the former order, which is moved out of its vector.
    a->listOrder = order.empty() ? ModelList->Order() : std::move(order);
    return 1;
}

// The call takes over the change object. On a result of 0 it is destroyed by the time the call
// ends, so a pointer the caller kept to it is valid only after a 1.
int16_t UndoList::SaveRecordChange(std::unique_ptr<UndoRecordChange> change) {
    if (change == nullptr || Recording("SaveRecordChange") == nullptr)
        return 0;
    UndoAction* a = Append("SaveRecordChange", UNDO_RECORD_CHANGE);
    if (a == nullptr)
        return 0;
    a->recordChange = std::move(change);
    return 1;
}
