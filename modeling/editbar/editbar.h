// The tool edit bar: the row of labelled number boxes at the bottom of the
// frame through which the running tool shows its values (a point's X, Y and
// Z, a radius, a count, an angle, a name) and receives the ones the user
// types.
//
// A tool sets the bar up when it starts: up to ten fields with labels,
// starting values and a kind each (EditBar::SetValues), and a callback
// (EditBar::Setup). When the user presses Enter, or on every edit when
// automatic apply is on, the bar evaluates every field, converts lengths to
// inches and typed coordinates from the active work plane to world
// coordinates, and calls the callback with the normalised texts. The bar also
// carries the entity the tool works on (kept selected while the bar holds it),
// the coordinate mode (world or active work plane) with the work-plane menu
// left of the fields, and the keyboard conventions: Tab and Shift+Tab move
// between fields, Enter commits, a digit typed into a drawing window starts
// entering a value.
//
// The bar is one program-wide object made by the application main once the
// bottom strip exists; its fields are "Static", "Edit" and "Button" children of
// the strip (ids 10000 + i, 10500 + i, 10996 and 10997). Other code reaches
// it through the EditBar_ wrappers, which do nothing while it does not exist.
//
// Field kinds: 1 plain number, 2 whole number, 3 text, 4 angle, 5..7 X, Y, Z
// of a point, 8..10 X, Y, Z of a direction, 11..13 lengths; 0 and 14 and
// above are no field. Kinds 5 to 13 are lengths (inches inside, the
// document's unit on show); three consecutive fields 5, 6, 7 (or 8, 9, 10)
// are a point (a direction), which follows the coordinate mode.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/windows/winservices.h"
#include "platform/win/wintypes.h"

class EntData;

inline constexpr int EDITBAR_FIELDS = 10;
// Field kinds.
inline constexpr uint8_t EDITBAR_NUMBER = 1;
inline constexpr uint8_t EDITBAR_WHOLE = 2;
inline constexpr uint8_t EDITBAR_TEXT = 3;
inline constexpr uint8_t EDITBAR_ANGLE = 4;
inline constexpr uint8_t EDITBAR_POINT_X = 5;
inline constexpr uint8_t EDITBAR_VECTOR_X = 8;
inline constexpr uint8_t EDITBAR_LENGTH = 11;
inline constexpr uint8_t EDITBAR_LAST_KIND = 13;
// Control ids of the strip's children.
inline constexpr int EDITBAR_LABEL_ID = 10000;
inline constexpr int EDITBAR_EDIT_ID = 10500;
inline constexpr int EDITBAR_LEFT_ID = 10996;
inline constexpr int EDITBAR_RIGHT_ID = 10997;
// Coordinate modes.
inline constexpr uint8_t EDITBAR_WORLD = 1;
inline constexpr uint8_t EDITBAR_PLANE = 2;

// The texts a commit hands to the tool: one per field, lengths in inches,
// coordinates in world space, numbers with full precision and a decimal point.
using EditBarTexts = std::array<std::string, EDITBAR_FIELDS>;
// The tool's callback: the texts, the bar's kinds, the field the user edited
// last, and 0 for Enter or 1 for an automatic apply. Its answer is ignored.
using EditBarCallback = std::function<int16_t(const EditBarTexts& texts, const uint8_t* kinds,
                                              int16_t changedField, int16_t live)>;

class EditBar : public WinEditBar {
  public:
    // Made for the strip of the window table (its children exist only when the strip does).
    explicit EditBar(int16_t hostWindow);
    ~EditBar() override;
    EditBar(const EditBar&) = delete;
    EditBar& operator=(const EditBar&) = delete;

    // ---- set-up ----
    // Defines count fields (at most 10): labels (empty: none; a text field i
    // starts with labels[count + i]), values (null: 0; lengths in inches) and
    // kinds (null: 1). Lengths are shown in the document's unit, a point or
    // direction run in the active plane while the coordinate mode is the plane's.
    void SetValues(int count, const std::vector<std::string>& labels, const double* values,
                   const uint8_t* kinds);
    // With a callback: the bar becomes active with it and is laid out from its
    // first field. With none: the bar is cleared and every control hidden; the
    // attached entity is let go without deselecting it.
    void Setup(EditBarCallback callback, bool autoApply);
    // As Setup, with the edit boxes of the listed fields disabled.
    void SetupLocked(EditBarCallback callback, const std::vector<int>& lockedFields, bool autoApply);
    // Lays the row out again and draws it (after a change of the strip or the model).
    void Layout();

    // ---- the attached entity ----
    // Attaches the entity and selects it; null only detaches.
    void SetEntity(EntData* entity);
    // Attaches an entity the selection already holds, leaving the selection
    // (and its pick records) as they are.
    void AttachSelected(EntData* entity) { entity_ = entity; }
    // show: selects the entity again; otherwise, while the release mode is 1,
    // deselects everything and detaches it.
    void ReleaseEntity(bool show);
    void SetMode(int16_t mode) { releaseMode_ = mode; }
    // Called by the callback when it refused the values: the commit then keeps
    // the entity, so that the next good values still apply to it.
    void KeepEntity() { keepEntity_ = true; }
    int16_t Mode() const { return releaseMode_; }
    // The entity; with checkVisible only while it is visible.
    EntData* GetEntity(bool checkVisible) const;

    // ---- fields ----
    // Clears the typing focus; an index other than -1 becomes the active
    // field with its label highlighted. The previous active field; -1 without the strip.
    int16_t SetActiveField(int16_t index);
    // A new kind (1..13) for a field in use; false changes nothing.
    bool SetFieldKind(int16_t index, uint8_t kind);
    bool GetFieldKind(int16_t index, uint8_t* kind) const;
    // The number in a field (lengths in inches); 0 when empty or unreadable,
    // after a message for text that does not evaluate.
    double GetFieldValue(int16_t index);
    // The normalised text of a field; false (after the message) when it does not evaluate.
    bool GetFieldText(int16_t index, std::string* out);
    // Sets the box's text (the value formatted by kind, not converted); the
    // stored value stays. Indices outside 0..9 are ignored. Text the program
    // sets is never a user's edit: it marks no field edited.
    void SetFieldValue(int16_t index, double value);
    void SetFieldText(int16_t index, const char* text);
    // The text shown in a field's edit box.
    std::string FieldText(int16_t index) const;

    // ---- input ----
    // Commits when a field was edited and automatic apply is on (live 1).
    void CommitField();
    // Reads every field and calls the callback (see the file comment).
    void Commit(int16_t live) override;
    // Tab: the typing focus moves to the next field (the previous one while
    // Shift is held), wrapping; without one the active field takes it.
    void NextField() override;
    // A digit, "+", "-" or "." typed into a drawing window goes into the next
    // field; true for those characters whenever the bar exists.
    bool TakeChar(uint8_t character);
    void OnEditFocus(HWND editWindow) override;
    void NoteEdited(HWND editWindow) override;
    void OnLabelClicked(HWND labelWindow) override;
    bool IsLabelHighlighted(HWND labelWindow) override;
    void Scroll(bool towardsStart) override;
    // A press in the strip; true when the bar handled it (the work-plane menu).
    bool OnClick(int16_t x, int16_t y);

    // ---- coordinate mode and drawing ----
    // 0 and 2 the plane's coordinates (0 also makes the active plane the
    // stored current plane), others the world's; the bar is set up again.
    // Answers the previous mode.
    uint8_t SetCoordMode(int16_t mode, bool redraw);
    uint8_t CoordMode() const { return coordMode_; }
    void Draw(bool full);

    // ---- state, for the strip and for tests ----
    bool IsActive() const { return active_ != 0; }
    int Count() const { return count_; }
    int Scrolled() const { return scroll_; }
    bool IsShown(int index) const;
    bool HasFocus(int index) const;
    int16_t ActiveField() const { return activeField_; }
    int16_t ChangedField() const { return changedField_; }
    double StoredValue(int index) const;
    HWND LabelWindow(int index) const;
    HWND EditWindow(int index) const;
    HWND ScrollButton(bool left) const { return left ? leftButton_ : rightButton_; }
    int16_t HostWindow() const { return hostWindow_; }
    // The field row inside the strip.
    int16_t Left() const { return left_; }
    int16_t Top() const { return top_; }
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }

    // The program-wide edited flag: a field was edited since the last commit.
    static bool Edited();

  private:
    bool ValidField(int index) const;
    bool RealKind(uint8_t kind) const;
    bool LengthKind(uint8_t kind) const;
    int FieldOf(HWND window, bool label) const;
    // The stored values of a point or direction run, from inches in world space.
    void StoreRun(int first, bool vector, const double* inches);
    std::string Format(double value, uint8_t kind, bool fullPrecision, bool decimalPoint) const;
    double KeepStoredValue(int index, double typed) const;
    // Reads the box: false after the message for text that cannot be read.
    bool ReadNumber(int index, bool commaToPoint, double* value);
    void ShowReadError(const std::string& typed, const std::string& rest);
    // The edit box's left edge (margin m) and whether the field fits there.
    int16_t FieldX(int index, int16_t margin) const;
    bool Fits(int index, int16_t margin) const;
    bool ButtonsInUse() const;
    // Places every field for the current scroll and updates the buttons.
    void PlaceFields();
    void HideAll();
    void SetLabelText(int index, const std::string& text);
    // Writes a box's text as the program's own (no edit noted).
    void SetOwnText(int16_t index, const char* text);
    void ResizeForKind(int index);
    void FocusField(int index);
    void RepaintActiveLabel();
    void WorkPlaneMenu(int16_t x, int16_t y);

    int16_t releaseMode_ = 1;
    int16_t active_ = 0;
    double values_[EDITBAR_FIELDS] = {};
    uint8_t kinds_[EDITBAR_FIELDS];
    HWND labelWindow_[EDITBAR_FIELDS] = {};
    HWND editWindow_[EDITBAR_FIELDS] = {};
    int16_t shown_[EDITBAR_FIELDS] = {};
    HWND leftButton_ = nullptr;
    HWND rightButton_ = nullptr;
    int16_t focus_[EDITBAR_FIELDS] = {};
    int16_t activeField_ = 0;
    EntData* entity_ = nullptr;
    int16_t left_ = 75;
    int16_t top_ = 0;
    int16_t width_ = 900;
    int16_t height_ = 22;
    int16_t hostWindow_ = -1;
    int16_t scroll_ = 0;
    int16_t count_ = 0;
    int16_t changedField_ = 0;
    bool autoApply_ = false;
    // True while the bar writes a box's text itself (see SetOwnText).
    bool settingText_ = false;
    bool keepEntity_ = false;
    uint8_t coordMode_ = EDITBAR_WORLD;
    EditBarCallback callback_;
    // Label and edit widths in pixels.
    int16_t labelWidth_[EDITBAR_FIELDS];
    int16_t editWidth_[EDITBAR_FIELDS];
};

// ---- the program-wide bar ----
// Makes the bar for the strip (replacing an earlier one) and installs it in
// the window layer; deletes it.
void editbar_Create(int16_t hostWindow);
void editbar_Delete();
// The bar, null while it does not exist.
EditBar* editbar_Get();

// ---- wrappers: each does nothing (answers 0, false or null) without the bar ----
void EditBar_SetValues(int count, const std::vector<std::string>& labels, const double* values,
                       const uint8_t* kinds);
void EditBar_Setup(EditBarCallback callback, bool autoApply);
void EditBar_SetupLocked(EditBarCallback callback, const std::vector<int>& lockedFields, bool autoApply);
void EditBar_Layout();
void EditBar_SetEntity(EntData* entity);
void EditBar_AttachSelected(EntData* entity);
void EditBar_ReleaseEntity(bool show);
void EditBar_KeepEntity();
void EditBar_SetMode(int16_t mode);
EntData* EditBar_GetEntity(bool checkVisible);
int16_t EditBar_SetActiveField(int16_t index);
bool EditBar_SetFieldKind(int16_t index, uint8_t kind);
bool EditBar_GetFieldKind(int16_t index, uint8_t* kind);
double EditBar_GetFieldValue(int16_t index);
bool EditBar_GetFieldText(int16_t index, std::string* out);
void EditBar_SetFieldValue(int16_t index, double value);
void EditBar_SetFieldText(int16_t index, const char* text);
void EditBar_CommitField();
bool EditBar_TakeChar(uint8_t character);
uint8_t EditBar_SetCoordMode(int16_t mode, bool redraw);
bool EditBar_OnClick(int16_t x, int16_t y);
void EditBar_Draw(bool full);
