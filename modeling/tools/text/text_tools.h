// The text palette ("Text:", under item 7 of the Tools palette) and its four
// tools: horizontal texts at clicked points (Return goes one line lower),
// texts that follow a picked curve, texts at the remembered angle of the
// data-entry bar, and text boxes typed into a dragged rectangle; and the
// in-place editing of a selected text box. Each new text is one undo
// command ("Create Text"); new texts take the default text font.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class FileSpec;
class InputEvent;
class PopUpClass;
class TextClass;

// The palette's id (the Tools palette item it hangs under) and items.
inline constexpr int16_t TEXT_PALETTE_ID = 7;
inline constexpr int16_t TEXT_ITEM_HORIZONTAL = 0;
inline constexpr int16_t TEXT_ITEM_ALONG_CURVE = 1;
inline constexpr int16_t TEXT_ITEM_AT_ANGLE = 2;
inline constexpr int16_t TEXT_ITEM_BOX = 3;
inline constexpr int16_t TEXT_ITEM_PICTURE = 6;
inline constexpr int16_t TEXT_ITEM_COUNT = 4;
// Texts.
inline constexpr uint32_t TEXT_TEXT_PALETTE_NAME = 715;
inline constexpr uint32_t TEXT_TEXT_PICK_POINT = 705;
inline constexpr uint32_t TEXT_TEXT_TYPE = 706;
inline constexpr uint32_t TEXT_TEXT_EDIT = 732;
inline constexpr uint32_t TEXT_TEXT_CREATE = 707;
inline constexpr uint32_t TEXT_TEXT_PICK_CURVE = 708;
inline constexpr uint32_t TEXT_TEXT_CHANGE_ANGLE = 709;
inline constexpr uint32_t TEXT_TEXT_ANGLE_LABEL = 623;
inline constexpr uint32_t TEXT_TEXT_ANGLE_POINT = 3113;
inline constexpr uint32_t TEXT_TEXT_ANGLE_TYPE = 3114;
inline constexpr uint32_t TEXT_TEXT_CURVE_TYPE = 3115;
inline constexpr uint32_t TEXT_TEXT_CURVE_DRAG = 4454;
inline constexpr const char* TEXT_BOX_PROMPT =
    "Text Box: Press and drag opposite corners of text bounding box";
// The most characters a text box takes (its long text).
inline constexpr std::size_t TEXT_BOX_MAX = 2047;
// The undo flags of the horizontal and box texts.
inline constexpr int32_t TEXT_UNDO_FLAGS = 18;
// The text cursor.
inline constexpr int16_t TEXT_CURSOR = 10;

// What the text tools ask of subsystems that are not theirs: the picture
// placement of palette item 6. The default waits for a click, as for an
// unknown item.
class TextToolServices {
  public:
    virtual ~TextToolServices() = default;
    virtual void PlacePicture(int16_t mode, const FileSpec& spec);
};
TextToolServices& text_ToolServices();
// The caller keeps ownership; null restores the default.
void text_SetToolServices(TextToolServices* services);

// Builds the palette (loading the stroke font first) and refreshes the text
// menus; the palette while it exists, or null.
PopUpClass* text_BuildPalette();
PopUpClass* text_Palette();
// The Text tool: runs the tool of the palette's current item until the tool
// is left.
void text_ToolLoop();
void text_HorizontalTool();
void text_AlongCurveTool();
void text_AtAngleTool();
void text_BoxTool();
// The rubber band of the box drag: an inverted frame from the record's
// first point to the current one, drawn again to remove it. 1.
int16_t text_BoxRubberBand(InputEvent* record, Pt3D point, int16_t phase);
// The angle field's handler: a number becomes the remembered angle (words
// or a value out of range beep and keep the old value); on Enter the bar's
// text, when still shown, takes it as one undo command.
int16_t text_AngleEntered(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                          int16_t live);
// The remembered angle (degrees, 0 at start).
double text_RememberedAngle();
void text_SetRememberedAngle(double degrees);
// In-place editing of a text box: the box editor over its rectangle; an
// accepted change is one undo command that keeps the text field in step
// with the long text. Whether the editor ran.
bool text_EditBox(TextClass& text);
// Editing of a text where it stands: a text box in its box editor, any
// other text in the one-line entry, which starts with the text and a caret
// after it. Return or a click keeps the change as one "Change Text" undo
// command; Escape keeps the text as it was. Whether the editing ran.
bool text_EditText(TextClass& text);
// The live, shown text whose box holds the screen point (a few pixels of
// margin), the topmost one; null when there is none. Texts along a curve
// are not found.
TextClass* text_TextAt(int16_t x, int16_t y);
// The per-kind hook of a single selected entity: a text sets up nothing.
void text_SelectedEditHook(EntData& text);
// Back to the start state (tests).
void text_ResetTools();
