// Picker: the click pick and the box pick over one selection set.
//
// A click picks at most one thing: ClickPick gathers up to ten candidate hits
// under the cursor (from the pick index of the view, in model-list order, or
// a walk of the model list), reduces them to one (the first, the nearest to
// the eye, or the choice of the pick-object dialog) and applies it: an
// unselected candidate is added, a selected one taken out again, a vertex in
// vertex mode toggles a point mark. A box applies every qualifying entity it
// catches the same way: wholly inside or crossing, as the "EntireExtents"
// preference says, then the definition points of curves in vertex mode.
//
// The hit scratch list and its count belong to the selection set and are
// overwritten by every pick. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class Selection;
struct PickRequest;
struct PickResult;

// Selection values a preview click gives the candidates: 4 for an unselected
// entity, 5 for a selected one.
inline constexpr int PICK_MODE_PREVIEW = 4;
inline constexpr uint8_t PICK_PREVIEW_UNSELECTED = 4;
inline constexpr uint8_t PICK_PREVIEW_SELECTED = 5;

// A box in view-plane coordinates: left, bottom, right, top.
struct PickBoxRect {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

class Picker {
  public:
    explicit Picker(Selection& selection) : sel_(selection) {}

    // ---- click ----
    // A click at screen pixel (x, y); rect is the pick square around it in
    // view-plane coordinates (handed to the entities' pick operations); mode
    // is the request's selection value, 4 for a preview; askAlways opens the
    // pick-object dialog even for one candidate, with title.
    void ClickPick(int16_t x, int16_t y, const PickBoxRect& rect, PickRequest& request, int mode,
                   bool askAlways, const std::string& title);
    // Applies one hit (nothing for a null entity or an empty hit list).
    void ApplyHit(const PickRequest& request, EntData* entity, const PickResult& hit, bool markWhole);
    // Takes an entity (id -1) or one of its sub-elements out of the selection;
    // false when nothing went.
    bool Unselect(EntData* entity, int32_t id);
    // 1 when the request picks whole entities of this kind, else 2 when a
    // record's first id is id, else 0.
    int IsSubSelected(const EntData* entity, int32_t id, const PickRequest& request);
    // Toggles the ids as vertex marks; true when a mark was added.
    bool TogglePointMarks(EntData* entity, int32_t count, const int32_t* ids, bool redraw);
    // Splits multi-id hits, counts the candidates and asks the pick-object
    // dialog when there are two or more (or askAlways). Always true.
    bool ResolveAmbiguity(PickRequest& request, bool askAlways, const std::string& title);
    // Reads the dialog's choice back into hit 0 (hit count 1), or none.
    void ChooseFromDialog(const PickRequest& request);

    // ---- box ----
    // The preference's variant, then the vertex variant when the request picks
    // vertices and vertex mode is on.
    void BoxSelect(const PickBoxRect& box, PickRequest& request);
    // Whether the box catches the entity; record receives the entity with
    // kind 3 (or what the entity's own pick put there).
    bool BoxTest(PickRequest& request, EntData* entity, const PickBoxRect& box, PickResult& record);

    // ---- shared by the picks of the select tool ----
    // The click candidates for the pixel (x, y) and half the pick aperture, in
    // model-list order: from the view's pick index when the host has one, else
    // a walk of the model list with the same quick screen test. `out` is replaced.
    static void ClickCandidates(int x, int y, int half, std::vector<EntData*>& out);
    // Whether an entity may be picked by the request: shown (or the request
    // takes unshown ones), not hidden, live, through the entity filter (locked
    // ones only when the request takes them), on a visible layer and in the
    // active drawing view.
    bool Qualifies(const EntData& entity, const PickRequest& request) const;

  private:
    void BoxInside(const PickBoxRect& box, PickRequest& request);
    void BoxCrossing(const PickBoxRect& box, PickRequest& request);
    void BoxVertices(const PickBoxRect& box, const PickRequest& request);
    int16_t SplitMultiIdHits(const PickRequest& request);

    Selection& sel_;
    int chosen_ = 0;          // the hit the pick-object dialog chose (-1: none)
    bool dialogRan_ = false;  // whether the last ResolveAmbiguity asked
};
