// The "Pick Object" chooser (kelPickObjDlgC): the small modal list beside the
// pointer with which the user resolves an ambiguous click. One row per
// candidate entity, face, edge or solid feature (and, when the opener passes
// a group, the group's caption first); the row under the pointer is shown
// selected in the drawing while the list is open, a face's or edge's row by
// that face or edge drawn in the selection colour in every redraw. A row clicked (or OK)
// chooses it; Escape, the close box or a press outside chooses nothing and
// gives every candidate and group entity back the selected flag and the
// marks it had before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/ui/dialog/dialog.h"

struct PickRequest;
struct PickResult;

inline constexpr int32_t PICKOBJ_LIST = 101;
// Candidates listed at most.
inline constexpr int PICKOBJ_MAX_ROWS = 10;
// The caption picking gives the group it passes.
inline constexpr uint32_t PICKOBJ_STR_GROUP = 5709;

// The list's client rectangle in screen pixels for a list of width by height
// whose top-left corner would sit 2p + 5 pixels right of the pointer (p: the
// pick box size), moved to the other side of the pointer at the same
// distance when it would pass the work area's right edge, and up when it
// would pass its bottom.
kelRect pickobj_Placement(int16_t pointerX, int16_t pointerY, int16_t width, int16_t height, int pickBox,
                          const kelRect& workArea);

class kelPickObjDlgC : public kelDialog {
  public:
    // The candidate table (count entries), the opener's request; without
    // either the dialog ends at once with 0.
    kelPickObjDlgC(PickResult* table, int16_t* count, const PickRequest* request, int32_t helpValue,
                   uint32_t flags);
    // The same with a group whose caption becomes the first row.
    kelPickObjDlgC(PickResult* table, int16_t* count, const PickRequest* request,
                   const std::vector<EntData*>& group, const std::string& caption);
    ~kelPickObjDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Fills the rows (the candidates get deselected, their flags kept in
    // their pick marks); the number of rows.
    int32_t Fill();
    // The row under the pointer becomes current and is highlighted.
    void Hover(int32_t row);
    // Ends the choice: chosen keeps the current row's candidate (or selects
    // the group); cancelled restores every flag and mark.
    void Finish(bool chosen);

    int32_t RowCount() const { return static_cast<int32_t>(rowCandidates_.size()); }
    const std::string& RowText(int32_t row) const { return rowTexts_[static_cast<size_t>(row)]; }
    // The candidate of a row, -1 for the group row.
    int32_t RowCandidate(int32_t row) const { return rowCandidates_[static_cast<size_t>(row)]; }
    int32_t HoverRow() const { return hoverRow_; }
    // The candidate the finish chose (-1: none, or the group).
    int32_t Chosen() const { return chosen_; }

  private:
    struct Saved {
        EntData* entity;
        uint8_t selected;
        std::vector<PointMark> marks;
    };
    void Create();
    int32_t CurrentRow();
    void AddRow(const std::string& text, int32_t candidate);
    bool IsCandidateEntity(const EntData* entity) const;
    void Redraw(EntData* entity);
    // The face or edge of the entity's body with the id becomes the one drawn
    // in the selection colour (none for a null entity); the one before is
    // redrawn without it.
    void Light(EntData* entity, int32_t id);
    void SizeAndPlace(int16_t pointerX, int16_t pointerY);

    int32_t hoverRow_ = -1;
    PickResult* candidateTable_;
    int16_t* count_;
    const PickRequest* pickRequest_;
    std::vector<int32_t> rowCandidates_;
    std::vector<std::string> rowTexts_;
    std::vector<EntData*> groupEntities_;
    std::string groupCaption_;
    // Every candidate and group entity as it was before the fill.
    std::vector<Saved> saved_;
    int32_t chosen_ = -1;
    bool finished_ = false;
    // The part the row under the pointer names, and the redraw painter that draws it.
    EntData* litEntity_ = nullptr;
    int32_t litId_ = 0;
    int painter_ = 0;
};

// The chooser picking asks on an ambiguous click: runs the dialog on the
// candidates and answers the chosen one's index, -1 for none.
class PickObjectDialogChooser : public PickObjectChooser {
  public:
    int Choose(PickResult* hits, int count, const PickRequest& request, bool askAlways,
               const std::string& title) override;
};
