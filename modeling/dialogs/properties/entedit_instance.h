// The instance pages of the Edit Object window: the parameters of the
// transform that places a linked instance (a solid or kernel surface kept
// as a transformed copy of its source), one page per kind of transform:
// translation, rotation, scale and mirror.
//
// A page shows only when the selection is exactly one instance whose
// transform is of its kind (two entries standing for the same instance
// count once). Its fields show the transform's parameters; Apply builds the
// transform the fields describe, typed values replacing shown ones, and
// gives it to the instance, which places its source's body anew when the
// window regenerates. A translation moves the instance by the difference
// from the old vector; the other kinds replace the transform whole, so
// that a scale about a centre off the origin stays where it was typed
// however often it is applied. Nothing is recorded for undo unless the
// instance really changes; a zero scale factor, mirror normal or rotation
// axis is refused with a message and leaves the instance as it was; an
// instance whose transform cannot be changed is reported on the status
// line and nothing is marked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/math/matrix3d.h"

class kelFloatControl;

// The first field of each page (the others follow in steps of 2).
inline constexpr int32_t INSTPAGE_TRANS_X = 2151;
inline constexpr int32_t INSTPAGE_ROTATE_ANGLE = 2301;
inline constexpr int32_t INSTPAGE_ROTATE_POINT_X = 2303;
inline constexpr int32_t INSTPAGE_ROTATE_AXIS_X = 2309;
inline constexpr int32_t INSTPAGE_SCALE_X = 2201;
inline constexpr int32_t INSTPAGE_SCALE_CENTRE_X = 2207;
inline constexpr int32_t INSTPAGE_MIRROR_POINT_X = 2251;
inline constexpr int32_t INSTPAGE_MIRROR_NORMAL_X = 2257;
// The labels of the scale page that change with the uniform flag.
inline constexpr int32_t INSTPAGE_SCALE_LABEL_X = 2200;
// The messages: a zero factor (with its caption), a zero direction, and the
// status line's note of a transform that could not be changed.
inline constexpr uint32_t INSTPAGE_TEXT_ZERO_DIRECTION = 7409;
inline constexpr uint32_t INSTPAGE_TEXT_TITLE = 7410;
inline constexpr uint32_t INSTPAGE_TEXT_NOT_CHANGED = 7411;

// A labelled field of an instance page (rectangles in page pixels: left,
// top, right, bottom).
struct InstPageRow {
    int32_t labelControl;
    uint32_t text;
    int16_t labelLeft, labelTop, labelRight, labelBottom;
    int32_t fieldId;
    int16_t left, top, right, bottom;
};

class kelInstanceEditPage : public kelSolidEditPage {
  public:
    ~kelInstanceEditPage() override;
    // Takes the one instance of the page's kind, loading its transform.
    bool Accept(EntData* object) override;
    void Reset() override;
    void Apply() override;

    // An instance (solid of subtype 220 or 248, surface of subtype 22).
    static bool IsInstance(const EntData* object);
    const Matrix3D& PageMatrix() const { return matrix_; }
    kelFloatControl* Field(int32_t id) const;

  protected:
    // What the fields ask for.
    enum class Edit : uint8_t { kNone, kRefused, kChanged };

    kelInstanceEditPage(kelEntEditDlgC* dialog, int32_t pageId, int16_t kind, int16_t general);
    template <std::size_t N>
    void AddRows(const InstPageRow (&rows)[N]) {
        for (const InstPageRow& row : rows)
            AddRow(row);
    }
    // The loaded transform into the fields.
    virtual void ShowTransform() = 0;
    // The transform to hand to the instance (composed after its own).
    virtual Edit BuildTransform(Matrix3D* out) = 0;
    // Whether the instance takes part (beyond its kind); the scale page
    // reads its uniform flag here.
    virtual void Loaded(EntData* /*instance*/) {}

    // Three fields from the first id: the point shown (as lengths or plain
    // numbers), and read back with the typed coordinates replacing its own.
    void ShowPoint(int32_t firstId, const Pt3D& p, bool lengths);
    bool ReadPoint(int32_t firstId, Pt3D* p, bool lengths) const;
    // The transform that replaces the stored one whole: the composition
    // that carries the stored transform onto `wanted`, with its records.
    Matrix3D Replacing(const Matrix3D& wanted) const;
    // The refusal of a zero value.
    static Edit Refused(uint32_t message, uint32_t title);

    Matrix3D matrix_;  // the instance's transform as loaded

  private:
    void AddRow(const InstPageRow& row);

    int16_t kind_;
};

class kelInstTransEditPage : public kelInstanceEditPage {
  public:
    kelInstTransEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelInstTransEditPage() override;

  protected:
    void ShowTransform() override;
    Edit BuildTransform(Matrix3D* out) override;
};

class kelInstRotateEditPage : public kelInstanceEditPage {
  public:
    kelInstRotateEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelInstRotateEditPage() override;

  protected:
    void ShowTransform() override;
    Edit BuildTransform(Matrix3D* out) override;
};

class kelInstScaleEditPage : public kelInstanceEditPage {
  public:
    kelInstScaleEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelInstScaleEditPage() override;
    // One factor field for a uniform scale, three otherwise.
    void Activate(bool active, bool setFocus) override;
    bool IsUniform() const { return uniform_ != 0; }

  protected:
    void ShowTransform() override;
    Edit BuildTransform(Matrix3D* out) override;
    void Loaded(EntData* instance) override;

  private:
    int16_t uniform_ = 0;
};

class kelInstMirrorEditPage : public kelInstanceEditPage {
  public:
    kelInstMirrorEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelInstMirrorEditPage() override;

  protected:
    void ShowTransform() override;
    Edit BuildTransform(Matrix3D* out) override;
};

kelEntEditCtlPage* entedit_MakeInstScalePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeInstTransPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeInstMirrorPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeInstRotatePage(kelEntEditDlgC* dialog, int16_t general);
