// The part reader's reading sequence: options, progress stages, the layer
// and line-type tables, blocks, entities, the move into the model, the
// statistics message and the error messages; and the colour palette.
#include "modeling/files/dxfpart/dxfin_reader.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/status/status_progress.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/msgbox/progress.h"
#include "platform/dwg/dxf_colors.h"
#include "platform/dwg/dxf_database.h"

namespace {

// Serves both as the divisor of the upper progress bar and as the number of the last stage, the
// entities.
constexpr int kStages = 13;
constexpr int16_t kMessage = 1;
constexpr int16_t kQuestion = 2;

// Null except while a ContextScope lives. The conversion functions reach the current reading
// through it.
DxfReadContext* g_context = nullptr;
// A copy of the counters that outlives the reading, whose context is local to DXFIN_ReadFile.
DxfReadCounters g_lastCounters;
// The unit code stays in force between readings.
int16_t g_unitCode = 1;
// Asked at each progress step with the number of the stage; true abandons the reading. An empty
// function means nobody asks.
std::function<bool(int)> g_cancelCheck;

// Leaves the reading: every stage unwinds normally, nothing runs twice.
struct Abandoned {};

// Gives inches per drawing unit: 12 for feet, 1/25.4 (about 0.03937) for millimetres, 1/2.54 for
// centimetres and about 39.37 for metres. Other codes count as inches.
double FactorOf(int16_t unitCode) {
    switch (unitCode) {
        case 2:
        case 3:
            return 12.0;
        case 4:
            return 1.0 / (0.0254 * 1000.0);
        case 5:
            return 1.0 / (0.0254 * 100.0);
        case 6:
            return 1.0 / 0.0254;
        default:
            return 1.0;
    }
}

// Turns the filter's choice, 0 to 4, into a unit code: choice 2 gives code 4, millimetres. An
// index outside the table keeps the code of the reading before.
int16_t UnitCodeOf(int16_t index) {
    static const int16_t kCodes[5] = {1, 2, 4, 5, 6};
    return index >= 0 && index < 5 ? kCodes[index] : g_unitCode;
}

// The progress dialog of a reading, when the program shows one.
class Progress {
  public:
    // Without an application object, or when the dialog gets no window, dialog_ stays null. The
    // other methods test for that, so a reading runs the same way with no display.
    Progress() {
        if (QCoreApplication::instance() == nullptr)
            return;
        dialog_ = std::make_unique<kelProgressDlgC>(PROGRESS_SECOND_BAR, 0, 0u);
        if (dialog_->GetHwnd() == nullptr) {
            dialog_.reset();
            return;
        }
        dialog_->DoModal();
    }
    ~Progress() { Close(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // May be called more than once: DXFIN_ReadFile closes the dialog before it shows messages, and
    // the destructor calls this again.
    void Close() {
        if (dialog_ != nullptr && dialog_->IsOpen())
            dialog_->Close();
        dialog_.reset();
    }

    // Stage `stage` of 13 begins; its second line is the text of `label`.
    void BeginStage(int stage, uint32_t label) {
        stage_ = stage;
        if (dialog_ != nullptr) {
            dialog_->SetBar1(static_cast<double>(stage) / kStages);
            dialog_->SetLabel2(DOC_Text(label, "").c_str(), 0);
            dialog_->SetBar2(0.0);
        }
        // Gives a chance to cancel at the start of the stage, even when its table holds no records
        // and no further step follows.
        Step(0, 1);
    }
    void First(uint32_t label) {
        if (dialog_ != nullptr)
            dialog_->SetLabel1(DOC_Text(label, "").c_str(), 0);
    }
    // One record of the stage done: the spinner turns and the bar moves; a
    // cancelled dialog abandons the reading.
    void Step(int64_t done, int64_t total) {
        ui_SpinBusy(3, nullptr, 0, 0, 0);
        if (dialog_ != nullptr) {
            // The total is raised to at least 1 so that an empty stage does not divide by zero.
            dialog_->SetBar2(static_cast<double>(done) / static_cast<double>(std::max<int64_t>(1, total)));
            // Leaving by exception saves the nested reading functions from passing a cancel result
            // upwards. Objects on the way are released by their destructors.
            if (dialog_->IsCancelled())
                throw Abandoned();
        }
        // Separate from the dialog, so a reading without one can be cancelled as well.
        if (g_cancelCheck && g_cancelCheck(stage_))
            throw Abandoned();
    }

  private:
    std::unique_ptr<kelProgressDlgC> dialog_;
    int stage_ = 0;
};

// The context of one reading, installed for its life.
class ContextScope {
  public:
    // Remembers the context in force before, so that a scope inside another one hands it back and
    // does not leave null behind.
    explicit ContextScope(DxfReadContext& context) : previous_(g_context) { g_context = &context; }
    ~ContextScope() { g_context = previous_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    DxfReadContext* previous_;
};

// The import log of one reading (a fresh one), closed when the reading ends.
class ImportLogScope {
  public:
    ImportLogScope() : started_(LOGGER_StartLog(DXFR_NewLogPath())) {}
    ~ImportLogScope() {
        // The log is ended only if this object managed to start it.
        if (started_)
            LOGGER_EndLog();
    }
    ImportLogScope(const ImportLogScope&) = delete;
    ImportLogScope& operator=(const ImportLogScope&) = delete;

  private:
    bool started_;
};

// The pending list: deleted with whatever it still holds.
class PendingList {
  public:
    // A failure shows as a null list, which the caller must check through get() before using it.
    PendingList() {
        int32_t status = 0;
        entapi_NewEntityList(&status, &list_);
    }
    ~PendingList() {
        if (list_ != nullptr) {
            int32_t status = 0;
            entapi_DeleteEntityList(&status, list_);
        }
    }
    PendingList(const PendingList&) = delete;
    PendingList& operator=(const PendingList&) = delete;
    kelList* get() const { return list_; }

  private:
    kelList* list_ = nullptr;
};

// Maps names to records inside the database, so the database must neither change nor go away while
// the context is in use. Of two records with the same name the first one counts.
void IndexTables(DxfReadContext& c) {
    for (const dwg::Record& layer : c.database->Records("LAYER"))
        c.layers.emplace(layer.Text(2), &layer);
    for (const dwg::Record& linetype : c.database->Records("LTYPE"))
        c.linetypes.emplace(linetype.Text(2), &linetype);
}

// Nothing is converted here: the walk shows the stage and lets the user cancel. The dimension
// styles, for one, are looked up later, when the first dimension needs them.
void WalkTable(Progress& progress, int stage, uint32_t label, const char* table) {
    progress.BeginStage(stage, label);
    const auto& records = g_context->database->Records(table);
    for (size_t i = 0; i < records.size(); ++i)
        progress.Step(static_cast<int64_t>(i) + 1, static_cast<int64_t>(records.size()));
}

// Creates the drawing's layers in the model ahead of the blocks and entities. When layers are not
// wanted, the loop still steps through the records for the progress bar.
void ReadLayers(Progress& progress) {
    DxfReadContext& c = *g_context;
    progress.BeginStage(4, DXFIN_STR_LAYERS);
    const auto& records = c.database->Records("LAYER");
    for (size_t i = 0; i < records.size(); ++i) {
        progress.Step(static_cast<int64_t>(i) + 1, static_cast<int64_t>(records.size()));
        if (!c.createLayers)
            continue;
        const dwg::Record& layer = records[i];
        const std::string name = layer.Text(2);
        if (name.empty())
            continue;
        // A negative colour marks a layer that is switched off, and its absolute value is the
        // colour: -3 is colour 3 on a layer created hidden. A layer without the group has colour
        // 7.
        const int64_t color = layer.Int(62, 7);
        uint8_t index = DXFIN_MapLayerColor(static_cast<int>(std::llabs(color)));
        // Indexes 0 (no match) and 1 are replaced by 255. Colour 7, for example, maps to 1 and so
        // ends up as 255.
        if (index <= 1)
            index = 255;
        int32_t status = 0;
        // A layer the model already has keeps its colour and lock; only its visibility may be
        // changed below.
        if (entapi_FindLayer(name.c_str()) < 0)
            entapi_CreateLayer(&status, name.c_str(), color < 0 ? 0 : 1, (layer.Int(70) & 4) != 0 ? 1 : 0,
                               index);
        // Bit 1 means frozen and wins over the wish to display all layers. That wish does bring up
        // a layer that is merely switched off.
        if ((layer.Int(70) & 1) != 0)
            entapi_SetLayerVisible(&status, name.c_str(), 0);
        else if (c.displayAllLayers)
            entapi_SetLayerVisible(&status, name.c_str(), 1);
    }
}

void ReadLineTypes(Progress& progress) {
    progress.BeginStage(5, DXFIN_STR_LINETYPES);
    const auto& records = g_context->database->Records("LTYPE");
    for (size_t i = 0; i < records.size(); ++i) {
        progress.Step(static_cast<int64_t>(i) + 1, static_cast<int64_t>(records.size()));
        std::vector<double> dashes;
        // Each group 49 is the length of one dash or gap, in the order of the pattern.
        for (const dwg::Group& g : records[i].groups)
            if (g.code == 49)
                dashes.push_back(g.number);
        // A line type without dashes is continuous and needs no pattern.
        if (dashes.empty())
            continue;
        const std::string name = records[i].Text(2).substr(0, PATTERN_NAME_CHARS);
        const std::string description = records[i].Text(3).substr(0, PATTERN_NAME_CHARS);
        if (pattern_HasTable())
            pattern_Add(name.c_str(), description.c_str(), static_cast<int>(dashes.size()), dashes.data());
    }
}

// A symbol definition for a block, under a name no definition of this
// reading has: the block-name counter is appended while the name is taken,
// and rises when the longer name is taken too, so that "A" becomes "A1" and
// then "A12".
EntData* DefineBlock(const dwg::Block& block) {
    DxfReadContext& c = *g_context;
    // Cutting to the permitted length can make two different block names equal, which is one more
    // reason for the loop below.
    std::string name = block.Name().substr(0, ENTAPI_NAME_CHARS);
    while (c.definitions.count(name) != 0) {
        name += std::to_string(c.blockCounter);
        if (c.definitions.count(name) != 0)
            ++c.blockCounter;
    }
    const Pt3D base(block.head.Real(10), block.head.Real(20), block.head.Real(30));
    int32_t status = 0;
    EntData* definition = nullptr;
    entapi_CreateSymbolDef(&status, &base, name.c_str(), &definition);
    if (definition == nullptr)
        return nullptr;
    c.definitions[name] = definition;
    // Keeps the way from the drawing's block name to the definition's name, which may have been
    // cut or numbered.
    c.blockNames.emplace(block.Name(), name);
    // DXFIN_FinishEntity runs with the definition as the current one, and it is taken back at once
    // so that the next block does not inherit it.
    c.currentDefinition = definition;
    DXFIN_FinishEntity(definition, block.head, false, true);
    c.currentDefinition = nullptr;
    return definition;
}

// Works in two passes, first all definitions and then their contents, because a block may insert
// another one that stands later in the file.
void ReadBlocks(Progress& progress) {
    DxfReadContext& c = *g_context;
    progress.BeginStage(12, DXFIN_STR_BLOCKS);
    const auto& blocks = c.database->blocks;
    // Both passes share one bar: with 3 blocks the first pass covers steps 1 to 3 of 6 and the
    // second 4 to 6.
    const auto total = static_cast<int64_t>(2 * blocks.size());
    std::vector<EntData*> definitions(blocks.size(), nullptr);
    // The dimensions come in as dimensions: the blocks of their pictures, and
    // those only the pictures insert (arrow heads), are no symbols.
    const DwgDimensionBlocks dimensions = DWGIN_DimensionBlocks(*c.database);
    for (size_t i = 0; i < blocks.size(); ++i) {
        progress.Step(static_cast<int64_t>(i) + 1, total);
        if (!blocks[i].IsLayout() && dimensions.pictures.count(blocks[i].Name()) == 0 &&
            dimensions.pictureOnly.count(blocks[i].Name()) == 0)
            definitions[i] = DefineBlock(blocks[i]);
    }
    DXFIN_NoteBlockInserts();
    for (size_t i = 0; i < blocks.size(); ++i) {
        progress.Step(static_cast<int64_t>(blocks.size() + i) + 1, total);
        // A null entry is a layout, a dimension picture or a definition that could not be made.
        if (blocks[i].IsLayout() || definitions[i] == nullptr)
            continue;
        // Each block starts without a preceding entity, so that nothing is carried over from the
        // block before.
        c.previousKind = 0;
        c.currentDefinition = definitions[i];
        c.currentBlock = blocks[i].Name();
        for (const dwg::Record& entity : blocks[i].entities)
            DXFIN_ConvertEntity(entity);
        // Must come before currentDefinition is cleared, since shapes still being collected belong
        // to this block.
        DXFIN_FinishPendingShapes();
        c.currentDefinition = nullptr;
        c.currentBlock.clear();
        // The definition is updated once its contents are complete.
        definitions[i]->Update();
    }
}

// Paper space first, then model space.
void ReadEntities(Progress& progress) {
    DxfReadContext& c = *g_context;
    progress.BeginStage(kStages, DXFIN_STR_ENTITIES);
    c.previousKind = 0;
    std::vector<const dwg::Record*> order;
    for (const dwg::Record& e : c.database->entities)
        if (e.InPaperSpace())
            order.push_back(&e);
    // Paper-space entities can also be stored in blocks of their own. ReadBlocks skips layout
    // blocks, so these are picked up here.
    for (const dwg::Block& block : c.database->blocks)
        if (block.IsPaperSpace())
            for (const dwg::Record& e : block.entities)
                order.push_back(&e);
    for (const dwg::Record& e : c.database->entities)
        if (!e.InPaperSpace())
            order.push_back(&e);
    for (size_t k = 0; k < order.size(); ++k) {
        progress.Step(static_cast<int64_t>(k) + 1, static_cast<int64_t>(order.size()));
        DXFIN_ConvertEntity(*order[k]);
    }
    // A shape begun by the last entities has no follower to complete it.
    DXFIN_FinishPendingShapes();
}

// The order carries the dependencies: the name indexes first, then layers and line types, then the
// blocks, and the entities last, since they may insert those blocks.
void ReadDrawing(Progress& progress) {
    DxfReadContext& c = *g_context;
    c.counters = DxfReadCounters();
    // The first number appended to a block name that is already taken.
    c.blockCounter = 1;
    IndexTables(c);
    WalkTable(progress, 3, DXFIN_STR_CLASSES, "CLASSES");
    ReadLayers(progress);
    ReadLineTypes(progress);
    WalkTable(progress, 6, DXFIN_STR_STYLES, "STYLE");
    WalkTable(progress, 7, DXFIN_STR_DIMSTYLES, "DIMSTYLE");
    WalkTable(progress, 8, DXFIN_STR_VIEWPORTS, "VPORT");
    WalkTable(progress, 9, DXFIN_STR_VIEWS, "VIEW");
    WalkTable(progress, 10, DXFIN_STR_UCS, "UCS");
    WalkTable(progress, 11, DXFIN_STR_APPIDS, "APPID");
    ReadBlocks(progress);
    ReadEntities(progress);
}

// The character 10 is a line break placed in front of each row but the first, so the text does not
// end with one. `twoTabs` evens out the columns for short labels and has no effect on the first
// row.
std::string Line(bool first, uint32_t label, int32_t count, bool twoTabs) {
    char text[512];
    const std::string name = DOC_Text(label, "");
    if (first)
        std::snprintf(text, sizeof text, "%s:\t\t%4d", name.c_str(), count);
    else
        std::snprintf(text, sizeof text, twoTabs ? "%c%s:\t\t%4d" : "%c%s:\t%4d", 10, name.c_str(), count);
    return text;
}

bool Ask(int16_t kind, const std::string& text, const std::string& title) {
    return msgbox_Show(kind, text.c_str(), title.c_str());
}

}  // namespace

// Gives null when no reading or walker conversion is running, and the conversion functions use the
// result unchecked.
DxfReadContext* dxfin_Context() {
    return g_context;
}

const DxfReadCounters& DXFIN_LastCounters() {
    return g_lastCounters;
}

// Replaces the check set before; an empty function switches the checking off. It stays in force
// for later readings until it is set again.
void DXFIN_SetCancelCheck(std::function<bool(int stage)> check) {
    g_cancelCheck = std::move(check);
}

const std::array<Color8, 256>& AciPalette() {
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    static const std::array<Color8, 256> palette = [] {
        std::array<Color8, 256> p{};
        for (int i = 0; i < 256; ++i) {
            const dwg::Rgb c = dwg::AciColor(i);
            p[static_cast<size_t>(i)] = Color8(c.red, c.green, c.blue);
        }
        return p;
    }();
    return palette;
}

// A colour that equals the background would be invisible, so it gives the foreground colour: on a
// white background, white is exchanged. Without preferences the palette colour is returned as it
// is.
Color8 DXFIN_AciToRgb(int n) {
    // The sign is ignored and numbers beyond the palette become 255: -5 reads entry 5 and 300
    // reads entry 255.
    n = std::min(std::abs(n), 255);
    const Color8 color = AciPalette()[static_cast<size_t>(n)];
    if (gPrefsMgr == nullptr || gPrefsMgr->colors == nullptr)
        return color;
    const PrefsColor* background = gPrefsMgr->colors->GetBackgroundColor();
    if (color.red != background->red || color.green != background->green || color.blue != background->blue)
        return color;
    const PrefsColor* foreground = gPrefsMgr->colors->GetForegroundColor();
    return Color8(foreground->red, foreground->green, foreground->blue);
}

// Numbers 0 to 7 are translated by the fixed table, for example 5 to 3. Higher ones take the
// nearest entry of the program's colour table. 0 means no usable match, which ReadLayers turns
// into 255.
uint8_t DXFIN_MapLayerColor(int n) {
    static const uint8_t kNamed[8] = {0, 2, 8, 4, 5, 3, 7, 1};
    n = std::min(std::abs(n), 255);
    if (n < 8)
        return kNamed[n];
    const int found = app_Services().ColorTable_FindNear(AciPalette()[static_cast<size_t>(n)], 4);
    return found > 0 && found < 256 ? static_cast<uint8_t>(found) : 0;
}

// Lists only the counters that are not zero, in the order of the table. With nothing to report the
// text is empty, and DXFIN_ShowStatistics then shows no message.
std::string DXFIN_StatisticsText(const DxfReadCounters& k) {
    struct Row {
        int32_t count;
        uint32_t label;
        bool twoTabs;
    };
    const Row rows[] = {{k[DXFK_DIMENSION], DXFIN_STR_DIMENSIONS, false},
                        {k[DXFK_MLINE], DXFIN_STR_MLINES, true},
                        {k[DXFK_LEADER], DXFIN_STR_LEADERS, true},
                        {k[DXFK_MTEXT], DXFIN_STR_MTEXTS, true},
                        {k[DXFK_VIEWPORT], DXFIN_STR_VIEWPORT_ENTITIES, true},
                        {k[DXFK_TOLERANCE], DXFIN_STR_TOLERANCES, false},
                        {k[DXFK_HATCH], DXFIN_STR_HATCHES, true},
                        {k[DXFK_IMAGE], DXFIN_STR_IMAGES, true},
                        {k[DXFK_OTHER_CLASS], DXFIN_STR_OTHER_CLASSES, false},
                        {k[DXFK_OLE2FRAME], DXFIN_STR_OLE_FRAMES, false},
                        {k[DXFK_OTHER], DXFIN_STR_OTHER_KINDS, false},
                        {k.verticesCut, DXFIN_STR_VERTICES_CUT, false},
                        {k.selfInserts, DXFIN_STR_SELF_INSERTS, false},
                        {k.badBulges, DXFIN_STR_BAD_BULGES, false},
                        {k.emptyBlocks, DXFIN_STR_EMPTY_BLOCKS, false},
                        {k.beyondRange, DXFIN_STR_BEYOND_RANGE, false},
                        {k[DXFK_3DSOLID], DXFIN_STR_SOLIDS, true},
                        {k[DXFK_REGION], DXFIN_STR_REGIONS, true},
                        {k[DXFK_BODY], DXFIN_STR_BODIES, true}};
    std::string text;
    // The shapes stand outside the table because theirs is the row written without a leading line
    // break.
    if (k[DXFK_SHAPE] != 0)
        text += Line(true, DXFIN_STR_SHAPES, k[DXFK_SHAPE], true);
    for (const Row& row : rows)
        if (row.count != 0)
            text += Line(false, row.label, row.count, row.twoTabs);
    return text;
}

void DXFIN_ShowStatistics(const DxfReadCounters& counters) {
    const std::string text = DXFIN_StatisticsText(counters);
    if (!text.empty())
        Ask(kMessage, text, DOC_Text(DXFIN_STR_STATISTICS_TITLE, "Entities not converted"));
}

// Shows the message for an error class and tells whether to go on. True comes only from class 3,
// when the message box returns true; the other classes give false whatever the box returns.
bool DXFIN_ToolkitError(int16_t errorClass, int16_t code, const std::string& detail) {
    const std::string title = DOC_Text(DXFIN_STR_ERROR, "Drawing error") + ": " + detail;
    switch (errorClass) {
        case 1:
            Ask(kQuestion, DOC_Text(DXFIN_STR_ERROR_GO_ON, "The drawing has an error. Go on reading?"),
                title);
            return false;
        case 2: {
            char text[1024];
            std::snprintf(text, sizeof text, "%s # %d\n%s %d (%s)",
                          DOC_Text(DXFIN_STR_ERROR_CLASS, "Error class").c_str(), errorClass,
                          DOC_Text(DXFIN_STR_ERROR_CODE, "Error code").c_str(), code, detail.c_str());
            Ask(kMessage, text, title);
            return false;
        }
        case 3:
            return Ask(kQuestion, DOC_Text(DXFIN_STR_ERROR_GO_ON, "The drawing has an error. Go on reading?"),
                       title);
        case 4:
            Ask(kMessage, DOC_Text(DXFIN_STR_ERROR_MEMORY, "There is not enough memory to read the drawing."),
                title);
            return false;
        case 5:
            Ask(kQuestion,
                DOC_Text(DXFIN_STR_DAMAGED, "The drawing is damaged. Go on with what could be read?"), title);
            return false;
        case 6:
            Ask(kMessage,
                DOC_Text(DXFIN_STR_ERROR_VERSION, "This drawing version cannot be read; save it as DXF."),
                title);
            return false;
        default:
            Ask(kMessage, DOC_Text(DXFIN_STR_ERROR_OTHER, "The drawing could not be read."), title);
            return false;
    }
}

// Reads the file into a database, converts it into a pending list and moves that list into the
// model at the end, so an abandoned or failed conversion adds none of its entities. Returns 1 when
// the entities were moved and 0 otherwise. The second parameter is not used.
int16_t DXFIN_ReadFile(FileSpec file, int16_t, kelDXFFilterC* filter) {
    DxfReadContext context;
    if (filter != nullptr) {
        context.createLayers = filter->CreateLayers != 0;
        context.keepEmptyLayers = filter->KeepEmptyLayers != 0;
        context.displayAllLayers = filter->DisplayAllLayers != 0;
        g_unitCode = UnitCodeOf(filter->Units);
    } else {
        g_unitCode = 1;
    }
    // Factor and code are set from the same unit, so that converted sizes and the units of the
    // dimensions agree.
    context.unitFactor = FactorOf(g_unitCode);
    context.unitCode = g_unitCode;

    Progress progress;
    progress.First(DXFIN_STR_READING);
    progress.BeginStage(1, DXFIN_STR_OPENING);

    dwg::Database database;
    dwg::Diagnostics diagnostics;
    const std::string path = file.FullPath();
    bool read = false;
    try {
        read = dwg::ReadDxfFile(path, database, diagnostics);
    } catch (const std::bad_alloc&) {
        // The progress dialog is closed before a message appears, here and on the other failing
        // paths that show one.
        progress.Close();
        DXFIN_ToolkitError(4, 0, path);
        return 0;
    }
    if (!read) {
        progress.Close();
        // rfind from position 0 tests how the text begins. The choice of message hangs on the
        // wording of the diagnostics, so the two must change together.
        if (diagnostics.error.rfind("a DWG drawing", 0) == 0)
            DXFIN_ToolkitError(6, 0, path);
        else
            Ask(kMessage, path + "\n" + diagnostics.error,
                DOC_Text(DXFIN_STR_CANNOT_READ, "The drawing cannot be read"));
        return 0;
    }
    progress.BeginStage(2, DXFIN_STR_LOADING);

    // Declared after the database and therefore destroyed before it. Each return below deletes
    // what the list still holds.
    PendingList pending;
    if (pending.get() == nullptr)
        return 0;
    context.database = &database;
    context.pending = pending.get();
    ContextScope scope(context);
    ImportLogScope log;

    const bool trackLayers = context.createLayers;
    // Filled by the call with true, before the reading makes any layer, and handed to the call
    // with false afterwards.
    std::vector<int16_t> emptyBefore;
    if (trackLayers)
        DxfReader::TrackEmptyLayers(true, emptyBefore);
    int16_t result = 1;
    // Cancelling ends quietly, while lack of memory and other exceptions each show a message. All
    // three lead to result 0 and the common clean-up below.
    try {
        ReadDrawing(progress);
    } catch (const Abandoned&) {
        result = 0;
    } catch (const std::bad_alloc&) {
        DXFIN_ToolkitError(4, 0, path);
        result = 0;
    } catch (...) {
        DXFIN_ToolkitError(7, 0, path);
        result = 0;
    }
    // Stored on failure too, so DXFIN_LastCounters then tells how far the reading came.
    g_lastCounters = context.counters;
    progress.Close();
    if (result == 0) {
        // The layers this reading made go with what was converted.
        context.polyline = DxfPolylineState();
        if (trackLayers)
            DxfReader::TrackEmptyLayers(false, emptyBefore);
        return 0;
    }
    int32_t status = 0;
    // Also counts the empty blocks, which is why the counters are copied a second time right after
    // it.
    entapi_ResolveSymbolDefs(&status, pending.get(), &context.counters.emptyBlocks);
    g_lastCounters = context.counters;
    // The dimensions this reading made show the document's units.
    for (int32_t i = 0; i < pending.get()->GetCount(); ++i) {
        auto* dimension = dynamic_cast<DimenClass*>(static_cast<EntData*>(pending.get()->GetAt(i)));
        if (dimension != nullptr && dimension->Flags().hiddenState == 0) {
            // DXFIN_ApplyDimStyle gave them the drawing's unit code for the time of the reading;
            // -1 returns them to the document's unit, and the update lays the text out anew.
            dimension->SetUnits(-1);
            dimension->Update();
        }
    }
    // A copy of the pointer is passed, so whatever the call writes into it leaves `pending` with
    // its own list to delete.
    kelList* holder = pending.get();
    if (entapi_AddEntitiesToModel(&status, &holder, 1, 0) != 0)
        return 0;
    // The empty layers are dealt with only after the entities are in the model, when it is clear
    // which layers hold something.
    if (trackLayers && !context.keepEmptyLayers)
        DxfReader::TrackEmptyLayers(false, emptyBefore);
    DXFIN_ShowStatistics(context.counters);
    return 1;
}

namespace {

// The conversions' state across the entities of one walk.
DxfReadContext& WalkerContext() {
    static DxfReadContext walker;
    return walker;
}

}  // namespace

void DXFIN_RegisterWalkerConverters() {
    dbdump_SetWalkStartHook([] {
        // The mesh is held by a plain pointer, which the assignment below would merely overwrite.
        // A walk that stopped inside a polyline can leave one behind.
        delete WalkerContext().polyline.faceMesh;
        WalkerContext() = DxfReadContext();
        // The fresh context has lost both settings, so they are made again for each walk.
        WalkerContext().forWalker = true;
        WalkerContext().createLayers = false;
    });
    // Sets the same two values at once, so that they hold even before a walk has started.
    WalkerContext().forWalker = true;
    WalkerContext().createLayers = false;
    static const char* const kKinds[] = {"LINE",     "3DLINE", "POINT",  "CIRCLE",     "ARC",   "ELLIPSE",
                                         "SPLINE",   "TRACE",  "SOLID",  "RAY",        "XLINE", "INSERT",
                                         "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "3DFACE"};
    // Texts, dimensions and modeller bodies.
    static const char* const kAnnotationKinds[] = {"TEXT",      "ATTDEF", "ATTRIB",  "MTEXT",
                                                   "DIMENSION", "REGION", "3DSOLID", "BODY"};
    std::vector<const char*> kinds(std::begin(kKinds), std::end(kKinds));
    kinds.insert(kinds.end(), std::begin(kAnnotationKinds), std::end(kAnnotationKinds));
    for (const char* kind : kinds) {
        // The lambda captures nothing. What has to last from one entity to the next is in
        // WalkerContext.
        dbdump_RegisterConverter(kind, [](const dwg::Record& entity, EntListClass& made) -> EntData* {
            DxfReadContext& walker = WalkerContext();
            walker.walkerList = &made;
            // Asked for with each entity, since the walk may have entered or left a symbol since
            // the last one.
            walker.currentDefinition = dbdump_CurrentSymbol();
            walker.currentBlock =
                walker.currentDefinition != nullptr && walker.currentDefinition->Name() != nullptr
                    ? walker.currentDefinition->Name()
                    : "";
            // Cleared first, so that an entity that converts to nothing returns null and not the
            // result of the one before.
            walker.handed = nullptr;
            walker.extra.clear();
            // The walker's context has no database, which makes FindStyle choose the default
            // dimension style.
            ContextScope scope(walker);
            DXFIN_ConvertEntity(entity);
            int32_t status = 0;
            // One drawing entity can become several. The main one is the return value; the others
            // get the entity's layer here, join the current symbol if they belong in it, and are
            // appended to the walk's list.
            for (const auto& [extra, inBlock] : walker.extra) {
                entapi_SetLayerByName(&status, extra, entity.Layer().c_str(), 1);
                if (inBlock && walker.currentDefinition != nullptr)
                    entapi_AddToSymbol(&status, walker.currentDefinition, extra);
                made.Append(extra);
            }
            walker.extra.clear();
            return walker.handed;
        });
    }
}
