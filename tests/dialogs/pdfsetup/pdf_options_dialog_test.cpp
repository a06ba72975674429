// The PDF page set-up dialog driven by its own events as its windows send
// them (Qt offscreen): pages added and removed with their labels, layer sets
// and records; the layer tree's clicks; units, paper sizes and apply to all;
// OK refused on a faulty page, pages that follow the drawing measured on
// it; attachments removed by position and shared
// safely with the caller's copy; an exported attachment embedded in the PDF.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/dialogs/pdfsetup/PDFOptions.h"
#include "modeling/files/pdf/pdf_export.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/treectl/treectl.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/analysis/massprop_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

// Gives each test a document with a known layer tree, Parts > Bolts > Nuts with Notes beside it,
// and a file of two paper sizes. The static helpers stand in for the user: they set a control's
// state where needed and send the dialog the matching event.
class PdfSetupDialog : public DocDialogFixture {
  protected:
    void SetUp() override {
        DocDialogFixture::SetUp();
        const std::filesystem::path sizes =
            std::filesystem::path(Installed()).parent_path() / "PageSizes.ini";
        std::filesystem::create_directories(sizes.parent_path());
        // The temporary stream is destroyed at the end of the statement, so the file is closed
        // before a dialog can read it. The order fixes the indices in the drop-down: A4 is 0 and
        // Letter is 1.
        std::ofstream(sizes) << "[A4]\nwidth=210\nheight=297\n[Letter]\nwidth=215.9\nheight=279.4\n";
        // Stops the set-up here if there is no table, because the lines below dereference it.
        ASSERT_NE(CurrentLayerTable, nullptr);
        parent_ = CurrentLayerTable->AddLayer("Parts", 0, 0);
        child_ = CurrentLayerTable->AddLayer("Bolts", parent_, 0);
        grandchild_ = CurrentLayerTable->AddLayer("Nuts", child_, 0);
        other_ = CurrentLayerTable->AddLayer("Notes", 0, 0);
        // Collects the ids the table itself reports, not just the four added above, so all_ also
        // covers layers the document already had. The walk ends at -1, which is kept out of the
        // unsigned set.
        for (int16_t id = CurrentLayerTable->GetFirst(2, 1, -1); id != -1;
             id = CurrentLayerTable->GetNext(id, 2, 1, -1))
            all_.insert(static_cast<uint16_t>(id));
    }

    // Sends the initialising event by hand. Tests set pages, units and attachments before this
    // call and work with the controls after it.
    static void Start(kelPDFOptionsDlgC& d) {
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    static void Push(kelPDFOptionsDlgC& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    // Setting the selection and reporting it are two separate steps here, and the dialog acts on
    // the event. The id must name a list or a drop-down, since the second cast is used without a
    // check.
    static void Choose(kelPDFOptionsDlgC& d, int32_t id, int32_t index) {
        auto* control = d.FindControl(id);
        if (auto* list = dynamic_cast<kelListControl*>(control))
            list->SetCurSel(index);
        else
            dynamic_cast<kelDropDownControl*>(control)->SetCurSel(index);
        kelEventList changed(KEL_LIST_SELCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    // Sends the click alone and does not change the button's own state.
    static void Radio(kelPDFOptionsDlgC& d, int32_t id) {
        kelEventRadioBtn clicked(KEL_RADIO_CLICKED);
        kelDialog::SendEvent(&d, id, &clicked);
    }
    // The text goes in first, so the field already holds it when the change event arrives.
    static void Type(kelPDFOptionsDlgC& d, int32_t id, const char* text) {
        d.SetItemText(id, text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    static std::string Field(kelPDFOptionsDlgC& d, int32_t id) {
        char text[256] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    // Starts at -1, so that value comes back if the control reports no index.
    static int32_t Selected(kelPDFOptionsDlgC& d, int32_t id) {
        int32_t index = -1;
        dynamic_cast<kelListControl*>(d.FindControl(id))->GetCurSel(&index, nullptr, 0);
        return index;
    }
    // Tree items carry the layer id as their data. The result is null when no item has this id or
    // when the item has no check box, so callers that need it should test it.
    static kelTreeItemChecked* Item(kelPDFOptionsDlgC& d, int16_t layer) {
        return dynamic_cast<kelTreeItemChecked*>(
            d.LayerTree()->GetTreeData()->FindItemByData(static_cast<uintptr_t>(layer), true, true, true));
    }
    // A new page follows the drawing, which would make its own width and height meaningless.
    // Clearing flag2 turns it into a page with the given paper.
    static PdfPageSetup Custom(double width, double height) {
        PdfPageSetup page = PDFOPT_NewPage();
        page.values[PDFOPT_WIDTH] = width;
        page.values[PDFOPT_HEIGHT] = height;
        page.flag2 = false;
        return page;
    }

    int16_t parent_ = -1;
    int16_t child_ = -1;
    int16_t grandchild_ = -1;
    int16_t other_ = -1;
    IdSet all_;
};

TEST_F(PdfSetupDialog, PagesKeepTheirLabelsSetsAndRecords) {
    kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
    // A dialog that has been given no pages already holds one, with all layers on and its size
    // taken from the drawing.
    ASSERT_EQ(d.PageLabels(), std::vector<std::string>{"Page 0"});
    EXPECT_EQ(d.PageLayerMaps(), std::vector<IdSet>{all_});
    ASSERT_EQ(d.Pages().size(), 1u);
    EXPECT_TRUE(d.Pages()[0].flag2);

    // The three sets differ from one another, so removing the wrong one shows up in the comparison
    // below.
    const std::vector<IdSet> sets = {{static_cast<uint16_t>(parent_)},
                                     {static_cast<uint16_t>(other_)},
                                     {static_cast<uint16_t>(child_), static_cast<uint16_t>(grandchild_)}};
    d.LoadPages(sets);
    // The records follow the layer sets, one for each. The widths 100, 200 and 300 serve as marks
    // that tell which record survived.
    d.SetPages({Custom(100, 100), Custom(200, 200), Custom(300, 300)});
    Start(d);
    Push(d, PDFDLG_ADD_PAGE);
    EXPECT_EQ(d.PageLabels(), (std::vector<std::string>{"Page 0", "Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(Selected(d, PDFDLG_PAGES), 3);
    EXPECT_EQ(d.PageLayerMaps()[3], all_);
    EXPECT_TRUE(d.Pages()[3].flag2);

    Choose(d, PDFDLG_PAGES, 1);
    // Label, layer set and record of the page must go together. Position 1 then belongs to "Page
    // 2", whose width is 300.
    Push(d, PDFDLG_REMOVE_PAGE);
    EXPECT_EQ(d.PageLabels(), (std::vector<std::string>{"Page 0", "Page 2", "Page 3"}));
    EXPECT_EQ(d.PageLayerMaps(), (std::vector<IdSet>{sets[0], sets[2], all_}));
    ASSERT_EQ(d.Pages().size(), 3u);
    EXPECT_DOUBLE_EQ(d.Pages()[1].values[PDFOPT_WIDTH], 300.0);
    Push(d, PDFDLG_ADD_PAGE);
    // Numbering goes on past the highest label. Three pages are left at this point, so a label
    // made from the count would repeat "Page 3".
    EXPECT_EQ(d.PageLabels().back(), "Page 4");

    // The last page stays, with the message that says why.
    kelPDFOptionsDlgC single(nullptr, "PDF", 0, 1);
    Start(single);
    // Drops earlier messages, so the single one expected below comes from the refused removal.
    boxes().clear();
    Push(single, PDFDLG_REMOVE_PAGE);
    EXPECT_EQ(single.PageLabels(), std::vector<std::string>{"Page 0"});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], IString_Text(5707));
}

TEST_F(PdfSetupDialog, TreeClicksReachTheSubtreeOfACollapsedItemOnly) {
    kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
    // Two equal pages, of which the second is edited. The first must still equal all_ at the end
    // of the clicks.
    d.LoadPages({all_, all_});
    Start(d);
    Choose(d, PDFDLG_PAGES, 1);
    kelTreeItemChecked* parent = Item(d, parent_);
    ASSERT_NE(parent, nullptr);
    char text[256] = {};
    EXPECT_EQ(std::string(parent->GetText(text, sizeof text)), CurrentLayerTable->GetPath(parent_));
    // A click on the expanded parent's box changes the parent alone.
    parent->SetChecked(false, true);
    // Hands the item's check state to the selected page's layer set. SetChecked changes the tree,
    // and this call carries the change over to the page.
    d.TakeItemStates(parent);
    IdSet expected = all_;
    expected.erase(static_cast<uint16_t>(parent_));
    EXPECT_EQ(d.PageLayerMaps()[1], expected);
    // Collapsed, the click reaches every layer below it.
    parent->SetExpanded(0, false, nullptr);
    // The earlier click left the parent unchecked, so it is ticked and cleared again to give a
    // real change while it is collapsed.
    parent->SetChecked(true, true);
    parent->SetChecked(false, true);
    d.TakeItemStates(parent);
    // The parent was already erased above, and erasing it again does nothing. The new losses are
    // the child and the grandchild.
    for (int16_t id : {parent_, child_, grandchild_})
        expected.erase(static_cast<uint16_t>(id));
    EXPECT_EQ(d.PageLayerMaps()[1], expected);
    EXPECT_EQ(d.PageLayerMaps()[0], all_);
    // Each page shows its own set when selected.
    Choose(d, PDFDLG_PAGES, 0);
    // The item is looked up anew after each page change, so no pointer from before the change is
    // relied on.
    EXPECT_TRUE(Item(d, grandchild_)->IsChecked());
    Choose(d, PDFDLG_PAGES, 1);
    EXPECT_FALSE(Item(d, grandchild_)->IsChecked());
    EXPECT_TRUE(Item(d, other_)->IsChecked());
    // The layer buttons.
    Push(d, PDFDLG_INVERT_LAYERS);
    // Before the click the page held everything except these three layers, so the inverted set is
    // exactly the three.
    EXPECT_EQ(d.PageLayerMaps()[1], (IdSet{static_cast<uint16_t>(parent_), static_cast<uint16_t>(child_),
                                           static_cast<uint16_t>(grandchild_)}));
    Push(d, PDFDLG_NO_LAYERS);
    EXPECT_TRUE(d.PageLayerMaps()[1].empty());
    Push(d, PDFDLG_ALL_LAYERS);
    EXPECT_EQ(d.PageLayerMaps()[1], all_);
}

TEST_F(PdfSetupDialog, UnitsSizesAndApplyToAll) {
    kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
    d.LoadPages({all_, {static_cast<uint16_t>(other_)}});
    // The numbers are chosen to come out round in inches: 254 mm is 10, 508 mm is 20, 25.4 mm is 1
    // and 12.7 mm is 0.5.
    PdfPageSetup first = Custom(254, 508);
    first.values[PDFOPT_TOP] = 25.4;
    first.values[PDFOPT_RIGHT] = 12.7;
    d.SetPages({first, Custom(100, 100)});
    // States the unit the records are already in and leaves their values alone. Choosing a unit in
    // the drop-down, as below, converts them.
    d.SetUnits(PDFOPT_MILLIMETRES);
    Start(d);
    EXPECT_EQ(Field(d, PDFDLG_WIDTH_LABEL), IString_Text(5669) + " (mm)");
    Choose(d, PDFDLG_UNITS, PDFOPT_INCHES);
    EXPECT_EQ(d.GetUnits(), PDFOPT_INCHES);
    EXPECT_EQ(Field(d, PDFDLG_WIDTH_LABEL), IString_Text(5669) + " (in)");
    EXPECT_EQ(Field(d, PDFDLG_HEIGHT_LABEL), IString_Text(10960) + " (in)");
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_WIDTH], 10.0, 1e-12);
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_HEIGHT], 20.0, 1e-12);
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_TOP], 1.0, 1e-12);
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_RIGHT], 0.5, 1e-12);
    // The second page is not selected, yet it is converted too, since one unit applies to the
    // whole set-up.
    EXPECT_NEAR(d.Pages()[1].values[PDFOPT_WIDTH], 100 / 25.4, 1e-12);

    // The standard size applies the entry already chosen, in the set-up's unit.
    Choose(d, PDFDLG_UNITS, PDFOPT_POINTS);
    // No selection event is sent for this change, so the radio click on the next line has to pick
    // the entry up by itself.
    dynamic_cast<kelDropDownControl*>(d.FindControl(PDFDLG_PAGE_SIZES))->SetCurSel(1);
    Radio(d, PDFDLG_STANDARD_SIZE);
    EXPECT_TRUE(d.Pages()[0].flag1);
    EXPECT_FALSE(d.Pages()[0].flag2);
    EXPECT_EQ(d.Pages()[0].number, 1);
    // Letter is 215.9 x 279.4 mm. In points that is 215.9 / 25.4 * 72 = 612 and 279.4 / 25.4 * 72
    // = 792.
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_WIDTH], 612.0, 1e-9);
    EXPECT_NEAR(d.Pages()[0].values[PDFOPT_HEIGHT], 792.0, 1e-9);

    // Typing: a number is stored, anything else or a negative value is not.
    Radio(d, PDFDLG_CUSTOM_SIZE);
    Type(d, PDFDLG_TOP, "12.5");
    EXPECT_DOUBLE_EQ(d.Pages()[0].values[PDFOPT_TOP], 12.5);
    Type(d, PDFDLG_TOP, "-3");
    Type(d, PDFDLG_LEFT, "abc");
    // The refused -3 left the 12.5 typed before it in the record, and "abc" left the other margin
    // at 0.
    EXPECT_DOUBLE_EQ(d.Pages()[0].values[PDFOPT_TOP], 12.5);
    EXPECT_DOUBLE_EQ(d.Pages()[0].values[PDFOPT_LEFT], 0.0);
    // Zero is stored, unlike a negative number, but a page without width disables OK until a
    // usable width is typed.
    Type(d, PDFDLG_WIDTH, "0");
    EXPECT_DOUBLE_EQ(d.Pages()[0].values[PDFOPT_WIDTH], 0.0);
    EXPECT_FALSE(qwin_Widget(d.FindControl(KEL_ID_OK)->GetHwnd())->isEnabled());
    Type(d, PDFDLG_WIDTH, "600");
    EXPECT_TRUE(qwin_Widget(d.FindControl(KEL_ID_OK)->GetHwnd())->isEnabled());

    // Copies the selected page's size, margins, flags and paper number to the other page. The
    // layer set is not part of the copy, as the last check shows.
    Push(d, PDFDLG_APPLY_ALL);
    const PdfPageSetup& a = d.Pages()[0];
    const PdfPageSetup& b = d.Pages()[1];
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b.values[k], a.values[k]) << k;
    EXPECT_EQ(b.flag1, a.flag1);
    EXPECT_EQ(b.flag2, a.flag2);
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(d.PageLayerMaps()[1], IdSet{static_cast<uint16_t>(other_)});
}

TEST_F(PdfSetupDialog, OkIsRefusedOnTheFirstFaultyPage) {
    // Each case breaks one rule, in points: a width of 2 is below the lower limit of 3, and a
    // height of 20000 is above the upper limit of 14400. The other two leave nothing between the
    // margins.
    const struct {
        const char* name;
        PdfPageSetup faulty;
        // The field that must hold the focus after OK is refused, so the user lands on the value
        // to correct.
        int32_t field;
    } cases[] = {
        {"width too small", Custom(2, 500), PDFDLG_WIDTH},
        {"height too large", Custom(500, 20000), PDFDLG_HEIGHT},
        {"no printable height",
         [] {
             PdfPageSetup p = Custom(500, 500);
             p.values[PDFOPT_TOP] = 300;
             // The two margins add up to 600 on a page 500 high, so no printable height is left.
             p.values[PDFOPT_BOTTOM] = 300;
             return p;
         }(),
         PDFDLG_TOP},
        {"no printable width",
         [] {
             PdfPageSetup p = Custom(500, 500);
             // One margin alone is enough: 600 is wider than the 500 of the page.
             p.values[PDFOPT_LEFT] = 600;
             return p;
         }(),
         PDFDLG_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
        d.LoadPages({all_, all_, all_});
        // A good page comes first and two faulty ones follow. The selection must land on index 1,
        // which is neither the page selected at the start nor the last fault.
        d.SetPages({Custom(500, 500), c.faulty, c.faulty});
        // The dialog has to be visible for one of its fields to take the keyboard focus that is
        // checked below.
        d.Show(1);
        Start(d);
        boxes().clear();
        Push(d, KEL_ID_OK);
        EXPECT_FALSE(d.IsFinished());
        EXPECT_EQ(boxes().size(), 1u);
        EXPECT_EQ(Selected(d, PDFDLG_PAGES), 1);
        EXPECT_EQ(GetFocus(), d.FindControl(c.field)->GetHwnd());
    }
    // An untouched dialog passes the checks, which shows that the refusals above come from the
    // faults and not from the set-up of the test.
    kelPDFOptionsDlgC good(nullptr, "PDF", 0, 1);
    Start(good);
    Push(good, KEL_ID_OK);
    EXPECT_TRUE(good.IsFinished());
    EXPECT_EQ(good.GetResult(), 1);
}

// A page that follows the drawing has no paper of its own: OK measures its
// margins (millimetres here) against the drawing's extent (points), and
// without a drawing refuses only negative margins.
TEST_F(PdfSetupDialog, DrawingSizePagesMeasureTheirMarginsOnTheDrawing) {
    const struct {
        const char* name;
        // An extent of 0 x 0 stands for having no drawing.
        double extentWidth, extentHeight;  // points
        double sideMargin, topMargin;      // millimetres
        int32_t refusedField;              // 0: OK closes
    } cases[] = {
        {"no drawing, margins beyond the stored 195", 0, 0, 150, 150, 0},
        {"no drawing, a negative margin", 0, 0, -1, 0, PDFDLG_LEFT},
        {"100 mm wide drawing, 120 mm of side margins", 72 * 100 / 25.4, 1000, 60, 0, PDFDLG_LEFT},
        {"100 mm high drawing, 120 mm of top and bottom", 1000, 72 * 100 / 25.4, 0, 60, PDFDLG_TOP},
        {"a drawing wider than its margins", 1000, 1000, 150, 150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageSetup page = PDFOPT_NewPage();
        // The cases depend on this flag. Without it the stored paper size would be measured
        // instead of the drawing.
        ASSERT_TRUE(page.flag2);
        // Both sides get the same margin, so the width taken is twice the figure: 60 mm gives 120
        // mm, too much for the 100 mm drawing.
        page.values[PDFOPT_LEFT] = page.values[PDFOPT_RIGHT] = c.sideMargin;
        page.values[PDFOPT_TOP] = page.values[PDFOPT_BOTTOM] = c.topMargin;
        kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
        d.LoadPages({all_, all_});
        d.SetUnits(PDFOPT_MILLIMETRES);
        d.SetPages({Custom(500, 500), page});
        // The extent stays in points although the set-up is in millimetres. 1000 points are about
        // 352.8 mm, so margins of 150 + 150 mm still fit.
        d.SetDrawingExtent(c.extentWidth, c.extentHeight);
        d.Show(1);
        Start(d);
        boxes().clear();
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.IsFinished(), c.refusedField == 0);
        // A closed dialog has reported nothing, so the checks of message, page and focus apply to
        // refusals alone.
        if (c.refusedField == 0)
            continue;
        EXPECT_EQ(boxes().size(), 1u);
        EXPECT_EQ(Selected(d, PDFDLG_PAGES), 1);
        EXPECT_EQ(GetFocus(), d.FindControl(c.refusedField)->GetHwnd());
    }
}

TEST_F(PdfSetupDialog, AttachmentsAreRemovedByPositionAndNeverDangle) {
    ExportRecipe step;
    step.typeCode = 43;
    step.extension = "stp";
    // Observes the third attachment's object without keeping it alive, so the test can see when
    // the last owner lets go.
    std::weak_ptr<void> watched;
    std::vector<PdfAttachment> callers;
    {
        // The first and third entries share a name but hold separate objects. The middle one is a
        // plain file path with no object.
        callers = {pdfdlg_ExportAttachment("part.stp", step), PdfAttachment{"/tmp/part.stp", nullptr},
                   pdfdlg_ExportAttachment("part.stp", step)};
        watched = callers[2].object;
        kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
        d.SetAttachments(callers);
        Start(d);
        // The second of the two named alike is selected and removed.
        dynamic_cast<kelListControl*>(d.FindControl(PDFDLG_ATTACHMENTS))->SetCurSel(2);
        Push(d, PDFDLG_REMOVE_ATTACHMENT);
        ASSERT_EQ(d.Attachments().size(), 2u);
        // The object of the first entry is still there. A removal that went by name would have
        // taken this one.
        EXPECT_EQ(d.Attachments()[0].object, callers[0].object);
        EXPECT_EQ(d.Attachments()[1].path, "/tmp/part.stp");
        // An attachment without an object is a file on disk and has no recipe, so the answer is
        // null.
        EXPECT_EQ(pdfdlg_AttachmentRecipe(d.Attachments()[1]), nullptr);
        // Cancel: the caller's list keeps every entry whole.
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
    }
    ASSERT_EQ(callers.size(), 3u);
    // The dialog dropped its reference and has been destroyed, yet the object lives on because the
    // caller's list shares its ownership.
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(pdfdlg_AttachmentRecipe(callers[2])->extension, "stp");
    // Replacing the list frees what no one holds any more.
    callers = {PdfAttachment{"/tmp/other.pdf", nullptr}};
    EXPECT_TRUE(watched.expired());
}

// View coordinates are the world's x and y, in inches.
class FlatView : public ModelView {
  public:
    void WorldToViewPoints(int32_t /*count*/, Pt3D* /*points*/, int /*mode*/) const override {}
    // A window of 200 x 200 inches around the origin, large enough to hold the block the tests
    // draw.
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override {
        *left = -100;
        *right = 100;
        *top = 100;
        *bottom = -100;
    }
};

// The recipe an attachment keeps writes the model as a STEP file an outside
// reader takes back, after every dialog is gone; the PDF export embeds that
// file under the attachment's name.
TEST_F(PdfSetupDialog, AKeptStepRecipeWritesAReadableFile) {
    // The sides 1, 2 and 4 give a volume of 8, the figure looked for in both STEP files below.
    AddBlock({0, 0, 0}, 1, 2, 4, "Block");
    ExportRecipe step;
    step.typeCode = 34;
    step.listText = "*.STP, *.STEP";
    step.extension = "stp";
    std::vector<PdfAttachment> kept;
    {
        kelPDFOptionsDlgC d(nullptr, "PDF", 0, 1);
        d.SetAttachments({pdfdlg_ExportAttachment("untitled.stp", step)});
        Start(d);
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
        // The list is copied out before the block ends and the dialog is destroyed. From here on
        // the recipe depends on the copy.
        kept = d.Attachments();
    }
    ASSERT_EQ(kept.size(), 1u);
    const ExportRecipe* recipe = pdfdlg_AttachmentRecipe(kept[0]);
    // The recipe is dereferenced below, so the test must end here if there is none.
    ASSERT_NE(recipe, nullptr);
    const std::string path =
        (std::filesystem::path(Installed()).parent_path().parent_path() / "a.stp").string();
    ASSERT_TRUE(impexp_AttachFile(*recipe, path));
    // Reading in inches matches the unit the block was drawn in, so the volume can be compared
    // without conversion.
    const outside::StepContent read = outside::ReadStep(path, "INCH");
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.volumes.size(), 1u);
    EXPECT_NEAR(read.volumes[0], 8.0, 1e-6);

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::string pdf = (folder / "drawing.pdf").string();
    PdfExportOptions options;
    options.exported = kept;
    const FlatView view;
    ASSERT_EQ(PDFExport_Run(pdf, options, &view), 1);
    // Binary mode keeps the bytes as they are in the file, since a PDF is not plain text.
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is looked for under the attachment's name, not under "a.stp", the name it was
    // written to directly above.
    EXPECT_NE(bytes.find("/F(untitled.stp)"), std::string::npos) << "no embedded file of that name";
    // Taking the file out again needs an outside tool. Without it the rest is skipped, but the
    // checks up to here have already counted.
    if (std::system("command -v pdfdetach >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfdetach is not installed";
    const std::string back = (folder / "back.stp").string();
    ASSERT_EQ(std::system(("pdfdetach -save 1 -o '" + back + "' '" + pdf + "' >/dev/null 2>&1").c_str()), 0);
    // The name alone would not prove that the content is whole. The extracted file must read as a
    // STEP file with the same volume of 8.
    const outside::StepContent embedded = outside::ReadStep(back, "INCH");
    ASSERT_TRUE(embedded.read);
    ASSERT_EQ(embedded.volumes.size(), 1u);
    EXPECT_NEAR(embedded.volumes[0], 8.0, 1e-6);
}

// Without a writer for its recipe an exported attachment is named in a
// message and the PDF is written without it.
TEST_F(PdfSetupDialog, AnAttachmentThatCannotBeWrittenIsNamed) {
    AddBlock({0, 0, 0}, 1, 2, 4, "Block");
    ExportRecipe nothing;
    // No writer belongs to this code, so the attachment cannot be produced.
    nothing.typeCode = -1;
    PdfExportOptions options;
    options.exported = {pdfdlg_ExportAttachment("lost.xyz", nothing)};
    const std::string pdf =
        (std::filesystem::path(Installed()).parent_path().parent_path() / "drawing.pdf").string();
    messages.clear();
    const FlatView view;
    // The export still reports success, because one lost attachment does not cost the user the
    // drawing.
    ASSERT_EQ(PDFExport_Run(pdf, options, &view), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("lost.xyz"), std::string::npos) << messages[0];
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The PDF must not mention the attachment either, so no entry is left that points to missing
    // content.
    EXPECT_EQ(bytes.find("lost.xyz"), std::string::npos);
}

}  // namespace
}  // namespace torvex::test
