// The "View Properties" dialog (kelViewPropsDlgC): the name, the camera and
// the perspective of one view, or a new named view defined from the view of
// the current drawing window.
//
// The camera is given in one of three ways, chosen in a drop-down that the
// dialog remembers ("CreateBy" of its section in txDialogs.ini): by the eye,
// target and up points, by azimuth and elevation about the target at the
// current viewing distance, or by turns about the world axes through the
// target. Standard views keep their name and camera (their fields are
// disabled); only their perspective can change.
//
// The dialog edits copies: opening it changes nothing, and the view changes
// only on Apply or OK. A camera is applied only when one of its fields was
// edited, so an Apply that renames a view or switches its perspective leaves
// its camera exactly where it was. Each successful Apply marks the document
// changed; Cancel keeps what earlier Applies did.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/dialogs/view_edit.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class ViewClass;
class kelInputSet;
class kelInputSetXYZ;
class kelInputSetVector;

// Control ids.
inline constexpr int32_t VIEWPROPS_NAME = 101;
inline constexpr int32_t VIEWPROPS_MODE = 102;
// Label and field pairs: the field of the first is 104 (eye x, azimuth, turn
// about X), then one pair per two ids up to 120 (up z).
inline constexpr int32_t VIEWPROPS_FIRST_LABEL = 103;
inline constexpr int32_t VIEWPROPS_EYE_X = 104;
inline constexpr int32_t VIEWPROPS_TARGET_X = 110;
inline constexpr int32_t VIEWPROPS_UP_X = 116;
inline constexpr int32_t VIEWPROPS_LAST_FIELD = 120;
inline constexpr int32_t VIEWPROPS_PERSPECTIVE = 123;
inline constexpr int32_t VIEWPROPS_DISTANCE = 125;
inline constexpr int32_t VIEWPROPS_APPLY = 97;

// Camera modes: before the first choice, then the three drop-down items.
inline constexpr int16_t VIEWPROPS_MODE_NONE = 1;
inline constexpr int16_t VIEWPROPS_BY_POINTS = 2;
inline constexpr int16_t VIEWPROPS_BY_ANGLES = 3;
inline constexpr int16_t VIEWPROPS_BY_ROTATION = 4;

// Texts.
inline constexpr uint32_t VIEWPROPS_STR_NO_NAME = 3018;
inline constexpr uint32_t VIEWPROPS_STR_NAME_USED = 3019;

class kelViewPropsDlgC : public kelDialog {
  public:
    // The view edited (not owned; null: the window's view is the source and,
    // with newView set, a new named view is made from it), whether the name
    // must be a new one, and the dialog flags.
    kelViewPropsDlgC(ViewClass* view, int16_t newView, uint32_t flags);
    ~kelViewPropsDlgC() override;

    bool IsNewView() const;
    // The Apply and OK step: checks the name, reads the perspective and the
    // fields of the current mode and applies them. False (nothing changed)
    // when the name is refused or a field does not read.
    bool ApplyEdits();
    // Stores the fields of the mode being left and shows those of the chosen one.
    void SetMode();
    // The fields of the current mode into the edit state.
    void ReadFields();
    // The edit state into the view (or a new view); false in mode 1.
    bool ApplyToView();
    void LoadCreateBy();
    void SaveCreateBy();

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Shown modally, the dialog takes the activation even while an input set
    // waits for picks in the drawing window: what is typed into it before a
    // field is clicked goes to its focused field, never to the drawing window.
    void OnShow(int16_t shown) override;

    int16_t Mode() const { return mode_; }
    const std::string& Name() const { return name_; }
    ViewClass* EditedView() const { return edited_; }
    double Azimuth() const { return azimuth_; }
    double Elevation() const { return elevation_; }

  private:
    // Whether a standard view is being edited: its name and camera stay.
    bool ReadOnly() const;
    // OK and Apply follow whether every shown number reads and is in range.
    bool CheckFields();
    // A field's typed value into *value when the user changed it.
    void ReadField(int32_t id, double* value);
    void ShowField(int32_t id, double value);

    ViewClass* edited_ = nullptr;
    int16_t newView_ = 0;
    bool hasSource_ = false;
    std::string name_;
    ViewCamera camera_;
    double azimuth_ = 0.0;
    double elevation_ = 0.0;
    Pt3D rotation_;
    int16_t mode_ = VIEWPROPS_MODE_NONE;
    int16_t perspectiveOn_ = 0;
    double distance_ = 100.0;
    // Set when a camera field was typed since the last Apply.
    bool cameraEdited_ = false;
    std::unique_ptr<kelInputSetXYZ> eyeSet_;
    std::unique_ptr<kelInputSetXYZ> targetSet_;
    std::unique_ptr<kelInputSetVector> upSet_;
    std::unique_ptr<kelInputSet> noFieldsSet_;
};

// Runs the dialog modally: 1 after OK with a successful apply, 0 otherwise
// (Cancel, or no drawing window and no view).
int16_t viewprops_Open(int16_t newView, ViewClass* view);
