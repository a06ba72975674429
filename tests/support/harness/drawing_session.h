// Drawing sessions: a user's session with the drawing tools written as a few
// lines (a palette item pressed, clicks at world points, typed values,
// Control held and let go, Undo, Redo, Save As), played through the real
// getter while the main loop runs the current tool, and the saved document
// read back into rows that a test compares in tables.
//
// The program runs as start-up leaves it (ProgramSessionFixture) with a
// fixed view: the XY plane seen from +Z, 100 units across the window, so a
// world point names one pixel. Typed values go into the edit bar's field and
// are committed as Enter commits them, at their place among the records,
// while the tool waits for input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/input/input_services.h"
#include "modeling/math/pt3d.h"
#include "tests/main/program_session_fixture.h"
#include "tests/support/harness/journal_builder.h"

class CurveClass;

namespace torvex::test {

// One entity of a saved document, as the program's reader gives it back.
struct EntityRow {
    int32_t type = 0;
    int subType = 0;
    std::vector<Pt3D> points;
    Color8 colour;
    std::string layer;
    // Its links: "type role index" with the index of the other entity among the rows.
    std::vector<std::string> links;
};

// The rows of a native document, in model-list order (live entities only);
// empty when it cannot be read.
std::vector<EntityRow> session_ReadDocument(const std::string& path);
// Opens the native document and hands its live entities, in model-list
// order, to visit while the document is open; false when it cannot be read.
bool session_VisitDocument(const std::string& path,
                           const std::function<void(const std::vector<EntData*>&)>& visit);

// The current view looks from `eye` at the origin with `up` upwards, at the
// sessions' scale of eight pixels a unit about the origin (the fixed view is
// the one from +Z with Y up).
void session_LookFrom(const Pt3D& eye, const Pt3D& up);

class DrawingSession {
  public:
    // A session in the drawing window of that window-table index.
    explicit DrawingSession(int16_t drawingWindow);

    // A press and release on an item of an open palette (shown first).
    DrawingSession& Palette(int16_t paletteId, int16_t item);
    // Pointer steps at world points of the fixed view.
    DrawingSession& Move(const Pt3D& at);
    DrawingSession& Click(const Pt3D& at);
    // A click of the secondary button (it ends a point list).
    DrawingSession& SecondaryClick(const Pt3D& at);
    // A secondary press at a world point whose context menu answers with
    // the row (base and item of the popup), then the release.
    DrawingSession& Popup(const Pt3D& at, int32_t base, int32_t item);
    DrawingSession& Press(const Pt3D& at);
    // A move with the primary button held (after Press).
    DrawingSession& HeldMove(const Pt3D& at);
    DrawingSession& Release(const Pt3D& at);
    // Press at a, moves in steps held `heldMs`, release at b.
    DrawingSession& Drag(const Pt3D& a, const Pt3D& b, int32_t heldMs = 400, int steps = 6);
    // A value typed into a field of the edit bar and committed with Enter.
    DrawingSession& Type(int16_t field, const std::string& text);
    // A row of a menu of the menu bar chosen.
    DrawingSession& Menu(int16_t menu, int16_t item);
    // Values typed into several fields of the edit bar, committed with one Enter.
    DrawingSession& TypeAll(const std::vector<std::pair<int16_t, std::string>>& fields);
    // A click on picture button `index` of the data-entry bar, laid out as
    // a tool's leading picture buttons are.
    DrawingSession& EntryButton(uint8_t index);
    // Enter pressed in the drawing window.
    DrawingSession& Enter();
    // A character typed in the drawing window (a shortcut key).
    DrawingSession& Key(char c);
    // The Control key held and let go.
    DrawingSession& ControlDown();
    DrawingSession& ControlUp();
    // The Shift key held and let go.
    DrawingSession& ShiftDown();
    DrawingSession& ShiftUp();
    // Edit > Undo, Edit > Redo, File > Save As, Escape.
    DrawingSession& Undo();
    DrawingSession& Redo();
    DrawingSession& SaveAs();
    DrawingSession& Escape();
    DrawingSession& Wait(int32_t ms);
    // Records written for the dialog with the journal number (its pointer
    // points in the dialog's client coordinates, keys for its focus); the
    // records after it name the drawing window again.
    DrawingSession& InDialog(int32_t number, const std::function<void(JournalBuilder&)>& records);
    // Something done at this place among the records (a test's look at the program).
    DrawingSession& Do(std::function<void()> action);

    // The pixel of a world point in the current view.
    static void Pixel(const Pt3D& at, int* x, int* y);

    const JournalBuilder& Journal() const { return journal_; }
    // The actions by the number of records read before them.
    const std::vector<std::pair<size_t, std::function<void()>>>& Actions() const { return actions_; }

  private:
    int16_t window_;
    JournalBuilder journal_;
    std::vector<std::pair<size_t, std::function<void()>>> actions_;
};

// An on-curve snap onto guide curves a session gives that are not in the
// model: installed over the program's input services (which it forwards), it
// snaps the cursor onto the nearest of them within the snap aperture, as the
// cursor state's on-curve pass does for the model's curves and solid edges
// (snap kind 3, the foot on the curve, the curve and the owner it is given).
class CurveSnap : public InputServices {
  public:
    CurveSnap();
    ~CurveSnap() override;
    CurveSnap(const CurveSnap&) = delete;
    CurveSnap& operator=(const CurveSnap&) = delete;
    // A curve to snap to; its owner is the snapped entity (a solid for an edge).
    void Add(CurveClass* curve, EntData* owner = nullptr);

    void Track(int16_t h, int16_t v, int16_t button, uint8_t key) override;
    int16_t SnapOption() const override { return base_->SnapOption(); }
    void SetSnapOption(int16_t on) override { base_->SetSnapOption(on); }
    uint8_t SnapSelectionFilter() const override { return base_->SnapSelectionFilter(); }
    void SetSnapSelectionFilter(uint8_t filter) override { base_->SetSnapSelectionFilter(filter); }
    int16_t TrackingWord() const override { return base_->TrackingWord(); }
    void SetTrackingWord(int16_t word) override { base_->SetTrackingWord(word); }
    void ClearHintWords() override { base_->ClearHintWords(); }
    void SetBasePoint(const Pt3D& point, int16_t flag) override { base_->SetBasePoint(point, flag); }
    void SetTrackedPoints(const Pt3D* points, int32_t count) override {
        base_->SetTrackedPoints(points, count);
    }
    void ResetTracking(int16_t mode) override { base_->ResetTracking(mode); }
    void NoteClick() override { base_->NoteClick(); }
    void SaveSnapState() override { base_->SaveSnapState(); }
    void SetSnapFilter(int16_t index, bool on, bool notify) override {
        base_->SetSnapFilter(index, on, notify);
    }
    bool SnapFilter(int16_t index) const override { return base_->SnapFilter(index); }
    Pt3D CursorPoint() const override { return base_->CursorPoint(); }
    void SetCursorPoint(const Pt3D& point) override { base_->SetCursorPoint(point); }
    int16_t SnapKind() const override { return base_->SnapKind(); }
    int32_t SnapData() const override { return base_->SnapData(); }
    EntData* SnapEntity() const override { return base_->SnapEntity(); }
    bool SnapPlaneFrame(Pt3D frame[3]) const override { return base_->SnapPlaneFrame(frame); }
    int16_t PickAperture() const override { return base_->PickAperture(); }
    void ShowCursorPosition(int16_t form, int16_t h, int16_t v) override {
        base_->ShowCursorPosition(form, h, v);
    }
    void EditBarCommitField() override { base_->EditBarCommitField(); }
    bool EditBarTakeChar(uint8_t key) override { return base_->EditBarTakeChar(key); }
    void EditBarSetEntity(EntData* entity) override { base_->EditBarSetEntity(entity); }
    void EditBarSetMode(int16_t mode) override { base_->EditBarSetMode(mode); }
    bool DataEntryHandleClick(int16_t window, int16_t h, int16_t v) override {
        return base_->DataEntryHandleClick(window, h, v);
    }
    bool DataEntryTakeChar(uint8_t key) override { return base_->DataEntryTakeChar(key); }
    void DataEntryNextField() override { base_->DataEntryNextField(); }
    bool KeyIsFree(uint8_t key) override { return base_->KeyIsFree(key); }
    bool RunShortcut(uint8_t key) override { return base_->RunShortcut(key); }
    bool SpaceIsShortcut() override { return base_->SpaceIsShortcut(); }
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return base_->PaletteHandleClick(window, h, v);
    }
    void ShowCurrentFlyout() override { base_->ShowCurrentFlyout(); }
    bool StripExists() override { return base_->StripExists(); }
    void StripHandleClick(int16_t h, int16_t v) override { base_->StripHandleClick(h, v); }
    void ActivateWindow(int16_t window) override { base_->ActivateWindow(window); }
    bool HandleWindowClick(int16_t window, int16_t h, int16_t v) override {
        return base_->HandleWindowClick(window, h, v);
    }
    bool CornerHandleClick(int16_t h, int16_t v) override { return base_->CornerHandleClick(h, v); }
    bool HotButtonHandleClick(int16_t h, int16_t v) override { return base_->HotButtonHandleClick(h, v); }
    bool ToolTakesSecondaryClicks() override { return base_->ToolTakesSecondaryClicks(); }
    void SketchTrackPointer(int16_t h, int16_t v) override { base_->SketchTrackPointer(h, v); }
    bool SketchHandlePress(int16_t h, int16_t v, int16_t button) override {
        return base_->SketchHandlePress(h, v, button);
    }
    void HighlightSubEntity(EntData* entity, int32_t id, bool highlighted) override {
        base_->HighlightSubEntity(entity, id, highlighted);
    }
    ViewClass* BeginViewChange() override { return base_->BeginViewChange(); }
    bool DynamicViewChange(int16_t kind, int16_t button, int16_t h, int16_t v, int16_t window,
                           uint8_t key) override {
        return base_->DynamicViewChange(kind, button, h, v, window, key);
    }
    bool ZoomGesture() override { return base_->ZoomGesture(); }
    bool ViewChangeAboutPoint() override { return base_->ViewChangeAboutPoint(); }
    bool RenderDynamicDiffers() override { return base_->RenderDynamicDiffers(); }
    void WorkPlaneFromFrame(const Pt3D frame[3]) override { base_->WorkPlaneFromFrame(frame); }
    void WorkPlaneCommand(int16_t command) override { base_->WorkPlaneCommand(command); }
    bool RecordStroke() override { return base_->RecordStroke(); }
    void PlaySound(EntData* sound) override { base_->PlaySound(sound); }
    int16_t PictureState(EntData* picture) override { return base_->PictureState(picture); }
    void SetPictureState(EntData* picture, int16_t state) override { base_->SetPictureState(picture, state); }
    bool CustomCursors() const override { return base_->CustomCursors(); }
    double NudgeDistance() const override { return base_->NudgeDistance(); }
    int16_t AxisPreference() const override { return base_->AxisPreference(); }

  private:
    InputServices* base_;
    std::vector<std::pair<CurveClass*, EntData*>> curves_;
};

// The program with a fixed view, a save dialog that answers a file of the
// test's folder, and sessions played through it.
class DrawingSessionTest : public ProgramSessionFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Plays the session; false when the main loop's passes ran out first.
    bool Run(const DrawingSession& session);
    DrawingSession Session() const { return DrawingSession(window_); }
    // The rows of the document the last Save As wrote.
    std::vector<EntityRow> Saved() const;
    // The names of the undo commands, oldest first.
    std::vector<std::string> UndoNames() const;

    std::string savedPath_;
    int saves_ = 0;
};

}  // namespace torvex::test
