// The Cross Hatch window as its user meets it (Qt offscreen), over the
// shipped pattern library: the title and the button follow the selection; a
// selected hatch shows its pattern and scale; mixed scales leave the field
// empty and Apply refuses it; a rotation out of range is refused with the
// field selected; with nothing selected Apply sets only the current pattern,
// which the next Hatch command uses; the preview draws the pattern; without
// a library every control is off.
#include <QImage>
#include <QtTest/QTest>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/dialogs/drafting/crosshatch_dialog.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Plays a user at the Cross Hatch window and checks what reaches the window, the hatches, the
// current pattern and the undo list. The fixture lends the program its own model, undo list and
// message port through globals, and puts texts and pattern library in a temporary folder. Open()
// makes sure of a current pattern and shows the window; Select() adds an entity to the model,
// selects it and refreshes the window. A test then types, pushes Apply, and reads refusals from
// messages_, results from Hatches() and undo steps from history_. TearDown() resets the globals
// before the members they point to are destroyed.
class Messages : public MessagePort {
  public:
    // Answers at once with 1, so a refusal never blocks the test. Only the text is kept; tests
    // count the entries to see how many refusals there were.
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

class CrossHatchWindow : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // The text table is dropped before the files are written and loaded after, so the texts
        // the tests compare with come from the temporary share folder.
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DIR "/data");
        ASSERT_EQ(IString_Init(), 1);
        // The folder must exist first, as copy_file does not create it. Working on a copy lets a
        // test remove the library without touching the source data.
        std::filesystem::create_directories(dir_.file("share") + "/Environ");
        std::filesystem::copy_file(TORVEX_SOURCE_DIR "/data/Environ/XHatch.ini",
                                   dir_.file("share") + "/Environ/XHatch.ini");
        // The library and the current pattern are globals that outlive a test. Both are emptied so
        // that Open() starts from this test's copy of the library and not from what an earlier
        // test left.
        gHatchLibrary.Clear();
        gCurHatchPattern = HatchDef();
        ModelList = &model_;
        undo_SetCurrent(&history_);
        selection_Create();
        message_SetPort(&messages_);
    }
    void TearDown() override {
        // The window goes first, while the message port, selection and undo list still exist. The
        // selection goes before model_.Reset(), because it refers to entities of that list.
        CrossHatch_Delete();
        message_SetPort(nullptr);
        selection_Delete();
        undo_SetCurrent(nullptr);
        model_.Reset();
        ModelList = nullptr;
        gHatchLibrary.Clear();
        gCurHatchPattern = HatchDef();
        DialogUserFixture::TearDown();
    }
    // Pen > Crosshatch: the current pattern made sure of, the window shown.
    kelCrossHatchDlgC& Open() {
        HatchLib_EnsureCurrentPattern();
        CrossHatch_Show();
        EXPECT_NE(CrossHatch_Window(), nullptr);
        return *CrossHatch_Window();
    }
    template <class T>
    T* Select(T* entity) {
        // The model list is an owning one, so a caller passes a freshly made entity and does not
        // delete it. The refresh at the end is what makes the window look at the new selection.
        entity->Flags().shown = 1;
        model_.Append(entity);
        gSelect->Select(entity, false, 1, false);
        CrossHatch_Refresh();
        return entity;
    }
    HatchClass* SelectHatch(const char* name, double scale) {
        // The definition holds only a name, a scale and one default layer. The window has to find
        // the rest in the library by name: "ansi32" shows up there as "Steel", in group "General"
        // of standard "ANSI".
        HatchDef def;
        def.name = name;
        def.scale = scale;
        def.layers.push_back(HLayer());
        return Select(new HatchClass(&def));
    }
    void SelectSquare() {
        const Pt3D c[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        // The index wraps round, so the lines run 0-1, 1-2, 2-3 and 3-0 and close a square of side
        // 2 that the Hatch command can fill.
        for (int i = 0; i < 4; ++i)
            Select(new LineClass(&c[i], &c[(i + 1) % 4]));
    }
    std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity()->Type() == ENT_HATCH && e->GetEntity()->Flags().DeleteState() == ENT_LIVE)
                out.push_back(static_cast<HatchClass*>(e->GetEntity()));
        return out;
    }
    static std::string Title(kelDialog& d) {
        char text[128] = {};
        d.GetText(text, sizeof text);
        return text;
    }
    static std::string Item(kelDialog& d, int32_t id) {
        char text[128] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    static std::string Chosen(kelDialog& d, int32_t id) {
        char text[128] = {};
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        int32_t index = -1;
        // A missing list and a list with nothing chosen both give an empty text, so a comparison
        // with a pattern name fails in either case.
        if (list == nullptr || !list->GetCurSel(&index, text, sizeof text))
            return "";
        return text;
    }

    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    Messages messages_;
};

TEST_F(CrossHatchWindow, TitleButtonAndFieldsFollowTheSelection) {
    kelCrossHatchDlgC& w = Open();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(Title(w), IString_Text(XHATCH_STR_TITLE));
    EXPECT_EQ(Item(w, XHATCH_APPLY), IString_Text(XHATCH_STR_SET_CURRENT));
    EXPECT_EQ(w.WorkingPattern().name, HATCH_CURRENT_PATTERN);
    EXPECT_EQ(Chosen(w, XHATCH_PATTERNS), "Iron");
    EXPECT_TRUE(Enabled(w, XHATCH_APPLY));

    // One hatch of another standard's pattern: the three lists follow it.
    SelectHatch("ansi32", 1.5);
    EXPECT_FALSE(w.NothingSelected());
    EXPECT_EQ(Title(w), IString_Text(XHATCH_STR_TITLE_SELECTION));
    EXPECT_EQ(Item(w, XHATCH_APPLY), IString_Text(XHATCH_STR_APPLY));
    EXPECT_EQ(Chosen(w, XHATCH_STANDARDS), "ANSI");
    EXPECT_EQ(Chosen(w, XHATCH_GROUPS), "General");
    EXPECT_EQ(Chosen(w, XHATCH_PATTERNS), "Steel");
    EXPECT_DOUBLE_EQ(std::stod(Item(w, XHATCH_SCALE)), 1.5);

    // A second hatch of another scale: the scale is mixed, Apply refuses it.
    SelectHatch("ANSI32", 3.0);
    // The scales 1.5 and 3.0 have no common value to show. The pattern is still common to both
    // hatches, and the working name keeps the spelling of the first.
    EXPECT_EQ(Item(w, XHATCH_SCALE), "");
    EXPECT_EQ(w.WorkingPattern().name, "ansi32") << "names differing in case are one pattern";
    Push(w, XHATCH_APPLY);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0], IString_Text(XHATCH_STR_SCALE_NOT_NUMBER));
    EXPECT_EQ(history_.CountUndo(), 0);

    // A scale typed: both hatches take the pattern in one step.
    Type(w, XHATCH_SCALE, "2");
    Push(w, XHATCH_APPLY);
    // Still the one message from the refused Apply above, so this Apply raised none. The two
    // changed hatches share a single undo step.
    EXPECT_EQ(messages_.shown.size(), 1u);
    for (HatchClass* h : Hatches())
        EXPECT_DOUBLE_EQ(h->GetScale(true), 2.0);
    EXPECT_EQ(history_.CountUndo(), 1);

    // Deselected: back to the current pattern.
    gSelect->DeselectAll(false);
    CrossHatch_Refresh();
    EXPECT_TRUE(w.NothingSelected());
    EXPECT_EQ(Title(w), IString_Text(XHATCH_STR_TITLE));
    // The Apply above worked on selected hatches and left the current pattern alone, so its name
    // is the starting one again.
    EXPECT_EQ(w.WorkingPattern().name, HATCH_CURRENT_PATTERN);
}

TEST_F(CrossHatchWindow, FieldsThatDoNotReadAreRefusedOnApplyWithTheFieldSelected) {
    struct Case {
        int32_t field;
        const char* typed;
        uint32_t text;
    };
    // The order of the cases matters. Nothing here restores a field between them, so the rotation
    // still reads "abc" when the scale cases run; they get the scale message because Apply reports
    // the scale before the rotation.
    const Case cases[] = {
        {XHATCH_ROTATION, "200", XHATCH_STR_ROTATION_RANGE},
        {XHATCH_ROTATION, "abc", XHATCH_STR_ROTATION_NOT_NUMBER},
        {XHATCH_SCALE, "0.00001", XHATCH_STR_SCALE_TOO_SMALL},
        {XHATCH_SCALE, "x", XHATCH_STR_SCALE_NOT_NUMBER},
    };
    kelCrossHatchDlgC& w = Open();
    SelectSquare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.shown.clear();
        Type(w, c.field, c.typed);
        // What was typed last did not read: the working values keep the last
        // that did (a prefix of it, perhaps), always in range.
        EXPECT_LE(std::fabs(w.WorkingPattern().rotation), 180.0);
        EXPECT_GE(w.WorkingPattern().scale, XHATCH_MIN_SCALE);
        Push(w, XHATCH_APPLY);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], IString_Text(c.text));
        // Both start at -1, which no valid selection gives. The whole text must be selected, from
        // 0 to its length: 0 to 7 for "0.00001".
        int32_t start = -1, end = -1;
        auto* edit = dynamic_cast<kelEditControl*>(w.FindControl(c.field));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->GetSel(&start, &end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int32_t>(std::strlen(c.typed)));
        EXPECT_TRUE(Hatches().empty());
        EXPECT_EQ(history_.CountUndo(), 0);
    }
}

TEST_F(CrossHatchWindow, WithNothingSelectedApplySetsTheCurrentPatternTheHatchCommandUses) {
    kelCrossHatchDlgC& w = Open();
    auto* patterns = dynamic_cast<kelListControl*>(w.FindControl(XHATCH_PATTERNS));
    ASSERT_NE(patterns, nullptr);
    // The list shows "Bronze" while the pattern is named "ISOBronze". The test moves the list
    // itself and then calls the handler that carries the choice into the working pattern.
    ASSERT_TRUE(patterns->SelectString("Bronze"));
    w.OnPatternChanged(false);
    EXPECT_EQ(w.WorkingPattern().name, "ISOBronze");
    Type(w, XHATCH_SCALE, "2");
    Type(w, XHATCH_ROTATION, "30");
    Push(w, XHATCH_APPLY);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(gCurHatchPattern.name, "ISOBronze");
    EXPECT_DOUBLE_EQ(gCurHatchPattern.scale, 2.0);
    EXPECT_DOUBLE_EQ(gCurHatchPattern.rotation, 30.0);
    // Setting the current pattern adds no entity and is no undoable step.
    EXPECT_EQ(model_.GetHead(), nullptr);
    EXPECT_EQ(history_.CountUndo(), 0);

    SelectSquare();
    EXPECT_EQ(CrossHatch_Command(CROSSHATCH_HATCH_SELECTION, 0), 1);
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_EQ(Hatches()[0]->Definition().name, "ISOBronze");
    EXPECT_DOUBLE_EQ(Hatches()[0]->GetScale(true), 2.0);
    EXPECT_DOUBLE_EQ(Hatches()[0]->GetRotation(), 30.0);
}

TEST_F(CrossHatchWindow, ThePreviewDrawsThePatternInsideItsFrame) {
    kelCrossHatchDlgC& w = Open();
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    Win2dImageDC dc(&image);
    // The image takes the place of the current drawing context only while the preview is drawn.
    // The former one is put back before `dc` goes out of scope, or the global would point at a
    // dead object.
    Win2dDC* before = win2d_SetCurrentDC(&dc);
    w.DrawPreview();
    win2d_SetCurrentDC(before);
    const kelRect& r = w.PreviewRect();
    // The background colour is read from the frame's corner, so the count does not depend on which
    // colour the preview uses. It does need that corner to be free of hatch lines.
    const QColor background(image.pixelColor(r.left, r.top));
    int drawn = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            drawn += image.pixelColor(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, 50) << "hatch lines inside the preview";
    EXPECT_EQ(image.pixelColor(r.right + 3, r.top), QColor(Qt::white)) << "nothing outside it";

    // Every segment lies inside the rectangle, whatever the rotation.
    HatchDef turned = w.WorkingPattern();
    turned.rotation = 30;
    const std::vector<kelPoint> segments = CrossHatch_PreviewSegments(turned, r);
    ASSERT_FALSE(segments.empty());
    // A rectangle is convex, so a segment lies inside when both its ends do, and checking the
    // points is enough. The margin of 1 allows for rounding to whole pixels.
    for (const kelPoint& p : segments) {
        EXPECT_GE(p.x, r.left - 1);
        EXPECT_LE(p.x, r.right + 1);
        EXPECT_GE(p.y, r.top - 1);
        EXPECT_LE(p.y, r.bottom + 1);
    }
}

TEST_F(CrossHatchWindow, WithoutALibraryEveryControlIsOff) {
    // This must come before Open(): SetUp() emptied the library in memory, and with the file gone
    // there is nothing to fill it from.
    std::filesystem::remove(dir_.file("share") + "/Environ/XHatch.ini");
    kelCrossHatchDlgC& w = Open();
    EXPECT_EQ(Title(w), IString_Text(XHATCH_STR_TITLE_NO_LIBRARY));
    for (int32_t id : {XHATCH_STANDARDS, XHATCH_PATTERNS, XHATCH_SCALE, XHATCH_APPLY})
        EXPECT_FALSE(Enabled(w, id)) << id;
}

}  // namespace
}  // namespace torvex::test
