// Numeric input sets: groups of a dialog's numeric fields through which the
// dialog takes a point, a length, a direction or an angle, either typed or
// picked in a drawing window while the dialog stays open.
//
// Each set knows its fields in pairs (the label, radio or push button beside a
// field, and the numeric field itself), the dialog's control that names the
// set, and how points picked through the input layer's tracking become field
// values. The dialog keeps the sets and makes one active; its modal loop runs
// the active set's RunInput (StartPick here) again and again, so that a click
// in a drawing window fills the fields, after which the dialog moves on to its
// next set (AdvanceAfterPick, the interface's advanceWhenDone) or keeps this
// one.
//
// Picked points are shown in the document's unit; a field only displays them
// (its given value stays), so the dialog tells typed and picked values from the
// values it started with the usual way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/inputset.h"

class kelControl;
class kelDialog;
class kelFloatControl;

// What the set's values stand for.
inline constexpr int16_t INPUTSET_POINT = 1;
inline constexpr int16_t INPUTSET_LENGTH_TOTAL = 2;       // a length typed as a total
inline constexpr int16_t INPUTSET_LENGTH_COMPONENTS = 3;  // a length typed as dx, dy, dz
inline constexpr int16_t INPUTSET_ANGLE = 4;
inline constexpr int16_t INPUTSET_DIRECTION = 5;

// One field with the control beside it; either may be null.
struct kelInputPair {
    kelControl* partner = nullptr;
    kelFloatControl* field = nullptr;
};

// The ids of one pair's controls in the dialog; 0 means none.
struct kelInputPairIds {
    int32_t partner = 0;
    int32_t field = 0;
};

// What every kind of set shares: the pairs, the label, the prompt, and the pick
// frame around the kind's own reading of the picked points.
class kelInputSetBase : public kelInputSet {
  public:
    ~kelInputSetBase() override = default;

    // ---- the dialog's interface ----
    bool Contains(const void* value) override { return OwnsControl(value); }
    void SetActive(bool active) override { Activate(active); }
    void Click(int32_t controlId) override { FocusControlId(controlId); }
    bool RunInput() override { return StartPick(); }

    // Reads the picked points into the fields; false when the pick did not
    // take the kind's number of points. The base, for a set without a kind,
    // only waits through the getter until the dialog ends or the tool is
    // left, and answers false.
    virtual bool Pick();
    // Whether the control (by pointer or id) is the partner or field of one of
    // the set's pairs.
    virtual bool OwnsControl(const void* control) const;
    virtual bool OwnsControlId(int32_t id) const;
    // Becoming active gives the first field the keyboard focus with its text
    // selected.
    virtual void Activate(bool active);
    // The dialog focused a control: when it is one of the set's partners, its
    // field takes the focus with its text selected. False when the set does
    // not own the control.
    virtual bool FocusControl(const kelControl* control);
    virtual bool FocusControlId(int32_t id);

    // Finds the label control; its text (at most 63 characters) becomes the
    // label text with "*" appended unless it already ends in "*" (a control
    // without text gives "*"). Whether the control exists.
    bool SetLabelControl(int32_t id);
    // Keeps the text as the label text and shows, in the status line's
    // message slot, "Pick in a drawing window:" and the text; an empty
    // message for null.
    void ShowPrompt(const char* text);
    // Shows the prompt, saves the cursor state and lets it snap to every
    // entity, runs Pick, clears the status line's last slot; Pick's answer.
    bool StartPick();

    // ---- the pairs ----
    void SetPartner(int index, int32_t id);
    // A field must be a numeric edit field of the dialog; anything else beeps
    // twice and leaves the pair without a field. Id 0 or a null control
    // leaves it without a field quietly.
    void SetField(int index, int32_t id);
    void SetFieldControl(int index, kelControl* control);
    const kelInputPair& Pair(int index) const;
    int PairCount() const { return static_cast<int>(pairs_.size()); }

    int16_t Tag() const { return tag_; }
    int16_t SetKind() const { return setKind_; }
    kelDialog* Dialog() const { return dialog_; }
    kelControl* LabelControl() const { return labelControl_; }
    const std::string& LabelText() const { return labelText_; }

  protected:
    // labelStringId names the set in prompts when the dialog has no label
    // control (or it has no text).
    kelInputSetBase(kelDialog* dialog, int16_t tag, int16_t setKind, int pairCount, int32_t labelId,
                    uint32_t labelStringId, const char* labelText = nullptr);
    // Sets up the pairs from their ids, in order.
    void SetPairs(const std::vector<kelInputPairIds>& ids);
    // Takes exactly count points through the input layer's tracking, showing
    // the picking cursor meanwhile; false (and no points) otherwise.
    bool PickPoints(int count, std::vector<Pt3D>* points);
    // Shows the value in the pair's field (display only); nothing without one.
    void Show(int index, double value);
    // Writes the value into the pair's field (as its value, or display only).
    void Put(int index, double value, bool asValue);
    // Reads the pair's field into *out when both exist; whether it did.
    bool Read(int index, double* out) const;
    // The first three pairs as x, y and z.
    void PutTriple(const Pt3D& p, bool asValue);
    bool ReadTriple(double* x, double* y, double* z) const;
    // Focus and select the text of the pair's field; false without one.
    bool FocusField(int index);
    // The pair whose partner or field is the control; -1 when none.
    int PairOf(const void* control) const;
    int PairOfId(int32_t id) const;

    int16_t setKind_;
    std::vector<kelInputPair> pairs_;

  private:
    int16_t tag_;
    kelDialog* dialog_;
    kelControl* labelControl_ = nullptr;
    std::string labelText_;
};

// A point: x, y and z.
class kelInputSetXYZ : public kelInputSetBase {
  public:
    kelInputSetXYZ(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds x, kelInputPairIds y,
                   kelInputPairIds z);
    bool Pick() override;
    // Writes the point's coordinates into the fields (missing ones skipped).
    void SetXYZ(const Pt3D& point, bool asValue);
    // Reads each existing field whose out-pointer is given; whether any was read.
    bool GetXYZ(double* x, double* y, double* z) const;
    // Picked points are shown in the active work plane's coordinates when set.
    void SetPlaneRelative(bool on) { planeRelative_ = on ? 1 : 0; }
    bool PlaneRelative() const { return planeRelative_ != 0; }

  private:
    int16_t planeRelative_ = 0;
};

// A distance and its components: length, dx, dy, dz.
class kelInputSetLength : public kelInputSetBase {
  public:
    kelInputSetLength(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds length,
                      kelInputPairIds dx, kelInputPairIds dy, kelInputPairIds dz);
    bool Pick() override;
    void Activate(bool active) override;
    // Focusing the length pair makes the set a total, a component pair makes
    // it components.
    bool FocusControl(const kelControl* control) override;
    bool FocusControlId(int32_t id) override;
    double Length() const { return length_; }

  private:
    void KindOfPair(int pair);
    double length_ = 0.0;
};

// A direction: x, y, z of a unit vector.
class kelInputSetVector : public kelInputSetBase {
  public:
    kelInputSetVector(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds x, kelInputPairIds y,
                      kelInputPairIds z);
    bool Pick() override;
    void SetVector(const Pt3D& vector, bool asValue);
    bool GetVector(double* x, double* y, double* z) const;
};

// An angle in degrees from a picked direction: the angle and its complement.
class kelInputSetAngle : public kelInputSetBase {
  public:
    // A null label text names the set "Angle".
    kelInputSetAngle(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds angle,
                     kelInputPairIds complement, const char* labelText);
    bool Pick() override;
    void Activate(bool active) override;
    // Only the angle pair passes the focus on.
    bool FocusControl(const kelControl* control) override;
    bool FocusControlId(int32_t id) override;
    double Angle() const { return angle_; }

  protected:
    kelInputSetAngle(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds angle,
                     kelInputPairIds complement, uint32_t labelStringId);
    double angle_ = 0.0;
};

// An angle from three points: the centre, then a point on each arm.
class kelInputSetAngle3Pt : public kelInputSetAngle {
  public:
    kelInputSetAngle3Pt(kelDialog* dialog, int16_t tag, int32_t labelId, kelInputPairIds angle,
                        kelInputPairIds complement);
    bool Pick() override;
};
