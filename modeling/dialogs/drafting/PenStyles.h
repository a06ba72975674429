// The "Pen Style" dialog (kelPenStylesDlgC): the name, colour, line weight,
// line pattern and pattern scale of a user pen style. Style number 0 defines
// a new style (starting from the default pen's style, when it has one);
// style number n edits user style n and has an Apply button, which stores
// the style at once and applies it again to every pen that holds it.
//
// The dialog refuses a style it cannot store as shown (no name, no weight, a
// pattern scale not above 0) with a message and stays open. A colour the
// named-colour table lacks is offered as a row of its own, and a weight the
// weight rows do not hold is kept as long as the weight row is not touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/ui/dialog/dialog.h"

class EntListClass;
struct PenStyle;

// Control ids.
inline constexpr int32_t PENSTYLE_NAME = 101;
inline constexpr int32_t PENSTYLE_COLOUR = 102;
inline constexpr int32_t PENSTYLE_WEIGHT = 103;
inline constexpr int32_t PENSTYLE_PATTERN = 104;
inline constexpr int32_t PENSTYLE_SCALE_LABEL = 105;
inline constexpr int32_t PENSTYLE_SCALE = 106;
inline constexpr int32_t PENSTYLE_APPLY = 107;

// The eight weight rows: the stored weight of row `row` (0..7) in a metric or
// an inch document, a drawn width in inches, negated; 0 outside the rows.
float penstyles_RowWeight(int row, bool metric);
// The first row whose weight is the given one (within 0.0001 in a metric
// document, exactly in an inch document); -1 when none is.
int penstyles_FindWeightRow(float weight, bool metric);
// Applies style `index` of the global pen-style list again to every live
// entity of the list whose pen holds that index, and to the default pen when
// it does; the number of entities changed. The entities' pens are recorded
// for undo when a command is open.
int penstyles_Reapply(EntListClass* list, int index);

// Why a style is refused (None when it is stored).
enum class PenStyleRefusal { None, NoName, NoWeight, NoColourOrPattern, BadScale, NoList };

class kelPenStylesDlgC : public kelDialog {
  public:
    kelPenStylesDlgC(int32_t styleNumber, uint32_t flags);
    ~kelPenStylesDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Stores the style as the dialog shows it (OK and Apply): false, with
    // nothing stored and the reason kept, when it is refused.
    bool StoreStyle();
    PenStyleRefusal LastRefusal() const { return refusal_; }
    uint8_t StyleNumber() const { return styleNumber_; }

  private:
    void FillLists();
    void ShowStyle(const PenStyle& style);
    int32_t CurrentRow(int32_t id) const;

    uint8_t styleNumber_ = 0;
    // The colour of every row of the colour list.
    std::vector<Color8> rowColours_;
    // The weight the style held when the dialog opened, kept while the
    // weight row stays the row it opened on.
    bool hasOpenWeight_ = false;
    float openWeight_ = 0.0f;
    int32_t openWeightRow_ = -1;
    // The scale shown when the dialog opened, kept unless the field is edited.
    float openScale_ = 1.0f;
    std::string openScaleText_;
    std::string styleName_;
    PenStyleRefusal refusal_ = PenStyleRefusal::None;
};

// The message shown for a refusal (empty for None).
std::string penstyles_RefusalText(PenStyleRefusal refusal);

// Runs the dialog on style number n (0: a new style): 1 after OK, 0 after
// Cancel or the close box.
int16_t prompt_PenStyle(int32_t styleNumber);
