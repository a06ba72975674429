// Drawing sessions (see drawing_session.h).
#include "tests/support/harness/drawing_session.h"

#include <map>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/input/input_services.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winwindow.h"

namespace torvex::test {
namespace {

constexpr int kControlKey = 0x11;
constexpr int kShiftKey = 0x10;
constexpr int16_t kMenuFile = 129;
constexpr int16_t kMenuFileSaveAs = 6;
constexpr int16_t kMenuEdit = 130;
constexpr double kPixelsPerUnit = 8.0;

}  // namespace

// Reads the file into a document of its own, bound as the current one while visit runs, and binds
// the previous one again before that document is destroyed. The entity pointers are therefore good
// only inside visit. If the import fails, visit is not called and the answer is false.
bool session_VisitDocument(const std::string& path,
                           const std::function<void(const std::vector<EntData*>&)>& visit) {
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    if (read) {
        std::vector<EntData*> entities;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE)
                entities.push_back(entity);
        }
        visit(entities);
    }
    DOC_BindDocument(previous);
    return read;
}

std::vector<EntityRow> session_ReadDocument(const std::string& path) {
    std::vector<EntityRow> rows;
    session_VisitDocument(path, [&](const std::vector<EntData*>& entities) {
        // Links hold entity addresses, which differ from one reading to the next, so a partner is
        // written as its position in the live list. A link of type 3 and role 1 to the first
        // entity reads "3 1 0"; a partner outside the list, such as a deleted one, reads "?".
        std::map<const EntData*, size_t> index;
        for (size_t i = 0; i < entities.size(); ++i)
            index[entities[i]] = i;
        for (EntData* entity : entities) {
            EntityRow row;
            row.type = entity->Type();
            row.subType = entity->IsSubType();
            // Every stored point (a midpoint line keeps its midpoint beyond
            // the two points it counts).
            for (int32_t i = 0; i < entity->AllocatedPts(); ++i)
                row.points.push_back(entity->RefPts(i));
            row.colour = entity->Pen().GetColor();
            if (CurrentLayerTable != nullptr)
                row.layer = CurrentLayerTable->GetName(entity->GetLayer());
            for (const LinkRecord* link = entity->LinkHead(); link != nullptr; link = link->next) {
                const auto other = index.find(link->other);
                row.links.push_back(std::to_string(link->type) + " " + std::to_string(link->role) + " " +
                                    (other != index.end() ? std::to_string(other->second) : "?"));
            }
            rows.push_back(std::move(row));
        }
    });
    return rows;
}

void session_LookFrom(const Pt3D& eye, const Pt3D& up) {
    if (gCurView == nullptr)
        return;
    gCurView->SetEyeAndTarget(eye, Pt3D(0, 0, 0), up);
    // Eight pixels a unit about the origin, moved by half a pixel so that a
    // pixel's centre is a world point of eighths: such a point is one pixel,
    // and the pixel maps back to exactly that point.
    const ViewData& v = gCurView->Data();
    // With a screen width of 800 the half width is 50 and the shift 0.0625, so the window runs
    // from -50.0625 to 49.9375. The centre of pixel k then lies at -50 + k/8, a multiple of an
    // eighth.
    const double halfX = (v.sMaxX - v.sMinX) / (2.0 * kPixelsPerUnit);
    const double halfY = (v.sMaxY - v.sMinY) / (2.0 * kPixelsPerUnit);
    const double shift = 0.5 / kPixelsPerUnit;
    gCurView->SetViewWindow(-halfX - shift, -halfY - shift, -100, halfX - shift, halfY - shift, 100);
}

// The journal clock of the next session. Sessions of one process go on
// from where the last one began, a minute later: the window layer would take
// a press at the time and place of an earlier one for a double click.
int32_t g_sessionStart = 1000;

DrawingSession::DrawingSession(int16_t drawingWindow) : window_(drawingWindow), journal_(drawingWindow) {
    // The first session starts at 1000, the second at 61000, the third at 121000.
    journal_.At(g_sessionStart);
    g_sessionStart += 60000;
}

// Turns a world point into the pixel to record. This happens while the session is being built, not
// when it is played, so the view must already stand as it will during play; call session_LookFrom
// before adding steps.
void DrawingSession::Pixel(const Pt3D& at, int* x, int* y) {
    int16_t h = 0, v = 0;
    if (gCurView != nullptr)
        gCurView->WorldToScreen(at.x, at.y, at.z, &h, &v);
    // The pixel whose point on the work plane lies nearest: the view's
    // rounding may name a neighbour.
    double best = 1e300;
    *x = h;
    *y = v;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Pt3D back =
                input_PointerToModel(static_cast<int16_t>(h + dx), static_cast<int16_t>(v + dy));
            const double d = Pt3D_Distance(back, at);
            // The strict comparison keeps the first of equally near pixels, in the order of rows
            // and then columns.
            if (d < best) {
                best = d;
                *x = h + dx;
                *y = v + dy;
            }
        }
}

DrawingSession& DrawingSession::Palette(int16_t paletteId, int16_t item) {
    PopUpClass* palette = nullptr;
    if (!popup_FindById(paletteId, &palette)) {
        ADD_FAILURE() << "no palette " << paletteId;
        return *this;
    }
    // Shown now, while the session is being built, because the button's place is asked for on the
    // next lines.
    popup_ManageWindows(paletteId, -1, -1, POPUP_OP_SHOW);
    int16_t left = 0, top = 0;
    palette->GetItemPos(item, &left, &top);
    const int x = left + palette->GetButtonWidth() / 2, y = top + palette->GetButtonHeight() / 2;
    // Checks that the middle of the button really hits the item, so a wrong place fails here and
    // not as a puzzling result later.
    EXPECT_EQ(palette->HitTest(static_cast<int16_t>(x), static_cast<int16_t>(y)), item);
    // The clicks are in the palette window's coordinates; the journal has to be turned back to the
    // drawing window, or the steps that follow would land in the palette.
    journal_.Window(palette->GetWindowId()).Press(x, y).Release(x, y).Empty().Window(window_).Wait(100);
    return *this;
}

DrawingSession& DrawingSession::Move(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Move(x, y);
    return *this;
}

DrawingSession& DrawingSession::Click(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    // The idle record after the release is the one recording writes when
    // the point input that the click ended polls the buttons.
    journal_.Click(x, y).Empty().Wait(60);
    return *this;
}

DrawingSession& DrawingSession::SecondaryClick(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Click(x, y, 3).Empty().Wait(60);
    return *this;
}

DrawingSession& DrawingSession::Popup(const Pt3D& at, int32_t base, int32_t item) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Move(x, y).Wait(50).Press(x, y, 3).MenuCommand(base, item).Release(x, y, 3).Wait(300);
    return *this;
}

// Leaves the button down: HeldMove steps may follow, and a Release has to end it.
DrawingSession& DrawingSession::Press(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Move(x, y).Press(x, y);
    return *this;
}

DrawingSession& DrawingSession::HeldMove(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Move(x, y, 1);
    return *this;
}

DrawingSession& DrawingSession::Release(const Pt3D& at) {
    int x = 0, y = 0;
    Pixel(at, &x, &y);
    journal_.Release(x, y).Empty().Wait(60);
    return *this;
}

DrawingSession& DrawingSession::Drag(const Pt3D& a, const Pt3D& b, int32_t heldMs, int steps) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel(a, &x0, &y0);
    Pixel(b, &x1, &y1);
    journal_.Move(x0, y0).Drag(x0, y0, x1, y1, heldMs, steps).Empty().Wait(60);
    return *this;
}

DrawingSession& DrawingSession::Type(int16_t field, const std::string& text) {
    // Goes through Do so that the edit bar is looked up during play, when the steps before have
    // run. A failed assertion leaves only this action; the session plays on.
    return Do([field, text] {
        EditBar* bar = editbar_Get();
        ASSERT_NE(bar, nullptr);
        // Into the field's box as typing puts it there: the bar notes the edit.
        SetWindowText(bar->EditWindow(field), text.c_str());
        bar->Commit(0);
    });
}

DrawingSession& DrawingSession::Menu(int16_t menu, int16_t item) {
    journal_.MenuCommand(menu, item).Empty().Wait(30);
    return *this;
}

// Fills all the boxes before a single Commit, whereas a chain of Type calls commits after each
// field.
DrawingSession& DrawingSession::TypeAll(const std::vector<std::pair<int16_t, std::string>>& fields) {
    return Do([fields] {
        EditBar* bar = editbar_Get();
        ASSERT_NE(bar, nullptr);
        for (const auto& [field, text] : fields)
            SetWindowText(bar->EditWindow(field), text.c_str());
        bar->Commit(0);
    });
}

DrawingSession& DrawingSession::EntryButton(uint8_t index) {
    if (gDataEntryBar == nullptr || gStatusWindow < 0) {
        ADD_FAILURE() << "no data-entry bar";
        return *this;
    }
    // The buttons' places depend only on the bar's rectangle.
    DataEntryBar layout = *gDataEntryBar;
    layout.Reset();
    for (uint8_t i = 0; i <= index; ++i)
        layout.SetField(ENTRYBAR_PICTURE, i, 1, 0, 0, "", "");
    const EntryRect& r = layout.fieldRect[index];
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    journal_.Window(gStatusWindow).Press(x, y).Release(x, y).Empty().Window(window_).Wait(100);
    return *this;
}

DrawingSession& DrawingSession::Enter() {
    journal_.Enter().Wait(30);
    return *this;
}

DrawingSession& DrawingSession::Key(char c) {
    journal_.Key(c).Wait(30);
    return *this;
}

// The key stays down for the steps that follow until ControlUp; ShiftDown and ShiftUp pair in the
// same way.
DrawingSession& DrawingSession::ControlDown() {
    journal_.KeyDown(kControlKey).Wait(30);
    return *this;
}

DrawingSession& DrawingSession::ControlUp() {
    journal_.KeyUp(kControlKey).Wait(30);
    return *this;
}

DrawingSession& DrawingSession::ShiftDown() {
    journal_.KeyDown(kShiftKey).Wait(30);
    return *this;
}

DrawingSession& DrawingSession::ShiftUp() {
    journal_.KeyUp(kShiftKey).Wait(30);
    return *this;
}

DrawingSession& DrawingSession::Undo() {
    journal_.MenuCommand(kMenuEdit, 1).Empty().Wait(30);
    return *this;
}

DrawingSession& DrawingSession::Redo() {
    journal_.MenuCommand(kMenuEdit, 2).Empty().Wait(30);
    return *this;
}

DrawingSession& DrawingSession::SaveAs() {
    journal_.MenuCommand(kMenuFile, kMenuFileSaveAs).Empty().Wait(30);
    return *this;
}

DrawingSession& DrawingSession::Escape() {
    journal_.Escape().Wait(30);
    return *this;
}

DrawingSession& DrawingSession::Wait(int32_t ms) {
    journal_.Wait(ms);
    return *this;
}

// A dialog is addressed by its negated number: dialog 1 is window -1. session_DialogJournalNumber
// gives such numbers. The records are added at once, in the dialog's client coordinates, and later
// steps go to the drawing window again.
DrawingSession& DrawingSession::InDialog(int32_t number,
                                         const std::function<void(JournalBuilder&)>& records) {
    journal_.Window(-number);
    records(journal_);
    journal_.Window(window_).Wait(30);
    return *this;
}

// Ties the action to the number of events recorded so far. After five events it is stored with 5,
// and Run calls it once five have been counted. The action runs during play, so whatever it
// captures by reference must live until then.
DrawingSession& DrawingSession::Do(std::function<void()> action) {
    actions_.emplace_back(journal_.Events().size(), std::move(action));
    return *this;
}

// Puts itself in front of the input services in force and keeps them for forwarding and for the
// destructor. Nested objects must end in reverse order, or a destructor would put back the wrong
// services.
CurveSnap::CurveSnap() : base_(&input_Services()) {
    input_SetServices(this);
}

CurveSnap::~CurveSnap() {
    input_SetServices(base_);
}

// The curve and its owner are not copied, so both must outlive their use here. With a null owner
// the curve itself is reported as the snapped entity.
void CurveSnap::Add(CurveClass* curve, EntData* owner) {
    curves_.emplace_back(curve, owner);
}

// The base services track first, so their snap stands unless a curve's nearest point falls within
// the aperture. Of several such curves the one closest to the pointer wins: with distances 0.2 and
// 0.1 the second replaces the first. At equal distances the curve added earlier stays.
void CurveSnap::Track(int16_t h, int16_t v, int16_t button, uint8_t key) {
    base_->Track(h, v, button, key);
    if (gSCData == nullptr || gCurView == nullptr)
        return;
    const Pt3D pointer = input_PointerToModel(h, v);
    double best = 1e300;
    for (const auto& [curve, owner] : curves_) {
        Pt3D foot;
        curve->ClosestPoint(0, pointer, &foot, nullptr, nullptr);
        if (gSCData->InAperture(h, v, foot) == 0)
            continue;
        const double d = Pt3D_Distance(foot, pointer);
        if (d >= best)
            continue;
        best = d;
        gSCData->snap.kind = SNAP_ON_CURVE;
        gSCData->snap.point = foot;
        gSCData->snapCurve = curve;
        gSCData->snapEntity = owner != nullptr ? owner : curve;
    }
}

void DrawingSessionTest::SetUp() {
    ProgramSessionFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the view is used.
    if (HasFatalFailure())
        return;
    ASSERT_NE(gCurView, nullptr);
    // A session's click on a face or where curves meet takes the candidate
    // under the pointer without asking, as with the user's "AmbPopup" off: the
    // sessions are about the tools, not the pick object chooser.
    if (gPrefsMgr != nullptr && gPrefsMgr->select != nullptr)
        gPrefsMgr->select->AmbPopup = 0;
    session_LookFrom(Pt3D(0, 0, 100), Pt3D(0, 1, 0));
    // Works on a copy of the services, so the others stay as the program set them. The replaced
    // dialog answers without showing anything and names the files session-1.tx, session-2.tx and
    // so on; savedPath_ holds the latest name chosen.
    DocServices doc = DOC_Services();
    doc.saveDialog = [this](const std::string&, short, FileSpec* chosen) {
        if (chosen == nullptr)
            return false;
        chosen->SetFolderAndName(dir_.path().string(), "session-" + std::to_string(++saves_) + ".tx");
        savedPath_ = chosen->FullPath();
        return true;
    };
    DOC_SetServices(doc);
}

void DrawingSessionTest::TearDown() {
    // Cleared before the base tears the program down, so that no callback runs into it.
    script_.observe = nullptr;
    ProgramSessionFixture::TearDown();
}

// Plays the journal and runs the session's actions between its events. The observer counts its
// calls: an action stored with 0 runs at the first call, one stored with 5 at the sixth. Actions
// stored with the same number run in the order they were added.
bool DrawingSessionTest::Run(const DrawingSession& session) {
    const auto& actions = session.Actions();
    size_t read = 0, next = 0;
    script_.observe = [&] {
        while (next < actions.size() && actions[next].first <= read)
            actions[next++].second();
        ++read;
    };
    const bool ran = Play(session.Journal());
    // The observer refers to local variables of this function, so it must be gone before the
    // return.
    script_.observe = nullptr;
    // Runs the actions the observer did not reach: those added after the last event, and those
    // left over when play ends early.
    while (next < actions.size())
        actions[next++].second();
    return ran;
}

// An empty list can mean that nothing was saved, that the file could not be read or that it holds
// no live entity.
std::vector<EntityRow> DrawingSessionTest::Saved() const {
    if (savedPath_.empty())
        return {};
    return session_ReadDocument(savedPath_);
}

std::vector<std::string> DrawingSessionTest::UndoNames() const {
    std::vector<std::string> names;
    if (const UndoList* history = undo_GetCurrent())
        for (int16_t i = 0; i < history->CountUndo(); ++i)
            names.push_back(history->UndoCmdAt(i)->Name());
    return names;
}

}  // namespace torvex::test
