// Applying render library items to picked entities (see render_apply.h).
#include "modeling/photorender/apply/render_apply.h"

#include <map>
#include <new>
#include <unordered_set>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Gives a render item to picked entities in two passes. ApplyToPicked first walks the pick
// records: whole entities take the item at once, while picked faces of solids are gathered under
// their root solid. ApplyToFaces then runs once per root solid, builds the new material and takes
// its faces away from older render properties. Gathering first is what turns several picks on one
// solid into a single material. The undo command is opened before both passes and closed after
// them, if it was opened here.
RenderApplyPort g_defaultPort;
RenderApplyPort* g_port = nullptr;

// The message box code of a yes-or-no question.
constexpr uint16_t kYesNo = 4;

struct Owner {
    EntData* entity = nullptr;
    std::vector<int32_t> faces;
};

// Older render properties of the same owner, with the faces they share with the new material, each
// listed once.
struct Older {
    kelRenderProps* props = nullptr;
    std::vector<int32_t> common;
};

// Runs the face pick of step 2: solids only, as many faces as the user clicks.
void PickFaces(Selection& list) {
    if (gDataEntryBar)
        gDataEntryBar->Close();
    gPrevTool = 100;
    ui_ShowStatus(1, 0, IString_Text(RENDAPPLY_STR_PICK_FACES).c_str());
    list.DeselectAll(true);
    // A pass of the loop that ends with nothing picked (a pointer move ends
    // it when no count is asked for) is run again, until faces are picked or
    // the tool is left.
    do {
        // Copied afresh in each pass, so the solids-only filter and the face settings do not alter
        // the list's own mask.
        PickRequest request = list.SelectionMask;
        SelectFilter::Set(request, 4, SELFILTER_ONLY);
        request.subElements = PICK_SUB_FACES;
        request.minimumCount = 0;
        request.maximumCount = 1000;
        if (renderapply_Port().PickEntities(list, request) && list.Count() > 0)
            break;
    } while (gLeaveTool == 0);
}

// Step 4 for one owner: its new material and render properties, and the
// faces taken from the older ones.
void ApplyToFaces(kelRenderSpec& spec, const Owner& owner) {
    auto* material = new (std::nothrow) kelRenderMaterial(spec);
    if (!material)
        return;
    material->SetWholeEntity(0);
    material->Faces() = owner.faces;
    // Until the properties exist the material belongs to this function, which is why a failed
    // allocation deletes it.
    auto* props = new (std::nothrow) kelRenderProps(material, -1);
    if (!props) {
        delete material;
        return;
    }
    link_Add(owner.entity, props, LINK_RENDER_PROPS, 0, 1);
    if (ModelList)
        ModelList->Append(props);
    props->Undo(UNDO_REMOVE, 0);
    props->Undo(UNDO_MISC_DATA, 0);

    const std::vector<int32_t>& faces = material->Faces();
    // The affected properties are collected before any is changed, and the map then hands them
    // over in id order.
    std::map<int32_t, Older> older;
    EntData* child = nullptr;
    for (int k = 1; link_FindChild(owner.entity->LinkHead(), LINK_RENDER_PROPS, k, &child); ++k) {
        kelRenderProps* q = rendprops_Of(child);
        // The new properties are already linked to the owner and so turn up in this walk; without
        // the test against props they would lose their faces to themselves.
        if (!q || q == props || child->Flags().DeleteState() != 0 || !q->GetMaterial())
            continue;
        const std::vector<int32_t>& theirs = q->GetMaterial()->Faces();
        const std::unordered_set<int32_t> held(theirs.begin(), theirs.end());
        // A face clicked twice appears twice in the new list. Counting it once keeps the size
        // comparison further down correct.
        std::unordered_set<int32_t> taken;
        Older entry{q, {}};
        for (int32_t id : faces)
            if (held.count(id) && taken.insert(id).second)
                entry.common.push_back(id);
        if (!entry.common.empty())
            older.emplace(q->GetId(), std::move(entry));
    }
    for (auto& [id, entry] : older) {
        std::vector<int32_t>& theirs = entry.props->GetMaterial()->Faces();
        const std::unordered_set<int32_t> common(entry.common.begin(), entry.common.end());
        // If the older material holds 3 and 5 and the new one takes 3, 5 and 7, two of two are
        // shared and none would remain. Had it held 3, 5 and 8, it would keep 8 without a
        // question.
        if (theirs.size() == entry.common.size()) {
            char name[256] = "";
            entry.props->GetName(name, sizeof name);
            const std::string text = std::string(name) + " " + IString_Text(RENDAPPLY_STR_NO_FACES_LEFT) +
                                     "\n" + IString_Text(RENDAPPLY_STR_KEEP_EMPTY);
            // Answer 0 marks the older properties deleted and leaves their face list alone. Any
            // other answer falls through, and they stay with an empty list.
            if (renderapply_Port().Ask(text, IString_Text(RENDAPPLY_STR_TITLE)) == 0) {
                entry.props->Undo(UNDO_FLAG, 1);
                entry.props->Flags().SetDeleteState(2);
                continue;
            }
        }
        // Recorded before the swap below, while the old face list is still in place.
        entry.props->Undo(UNDO_MISC_DATA, 0);
        std::vector<int32_t> kept;
        kept.reserve(theirs.size());
        for (int32_t face : theirs)
            if (!common.count(face))
                kept.push_back(face);
        theirs.swap(kept);
    }
}

bool IsMaterialItem(kelRenderSpec& spec) {
    return dynamic_cast<kelMaterialSpec*>(&spec) != nullptr;
}

}  // namespace

bool RenderApplyPort::PickEntities(Selection& list, PickRequest& request) {
    return pick_PickEntities(list, request, false);
}

int16_t RenderApplyPort::Ask(const std::string& text, const std::string& title) {
    return msgbox_Run(text.c_str(), title.c_str(), kYesNo);
}

RenderApplyPort& renderapply_Port() {
    return g_port ? *g_port : g_defaultPort;
}

// Only the pointer is stored, so the port must outlive its use; null brings the default back.
void renderapply_SetPort(RenderApplyPort* port) {
    g_port = port;
}

int ApplyToPicked(kelRenderSpec& item, Selection* pickList, kelRenderSpec* spec) {
    if (!spec)
        spec = &item;
    if (!spec->AppliesToPicks())
        return 0;
    const bool toFaces = item.applyToFaces != 0;
    // A null pick list counts as zero picks, so the loop that reads its records is never entered.
    int32_t n = pickList ? pickList->Count() : 0;
    if (toFaces && n == 0 && pickList) {
        PickFaces(*pickList);
        n = pickList->Count();
    }

    // One command holds every change; the caller's when it has opened one.
    UndoList* history = undo_GetCurrent();
    // True only when this call opened the command itself; a command that was already open is left
    // for its opener to close.
    const bool own = history && !history->IsOpen() &&
                     history->InitList(IString_Text(RENDAPPLY_STR_COMMAND).c_str(), 1) != 0;

    int total = 0;
    std::map<int32_t, Owner> owners;
    const bool material = IsMaterialItem(*spec);
    for (int32_t i = 0; i < n; ++i) {
        const PickResult& hit = pickList->Record(i);
        EntData* e = hit.entity;
        if (!e)
            continue;
        if (toFaces && material && e->Type() == ENT_SOLID) {
            std::vector<int32_t> faces;
            for (int32_t id : hit.ids)
                if (id >= 1)
                    faces.push_back(id);
            if (faces.empty())
                continue;  // the solid as a whole is no face
            // Picks on solids with the same root end up in one owner: face 2 from one record and 5
            // and 6 from another give 2, 5, 6. A solid without a root is its own owner.
            EntData* root = Solid_GetRootSolid(e, true);
            if (!root)
                root = e;
            Owner& owner = owners[root->GetId()];
            owner.entity = root;
            owner.faces.insert(owner.faces.end(), faces.begin(), faces.end());
        } else if (!toFaces || !material) {
            // An item that is not a material goes to the whole entity even when its apply-to-faces
            // flag is set.
            total += spec->ApplyToEntity(e);
        }
        // A face pick on anything but a solid gives nothing: the pick was
        // for faces, not for the whole entity.
    }
    for (const auto& [id, owner] : owners)
        ApplyToFaces(*spec, owner);
    if (toFaces)
        gLeaveTool = 1;
    if (own)
        history->CloseList();
    return total;
}
