// File > Export and File > Import as a user reaches them: a red block opened
// from the command line is exported as a facet file through the picker, its
// window closed, a new drawing imports that file through the picker and shows
// the mesh, and Edit > Undo takes the merge back; a DWG export is offered as
// DXF and a damaged DXF drawing is refused in a box and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::desktop {
namespace {

// The File menu's rows without its separators: Import... and Export....
constexpr size_t kImportRow = 6, kExportRow = 7;
constexpr size_t kEditMenu = 1, kUndoRow = 0;

// The pixels of the drawing area that pass a colour test, and their box.
struct Ink {
    int count = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

template <typename Test>
Ink InkOf(const QImage& screen, const Rect& frame, Test test) {
    Ink ink;
    for (int y = frame.y + 80; y < frame.y + frame.h - 60; ++y)
        for (int x = frame.x + 60; x < frame.x + frame.w - 30; ++x) {
            const QRgb p = screen.pixel(x, y);
            if (!test(qRed(p), qGreen(p), qBlue(p)))
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

bool IsRed(int r, int g, int b) {
    return r > 150 && g < 90 && b < 90;
}

class ImportExport : public DesktopTest {
  protected:
    // File > Import with "*.DXF" found in the picker's list of types by its
    // first letters and the path typed into its name field; the windows the
    // import leaves are answered.
    void ImportDxf(const std::string& path, const char* typeShown = "*.DX") {
        std::set<xcb_window_t> ids = WindowIds();
        WindowInfo picker;
        ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, path)) << "File > Import showed no picker";
        ids.insert(picker.id);
        const Rect& p = picker.rect;
        desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
        desktop_->Settle(1000);
        desktop_->Type(typeShown);
        desktop_->Key("Return");
        desktop_->Settle(1000);
        desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
        desktop_->Key("ctrl+a");
        desktop_->Type(path);
        desktop_->Key("Return");
        desktop_->Settle(4000);
        for (const std::string& asked : AnswerNewWindows(ids))
            std::cerr << "answered " << asked << "\n";
    }
    // Edit > Undo clicked.
    void Undo() {
        const WindowInfo edit = OpenMenu(kEditMenu);
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_GT(rows.size(), kUndoRow);
        desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
        desktop_->Settle(2000);
    }
    // The red pixels inside the frame, clear of its edges.
    int RedPixels(const QImage& screen) { return InkOf(screen, Frame().rect, IsRed).count; }
    // File > Import of the file with its type chosen, the view fitted: more
    // than `least` red pixels come with `what`, and one Edit > Undo takes them
    // away; the pictures are kept as "<name>-shown.png" and "<name>-undone.png".
    // afterImport, when given, runs once the import shows, before the undo.
    void ImportShowsRedAndUndoTakesItAway(const std::string& path, const char* typeShown, int least,
                                          const std::string& name, const char* what,
                                          const std::function<void()>& afterImport = {}) {
        desktop_->Settle(1000);
        const int before = RedPixels(Still());
        ASSERT_NO_FATAL_FAILURE(ImportDxf(path, typeShown));
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        const QImage shown = Still();
        KeepPicture(shown, name + "-shown.png");
        EXPECT_GT(RedPixels(shown), before + least) << what << " do not show";
        if (afterImport)
            ASSERT_NO_FATAL_FAILURE(afterImport());

        ASSERT_NO_FATAL_FAILURE(Undo());
        const QImage undone = Still();
        KeepPicture(undone, name + "-undone.png");
        EXPECT_LE(RedPixels(undone), before + 20) << "Edit > Undo left part of the drawing";
        EXPECT_TRUE(program_->Running());
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
    }
};

TEST_F(ImportExport, ABlockExportedAsAFacetFileImportsIntoANewDrawingAndUndoTakesItBack) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage opened = Still();
    KeepPicture(opened, "import-export-block.png");
    ASSERT_GT(RedPixels(opened), 200) << "the block does not show";

    // File > Export, the facet file named in the picker.
    const std::string facets = Scratch() + "/block.fac";
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kExportRow, &picker, facets)) << "File > Export showed no picker";
    // "*.FAC" chosen in the picker's list of types (the fourth the export
    // offers), then the path typed into its name field.
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
    desktop_->Settle(1000);
    for (int i = 0; i < 3; ++i)
        desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), "import-export-picker.png");
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    desktop_->Key("ctrl+a");
    desktop_->Type(facets);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(facets); }, 15000)) << "no facet file written";
    desktop_->Settle(2000);
    std::ifstream in(facets, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("FACET FILE ", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("AllFaces\r\n"), std::string::npos);

    // The block's window closed, a new drawing, then File > Import of the file.
    QImage empty, imported;
    ASSERT_TRUE(ImportIntoNewDrawing(facets, "import-export", &empty, &imported))
        << "File > Import showed no picker";
    ASSERT_LT(RedPixels(empty), 50) << "the new drawing is not empty";
    EXPECT_GT(RedPixels(imported), 200) << "the imported mesh does not show";

    // Edit > Undo takes the merge back.
    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_GT(rows.size(), kUndoRow);
    KeepPicture(desktop_->Capture(edit.rect), "import-export-edit-menu.png");
    EXPECT_TRUE(rows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(rows[kUndoRow].rect.x + 40, rows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "import-export-undone.png");
    EXPECT_LT(RedPixels(undone), 50) << "Edit > Undo left the mesh";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The dark pixels of a box on the screen: its text and its buttons' frames.
int DarkPixels(const QImage& box) {
    int n = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            n += qGray(box.pixel(x, y)) < 80 ? 1 : 0;
    return n;
}

// File > Export opens the Import and Export dialog; a click on its
// applications tab shows the applications list, a click on its first row
// ("2D", the DXF writer) shows that row's options; OK asks for the file and
// Escape writes nothing; File > Export again opens on the applications tab,
// and Cancel closes the dialog.
TEST_F(ImportExport, TheDialogShowsAnApplicationsOptionsAndReopensOnItsTab) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // In dialog units: the dialog's size, the applications tab, the first
    // row of a list, the option area beside it, and OK and Cancel.
    constexpr double kWide = 449, kHigh = 265;
    constexpr double kTabX = 68, kTabY = 11, kRowX = 60, kRowY = 40;
    constexpr double kOkX = 381.5, kOkY = 52.5, kCancelX = 381.5, kCancelY = 82.5;
    auto openExport = [&](WindowInfo* dialog) {
        const std::set<xcb_window_t> before = WindowIds();
        const WindowInfo file = OpenMenu(0);
        const std::vector<MenuRow> rows = RowsOf(file);
        ASSERT_GT(rows.size(), kExportRow);
        desktop_->Click(rows[kExportRow].rect.x + 40, rows[kExportRow].rect.CentreY());
        ASSERT_TRUE(WaitForDialog(before, dialog)) << "File > Export opened no dialog";
        desktop_->Settle(1500);
    };
    auto click = [&](const WindowInfo& d, double x, double y) {
        desktop_->Click(d.rect.x + static_cast<int>(x * d.rect.w / kWide),
                        d.rect.y + static_cast<int>(y * d.rect.h / kHigh));
        desktop_->Settle(1200);
    };
    // The list and the option area of the shown page, in window pixels.
    auto part = [](const QImage& image, const WindowInfo& d, double x0, double y0, double x1, double y1) {
        return image.copy(static_cast<int>(x0 * d.rect.w / kWide), static_cast<int>(y0 * d.rect.h / kHigh),
                          static_cast<int>((x1 - x0) * d.rect.w / kWide),
                          static_cast<int>((y1 - y0) * d.rect.h / kHigh));
    };
    auto list = [&](const QImage& image, const WindowInfo& d) { return part(image, d, 14, 30, 140, 200); };
    auto options = [&](const QImage& image, const WindowInfo& d) {
        return part(image, d, 156, 30, 290, 200);
    };

    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(openExport(&dialog));
    EXPECT_EQ(dialog.name, "Export");
    const QImage formats = desktop_->Capture(dialog.rect);
    KeepPicture(formats, "impexp-formats.png");
    click(dialog, kTabX, kTabY);
    const QImage applications = desktop_->Capture(dialog.rect);
    KeepPicture(applications, "impexp-applications.png");
    EXPECT_NE(list(applications, dialog), list(formats, dialog))
        << "the applications tab shows the same list";
    click(dialog, kRowX, kRowY);
    const QImage chosen = desktop_->Capture(dialog.rect);
    KeepPicture(chosen, "impexp-application-options.png");
    EXPECT_NE(options(chosen, dialog), options(applications, dialog)) << "the row's options do not show";
    EXPECT_GT(DarkPixels(options(chosen, dialog)), 50) << "the option area is empty";

    std::set<xcb_window_t> before = WindowIds();
    click(dialog, kOkX, kOkY);
    WindowInfo picker;
    ASSERT_TRUE(WaitForDialog(before, &picker)) << "OK asked for no file";
    desktop_->Settle(1000);
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return WindowIds().count(picker.id) == 0; }, 10000)) << "the picker stayed";
    desktop_->Settle(1500);

    ASSERT_NO_FATAL_FAILURE(openExport(&dialog));
    const QImage reopened = desktop_->Capture(dialog.rect);
    KeepPicture(reopened, "impexp-reopened.png");
    EXPECT_NE(list(reopened, dialog), list(formats, dialog)) << "not reopened on the applications tab";
    EXPECT_NE(options(reopened, dialog), options(formats, dialog)) << "not reopened on the application's row";
    click(dialog, kCancelX, kCancelY);
    EXPECT_TRUE(WaitUntil([&] { return WindowIds().count(dialog.id) == 0; }, 10000)) << "Cancel left it open";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Export with "*.DWG" chosen and a name typed: no DWG writer exists, so
// the export offers DXF instead, and No writes nothing. File > Import of a DXF
// file, whose reader is not there yet, says so and leaves the drawing alone.
TEST_F(ImportExport, ADwgExportOffersDxfAndADamagedDxfImportChangesNothing) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const int before = RedPixels(Still());
    ASSERT_GT(before, 200) << "the block does not show";
    // Edit > Undo's row as it reads before the export and the import.
    auto undoRow = [&] {
        const WindowInfo edit = OpenMenu(kEditMenu);
        const std::vector<MenuRow> rows = RowsOf(edit);
        QImage row;
        if (rows.size() > kUndoRow)
            row = desktop_->Capture(rows[kUndoRow].rect);
        CloseMenus();
        desktop_->Settle(500);
        return row;
    };
    const QImage undoBefore = undoRow();
    ASSERT_FALSE(undoBefore.isNull()) << "Edit shows no Undo row";

    const std::string part = Scratch() + "/part.dwg";
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kExportRow, &picker, part)) << "File > Export showed no picker";
    // "*.DWG" found in the picker's list of types by its first letters.
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
    desktop_->Settle(1000);
    desktop_->Type("*.DW");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), "dxf-filter-picker.png");
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    desktop_->Key("ctrl+a");
    std::set<xcb_window_t> ids = WindowIds();
    ids.insert(picker.id);
    desktop_->Type(part);
    desktop_->Key("Return");
    WindowInfo offer;
    ASSERT_TRUE(WaitForDialog(ids, &offer)) << "no box offered DXF";
    desktop_->Settle(1500);
    const QImage shown = desktop_->Capture(offer.rect);
    KeepPicture(shown, "dxf-filter-offer.png");
    EXPECT_EQ(offer.name, "DXF and DWG");
    EXPECT_GT(DarkPixels(shown), 100) << "the box shows no text";
    desktop_->Key("Escape");
    desktop_->Settle(2000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after No";
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_FALSE(std::filesystem::exists(Scratch() + "/part.dxf"));

    // File > Import of a damaged DXF drawing: the box names it, nothing is read.
    const std::string plan = Scratch() + "/plan.dxf";
    std::ofstream(plan) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.x\n";
    ids = WindowIds();
    ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, plan)) << "File > Import showed no picker";
    ids.insert(picker.id);
    desktop_->Type(plan);
    desktop_->Key("Return");
    WindowInfo refusal;
    ASSERT_TRUE(WaitForDialog(ids, &refusal)) << "the import said nothing";
    desktop_->Settle(1500);
    const QImage said = desktop_->Capture(refusal.rect);
    KeepPicture(said, "dxf-filter-import.png");
    EXPECT_EQ(refusal.name, "DXF and DWG");
    EXPECT_GT(DarkPixels(said), 100) << "the box shows no text";
    desktop_->Key("Return");
    desktop_->Settle(2000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the import";
    const QImage after = Still();
    KeepPicture(after, "dxf-filter-after.png");
    EXPECT_NEAR(RedPixels(after), before, before / 20) << "the drawing changed";
    const QImage undoAfter = undoRow();
    KeepPicture(undoAfter, "dxf-filter-undo-row.png");
    EXPECT_TRUE(undoAfter == undoBefore) << "the refused import changed Edit > Undo";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Import with "*.DXF" chosen and a drawing of red lines and a red arc
// on two layers typed into the picker: the drawing shows them in their
// colour, Edit > Undo takes exactly them away.
TEST_F(ImportExport, ADxfDrawingOfLinesAndAnArcShowsAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/lines.dxf";
    {
        std::ofstream out(plan);
        out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
               "0\nLAYER\n2\nWALLS\n70\n0\n62\n1\n6\nCONTINUOUS\n"
               "0\nLAYER\n2\nDOORS\n70\n0\n62\n1\n6\nCONTINUOUS\n"
               "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 6; ++i)
            out << "0\nLINE\n8\nWALLS\n62\n1\n10\n0\n20\n"
                << i << "\n30\n0\n11\n10\n21\n"
                << i << "\n31\n0\n";
        out << "0\nARC\n8\nDOORS\n62\n1\n10\n5\n20\n2.5\n30\n0\n40\n4\n"
               "50\n0\n51\n180\n0\nENDSEC\n0\nEOF\n";
    }
    ImportShowsRedAndUndoTakesItAway(plan, "*.DX", 300, "dxf-import", "the lines and the arc");
}

// File > Import with "*.DXF" chosen of a drawing holding a red hatched square
// round a hole, a red multi-line and an insert of a block of red lines with
// an attribute: all of it shows, and one Edit > Undo takes all of it away.
TEST_F(ImportExport, DxfHatchMultiLineAndInsertShowAndOneUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/annotated.dxf";
    {
        std::ofstream out(plan);
        out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nFrame\n8\n0\n70\n0\n10\n0\n20\n0\n30\n0\n";
        for (int i = 0; i < 4; ++i)
            out << "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n" << i << "\n30\n0\n11\n6\n21\n" << i << "\n31\n0\n";
        out << "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
               "0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n2\n"
               "92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n8\n20\n0\n10\n8\n20\n8\n10\n0\n20\n8\n97\n0\n"
               "92\n16\n93\n1\n72\n2\n10\n4\n20\n4\n40\n1.5\n50\n0\n51\n360\n73\n1\n97\n0\n"
               "75\n0\n76\n1\n52\n0\n41\n4\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-0.35\n46\n0.35\n79\n0\n"
               "0\nMLINE\n8\n0\n62\n1\n2\nSTANDARD\n71\n1\n72\n2\n73\n2\n10\n0\n20\n-3\n30\n0\n";
        for (const char* x : {"0", "8"})
            out << "11\n"
                << x << "\n21\n-3\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
                << "74\n1\n41\n0.5\n75\n0\n74\n1\n41\n-0.5\n75\n0\n";
        out << "0\nINSERT\n8\n0\n66\n1\n2\nFRAME\n10\n10\n20\n0\n30\n0\n41\n1\n42\n1\n43\n1\n50\n0\n"
               "0\nATTRIB\n8\n0\n62\n1\n10\n10\n20\n5\n30\n0\n40\n1\n1\n%%c12\n2\nSIZE\n70\n0\n"
               "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n";
    }
    ImportShowsRedAndUndoTakesItAway(plan, "*.DX", 500, "dxf-annotation",
                                     "the hatch, the multi-line and the insert");
}

// File > Import of the committed drawing of a red TEXT, a blue MTEXT, a
// green dimension, an insert of a magenta frame with its attribute and a red
// cube from its SAT text; File > Save As: the saved document holds the texts
// with their codes rewritten, the horizontal dimension, the instance and the
// solid of volume 1; one Edit > Undo takes the whole import away.
TEST_F(ImportExport, DxfTextsDimensionsInsertsAndASolidAreSavedAndOneUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/annotation.dxf";
    std::filesystem::copy_file(
        std::filesystem::path(TORVEX_SOURCE_DATA_DIR) / ".." / "tests/fixtures/dxf_import/annotation.dxf",
        plan);
    auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; };
    auto magenta = [](int r, int g, int b) { return r > 150 && b > 150 && g < 90; };
    const struct {
        const char* what;
        bool (*test)(int, int, int);
    } inks[] = {{"the TEXT, the attribute and the solid", IsRed},
                {"the MTEXT", blue},
                {"the dimension", green},
                {"the insert", magenta}};
    desktop_->Settle(1000);
    const QImage before = Still();
    const Rect frame = Frame().rect;
    ASSERT_NO_FATAL_FAILURE(ImportDxf(plan));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage shown = Still();
    KeepPicture(shown, "dxf-annotation-kinds-shown.png");
    for (const auto& ink : inks)
        EXPECT_GT(InkOf(shown, frame, ink.test).count, InkOf(before, frame, ink.test).count + 30)
            << ink.what << " do not show";

    const std::string saved = Scratch() + "/annotation.tx";
    ASSERT_TRUE(SaveAs(saved));
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &why)) << why;
    std::vector<std::string> texts;
    int dimensions = 0, instances = 0;
    std::vector<double> volumes;
    for (const SavedEntity& e : entities) {
        if (e.type == kSavedText && !e.hidden)
            texts.push_back(e.text);
        dimensions += e.type == 33 && e.subType == 'M' ? 1 : 0;
        instances += e.type == 21 && e.subType == 2 ? 1 : 0;
        if (e.type == kSavedSolid)
            volumes.push_back(e.volume);
    }
    std::sort(texts.begin(), texts.end());
    const std::vector<std::string> expected = {"Note",
                                               "\xD8"
                                               "12",
                                               "\xD8"
                                               "25 mm"};
    EXPECT_EQ(texts, expected) << Describe(entities);
    EXPECT_EQ(dimensions, 1) << Describe(entities);
    EXPECT_EQ(instances, 1) << Describe(entities);
    ASSERT_EQ(volumes.size(), 1u) << Describe(entities);
    EXPECT_NEAR(volumes[0], 1.0, 1e-9);

    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undone = Still();
    KeepPicture(undone, "dxf-annotation-kinds-undone.png");
    for (const auto& ink : inks)
        EXPECT_LE(InkOf(undone, frame, ink.test).count, InkOf(before, frame, ink.test).count + 20)
            << "Edit > Undo left " << ink.what;
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Import of a drawing of the family's older programs with "*.TRK"
// chosen in the picker: its red lines on two layers and its red arc show,
// Edit > Undo takes them away.
TEST_F(ImportExport, ALegacyDrawingOfLinesAndAnArcShowsAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/plan.trk";
    {
        test::LegacyWriter w;
        w.stream().layers.push_back({"Walls", 0, 0});
        w.stream().layers.push_back({"Doors", 0, 0});
        w.Body({{"Level 1", 7, [](LegacyStream& s) {
                     LegacyHeaderRec red;
                     red.colour = 1;
                     for (int i = 0; i < 6; ++i)
                         test::WriteLine(s, Pt3D(0, i, 0), Pt3D(10, i, 0), red);
                     LegacyArcRec arc;
                     arc.header = red;
                     arc.header.layer = 1;
                     arc.center = Pt3D(5, 2.5, 0);
                     arc.start = Pt3D(9, 2.5, 0);
                     arc.end = Pt3D(1, 2.5, 0);
                     arc.inPlane = Pt3D(0, 1, 0);
                     arc.fifth = arc.start;
                     test::WriteRecord(s, LEGACY_CLASS_ARC, arc, LegacyRec_ArcFields);
                 }}});
        const std::vector<uint8_t> bytes = w.Finish();
        std::ofstream(plan, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ImportShowsRedAndUndoTakesItAway(plan, "*.TR", 300, "legacy-import", "the lines and the arc");
}

// File > Import with "*.TRK" chosen of a legacy drawing of red paragraphs, a
// red group turned a quarter, red instances of two library symbols and a red
// volume of six faces: all of it shows, File > Save As keeps each kind (the
// volume as a solid), and one Edit > Undo takes all of it away.
TEST_F(ImportExport, LegacyTextsGroupsAndSymbolsShowAndOneUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/annotated.trk";
    {
        test::LegacyWriter w;
        LegacyHeaderRec red;
        red.colour = 1;
        w.Body({{"Level 1", 5, [&](LegacyStream& s) {
                     test::WriteText(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 12, 0), 0.0,
                                     {{"LEGACY NOTE", 1.5}, {"SECOND LINE", 1.5}}, -1, red);
                     const double turn[12] = {0, -1, 0, 20, 1, 0, 0, 0, 0, 0, 1, 0};
                     test::WriteGroup(
                         s, 3,
                         [&](LegacyStream& g) {
                             for (int i = 0; i < 3; ++i)
                                 test::WriteLine(g, Pt3D(0, i, 0), Pt3D(8, i, 0), red);
                         },
                         turn, red);
                     test::WriteInstance(s, 0, Pt3D(-12, 0, 0), Pt3D(1, 1, 1), red);
                     test::WriteInstance(s, 1, Pt3D(-12, -10, 0), Pt3D(2, 2, 2), red);
                     // A red cube of edge 6 as a volume of six faces.
                     std::vector<std::pair<uint8_t, std::function<void(LegacyStream&)>>> faces;
                     for (const test::LegacySurface& f : test::CubeFaces(Pt3D(24, -6, 0), 6))
                         faces.emplace_back(0, [f, red](LegacyStream& t) { test::WriteSurface(t, f, red); });
                     test::WriteVolume(s, 6, faces);
                 }}});
        std::vector<test::LegacySymbolDef> library;
        for (const char* name : {"Box", "Cross"})
            library.push_back({name, 2,
                               [&](LegacyStream& g) {
                                   test::WriteLine(g, Pt3D(0, 0, 0), Pt3D(4, 4, 0), red);
                                   test::WriteLine(g, Pt3D(0, 4, 0), Pt3D(4, 0, 0), red);
                               },
                               Pt3D()});
        const size_t offset = test::WriteSymbolLibrary(w.stream(), library);
        std::vector<uint8_t> bytes = w.Finish();
        test::PatchSymbols(bytes, offset);
        std::ofstream(plan, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // File > Save As keeps each kind: the two paragraphs, the group, the two
    // instances and the solid stitched from the volume's faces.
    auto saved = [&] {
        const std::string document = Scratch() + "/annotated.tx";
        ASSERT_TRUE(SaveAs(document));
        std::vector<SavedEntity> entities;
        std::string why;
        ASSERT_TRUE(ReadSavedDocument(document, Scratch() + "/reader", &entities, &why)) << why;
        std::vector<std::string> texts;
        int groups = 0, instances = 0;
        std::vector<double> volumes;
        for (const SavedEntity& e : entities) {
            if (e.type == kSavedText && !e.hidden)
                texts.push_back(e.text);
            groups += e.type == 22 ? 1 : 0;
            instances += e.type == 21 && e.subType == 2 ? 1 : 0;
            if (e.type == kSavedSolid)
                volumes.push_back(e.volume);
        }
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string>{"LEGACY NOTE", "SECOND LINE"})) << Describe(entities);
        EXPECT_EQ(groups, 1) << Describe(entities);
        EXPECT_EQ(instances, 2) << Describe(entities);
        ASSERT_EQ(volumes.size(), 1u) << Describe(entities);
        EXPECT_NEAR(volumes[0], 216.0, 1e-6);
    };
    ImportShowsRedAndUndoTakesItAway(plan, "*.TR", 300, "legacy-annotation",
                                     "the texts, the group, the symbols and the solid", saved);
}

// File > Import of an Illustrator logo with "*.AI" chosen in the picker: its
// red curves, its red-outlined filled square and its point text show, and
// one Edit > Undo takes all of it away.
TEST_F(ImportExport, AnIllustratorLogoOfCurvesShowsAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string logo = Scratch() + "/logo.ai";
    {
        std::ofstream out(logo, std::ios::binary);
        out << "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 720 360\r\n%%EndSetup\r\n"
               "%AI5_BeginLayer\r\n(Logo) Ln\r\n0 1 1 0 K\r\n0 1 1 0 k\r\n";
        for (int i = 0; i < 6; ++i)
            out << "0 " << i * 20 << " m\r\n120 " << 240 + i * 20 << " 240 " << i * 20 << " 360 "
                << 120 + i * 20 << " c\r\n420 " << 300 << " 480 " << i * 20 << " v\r\nS\r\n";
        out << "*u\r\n540 0 m\r\n720 0 L\r\n720 180 L\r\n540 180 L\r\nb\r\n*U\r\n"
               "0 To\r\n1 0 0 1 540 240 0 Tp\r\n/_Helvetica 48 Tf\r\n(Logo) Tx\r\nTO\r\n"
               "LB\r\n%AI5_EndLayer--\r\n%%EOF\r\n";
    }
    ImportShowsRedAndUndoTakesItAway(logo, "*.AI", 500, "ai-import", "the curves and the square");
}

// File > Import of a part drawing: a block of an L in red inserted twice, the
// second mirrored, a blue light polyline whose bulged segment is a half
// circle, and a green 3D face. The screen shows both Ls (the mirrored one
// with its upright on the right), the half circle and the face; Edit > Undo
// takes all of it away.
TEST_F(ImportExport, PartDxfOfInsertsABulgeAndAFaceShowsAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string part = Scratch() + "/part.dxf";
    {
        std::ofstream out(part);
        auto line = [&out](double x0, double y0, double x1, double y1) {
            out << "0\nLINE\n8\n0\n62\n1\n10\n"
                << x0 << "\n20\n"
                << y0 << "\n30\n0\n11\n"
                << x1 << "\n21\n"
                << y1 << "\n31\n0\n";
        };
        out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nELL\n8\n0\n10\n0\n20\n0\n30\n0\n";
        line(0, 0, 4, 0);
        line(0, 0, 0, 6);
        out << "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
               "0\nINSERT\n8\n0\n2\nELL\n10\n0\n20\n0\n30\n0\n"
               "0\nINSERT\n8\n0\n2\nELL\n10\n30\n20\n0\n30\n0\n41\n-1\n42\n1\n43\n1\n"
               "0\nLWPOLYLINE\n8\n0\n62\n5\n90\n3\n70\n0\n10\n11\n20\n3\n42\n1\n10\n19\n20\n3\n10\n19\n20\n6"
               "\n"
               "0\n3DFACE\n8\n0\n62\n3\n10\n11\n20\n8\n30\n0\n11\n19\n21\n8\n31\n0\n12\n19\n22\n10\n32\n0\n"
               "13\n11\n23\n10\n33\n0\n0\nENDSEC\n0\nEOF\n";
    }
    auto red = IsRed;
    auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; };
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(ImportDxf(part));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage shown = Still();
    KeepPicture(shown, "dxf-part-shown.png");
    const Rect frame = Frame().rect;
    const Ink ells = InkOf(shown, frame, red);
    ASSERT_GT(ells.count, 100) << "the inserts do not show";
    const int middle = (ells.left + ells.right) / 2;
    // Each L's upright is the column with the most red: at the left edge of
    // the first, at the right edge of the mirrored one.
    auto uprightOf = [&](int from, int to) {
        int best = from, most = -1;
        for (int x = from; x <= to; ++x) {
            int n = 0;
            for (int y = ells.top; y <= ells.bottom; ++y) {
                const QRgb p = shown.pixel(x, y);
                n += red(qRed(p), qGreen(p), qBlue(p)) ? 1 : 0;
            }
            if (n > most)
                most = n, best = x;
        }
        return best;
    };
    EXPECT_LT(uprightOf(ells.left, middle - 1) - ells.left, 5) << "the first L's upright is on its left";
    EXPECT_LT(ells.right - uprightOf(middle + 1, ells.right), 5)
        << "the mirrored L's upright is on its right";
    const Ink arc = InkOf(shown, frame, blue);
    EXPECT_GT(arc.count, 50) << "the light polyline does not show";
    const Ink face = InkOf(shown, frame, green);
    EXPECT_GT(face.count, 50) << "the face does not show";
    // The polyline rises 3 units after its segment of bulge 1 dips 4 below its
    // start, so it stands more than 2.5 times the face's 2 units high; with a
    // straight first segment it would stand only 1.5 times.
    EXPECT_GT(2 * (arc.bottom - arc.top), 5 * (face.bottom - face.top)) << "the bulged segment is not an arc";

    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undone = Still();
    KeepPicture(undone, "dxf-part-undone.png");
    EXPECT_LT(InkOf(undone, frame, red).count, 10) << "Edit > Undo left the inserts";
    EXPECT_LT(InkOf(undone, frame, blue).count, 10) << "Edit > Undo left the polyline";
    EXPECT_LT(InkOf(undone, frame, green).count, 10) << "Edit > Undo left the face";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Import of the committed drawing of a red line on WALLS, a closed
// polyline with a half circle, a circle and a closed 3D polyline on the blue
// layer PIPES, and a green 3D face; File > Save As: the saved document holds
// each converted kind where the drawing put it, the screen shows the red
// line, the blue curves and the green face, and Edit > Undo takes exactly
// the import away.
TEST_F(ImportExport, CurvesPolylinesAndAFaceOfADrawingComeInWhereTheyWereDrawn) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string plan = Scratch() + "/geometry.dxf";
    std::filesystem::copy_file(
        std::filesystem::path(TORVEX_SOURCE_DATA_DIR) / ".." / "tests/fixtures/dxf_import/geometry.dxf",
        plan);
    auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; };
    desktop_->Settle(1000);
    const QImage before = Still();
    const Rect frame = Frame().rect;
    ASSERT_NO_FATAL_FAILURE(ImportDxf(plan));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage shown = Still();
    KeepPicture(shown, "dxf-geometry-shown.png");
    EXPECT_GT(RedPixels(shown), RedPixels(before) + 100) << "the red line does not show";
    EXPECT_GT(InkOf(shown, frame, blue).count, InkOf(before, frame, blue).count + 100)
        << "the polylines and the circle do not show";
    EXPECT_GT(InkOf(shown, frame, green).count, InkOf(before, frame, green).count + 50)
        << "the face does not show";

    const std::string saved = Scratch() + "/geometry.tx";
    ASSERT_TRUE(SaveAs(saved));
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &why)) << why;
    // A group's members are saved hidden under their group.
    auto has = [&](int type, size_t points, const SavedPoint& first) {
        for (const SavedEntity& e : entities)
            if (e.type == type && e.points.size() == points &&
                std::hypot(e.points[0].x - first.x, e.points[0].y - first.y, e.points[0].z - first.z) < 1e-6)
                return true;
        return false;
    };
    const struct {
        const char* what;
        int type;
        size_t points;
        SavedPoint first;
    } kinds[] = {{"the red line", kSavedLine, 2, {0, 0, 0}},
                 {"the polyline's first segment", kSavedLine, 2, {0, 2, 0}},
                 {"the closed 3D polyline", kSavedLine, 4, {6, 7, 0}}};
    for (const auto& k : kinds)
        EXPECT_TRUE(has(k.type, k.points, k.first)) << k.what << " is not saved: " << Describe(entities);
    const auto count = [&](int type) {
        return std::count_if(entities.begin(), entities.end(),
                             [type](const SavedEntity& e) { return e.type == type; });
    };
    EXPECT_EQ(count(kSavedCircle), 2) << "the half circle and the circle: " << Describe(entities);
    EXPECT_EQ(count(3), 1) << "the face as a mesh: " << Describe(entities);
    EXPECT_EQ(count(22), 1) << "the polyline's group: " << Describe(entities);

    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undone = Still();
    KeepPicture(undone, "dxf-geometry-undone.png");
    EXPECT_LE(RedPixels(undone), RedPixels(before) + 20) << "Edit > Undo left the line";
    EXPECT_LE(InkOf(undone, frame, blue).count, InkOf(before, frame, blue).count + 20)
        << "Edit > Undo left the polylines";
    EXPECT_LE(InkOf(undone, frame, green).count, InkOf(before, frame, green).count + 20)
        << "Edit > Undo left the face";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Import of a drawing with a red TEXT of a diameter code, a blue
// MTEXT in a font group and a green aligned dimension with its own text
// height: both texts show as runs of characters, the dimension its value
// text above its line; Edit > Undo takes all of it away.
TEST_F(ImportExport, AnnotatedDxfTextsAndADimensionShowAndUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string part = Scratch() + "/notes.dxf";
    {
        std::ofstream out(part);
        out << "0\nSECTION\n2\nENTITIES\n"
               // Two short white lines mark the corners the view fits (texts have no extent).
               "0\nLINE\n8\n0\n10\n-2\n20\n-2\n30\n0\n11\n-1\n21\n-2\n31\n0\n"
               "0\nLINE\n8\n0\n10\n41\n20\n22\n30\n0\n11\n42\n21\n22\n31\n0\n"
               "0\nTEXT\n8\n0\n62\n1\n10\n0\n20\n14\n30\n0\n40\n3\n1\n%%c25 mm\n"
               "0\nMTEXT\n8\n0\n62\n5\n10\n20\n20\n17\n30\n0\n40\n3\n1\n{\\fArial|b0;Note}\n"
               "0\nDIMENSION\n8\n0\n62\n3\n2\n*D1\n70\n1\n"
               "10\n30\n20\n4\n30\n0\n11\n25\n21\n4\n31\n0\n13\n20\n23\n0\n33\n0\n14\n30\n24\n0\n34\n0\n"
               "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n140\n1040\n2\n1070\n41\n1040\n0.5\n1002\n}\n"
               "0\nENDSEC\n0\nEOF\n";
    }
    auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; };
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(ImportDxf(part));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage shown = Still();
    KeepPicture(shown, "dxf-annotations-shown.png");
    const Rect frame = Frame().rect;
    for (const auto& [what, ink] : {std::pair{"the TEXT", InkOf(shown, frame, IsRed)},
                                    std::pair{"the MTEXT", InkOf(shown, frame, blue)}}) {
        ASSERT_GT(ink.count, 60) << what << " does not show";
        EXPECT_GT(ink.right - ink.left, 2 * (ink.bottom - ink.top)) << what << " is not a run of characters";
    }
    const Ink dimension = InkOf(shown, frame, green);
    ASSERT_GT(dimension.count, 60) << "the dimension does not show";
    // Between its extension lines the dimension is its line alone, unless
    // its value stands there as text several pixels high.
    const int third = (dimension.right - dimension.left) / 3;
    // (InkOf keeps 60 pixels clear on the left and 30 on the right.)
    const Rect middle{dimension.left + third - 60, frame.y, third + 90, frame.h};
    const Ink value = InkOf(shown, middle, green);
    EXPECT_GT(value.bottom - value.top, 6) << "no value text above the dimension line";

    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undone = Still();
    KeepPicture(undone, "dxf-annotations-undone.png");
    EXPECT_LT(InkOf(undone, frame, IsRed).count, 10) << "Edit > Undo left the TEXT";
    EXPECT_LT(InkOf(undone, frame, blue).count, 10) << "Edit > Undo left the MTEXT";
    EXPECT_LT(InkOf(undone, frame, green).count, 10) << "Edit > Undo left the dimension";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
