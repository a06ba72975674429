// The annotation pages of the Edit Object window in the program's wiring (Qt
// offscreen), on real dimensions of the model, driven as the user drives
// them: fields typed, boxes clicked, entries picked, Apply pressed. What a
// user relies on:
//   - each page takes only a selection wholly of its family (a dimension
//     with a balloon shows neither page);
//   - one value per field, blank, no entry or the third state where the
//     objects differ; only what the user changed is written, to every
//     object; the text of one dimension only, a case-only change included;
//   - units: the document's unit first, then codes 1 to 6; a code outside
//     shows no entry and is written only after a pick;
//   - inside a drawing view the lengths show scaled and are stored unscaled,
//     the tolerances never scaled; the tolerance text size in percent;
//   - words typed into a number field beep and write nothing of that field,
//     while the rest of the Apply goes on; one Apply is one undo step.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_dimmarks.h"
#include "modeling/dialogs/properties/entedit_entdata.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_sheet.h"
#include "modeling/dialogs/properties/entedit_text.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/dimensions/dimtool_gdt.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

class AnnotationPages : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShowWithFourDecimals();
    }

    static std::vector<int32_t> KindPages() {
        std::vector<int32_t> ids;
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->IsKindPage() && page->HasObjects())
                ids.push_back(page->GetPageId());
        return ids;
    }
    template <class Page>
    static Page* PageOf(int32_t pageId) {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->GetPageId() == pageId)
                return dynamic_cast<Page*>(page);
        return nullptr;
    }
    static kelControl* Control(int32_t id) { return Window()->FindControl(id); }
    static std::string Shown(int32_t id) {
        char text[300] = {};
        Control(id)->GetText(text, sizeof text);
        return text;
    }
    static bool Enabled(int32_t id) { return IsWindowEnabled(Control(id)->GetHwnd()) != 0; }
    // Text set into a text field as the page reads it.
    static void Put(int32_t id, const char* text) { Control(id)->SetText(text); }
    // Text typed into a numeric field as the user types it.
    static void Type(int32_t id, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(qwin_Widget(Control(id)->GetHwnd()));
        ASSERT_NE(line, nullptr);
        SetFocus(Control(id)->GetHwnd());
        Drain();
        line->selectAll();
        QTest::keyClicks(line, text);
        Drain();
    }
    static void Drain() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    }
    // A click on a box as the user clicks it: the box turns, then the page hears.
    static void Click(kelEntEditCtlPage* page, kelCheckBtnControl* box, int16_t to) {
        box->SetCheck(to);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        page->HandleEvent(box->GetId(), &clicked);
    }
    static void Apply() {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(Window(), ENTEDIT_APPLY, &pushed);
    }

    // A horizontal dimension between two points, placed above them.
    DimenClass* AddDimension(double x, uint8_t kind = DIM_KIND_HORIZONTAL) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Style.PlaneNormal = Pt3D(0, 0, 1);
        const Pt3D pts[3] = {Pt3D(x, 0, 0), Pt3D(x + 2, 0, 0), Pt3D(x + 1, 1, 0)};
        d->AssignPts(pts, 3);
        if (kind != DIM_KIND_HORIZONTAL)
            d->SetPiece(0, "A");
        d->Update();
        EXPECT_TRUE(ModelList->Append(d));
        return d;
    }

    // A balloon of the kind with its texts, its leader from (x, 0) to (x + 1, 1).
    DimenClass* AddBalloon(double x, uint8_t kind, const char* text, const char* second = nullptr) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Style.PlaneNormal = Pt3D(0, 0, 1);
        const Pt3D pts[3] = {Pt3D(x, 0, 0), Pt3D(x + 1, 1, 0), Pt3D(x + 1.5, 1, 0)};
        d->AssignPts(pts, 3);
        d->SetPiece(0, text);
        if (second != nullptr)
            d->SetPiece(1, second);
        d->Style.AutoText = 0;
        d->Update();
        EXPECT_TRUE(ModelList->Append(d));
        return d;
    }
    // A feature-control frame with its record.
    DimenClass* AddFrame(double x) {
        auto* d = new GDTDim(DefaultDimStyle);
        d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Style.PlaneNormal = Pt3D(0, 0, 1);
        const Pt3D pts[2] = {Pt3D(x, 0, 0), Pt3D(x + 1, 1, 0)};
        d->AssignPts(pts, 2);
        d->Update();
        EXPECT_TRUE(ModelList->Append(d));
        return d;
    }
    static void Pick(kelEntEditCtlPage* page, kelDropDownControl* list, int32_t index, int32_t id) {
        list->SetCurSel(index);
        kelEvent picked(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        page->HandleEvent(id, &picked);
    }
};

// The feature-control dialog as a script: confirms with a record of its own
// or cancels, and counts its calls.
class ScriptedFrameDialog : public GdtFrameDialogPort {
  public:
    bool EditNewFrame(GdtFrameRecord* record) override {
        ++calls;
        seenTolType = record->TolType;
        if (!confirm)
            return false;
        record->TolType = 5;
        record->SizeValue = 1.25;
        return true;
    }
    bool confirm = true;
    int calls = 0;
    int16_t seenTolType = 0;
};

// Scale 2 for every drawing view.
class ViewScaleTwo : public EntServices {
  public:
    double auxview_GetScale(const EntData*) const override { return 2.0; }
};

TEST_F(AnnotationPages, DimensionPageTakesOnlyOrdinaryDimensions) {
    DimenClass* a = AddDimension(0);
    DimenClass* b = AddDimension(5);
    DimenClass* balloon = AddDimension(10, 'T');
    DimenClass* mark = AddDimension(15, DIM_KIND_CENTER_MARK);
    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {"one dimension", {a}, {47}},
        {"two dimensions", {a, b}, {47}},
        {"a dimension and a balloon", {a, balloon}, {}},
        {"a balloon and a dimension", {balloon, a}, {}},
        {"a dimension and a centre mark", {a, mark}, {}},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        const std::vector<int32_t> pages = KindPages();
        EXPECT_EQ(std::count(pages.begin(), pages.end(), 47), std::count(c.pages.begin(), c.pages.end(), 47))
            << c.what;
        EXPECT_EQ(std::count(pages.begin(), pages.end(), 72), 0) << c.what;
    }
}

// The text of one dimension only; a case-only change is written, two
// dimensions never have their texts written.
TEST_F(AnnotationPages, DimensionTextIsEditedForOneDimensionOnly) {
    DimenClass* a = AddDimension(0);
    DimenClass* b = AddDimension(5);
    a->SetText("R#mm");
    b->SetText("S#");
    Select({a, b});
    EXPECT_FALSE(Enabled(DIMPAGE_TEXT));
    EXPECT_EQ(Shown(DIMPAGE_TEXT), "");
    Type(DIMPAGE_UPPER_TOLERANCE, "0.25");
    Apply();
    EXPECT_EQ(a->GetText(), "R#mm");
    EXPECT_EQ(b->GetText(), "S#") << "the texts of several dimensions are never written";
    EXPECT_DOUBLE_EQ(a->GetUpperTolerance(), UNIT_FromDisplay(0.25, -1));
    EXPECT_DOUBLE_EQ(b->GetUpperTolerance(), UNIT_FromDisplay(0.25, -1));

    Select({a});
    ASSERT_TRUE(Enabled(DIMPAGE_TEXT));
    EXPECT_EQ(Shown(DIMPAGE_TEXT), "R#mm");
    const int16_t before = UndoCount();
    Put(DIMPAGE_TEXT, "R#mm");
    Apply();
    EXPECT_EQ(UndoCount(), before) << "the same text writes nothing";
    Put(DIMPAGE_TEXT, "r#MM");
    Apply();
    EXPECT_EQ(a->GetText(), "r#MM") << "a case-only change is written";
    EXPECT_EQ(UndoCount(), before + 1);
}

// Blank fields, units, switches and the tolerance text size.
TEST_F(AnnotationPages, DimensionValuesMergeAndOnlyChangesAreWritten) {
    DimenClass* a = AddDimension(0);
    DimenClass* b = AddDimension(5);
    a->SetExtensionGap(0.05);
    b->SetExtensionGap(0.08);
    a->SetDimLeadingZeros(1);
    b->SetDimLeadingZeros(0);
    a->SetTolTextSizePct(0.6);
    b->SetTolTextSizePct(0.6);
    Select({a, b});
    auto* page = PageOf<kelDimEditPage>(47);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(DIMPAGE_EXTENSION_GAP), "");
    EXPECT_EQ(Shown(DIMPAGE_TOL_TEXT_SIZE), "60.0");
    EXPECT_TRUE(page->Switch(DIMPAGE_DIM_LEADING)->IsIndeterminate());
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "nothing changed: nothing recorded";
    EXPECT_DOUBLE_EQ(a->GetExtensionGap(), 0.05);
    EXPECT_DOUBLE_EQ(b->GetExtensionGap(), 0.08);
    EXPECT_EQ(a->GetDimLeadingZeros(), 1) << "an untouched third state writes nothing";
    EXPECT_EQ(b->GetDimLeadingZeros(), 0);

    // A typed gap reaches both; 75 percent is stored as 0.75.
    Type(DIMPAGE_EXTENSION_GAP, QString::number(UNIT_ToDisplay(0.05, -1), 'g', 12));
    Type(DIMPAGE_TOL_TEXT_SIZE, "75");
    Apply();
    EXPECT_DOUBLE_EQ(a->GetExtensionGap(), 0.05);
    EXPECT_NEAR(b->GetExtensionGap(), 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(a->GetTolTextSizePct(), 0.75);
    EXPECT_DOUBLE_EQ(b->GetTolTextSizePct(), 0.75);
    EXPECT_EQ(UndoCount(), before + 1) << "one Apply, one undo step";

    // A click on the third state chooses a state, written to the one that differs.
    Select({a, b});
    kelCheckBtnControl* leading = page->Switch(DIMPAGE_DIM_LEADING);
    ASSERT_TRUE(leading->IsIndeterminate());
    Click(page, leading, -1);
    EXPECT_FALSE(leading->IsIndeterminate());
    Click(page, leading, 1);
    Apply();
    EXPECT_EQ(a->GetDimLeadingZeros(), 1);
    EXPECT_EQ(b->GetDimLeadingZeros(), 1);
}

TEST_F(AnnotationPages, DimensionUnitsListTheDocumentUnitFirst) {
    DimenClass* a = AddDimension(0);
    DimenClass* b = AddDimension(5);
    a->SetUnits(-1);
    b->SetUnits(3);
    Select({a});
    auto* page = PageOf<kelDimEditPage>(47);
    ASSERT_NE(page, nullptr);
    kelDropDownControl* units = page->Units();
    ASSERT_EQ(units->GetCount(), 7);
    for (int16_t code = 1; code <= 6; ++code) {
        char name[64] = {};
        units->GetItemText(code, name, sizeof name);
        EXPECT_EQ(std::string(name), UNIT_GetName(code, 1)) << code;
    }
    int32_t index = -2;
    units->GetCurSel(&index, nullptr, 0);
    EXPECT_EQ(index, 0) << "code -1 is the first entry";
    Select({b});
    units->GetCurSel(&index, nullptr, 0);
    EXPECT_EQ(index, 3);

    // Codes that differ show no entry and are written only after a pick.
    Select({a, b});
    EXPECT_FALSE(units->GetCurSel(&index, nullptr, 0));
    Type(DIMPAGE_UPPER_TOLERANCE, "0.5");
    Apply();
    EXPECT_EQ(a->GetUnits(false), -1);
    EXPECT_EQ(b->GetUnits(false), 3);
    Select({a, b});
    units->SetCurSel(0);
    Apply();
    EXPECT_EQ(a->GetUnits(false), -1);
    EXPECT_EQ(b->GetUnits(false), -1) << "the first entry writes the document's unit";

    // A code outside 1 to 6 shows no entry and is kept until a pick.
    b->SetUnits(9);
    Select({b});
    EXPECT_FALSE(units->GetCurSel(&index, nullptr, 0));
    Type(DIMPAGE_LOWER_TOLERANCE, "-0.5");
    Apply();
    EXPECT_EQ(b->GetUnits(false), 9);
    Select({b});
    units->SetCurSel(2);
    Apply();
    EXPECT_EQ(b->GetUnits(false), 2);
}

// Inside a drawing view at scale 2 the five lengths show doubled and are
// stored halved; the tolerances are neither.
TEST_F(AnnotationPages, DimensionLengthsFollowTheDrawingViewScale) {
    DimenClass* d = AddDimension(0);
    d->Style.TextOffset = 0.1;
    d->Style.UpperTolerance = 0.01;
    d->Flags().ownerViewId = 7;
    ViewScaleTwo services;
    EntServicesScope scope(&services);
    Select({d});
    EXPECT_NEAR(std::stod(Shown(DIMPAGE_TEXT_OFFSET)), UNIT_ToDisplay(0.2, -1), 1e-4);
    EXPECT_NEAR(std::stod(Shown(DIMPAGE_UPPER_TOLERANCE)), UNIT_ToDisplay(0.01, -1), 1e-4);
    Type(DIMPAGE_TEXT_OFFSET, QString::number(UNIT_ToDisplay(0.6, -1), 'g', 12));
    Type(DIMPAGE_UPPER_TOLERANCE, QString::number(UNIT_ToDisplay(0.02, -1), 'g', 12));
    Apply();
    EXPECT_NEAR(d->Style.TextOffset, 0.3, 1e-12) << "a typed length is divided by the view's scale";
    EXPECT_NEAR(d->Style.UpperTolerance, 0.02, 1e-12) << "a tolerance is stored as typed";
}

// Words typed as a tolerance beep and leave it; the other fields apply; one
// Undo takes the Apply back whole.
TEST_F(AnnotationPages, DimensionWordsAreRefusedAndTheRestApplies) {
    DimenClass* a = AddDimension(0);
    DimenClass* b = AddDimension(5);
    a->SetUpperTolerance(0.001);
    b->SetUpperTolerance(0.001);
    const double gapA = a->GetExtensionGap();
    Select({a, b});
    const int beeps = beeps_.beeps;
    const int16_t before = UndoCount();
    Type(DIMPAGE_UPPER_TOLERANCE, "plus a little");
    Type(DIMPAGE_LOWER_TOLERANCE, "-0.25");
    Apply();
    EXPECT_GT(beeps_.beeps, beeps);
    EXPECT_DOUBLE_EQ(a->GetUpperTolerance(), 0.001);
    EXPECT_DOUBLE_EQ(b->GetUpperTolerance(), 0.001);
    EXPECT_DOUBLE_EQ(a->GetLowerTolerance(), UNIT_FromDisplay(-0.25, -1));
    EXPECT_DOUBLE_EQ(b->GetLowerTolerance(), UNIT_FromDisplay(-0.25, -1));
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_DOUBLE_EQ(a->GetExtensionGap(), gapA);
}

// A leader typed below 0 on the dimension, balloon or GDT page is refused
// with a message under the dialog's title, and what was typed with it
// applies; 0 is a leader like any other.
TEST_F(AnnotationPages, ANegativeLeaderIsRefusedWithAMessage) {
    DimenClass* d = AddDimension(0);
    DimenClass* balloon = AddBalloon(4, 'T', "1");
    const double dimensionLeader = d->GetArrowLeader(0);
    const double balloonLeader = balloon->GetArrowLeader(1);
    Select({d});
    Boxes().clear();
    Type(DIMPAGE_ARROW_LEADER, "-1");
    Type(DIMPAGE_LOWER_TOLERANCE, "-0.25");
    Apply();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "A leader cannot be negative.");
    EXPECT_DOUBLE_EQ(d->GetArrowLeader(0), dimensionLeader);
    EXPECT_DOUBLE_EQ(d->GetLowerTolerance(), UNIT_FromDisplay(-0.25, -1));
    Select({balloon});
    Boxes().clear();
    Type(BALLOONPAGE_LEADER, "-0.5");
    Apply();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_DOUBLE_EQ(balloon->GetArrowLeader(1), balloonLeader);
    Boxes().clear();
    Type(BALLOONPAGE_LEADER, "0");
    Apply();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_DOUBLE_EQ(balloon->GetArrowLeader(1), 0.0);
}

// Balloons: the kind list, a leader note sized to its text, the second text
// of the split kinds, a pick that survives tab switches.
TEST_F(AnnotationPages, BalloonKindsSizesAndTexts) {
    DimenClass* t1 = AddBalloon(0, 'T', "1");
    DimenClass* t2 = AddBalloon(4, 'T', "22");
    DimenClass* z = AddBalloon(8, 'Z', "3", "4");
    Select({t1, t2, z});
    auto* page = PageOf<kelDimBalloonEditPage>(72);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasObjects());
    int32_t index = -2;
    EXPECT_FALSE(page->Kinds()->GetCurSel(&index, nullptr, 0)) << "kinds that differ show none";
    EXPECT_TRUE(Enabled(BALLOONPAGE_SIZE));
    EXPECT_NE(GetWindowLongPtr(Control(BALLOONPAGE_SECOND_TEXT)->GetHwnd(), GWL_STYLE) & WS_VISIBLE, 0)
        << "a split balloon among them shows the second text";
    Type(BALLOONPAGE_LEADER, "0.5");
    Apply();
    EXPECT_EQ(t1->Kind(), 'T');
    EXPECT_EQ(z->Kind(), 'Z') << "no pick keeps every kind";
    EXPECT_NEAR(t1->GetArrowLeader(1), UNIT_FromDisplay(0.5, -1), 1e-12);

    // "g" for two balloons: the size is disabled, each sized to its text.
    Select({t1, t2});
    Pick(page, page->Kinds(), 8, BALLOONPAGE_KIND);
    EXPECT_FALSE(Enabled(BALLOONPAGE_SIZE));
    // The pick survives a visit to another tab.
    Window()->Tabs()->SelectPage(10);
    Window()->Tabs()->SelectPage(72);
    EXPECT_FALSE(Enabled(BALLOONPAGE_SIZE));
    Apply();
    for (DimenClass* b : {t1, t2}) {
        EXPECT_EQ(b->Kind(), 'g');
        ASSERT_NE(b->GetPiece(0), nullptr);
        EXPECT_DOUBLE_EQ(b->Style.FirstOffset, b->GetPiece(0)->GetTextWidth());
    }
    EXPECT_NE(t1->Style.FirstOffset, t2->Style.FirstOffset) << "each to its own text";

    // "Z" creates piece 1 even with the second text empty; "T" on a "Z" deletes it.
    Select({t1});
    Pick(page, page->Kinds(), 6, BALLOONPAGE_KIND);
    Apply();
    EXPECT_EQ(t1->Kind(), 'Z');
    ASSERT_NE(t1->GetPiece(1), nullptr);
    EXPECT_STREQ(t1->GetPiece(1)->TextData(), "");
    Select({z});
    Pick(page, page->Kinds(), 0, BALLOONPAGE_KIND);
    Apply();
    EXPECT_EQ(z->Kind(), 'T');
    EXPECT_EQ(z->GetPiece(1), nullptr);
}

// A case-only change of the first text is written; of the second text it is
// not, to a balloon whose second text equals it but for case.
TEST_F(AnnotationPages, BalloonTextsCompareAsTheyShould) {
    DimenClass* a = AddBalloon(0, 'Z', "ab", "cd");
    DimenClass* b = AddBalloon(4, 'Z', "AB", "CD");
    Select({a, b});
    EXPECT_EQ(Shown(BALLOONPAGE_TEXT), "ab") << "texts equal but for case show as one";
    Put(BALLOONPAGE_TEXT, "Ab");
    Put(BALLOONPAGE_SECOND_TEXT, "Cd");
    Apply();
    EXPECT_STREQ(a->GetPiece(0)->TextData(), "Ab");
    EXPECT_STREQ(b->GetPiece(0)->TextData(), "Ab");
    EXPECT_STREQ(a->GetPiece(1)->TextData(), "cd");
    EXPECT_STREQ(b->GetPiece(1)->TextData(), "CD");
}

TEST_F(AnnotationPages, CentreAndSectionMarks) {
    DimenClass* m1 = AddDimension(0, DIM_KIND_CENTER_MARK);
    DimenClass* m2 = AddDimension(5, DIM_KIND_CENTER_MARK);
    cmark_SetSize(*m1, 0.25, 1);
    cmark_SetSize(*m2, 0.5, 1);
    DimenClass* s1 = AddDimension(10, 'c');
    DimenClass* s2 = AddDimension(15, 'c');
    secdim_SetReversed(*s1, 1);
    secdim_SetReversed(*s2, 0);
    Select({m1, s1});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{}) << "a centre mark with a section mark";
    Select({m1, m2});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{73});
    EXPECT_EQ(Shown(CENTERPAGE_SIZE), "");
    Type(CENTERPAGE_SIZE, QString::number(UNIT_ToDisplay(-0.3, -1), 'g', 12));
    Apply();
    EXPECT_NEAR(cmark_GetSize(*m1, 1), 0.3, 1e-12) << "a negative size is stored as its magnitude";
    EXPECT_NEAR(cmark_GetSize(*m2, 1), 0.3, 1e-12);

    Select({s1, s2});
    auto* page = PageOf<kelDimSectionEditPage>(76);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasObjects());
    EXPECT_FALSE(Enabled(SECTIONPAGE_TEXT));
    kelCheckBtnControl* direction = page->Box(SECTIONPAGE_DIRECTION);
    EXPECT_TRUE(direction->IsIndeterminate());
    Type(SECTIONPAGE_FIRST_OFFSET, "0.75");
    Apply();
    EXPECT_TRUE(secdim_IsReversed(*s1));
    EXPECT_FALSE(secdim_IsReversed(*s2)) << "an untouched third state writes no direction";
    EXPECT_NEAR(s2->GetFirstOffset(0), UNIT_FromDisplay(0.75, -1), 1e-12);
    EXPECT_EQ(s1->GetText(), "A") << "the texts of several marks are never written";
    Select({s1, s2});
    Click(page, direction, -1);
    Click(page, direction, 1);
    Apply();
    EXPECT_TRUE(secdim_IsReversed(*s2));
}

// The frame button: the scripted dialog on a copy of the record; its
// confirmation writes record and tolerance mode with the entity data page's
// pending name, as one undo step; a cancel writes nothing; two frames
// disable the button; a frame without its record is not taken.
TEST_F(AnnotationPages, FrameDialogAppliesTheWindowAtOnce) {
    ScriptedFrameDialog script;
    dimtool_SetGdtDialog(&script);
    DimenClass* f1 = AddFrame(0);
    DimenClass* f2 = AddFrame(5);
    f1->GdtFrame->TolType = 13;
    const GdtFrameRecord f2Record = *f2->GdtFrame;
    Select({f1});
    auto* page = PageOf<kelDimGDTEditPage>(86);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasObjects());
    Window()->Tabs()->SelectPage(86);
    EXPECT_TRUE(Enabled(GDTPAGE_EDIT_FRAME));
    Put(ENTDATA_NAME, "Flatness");
    const int16_t before = UndoCount();
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    page->HandleEvent(GDTPAGE_EDIT_FRAME, &pushed);
    EXPECT_EQ(script.calls, 1);
    EXPECT_EQ(script.seenTolType, 13) << "the dialog is given the frame's record";
    EXPECT_EQ(f1->GdtFrame->TolType, 5);
    EXPECT_DOUBLE_EQ(f1->GdtFrame->SizeValue, 1.25);
    EXPECT_EQ(f1->GetToleranceMode(), 5);
    char name[64] = {};
    EXPECT_STREQ(f1->GetName(name, sizeof name), "Flatness")
        << "the other page's pending edit applies with it";
    EXPECT_EQ(UndoCount(), before + 1);

    script.confirm = false;
    Select({f1});
    Window()->Tabs()->SelectPage(86);
    page->HandleEvent(GDTPAGE_EDIT_FRAME, &pushed);
    Apply();
    EXPECT_EQ(UndoCount(), before + 1) << "a cancelled dialog writes nothing";
    EXPECT_DOUBLE_EQ(f1->GdtFrame->SizeValue, 1.25);

    Select({f1, f2});
    Window()->Tabs()->SelectPage(86);
    EXPECT_FALSE(Enabled(GDTPAGE_EDIT_FRAME)) << "two frames";
    Type(GDTPAGE_LEADER, "0.5");
    Apply();
    EXPECT_NEAR(f2->GetArrowLeader(1), UNIT_FromDisplay(0.5, -1), 1e-12);
    EXPECT_EQ(f2->GdtFrame->TolType, f2Record.TolType);
    EXPECT_EQ(f2->GdtFrame->SizeValue, f2Record.SizeValue) << "two frames never have their records written";

    auto* bare = new DimenClass(DefaultDimStyle, DIM_KIND_GDT);
    ASSERT_TRUE(ModelList->Append(bare));
    Select({bare});
    EXPECT_FALSE(page->HasObjects()) << "a frame without its record is not taken";
    dimtool_SetGdtDialog(nullptr);
}

// Hatches: merged scales written where they differ by 1e-8 or more, the
// rotation always; scales of 0 or below refused with a message while the
// rotation applies; the crosshatch dialog refreshed after an Apply.
TEST_F(AnnotationPages, HatchScaleAndRotation) {
    StatusTexts status;
    status_SetPort(&status);
    struct CountingCrossHatch : CrossHatchDialogPort {
        void CrossHatch_Refresh() override { ++refreshed; }
        int refreshed = 0;
    } crosshatch;
    crosshatch_SetDialogPort(&crosshatch);
    auto* h1 = new HatchClass();
    auto* h2 = new HatchClass();
    for (HatchClass* h : {h1, h2}) {
        h->SetSubType(HATCH_FIXED);
        ASSERT_TRUE(ModelList->Append(h));
    }
    h1->SetScale(1.0, true);
    h2->SetScale(2.0, true);
    auto* line = AddLine({0, 0, 0}, {1, 0, 0});
    Select({h1, line});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{}) << "a hatch with a line";
    Select({h1, h2});
    ASSERT_EQ(KindPages(), std::vector<int32_t>{75});
    EXPECT_EQ(Shown(HATCHPAGE_SCALE), "");
    Type(HATCHPAGE_SCALE, "2");
    // Every selection's end refreshes the dialog too; the count starts here.
    crosshatch.refreshed = 0;
    Apply();
    EXPECT_DOUBLE_EQ(h1->GetScale(true), 2.0);
    EXPECT_DOUBLE_EQ(h2->GetScale(true), 2.0);
    EXPECT_GE(crosshatch.refreshed, 1) << "the crosshatch dialog shows the hatches again";

    const int16_t before = UndoCount();
    for (const char* scale : {"0", "-1"}) {
        status.texts.clear();
        Select({h1, h2});
        Type(HATCHPAGE_SCALE, scale);
        Type(HATCHPAGE_ROTATION, "30");
        Apply();
        EXPECT_DOUBLE_EQ(h1->GetScale(true), 2.0) << scale;
        EXPECT_EQ(status.Said(SHEETPAGE_TEXT_HATCH_SCALE), 1) << scale;
        EXPECT_NEAR(h2->GetRotation(), 30.0, 1e-9) << "the rotation typed with it applies: " << scale;
    }
    EXPECT_EQ(UndoCount(), before + 1) << "the second rotation of 30 changed nothing";
    crosshatch_SetDialogPort(nullptr);
    status_SetPort(nullptr);
}

// Symbols: the scale shown is X; a typed one is given to all three axes; 0
// is refused. Pictures: an untouched third state writes nothing.
TEST_F(AnnotationPages, SymbolScaleAndPictureFit) {
    StatusTexts status;
    status_SetPort(&status);
    const Pt3D at(0, 0, 0);
    SymbolClass* s = symbol_NewInstance(nullptr, 1, &at, 0, Pt3D(2, 3, 4), Pt3D(0, 0, 0));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(ModelList->Append(s));
    Select({s});
    ASSERT_EQ(KindPages(), std::vector<int32_t>{65});
    EXPECT_DOUBLE_EQ(std::stod(Shown(SYMBOLPAGE_SCALE)), 2.0);
    Type(SYMBOLPAGE_SCALE, "0");
    Type(SYMBOLPAGE_ANGLE, "45");
    Apply();
    EXPECT_EQ(s->Data().scale, Pt3D(2, 3, 4)) << "a scale of 0 is refused";
    EXPECT_EQ(status.Said(SHEETPAGE_TEXT_SYMBOL_SCALE), 1);
    EXPECT_NEAR(s->GetRotation(), 45.0, 1e-9);
    Select({s});
    Type(SYMBOLPAGE_SCALE, "5");
    Apply();
    EXPECT_EQ(s->Data().scale, Pt3D(5, 5, 5));

    auto* p1 = new PictClass(1, 2, 3);
    auto* p2 = new PictClass(1, 2, 3);
    p1->SetWorldScaled(1);
    p2->SetWorldScaled(0);
    ASSERT_TRUE(ModelList->Append(p1));
    ASSERT_TRUE(ModelList->Append(p2));
    Select({p1, p2});
    auto* page = PageOf<kelImageEditPage>(64);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->FitBox()->IsIndeterminate());
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "an untouched third state writes nothing";
    EXPECT_EQ(p1->WorldScaled(), 1);
    Select({p1, p2});
    Click(page, page->FitBox(), -1);
    EXPECT_TRUE(page->FitBox()->IsUnchecked());
    Apply();
    EXPECT_EQ(p1->WorldScaled(), 0);
    EXPECT_EQ(p2->WorldScaled(), 0);
    status_SetPort(nullptr);
}

TextClass* AddText(const char* wording, double x) {
    auto* text = new TextClass(Pt3D(x, 0, 0), wording);
    EXPECT_TRUE(ModelList->Append(text));
    return text;
}

// One text: its wording retyped (the same wording writes nothing, a
// case-only change is written, an emptied field leaves it). Two texts: the
// wording is not editable, angle and direct draw still apply to both.
TEST_F(AnnotationPages, TextWordingAngleAndDirectDraw) {
    TextClass* a = AddText("Hello", 0);
    TextClass* b = AddText("World", 5);
    Select({a});
    auto* page = PageOf<kelTextEditPage>(46);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasObjects());
    EXPECT_EQ(Shown(TEXTPAGE_TEXT), "Hello");
    const int16_t before = UndoCount();
    Put(TEXTPAGE_TEXT, "Hello");
    Apply();
    EXPECT_EQ(UndoCount(), before) << "the same wording writes nothing";
    Put(TEXTPAGE_TEXT, "");
    Apply();
    EXPECT_EQ(a->Text(), "Hello") << "an emptied field leaves the text";
    Put(TEXTPAGE_TEXT, "hello");
    Apply();
    EXPECT_EQ(a->Text(), "hello") << "a case-only change is written";
    EXPECT_EQ(UndoCount(), before + 1);

    a->SetSystemFontDrawn(true);
    b->SetSystemFontDrawn(false);
    Select({a, b});
    EXPECT_FALSE(Enabled(TEXTPAGE_TEXT));
    EXPECT_EQ(Shown(TEXTPAGE_TEXT), "");
    ASSERT_TRUE(page->DirectDrawBox()->IsIndeterminate());
    Type(TEXTPAGE_ANGLE, "30");
    Click(page, page->DirectDrawBox(), -1);
    Apply();
    EXPECT_NEAR(a->GetAngle(), 30.0, 1e-4);
    EXPECT_NEAR(b->GetAngle(), 30.0, 1e-4);
    EXPECT_FALSE(a->IsSystemFontDrawn()) << "the click cleared the third state: 0 for all";
    EXPECT_FALSE(b->IsSystemFontDrawn());
    EXPECT_EQ(a->Text(), "hello");
    EXPECT_EQ(b->Text(), "World");
}

// A long text of the maximum length is read back whole; with an ordinary
// text the angle reaches the ordinary one only; a wording longer than an
// ordinary text keeps is refused with a message and the angle still applies.
TEST_F(AnnotationPages, LongTextsAndLimits) {
    StatusTexts status;
    status_SetPort(&status);
    TextClass* longText = AddText("start", 0);
    ASSERT_TRUE(longText->SetLongText(std::string("x")));
    Select({longText});
    auto* page = PageOf<kelTextEditPage>(46);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->HasTextToEdit());
    auto* field = dynamic_cast<kelEditControl*>(Control(TEXTPAGE_TEXT));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetTextLimit(), static_cast<int32_t>(TEXT_LONG_MAX));
    std::string wording(TEXT_LONG_MAX, 'a');
    for (std::size_t i = 0; i < wording.size(); i += 97)
        wording[i] = static_cast<char>('A' + i % 26);
    Put(TEXTPAGE_TEXT, wording.c_str());
    Apply();
    ASSERT_TRUE(longText->LongText().has_value());
    EXPECT_EQ(longText->LongText()->size(), TEXT_LONG_MAX);
    EXPECT_EQ(*longText->LongText(), wording) << "the whole text, read back";
    EXPECT_EQ(longText->Text(), wording.substr(0, 254));

    TextClass* ordinary = AddText("plain", 5);
    const double longAngle = longText->GetAngle();
    Select({longText, ordinary});
    EXPECT_FALSE(page->HasTextToEdit());
    Type(TEXTPAGE_ANGLE, "15");
    Apply();
    EXPECT_NEAR(ordinary->GetAngle(), 15.0, 1e-4);
    EXPECT_EQ(longText->GetAngle(), longAngle) << "a long text takes no angle";

    Select({ordinary});
    EXPECT_EQ(field->GetTextLimit(), 255) << "an ordinary text's field holds what the text keeps";
    // A field that holds more than the text keeps (its limit lifted, as a
    // paste through another input path may do): the wording is refused whole.
    field->SetTextLimit(1000);
    const std::string tooLong(300, 'b');
    Put(TEXTPAGE_TEXT, tooLong.c_str());
    Type(TEXTPAGE_ANGLE, "20");
    Apply();
    EXPECT_EQ(ordinary->Text(), "plain");
    EXPECT_EQ(status.Said(TEXTPAGE_TEXT_TOO_LONG), 1);
    EXPECT_NEAR(ordinary->GetAngle(), 20.0, 1e-4) << "the angle typed with it applies";
    status_SetPort(nullptr);
}

}  // namespace
}  // namespace torvex::test
