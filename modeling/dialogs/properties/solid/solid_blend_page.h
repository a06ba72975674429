// The multi-edge blend page of the Edit Object window: the edges of one
// blend feature (fillets, chamfers and their variable forms) with their
// values. Each edge record of the feature is a row of up to four values
// whose meaning (length, angle, or a position along the edge as a fraction
// from 0 to 1) and labels follow the feature's blend kind; some kinds keep
// one more value for the whole feature, shown below the list. Picking a row
// marks its edge on the body the blend was made from, with diamonds at the
// position of a position-keyed row (at the edited position too while it
// differs from the stored one).
//
// A typed value reaches its row when another row is picked or on Apply.
// Apply writes the changed rows and the feature value as one change of the
// feature, recorded once; a row whose record left the feature, or whose
// position record now names another edge, is not written and is reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/dialogs/properties/solid/solid_page_marks.h"
#include "modeling/dialogs/properties/solid/solid_row_field.h"
#include "modeling/ui/rect/kelrect.h"

class kelEntEditDlgC;
class kelListControl;

inline constexpr int32_t BLENDPAGE_GROUP = 1411;
inline constexpr int32_t BLENDPAGE_LABELS[4] = {1400, 1402, 1404, 1406};
inline constexpr int32_t BLENDPAGE_FIELDS[4] = {1401, 1403, 1405, 1407};
inline constexpr int32_t BLENDPAGE_LIST = 1410;
inline constexpr int32_t BLENDPAGE_FEATURE_LABEL = 1408;
inline constexpr int32_t BLENDPAGE_FEATURE = 1409;

inline constexpr uint32_t BLENDPAGE_TEXT_GROUP = 7607;
inline constexpr uint32_t BLENDPAGE_TEXT_RADIUS = 7608;
inline constexpr uint32_t BLENDPAGE_TEXT_POSITION = 7609;
inline constexpr uint32_t BLENDPAGE_TEXT_POSITION_SHORT = 7610;
inline constexpr uint32_t BLENDPAGE_TEXT_BLEND_EDGE = 7611;
inline constexpr uint32_t BLENDPAGE_TEXT_CHAMFER_EDGE = 7612;
inline constexpr uint32_t BLENDPAGE_TEXT_NO_EDGE = 7613;

// What a value of a row is.
enum class BlendValueForm : uint8_t { kNone, kLength, kAngle, kPosition };
// How a kind's records are read and written.
enum class BlendRecordAccess : uint8_t { kOne, kTwo, kFour, kPoint };

// A label: a literal text, else the text of a string id (0: none).
struct BlendLabel {
    uint32_t id = 0;
    const char* literal = nullptr;
    std::string Text() const;
    bool Empty() const { return id == 0 && literal == nullptr; }
};

// The layout and record access of one blend kind.
struct BlendKindLayout {
    int32_t kind;
    BlendRecordAccess access;
    BlendValueForm forms[4];
    BlendLabel fieldLabels[4];
    BlendLabel lineLabels[4];
};
// The layout of a kind; null for a kind the page does not edit.
const BlendKindLayout* BlendPage_Layout(int32_t kind);

// One edge: each value as loaded and as edited (lengths in the display
// unit), then the edge id.
struct BlendEdgeRow {
    double loaded[4] = {};
    double edited[4] = {};
    int32_t edgeId = 0;
};

// The row of the feature's record at the index; false when the record or
// the kind is not there.
bool BlendRow_Load(const SolidClass& solid, int32_t index, BlendEdgeRow* row);
// Writes the row's changed values into the record (the solid given is the
// one being changed); *written is set when it wrote. False when the row's
// record left the feature or its position record names another edge.
bool BlendRow_Store(SolidClass& solid, int32_t index, const BlendEdgeRow& row, bool* written);
// The row's list line: prefix_edge  label=value ...
std::string BlendRow_FormatLine(const SolidClass& solid, const BlendEdgeRow& row);

class kelSolBlendMultiEdgeEditPage : public kelSolidEditPage {
  public:
    kelSolBlendMultiEdgeEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolBlendMultiEdgeEditPage() override;
    static bool IsMultiEdgeBlend(const EntData* object);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    bool LoadRows();
    bool FillRowList();
    void SelectRow();
    // The shown fields into the current row: true when a value changed.
    bool StoreFields();
    // Marks the row's edge (-1: no mark).
    void MarkRowEdge(int32_t index);
    void OnListEvent(kelEvent* event);

    const std::vector<BlendEdgeRow>& Rows() const { return rows_; }
    int32_t CurrentRow() const { return current_; }
    bool FieldShown(int i) const { return shown_[i]; }
    const SolidPageMarks& Marks() const { return marks_; }

  private:
    SolidClass* Blend() const;
    void LayOut();

    std::vector<BlendEdgeRow> rows_;
    int32_t current_ = -1;
    bool shown_[4] = {};
    bool saved_ = false;
    kelRect listRect_, groupRect_;
    SolidRowField fields_[4];
    SolidRowField feature_;
    kelListControl* list_ = nullptr;
    SolidPageMarks marks_;
};

kelEntEditCtlPage* entedit_MakeBlendMultiEdgePage(kelEntEditDlgC* dialog, int16_t general);
