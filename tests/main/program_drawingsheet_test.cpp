// Drawing sheets under the program's wiring: the shipped title-block template is the
// one its generator writes; the command on a selected block makes four numbered layers,
// reads the template onto them, fills its texts and turns its views into live views of
// the block named by their directions, in one undo step, saved and read back; refusals
// (nothing selected, only curves, an unreadable template, a view that cannot be
// regenerated) leave the model and the history as they were; the settings' scale, unit
// and pen rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/undo/undolist.h"
#include "tests/base/language_file.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/main/sheet_template.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The template as the source tree ships it.
std::string ShippedTemplate() {
    return std::string(TORVEX_SOURCE_DATA_DIR) + "/Layouts/" + DRAWINGSHEET_TEMPLATE_NAME;
}

class Boxes : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

class Status : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        shown.emplace_back(std::to_string(kind) + ":" + (text != nullptr ? text : ""));
    }
    std::vector<std::string> shown;
};

// The dialog as the user leaves it: the template and names the test gives.
class Dialog : public DrawingSheetDialog {
  public:
    bool Run(DrawingSheetSettings* s) override {
        ++runs;
        if (!templatePath.empty())
            s->templatePath = templatePath;
        s->companyName = "Torvex Works";
        s->drawingTitle = "Bracket";
        if (edit)
            edit(*s);
        return answer;
    }
    std::string templatePath;
    std::function<void(DrawingSheetSettings&)> edit;
    bool answer = true;
    int runs = 0;
};

class ProgramDrawingSheet : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        undo_SetCurrent(&history_);
        previousSelect_ = gSelect;
        gSelect = &select_;
        previousBoxes_ = &message_Port();
        message_SetPort(&boxes_);
        previousStatus_ = &status_Port();
        status_SetPort(&status_);
        drawingsheet_SetDialog(&dialog_);
    }
    void TearDown() override {
        drawingsheet_SetDialog(nullptr);
        status_SetPort(previousStatus_);
        message_SetPort(previousBoxes_);
        select_.DeselectAll(false);
        gSelect = previousSelect_;
        undo_SetCurrent(nullptr);
        history_.Clear();
        ProgramDocFixture::TearDown();
    }
    template <class T>
    T* Add(T* e) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        e->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(e));
        return e;
    }
    BlockClass* SelectedBlock() {
        auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 4));
        EXPECT_EQ(block->Update(), 1);
        select_.Select(block, false, 1, false);
        return block;
    }
    std::vector<AuxViewClass*> Views() {
        std::vector<AuxViewClass*> out;
        for (EntData* e : Entities(document->model.get()))
            if (AuxViewClass* v = auxview_Of(e); v != nullptr && v->Flags().deleteState == 0)
                out.push_back(v);
        return out;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (EntData* e : Entities(document->model.get()))
            if (auto* t = dynamic_cast<TextClass*>(e); t != nullptr && t->Flags().deleteState == 0)
                out.push_back(t->Text());
        return out;
    }
    int LiveCount() {
        int n = 0;
        for (EntData* e : Entities(document->model.get()))
            n += e->Flags().deleteState == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> LayerNames() {
        std::vector<std::string> out;
        LayerClass& l = *document->layers;
        for (int16_t id = l.GetFirst(static_cast<int>(LAYER_KIND_LAYER), 1, 0); id != -1;
             id = l.GetNext(id, static_cast<int>(LAYER_KIND_LAYER), 1, 0))
            out.push_back(l.GetName(id));
        return out;
    }
    std::string Template(const SheetTemplate& t) {
        const std::string path = dir.file("template.asc");
        EXPECT_TRUE(sheet_WriteTemplate(t, path));
        return path;
    }

    UndoList history_;
    Selection select_;
    Selection* previousSelect_ = nullptr;
    Boxes boxes_;
    MessagePort* previousBoxes_ = nullptr;
    Status status_;
    StatusPort* previousStatus_ = nullptr;
    Dialog dialog_;
};

TEST_F(ProgramDrawingSheet, TheShippedTemplateIsWhatItsGeneratorWrites) {
    // The program finds it in its layouts folder.
    EXPECT_EQ(std::filesystem::path(DrawingSheet_TemplatePath()).filename(), DRAWINGSHEET_TEMPLATE_NAME);
    const std::string shipped = ShippedTemplate();
    TempDir own;
    const std::string made = own.file(DRAWINGSHEET_TEMPLATE_NAME);
    ASSERT_TRUE(sheet_WriteTemplate(TitleBlockTemplate(), made));
    if (std::getenv("TORVEX_WRITE_SHEET_TEMPLATE") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(shipped).parent_path());
        std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(FILE_Exists(shipped)) << shipped;
    EXPECT_EQ(ReadFileBytes(shipped), ReadFileBytes(made))
        << "the shipped template differs from its generator's";
}

TEST_F(ProgramDrawingSheet, ModelToSheetMakesNumberedLayersNamedLiveViewsAndOneUndoStep) {
    // Sheet layers 1 and 2 exist already: all four new layers are numbered 3.
    document->layers->AddLayer("View 1", 0, 0);
    document->layers->AddLayer("View 2", 0, 0);
    BlockClass* block = SelectedBlock();
    dialog_.templatePath = ShippedTemplate();
    const std::vector<std::string> layersBefore = LayerNames();
    const int liveBefore = LiveCount();
    ASSERT_TRUE(DrawingSheet_Command());
    EXPECT_EQ(dialog_.runs, 1);
    EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown[0];

    std::vector<std::string> added = LayerNames();
    added.erase(added.begin(), added.begin() + static_cast<long>(layersBefore.size()));
    EXPECT_EQ(added, (std::vector<std::string>{"View 3", "Title Block 3", "Dimensions 3", "Drawing 3"}));
    const int16_t drawing = document->layers->FindByName("Drawing 3", 1, -1);
    const int16_t title = document->layers->FindByName("Title Block 3", 1, -1);
    EXPECT_EQ(document->layers->GetCurrentIndex(), drawing);
    EXPECT_EQ(document->layers->GetParent(drawing), document->layers->FindByName("View 3", 1, -1));

    // The four standard views by default, each shown in its frame with its label.
    const std::vector<AuxViewClass*> views = Views();
    ASSERT_EQ(views.size(), 4u);
    char name[256];
    EXPECT_STREQ(views[0]->GetName(name, sizeof name), "Front");
    EXPECT_STREQ(views[1]->GetName(name, sizeof name), "Top");
    // The right view is made beside the template's two: it looks from +x, and takes
    // its name from the standard views' texts (none are loaded here).
    ASSERT_NE(views[2]->Camera(), nullptr);
    const Pt3D toEye = views[2]->Camera()->Data().eye - views[2]->Camera()->Data().reference;
    EXPECT_GT(toEye.x, 0);
    EXPECT_NEAR(toEye.y, 0, 1e-9);
    EXPECT_NEAR(toEye.z, 0, 1e-9);
    EXPECT_EQ(std::string(views[3]->GetName(name, sizeof name)), IString_Text(567, "Isometric"))
        << "named by the program's text for the isometric corner";
    for (AuxViewClass* v : views) {
        SCOPED_TRACE(v->GetName(name, sizeof name));
        EXPECT_EQ(v->Flags().subType, AUXVIEW_MODEL);
        EXPECT_EQ(v->GetLayer(), drawing);
        EXPECT_EQ(v->Settings().showFrame, 1);
        EXPECT_EQ(v->Settings().hiddenLineOption, 1);
        EXPECT_EQ(v->Settings().edgePens[0], 255);
        kelList children;
        v->CollectChildren(LINK_AUXVIEW_CHILD, &children);
        EXPECT_GE(children.GetCount(), 4) << "the block's edges as the view sees them";
        EntData* parent = nullptr;
        ASSERT_TRUE(link_FindParent(v->LinkHead(), LINK_AUXVIEW_PARENT, 1, &parent));
        EXPECT_EQ(parent, block);
    }
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Torvex Works", "Bracket"}));
    for (EntData* e : Entities(document->model.get()))
        if (e->Type() == ENT_TEXT || e->Type() == ENT_LINE) {
            if (e->Flags().ownerViewId == 0)
                EXPECT_EQ(e->GetLayer(), title);
        }
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(block->Flags().selected, 0) << "the selection is cleared";

    // Saved and read back: the views, their names, parents and curves as made.
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("sheet.") + EncodingName(encoding));
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), encoding, DOC_SAVE_AS), 1);
        auto kept = std::move(document);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        ASSERT_EQ(DOC_ImportNative(SpecOf(path), encoding, DOC_READ_OPEN), 1);
        const std::vector<AuxViewClass*> opened = Views();
        ASSERT_EQ(opened.size(), 4u);
        EXPECT_STREQ(opened[0]->GetName(name, sizeof name), "Front");
        EXPECT_STREQ(opened[1]->GetName(name, sizeof name), "Top");
        for (AuxViewClass* v : opened) {
            kelList children;
            v->CollectChildren(LINK_AUXVIEW_CHILD, &children);
            EXPECT_GE(children.GetCount(), 4);
            EntData* parent = nullptr;
            ASSERT_TRUE(link_FindParent(v->LinkHead(), LINK_AUXVIEW_PARENT, 1, &parent));
            EXPECT_EQ(parent->Type(), ENT_SOLID);
        }
        EXPECT_EQ(Texts(), texts);
        DOC_BindDocument(nullptr);
        document = std::move(kept);
        DOC_BindDocument(document.get());
    }

    // One Undo takes away the layers, the template and the views.
    history_.PerformUndo(0);
    EXPECT_EQ(LayerNames(), layersBefore);
    EXPECT_TRUE(Views().empty());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(LiveCount(), liveBefore);
}

TEST_F(ProgramDrawingSheet, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        // Sets the scene up; answers what the user is told (a status text or a box).
        std::function<void()> scene;
        bool box;
    };
    std::string unreadable = dir.file("broken.asc");
    {
        FILE* f = std::fopen(unreadable.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a document", f);
        std::fclose(f);
    }
    const Case cases[] = {
        {"nothing selected", [] {}, false},
        {"only curves",
         [this] {
             const Pt3D a(0, 0, 0), b(5, 0, 0);
             auto* line = Add(new LineClass(&a, &b));
             select_.Select(line, false, 1, false);
         },
         false},
        {"a template that cannot be read",
         [&] {
             SelectedBlock();
             dialog_.templatePath = unreadable;
         },
         true},
        {"a missing template",
         [&] {
             SelectedBlock();
             dialog_.templatePath = dir.file("none.asc");
         },
         true},
        {"a view that cannot be regenerated",
         [&] {
             SelectedBlock();
             dialog_.templatePath = Template(TitleBlockTemplate());
             // The user stops the kernel while the first view computes its lines.
             dialog_.edit = [](DrawingSheetSettings& s) {
                 s.viewHiddenLineMode = 7;
                 SYS_SetLastError(GEI_KERNEL_STOPPED);
             };
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.scene();
        const std::vector<std::string> layers = LayerNames();
        const int live = LiveCount();
        boxes_.shown.clear();
        status_.shown.clear();
        EXPECT_FALSE(DrawingSheet_Command());
        EXPECT_EQ(LayerNames(), layers);
        EXPECT_EQ(LiveCount(), live);
        EXPECT_EQ(history_.CountUndo(), 0);
        EXPECT_EQ(history_.IsOpen(), false);
        if (c.box)
            EXPECT_EQ(boxes_.shown.size(), 1u);
        else
            EXPECT_FALSE(status_.shown.empty());
        GEI_BeginKernelOperation();
        dialog_.edit = nullptr;
        dialog_.templatePath.clear();
        select_.DeselectAll(false);
    }
}

TEST_F(ProgramDrawingSheet, SettingsGiveScalesPatternScalesAndPens) {
    struct Case {
        const char* name;
        double viewScale;
        int16_t scaleOne;
        int16_t unit;
        std::array<int32_t, 5> pens;
        double scale;
        double patternScale;
        std::array<uint8_t, 5> edgePens;
    };
    // The template's sheet is drawn ten units to the paper inch: the hidden dashes are
    // scaled by that too.
    constexpr double kPaper = 10;
    const double mm = UNIT_FromDisplay(10.0, UNIT_MM) * kPaper;
    const Case cases[] = {
        {"inches, scale 2", 2.0, 0, UNIT_INCH, {1, 1, 0, 0, 0}, 2.0, 0.5 * kPaper, {255, 255, 0, 0, 0}},
        {"scale one keeps the stored scale",
         2.0,
         1,
         UNIT_INCH,
         {1, 0, 7, 0, 1},
         1.0,
         kPaper,
         {255, 0, 7, 0, 255}},
        {"millimetres", 1.0, 0, UNIT_MM, {1, 1, 0, 0, 0}, 1.0, mm, {255, 255, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectedBlock();
        dialog_.templatePath = Template(TitleBlockTemplate());
        // The stored scale, not one fitted to the sheet.
        dialog_.edit = [&](DrawingSheetSettings& s) {
            s.fitSheet = 0;
            s.viewScale = c.viewScale;
            s.scaleOne = c.scaleOne;
            s.edgePenChoice = c.pens;
        };
        const TXT_DisplayPrefsProvider provider = TXT_GetDisplayPrefsProvider();
        TXT_SetDisplayPrefsProvider([unit = c.unit] {
            TXT_DisplayPrefs p;
            p.UnitType = unit;
            return p;
        });
        const bool made = DrawingSheet_Command();
        TXT_SetDisplayPrefsProvider(provider);
        ASSERT_TRUE(made);
        // The template's views and the ones made beside them alike.
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u);
        for (AuxViewClass* v : views) {
            EXPECT_DOUBLE_EQ(v->GetScale(), c.scale);
            EXPECT_NEAR(v->Settings().hiddenPatternScale, c.patternScale, 1e-12);
            EXPECT_EQ(v->Settings().edgePens, c.edgePens);
        }
        history_.PerformUndo(0);
        EXPECT_TRUE(Views().empty());
        dialog_.edit = nullptr;
    }
}

// Model To Sheet proposes the largest scale of the series 1, 2, 2.5, 4, 5 a decade (and
// 1:2, 1:2.5, 1:4, 1:5 ...) at which the chosen views of the part fit their frames on the
// template's sheet with room around them, measured before the template is read. The table
// holds parts (a block's length, width and height) on the shipped sheet and on one twice
// its size, with the scale worked out by hand from the sheet's frames; the proposal taken
// as the dialog takes it puts every view at that scale, inside its frame and apart from
// the others, and it is the scale the sheet fitted on its own would take.
TEST_F(ProgramDrawingSheet, TheProposedScaleIsTheLargestStandardOneTheChosenViewsFitTheSheetAt) {
    struct Case {
        const char* name;
        double length, width, height;
        double sheetSize;
        std::array<int16_t, 4> views;
        double scale;
    };
    constexpr std::array<int16_t, 4> kAll{1, 1, 1, 1};
    const Case cases[] = {
        {"a 3-inch cube", 3, 3, 3, 1, kAll, 2.5},
        {"a 1.5-inch cube", 1.5, 1.5, 1.5, 1, kAll, 5},
        {"a 12-inch cube", 12, 12, 12, 1, kAll, 0.5},
        {"a 12-inch cube, the front view alone", 12, 12, 12, 1, {1, 0, 0, 0}, 1},
        {"a long bar", 20, 2, 1, 1, kAll, 1},
        {"a longer bar", 60, 4, 2, 1, kAll, 0.5},
        {"a 3-inch cube on a sheet twice the size", 3, 3, 3, 2, kAll, 5},
        {"a 1.5-inch cube on a sheet twice the size", 1.5, 1.5, 1.5, 2, kAll, 10},
        {"a 12-inch cube on a sheet twice the size", 12, 12, 12, 2, kAll, 1},
        {"a long bar on a sheet twice the size", 20, 2, 1, 2, kAll, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = Add(new BlockClass(Pt3D(0, 0, 0), c.length, c.width, c.height));
        ASSERT_EQ(block->Update(), 1);
        select_.Select(block, false, 1, false);
        SheetTemplate sheet = TitleBlockTemplate();
        sheet.size = c.sheetSize;
        dialog_.templatePath = Template(sheet);
        const int liveBefore = LiveCount();
        const int32_t layersBefore = static_cast<int32_t>(LayerNames().size());
        double proposed = 0, fitted = 0;
        // As the dialog takes it: the proposal for its template in the scale field, the
        // typed scale holding for every view.
        dialog_.edit = [&](DrawingSheetSettings& s) {
            s.views = c.views;
            ASSERT_TRUE(s.proposeScale) << "the dialog is given no proposal";
            proposed = s.proposeScale(s.templatePath, s.views);
            EXPECT_EQ(LiveCount(), liveBefore) << "proposing read the template into the model";
            EXPECT_EQ(static_cast<int32_t>(LayerNames().size()), layersBefore);
            s.viewScale = proposed;
            s.fitSheet = 0;
        };
        ASSERT_TRUE(DrawingSheet_Command());
        EXPECT_DOUBLE_EQ(proposed, c.scale);
        std::vector<AuxViewClass*> views = Views();
        const size_t chosen = static_cast<size_t>(std::count(c.views.begin(), c.views.end(), 1));
        ASSERT_EQ(views.size(), chosen);
        std::vector<std::array<double, 4>> frames;
        double fullest = 0;
        for (AuxViewClass* v : views) {
            char nameText[64] = {0};
            const std::string name = v->GetName(nameText, sizeof nameText);
            EXPECT_DOUBLE_EQ(v->GetScale(), c.scale) << name;
            // What the view shows lies inside its frame on the sheet.
            double box[4];
            ASSERT_TRUE(v->MeasureContents(false, box));
            const double w = (box[2] - box[0]) * v->GetScale(), h = (box[3] - box[1]) * v->GetScale();
            const Pt3D* corners = v->AccessPts(ENT_PTS_START);
            const double fw = std::abs(corners[1].x - corners[0].x),
                         fh = std::abs(corners[1].y - corners[0].y);
            EXPECT_LE(w, fw) << name;
            EXPECT_LE(h, fh) << name;
            fullest = std::max(fullest, std::max(w / fw, h / fh));
            frames.push_back({std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)});
        }
        // One view fills a good part of its frame: at the next scale of the series (at most
        // twice this one) it would take more than the 85 % the proposal leaves it.
        EXPECT_GT(fullest, 0.85 / 2) << "no view fills its frame";
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t j = i + 1; j < frames.size(); ++j)
                EXPECT_TRUE(frames[i][2] < frames[j][0] || frames[j][2] < frames[i][0] ||
                            frames[i][3] < frames[j][1] || frames[j][3] < frames[i][1])
                    << "views " << i << " and " << j << " overlap";
        history_.PerformUndo(0);
        // The sheet fitted on its own, from the views it made, takes the same scale.
        select_.Select(block, false, 1, false);
        dialog_.edit = [&](DrawingSheetSettings& s) {
            s.views = c.views;
            s.fitSheet = 1;
        };
        ASSERT_TRUE(DrawingSheet_Command());
        views = Views();
        ASSERT_FALSE(views.empty());
        fitted = views.front()->GetScale();
        EXPECT_DOUBLE_EQ(fitted, c.scale) << "the fitted sheet";
        history_.PerformUndo(0);
        dialog_.edit = nullptr;
        select_.DeselectAll(false);
        block->Flags().deleteState = 1;
    }
}

// On the shipped sheet, drawn ten units to the paper inch, the isometric view's hidden
// edges are dashed in the hidden pattern at the pattern's own length on paper (the
// pattern's lengths are inches), not a tenth of it, which reads as a solid line.
TEST_F(ProgramDrawingSheet, HiddenEdgesAreDashedAtThePatternsLengthOnPaper) {
    // The shipped patterns, the hidden one found by its name in the language table.
    FolderRoots roots(dir.file("roots"));
    std::vector<std::string> numbered(5000);
    numbered[4152 - 1] = "SOLID";
    numbered[4155 - 1] = "HIDDEN";
    WriteEnglishTexts(dir.file("roots") + "/share", NumberedLanguageFile(numbered));
    ASSERT_EQ(IString_Init(), 1);
    pattern_InitTableFrom(TORVEX_SOURCE_DATA_DIR "/Environ/voda.lin");
    const int16_t hidden = pattern_HiddenPattern();
    ASSERT_GE(hidden, 0) << "no hidden pattern";
    SelectedBlock();
    dialog_.templatePath = ShippedTemplate();
    ASSERT_TRUE(DrawingSheet_Command());
    const std::vector<AuxViewClass*> views = Views();
    ASSERT_EQ(views.size(), 4u);
    constexpr double kPaper = 10;  // the shipped sheet's units to the paper inch
    int dashed = 0;
    for (AuxViewClass* v : views) {
        kelList children;
        v->CollectChildren(LINK_AUXVIEW_CHILD, &children);
        for (int32_t i = 0; i < children.GetCount(); ++i) {
            const LineFont& pen = static_cast<EntData*>(children.GetAt(i))->Pen();
            if (pen.GetPattern() != hidden)
                continue;
            ++dashed;
            // Pattern lengths times the pen's scale are lengths in the view; the view's
            // scale takes them onto the sheet.
            EXPECT_NEAR(pen.GetPatScale() * v->GetScale() / kPaper, 1.0, 1e-6)
                << "a hidden edge's dashes are not the pattern's length on paper";
        }
        // Regenerated, the view keeps its dash length.
        ASSERT_TRUE(v->Regenerate(false));
        kelList again;
        v->CollectChildren(LINK_AUXVIEW_CHILD, &again);
        for (int32_t i = 0; i < again.GetCount(); ++i) {
            const LineFont& pen = static_cast<EntData*>(again.GetAt(i))->Pen();
            if (pen.GetPattern() == hidden)
                EXPECT_NEAR(pen.GetPatScale() * v->GetScale() / kPaper, 1.0, 1e-6) << "after a regeneration";
        }
    }
    EXPECT_GE(dashed, 3) << "the isometric view's three hidden edges are not dashed";
    pattern_InitTableFrom(dir.file("none.lin"));
    IString_Term();
}

}  // namespace
}  // namespace torvex::test
