// The PDF filter's page setup: where the first edit takes it from, what the
// window keeps, the pruning of deleted layers, the units, the hand-off to
// the writer, and the export dialog giving way to the options while they run.
#include "modeling/files/filters/ffltrPDF.h"

#include <optional>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/window/window_record.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/dlgproc.h"
#include "tests/display/window_fixture.h"

namespace torvex::test {
namespace {

// Records what the dialog was given and answers with a scripted setup.
class FakeOptionsDialog : public PdfOptionsDialogPort {
  public:
    bool Run(PdfPageSetupState* setup) override {
        ++runs;
        // The copy is taken before the answer is written and before the cancel branch, so the
        // tests see what the filter offered even when the run is cancelled.
        given = *setup;
        // Only PdfOwnerTest sets an owner; in the other tests the flag keeps its starting value.
        if (owner != nullptr)
            ownerShownWhileRunning = owner->IsVisible() != 0;
        // Cancelling returns before the answer is copied, so the caller's setup stays exactly as
        // it was passed in.
        if (!confirm)
            return false;
        // Without a scripted answer a confirmed run hands the setup back unchanged, which lets a
        // test look at a second edit without altering it.
        if (answer)
            *setup = *answer;
        return true;
    }
    int runs = 0;
    bool confirm = true;
    std::optional<PdfPageSetupState> answer;
    PdfPageSetupState given;
    const kelDialog* owner = nullptr;
    bool ownerShownWhileRunning = true;
};

// Copies what it needs out of the filter during the call, so the test can compare it afterwards.
// It returns 1, which tells it apart from the default writer's 0.
class FakeWriter : public PdfExportPort {
  public:
    int16_t ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) override {
        path = target.FullPath();
        sets = filter.PageLayerSets();
        pages = filter.Pages().size();
        units = filter.GetUnits();
        return 1;
    }
    std::string path;
    std::vector<IdSet> sets;
    std::size_t pages = 0;
    // A start value that no test expects, so a writer that was never called cannot pass the units
    // check.
    int32_t units = -9;
};

// Installs a provider that builds fresh preferences on each call. The code is captured by value
// because the provider is called long after this function has returned; it stays installed until
// another call or TearDown replaces it.
void UseUnit(int16_t code) {
    TXT_SetDisplayPrefsProvider([code] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = code;
        return prefs;
    });
}

class PdfFilterTest : public WindowTableTest {
  protected:
    explicit PdfFilterTest(bool realFrame = false) : WindowTableTest(realFrame) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        // Saved before a test can call UseUnit, so TearDown can put back the provider that was
        // there before the test.
        previousPrefs_ = TXT_GetDisplayPrefsProvider();
        // The port gets the address of a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        pdf_SetOptionsDialogPort(&dialog_);
        window_ = NewWindow(1);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(CurrentLayerTable, nullptr);
    }
    void TearDown() override {
        pdf_SetOptionsDialogPort(nullptr);
        // A test's writer is a local of the test body and is gone by now, so its address must not
        // stay in the port.
        pdf_SetExportPort(nullptr);
        TXT_SetDisplayPrefsProvider(previousPrefs_);
        WindowTableTest::TearDown();
    }
    IdSet VisibleLayers() { return pdf_ExportPort().VisibleLayers(); }

    FakeOptionsDialog dialog_;
    TableWindowRecord* window_ = nullptr;
    TXT_DisplayPrefsProvider previousPrefs_;
};

TEST_F(PdfFilterTest, FirstEditOffersOnePageOfTheVisibleLayersInTheDocumentsUnits) {
    const int16_t hidden = CurrentLayerTable->AddLayer("Hidden", 0, 0);
    ASSERT_GE(hidden, 0);
    CurrentLayerTable->SetVisible(hidden, 0);
    UseUnit(UNIT_MM);
    kelPDFFilterC filter(nullptr, 0, "*.PDF");
    filter.EditPageSetup();
    ASSERT_EQ(dialog_.runs, 1);
    ASSERT_EQ(dialog_.given.pageLayerSets.size(), 1u);
    const IdSet& page = dialog_.given.pageLayerSets[0];
    // Without this check the comparison with VisibleLayers below would also hold for two empty
    // sets.
    EXPECT_FALSE(page.empty());
    EXPECT_EQ(page.count(static_cast<uint16_t>(hidden)), 0u);
    EXPECT_EQ(page, VisibleLayers());
    EXPECT_TRUE(dialog_.given.pages.empty());
    EXPECT_EQ(dialog_.given.units, 2);
}

TEST_F(PdfFilterTest, UnitsFollowTheDocumentsLengthUnit) {
    // Each row pairs a preference code with the PDF units expected for it: 1, 2 and 8 give 1; 4,
    // 5, 6 and 9 give 2; 3, 7 and 10 give 0.
    const std::pair<int16_t, int32_t> rows[] = {{1, 1}, {2, 1}, {8, 1}, {4, 2}, {5, 2},
                                                {6, 2}, {9, 2}, {3, 0}, {7, 0}, {10, 0}};
    for (const auto& [code, units] : rows) {
        SCOPED_TRACE(code);
        UseUnit(code);
        EXPECT_EQ(PDF_DocumentUnits(), units);
    }
    // The window keeps 1 while UNIT_MM would give 2, so the value offered to the dialog shows
    // which source won.
    window_->pdf.units = 1;
    UseUnit(UNIT_MM);
    kelPDFFilterC filter(nullptr, 0, "*.PDF");
    filter.EditPageSetup();
    EXPECT_EQ(dialog_.given.units, 1) << "units the window keeps win over the document's";
}

TEST_F(PdfFilterTest, KeptSetsLoseDeletedLayersButKeepTheirPages) {
    const int16_t a = CurrentLayerTable->AddLayer("A", 0, 0);
    const int16_t b = CurrentLayerTable->AddLayer("B", 0, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The second page holds nothing but b, so deleting b turns {a, b} and {b} into {a} and an
    // empty set. The empty page has to stay, or later pages would move up by one.
    window_->pdf.pageLayerMaps = {IdSet{static_cast<uint16_t>(a), static_cast<uint16_t>(b)},
                                  IdSet{static_cast<uint16_t>(b)}};
    ASSERT_EQ(CurrentLayerTable->DeleteLayer(b, 0, 0), 1);
    // Cancelled, so the window's own copy is left as it was kept.
    dialog_.confirm = false;
    kelPDFFilterC filter(nullptr, 0, "*.PDF");
    filter.EditPageSetup();
    ASSERT_EQ(dialog_.given.pageLayerSets.size(), 2u);
    EXPECT_EQ(dialog_.given.pageLayerSets[0], IdSet{static_cast<uint16_t>(a)});
    EXPECT_TRUE(dialog_.given.pageLayerSets[1].empty());
    ASSERT_EQ(window_->pdf.pageLayerMaps.size(), 2u);
    EXPECT_EQ(window_->pdf.pageLayerMaps[1], IdSet{static_cast<uint16_t>(b)})
        << "the window's copy is not pruned";
}

TEST_F(PdfFilterTest, ConfirmingKeepsOrClearsTheWindowsSetupAndTheFilterStartsFromItsOwn) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // Clears what the earlier pass kept, so the pass with keep false starts from no sets and
        // units of -1.
        window_->pdf = PdfOpts{};
        PdfPageSetupState answer;
        answer.pageLayerSets = {IdSet{1}, IdSet{2, 3}};
        answer.pages.resize(2);
        answer.units = 1;
        answer.keepWithWindow = keep;
        answer.attachments.push_back({"/tmp/extra.txt", std::make_shared<int>(7)});
        dialog_.answer = answer;
        // A new filter has no setup of its own yet, so its first edit looks at the window.
        kelPDFFilterC filter(nullptr, 0, "*.PDF");
        filter.EditPageSetup();
        EXPECT_EQ(filter.PageLayerSets(), answer.pageLayerSets);
        EXPECT_EQ(filter.Pages().size(), 2u);
        EXPECT_EQ(filter.GetUnits(), 1);
        ASSERT_EQ(filter.Attachments().size(), 1u);
        // The filter takes the confirmed answer in both passes; keepWithWindow decides only what
        // the window holds: two sets, two pages and units 1 when true, none and -1 when false.
        EXPECT_EQ(window_->pdf.pageLayerMaps.size(), keep ? 2u : 0u);
        EXPECT_EQ(window_->pdf.pages.size(), keep ? 2u : 0u);
        EXPECT_EQ(window_->pdf.units, keep ? 1 : -1);

        // The next edit starts from the filter's setup, attachments included.
        dialog_.answer.reset();
        // A set that differs from the answer: had the second edit gone back to the window, the
        // dialog would be given {9} instead of the two sets.
        window_->pdf.pageLayerMaps = {IdSet{9}};
        filter.EditPageSetup();
        EXPECT_EQ(dialog_.given.pageLayerSets, answer.pageLayerSets);
        EXPECT_EQ(dialog_.given.attachments.size(), 1u);
    }
}

TEST_F(PdfFilterTest, CancelOrNoWindowChangesNothing) {
    window_->pdf.pageLayerMaps = {IdSet{1}};
    window_->pdf.units = 2;
    dialog_.confirm = false;
    kelPDFFilterC filter(nullptr, 0, "*.PDF");
    filter.EditPageSetup();
    EXPECT_EQ(dialog_.runs, 1);
    // The window's set was offered to the dialog, but a cancelled edit does not move it into the
    // filter.
    EXPECT_TRUE(filter.PageLayerSets().empty());
    EXPECT_EQ(window_->pdf.units, 2);

    // The current window is shared state, so it is remembered here and put back before TearDown
    // runs.
    const int16_t current = globals->CurDrawWindow;
    globals->CurDrawWindow = -1;
    dialog_.confirm = true;
    filter.EditPageSetup();
    EXPECT_EQ(dialog_.runs, 1) << "no dialog without a current window";
    EXPECT_TRUE(filter.PageLayerSets().empty());
    globals->CurDrawWindow = current;
}

TEST_F(PdfFilterTest, ExportHandsTheSetupToTheWriterAndTheDefaultWriterRefuses) {
    PdfPageSetupState answer;
    // The empty middle set shows that a page without layers still reaches the writer in its place.
    answer.pageLayerSets = {IdSet{1}, IdSet{}, IdSet{2}};
    answer.pages.resize(3);
    answer.units = 2;
    dialog_.answer = answer;
    kelPDFFilterC filter(nullptr, 0, "*.PDF");
    EXPECT_EQ(filter.GetType(), 63);
    EXPECT_EQ(filter.GetName(1), nullptr);
    EXPECT_EQ(filter.Import(nullptr), 0);
    filter.EditPageSetup();
    FileSpec target;
    target.SetPath((dir_.path() / "out.pdf").string());
    // This has to come before the fake writer is set, because pdf_ExportPort gives the default
    // writer only while no other is installed.
    EXPECT_EQ(pdf_ExportPort().ExportDrawing(target, filter), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.pdf"));
    FakeWriter writer;
    pdf_SetExportPort(&writer);
    EXPECT_EQ(filter.Export(target), 1);
    EXPECT_EQ(writer.path, target.FullPath());
    EXPECT_EQ(writer.sets, answer.pageLayerSets);
    EXPECT_EQ(writer.pages, 3u);
    EXPECT_EQ(writer.units, 2);
}

// The export dialog that owns the filter, on the real frame (Qt offscreen).
class PdfOwnerTest : public PdfFilterTest {
  protected:
    PdfOwnerTest() : PdfFilterTest(true) {}
    void SetUp() override {
        PdfFilterTest::SetUp();
        // Window classes must be registered before a window of them can be created, so this
        // precedes the dialog.
        ASSERT_TRUE(win_RegisterDialogClasses());
        win_InstallDialogProcedures();
        owner_ = std::make_unique<kelDialog>(101, "Export", kelRect(120, 120, 620, 520),
                                             DLG_NO_OWNER | DLG_VISIBLE, 0, "PdfOwner");
        ASSERT_TRUE(owner_->GetHwnd());
        // DoModal returns here with the dialog still open, as the visibility check after it relies
        // on.
        owner_->DoModal();
        ASSERT_TRUE(owner_->IsVisible());
        dialog_.owner = owner_.get();
    }
    void TearDown() override {
        // The dialog is destroyed first, while the frame and window table set up by the base are
        // still there.
        owner_.reset();
        PdfFilterTest::TearDown();
    }
    std::unique_ptr<kelDialog> owner_;
};

TEST_F(PdfOwnerTest, OwnerDialogIsHiddenWhileTheOptionsRunAndShownAfterwards) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        dialog_.confirm = confirm;
        // Set back to true in each pass, so the second one cannot pass on the false recorded by
        // the first.
        dialog_.ownerShownWhileRunning = true;
        const int runs = dialog_.runs;
        kelPDFFilterC filter(owner_.get(), 0, "*.PDF");
        filter.EditPageSetup();
        EXPECT_EQ(dialog_.runs, runs + 1);
        EXPECT_FALSE(dialog_.ownerShownWhileRunning);
        EXPECT_TRUE(owner_->IsVisible());
    }
}

}  // namespace
}  // namespace torvex::test
