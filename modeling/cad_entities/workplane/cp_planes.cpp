// The active plane, the stored planes of the model list and the work-plane
// menus: lookup, creation, activation, the lists of named planes and their
// commands (make active, edit, delete), and the dialog over a frame.
#include "modeling/cad_entities/workplane/cp_planes.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Text ids.
constexpr uint32_t kTextDefaultName = 4666;
constexpr uint32_t kTextWorldPlane = 4667;
constexpr uint32_t kTextCurrentPlane = 4668;
constexpr uint32_t kTextDeleteTitle = 5114;
constexpr uint32_t kTextDeleteQuestion1 = 5115;
constexpr uint32_t kTextDeleteQuestion2 = 5116;
constexpr uint32_t kTextNameTakenTitle = 5117;
constexpr uint32_t kTextNoPlaneTitle = 860;
constexpr uint32_t kTextNoPlane = 859;

// Plane-name buffers of the dialogs hold this many characters.
constexpr int kNameLength = 128;

// A copy of a localized text (the lookup is released at once).
std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The entity ids behind the entries of the three lists, entry n at index n - 1.
std::vector<int32_t>& MenuEntryIds() {
    static std::vector<int32_t> ids;
    return ids;
}

bool IsLivePlane(const EntData* e) {
    return e != nullptr && e->Type() == ENT_CP && e->Flags().deleteState == ENT_LIVE;
}

// The name a plane answers (its default entity name when it has none).
std::string PlaneName(CPClass& plane) {
    char buffer[kNameLength + 1] = {};
    const char* name = plane.GetName(buffer, sizeof buffer);
    return name != nullptr ? name : "";
}

bool NamesEqual(const char* a, const char* b) {
    return STR_EqualNoCase(a, b, -1);
}

// A new stored plane appended to the model list; null when it cannot be.
CPClass* CreateStoredPlane(const char* name, uint8_t subType) {
    if (ModelList == nullptr)
        return nullptr;
    std::unique_ptr<CPClass> plane;
    try {
        plane = std::make_unique<CPClass>(subType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (name != nullptr && name[0] != '\0') {
        plane->SetName(name);
    } else {
        const std::string fallback = cp_DefaultName();
        plane->SetName(fallback.c_str());
    }
    if (!ModelList->Append(plane.get()))
        return nullptr;
    return plane.release();
}

// The first live plane of the model list, in list order, that `accept` takes;
// null when none does (or there is no model list).
template <class Accept>
CPClass* FindLivePlane(Accept&& accept) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (IsLivePlane(entity) && accept(*static_cast<CPClass*>(entity)))
            return static_cast<CPClass*>(entity);
    }
    return nullptr;
}

CPClass* FirstOfSubType(uint8_t subType) {
    return FindLivePlane([subType](CPClass& plane) { return plane.IsSubType(ENT_QUERY_VALUE) == subType; });
}

bool IsActive(const CPClass& plane) {
    return ActivePlane != nullptr && ActivePlane->GetId() == plane.GetId();
}

// Deletes a named plane as one undoable command: the plane is recorded and
// set to delete state 2, staying in the model list for undo. Without an undo
// history it is removed and deleted outright.
void DeletePlane(CPClass* plane) {
    CPServices& s = cp_Services();
    const std::string name = Text(kTextDeleteTitle);
    if (s.undo_InitList(name.c_str()) == 1) {
        const int16_t recorded = plane->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        if (recorded != 0) {
            plane->Flags().SetDeleteState(ENT_DELETED);
            plane->Flags().SetSelected(0);
            s.undo_CloseList();
            return;
        }
        s.undo_CloseList();  // recorded nothing: dropped
    }
    if (ModelList != nullptr)
        ModelList->RemoveEntity(plane);
    delete plane;
}

}  // namespace

// ---- lookup -------------------------------------------------------------------------

bool cp_NameTaken(const char* name, const CPClass* except) {
    if (name == nullptr)
        return false;
    return FindLivePlane([name, except](CPClass& plane) {
               return &plane != except && NamesEqual(PlaneName(plane).c_str(), name);
           }) != nullptr;
}

CPClass* cp_FindPlane(const char* name, uint8_t subType, int32_t id, bool create) {
    if (name == nullptr && subType == CP_ANY_SUBTYPE && id <= 0)
        return nullptr;
    if (ModelList == nullptr)
        return nullptr;
    const bool anySubType = subType == CP_ANY_SUBTYPE;
    CPClass* found = FindLivePlane([&](CPClass& plane) {
        const bool subTypeMatches = anySubType || plane.IsSubType(ENT_QUERY_VALUE) == subType;
        if (id >= 1)
            return plane.GetId() == id && subTypeMatches;
        if (name != nullptr)
            return subTypeMatches && NamesEqual(PlaneName(plane).c_str(), name);
        return plane.IsSubType(ENT_QUERY_VALUE) == subType;
    });
    if (found != nullptr || !create)
        return found;
    // Names stay unique: a name that a plane of another kind holds is not given twice.
    if (name != nullptr && name[0] != '\0' && cp_NameTaken(name, nullptr))
        return nullptr;
    return CreateStoredPlane(name, anySubType ? CP_SUBTYPE_NAMED : subType);
}

std::string cp_DefaultName() {
    const std::string base = Text(kTextDefaultName);
    for (int n = 1; n <= 99; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%02d", n);
        const std::string candidate = base + suffix;
        if (!cp_NameTaken(candidate.c_str(), nullptr))
            return candidate;
    }
    return std::string();
}

// The world and current planes are found by subtype: there is one of each, and
// their names are texts of the language in use when they were made.
CPClass* cp_GetCurrentPlane(bool create) {
    CPClass* plane = FirstOfSubType(CP_SUBTYPE_CURRENT);
    if (plane == nullptr && create)
        plane = CreateStoredPlane(Text(kTextCurrentPlane).c_str(), CP_SUBTYPE_CURRENT);
    return plane;
}

CPClass* cp_GetGlobalPlane(bool create) {
    CPClass* plane = FirstOfSubType(CP_SUBTYPE_WORLD);
    if (plane == nullptr && create)
        plane = CreateStoredPlane(Text(kTextWorldPlane).c_str(), CP_SUBTYPE_WORLD);
    return plane;
}

CPClass* cp_FindNamedPlane(const char* name, bool create) {
    return cp_FindPlane(name, CP_SUBTYPE_NAMED, 0, create);
}

// ---- activation ----------------------------------------------------------------------

void cp_SetActive(CPClass* plane, bool redraw) {
    if (plane == nullptr)
        plane = cp_GetGlobalPlane(false);
    CPClass* active = ActivePlane;
    if (plane == nullptr || active == nullptr)
        return;
    CPServices& s = cp_Services();
    const uint8_t show = active->GetFlag();
    active->CopyPlane(*plane);
    active->Flags().entityId = plane->GetId();
    active->SetSubType(plane->IsSubType(ENT_QUERY_VALUE));
    active->SetShowAxes(show);
    if (s.HasEditBar()) {
        const uint8_t sub = active->IsSubType(ENT_QUERY_VALUE);
        const int kind = sub == CP_SUBTYPE_WORLD ? 1 : sub == CP_SUBTYPE_CURRENT ? 0 : 2;
        s.EditBar_SetPlaneKind(kind, redraw);
    }
    active->UpdateDisplayAxes();
    if (redraw) {
        s.ActivateDrawWindow();
        refresh_Port().RedrawCurrentView();
        cp_UpdateMenu(nullptr);
    }
}

void cp_SetCurrentFromAxes(const Pt3D& x, const Pt3D& y, const Pt3D& normal) {
    CPClass* plane = cp_GetCurrentPlane(true);
    if (plane == nullptr)
        return;
    plane->Origin() = cp_Services().CursorPoint();
    plane->XAxis() = x;
    plane->YAxis() = y;
    plane->Normal() = normal;
    cp_SetActive(plane, true);
}

bool cp_SpanAxes(const Pt3D& x, const Pt3D& y, Pt3D* normal) {
    Pt3D n = x ^ y;
    if (!n.Normalize() || n.Length() < 0.0001)
        return false;
    if (normal != nullptr)
        *normal = n;
    return true;
}

// ---- menus ------------------------------------------------------------------------------

void cp_UpdateMenu(CPClass* plane) {
    if (plane == nullptr)
        plane = ActivePlane;
    if (plane == nullptr)
        return;
    CPServices& s = cp_Services();
    if (const CPView* view = s.CurrentView(); view != nullptr) {
        const uint8_t v = view->SubType();
        s.EnableItem(CP_MENU, 2, !(v == 1 || v == 3));
        s.EnableItem(CP_MENU, 3, !(v == 2 || v == 3));
        s.EnableItem(CP_MENU, 4, !(v == 1 || v == 2));
    } else {
        for (int16_t item = 2; item <= 4; ++item)
            s.EnableItem(CP_MENU, item, true);
    }
    cp_BuildPlaneMenus();
    const int kind = plane->GetKindName(nullptr, 0);
    for (int16_t item = 1; item <= 5; ++item)
        s.CheckItem(CP_MENU, item, kind == item);
    s.CheckItem(CP_MENU, CP_KIND_OTHER, kind == CP_KIND_OTHER);
}

void cp_BuildPlaneMenus() {
    CPServices& s = cp_Services();
    std::vector<int32_t>& ids = MenuEntryIds();
    ids.clear();
    const int16_t lists[3] = {CP_LIST_ACTIVATE, CP_LIST_EDIT, CP_LIST_DELETE};
    bool all = true;
    for (int16_t list : lists) {
        if (s.MenuExists(list))
            s.TruncateMenu(list, 1);
        else
            all = false;
    }
    if (all) {
        auto append = [&](CPClass& plane, int32_t n, bool deletable) {
            const std::string name = PlaneName(plane);
            s.AppendItem(CP_LIST_ACTIVATE, name.c_str(), CP_LIST_ACTIVATE * 256 + n, true, IsActive(plane));
            s.AppendItem(CP_LIST_EDIT, name.c_str(), CP_LIST_EDIT * 256 + n, true, false);
            s.AppendItem(CP_LIST_DELETE, name.c_str(), CP_LIST_DELETE * 256 + n, deletable, false);
            ids.push_back(plane.GetId());
        };
        if (CPClass* current = cp_GetCurrentPlane(false); current != nullptr)
            append(*current, 1, false);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (IsLivePlane(entity) && entity->IsSubType(ENT_QUERY_VALUE) == CP_SUBTYPE_NAMED)
                append(*static_cast<CPClass*>(entity), static_cast<int32_t>(ids.size()) + 1, true);
        }
    }
    const bool any = !ids.empty();
    for (int16_t list : lists)
        s.EnableItem(CP_MENU, list, any);
}

int32_t cp_PlaneMenuEntryId(int16_t entry) {
    const std::vector<int32_t>& ids = MenuEntryIds();
    if (entry < 1 || static_cast<std::size_t>(entry) > ids.size())
        return 0;
    return ids[static_cast<std::size_t>(entry) - 1];
}

int16_t cp_PlaneMenuCommand(int16_t subMenu, int16_t entry) {
    const int32_t id = cp_PlaneMenuEntryId(entry);
    CPClass* plane = id > 0 ? cp_FindPlane(nullptr, CP_ANY_SUBTYPE, id, false) : nullptr;
    if (plane == nullptr)
        return 1;
    CPServices& s = cp_Services();
    if (subMenu == CP_LIST_EDIT) {
        char name[kNameLength + 1] = {};
        STR_CopyN(name, PlaneName(*plane).c_str(), sizeof name);
        for (;;) {
            if (cp_EditPlaneDialog(name, sizeof name, &plane->XAxis(), &plane->YAxis(), &plane->Normal(),
                                   &plane->Origin(), plane->IsSubType(ENT_QUERY_VALUE) == CP_SUBTYPE_CURRENT,
                                   true) == 0)
                return 1;
            if (!cp_NameTaken(name, plane))
                break;
            char message[kNameLength + 64];
            std::snprintf(message, sizeof message, "The name \"%s\" already exists!\nTry Again!", name);
            message_Port().MessageBox(1, message, Text(kTextNameTakenTitle));
        }
        plane->SetName(name);
    } else if (subMenu == CP_LIST_DELETE) {
        // Only named planes are offered for deletion.
        if (plane->IsSubType(ENT_QUERY_VALUE) != CP_SUBTYPE_NAMED)
            return 1;
        const std::string question = Text(kTextDeleteQuestion1) + "\n" + Text(kTextDeleteQuestion2) + " \"" +
                                     PlaneName(*plane) + " \"";
        if (message_Port().MessageBox(2, question, Text(kTextDeleteTitle)) != 0) {
            DeletePlane(plane);
            plane = cp_GetGlobalPlane(false);
            if (plane == nullptr)
                plane = cp_GetCurrentPlane(false);
            if (plane == nullptr)
                plane = cp_FindPlane(nullptr, CP_SUBTYPE_NAMED, 0, false);
        }
    } else if (subMenu != CP_LIST_ACTIVATE) {
        return 1;
    }
    if (plane != nullptr)
        cp_SetActive(plane, true);
    return 1;
}

// ---- the dialog over a frame --------------------------------------------------------------

int cp_EditPlaneDialog(char* name, int size, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, bool currentPlane,
                       bool edit) {
    if (x == nullptr || y == nullptr || normal == nullptr || origin == nullptr)
        return 0;
    CPServices& s = cp_Services();
    s.SetCursorOption(0, 1);
    CPDialogRecord record;
    record.options = 1 | (currentPlane ? 2 : 0) | (edit ? 4 : 0);
    record.name = name != nullptr ? name : "";
    UNIT_PointToDisplay(&record.origin, *origin, UNIT_GetDocumentUnit());
    record.xAxis = *x;
    record.yAxis = *y;
    const int result = s.RunWorkPlaneDialog(&record);
    if (result == 0)
        return 0;
    // Axes that do not span a plane would give a zero normal: refused here as
    // the work-plane commands refuse them, with nothing written back.
    Pt3D n;
    if (!cp_SpanAxes(record.xAxis, record.yAxis, &n)) {
        message_Port().MessageBox(1, Text(kTextNoPlane), Text(kTextNoPlaneTitle));
        return 0;
    }
    Pt3D ax = record.xAxis;
    Pt3D ay = n ^ ax;
    ax.Normalize();
    ay.Normalize();
    if (name != nullptr && size > 0)
        STR_CopyN(name, record.name.c_str(), static_cast<std::size_t>(size));
    UNIT_PointFromDisplay(origin, record.origin, UNIT_GetDocumentUnit());
    *x = ax;
    *y = ay;
    *normal = n;
    return result;
}

int cp_HitAxesIcon(int, int) {
    return 0;
}
