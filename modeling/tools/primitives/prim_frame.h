// What the primitive solid tools (block, cylinder, sphere, cone, ellipsoid,
// prism, pyramid, torus) share: three creation methods offered as picture
// buttons of the data-entry bar and remembered from one run to the next, the
// method loop, the edit-bar set-up of one method run, the point input, the
// acceptance of a solid made from picked input (one undo command), and the
// typed change or creation behind the value handlers.
//
// A typed change or creation that the kernel cannot build leaves nothing
// behind: the tool's own command is taken back (the solid restored, or never
// appended), and neither the undo nor the redo list changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class DrawCommand;
class SolidClass;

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
// The messages of a typed size the tools cannot take: a diameter, a height or
// length, a vector, a torus's tube and any other size of 0.
inline constexpr uint32_t PRIM_TEXT_ZERO_DIAMETER = 5299;
inline constexpr uint32_t PRIM_TEXT_ZERO_LENGTH = 5974;
inline constexpr uint32_t PRIM_TEXT_ZERO_VECTOR = 5975;
inline constexpr uint32_t PRIM_TEXT_TUBE = 5976;
inline constexpr uint32_t PRIM_TEXT_ZERO_SIZE = 5977;

// One method's button: its picture and its help text.
struct PrimMethodButton {
    int16_t bitmap;
    uint32_t help;
};

// One method run: labels, values, kinds, the number of fields and the
// active field, the prompt and wanted point count, the picked points and the
// box frame, and the tool's name, which titles its messages.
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
    uint32_t title = 0;
};

// The remembered lengths become 10 mm on the first start in a millimetre or
// centimetre document, once per program run.
void primtool_FirstUse(bool* firstUse, std::initializer_list<double*> lengths);
// A remembered method outside 0..2 (an edited settings file) becomes the
// key's default.
uint8_t primtool_ClampMethod(uint8_t* method, uint8_t fallback);
// The three method buttons, then method runs until the user leaves the
// tool; the remembered method follows the button the user chose.
void primtool_MethodLoop(uint8_t* method, uint8_t fallback, const PrimMethodButton (&buttons)[3],
                         const std::function<void(uint8_t)>& run);

// The start of a method run of the tool named by `title`: the common labels,
// kinds 5..10 for fields 0..5 and 11 for field 6, values zero but fields
// 0..2, the work plane's origin.
void primtool_StartRun(PrimRun& run, uint32_t title);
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
// One pass of a method run's picks: the method's points, or in the box
// method (2) the box placed with the prompt's text as prefix, *height the
// preview's height and on success the box's, where a height under 1e-6 (a
// height point in the base plane) gives `flat` instead. The number of
// points; 0 when the user left the tool or gave none, and then, with
// `enterEnds`, the tool ends.
int primtool_PickStep(PrimRun& run, uint8_t method, uint32_t boxPrompt, double* height, double flat,
                      bool enterEnds);
// The plane the last point snapped onto (its X axis, Y axis and normal).
bool primtool_SnapPlane(Pt3D frame[3]);

// A solid made from picked input: with a kernel body it is appended, drawn
// and recorded as one command, and attached to the edit bar; without one it
// is deleted (false).
bool primtool_Accept(SolidClass* solid, uint32_t undoText);

// The field texts read as numbers ("%lf"; a text that is no number is 0).
std::array<double, PRIM_FIELDS> primtool_Read(const EditBarTexts& texts);
// The solid attached to the edit bar while it is shown; null otherwise.
SolidClass* primtool_Target();
// The message box of an invalid typed value, titled with the name of the tool
// it comes from (0: the program's name).
void primtool_Message(uint32_t text, uint32_t title);

// One check of typed values: whether it failed, the field to correct and the
// message that says what is wrong.
struct PrimCheck {
    bool failed;
    int16_t field;
    uint32_t refusalText;
};
// The first failed check: its field made active, the values shown again as
// typed and its message shown; true then, false when every check passed.
bool primtool_Refused(const PrimRun& run, const std::array<double, PRIM_FIELDS>& values, const uint8_t* kinds,
                      std::initializer_list<PrimCheck> checks);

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

// The remembered sizes a box method's typed values go into.
struct PrimBoxSizes {
    double* a;  // half extent along X
    double* b;  // half extent along Y
    double* h;  // height
};

// A typed set: it changes the attached solid (its data recorded first) or,
// without one, creates a solid by `make`. Finish rebuilds it; on success the
// command is kept and the solid drawn and attached, otherwise the command is
// taken back (the change undone, the new solid deleted).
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
    bool Finish();

  private:
    SolidClass* solid_ = nullptr;
    bool created_ = false;
    bool done_ = false;
    uint32_t text_ = 0;
    std::unique_ptr<DrawCommand> command_;
};

// The typed values of a box method (cone, cylinder): the box checked (on a
// refusal its field made active and its message shown), the remembered sizes
// taken, and unless only filling, the attached solid changed or a new one made
// by `make` (its frame the work plane's), the three box points written and
// `shape` given the box: one typed set named by `changeText` or `createText`.
// The bar shows the values again in every case.
void primtool_OnTypedBox(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                         const PrimBoxSizes& sizes, uint32_t changeText, uint32_t createText,
                         const std::function<SolidClass*()>& make,
                         const std::function<void(SolidClass&, const PrimTypedBox&)>& shape = {});

// The current work plane's frame (the world's without one).
Pt3D primtool_PlaneOrigin();
Pt3D primtool_PlaneX();
Pt3D primtool_PlaneY();
Pt3D primtool_PlaneNormal();
