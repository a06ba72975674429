// Feature-history edits and the Make Independent command (see linkedit.h).
//
// A solid's feature history is a chain of solids joined by history links
// (state 4): each feature solid is the child of the solid it modifies, which
// stays in the model hidden. The edits here rewrite the records of the chain in
// place, so every record keeps its position in its list and both records of a
// pair keep one kind, state and id.
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

void SaveLinks(EntData* e) {
    if (e != nullptr)
        link_Services().SaveLinks(*e);
}

// A flag change through the entity's undo operation; when nothing could be
// recorded (no command open) the change is still made.
void DeleteThroughUndo(EntData* e) {
    link_RecordUndo(e, UNDO_FLAG, UNDO_FLAG_DELETE);
    if (e->Flags().deleteState == ENT_LIVE)
        e->Flags().SetDeleteState(ENT_DELETED);
}

void ShowThroughUndo(EntData* e) {
    link_RecordUndo(e, UNDO_FLAG, UNDO_FLAG_SHOW);
    if (e->Flags().hiddenState != 0)
        e->Flags().hiddenState = 0;
}

}  // namespace

int link_RemoveFromHistory(EntData* feature) {
    if (feature == nullptr)
        return 0;
    EntData* parent = nullptr;
    EntData* child = nullptr;
    link_FindHistoryParent(feature, 1, &parent);
    link_FindHistoryChild(feature, 1, &child, true);

    // The four records of a middle feature are looked up before anything
    // changes: a chain that lacks one is left exactly as it was.
    LinkRecord* childToFeature = nullptr;
    LinkRecord* featureToChild = nullptr;
    LinkRecord* featureToParent = nullptr;
    LinkRecord* parentToFeature = nullptr;
    if (parent != nullptr && child != nullptr) {
        childToFeature = link_FindRecordTo(child, feature);
        featureToChild = link_FindRecordTo(feature, child);
        featureToParent = link_FindRecordTo(feature, parent);
        parentToFeature = link_FindRecordTo(parent, feature);
        if (childToFeature == nullptr || featureToChild == nullptr || featureToParent == nullptr ||
            parentToFeature == nullptr)
            return 0;
    }

    SaveLinks(parent);
    if (parent != nullptr || child != nullptr)
        SaveLinks(feature);
    SaveLinks(child);
    if (feature->Flags().deleteState == ENT_LIVE)
        DeleteThroughUndo(feature);

    if (parent != nullptr && child != nullptr) {
        // The parent's record takes the feature's link to the child (kind,
        // state, id and extra bytes), in its own place; the child names the parent.
        link_OverwriteRecord(child, parentToFeature, featureToChild);
        link_SetRecordTarget(parent, childToFeature);
        if (link_RemoveRecord(feature, featureToParent))
            link_RemoveRecord(feature, featureToChild);
        link_RemoveAll(feature, 1, 0);
        link_Propagate(1, child);
        return 1;
    }
    if (parent != nullptr) {
        if (link_RemoveRecordTo(feature, parent))
            link_RemoveAll(feature, 1, 0);
        if (parent->Flags().hiddenState != 0)
            ShowThroughUndo(parent);
        parent->Flags().redrawMark = 1;
        return 2;
    }
    return child != nullptr ? 1 : 2;
}

void link_SwapHistory(EntData* a, EntData* b) {
    if (a == nullptr || b == nullptr || a == b)
        return;
    EntData* p = nullptr;
    EntData* d = nullptr;
    EntData* c = nullptr;
    link_FindHistoryParent(a, 1, &p);
    link_FindHistoryChild(a, 1, &d, false);
    link_FindHistoryChild(b, 1, &c, false);

    LinkRecord* b1 = link_FindRecordTo(b, c);
    LinkRecord* a1 = link_FindRecordTo(a, d);
    LinkRecord* p1 = link_FindRecordTo(p, a);
    LinkRecord* c2 = link_FindRecordTo(c, b);
    LinkRecord* d2 = link_FindRecordTo(d, a);
    LinkRecord* a2 = link_FindRecordTo(a, p);
    if (b1 == nullptr || p1 == nullptr || c2 == nullptr || a2 == nullptr)
        return;

    for (EntData* e : {a, d, p, b, c})
        SaveLinks(e);
    link_Propagate(1, p);
    if (d != nullptr)
        link_Propagate(1, d);
    link_Propagate(1, c);

    // Each feature keeps the link that made it (kind, state, id, extra bytes)
    // and only changes which solid the link comes from: A's link (was p1) now
    // comes from B, C's (was b1) from A, D's (was a1) from P.
    LinkRecord linkOfA;
    LinkRecord linkOfC;
    LinkRecord linkOfD;
    link_CopyRecord(p1, &linkOfA);
    link_CopyRecord(b1, &linkOfC);
    if (a1 != nullptr)
        link_CopyRecord(a1, &linkOfD);

    link_OverwriteRecord(a, b1, &linkOfA);
    if (a1 != nullptr) {
        link_OverwriteRecord(c, a1, &linkOfC);
        link_OverwriteRecord(d, p1, &linkOfD);
    }
    link_SetRecordTarget(b, a2);
    link_SetRecordTarget(a, c2);
    if (d2 != nullptr)
        link_SetRecordTarget(p, d2);
    if (d == nullptr) {
        LinkRecord* toC = link_NewRecord();
        if (toC != nullptr) {
            link_CopyRecord(&linkOfC, toC);
            link_SetRecordTarget(c, toC);
            link_AppendRecord(a, toC);
        }
        link_RemoveRecord(p, p1);
    }
}

void link_MakeIndependent() {
    LinkServices& s = link_Services();
    if (selection_Port().CountSelected(true) == 0) {
        link_ShowStatus(LINK_TEXT_SELECT_FIRST);
        return;
    }
    if (!link_AskYesNo(LINK_TEXT_INDEPENDENT_Q1, LINK_TEXT_INDEPENDENT_Q2, LINK_TEXT_INDEPENDENT_TITLE))
        return;
    selection_Port().BeginEndUpdate(1);
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().selected == 0 || !e->IsVisible())
            continue;
        EntData* root = s.Solid_GetRootSolid(e, true, nullptr);
        if (root == e)
            root = nullptr;
        if (root != nullptr) {
            link_RemoveRecord(root, link_FindRecordOfType(e, root, LINK_SOLID_HISTORY));
            link_RemoveRecord(e, link_FindRecordOfType(root, e, LINK_SOLID_HISTORY));
        }
        e->RelinkDrawingViews(0, 1);
        if (root != nullptr)
            link_Add(e, root, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    }
    selection_Port().BeginEndUpdate(2);
    // The links changed without being recorded: older commands could no longer be undone safely.
    s.ClearUndo();
}

void link_EditCommand(int code) {
    if (code == 5)
        link_MakeIndependent();
}
