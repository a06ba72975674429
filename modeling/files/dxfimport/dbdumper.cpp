#include "modeling/files/dxfimport/dbdumper.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/ports/editobject_port.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr uint32_t kTextComplexLinetypes = 8503;
constexpr uint32_t kTextComplexLinetypesEnd = 8504;
// The most dash lengths read from one line type.
constexpr size_t kDashBuffer = 512;
constexpr double kSamePointTolerance = 1e-6;
constexpr double kPi = 3.14159265358979323846;

std::map<std::string, DxfConverter>& Converters() {
    static std::map<std::string, DxfConverter> converters;
    return converters;
}

EntData* g_currentSymbol = nullptr;
std::function<void()> g_walkStartHook;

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

// The standard colours of the AutoCAD colour index 1..9; the rest are shades
// of 24 hues (10..249) and greys (250..255).
Color8 IndexColor(int index) {
    static const Color8 kFirst[10] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                      {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                      {128, 128, 128}, {192, 192, 192}};
    index = std::abs(index);
    if (index < 10)
        return kFirst[index];
    if (index >= 250) {
        const auto grey = static_cast<uint8_t>(51 + (index - 250) * 40);
        return {grey, grey, grey};
    }
    const double hue = ((index / 10) - 1) * 15.0;
    const int shade = index % 10;
    const double value = 1.0 - (shade / 2) * 0.2;
    const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
    auto channel = [&](double offset) {
        const double k = std::fmod(offset + hue / 60.0, 6.0);
        const double f = std::max(0.0, std::min({k, 4.0 - k, 1.0}));
        return static_cast<uint8_t>(std::lround(255.0 * value * (1.0 - saturation * f)));
    };
    return {channel(5), channel(3), channel(1)};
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

}  // namespace

void dbdump_RegisterConverter(const std::string& recordClass, DxfConverter converter) {
    Converters()[recordClass] = std::move(converter);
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

std::unique_ptr<EntListClass> DbDumper::Dump(const dwg::Database& database, int indent, bool) {
    unconverted_.clear();
    if (g_walkStartHook)
        g_walkStartHook();
    ImportLinetypes(database);
    if (createLayers)
        ImportLayers(database);
    ImportBlocks(database, indent);
    WriteUnconverted();
    auto made = std::move(list_);
    list_ = std::make_unique<EntListClass>();
    return made;
}

void DbDumper::ImportLinetypes(const dwg::Database& database) {
    std::string note;
    for (const dwg::Record& linetype : database.Records("LTYPE")) {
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
    for (const dwg::Record& layer : database.Records("LAYER")) {
        const std::string name = Cut(layer.Text(2), 255);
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
            pen.SetColor(IndexColor(static_cast<int>(color)));
        }
        entapi_SetLayerPenByName(&status, name.c_str(), &pen);
    }
}

void DbDumper::ImportBlocks(const dwg::Database& database, int indent) {
    for (const dwg::Block& block : database.blocks) {
        if (block.IsLayout())
            continue;
        const Pt3D origin = PointOf(block.head, 10);
        int32_t status = 0;
        EntData* symbol = nullptr;
        if (entapi_CreateSymbolDef(&status, &origin, Cut(block.Name(), ENTAPI_NAME_CHARS).c_str(), &symbol) !=
                0 ||
            symbol == nullptr)
            continue;
        list_->Append(symbol);
        {
            CurrentSymbolScope scope(symbol);
            for (const dwg::Record& entity : block.entities)
                ConvertEntity(entity, indent + 1);
        }
        symbol->Update();
    }
    // Model space and the paper space in front lie in the ENTITIES section;
    // the other paper spaces keep theirs in their layout blocks.
    for (const dwg::Record& entity : database.entities)
        ConvertEntity(entity, indent + 1);
    for (const dwg::Block& block : database.blocks)
        if (block.IsLayout())
            for (const dwg::Record& entity : block.entities)
                ConvertEntity(entity, indent + 1);
    dbdump_RelinkDimensions(*list_);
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
}
