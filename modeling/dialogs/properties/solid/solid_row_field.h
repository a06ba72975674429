// A number field of the row editors of the solid pages (shell faces, blend
// edges, drafted faces, hole values): the field keeps the value it was given
// as its reference and reports a typed number only when it differs from
// that reference as shown. Several values that differ make it blank, and a
// blank field takes any number typed into it. Values are taken and given in
// the form they are shown (lengths already in the display unit, angles in
// degrees), so the row editors convert once when they load and write.
#pragma once

#include <cstdint>

class kelEntEditCtlPage;

class SolidRowField {
  public:
    // The field of the page with the id; angles show in the user's angle format.
    void Bind(kelEntEditCtlPage* page, int32_t id, bool angle = false);
    void SetAngleMode(bool angle) { angle_ = angle; }
    bool IsAngle() const { return angle_; }

    // Shows the value, which becomes the reference.
    void SetValue(double value);
    // One more value: a value differing by 1e-8 or more blanks the field.
    void AddValue(double value);
    // The reference becomes `reference` while the field shows `shown`: an
    // untouched field then reports `shown` as a change.
    void ShowOver(double reference, double shown);
    // An empty field without a value.
    void Clear();
    // Shows the length in the document's format without changing the reference.
    void ShowText(double value);

    // The number the user typed when it differs from the reference, in
    // *out; false for an empty field or text that is no number (a beep).
    bool Changed(double* out) const;
    // Changed's value, else the reference.
    double Value() const;

    bool HasValue() const { return hasValue_; }
    bool Varies() const { return varies_; }
    int32_t Id() const { return id_; }

  private:
    void Show(double value) const;

    kelEntEditCtlPage* page_ = nullptr;
    int32_t id_ = 0;
    bool angle_ = false;
    bool hasValue_ = false;
    bool varies_ = false;
    double reference_ = 0.0;
};
