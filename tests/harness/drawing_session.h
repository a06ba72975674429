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
#include "modeling/math/pt3d.h"
#include "tests/harness/journal_builder.h"
#include "tests/main/program_session_fixture.h"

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

class DrawingSession {
  public:
    // A session in the drawing window of that window-table index.
    explicit DrawingSession(int16_t drawingWindow);

    // A press and release on an item of an open palette (shown first).
    DrawingSession& Palette(int16_t paletteId, int16_t item);
    // Pointer steps at world points of the fixed view.
    DrawingSession& Move(const Pt3D& at);
    DrawingSession& Click(const Pt3D& at);
    DrawingSession& Press(const Pt3D& at);
    DrawingSession& Release(const Pt3D& at);
    // Press at a, moves in steps held `heldMs`, release at b.
    DrawingSession& Drag(const Pt3D& a, const Pt3D& b, int32_t heldMs = 400, int steps = 6);
    // A value typed into a field of the edit bar and committed with Enter.
    DrawingSession& Type(int16_t field, const std::string& text);
    // The Control key held and let go.
    DrawingSession& ControlDown();
    DrawingSession& ControlUp();
    // Edit > Undo, Edit > Redo, File > Save As, Escape.
    DrawingSession& Undo();
    DrawingSession& Redo();
    DrawingSession& SaveAs();
    DrawingSession& Escape();
    DrawingSession& Wait(int32_t ms);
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
