// What the primitive solid tools (block, cylinder, sphere, cone, ellipsoid,
// prism, pyramid, torus) share: three creation methods offered as picture
// buttons of the data-entry bar and remembered from one run to the next, the
// method loop, the edit-bar set-up of one method run, the point input, the
// acceptance of a solid made from picked input (one undo command), and the
// typed change or creation behind the value handlers.
//
// The block, cylinder, sphere, cone, ellipsoid and torus tools run through
// one step machine (primtool_RunTool, primtool_RunMethod): each describes
// its methods (prompt, fields, points, value handler) and supplies the
// steps that differ (the solid made from the picks and the values shown for
// it) in a PrimToolSteps table.
//
// A typed change or creation that the kernel cannot build leaves nothing
// behind: the tool's own command is taken back (the solid restored, or never
// appended), and neither the undo nor the redo list changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"
#include "modeling/tools/solids/typed_change.h"

class SolidClass;
struct PrimToolSizes;

// Field kinds of the edit bar the tools use.
inline constexpr uint8_t PRIM_KIND_X = 5;
inline constexpr uint8_t PRIM_KIND_DX = 8;
inline constexpr uint8_t PRIM_KIND_LENGTH = 11;
inline constexpr int PRIM_FIELDS = 10;
// The smallest size or vector component the tools take.
inline constexpr double PRIM_TINY = 1e-6;
// The common labels: X, Y, Z and dX, dY, dZ.
inline constexpr uint32_t PRIM_TEXT_X = 134;
inline constexpr uint32_t PRIM_TEXT_DX = 150;
inline constexpr uint32_t PRIM_TEXT_DIAMETER = 137;
// The message box title of the invalid-value messages.
inline constexpr uint32_t PRIM_TEXT_TITLE = 2388;

// One method's button: its picture and its help text.
struct PrimMethodButton {
    int16_t bitmap;
    uint32_t help;
};

// The value handlers' shape: field texts, kinds, the last focused field and
// the flag (0 Enter, 1 the user went back to picking: remember only).
using PrimHandler = int16_t (*)(const EditBarTexts& texts, const uint8_t* kinds, int16_t focus, int16_t flag);

// One method run: labels, values, kinds, the number of fields and the
// active field, the prompt and wanted point count, the picked points and the
// box frame.
struct PrimRun {
    std::vector<std::string> labels = std::vector<std::string>(PRIM_FIELDS);
    std::array<double, PRIM_FIELDS> values{};
    std::array<uint8_t, PRIM_FIELDS> kinds{};
    int count = 0;
    int16_t active = 0;
    uint32_t prompt = 0;
    int32_t wanted = 1;
    Pt3D picked[3];
    Pt3D frame[3];
};

// ---- the step machine ----

// A field's start value that no remembered size gives: 0.
inline constexpr int8_t PRIM_NO_SIZE = -1;

// One field a method sets when its run starts, over the common X..dZ of
// primtool_StartRun: the field, its label (0: the common label and kind stay
// and only the value is set), its kind, and its start value: the tool's
// remembered size `size` (see PrimToolSteps::size) times `scale`, or 0.
struct PrimField {
    int8_t field;
    uint32_t labelId;
    uint8_t kind;
    int8_t size;
    double scale;
};

// One creation method: the status prompt of each pass; the prefix of the
// box input's prompts when the method places a box (0: it picks points);
// the number of fields shown and the one active at the start; the points it
// picks; whether its solid, made at a point snapped onto a face, takes the
// face's plane; the value handler of its fields; the fields it sets.
struct PrimMethod {
    uint32_t prompt = 0;
    uint32_t boxPrompt = 0;
    int16_t count = 0;
    int16_t active = 0;
    int32_t wanted = 1;
    bool facePlane = false;
    PrimHandler handler = nullptr;
    std::span<const PrimField> fields = {};
};

// What a placed box whose height point lies in the base plane (a height
// under 1e-6) takes as its height.
enum class PrimFlatBox : uint8_t {
    kPlaced,      // the placed height stays
    kRemembered,  // the remembered height from before the pass
    kShown,       // the height field's value (5) from before the pass
    kZero,        // 0, which the tool's solid replaces by one of its own
};

// What a tool gives the step machine: its remembered method (the "Last Tools
// Options" key) and the key's default, its buttons and methods, the undo
// name of a solid made from picks, and whether Enter before the first point
// ends the tool (as by default; else the pass asks again). Then:
//   run         the tool's method run, which its value handlers share;
//   firstUse    with `lengths`: the tool's remembered lengths, size(0) to
//               size(lengths - 1), become 10 mm on its first start in a
//               metric document (primtool_FirstUse);
//   start       instead of that, the tool's own start;
//   size        a remembered size by its place, for the fields' start values;
//   boxHeight   the place of the remembered size a placed box's preview
//               starts at and that the placed box sets (PRIM_NO_SIZE when
//               no method places a box), and flatBox what a flat box takes;
//   beforePick  before each pass's points (null: nothing);
//   make        the solid of a pass's picks (run.picked, run.frame), which
//               may also set remembered sizes;
//   made        after an accepted solid: the remembered sizes and the field
//               values it gives (fields 0..2 already hold its first point).
struct PrimToolSteps {
    uint8_t* method;
    uint8_t fallback;
    std::span<const PrimMethodButton, 3> buttons;
    std::span<const PrimMethod, 3> methods;
    uint32_t undoPicked = 0;
    bool enterEnds = true;
    PrimRun& (*run)() = nullptr;
    bool PrimToolSizes::*firstUse = nullptr;
    int8_t lengths = 0;
    void (*start)() = nullptr;
    double& (*size)(int which) = nullptr;
    int8_t boxHeight = PRIM_NO_SIZE;
    PrimFlatBox flatBox = PrimFlatBox::kPlaced;
    void (*beforePick)() = nullptr;
    SolidClass* (*make)(PrimRun& run, uint8_t method) = nullptr;
    void (*made)(PrimRun& run, uint8_t method, const SolidClass& solid) = nullptr;
};

// The tool's start (its own, or the first-use lengths), then its three
// buttons and method runs until the user leaves the tool
// (primtool_MethodLoop).
void primtool_RunTool(const PrimToolSteps& tool);
// One method run (a method outside 0..2 does nothing): its fields set
// (primtool_StartRun, then the method's prompt, fields, count, active field
// and points) and shown with its handler, then passes until the user leaves the tool: the
// prompt, the points or the placed box, the solid made and accepted as one
// command and its values shown (the bar emptied when no solid could be
// made).
void primtool_RunMethod(const PrimToolSteps& tool, uint8_t method);

// ---- the parts ----

// The remembered lengths become 10 mm on the first start in a millimetre or
// centimetre document, once per program run.
void primtool_FirstUse(bool* firstUse, const std::vector<double*>& lengths);
// A remembered method outside 0..2 (an edited settings file) becomes the
// key's default.
uint8_t primtool_ClampMethod(uint8_t* method, uint8_t fallback);
// The three method buttons, then method runs until the user leaves the
// tool; the remembered method follows the button the user chose.
void primtool_MethodLoop(uint8_t* method, uint8_t fallback, std::span<const PrimMethodButton, 3> buttons,
                         const std::function<void(uint8_t)>& run);

// The start of a method run: the common labels, kinds 5..10 for fields 0..5
// and 11 for field 6, values zero but fields 0..2, the work plane's origin.
void primtool_StartRun(PrimRun& run);
// Sets a field's label, kind and value.
void primtool_Field(PrimRun& run, int field, uint32_t label, uint8_t kind, double value);
void primtool_SetPoint(PrimRun& run, int first, const Pt3D& p);
Pt3D primtool_Point(const std::array<double, PRIM_FIELDS>& values, int first);
// Shows the run's fields with its handler (pending edits reach it with flag 1).
void primtool_ShowRun(const PrimRun& run, EditBarCallback handler);
// Shows values again (labels and count of the run, the given kinds).
void primtool_ShowValues(const PrimRun& run, const double* values, const uint8_t* kinds);
// The end of a method run: the handler removed, the solid detached.
void primtool_EndRun();

// The status prompt of the pass.
void primtool_Prompt(uint32_t text);
// Picks up to run.wanted points into run.picked; the number picked, 0 when
// the user gave none (Enter before the first, or the tool was left).
int primtool_PickPoints(PrimRun& run);
// One pass of a method run's picks: the method's points, or with
// `placeBox` the box placed with the prompt's text as prefix, *height the
// preview's height and on success the box's, where a height under 1e-6 (a
// height point in the base plane) gives `flat` instead when there is one.
// The number of points; 0 when the user left the tool or gave none, and
// then, with `enterEnds`, the tool ends.
int primtool_PickStep(PrimRun& run, bool placeBox, uint32_t boxPrompt, double* height,
                      std::optional<double> flat, bool enterEnds);
// The plane the last point snapped onto (its X axis, Y axis and normal).
bool primtool_SnapPlane(Pt3D frame[3]);
// A solid made at a point snapped onto a face takes the face's plane as its
// frame (and is rebuilt); else it stays as made.
void primtool_TakeSnapPlane(SolidClass& solid);

// A solid made from picked input: with a kernel body it is appended, drawn
// and recorded as one command, and attached to the edit bar; without one it
// is deleted (false).
bool primtool_Accept(SolidClass* solid, uint32_t undoText);

// The field texts read as numbers ("%lf"; a text that is no number is 0).
std::array<double, PRIM_FIELDS> primtool_Read(const EditBarTexts& texts);
// The solid attached to the edit bar while it is shown; null otherwise.
SolidClass* primtool_Target();
// The message box of an invalid typed value.
void primtool_Message(uint32_t text, uint32_t title = PRIM_TEXT_TITLE);
// A refused typed value: its field made active, the values shown again and
// the message shown.
void primtool_Refuse(const PrimRun& run, const double* values, const uint8_t* kinds, int16_t field,
                     uint32_t text);

// The box of typed values (cone, cylinder): corner 1 (fields 0..2), corner 2
// = corner 1 + fields 3..5, the base corner (corner 2 brought along the work
// plane's normal onto the work plane), the half extents a along X and b along
// Y and the height h; the message (3356, 3357, 3358) and field (3, 4, 5) of
// the first size below 1e-6, 0 when all pass.
struct PrimTypedBox {
    Pt3D corner1, baseCorner, corner2;
    double a = 0, b = 0, h = 0;
    uint32_t message = 0;
    int16_t field = 0;
};
PrimTypedBox primtool_TypedBox(const std::array<double, PRIM_FIELDS>& v);
// The typed box's diagonal (corner 2 - corner 1) along the work plane's X,
// Y and normal: when one is below 1e-6 in size (the first of them) the box
// is refused (primtool_Refuse) with its field (3, 4, 5) and message (3356,
// 3357, `flatText` for the normal); false then.
bool primtool_CheckBoxExtents(const PrimRun& run, const PrimTypedBox& box, const double* values,
                              const uint8_t* kinds, uint32_t flatText);

// The remembered sizes of a round solid (cone, cylinder): the base radius
// (a box's half extent along X), the second radius (along Y) and the height.
struct PrimRoundSizes {
    double* radius;
    double* radius2;
    double* height;
};
// Their places for the fields' start values (PrimToolSteps::size).
enum : int8_t { PRIM_ROUND_RADIUS, PRIM_ROUND_RADIUS2, PRIM_ROUND_HEIGHT };
double& primtool_RoundSize(const PrimRoundSizes& sizes, int which);
// The values a round solid made from picks shows: with the centre method
// the diameter and height (fields 3, 4), with the axis method the axis
// (fields 3..5) and the diameter (field 6), with the box method the base
// diagonal's X and Y (fields 3, 4) and the remembered height (field 5).
void primtool_ShowRound(PrimRun& run, uint8_t method, const SolidClass& solid, const PrimRoundSizes& sizes);

// A typed set: it changes the attached solid or, without one, creates a
// solid by `make`. The caller writes the values into Solid(); Finish then
// makes them one typed change of the attached solid (typed_change.h: values
// in force record nothing; the solid and, inside a feature chain, what
// depends on it rebuilt; a refused change taken back), or rebuilds the new
// solid and keeps it (appended, recorded, drawn and attached) or deletes it.
class PrimTypedSet {
  public:
    PrimTypedSet(uint32_t changeText, uint32_t createText, SolidClass* target,
                 const std::function<SolidClass*()>& make);
    ~PrimTypedSet();
    PrimTypedSet(const PrimTypedSet&) = delete;
    PrimTypedSet& operator=(const PrimTypedSet&) = delete;
    // The solid to write (null when none could be made).
    SolidClass* Solid() const { return solid_; }
    bool IsNew() const { return created_; }
    // True when the solid holds the values: the change was made (or they
    // were in force already), or the new solid kept.
    bool Finish();
    // After Finish: whether the change was made, found nothing to change or
    // was refused (a refused new solid counts as refused).
    SolTypedOutcome Outcome() const { return outcome_; }

  private:
    SolidClass* solid_ = nullptr;
    bool created_ = false;
    bool done_ = false;
    uint32_t text_ = 0;
    std::unique_ptr<SolTypedValues> before_;
    SolTypedOutcome outcome_ = SolTypedOutcome::kUnchanged;
};

// The typed values of a round solid's centre method: the diameter (field 3)
// and the height (field 4), neither below 1e-6 in size, remembered (both
// radii the half diameter), and unless only filling, the attached solid
// changed or a new one made by `make` (its frame the work plane's) with the
// base point (fields 0..2) and those sizes, the top radius the base's with
// `roundTop` (a cylinder) and 0 without (a cone): one typed set named by
// `changeText` or `createText`; then the bar shows the values again.
void primtool_OnTypedCentre(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                            const PrimRoundSizes& sizes, bool roundTop, uint32_t changeText,
                            uint32_t createText, const std::function<SolidClass*()>& make);
// The same for the axis method: the base point (fields 0..2), the axis
// (fields 3..5, its length the height) and the diameter (field 6).
void primtool_OnTypedAxis(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                          const PrimRoundSizes& sizes, bool roundTop, uint32_t changeText,
                          uint32_t createText, const std::function<SolidClass*()>& make);
// The typed values of a round solid's box method: the box checked (on a
// refusal its field made active and its message shown), the remembered sizes
// taken, and unless only filling, the attached solid changed or a new one made
// by `make` (its frame the work plane's), the three box points written and
// `shape` given the box: one typed set named by `changeText` or `createText`.
// The bar shows the values again in every case.
void primtool_OnTypedBox(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                         const PrimRoundSizes& sizes, uint32_t changeText, uint32_t createText,
                         const std::function<SolidClass*()>& make,
                         const std::function<void(SolidClass&, const PrimTypedBox&)>& shape = {});

// The current work plane's frame (the world's without one).
Pt3D primtool_PlaneOrigin();
Pt3D primtool_PlaneX();
Pt3D primtool_PlaneY();
Pt3D primtool_PlaneNormal();
// A vector in the work plane's coordinates and back (unchanged without one).
Pt3D primtool_VectorToPlane(const Pt3D& v);
Pt3D primtool_VectorToWorld(const Pt3D& v);
