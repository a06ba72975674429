// The draft page of the Edit Object window: the drafted faces of one draft
// feature, one row per face record with its draft angle. Picking a row
// marks its face on the body and shows its angle for editing; a typed angle
// reaches its row when another row is picked or on Apply. Apply writes the
// rows whose angle changed, and only then records the feature and marks it
// for regeneration. An angle of 90 degrees or more in magnitude is refused
// with a message, and a row whose face record left the feature is reported;
// neither is written, and the other rows are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/dialogs/properties/solid/solid_page_marks.h"
#include "modeling/dialogs/properties/solid/solid_row_field.h"

class kelEntEditDlgC;
class kelListControl;

inline constexpr int32_t DRAFTPAGE_GROUP = 1600;
inline constexpr int32_t DRAFTPAGE_ANGLE = 1601;
inline constexpr int32_t DRAFTPAGE_LIST = 1602;
inline constexpr uint32_t DRAFTPAGE_TEXT_ANGLE = 7620;
inline constexpr uint32_t DRAFTPAGE_TEXT_STEEP = 7624;

struct DraftFaceRow {
    int32_t faceId = 0;
    int32_t secondId = 0;
    double read = 0.0;    // degrees, as the feature held it
    double edited = 0.0;  // degrees, as shown
};

class kelSolDraftEditPage : public kelSolidEditPage {
  public:
    kelSolDraftEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolDraftEditPage() override;
    static bool IsDraft(const EntData* object);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    bool LoadFaces();
    bool FillFaceList();
    void SelectFace();
    // Marks the row's face (false, or -1: no mark).
    void MarkFace(int32_t index, bool on);
    // The typed angle into the current row: true when it changed.
    bool StoreCurrentAngle();

    const std::vector<DraftFaceRow>& Rows() const { return rows_; }
    int32_t CurrentFace() const { return current_; }
    const SolidPageMarks& Marks() const { return marks_; }

  private:
    SolidClass* Draft() const;
    std::string Line(const DraftFaceRow& row) const;

    std::vector<DraftFaceRow> rows_;
    int32_t current_ = -1;
    kelListControl* list_ = nullptr;
    SolidRowField angle_;
    SolidPageMarks marks_;
};

kelEntEditCtlPage* entedit_MakeDraftPage(kelEntEditDlgC* dialog, int16_t general);
