// AppSettings: the program's one object of shared run-time state, reached
// through the process-wide pointer `globals`.
//
// It holds the current drawing window and tool, the main loop's pending window
// request, the flags that operations set for their duration (Quiet, Printing,
// Importing, ...), the keyboard state of the event reader, the palette slots,
// the default pen, dimension pen and fill colour, the default text font kept in
// the preferences file, the shared point buffers, the clipboard list, the
// application model box and the hooks through which the running tool hears about
// modifier keys, menu commands, redraws and window events.
//
// Start-up creates it with AppSettings::CreateGlobals, which fails cleanly (false,
// last-error code -100, nothing half-built) when its buffers or the clipboard
// list cannot be allocated, so no user of the shared buffers ever meets a null
// pointer. The application's last-error code is not kept here a second time:
// GetLastError/SetLastError go to SYS_GetLastError/SYS_SetLastError.
//
// What the object needs of the user interface (the palette menu's check marks,
// the palettes, the named colour table, the font table) goes through
// AppSettingsServices, installed by the application; the defaults do nothing.
// The part of the state that the window and 2D layers read (current window,
// keyboard state and key hooks, printing flags, the clipboard) is its base,
// AppState, so that those layers do not depend on this header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings_textfont.h"
#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class EntData;
class IniFile;
class PageSetup;
struct PageMetricsRecord;

// Palette slots run from 1 to this number.
inline constexpr int APP_PALETTE_SLOTS = 24;
// The menu whose items mirror the palette slots.
inline constexpr int16_t APP_PALETTE_MENU = 138;
// Palette ids of the colour palettes.
inline constexpr int16_t APP_PALETTE_PEN_COLOR = 251;
inline constexpr int16_t APP_PALETTE_FILL_COLOR = 250;
// Capacity of the shared point buffers.
inline constexpr int16_t APP_POINT_BUFFER_SIZE = 4000;
// The tool the main loop runs at start-up (the selection tool) and its sub-tool.
inline constexpr int16_t APP_TOOL_SELECT = 100;

// The preferences file's section and keys of the default text font.
inline constexpr const char* APP_DEFAULT_TEXT_SECTION = "DefaultText";
inline constexpr const char* APP_TEXT_FONT_TYPE = "TextFontType";
inline constexpr const char* APP_TEXT_FONT_STYLE = "TextFontStyle";
inline constexpr const char* APP_TEXT_FONT_HEIGHT = "TextFontHeight";
// The error log file created empty in the user's log folder.
inline constexpr const char* APP_ERROR_LOG_NAME = "VODAErr.log";

// The support-ticket template read from an INI section: 0 the mail address,
// 1 the subject, 2 the body lines each followed by "%0A"; 3..14 for the caller.
struct SupportTicket {
    std::array<std::string, 15> strings;
};
SupportTicket TICKET_ReadTemplate(IniFile& file, const char* section);

class AppSettings : public AppState {
  public:
    // Builds every member; throws std::bad_alloc when the buffers or the
    // clipboard list cannot be allocated (CreateGlobals turns that into false).
    explicit AppSettings(std::size_t pointBufferSize = APP_POINT_BUFFER_SIZE);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Start-up: makes `globals`. False when the object could not be built: the
    // last-error code is -100, the failure is logged and `globals` stays null.
    // pointBufferSize is the capacity of the shared point buffers.
    static bool CreateGlobals(std::size_t pointBufferSize = APP_POINT_BUFFER_SIZE);
    // Shut-down: deletes `globals` (its clipboard entities included) and sets it null.
    static void DeleteGlobals();

    // ---- palette slots 1..24 ----
    bool SetPaletteShown(int slot, bool shown);
    void ClearPaletteShown(int slot) { SetPaletteShown(slot, false); }
    bool IsPaletteShown(int slot) const;
    // The first slot holding the palette id; 0 when none does.
    int16_t FindPaletteSlot(int16_t paletteId) const;
    // -1 for a slot outside 1..24.
    int16_t GetPaletteId(int slot) const;
    bool SetPaletteId(int slot, int16_t paletteId);
    // The item of menu 138 that mirrors a slot; 0 for slots 11, 23 and 24.
    static int16_t PaletteMenuItem(int slot);

    // ---- pen and fill colours ----
    Color8 GetPenColor() const { return DefaultPen.GetColor(); }
    // False when the colour is already set; else stores it and updates the shown palette.
    bool SetPenColor(const Color8& color);
    Color8 GetDimensionPenColor() const { return DimensionPen.GetColor(); }
    bool SetDimensionPenColor(const Color8& color);
    Color8 GetFillColor() const { return FillColor; }
    bool SetFillColor(const Color8& color);

    // ---- default text font (section "DefaultText" of the preferences file) ----
    int16_t GetDefaultTextFontId() const { return DefaultTextFont.GetFontId(); }
    // Writes the font's name as "TextFontType".
    bool SetDefaultTextFontId(int16_t fontId);
    uint8_t GetDefaultTextStyle() const { return DefaultTextFont.GetStyle(); }
    // Writes the style as "TextFontStyle".
    bool SetDefaultTextStyle(uint8_t style);
    float GetDefaultTextHeight(float scale) const { return DefaultTextFont.GetHeight(nullptr, scale); }
    // Stores |height| / scale and writes it as the float "TextFontHeight"; the
    // double form writes it as a double. False for a zero scale (nothing stored).
    bool SetDefaultTextHeight(float height, float scale);
    bool SetDefaultTextHeight(double height, double scale);
    // Reads the three keys (defaults: the default font, style 0, 5% of the
    // current view's width or 1.0).
    void LoadDefaultTextFont();

    // ---- the application's last-error code (kept by SYS_GetLastError) ----
    int16_t GetLastError() const;
    void SetLastError(int16_t code);

    // ---- fields, in the order of the state they describe ----
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> ErrorLog;
    int16_t Quiet = 0;
    int16_t OpenGLAvailable = 0;
    int16_t RenderOption = 1;
    uint8_t DrawMarkValue = 1;
    std::array<int16_t, APP_PALETTE_SLOTS> PaletteIds;
    std::array<uint8_t, APP_PALETTE_SLOTS> PaletteShown;
    // The current drawing window's document has changed since it was saved
    // (a copy of the window record's flag, kept by the drawing-window table).
    uint8_t DocumentChanged = 0;
    // The current drawing window's page setup; null while no document is open.
    PageSetup* CurrentPageSetup = nullptr;  // not owned
    // Solids leave out the faces turned away from the viewer.
    int16_t BackFaceCulling = 0;
    int16_t CurrentTool = APP_TOOL_SELECT;
    int16_t CurrentSubTool = 3;
    uint8_t CurrentToolOption = 0;
    uint8_t ShowDefiningPointsDefault = 0;
    TextFontSpec TextToolFont{10, 0, 0, 5.0f};
    int16_t PointBufferSize = 0;
    std::vector<Pt3D> PointBuffer;
    std::vector<int16_t> ScreenXBuffer;
    std::vector<int16_t> ScreenYBuffer;
    uint8_t PostScriptOutput = 0;
    // Set by a vector-output primitive that wrote the piece it was handed: the
    // drawing code then skips its own fill of that piece.
    uint8_t DrawHandled = 0;
    uint8_t PerspectiveOn = 0;
    uint8_t BusyIndicator = 1;
    double PerspectiveDistance = 0.8;
    double PerspectiveApplied = 0.0;
    uint8_t ExplorerRefreshEnabled = 1;
    LineFont DefaultPen;
    LineFont DimensionPen;
    Color8 FillColor;
    uint8_t SketchMode = 0;
    uint8_t InPaletteLoop = 0;
    uint8_t SketchSolve = 1;
    // Set: dimensions made while a sketch is edited are driving (the background menu switches it).
    uint8_t SketchDimensionsDriving = 1;
    // Cleared while a document is being read: no redraw happens then.
    uint8_t RedrawEnabled = 1;
    // While nonzero, the view rotation tool started for one drag waits for another.
    int32_t RepeatWord = 0;
    // Raised while work that pumps events for an interrupt key runs over
    // the model (the analysis pass's faceting): commands that could change
    // the model are refused meanwhile, so nothing it uses is deleted under it.
    uint8_t ModelLocked = 0;
    uint8_t ReportKernelErrors = 1;
    // While 0 (a kernel error report is on screen), solids, surfaces and kernel curves
    // skip their faceting, tessellation and update work and report success.
    uint8_t KernelUpdateEnabled = 1;
    int16_t CursorId = 0;
    uint8_t PlotterOutput = 0;
    uint8_t WindowOption = 0;
    uint8_t LayerChangeLocked = 0;
    uint8_t ExtentsStale = 0;
    uint8_t Importing = 0;
    uint8_t LinkUpdateEnabled = 1;
    // The main loop's copy of the shell's quit flag, for the other subsystems.
    int16_t Quitting = 0;
    // Four option bytes of the shell's menus (the third: the View menu's
    // render-mode redraw; the fourth: the Edit menu's selection command mode).
    std::array<uint8_t, 4> Options{};
    int16_t KernelAbortCode = 0;
    int16_t PasteOffsetPending = 0;
    int16_t PasteScreenX = -1;
    int16_t PasteScreenY = -1;
    uint8_t KernelInterruptible = 1;
    uint8_t QuickViewEnabled = 1;
    Pt3D ModelBoxMin;
    Pt3D ModelBoxMax;
    uint8_t ModelBoxValid = 0;
    double CurvatureScale = 1.0;
    double CurvatureSamples = 40.0;
    int16_t ViewRedrawState = 0;
    int16_t DimOffPlane = 0;
    EntData* ActiveDrawingView = nullptr;      // not owned
    PageMetricsRecord* PageMetrics = nullptr;  // not owned
    int16_t DrawSizeOption = 0;
    // The input layer's state: cleared while mouse navigation runs; the
    // window of the control strip at the bottom of the frame (-1 none); a
    // primary click ends point input that ends on secondary clicks; a
    // secondary press runs the view change about a point; set to 2 after each
    // point of the array point picker; the pick feedback that the drag-pick
    // clears for each of its picks.
    uint8_t NavAllowed = 1;
    int16_t StripWindow = -1;
    int32_t ClickEndsInput = 0;
    int32_t RightViewChange = 0;
    int16_t PointInputWord = 0;
    uint8_t PickFeedback = 1;
    // Drawing state shared by the view redraw, the OpenGL layer and the drawing
    // primitives: 1 between a successful OpenGL frame begin and its end; the
    // absolute value of the last draw mode given to the 2D pen setup; set by
    // every primitive that put something on the output (callers clear it to
    // test visibility); the segments drawn in the current redraw pass.
    int16_t InGLFrame = 0;
    uint8_t DrawMode = 1;
    uint8_t DrewSomething = 0;
    int32_t SegmentCount = 0;

  private:
    // Stores a palette's colour and brings the shown palette in step.
    void ShowColorInPalette(int16_t paletteId, const Color8& color);
};

// The one application state object; null before start-up and after shut-down.
extern AppSettings* globals;

// Makes `globals` for the life of a scope (tests, self-checks) and deletes it after.
class AppSettingsScope {
  public:
    explicit AppSettingsScope(std::size_t pointBufferSize = APP_POINT_BUFFER_SIZE);
    ~AppSettingsScope();
    AppSettingsScope(const AppSettingsScope&) = delete;
    AppSettingsScope& operator=(const AppSettingsScope&) = delete;
    bool Ok() const { return ok_; }

  private:
    AppSettings* previous_;
    bool ok_;
};
