// The view list: finding and applying views, the named-view menus, creating
// views and the standard views of a document.
#include "modeling/display/view/view_list.h"

#include <array>
#include <new>
#include <string>

#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/view/view_text.h"

namespace {

constexpr std::array<int16_t, 3> kNamedMenus = {VIEW_MENU_SHOW_NAMED, VIEW_MENU_DELETE_NAMED,
                                                VIEW_MENU_NAMED_POPUP};

// Items of the View menu.
constexpr int16_t kItemFirstStandard = 3;
constexpr int16_t kItemLastStandard = 10;
constexpr int16_t kItemNamedViews = 18;
constexpr int16_t kItemDeleteNamed = 19;

// The predicate runs once for each live view, in list order, until it answers true. It may
// therefore carry a count, as view_NamedViewAt does, and entries that are not live never reach it.
template <typename Match>
ViewClass* FindLive(Match match) {
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next())
        if (ViewClass* view = view_LiveViewAt(e); view != nullptr && match(*view))
            return view;
    return nullptr;
}

// The steps shared by both creation functions; `aim` puts the camera on the view.
template <typename Aim>
ViewClass* CreateView(uint8_t subType, const char* name, Aim aim) {
    // The new view is aimed and sized completely before it joins the list, and the current views
    // change last. A failure on the way returns null with the current views as they were.
    if (ViewList == nullptr)
        return nullptr;
    ViewClass* view = new (std::nothrow) ViewClass();
    if (view == nullptr)
        return nullptr;
    view->SetSubType(subType);
    view->SetViewName(name);
    aim(*view);
    ViewHost& host = view_Host();
    // The window's record keeps the view it showed before.
    host.StoreDocumentState();
    int16_t w = 0;
    int16_t h = 0;
    view_CurrentWindowSize(&w, &h);
    view->SetScreenExtents(0, 0, w, h);
    view->SetScale(host.ModelStartScale());
    // Until Append succeeds the view belongs to this function, so a refusal deletes it here.
    if (!ViewList->Append(view)) {
        delete view;
        return nullptr;
    }
    view_SetCurrent(view);
    // The menus list views of the named subtype alone, so other subtypes need no rebuild. The
    // rebuild walks ViewList and has to come after the Append to include the new view.
    if (subType == VIEW_SUBTYPE_NAMED) {
        host.SetDocumentChanged(true);
        view_BuildViewMenu();
    }
    return view;
}

}  // namespace

ViewClass* view_FindViewByName(const char* name) {
    if (name == nullptr)
        return nullptr;
    ViewClass* view =
        FindLive([name](const ViewClass& v) { return STR_EqualNoCase(v.GetViewName(), name, -1); });
    // This lookup can write to the view it finds: a negative distance keeps perspective off while
    // its size, 100, serves as the eye distance.
    if (view != nullptr && view->Data().perspectiveDistance == 0.0)
        view->Data().perspectiveDistance = -100.0;
    return view;
}

ViewClass* view_FindViewBySubtype(uint8_t subType) {
    return FindLive([subType](const ViewClass& v) { return v.Flags().subType == subType; });
}

// The count advances on named views only, because the subtype is tested first. With a named view,
// a standard view and another named view in the list, n = 2 finds the third entry. An n below 1
// matches nothing, as the count is at least 1 when compared.
ViewClass* view_NamedViewAt(int n) {
    int count = 0;
    return FindLive(
        [&](const ViewClass& v) { return v.Flags().subType == VIEW_SUBTYPE_NAMED && ++count == n; });
}

int16_t view_ApplyViewObject(ViewClass* view, int16_t kind) {
    ViewHost& host = view_Host();
    if (view == nullptr || host.CurrentWindow() == -1)
        return 0;
    view_SetCurrent(view);
    // Has to precede the menu update below, which moves the scroll bars and for that reads the
    // model's extents in the view.
    entlist_SetExtentsStale(1);
    if (kind == VIEW_APPLY_SUBTYPE || kind == VIEW_APPLY_NAME) {
        host.StoreDocumentState();
        view_UpdateViewMenu();
    }
    return view->IsSubType();
}

// A kind outside the three leaves the view null, which view_ApplyViewObject answers with 0.
int16_t view_ApplyView(int16_t kind, uint8_t subType, const char* name) {
    ViewClass* view = nullptr;
    if (kind == VIEW_APPLY_SUBTYPE || kind == VIEW_APPLY_QUIET)
        view = view_FindViewBySubtype(subType);
    else if (kind == VIEW_APPLY_NAME)
        view = view_FindViewByName(name);
    return view_ApplyViewObject(view, kind);
}

void view_BuildViewMenu() {
    ViewHost& host = view_Host();
    // Each menu keeps its first item; everything after it is rebuilt from the list.
    for (int16_t menu : kNamedMenus)
        if (host.MenuExists(menu))
            host.TruncateMenu(menu, 1);
    int n = 0;
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next()) {
        const ViewClass* view = view_LiveViewAt(e);
        if (view == nullptr || view->Flags().subType != VIEW_SUBTYPE_NAMED)
            continue;
        // Counts the same views in the same order as view_NamedViewAt, so n leads back to this
        // view. The first one gets command 140 * 256 + 1 = 35841 in menu 140, beyond the range of
        // int16_t, so commands are wider than menu and item numbers.
        ++n;
        for (int16_t menu : kNamedMenus)
            if (host.MenuExists(menu))
                host.AppendMenuItem(menu, view->GetViewName(), menu * 256 + n);
    }
    host.EnableMenuItem(VIEW_MENU, kItemNamedViews, n >= 1);
    host.EnableMenuItem(VIEW_MENU, kItemDeleteNamed, n >= 1);
}

int16_t view_MenuItemHandler(int16_t menu, int16_t item) {
    view_Host().DoMenuCommand(menu, item);
    return 1;
}

void view_UpdateViewMenu() {
    if (gWindowView == nullptr)
        return;
    view_MarkViewMenu();
    view_UpdateScrollBars();
}

void view_MarkViewMenu() {
    if (gWindowView == nullptr)
        return;
    ViewHost& host = view_Host();
    const int s = gWindowView->IsSubType();
    // Items 3 to 10 stand for subtypes 1 to 8: subtype 4 checks item 6, and the other seven are
    // cleared in the same pass. Subtypes 9 to 14 leave all of these and the named-views item
    // unchecked.
    for (int16_t item = kItemFirstStandard; item <= kItemLastStandard; ++item)
        host.CheckMenuItem(VIEW_MENU, item, item - 2 == s);
    host.CheckMenuItem(VIEW_MENU, kItemNamedViews, s > 14);
}

// The subtype doubles as the code that SetStandardView turns into a table entry.
ViewClass* view_CreateStandardView(uint8_t subType, int16_t aerospace, const char* name) {
    return CreateView(subType, name, [&](ViewClass& v) { v.SetStandardView(subType, aerospace); });
}

ViewClass* view_CreateViewFromEye(const Pt3D& eye, const Pt3D& target, const Pt3D& up, uint8_t subType,
                                  const char* name) {
    return CreateView(subType, name, [&](ViewClass& v) { v.SetEyeAndTarget(eye, target, up); });
}

uint32_t view_StandardViewNameId(uint8_t subType) {
    // Slot 0 is a filler so that the subtype indexes the table directly; it also gives subtype 0
    // the answer for "no name".
    static constexpr std::array<uint32_t, 9> kNames = {0,
                                                       VIEW_STR_RIGHT,
                                                       VIEW_STR_FRONT,
                                                       VIEW_STR_TOP,
                                                       VIEW_STR_LEFT,
                                                       VIEW_STR_BACK,
                                                       VIEW_STR_BOTTOM,
                                                       VIEW_STR_ISOMETRIC,
                                                       VIEW_STR_OBLIQUE};
    return subType < kNames.size() ? kNames[subType] : 0;
}

ViewClass* view_UpdateStandardView(uint8_t subType, int16_t aerospace) {
    const uint32_t id = view_StandardViewNameId(subType);
    if (id == 0)
        return nullptr;
    const std::string name = view_Text(id);
    // The match is on the name alone, whatever the subtype of the view found. Only its camera is
    // replaced; its window and scale stay.
    if (ViewClass* view = view_FindViewByName(name.c_str()); view != nullptr) {
        view->SetStandardView(subType, aerospace);
        return view;
    }
    // Creating the view makes it current; what was current stays current.
    ViewClass* windowView = gWindowView;
    ViewClass* curView = gCurView;
    ViewClass* created = view_CreateStandardView(subType, aerospace, name.c_str());
    view_SetViews(windowView, curView);
    return created != nullptr ? created : gCurView;
}

void view_RedefineStandardViews(int16_t aerospace) {
    // In a document that lacks these views they are created in this order, so subtype 3 joins the
    // list last.
    static constexpr uint8_t kOrder[8] = {1, 2, 4, 5, 6, 7, 8, 3};
    for (uint8_t subType : kOrder)
        view_UpdateStandardView(subType, aerospace);
    // Comes after the loop because the current view may be one of those just re-aimed.
    if (ActivePlane != nullptr)
        ActivePlane->UpdateDisplayAxes();
}
