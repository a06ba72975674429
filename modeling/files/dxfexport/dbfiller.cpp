// The filler's set-up (registered applications, text styles, line types,
// layers) and its fill of one drawing: the tables, the symbol blocks, then
// the entities of the scope in model-list order.
#include "modeling/files/dxfexport/dbfiller.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/ui/msgbox/progress.h"
#include "platform/dwg/dxf_colors.h"

namespace {

// The names the drawing's own records take, which no program name may reuse.
bool IsReservedLinetype(const std::string& name) {
    for (const char* reserved : {"BYBLOCK", "BYLAYER", "CONTINUOUS"})
        if (strcasecmp(name.c_str(), reserved) == 0)
            return true;
    return false;
}

void SetLabel(kelProgressDlgC* progress, int line, uint32_t id, const char* fallback) {
    if (progress == nullptr)
        return;
    const std::string text = DOC_Text(id, fallback);
    if (line == 1)
        progress->SetLabel1(text.c_str(), 1);
    else
        progress->SetLabel2(text.c_str(), 1);
}

void SetBar(kelProgressDlgC* progress, int bar, double fraction) {
    if (progress == nullptr)
        return;
    if (bar == 1)
        progress->SetBar1(fraction);
    else
        progress->SetBar2(fraction);
}

}  // namespace

int16_t dbfill_ColorIndex(int code) {
    switch (code) {
        case 2:
            return 1;
        case 3:
            return 5;
        case 4:
            return 3;
        case 5:
            return 4;
        case 7:
            return 6;
        case 8:
            return 2;
        default:
            return 7;
    }
}

void dbfill_SanitizeName(std::string& name) {
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '$' || c == '-' || c == '_';
        if (!kept)
            c = '_';
    }
}

int16_t dbfill_LayerPenColor(const Color8& color) {
    // Black and white are the drawing's colour 7, shown in the foreground.
    const bool black = color.red == 0 && color.green == 0 && color.blue == 0;
    const bool white = color.red == 255 && color.green == 255 && color.blue == 255;
    if (black || white)
        return 7;
    const int16_t exact = DXFOUT_ColorToAci(color);
    if (exact >= 1 && exact <= 255) {
        const dwg::Rgb p = dwg::AciColor(exact);
        if (std::abs(p.red - color.red) <= 2 && std::abs(p.green - color.green) <= 2 &&
            std::abs(p.blue - color.blue) <= 2)
            return exact;
    }
    return static_cast<int16_t>(dwg::NearestAci({color.red, color.green, color.blue}));
}

bool dbfill_LayerPatternName(int16_t layer, std::string* name) {
    LineFont pen;
    if (CurrentLayerTable == nullptr || CurrentLayerTable->GetPen(layer, &pen) == 0)
        return false;
    std::string found;
    if (!pattern_GetName(pen.GetPattern(), &found, nullptr) || found.empty())
        return false;
    *name = found;
    return true;
}

double dbfill_PatternLength(int count, const double* lengths) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += std::fabs(lengths[i]);
    return sum;
}

DbFiller::DbFiller(dwg::Drawing& drawing) : drawing_(drawing) {}

DbFiller::~DbFiller() = default;

bool DbFiller::AddRegApp(const std::string& name) {
    for (const std::string& app : drawing_.appIds)
        if (strcasecmp(app.c_str(), name.c_str()) == 0)
            return false;
    drawing_.appIds.push_back(name);
    return true;
}

size_t DbFiller::AddTextStyle(const std::string& name, double textSize, double widthFactor, double priorSize,
                              double oblique, const std::string& fontFile, bool shapeFile) {
    dwg::OutTextStyle style{name, fontFile, shapeFile, textSize, widthFactor, priorSize, oblique};
    if (shapeFile)
        style.priorSize = 22.45;
    drawing_.textStyles.push_back(style);
    return drawing_.textStyles.size() - 1;
}

size_t DbFiller::AddLinetype(const std::string& name, const std::string& comments) {
    drawing_.linetypes.push_back(dwg::OutLinetype{name, comments, {}, 0.0});
    return drawing_.linetypes.size() - 1;
}

void DbFiller::ExportLinetypes() {
    drawing_.linetypeScale = exportScale;
    const int count = pattern_GetCount();
    const double n = count < 1 ? 1.0 : count;
    for (int i = 0; i < count; ++i) {
        SetBar(progress_.get(), 2, (i + 1) / n);
        std::string name, preview;
        if (!pattern_GetName(i, &name, &preview) || name.empty() || name == "SOLID" ||
            IsReservedLinetype(name) || linetypeMap_.count(name) != 0)
            continue;
        double values[PATTERN_MAX_VALUES + 1] = {};
        pattern_Scale(i, 1.0, values);
        const int dashes = std::min(static_cast<int>(values[0]), PATTERN_MAX_VALUES);
        const size_t id = AddLinetype(name, preview);
        dwg::OutLinetype& type = drawing_.linetypes[id];
        type.dashes.assign(values + 1, values + 1 + std::max(dashes, 0));
        // "DOT" is a dot and a gap of an eighth, whatever its pattern data.
        if (name == "DOT")
            type.dashes = {0.0, -0.125};
        type.length = dbfill_PatternLength(static_cast<int>(type.dashes.size()), type.dashes.data());
        linetypeMap_.emplace(name, id);
    }
}

size_t DbFiller::AddLayer(const std::string& name, int color, const std::string& linetype, bool on) {
    // Only line types the drawing holds are referenced; "SOLID" has none.
    const auto found = linetypeMap_.find(linetype);
    drawing_.layers.push_back(dwg::OutLayer{
        name, color, found != linetypeMap_.end() ? drawing_.linetypes[found->second].name : "", on});
    return drawing_.layers.size() - 1;
}

void DbFiller::ExportLayers() {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return;
    const int32_t count = table->Count(LAYER_KIND_LAYER, 1, -1);
    const double m = count < 1 ? 1.0 : count;
    // The layers in use, as LayerClass::IsUsed tells them, in one walk of the
    // model: those a live shown entity lies on, and their ancestors.
    std::set<int16_t> used;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().hiddenState != 0 || entity->Flags().deleteState != ENT_LIVE)
            continue;
        for (int16_t id = entity->GetLayer();
             id > 0 && table->GetItem(id) != nullptr && used.insert(id).second; id = table->GetParent(id)) {
        }
    }
    int walked = 0;
    for (int16_t id = table->GetFirst(LAYER_KIND_LAYER, 1, -1); id != -1;
         id = table->GetNext(id, LAYER_KIND_LAYER, 1, -1)) {
        SetBar(progress_.get(), 2, ++walked / m);
        if (used.count(id) == 0)
            continue;
        std::string name = table->GetName(id);
        if (name.size() > DXFW_NAME_MAX) {
            name.resize(DXFW_NAME_MAX);
            ++report.namesCut;
        }
        dbfill_SanitizeName(name);
        // The program's layer "0" is the drawing's default layer "0" (the
        // first of that name: another that sanitizes to it is numbered).
        const bool defaultLayer = name == "0" && !layer0Taken_;
        // Two program layers that sanitize alike get numbered names; the
        // drawing compares names without letter case.
        const std::string base = name;
        for (int n = 2; !defaultLayer; ++n) {
            bool taken = strcasecmp(name.c_str(), "0") == 0;
            for (const dwg::OutLayer& layer : drawing_.layers)
                taken = taken || strcasecmp(layer.name.c_str(), name.c_str()) == 0;
            if (!taken)
                break;
            const std::string suffix = "_" + std::to_string(n);
            name = base.substr(0, DXFW_NAME_MAX - suffix.size()) + suffix;
        }
        // The layer's colour: its own colour when it has one (a named colour
        // by its number, any other by the nearest number), else the colour of
        // its pen, which is where a drawing's layer colour comes in on import.
        int colorIndex = 255;
        int16_t own = 0;
        table->HasColorOverride(id, &own);
        int16_t color = 7;
        Color8 rgb;
        LineFont pen;
        if (own != 0 && table->GetColorIndex(id, &colorIndex) != 0 && colorIndex != 255)
            color = dbfill_ColorIndex(colorIndex);
        else if (own != 0 && table->GetColor(id, &rgb) != 0)
            color = static_cast<int16_t>(dwg::NearestAci({rgb.red, rgb.green, rgb.blue}));
        else if (table->GetPen(id, &pen) != 0)
            color = dbfill_LayerPenColor(pen.GetColor());
        std::string pattern;
        if (!dbfill_LayerPatternName(id, &pattern))
            pattern = "SOLID";
        int16_t visible = 0;
        table->IsVisible(id, &visible);
        if (defaultLayer) {
            // Entities of the layer name "0" (LayerName's answer for a layer
            // without a record of its own).
            layer0Taken_ = true;
            const auto found = linetypeMap_.find(pattern);
            drawing_.layer0 = dwg::OutLayer{
                "0", color, found != linetypeMap_.end() ? drawing_.linetypes[found->second].name : "",
                visible != 0};
            continue;
        }
        layerMap_.emplace(id, AddLayer(name, color, pattern, visible != 0));
    }
}

bool DbFiller::isExported(EntData* entity, int16_t scope) const {
    if (entity == nullptr)
        return false;
    const FlagData& f = entity->Flags();
    if (f.typeCode == ENT_SYMBOL && f.subType == 1)
        return f.deleteState == ENT_LIVE;
    if (scope == 3)
        return entity->IsVisible() && f.selected != 0;
    return f.deleteState == ENT_LIVE && f.hiddenState == 0 && f.ownerViewId == 0;
}

void DbFiller::addSymbolBlocks() {
    if (ModelList == nullptr)
        return;
    // Repeated names take "_" until they are unique (the drawing compares
    // names without letter case, so one set look-up per try); the definition
    // keeps its own name.
    std::vector<std::string> names;
    std::vector<const EntData*> definitions;
    std::set<std::string> taken;
    auto folded = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE ||
            entity->Flags().hiddenState == 0 || entity->Flags().typeCode != ENT_SYMBOL ||
            entity->Flags().subType != 1)
            continue;
        // The symbol's whole name (a name longer than the drawing holds is
        // cut below, not lost); a drawing's block needs one, else a plain one.
        std::string name;
        if (const SymbolClass* symbol = symbol_Of(entity))
            name = symbol->SymbolName();
        else {
            char buffer[128] = {};
            Pt3D insertion;
            int32_t status = 0;
            if (entapi_GetSymbolDef(&status, &insertion, buffer, sizeof buffer, entity) != 0)
                continue;
            name = buffer;
        }
        if (name.empty())
            name = "SYMBOL";
        // Characters a block name cannot hold and a length beyond the tables'
        // are mended in the drawing only.
        if (name.size() > DXFW_NAME_MAX)
            name.resize(DXFW_NAME_MAX);
        dbfill_SanitizeName(name);
        const std::string base = name;
        for (size_t marks = 1; !taken.insert(folded(name)).second; ++marks)
            name = base.substr(0, std::min(base.size(), DXFW_NAME_MAX - std::min(marks, DXFW_NAME_MAX))) +
                   std::string(std::min(marks, DXFW_NAME_MAX), '_');
        names.push_back(name);
        definitions.push_back(entity);
    }
    const double count = names.empty() ? 1.0 : static_cast<double>(names.size());
    for (size_t j = 0; j < names.size(); ++j) {
        SetBar(progress_.get(), 2, (j + 1) / count);
        symbolBlocks_[definitions[j]] = drawing_.blocks.size();
        drawing_.blocks.push_back(dwg::OutBlock{names[j], {0, 0, 0}, {}});
    }
}

void DbFiller::exportModel(int16_t scope, bool dwgTarget) {
    exportTables(dwgTarget);
    exportBlocks(scope);
    dwg::RecordList entities(drawing_.entities);
    exportEntities(scope, entities);
}

void DbFiller::exportTables(bool dwgTarget) {
    AddRegApp("ODA");
    AddRegApp("AVE_FINISH");
    AddTextStyle("OdaShxStyle", 0.0, 1.0, 0.2, 0.0, "txt", false);
    AddTextStyle("", 0.0, 1.0, 0.2, 0.0, "ltypeshp.shx", true);

    if (showProgress) {
        progress_ = std::make_unique<kelProgressDlgC>(0, 0, 0);
        progress_->DoModal();
    }
    kelProgressDlgC* p = progress_.get();
    if (dwgTarget)
        SetLabel(p, 1, DXFW_STR_WRITING_DWG, "Writing the DWG drawing");
    else
        SetLabel(p, 1, DXFW_STR_WRITING_DXF, "Writing the DXF drawing");
    SetBar(p, 1, 0.25);
    SetLabel(p, 2, DXFW_STR_LINETYPES, "Line types");
    SetBar(p, 2, 0.0);
    ExportLinetypes();
    SetBar(p, 1, 0.5);
    SetLabel(p, 2, DXFW_STR_LAYERS, "Layers");
    SetBar(p, 2, 0.0);
    ExportLayers();
    SetBar(p, 1, 0.75);
    SetLabel(p, 2, DXFW_STR_SYMBOLS, "Symbol blocks");
    SetBar(p, 2, 0.0);
    addSymbolBlocks();
}

void DbFiller::exportEntities(int16_t scope, Block& block) {
    kelProgressDlgC* p = progress_.get();
    SetLabel(p, 2, DXFW_STR_ENTITIES, "Entities");
    SetBar(p, 2, 0.0);
    if (ModelList != nullptr) {
        int count = 0;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            count += isExported(e->GetEntity(), scope) ? 1 : 0;
        const double total = count < 1 ? 1.0 : count;
        int done = 0;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (!isExported(entity, scope))
                continue;
            addEntity(block, entity);
            SetBar(p, 2, ++done / total);
        }
    }
    if (progress_ != nullptr)
        progress_->Close();
    progress_.reset();
}
