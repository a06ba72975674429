#include "modeling/files/dxfimport/dbdumper.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/windows/winevents.h"
#include "platform/dwg/dxf_colors.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr uint32_t kTextComplexLinetypes = 8503;
constexpr uint32_t kTextComplexLinetypesEnd = 8504;
// The most dash lengths read from one line type.
constexpr size_t kDashBuffer = 512;
constexpr double kSamePointTolerance = 1e-6;
constexpr double kPi = 3.14159265358979323846;
// The most records walked between two servings of pending events.
constexpr int kServeEvery = 16;

// The registry lives to the end of the process and is never destroyed: an
// object that registered converters and unregisters them in its destructor
// may be destroyed after any function-local static.
std::map<std::string, DxfConverter>& Converters() {
    static auto* converters = new std::map<std::string, DxfConverter>;
    return *converters;
}

EntData* g_currentSymbol = nullptr;
// What the last walk made, by record type.
std::map<std::string, int> g_lastMade;
std::function<void()> g_walkStartHook;
const dwg::Database* g_database = nullptr;

// The drawing being walked, for the life of one walk.
class DatabaseScope {
  public:
    explicit DatabaseScope(const dwg::Database& database) { g_database = &database; }
    ~DatabaseScope() { g_database = nullptr; }
    DatabaseScope(const DatabaseScope&) = delete;
    DatabaseScope& operator=(const DatabaseScope&) = delete;
};

kelProgressDlgC* g_progress = nullptr;

// The walk's progress dialog from the start of a walk to its end, on every
// path out; none when the window layer cannot make one.
class ProgressScope {
  public:
    explicit ProgressScope(bool isDwg) {
        dialog_ = std::make_unique<kelProgressDlgC>(PROGRESS_SECOND_BAR | PROGRESS_CANCEL, 0, 0u);
        if (dialog_->GetHwnd() == nullptr) {
            dialog_.reset();
            return;
        }
        dialog_->SetLabel1(isDwg ? DOC_Text(DBDUMP_STR_READING_DWG, "Reading the DWG drawing").c_str()
                                 : DOC_Text(DBDUMP_STR_READING_DXF, "Reading the DXF drawing").c_str(),
                           1);
        dialog_->DoModal();
        g_progress = dialog_.get();
    }
    ~ProgressScope() {
        g_progress = nullptr;
        if (dialog_ != nullptr && dialog_->IsOpen())
            dialog_->Close();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    std::unique_ptr<kelProgressDlgC> dialog_;
};

// Thrown by a step once the user cancelled: unwinds the walk to Dump.
struct WalkCancelled {};

// The ids of the current table's layers.
std::vector<int16_t> LayerIds() {
    std::vector<int16_t> ids;
    if (CurrentLayerTable == nullptr)
        return ids;
    for (int16_t id = CurrentLayerTable->GetFirst(2, 1, 0); id != -1;
         id = CurrentLayerTable->GetNext(id, 2, 1, 0))
        ids.push_back(id);
    return ids;
}

// Sets the current symbol for the life of one block.
class CurrentSymbolScope {
  public:
    explicit CurrentSymbolScope(EntData* symbol) { g_currentSymbol = symbol; }
    ~CurrentSymbolScope() { g_currentSymbol = nullptr; }
    CurrentSymbolScope(const CurrentSymbolScope&) = delete;
    CurrentSymbolScope& operator=(const CurrentSymbolScope&) = delete;
};

Pt3D PointOf(const dwg::Record& entity, int xCode) {
    return Pt3D(static_cast<float>(entity.Real(xCode)), static_cast<float>(entity.Real(xCode + 10)),
                static_cast<float>(entity.Real(xCode + 20)));
}

EntData* MakeLine(const dwg::Record& entity, EntListClass&) {
    const Pt3D start = PointOf(entity, 10);
    const Pt3D end = PointOf(entity, 11);
    int32_t status = 0;
    EntData* line = nullptr;
    entapi_CreateLine(&status, &start, &end, &line);
    return line;
}

EntData* MakeCircle(const dwg::Record& entity, EntListClass&) {
    const Pt3D center = PointOf(entity, 10);
    int32_t status = 0;
    EntData* circle = nullptr;
    entapi_CreateCircle(&status, &center, entity.Real(40), &circle);
    return circle;
}

// The drawing keeps arc angles in degrees; the maker takes radians.
EntData* MakeArc(const dwg::Record& entity, EntListClass&) {
    const Pt3D center = PointOf(entity, 10);
    int32_t status = 0;
    EntData* arc = nullptr;
    entapi_CreateArcAngles(&status, &center, entity.Real(40), entity.Real(50) * kPi / 180.0,
                           entity.Real(51) * kPi / 180.0, &arc);
    return arc;
}

EntData* MakePoint(const dwg::Record& entity, EntListClass&) {
    const Pt3D position = PointOf(entity, 10);
    int32_t status = 0;
    EntData* point = nullptr;
    entapi_CreatePoint(&status, &position, &point);
    return point;
}

// A pen weight from a drawing line weight (hundredths of a millimetre):
// negative weights are absolute widths in inches; the default weight is -0.01.
float LineWeightToPenWeight(int64_t lineWeight) {
    if (lineWeight == -3)
        return -0.01f;
    if (lineWeight < 0)
        return 0.0f;
    return static_cast<float>(-(static_cast<double>(lineWeight) / 100.0) / 25.4);
}

std::string Cut(const std::string& text, size_t length) {
    return text.substr(0, std::min(text.size(), length));
}

// Before record i of n: the share of the pass done with it.
double After(size_t i, size_t n) {
    return static_cast<double>(i + 1) / static_cast<double>(std::max<size_t>(n, 1));
}

}  // namespace

void dbdump_RegisterConverter(const std::string& recordClass, DxfConverter converter) {
    Converters()[recordClass] = std::move(converter);
}

void dbdump_RemoveConverter(const std::string& recordClass) {
    Converters().erase(recordClass);
}

void dbdump_ClearConverters() {
    Converters().clear();
}

void dbdump_RegisterDefaultConverters() {
    dbdump_RegisterConverter("LINE", MakeLine);
    dbdump_RegisterConverter("ARC", MakeArc);
    dbdump_RegisterConverter("CIRCLE", MakeCircle);
    dbdump_RegisterConverter("POINT", MakePoint);
}

void dbdump_SetWalkStartHook(std::function<void()> hook) {
    g_walkStartHook = std::move(hook);
}

std::function<void()> dbdump_WalkStartHook() {
    return g_walkStartHook;
}

const dwg::Database* dbdump_CurrentDatabase() {
    return g_database;
}

const DxfConverter* dbdump_FindConverter(const dwg::Record& entity) {
    const auto& converters = Converters();
    if (auto found = converters.find(entity.type); found != converters.end())
        return &found->second;
    // Subclass markers run from the base (AcDbEntity) to the most derived class.
    for (auto group = entity.groups.rbegin(); group != entity.groups.rend(); ++group) {
        if (group->code != 100)
            continue;
        if (auto found = converters.find(group->text); found != converters.end())
            return &found->second;
    }
    return nullptr;
}

EntData* dbdump_CurrentSymbol() {
    return g_currentSymbol;
}

kelProgressDlgC* dbdump_ProgressDialog() {
    return g_progress;
}

const std::map<std::string, int>& dbdump_LastMade() {
    return g_lastMade;
}

bool dbdump_SameEndPoints(const EntData* a, const EntData* b) {
    if (a == nullptr || b == nullptr || a->NumDefPts() < 2 || b->NumDefPts() < 2)
        return false;
    Pt3D pa[2], pb[2];
    a->GetPts(&pa[0], 0);
    a->GetPts(&pa[1], 1);
    b->GetPts(&pb[0], 0);
    b->GetPts(&pb[1], 1);
    auto same = [](const Pt3D& p, const Pt3D& q) {
        return std::fabs(p.x - q.x) <= kSamePointTolerance && std::fabs(p.y - q.y) <= kSamePointTolerance &&
               std::fabs(p.z - q.z) <= kSamePointTolerance;
    };
    return (same(pa[0], pb[0]) && same(pa[1], pb[1])) || (same(pa[0], pb[1]) && same(pa[1], pb[0]));
}

bool dbdump_FindMatchingLine(const EntData* entity, const EntListClass& list, EntData** line) {
    *line = nullptr;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next()) {
        EntData* candidate = e->GetEntity();
        if (candidate != nullptr && candidate != entity && candidate->Flags().typeCode == ENT_LINE &&
            dbdump_SameEndPoints(entity, candidate)) {
            *line = candidate;
            return true;
        }
    }
    return false;
}

void dbdump_RelinkDimensions(EntListClass& list) {
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next()) {
        EntData* dimension = e->GetEntity();
        if (dimension == nullptr || (dimension->Flags().typeCode != ENT_OLD_DIMENSION &&
                                     dimension->Flags().typeCode != ENT_DIMENSION))
            continue;
        EntData* parents[2] = {nullptr, nullptr};
        if (!link_FindParent(dimension->LinkHead(), LINK_DIMENSION, 1, &parents[0]) ||
            !link_FindParent(dimension->LinkHead(), LINK_DIMENSION, 2, &parents[1]))
            continue;
        EntData* lines[2] = {nullptr, nullptr};
        if (!dbdump_FindMatchingLine(parents[0], list, &lines[0]) ||
            !dbdump_FindMatchingLine(parents[1], list, &lines[1]))
            continue;
        link_RemoveAll(dimension, 0, 0);
        for (EntData* line : lines)
            link_Add(line, dimension, LINK_DIMENSION, 0, 1);
        dimension->Update();
        for (EntData* former : parents)
            if (former != lines[0] && former != lines[1])
                delete former;
    }
}

DbDumper::DbDumper() : list_(std::make_unique<EntListClass>()) {}

DbDumper::~DbDumper() {
    // Whatever was made but not handed over goes with the walker.
    if (list_ != nullptr) {
        for (EntData* entity : list_->Order())
            delete entity;
        list_->Clear(0);
    }
    g_currentSymbol = nullptr;
}

std::unique_ptr<EntListClass> DbDumper::Dump(const dwg::Database& database, int indent, bool isDwg) {
    unconverted_.clear();
    g_lastMade.clear();
    emptyBlocks_ = 0;
    keptLayers_.clear();
    cancelled_ = false;
    servedTick_ = -1;
    unservedSteps_ = 0;
    DatabaseScope walked(database);
    if (g_walkStartHook)
        g_walkStartHook();
    const std::vector<int16_t> layersBefore = LayerIds();
    try {
        ProgressScope progress(isDwg);
        Stage(DBDUMP_STR_LINETYPES, "Line types", 0.25);
        ImportLinetypes(database);
        Stage(DBDUMP_STR_LAYERS, "Layers", 0.5);
        if (createLayers)
            ImportLayers(database);
        // The styles, views and other tables give nothing to the model.
        Stage(DBDUMP_STR_TABLES, "Tables", 0.75);
        ImportBlocks(database, indent);
        if (g_progress != nullptr)
            g_progress->SetBar1(1.0);
    } catch (const WalkCancelled&) {
        cancelled_ = true;
        g_currentSymbol = nullptr;
        for (EntData* entity : list_->Order())
            delete entity;
        list_->Clear(0);
        // Layers this walk made go (their entities went above), and the ones
        // it changed get their visibility and pen back.
        if (CurrentLayerTable != nullptr)
            for (int16_t id : LayerIds())
                if (std::find(layersBefore.begin(), layersBefore.end(), id) == layersBefore.end())
                    CurrentLayerTable->DeleteLayer(id, 0, 0);
        PutLayersBack();
        return nullptr;
    }
    WriteUnconverted();
    auto made = std::move(list_);
    list_ = std::make_unique<EntListClass>();
    return made;
}

void DbDumper::Stage(uint32_t textId, const char* fallback, double firstBar) {
    if (g_progress == nullptr)
        return;
    g_progress->SetBar1(firstBar);
    g_progress->SetLabel2(DOC_Text(textId, fallback).c_str(), 0);
    g_progress->SetBar2(0.0);
    if (Step(0.0))
        throw WalkCancelled{};
}

bool DbDumper::Step(double fraction) {
    if (g_progress == nullptr)
        return false;
    g_progress->SetBar2(fraction);
    // What is pending is served without waiting, once a tick and at least
    // every few records, so a click on Cancel is taken soon whatever the
    // speed of the converters: paint and the dialog's own input only. A
    // command the user chose or a journal holds waits until the walk ended,
    // so nothing changes the model or its undo history under the walk.
    const int64_t tick = win_GetTicks();
    if (tick != servedTick_ || ++unservedSteps_ >= kServeEvery) {
        servedTick_ = tick;
        unservedSteps_ = 0;
        win_ServeProgress(g_progress->GetHwnd());
    }
    return g_progress != nullptr && g_progress->IsCancelled();
}

void DbDumper::KeepLayer(const std::string& name) {
    if (CurrentLayerTable == nullptr)
        return;
    for (const KeptLayer& kept : keptLayers_)
        if (kept.name == name)
            return;
    KeptLayer kept;
    kept.name = name;
    const int16_t id = entapi_FindLayer(name.c_str());
    kept.existed = id >= 0;
    if (kept.existed) {
        int16_t own = 1;
        CurrentLayerTable->IsVisible(id, &own);
        kept.visible = own != 0;
        int32_t status = 0;
        entapi_GetLayerPen(&status, id, &kept.pen);
    }
    keptLayers_.push_back(kept);
}

void DbDumper::PutLayersBack() {
    for (const KeptLayer& kept : keptLayers_) {
        const int16_t id = entapi_FindLayer(kept.name.c_str());
        if (!kept.existed || id < 0)
            continue;
        int32_t status = 0;
        CurrentLayerTable->SetVisible(id, kept.visible ? 1 : 0);
        entapi_SetLayerPen(&status, id, &kept.pen);
    }
    keptLayers_.clear();
}

void DbDumper::ImportLinetypes(const dwg::Database& database) {
    std::string note;
    const std::vector<dwg::Record>& linetypes = database.Records("LTYPE");
    for (size_t i = 0; i < linetypes.size(); ++i) {
        if (Step(After(i, linetypes.size())))
            throw WalkCancelled{};
        const dwg::Record& linetype = linetypes[i];
        const std::string name = Cut(linetype.Text(2), 255);
        const std::string comments = Cut(linetype.Text(3), 255);
        std::vector<double> dashes;
        bool noted = false;
        for (const dwg::Group& group : linetype.groups) {
            if (group.code == 49 && dashes.size() < kDashBuffer)
                dashes.push_back(group.number);
            // A dash with a shape or a text (element flags 74, text 9) is
            // drawn by AutoCAD alone; the pattern keeps its dashes and gaps.
            const bool complex =
                (group.code == 74 && group.number != 0) || (group.code == 9 && !group.text.empty());
            if (complex && !noted) {
                note +=
                    (note.empty() ? DOC_Text(kTextComplexLinetypes,
                                             "These line types hold texts or shapes, which are left out:") +
                                        "\n"
                                  : std::string(",\n")) +
                    name;
                noted = true;
            }
        }
        if (dashes.empty())
            continue;
        const std::string kept = Cut(name, PATTERN_NAME_CHARS);
        if (pattern_Add(kept.c_str(), comments.c_str(), static_cast<int>(dashes.size()), dashes.data()))
            editobject_Port().AddLinePattern(kept.c_str());
    }
    if (!note.empty())
        LOGGER_Write(note + "\n" +
                     DOC_Text(kTextComplexLinetypesEnd, "Their dashes and gaps were imported.") + "\n");
}

void DbDumper::ImportLayers(const dwg::Database& database) {
    const std::vector<dwg::Record>& layers = database.Records("LAYER");
    for (size_t i = 0; i < layers.size(); ++i) {
        if (Step(After(i, layers.size())))
            throw WalkCancelled{};
        const dwg::Record& layer = layers[i];
        const std::string name = Cut(layer.Text(2), 255);
        KeepLayer(name);
        const int64_t flags = layer.Int(70);
        const int64_t color = layer.Int(62, 7);
        const bool off = color < 0;
        const bool frozen = (flags & 1) != 0;
        const bool locked = (flags & 4) != 0;
        int32_t status = 0;
        if (name.empty() ||
            entapi_CreateLayer(&status, name.c_str(), off ? 0 : 1, locked ? 1 : 0, 255) != 0 ||
            entapi_FindLayer(name.c_str()) < 0) {
            LOGGER_Error("Error: Cannot create layer", __FILE__, __LINE__);
            continue;
        }
        if (frozen)
            entapi_SetLayerVisible(&status, name.c_str(), 0);
        else if (showAllLayers || !off)
            entapi_SetLayerVisible(&status, name.c_str(), 1);

        LineFont pen;
        if (const dwg::Group* weight = layer.Find(370)) {
            const float penWeight = LineWeightToPenWeight(static_cast<int64_t>(weight->number));
            if (penWeight == 0.0f)
                LOGGER_Error("Incorrect line weight value", __FILE__, __LINE__);
            else
                pen.SetWeight(penWeight);
        } else {
            pen.SetWeight(LineWeightToPenWeight(-3));
        }
        const int16_t pattern = pattern_FindExact(Cut(layer.Text(6), PATTERN_NAME_CHARS).c_str());
        if (pattern > 0)
            pen.SetPattern(static_cast<uint8_t>(pattern));
        if (const dwg::Group* trueColor = layer.Find(420)) {
            const auto rgb = static_cast<uint32_t>(trueColor->number);
            pen.SetColor(Color8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                static_cast<uint8_t>(rgb)));
        } else {
            const dwg::Rgb rgb = dwg::AciColor(static_cast<int>(color));
            pen.SetColor(Color8(rgb.red, rgb.green, rgb.blue));
        }
        entapi_SetLayerPenByName(&status, name.c_str(), &pen);
    }
}

void DbDumper::ImportBlocks(const dwg::Database& database, int indent) {
    // A dimension's drawn block is the dimension's own picture: the dimension
    // comes in as a dimension (or, where it cannot, as that picture taken
    // apart), never as a symbol of its own, which each round trip through a
    // drawing would add again.
    const DwgDimensionBlocks dimensions = DWGIN_DimensionBlocks(database);
    const std::set<std::string>& dimensionBlocks = dimensions.pictures;
    auto isSymbol = [&dimensionBlocks](const dwg::Block& block) {
        return !block.IsLayout() && dimensionBlocks.count(block.Name()) == 0;
    };
    // The blocks inserted only by the pictures (the arrow heads a dimension
    // draws with) belong to the dimensions too. They still come in, for a
    // dimension taken apart into its picture, and go when nothing uses them.
    const std::set<std::string>& pictureOnly = dimensions.pictureOnly;
    std::vector<EntData*> pictureSymbols;
    size_t blockCount = 0;
    for (const dwg::Block& block : database.blocks)
        blockCount += isSymbol(block) ? 1 : 0;
    size_t blockIndex = 0;
    for (const dwg::Block& block : database.blocks) {
        if (!isSymbol(block))
            continue;
        if (Step(After(blockIndex++, blockCount)))
            throw WalkCancelled{};
        const Pt3D origin = PointOf(block.head, 10);
        int32_t status = 0;
        EntData* symbol = nullptr;
        if (entapi_CreateSymbolDef(&status, &origin, Cut(block.Name(), ENTAPI_NAME_CHARS).c_str(), &symbol) !=
                0 ||
            symbol == nullptr)
            continue;
        list_->Append(symbol);
        if (pictureOnly.count(block.Name()) != 0)
            pictureSymbols.push_back(symbol);
        {
            CurrentSymbolScope scope(symbol);
            for (const dwg::Record& entity : block.entities)
                ConvertEntity(entity, indent + 1);
        }
        symbol->Update();
    }
    // Model space and the paper space in front lie in the ENTITIES section;
    // the other paper spaces keep theirs in their layout blocks.
    auto layout = [&](const std::vector<dwg::Record>& entities) {
        if (g_progress != nullptr) {
            g_progress->SetLabel2(DOC_Text(DBDUMP_STR_ENTITIES, "Entities").c_str(), 0);
            g_progress->SetBar2(0.0);
        }
        const size_t n = std::max<size_t>(entities.size(), 1);
        for (size_t i = 0; i < entities.size(); ++i) {
            if (Step(static_cast<double>(i) / static_cast<double>(n)))
                throw WalkCancelled{};
            ConvertEntity(entities[i], indent + 1);
        }
    };
    layout(database.entities);
    for (const dwg::Block& block : database.blocks)
        if (block.IsLayout())
            layout(block.entities);
    DropPictureSymbols(pictureSymbols);
    DropEmptySymbols();
    dbdump_RelinkDimensions(*list_);
}

void DbDumper::DropPictureSymbols(const std::vector<EntData*>& symbols) {
    for (EntData* symbol : symbols) {
        EntData* instance = nullptr;
        if (link_FindChild(symbol->LinkHead(), LINK_INSTANCE, 1, &instance))
            continue;
        // Plain members alone (each linked to the symbol only): a member
        // holding others stays, and the symbol with it.
        std::vector<EntData*> members;
        bool plain = true;
        EntData* member = nullptr;
        for (int n = 1; plain && link_FindParent(symbol->LinkHead(), LINK_SYMBOL, n, &member); ++n) {
            plain = member != nullptr && member->LinkHead() != nullptr && member->LinkHead()->next == nullptr;
            members.push_back(member);
        }
        if (!plain)
            continue;
        members.push_back(symbol);
        for (EntData* entity : members) {
            list_->RemoveEntity(entity);
            link_RemoveAll(entity, 0, 0);
        }
        for (EntData* entity : members)
            delete entity;
    }
}

void DbDumper::DropEmptySymbols() {
    // The empty symbols are found before anything goes: a symbol whose only
    // members are instances of empty symbols is empty too. Then every
    // instance of them and they themselves leave the list.
    auto isDefinition = [](const EntData* e) {
        return e->Flags().typeCode == ENT_SYMBOL && e->Flags().subType == 1;
    };
    auto definitionOf = [](EntData* instance) {
        for (const LinkRecord* r = instance->LinkHead(); r != nullptr; r = r->next)
            if (r->type == LINK_INSTANCE && r->role == LINK_ROLE_CHILD)
                return r->other;
        return static_cast<EntData*>(nullptr);
    };
    std::vector<EntData*> definitions;
    for (EntListElement* e = list_->GetHead(); e != nullptr; e = e->Next())
        if (isDefinition(e->GetEntity()))
            definitions.push_back(e->GetEntity());
    std::set<EntData*> empty;
    for (bool grew = true; grew;) {
        grew = false;
        for (EntData* definition : definitions) {
            if (empty.count(definition) != 0)
                continue;
            bool hasMember = false;
            EntData* member = nullptr;
            for (int n = 1; !hasMember && link_FindParent(definition->LinkHead(), LINK_SYMBOL, n, &member);
                 ++n)
                hasMember = member != nullptr &&
                            !(member->Flags().typeCode == ENT_SYMBOL && member->Flags().subType == 2 &&
                              empty.count(definitionOf(member)) != 0);
            if (!hasMember) {
                empty.insert(definition);
                grew = true;
            }
        }
    }
    if (empty.empty())
        return;
    const std::vector<EntData*> order = list_->Order();
    std::vector<EntData*> gone;
    for (EntData* entity : order)
        if (entity->Flags().typeCode == ENT_SYMBOL && entity->Flags().subType == 2 &&
            empty.count(definitionOf(entity)) != 0)
            gone.push_back(entity);
    for (EntData* entity : order)
        if (empty.count(entity) != 0)
            gone.push_back(entity);
    for (EntData* entity : gone) {
        list_->RemoveEntity(entity);
        link_RemoveAll(entity, 0, 0);
    }
    for (EntData* entity : gone)
        delete entity;
    emptyBlocks_ += static_cast<int>(empty.size());
}

EntData* DbDumper::ConvertEntity(const dwg::Record& entity, int) {
    const DxfConverter* converter = dbdump_FindConverter(entity);
    if (converter == nullptr) {
        // Parts of compound entities (VERTEX, SEQEND, ATTRIB) go with their owner's converter.
        if (entity.type != "VERTEX" && entity.type != "SEQEND" && entity.type != "ATTRIB")
            ++unconverted_[entity.type];
        return nullptr;
    }
    EntData* made = nullptr;
    try {
        made = (*converter)(entity, *list_);
    } catch (...) {
        LOGGER_Error(("Bad entity: " + entity.type).c_str(), __FILE__, __LINE__);
        LOGGER_Write("Bad entity: " + entity.type + "\n");
        return nullptr;
    }
    if (made == nullptr)
        return nullptr;
    // What a conversion made out of numbers within range may still lie beyond
    // it (an insert's scale): the document reader would refuse it.
    if (!made->ModelValuesInRange()) {
        const std::string handle = entity.Handle();
        LOGGER_Write(DOC_Text(DBDUMP_STR_LEFT_OUT, "Left out:") + " " + entity.type +
                     (handle.empty() ? "" : " " + handle) + ", " +
                     DOC_Text(DBDUMP_STR_BEYOND_RANGE, "a coordinate lies beyond the model's range") + "\n");
        link_RemoveAll(made, 0, 0);
        delete made;
        return nullptr;
    }
    ++g_lastMade[entity.type];
    int32_t status = 0;
    if (createLayers)
        entapi_SetLayerByName(&status, made, entity.Layer().c_str(), 1);
    if (g_currentSymbol != nullptr)
        entapi_AddToSymbol(&status, g_currentSymbol, made);
    list_->Append(made);
    return made;
}

void DbDumper::WriteUnconverted() {
    for (const auto& [recordClass, count] : unconverted_)
        LOGGER_Write("Not imported: " + std::to_string(count) + " " + recordClass + "\n");
    if (emptyBlocks_ > 0)
        LOGGER_Write(DOC_Text(DBDUMP_STR_EMPTY_BLOCKS, "Empty blocks left out with their inserts:") + " " +
                     std::to_string(emptyBlocks_) + "\n");
}
