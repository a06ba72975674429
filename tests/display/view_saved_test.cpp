// Choosing, deleting and saving views: selection by code and by name, deleting
// named views by identity, the drawing-view context, and the views section in
// both encodings with its collisions, refused records and damaged counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "tests/display/view_fixture.h"

namespace {

using torvex::test::ViewFixture;

class SavedViews : public ViewFixture {};

TEST_F(SavedViews, SelectingByCode) {
    view_RedefineStandardViews(0);
    ViewClass* top = view_FindViewBySubtype(3);
    ViewClass* named = AddView(20, "top");  // same name as a standard view but for case
    AddView(20, "Second");
    view_SelectViewByCode(5);
    EXPECT_EQ(gWindowView, top);
    view_SelectViewByCode(10);
    EXPECT_EQ(gWindowView->IsSubType(), 8);
    const int redraws = host_.redraws;
    const int palettes = host_.palettes;
    view_SelectViewByCode(16);  // nothing to show: only redrawn
    EXPECT_EQ(gWindowView->IsSubType(), 8);
    EXPECT_EQ(host_.redraws, redraws + 1);
    EXPECT_EQ(host_.palettes, palettes + 1);
    // Named view 1 is that view itself, not the first view of its name.
    view_SelectViewByCode(-1);
    EXPECT_EQ(gWindowView, named);
    view_SelectViewByCode(-3);  // beyond the named views
    EXPECT_EQ(gWindowView, named);
}

TEST_F(SavedViews, SelectingByName) {
    ViewClass* hidden = AddView(20, "Detail");
    hidden->Flags().shown = 0;
    ViewClass* detail = AddView(20, "DETAIL");
    const std::string longA = std::string(200, 'a') + "x";
    const std::string longB = std::string(200, 'a') + "y";
    ViewClass* longView = AddView(20, longA.c_str());
    EXPECT_EQ(view_SelectViewByName("detail", 0), 1);
    EXPECT_EQ(gWindowView, detail);  // only live views are chosen
    EXPECT_EQ(host_.stores, 0);
    EXPECT_EQ(view_SelectViewByName(longB.c_str(), 1), 1);  // 200 characters decide
    EXPECT_EQ(gWindowView, longView);
    EXPECT_EQ(host_.stores, 1);
    EXPECT_EQ(view_SelectViewByName("nothing", 1), 0);
    EXPECT_EQ(view_SelectViewByName(nullptr, 1), 0);
    EXPECT_EQ(gWindowView, longView);
}

TEST_F(SavedViews, DeletingNamedViewsByIdentity) {
    AddView(20, "One");
    ViewClass* two = AddView(20, "Two");
    ViewClass* three = AddView(20, "Three");
    view_DeleteNamedView(2);
    EXPECT_EQ(views_.Count(), 2);
    EXPECT_EQ(view_NamedViewAt(2), three);
    EXPECT_EQ(host_.MenuTexts(140), (std::vector<std::string>{"first", "One", "Three"}));
    EXPECT_EQ(host_.changedMarks, 1);
    (void)two;

    // The view the window shows is kept, with a message; a view that only
    // shares its name is deleted.
    ViewClass* shown = AddView(20, "Same", true);
    AddView(20, "Same");
    view_DeleteNamedView(3);
    EXPECT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(view_NamedViewAt(3), shown);
    view_DeleteNamedView(4);
    EXPECT_EQ(view_CountNamedViews(), 3);
    EXPECT_EQ(gWindowView, shown);
    view_DeleteNamedView(9);  // no such view
    EXPECT_EQ(view_CountNamedViews(), 3);
}

class SheetHost : public torvex::test::FakeViewHost {
  public:
    EntData* drawingView = nullptr;
    ViewClass* own = nullptr;
    int deactivated = 0;
    ViewClass* DrawingViewOwnView(EntData* d) const override { return d == drawingView ? own : nullptr; }
    EntData* FindDrawingView(int32_t id) const override {
        return drawingView != nullptr && drawingView->GetId() == id ? drawingView : nullptr;
    }
    void DeactivateDrawingView(EntData*) override { ++deactivated; }
};

TEST_F(SavedViews, DrawingViewContext) {
    SheetHost host;
    view_SetHost(&host);
    EntData drawingView;
    ViewClass own;
    own.Data().drawingViewFlag = 1;
    host.drawingView = &drawingView;
    host.own = &own;
    ViewClass* model = AddView(3, "Top", true);

    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_ENTER), 0);  // none active
    globals->ActiveDrawingView = &drawingView;
    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_ENTER), 1);
    EXPECT_EQ(gCurView, &own);
    EXPECT_EQ(gWindowView, model);
    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_MODEL), 1);
    EXPECT_EQ(gCurView, model);
    view_DrawingViewContext(VIEW_CONTEXT_ENTER);

    // Suspend and resume bring back the drawing view that was active.
    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_SUSPEND), 1);
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    EXPECT_EQ(gCurView, model);
    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_RESUME), 1);
    EXPECT_EQ(globals->ActiveDrawingView, &drawingView);
    EXPECT_EQ(gCurView, &own);
    view_DrawingViewContext(VIEW_CONTEXT_SUSPEND);
    view_ClearSavedDrawingView();
    view_DrawingViewContext(VIEW_CONTEXT_RESUME);
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);

    globals->ActiveDrawingView = &drawingView;
    EXPECT_EQ(view_DrawingViewContext(VIEW_CONTEXT_DEACTIVATE), 1);
    EXPECT_EQ(host.deactivated, 1);
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    EXPECT_EQ(gCurView, model);
    view_SetHost(&host_);
}

// Writes the section with `write` (default: the list's), reads it back with apply.
int16_t RoundTrip(signed char mode, int16_t apply, const std::function<void(FILE*)>& write,
                  const std::function<void()>& between = {}) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("views.dat");
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    write(out);
    EXPECT_TRUE(FIO_Close(out, mode));
    if (between)
        between();
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    const int16_t result = view_ReadViews(in, mode, apply);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);
    return result;
}

TEST_F(SavedViews, SectionRoundTrips) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (int generation : {10, 6}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " generation " << generation);
            views_.Clear(1);
            view_RedefineStandardViews(0);
            ViewClass* a = AddView(20, "North");
            a->SetEyeAndTarget(Pt3D(0, -50, 20), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
            AddView(20, "Gone")->Flags().deleteState = ENT_DELETED;
            AddView(20, "South");
            ViewClass* window = AddView(20, "East", true);
            window->SetViewWindow(-30, -30, 0, 30, 30, 0);
            EXPECT_EQ(view_CountNamedViews(), 3);
            int16_t count = 0;
            const int16_t result = RoundTrip(
                mode, 1, [&](FILE* s) { EXPECT_TRUE(view_WriteViews(s, mode, generation)); },
                [&]() {
                    // A new document: its own standard views, a window on Top.
                    view_SetViews(nullptr, nullptr);
                    views_.Clear(1);
                    view_RedefineStandardViews(0);
                    view_ApplyView(VIEW_APPLY_SUBTYPE, 3, "");
                    count = static_cast<int16_t>(views_.Count());
                });
            EXPECT_EQ(result, VIEW_READ_OK);
            EXPECT_EQ(views_.Count(), count + 3);
            ViewClass* north = view_FindViewByName("North");
            ASSERT_NE(north, nullptr);
            EXPECT_EQ(north->IsSubType(), 20);
            EXPECT_NEAR(north->Data().eye.y, -50, 1e-4);
            EXPECT_EQ(view_FindViewByName("Gone"), nullptr);
            // The window shows the listed view of the window view's name and its window.
            ASSERT_NE(gWindowView, nullptr);
            EXPECT_STREQ(gWindowView->GetViewName(), "East");
            EXPECT_NEAR(gWindowView->Data().viewMin.x, -30, 1e-9);
            EXPECT_NEAR(gWindowView->Data().viewMax.x, 30, 1e-9);
        }
    }
}

TEST_F(SavedViews, CollisionsAndRefusedRecordsAreDropped) {
    view_RedefineStandardViews(0);
    ViewClass* top = view_FindViewBySubtype(3);
    view_SetCurrent(top);
    // Only the window view: the count 1 and its record.
    const int32_t before = views_.Count();
    EXPECT_EQ(RoundTrip(FIO_MODE_BINARY_DOC, 1, [](FILE* s) { view_WriteViews(s, FIO_MODE_BINARY_DOC, 10); }),
              VIEW_READ_OK);
    EXPECT_EQ(views_.Count(), before);

    // Named views called like a standard view, or like one read before, and a
    // record of another version are dropped; reading stays aligned.
    ViewClass same;
    same.SetViewName("Front");
    same.SetSubType(20);
    ViewClass first;
    first.SetViewName("Twice");
    first.SetSubType(20);
    ViewClass second;
    second.SetViewName("Twice");
    second.SetSubType(20);
    second.Data().xScale = 99;
    ViewClass window;
    window.SetViewName("Twice");
    window.Data().viewMin = Pt3D(1, 1, 0);
    window.Data().viewMax = Pt3D(2, 2, 0);
    const int32_t count = views_.Count();
    EXPECT_EQ(RoundTrip(FIO_MODE_TEXT_DOC, 0,
                        [&](FILE* s) {
                            const signed char m = FIO_MODE_TEXT_DOC;
                            FIO_WriteShort(s, m, 5);
                            same.Write(s, m, 10);
                            first.Write(s, m, 10);
                            // a record of another version
                            WriteBinaryHeader(s, m, &second, 10);
                            const long start = FIO_BeginBlock(s, m);
                            FIO_WriteShort(s, m, 2);
                            FIO_WriteDouble(s, m, 1);
                            FIO_EndBlock(s, m, start);
                            second.Write(s, m, 10);
                            window.Write(s, m, 10);
                        }),
              VIEW_READ_OK);
    EXPECT_EQ(views_.Count(), count + 1);
    ViewClass* twice = view_FindViewByName("Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_NE(twice->Data().xScale, 99);  // the first of the two
    // Apply 0 (an import into the open document): the window keeps its view and window.
    EXPECT_EQ(gWindowView, top);
    EXPECT_NE(gWindowView->Data().viewMin.x, 1);
}

// The render modes the host shows and is given.
class ModeHost : public torvex::test::FakeViewHost {
  public:
    int mode = 1;
    std::vector<int> taken;
    int StaticMode() const override { return mode; }
    void SetStaticMode(int m) override { taken.push_back(m); }
};

// The window's render mode goes with the document: the window view's record
// carries the mode the window shows, with its copy, and opening the document
// shows the window in it again. A mode no record carries (the analysis pass),
// a record without one (older documents: 1 and 0) and an import into the
// open document leave the mode alone.
TEST_F(SavedViews, TheWindowsRenderModeGoesWithItsRecord) {
    ModeHost host;
    view_SetHost(&host);
    struct Case {
        const char* what;
        int shown;     // the mode the window shows while it is saved
        bool written;  // the record is view_WriteViews's (else a record without a mode)
        int16_t apply;
        std::vector<int> taken;
    };
    const Case cases[] = {
        {"hidden lines", 7, true, 1, {7}},    {"smooth shaded", 5, true, 1, {5}},
        {"wireframe", 1, true, 1, {1}},       {"the analysis pass", 9, true, 1, {}},
        {"an older record", 7, false, 1, {}}, {"an import", 7, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        views_.Clear(1);
        view_RedefineStandardViews(0);
        view_ApplyView(VIEW_APPLY_SUBTYPE, 3, "");
        host.mode = c.shown;
        host.taken.clear();
        const signed char mode = FIO_MODE_BINARY_DOC;
        EXPECT_EQ(RoundTrip(mode, c.apply,
                            [&](FILE* s) {
                                if (c.written) {
                                    EXPECT_TRUE(view_WriteViews(s, mode, 10));
                                    return;
                                }
                                ViewClass older;
                                older.SetViewName(gWindowView->GetViewName());
                                FIO_WriteShort(s, mode, 1);
                                older.Write(s, mode, 10);
                            }),
                  VIEW_READ_OK);
        EXPECT_EQ(host.taken, c.taken);
        if (!c.taken.empty()) {
            ASSERT_NE(gWindowView, nullptr);
            EXPECT_EQ(gWindowView->Data().displayMode, c.taken[0]);
            EXPECT_EQ(gWindowView->Data().displayModeCopy, c.taken[0]);
        }
    }
    view_SetHost(&host_);
}

TEST_F(SavedViews, DamagedCountsFailWithoutTakingAnything) {
    view_RedefineStandardViews(0);
    const int32_t count = views_.Count();
    for (int16_t bad : {int16_t(-1), int16_t(10001)}) {
        torvex::test::TempDir dir;
        const std::string path = dir.file("bad.dat");
        FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
        FIO_WriteShort(out, FIO_MODE_BINARY, bad);
        FIO_Close(out, FIO_MODE_BINARY);
        FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
        ViewSectionRead read;
        EXPECT_EQ(view_ParseViews(in, FIO_MODE_BINARY, &read), VIEW_READ_FAILED) << bad;
        EXPECT_FALSE(read.error.empty());
        FIO_Close(in, FIO_MODE_BINARY);
    }
    // A record cut short fails the read; the list is untouched.
    torvex::test::TempDir dir;
    const std::string path = dir.file("cut.dat");
    ViewClass named;
    named.SetSubType(20);
    named.SetViewName("Cut");
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    FIO_WriteShort(out, FIO_MODE_BINARY, 2);
    named.Write(out, FIO_MODE_BINARY, 10);
    FIO_Close(out, FIO_MODE_BINARY);
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    EXPECT_EQ(view_ReadViews(in, FIO_MODE_BINARY, 1), VIEW_READ_FAILED);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_EQ(views_.Count(), count);
    EXPECT_EQ(view_ReadViews(stdin, FIO_MODE_PLAIN, 1), VIEW_READ_REFUSED);
}

TEST_F(SavedViews, NamesFreeAndCounted) {
    AddView(20, "Kept")->Flags().shown = 0;  // hidden views keep their names
    AddView(20, "Dropped")->Flags().deleteState = ENT_DELETED;
    EXPECT_EQ(view_NameIsFree("Kept"), 0);
    EXPECT_EQ(view_NameIsFree("kept"), 1);  // case counts
    EXPECT_EQ(view_NameIsFree("Dropped"), 1);
    EXPECT_EQ(view_CountNamedViews(), 0);

    host_.propertiesAnswer = 0;
    AddView(3, "Top", true);
    view_PropertiesOfCurrentView();
    EXPECT_EQ(host_.changedMarks, 0);
    host_.propertiesAnswer = 1;
    view_PropertiesOfCurrentView();
    EXPECT_EQ(host_.changedMarks, 1);
}

}  // namespace
