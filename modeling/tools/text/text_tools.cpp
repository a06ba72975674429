// The text palette and its tools (see text_tools.h).
#include "modeling/tools/text/text_tools.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/default_text.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/text/text_entry.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_edit.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"

namespace {

// Runs the interactive tools that place and edit texts. text_ToolLoop reads the palette's
// selection and calls a tool, which repeats its own cycle until gLeaveTool is set: pick points,
// read the typed string, build a TextClass, put it in ModelList and record its creation for undo.
// Height and pixel size for typing are set on the default font in globals, and the tools that
// change its height put it back after the entry. The remembered angle and the rubber band's last
// corner are kept between calls in file-level variables.
constexpr DrawPaletteItem kItems[TEXT_ITEM_COUNT] = {
    {300, 716, 717, "Horizontal"},
    {301, 718, 719, "Along Curve"},
    {302, 720, 721, "At Angle"},
    {323, 5213, 5214, "Box"},
};
constexpr int kFilterCurves = 1;
// The range an angle typed into the bar may have.
constexpr double kAngleLimit = 100000.0;

TextToolServices g_defaultServices;
TextToolServices* g_services = &g_defaultServices;
// Shared by the angled-text tool and the data-entry bar's callback. It outlives a run of the tool
// and goes back to 0 only through text_ResetTools or text_SetRememberedAngle.
double g_angle = 0.0;
// The rubber band's last corner on screen.
int16_t g_bandX = 0;
// Means something only while the tracked event's ClientData is 2, that is, once a band has been
// drawn.
int16_t g_bandY = 0;

void Status(uint32_t id) {
    status_Port().ui_ShowStatus(1, 0, IString_Text(id).c_str());
}

// Needs globals to be set; there is no test here.
TextFontSpec& DefaultFont() {
    return globals->DefaultTextFont;
}

int16_t DrawWindow() {
    return app_State() != nullptr ? app_State()->CurDrawWindow : -1;
}

void UseDrawWindowPort() {
    // When the window has no device context, the current one stays selected.
    if (Win2dDC* dc = win2d_Services().WindowDC(DrawWindow()))
        win2d_SetCurrentDC(dc);
}

// The default height is a height on paper: on a drawing sheet it takes the sheet units
// of that much paper, and in the active drawing view the view's model units that its
// scale makes of them (a text of the default height on a sheet drawn ten units to the
// inch would otherwise be a tenth of its size on paper).
double SheetHeight(double height) {
    // A factor or scale that is not finite, or not above 0, counts as 1. With a height of 0.25, a
    // paper factor of 10 and a view scale of 0.5, the result is 0.25 * 10 / 0.5 = 5.
    const double paper = ent_Services().SheetPaperFactor();
    if (std::isfinite(paper) && paper > 0.0)
        height *= paper;
    const double scale = ent_Services().auxview_GetScale(nullptr);
    return std::isfinite(scale) && scale > 0.0 ? height / scale : height;
}

// The default font at the pixel size of a height (for the echo).
void SetDefaultPixels(double height) {
    DefaultFont().SetPixelSize(text_HeightToPixels(height));
}

// Runs the entry at the anchor with the text cursor.
uint8_t ReadText(int16_t x, int16_t y, std::string* typed) {
    // The text cursor is on only while the entry runs; the tool's cursor comes back whatever key
    // ended it.
    input_SetCursorMode(INPUT_CURSOR_APPLY, TEXT_CURSOR, -1);
    const uint8_t key = text_EditAtPoint(x, y, TEXT_ENTRY_ERASE, typed, 1);
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
    return key;
}

// A new text with the default font, in no list yet; null when it cannot be had.
TextClass* NewText() {
    // The caller owns the result until the model list accepts it, and must delete it if that
    // fails.
    return ModelList != nullptr ? new (std::nothrow) TextClass() : nullptr;
}

// Appends, updates and draws the text, records it as one "Create Text"
// command and makes it the data-entry bar's entity. False (the text
// deleted) when the model list does not take it.
bool Place(TextClass* text, int32_t undoFlags, bool update = true) {
    // After a false return the text no longer exists, so a caller must not touch it again.
    if (!ModelList->Append(text)) {
        delete text;
        return false;
    }
    if (update)
        text->Update();
    text->DrawAs(1);
    {
        // Undoing a creation means removing the text, so this is recorded once the text is in the
        // list. The block closes the command before the entry bar is given the text.
        UndoCommandScope command(IString_Text(TEXT_TEXT_CREATE).c_str());
        text->Undo(UNDO_REMOVE, undoFlags);
    }
    EditBar_SetEntity(text);
    return true;
}

// Also serves to overwrite a rejected entry in the bar with the last good angle.
void ShowAngle() {
    const double value = g_angle;
    const uint8_t kind = EDITBAR_ANGLE;
    EditBar_SetValues(1, {IString_Text(TEXT_TEXT_ANGLE_LABEL)}, &value, &kind);
    EditBar_SetFieldKind(0, EDITBAR_ANGLE);
}

// The short text a box keeps beside its long text: as much of the long text
// as the 255-character field holds, never half of a line break.
std::string ShortTextOf(const std::string& text) {
    std::string out = text.substr(0, TEXT_FIELD_SIZE - 1);
    // Only a real cut is trimmed. If character 255 of a longer text is a carriage return, 254
    // characters are kept; a text that fits whole keeps its final carriage return.
    if (out.size() < text.size() && !out.empty() && out.back() == '\r')
        out.pop_back();
    return out;
}

// The screen rectangle of two corners, and the two corners ordered as a
// box keeps them (top-left, then bottom-right).
struct ScreenBox {
    int16_t left, top, right, bottom;
};
// Needs gCurView. Screen y grows downward, so the smaller y is the top.
ScreenBox BoxOf(const Pt3D& a, const Pt3D& b, Pt3D* topLeft, Pt3D* bottomRight) {
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    gCurView->PointToScreen(a, &ax, &ay);
    gCurView->PointToScreen(b, &bx, &by);
    const ScreenBox box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    // If the drag ran along this diagonal, the picked points are the corners and keep their exact
    // positions. On the other diagonal neither point is a wanted corner: picks at (10, 50) and
    // (40, 20) need (10, 20) and (40, 50), which are worked back from the screen.
    if (ax <= bx && ay <= by) {
        *topLeft = a;
        *bottomRight = b;
    } else if (ax >= bx && ay >= by) {
        *topLeft = b;
        *bottomRight = a;
    } else {
        *topLeft = gCurView->ScreenToWorld(box.left, box.top);
        *bottomRight = gCurView->ScreenToWorld(box.right, box.bottom);
    }
    return box;
}

void FrameBox(const ScreenBox& box, bool erase) {
    UseDrawWindowPort();
    if (erase) {
        win2d_SetColor(prefs_Port().GetBackgroundColor());
        // Reaches one pixel further right and down than the frame drawn below, so that none of the
        // frame is left behind.
        win2d_FillRect(1, static_cast<int16_t>(box.left - 1), static_cast<int16_t>(box.top - 1),
                       static_cast<int16_t>(box.right + 2), static_cast<int16_t>(box.bottom + 2), 0);
    } else {
        win2d_SetColor(globals->GetPenColor());
        win2d_FillRect(5, static_cast<int16_t>(box.left - 1), static_cast<int16_t>(box.top - 1),
                       static_cast<int16_t>(box.right + 1), static_cast<int16_t>(box.bottom + 1), 0);
    }
}

}  // namespace

// ---- services and state ----

void TextToolServices::PlacePicture(int16_t, const FileSpec&) {
    // Waiting here keeps text_ToolLoop from spinning when no service has been installed to place
    // pictures.
    input_WaitForClick();
}

TextToolServices& text_ToolServices() {
    return *g_services;
}

void text_SetToolServices(TextToolServices* services) {
    // The object is kept by pointer and must outlive its use; null brings back the default
    // services.
    g_services = services != nullptr ? services : &g_defaultServices;
}

double text_RememberedAngle() {
    return g_angle;
}

void text_SetRememberedAngle(double degrees) {
    g_angle = degrees;
}

void text_ResetTools() {
    g_angle = 0.0;
    g_bandX = g_bandY = 0;
}

// ---- the palette and its loop ----

PopUpClass* text_Palette() {
    PopUpClass* palette = nullptr;
    // Looked up by id at each call instead of being remembered, so a palette that has gone is
    // noticed as null.
    return popup_FindById(TEXT_PALETTE_ID, &palette) ? palette : nullptr;
}

PopUpClass* text_BuildPalette() {
    plotter_LoadGlyphs();
    PopUpClass* palette = drawtool_NewToolsFlyout(TEXT_PALETTE_ID, TEXT_ITEM_COUNT);
    palette->SetName(IString_Text(TEXT_TEXT_PALETTE_NAME));
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    const bool open = drawtool_OpenPalette(palette);
    // Done before the menus are refreshed, because with no text selected their marks are read from
    // this font. Both steps happen even if the palette did not open.
    if (globals != nullptr)
        globals->LoadDefaultTextFont();
    text_RefreshMenus();
    return open ? text_Palette() : nullptr;
}

void text_ToolLoop() {
    const FileSpec none;
    selection_Port().DeselectAll(true);
    if (globals != nullptr) {
        // Stays set for the whole loop and is cleared after it; the loop is left only by its
        // condition or the break, so the clearing line is reached either way.
        globals->InPaletteLoop = 1;
        // The document's unit may have changed since the last text.
        app_FollowDocumentTextHeight(*globals);
    }
    while (gLeaveTool == 0) {
        PopUpClass* palette = text_Palette();
        // A missing palette gives -1, which falls to the default case and waits for a click.
        switch (palette != nullptr ? palette->GetSelection() : -1) {
            case TEXT_ITEM_HORIZONTAL:
                text_HorizontalTool();
                break;
            case TEXT_ITEM_ALONG_CURVE:
                text_AlongCurveTool();
                break;
            case TEXT_ITEM_AT_ANGLE:
                text_AtAngleTool();
                break;
            case TEXT_ITEM_BOX:
                text_BoxTool();
                break;
            case TEXT_ITEM_PICTURE:
                text_ToolServices().PlacePicture(2, none);
                break;
            default:
                input_WaitForClick();
                break;
        }
        // A choice within this palette clears the leave flag again: its
        // newly chosen item runs next.
        palette = text_Palette();
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

// ---- the tools ----

void text_HorizontalTool() {
    if (globals == nullptr)
        return;
    globals->SetShiftKeyHook(nullptr);
    // Carries the way the last entry ended into the next pass, while x and y keep its anchor.
    uint8_t key = 0;
    int16_t x = 0, y = 0;
    Pt3D point;
    while (gLeaveTool == 0) {
        Status(TEXT_TEXT_PICK_POINT);
        int32_t count = 1;
        // After key 13 or 7 the next text starts without a pick. With the anchor at y = 100 and a
        // pixel size of 16 it starts at 116. An empty entry ended this way moves down too, since
        // key is not reset for it.
        if ((key == 13 || key == 7) && gCurView != nullptr) {
            // The next line, one pixel size of the default font lower.
            y = static_cast<int16_t>(y + DefaultFont().GetPixelSize());
            point = gCurView->ScreenToWorld(x, y);
        } else {
            std::vector<Pt3D> points(1);
            int16_t button = 0;
            input_PickPoints(&count, points, 1, &button, 0, nullptr);
            if (gLeaveTool != 0 || count < 1 || gCurView == nullptr) {
                // Cleared so that the next pass asks for a point instead of going on from an old
                // anchor.
                key = 0;
                continue;
            }
            point = points[0];
            gCurView->PointToScreen(point, &x, &y);
            // A click on a text opens that text for editing.
            if (TextClass* hit = text_TextAt(x, y)) {
                text_EditText(*hit);
                key = 0;
                continue;
            }
        }
        // The default font carries the sheet height only while the text is typed, so the entry
        // shows the size the text will have. It is put back right after ReadText, before any of
        // the exits below.
        const double h0 = DefaultFont().GetHeight();
        const double h = SheetHeight(h0);
        DefaultFont().SetHeight(h, 1.0);
        Status(TEXT_TEXT_TYPE);
        SetDefaultPixels(h);
        std::string typed;
        key = ReadText(x, y, &typed);
        DefaultFont().SetHeight(h0, 1.0);
        // Leaving the tool normally drops what was typed. A click elsewhere is the exception: it
        // sets the leave flag but still keeps the text.
        if (key == 0 || typed.empty() || (gLeaveTool != 0 && key != TEXT_END_CLICK_ELSEWHERE))
            continue;
        TextClass* text = NewText();
        if (text == nullptr)
            continue;
        if (text->IsTrueTypeFont())
            text->SetSystemFontDrawn(false);
        // Needed because the default font has its old height again by now, so the sheet height
        // must be given to the text itself.
        text->SetHeight(h, true);
        // Stroke-font texts are made as angled texts, the same pairing text_ApplyFont keeps when a
        // font is changed later.
        text->SetSubType(text->IsStrokeFont() ? TEXT_AT_ANGLE : TEXT_HORIZONTAL);
        text->AssignPts(&point, 1);
        text->SetText(typed);
        Place(text, TEXT_UNDO_FLAGS);
    }
}

void text_AlongCurveTool() {
    // Starts from the selection's own mask when there is one, then narrows it to exactly one
    // entity and to the curve filter.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.minimumCount = 1;
    request.maximumCount = 1;
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    while (gLeaveTool == 0) {
        Status(TEXT_TEXT_PICK_CURVE);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        CurveClass* curve = gSelect->Count() > 0 ? curve_Cast(gSelect->Record(0).entity) : nullptr;
        // The pick can still leave nothing that casts to a curve; the selection is then emptied so
        // the next pick starts clean.
        if (curve == nullptr) {
            selection_Port().DeselectAll(true);
            continue;
        }
        Status(TEXT_TEXT_CURVE_DRAG);
        InputEvent drag(2, 2);
        drag.input_TrackPoints(INPUT_TRACK_MIN);
        // Both points of the drag are needed, as they become the text's second and third
        // definition points.
        if (gLeaveTool != 0 || drag.NumPts < 2 || gCurView == nullptr) {
            selection_Port().DeselectAll(true);
            continue;
        }
        Status(TEXT_TEXT_CURVE_TYPE);
        Pt3D start;
        // The text is anchored at the curve's point for parameter 0, not where the curve was
        // clicked.
        curve->Evaluate(1, 0.0, &start, nullptr);
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(start, &x, &y);
        SetDefaultPixels(DefaultFont().GetHeight());
        std::string typed;
        const uint8_t key = ReadText(x, y, &typed);
        // Stricter than the horizontal tool: once the leave flag is set the typed text is dropped,
        // however the entry ended.
        if (gLeaveTool == 0 && key != 0) {
            if (TextClass* text = NewText()) {
                text->SetSubType(TEXT_ALONG_CURVE);
                // The link to the curve is made before the text joins the list and before its
                // points are set. This path does the work of Place itself, with Tessellate in
                // place of Update.
                link_Add(curve, text, LINK_TEXT_CURVE, 0, 1);
                if (ModelList->Append(text)) {
                    const Pt3D points[3] = {start, drag.RefPts(0), drag.RefPts(1)};
                    text->AssignPts(points, 3);
                    text->SetText(typed);
                    text->Tessellate(1, 0, 0);
                    text->DrawAs(1);
                    {
                        UndoCommandScope command(IString_Text(TEXT_TEXT_CREATE).c_str());
                        text->Undo(UNDO_REMOVE, 0);
                    }
                    EditBar_SetEntity(text);
                } else {
                    // The list did not take the text, so it still belongs to this function.
                    delete text;
                }
            }
        }
        // Reached whether or not a text was made, so the picked curve does not stay selected for
        // the next round.
        selection_Port().DeselectAll(true);
    }
}

void text_AtAngleTool() {
    ShowAngle();
    // The callback is in place while the tool runs and is removed after the loop. The loop body
    // has no return, so it cannot be left installed.
    EditBar_Setup(text_AngleEntered, true);
    while (gLeaveTool == 0) {
        Status(TEXT_TEXT_ANGLE_POINT);
        int32_t count = 1;
        std::vector<Pt3D> points(1);
        int16_t button = 0;
        input_PickPoints(&count, points, 1, &button, 0, nullptr);
        if (gLeaveTool != 0 || count < 1 || gCurView == nullptr || globals == nullptr)
            continue;
        Status(TEXT_TEXT_ANGLE_TYPE);
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(points[0], &x, &y);
        SetDefaultPixels(DefaultFont().GetHeight());
        std::string typed;
        ReadText(x, y, &typed);
        // The key that ended the entry is not looked at here; an empty string is what means
        // nothing to place.
        if (gLeaveTool != 0 || typed.empty())
            continue;
        TextClass* text = NewText();
        if (text == nullptr)
            continue;
        text_FaceView(&text->Block());
        text->SetSubType(TEXT_AT_ANGLE);
        // Read at this point, not when the tool started, because an angle typed into the bar may
        // have changed it in the meantime.
        text->Font().SetAngle(g_angle);
        text->AssignPts(&points[0], 1);
        text->SetSystemFontDrawn(false);
        text->SetText(typed);
        // A failed Place has already deleted the text, so the lines below must be skipped.
        if (!Place(text, 0))
            continue;
        // Takes the angle back as the text holds it, so the bar shows the stored value. The entity
        // is then set again because ShowAngle has rewritten the bar's fields.
        g_angle = text->GetAngle();
        ShowAngle();
        EditBar_SetEntity(text);
    }
    EditBar_Setup(nullptr, true);
}

int16_t text_AngleEntered(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double value = 0.0;
    // Text that is no number, infinities, NaN and values beyond plus or minus 100000 are refused
    // before g_angle changes, so the old angle can be shown again.
    if (!entrybar_ReadNumber(texts[0], &value) || !std::isfinite(value) || std::fabs(value) > kAngleLimit) {
        beep_Port().win_Beep();
        ShowAngle();
        return 0;
    }
    g_angle = value;
    // During live typing the angle is only remembered; the bar's text entity is left alone and no
    // undo command is made.
    if (live != 0)
        return 0;
    TextClass* text = text_Of(EditBar_GetEntity(true));
    // Holds the angle in the form a font stores it, so that form is compared with the text's own.
    // Entering the angle a text already has then makes no undo command.
    TextFontSpec probe;
    const bool changes = probe.SetAngle(g_angle) && text != nullptr && probe.GetAngle() != text->GetAngle();
    if (changes) {
        // The text is drawn out and its old state recorded before the angle changes; either step
        // done later would work with the new angle.
        text->DrawAs(4);
        {
            UndoCommandScope command(IString_Text(TEXT_TEXT_CHANGE_ANGLE).c_str());
            text->Undo(UNDO_MISC_DATA, 0);
        }
        text->SetAngle(g_angle);
        text->Update();
        text->DrawAs(1);
        g_angle = text->GetAngle();
    } else if (probe.SetAngle(g_angle)) {
        // With no text to change, or the same angle, g_angle still takes the stored form for the
        // next text.
        g_angle = probe.GetAngle();
    }
    ShowAngle();
    return 0;
}

int16_t text_BoxRubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || gCurView == nullptr || (phase == INPUT_PHASE_HOVER && record->NumPts == 0))
        return 1;
    int16_t ax = 0, ay = 0, cx = 0, cy = 0;
    gCurView->PointToScreen(record->RefPts(0), &ax, &ay);
    gCurView->PointToScreen(point, &cx, &cy);
    // A band without width or height is not drawn. The previous one stays on screen, and its
    // remembered corner stays right.
    if (ax == cx || ay == cy)
        return 1;
    UseDrawWindowPort();
    if (globals != nullptr)
        win2d_SetColor(globals->GetPenColor());
    // Filling the same rectangle again in this mode takes the old band away, so the corner must be
    // exactly the one drawn last. ClientData 2 says that there is such a band; the tool starts
    // each drag with 1.
    if (record->ClientData == 2)
        win2d_FillRect(9, static_cast<int16_t>(ax - 1), static_cast<int16_t>(ay - 1),
                       static_cast<int16_t>(g_bandX + 1), static_cast<int16_t>(g_bandY + 1), 0);
    win2d_FillRect(9, static_cast<int16_t>(ax - 1), static_cast<int16_t>(ay - 1),
                   static_cast<int16_t>(cx + 1), static_cast<int16_t>(cy + 1), 0);
    record->ClientData = 2;
    // Remembered for the next move and for text_BoxTool, which removes the last band after the
    // drag.
    g_bandX = cx;
    g_bandY = cy;
    return 1;
}

void text_BoxTool() {
    if (globals == nullptr)
        return;
    globals->SetShiftKeyHook(nullptr);
    while (gLeaveTool == 0) {
        // A new event for each box, so the point count and the band state of an earlier drag
        // cannot carry over.
        InputEvent drag(2, 2);
        status_Port().ui_ShowStatus(1, 0, TEXT_BOX_PROMPT);
        drag.Feedback = text_BoxRubberBand;
        drag.ClientData = 1;
        drag.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool != 0 || drag.NumPts < 2 || gCurView == nullptr)
            continue;
        // The band's last frame goes before the box's own.
        if (drag.ClientData == 2) {
            int16_t ax = 0, ay = 0;
            gCurView->PointToScreen(drag.RefPts(0), &ax, &ay);
            UseDrawWindowPort();
            win2d_FillRect(9, static_cast<int16_t>(ax - 1), static_cast<int16_t>(ay - 1),
                           static_cast<int16_t>(g_bandX + 1), static_cast<int16_t>(g_bandY + 1), 0);
        }
        Pt3D topLeft, bottomRight;
        const ScreenBox box = BoxOf(drag.RefPts(0), drag.RefPts(1), &topLeft, &bottomRight);
        // Boxes under 2 pixels either way are taken as a slip. The test comes before the frame is
        // drawn, so there is nothing to erase.
        if (box.right - box.left < 2 || box.bottom - box.top < 2)
            continue;
        FrameBox(box, false);
        // As in the horizontal tool, the sheet height is lent to the default font for the entry
        // and taken back afterwards.
        const double h0 = DefaultFont().GetHeight();
        const double h = SheetHeight(h0);
        DefaultFont().SetHeight(h, 1.0);
        Status(TEXT_TEXT_TYPE);
        SetDefaultPixels(h);
        // A box is typed in a system font: the stroke font gives way to
        // "Arial" for good.
        if (DefaultFont().GetFontId() == TEXT_STROKE_FONT)
            globals->SetDefaultTextFontId(font_Find("Arial"));
        // One extra character for the terminator. The size is passed on as an int16_t, so
        // TEXT_BOX_MAX + 1 must not exceed 32767.
        std::vector<char> buffer(TEXT_BOX_MAX + 1, '\0');
        input_SetCursorMode(INPUT_CURSOR_APPLY, TEXT_CURSOR, -1);
        const int16_t ran =
            win2d_EditTextInPlace(DrawWindow(), DefaultFont(), 0, box.left, box.top, box.right, box.bottom,
                                  buffer.data(), static_cast<int16_t>(buffer.size()), 0);
        input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
        DefaultFont().SetHeight(h0, 1.0);
        // The frame is erased before the result is looked at, so a cancelled entry leaves none
        // behind.
        FrameBox(box, true);
        // Unlike the horizontal tool, leaving the tool here drops the text in any case.
        if (ran == 0 || gLeaveTool != 0)
            continue;
        TextClass* text = NewText();
        if (text == nullptr)
            continue;
        const std::string typed(buffer.data());
        if (text->IsTrueTypeFont())
            text->SetSystemFontDrawn(false);
        text->SetHeight(h, true);
        text->SetSubType(TEXT_BOX);
        const Pt3D corners[2] = {topLeft, bottomRight};
        text->AssignPts(corners, 2);
        // A box keeps its full string as the long text and a shortened copy in the short field;
        // the two must be set together.
        text->SetLongText(typed);
        text->SetText(ShortTextOf(typed));
        Place(text, TEXT_UNDO_FLAGS);
    }
}

bool text_EditBox(TextClass& text) {
    if (text.Kind() != TEXT_BOX || text.NumDefPts() < 2 || gCurView == nullptr)
        return false;
    std::vector<char> buffer(TEXT_BOX_MAX + 1, '\0');
    // The buffer's full size is handed over as the limit, and the same buffer then serves as the
    // editor's input and output.
    text.CopyLongText(buffer.data(), buffer.size());
    Pt3D topLeft, bottomRight;
    const ScreenBox box = BoxOf(text.RefPts(0), text.RefPts(1), &topLeft, &bottomRight);
    FrameBox(box, false);
    const std::string before(buffer.data());
    const int16_t ran =
        win2d_EditTextInPlace(DrawWindow(), text.Font(), text.GetJustification(), box.left, box.top,
                              box.right, box.bottom, buffer.data(), static_cast<int16_t>(buffer.size()), 0);
    const std::string after(buffer.data());
    // An edit that ends with the same string makes no undo command and does not redraw the text.
    if (ran != 0 && after != before) {
        text.DrawAs(4);
        {
            UndoCommandScope command(IString_Text(TEXT_TEXT_CHANGE).c_str());
            text.Undo(UNDO_MISC_DATA, 0);
        }
        text.SetLongText(after);
        text.SetText(ShortTextOf(after));
        text.Update();
        text.DrawAs(1);
    }
    FrameBox(box, true);
    // Waits for the button to be released, so a press that ended the edit is not still down when
    // the caller goes on.
    while (win_PollMouseButton() != 0) {
    }
    // Tells whether the editor ran, not whether the text changed.
    return ran != 0;
}

bool text_EditText(TextClass& text) {
    // Boxes have their own editor, and this test comes first because that path checks its own
    // needs.
    if (text.Kind() == TEXT_BOX)
        return text_EditBox(text);
    if (gCurView == nullptr || globals == nullptr || !text.HasPoints() ||
        text.Flags().DeleteState() != ENT_LIVE)
        return false;
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(text.RefPts(0), &x, &y);
    const std::string before = text.Text();
    // The text makes way for its echo while it is edited (a selected text
    // would still be drawn among the selection).
    selection_Port().DeselectAll(true);
    // The flag is saved, not assumed, and is put back after the entry whatever its outcome; there
    // is no return in between, so the text cannot stay hidden.
    const uint8_t shown = text.Flags().shown;
    text.Flags().shown = 0;
    gCurView->DoCommand(1);
    UseDrawWindowPort();
    Status(TEXT_TEXT_EDIT);
    input_SetCursorMode(INPUT_CURSOR_APPLY, TEXT_CURSOR, -1);
    std::string typed;
    const uint8_t key = text_EditExisting(x, y, text.Font(), text.GetFontScale(false), before, &typed);
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
    text.Flags().shown = shown;
    // Return or a click keeps the change; Escape, or leaving the tool, keeps
    // the text as it was; an emptied text is not kept either.
    const bool accepted = key == TEXT_KEY_RETURN || key == TEXT_END_CLICK ||
                          key == TEXT_END_CLICK_ELSEWHERE ||
                          (key != 0 && key != TEXT_KEY_ESCAPE && gLeaveTool == 0);
    if (accepted && !typed.empty() && typed != before) {
        {
            UndoCommandScope command(IString_Text(TEXT_TEXT_CHANGE).c_str());
            // The shown flag is already restored here, so the recorded state does not hold the
            // text as hidden.
            text.Undo(UNDO_MISC_DATA, 0);
        }
        text.SetText(typed);
        text.Update();
    }
    // Runs even when the change was refused, since the text was hidden for the edit and has to
    // appear again.
    gCurView->DoCommand(1);
    return true;
}

TextClass* text_TextAt(int16_t x, int16_t y) {
    if (gCurView == nullptr || ModelList == nullptr)
        return nullptr;
    constexpr int kMargin = 3;
    TextClass* found = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        TextClass* text = text_Of(e->GetEntity());
        // Texts along a curve are passed over as well, so a click on one does not open it from the
        // horizontal tool.
        if (text == nullptr || text->Flags().DeleteState() != ENT_LIVE || !text->IsVisible() ||
            !text->HasPoints() || text->Kind() == TEXT_ALONG_CURVE)
            continue;
        Pt3D box[5];
        text->Layout(0, text->RefPts(0), box);
        // Starting from the far ends of the int16_t range lets the first corner replace all four
        // limits.
        int left = 32767, top = 32767, right = -32768, bottom = -32768;
        // The hit area is the upright rectangle around the four corners. For a turned text it is
        // larger than the text, so a click in its empty corners also counts. With the margin of 3
        // and a left edge at 100, x = 97 hits and 96 misses.
        for (int i = 0; i < 4; ++i) {
            int16_t sx = 0, sy = 0;
            gCurView->PointToScreen(box[i], &sx, &sy);
            left = std::min<int>(left, sx);
            right = std::max<int>(right, sx);
            top = std::min<int>(top, sy);
            bottom = std::max<int>(bottom, sy);
        }
        // The last one in the list is drawn on top.
        if (x >= left - kMargin && x <= right + kMargin && y >= top - kMargin && y <= bottom + kMargin)
            found = text;
    }
    return found;
}

void text_SelectedEditHook(EntData&) {}
