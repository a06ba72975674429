// Copy, Copy Bitmap and Paste (see clip_copy.h).
#include "modeling/clipboard/clip_copy.h"

#include <unistd.h>

#include <unordered_set>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/clipboard/clip_payload.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/math/matrix3d.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_clipdata.h"

namespace {

constexpr int16_t kEditMenu = 130;
constexpr int16_t kPasteItem = 7;
constexpr uint32_t kTextCopyBitmapPrompt = 906;
constexpr uint32_t kTextPastePointPrompt = 907;
constexpr uint32_t kTextNothingPasted = 6700;

// The copies this process published last on the system clipboard.
uint32_t gSerial = 0;
ClipPayloadOrigin gPublished;

uint32_t ThisProcess() {
    return static_cast<uint32_t>(::getpid());
}

EntListClass* ClipList() {
    return globals != nullptr ? globals->ClipboardList.get() : nullptr;
}

bool ListEmpty() {
    EntListClass* list = ClipList();
    return list == nullptr || list->GetHead() == nullptr;
}

// Whether the list holds more than count entities (it stops counting there).
bool HoldsMoreThan(const EntListClass& list, size_t count) {
    size_t n = 0;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
        if (++n > count)
            return true;
    return false;
}

// A copy holds no link to anything outside the clipboard list, so that the
// list never reaches into a document that has gone.
void KeepLinksInside(EntListClass& list) {
    // Copies without links (the common case) need no look-up of what is inside.
    bool anyLink = false;
    for (EntListElement* e = list.GetHead(); e != nullptr && !anyLink; e = e->Next())
        anyLink = e->GetEntity() != nullptr && e->GetEntity()->LinkHead() != nullptr;
    if (!anyLink)
        return;
    std::unordered_set<const EntData*> inside;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
        inside.insert(e->GetEntity());
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        for (LinkRecord* r = entity->LinkHead(); r != nullptr;) {
            LinkRecord* next = r->next;
            if (r->other == nullptr || inside.count(r->other) == 0)
                link_RemovePair(entity, r);
            r = next;
        }
    }
}

// Only live model entities of a payload are pasted; its views, work planes
// and deleted entities (split pieces kept for undo) go, each with its own link
// records. An entity that stays may hold a record naming one that goes: that
// record goes too, found by its target's address without reading the target,
// so that no later step follows a record to a freed entity.
void DropUnpasted(EntListClass& scratch) {
    std::unordered_set<const EntData*> dropped;
    for (EntListElement* e = scratch.GetHead(); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        const bool model = entity != nullptr && entity->Type() != ENT_VIEW && entity->Type() != ENT_CP;
        if (entity != nullptr && (!model || entity->Flags().deleteState != ENT_LIVE))
            dropped.insert(entity);
    }
    if (dropped.empty())
        return;
    for (EntListElement* e = scratch.GetHead(); e != nullptr;) {
        EntData* entity = e->GetEntity();
        EntListElement* next = e->Next();
        if (entity != nullptr && dropped.count(entity) != 0) {
            scratch.Remove(e);
            link_FreeList(&entity->LinkHead());
            delete entity;
        } else if (entity != nullptr) {
            for (LinkRecord* r = entity->LinkHead(); r != nullptr;) {
                LinkRecord* after = r->next;
                if (dropped.count(r->other) != 0)
                    link_RemoveRecord(entity, r);
                r = after;
            }
        }
        e = next;
    }
}

// Puts the clipboard list on the system clipboard under the program's type.
void Publish(EntListClass& list) {
    const ClipPayloadOrigin origin{ThisProcess(), ++gSerial};
    std::vector<unsigned char> bytes;
    if (!clip_EncodePayload(list, CurrentLayerTable, origin, &bytes))
        return;
    if (win_SetClipboardData(CLIP_MIME_TYPE, bytes))
        gPublished = origin;
}

// Another process's copy (or one of ours newer than the list) on the system
// clipboard becomes the clipboard list. False when such a copy was there but
// could not be read: the reader's message is shown and nothing changes.
bool TakeForeignCopy() {
    std::vector<unsigned char> bytes;
    ClipPayloadOrigin origin;
    if (!win_GetClipboardData(CLIP_MIME_TYPE, &bytes))
        return true;
    const bool ours = clip_PayloadOrigin(bytes, &origin) && origin.process == gPublished.process &&
                      origin.serial == gPublished.serial && gPublished.serial != 0;
    if (ours || ClipList() == nullptr)
        return true;
    std::string error;
    if (!clip_TakePayload(bytes, &error)) {
        ClipServices& s = clip_Services();
        s.MessageBox(1, s.Text(3765) + "\n" + error, s.Text(CLIP_TEXT_PASTE));
        return false;
    }
    // The copy is now this process's own; the same payload is not read twice.
    gPublished = origin;
    return true;
}

void CopyRectangle() {
    ClipServices& s = clip_Services();
    s.Prompt(s.Text(kTextCopyBitmapPrompt));
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    if (!s.TrackRectangle(&left, &top, &right, &bottom) || gLeaveTool != 0)
        return;
    s.CopyRectToClipboard(left, top, right, bottom);
    clip_ClearList();
    s.MenuEnable(kEditMenu, kPasteItem, true);
}

}  // namespace

bool clip_TakePayload(const std::vector<unsigned char>& bytes, std::string* error) {
    EntListClass* list = ClipList();
    if (list == nullptr) {
        if (error != nullptr)
            *error = "No clipboard list";
        return false;
    }
    EntListClass scratch(EntListOwnership::Owning);
    if (!clip_DecodePayload(bytes, &scratch, error))
        return false;
    list->Clear(1);
    DropUnpasted(scratch);
    list->TakeAll(scratch);
    KeepLinksInside(*list);
    return true;
}

void clip_ClearList() {
    if (EntListClass* list = ClipList())
        list->Clear(1);
}

bool clip_CanPaste() {
    return !ListEmpty() || win_ClipboardHasData(CLIP_MIME_TYPE) || clip_Services().HasBitmap();
}

void clip_Copy(int16_t mode) {
    if (mode == CLIP_COPY_BITMAP) {
        CopyRectangle();
        return;
    }
    EntListClass* list = ClipList();
    if (list == nullptr)
        return;
    list->Clear(1);
    const Matrix3D identity;
    int32_t copies = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().selected == 0 || entity->Flags().deleteState != ENT_LIVE ||
            !entity->IsVisible())
            continue;
        EntData* copy = nullptr;
        {
            // Entities that consult the model list while they copy themselves see the clipboard's.
            EntListClass* model = ModelList;
            ModelList = list;
            copy = entity->Clone(identity);
            ModelList = model;
        }
        if (copy == nullptr)
            continue;  // a failed copy is skipped
        copy->SetFileId(entity->GetId());
        if (!list->Append(copy)) {
            delete copy;
            continue;
        }
        ++copies;
    }
    if (copies > 0) {
        KeepLinksInside(*list);
        if (globals != nullptr) {
            globals->PasteOffsetPending = 1;
            globals->PasteScreenX = -1;
            globals->PasteScreenY = -1;
        }
        Publish(*list);
    }
    if (clip_Services().HasBitmap() || !ListEmpty())
        clip_Services().MenuEnable(kEditMenu, kPasteItem, true);
}

int16_t clip_PastePlacement(int16_t mode, Matrix3D* transform) {
    if (transform == nullptr)
        return 0;
    *transform = Matrix3D();
    const bool noClick =
        globals == nullptr || globals->PasteScreenX == -1 || globals->PasteOffsetPending == 0;
    if (mode != CLIP_PASTE_AT_POINT && noClick)
        return 1;
    ClipServices& s = clip_Services();
    Pt3D target;
    if (mode == CLIP_PASTE_AT_POINT) {
        s.Prompt(s.Text(kTextPastePointPrompt));
        if (!s.PickPoint(&target) || gLeaveTool != 0)
            return 0;
    } else if (!s.ScreenToPlane(globals->PasteScreenX, globals->PasteScreenY, &target)) {
        return 1;  // no view to place through: in place
    }
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    {
        EntListClass* model = ModelList;
        ModelList = ClipList();
        entlist_GetExtents(EXTENTS_ALL_WORLD, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
        ModelList = model;
    }
    if (minX > maxX)
        return 1;  // nothing with a box: in place
    const Pt3D centre((minX + maxX) * 0.5, (minY + maxY) * 0.5, (minZ + maxZ) * 0.5);
    transform->Translate(target.x - centre.x, target.y - centre.y, target.z - centre.z);
    return 1;
}

void clip_Paste(int16_t mode) {
    if (ModelList == nullptr)
        return;
    ClipServices& s = clip_Services();
    SelectionPort& selection = selection_Port();
    if (!TakeForeignCopy())
        return;
    UndoList* history = undo_GetCurrent();
    if (ListEmpty()) {
        // Looked at before the picture's placement waits for its first corner:
        // a payload whose entities were all dropped, with no picture beside it,
        // pastes nothing, and says so.
        if (!s.HasBitmap()) {
            s.MessageBox(1, s.Text(kTextNothingPasted), s.Text(CLIP_TEXT_PASTE));
            return;
        }
        EntData* picture = s.PasteBitmap();
        if (picture == nullptr)
            return;
        if (history != nullptr)
            history->InitList(s.Text(CLIP_TEXT_PASTE).c_str(), 1);
        picture->Undo(UNDO_REMOVE, 0);
        if (history != nullptr)
            history->CloseList();
        selection.Select(picture, true, 1, true);
        s.LeaveTool();
        return;
    }
    Matrix3D transform;
    if (clip_PastePlacement(mode, &transform) == 0)
        return;
    selection.DeselectAll(true);
    // A command that pastes as one of its steps keeps the copies in its own
    // open command, so that one Undo takes the whole command back.
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList(s.Text(CLIP_TEXT_PASTE).c_str(), 1);
    if (s.DrawingViewActive()) {
        s.PasteIntoDrawingView(transform);
    } else {
        const int16_t layer = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
        // Many copies are not drawn one by one: the view is redrawn once.
        const bool each = !HoldsMoreThan(*ClipList(), DEL_ERASE_EACH_MAX);
        selection.BeginEndUpdate(1);
        for (EntListElement* e = ClipList()->GetHead(); e != nullptr; e = e->Next()) {
            EntData* source = e->GetEntity();
            EntData* copy = source != nullptr ? source->Clone(transform) : nullptr;
            if (copy == nullptr)
                continue;  // a failed copy is skipped
            if (!ModelList->Append(copy)) {
                delete copy;
                continue;
            }
            copy->SetLayer(layer, nullptr);
            copy->Flags().redrawMark = 1;
            copy->Flags().ownerViewId = 0;
            selection.Select(copy, false, 1, false);
            copy->Undo(UNDO_REMOVE, 0);
            if (each)
                copy->DrawAs(1);
            s.LeaveTool();
        }
        if (!each)
            s.RedrawActive();
        selection.BeginEndUpdate(2);
    }
    if (ownCommand)
        history->CloseList();
}
