// The import's insert converters: an INSERT as an instance of the symbol of
// its block, its attributes as texts before it; and the classes that bring
// nothing into the model, noted in the import log where the drawing loses
// something by it.
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "platform/dwg/dxf_database.h"

namespace {

std::string Upper(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The symbol definitions of the walk's list by their name in capitals (the
// drawing's block names ignore letter case), the list read on from where
// the last search stopped so that it is read once; the first of a name wins.
struct DefinitionIndex {
    const EntListClass* list = nullptr;
    EntListElement* scanned = nullptr;
    std::unordered_map<std::string, SymbolClass*> byName;
};

DefinitionIndex g_index;
// The attributes the walk's inserts brought in.
std::set<const dwg::Record*> g_taken;

SymbolClass* FindDefinition(EntListClass& list, const std::string& name) {
    DefinitionIndex& index = g_index;
    if (index.list != &list)
        index = DefinitionIndex{&list, nullptr, {}};
    const std::string key = Upper(name);
    if (const auto found = index.byName.find(key); found != index.byName.end())
        return found->second;
    EntListElement* e = index.scanned != nullptr ? index.scanned->Next() : list.GetHead();
    for (; e != nullptr; e = e->Next()) {
        index.scanned = e;
        SymbolClass* symbol = symbol_Of(e->GetEntity());
        if (symbol == nullptr || !symbol->IsDefinition())
            continue;
        const std::string found = Upper(symbol->SymbolName());
        index.byName.emplace(found, symbol);
        if (found == key)
            return symbol;
    }
    return nullptr;
}

double Factor(const dwg::Record& e, int code) {
    const double v = e.Real(code, 1.0);
    return std::isfinite(v) && v != 0.0 ? v : 1.0;
}

void FinishInsert(const dwg::Record& e, EntListClass& made, SymbolClass* instance);

class InsertConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        SymbolClass* definition = FindDefinition(made, e.Text(2));
        if (definition == nullptr) {
            DWGIN_Skip(e, DWGIN_STR_NO_BLOCK, "its block is not in the drawing");
            return nullptr;
        }
        // An insert inside a block of the block itself, at any depth, would
        // make the symbol contain itself.
        if (symbol_WouldNest(definition, symbol_Of(dbdump_CurrentSymbol()))) {
            DWGIN_Skip(e, DWGIN_STR_SELF_INSERT, "its block would contain itself");
            return nullptr;
        }
        const Pt3D at = DWGIN_Point(e, 10);
        const Pt3D scale(Factor(e, 41), Factor(e, 42), Factor(e, 43));
        SymbolClass* instance = symbol_NewInstance(definition, 1, &at, 0, scale, Pt3D(0, 0, 0));
        if (instance == nullptr)
            return nullptr;
        FinishInsert(e, made, instance);
        return instance;
    }
};

// Rotation, pen, and the attributes that follow the insert up to its SEQEND
// as texts on the insert's layer, each also a member of the block being
// converted.
void FinishInsert(const dwg::Record& e, EntListClass& made, SymbolClass* instance) {
    const double degrees = e.Real(50);
    instance->SetRotation(std::isfinite(degrees) ? degrees : 0.0);
    DWGIN_ApplyCommonProps(e, made, instance);
    instance->Update();
    if (e.Int(66) != 1)
        return;
    const dwg::Record *begin = nullptr, *end = nullptr;
    DWGIN_Following(e, &begin, &end);
    int index = 0;
    for (const dwg::Record* r = begin; r != nullptr && r != end && r->type == "ATTRIB"; ++r) {
        g_taken.insert(r);
        EntData* text = DWGIN_AttributeToText(made, *r, index++, e.Layer());
        int32_t status = 0;
        if (text != nullptr && dbdump_CurrentSymbol() != nullptr)
            entapi_AddToSymbol(&status, dbdump_CurrentSymbol(), text);
    }
}

// Makes nothing and notes the entity in the import log.
class NotedConverter : public OdDbEntity_Dumper {
  public:
    NotedConverter(uint32_t whyId, const char* why) : whyId_(whyId), why_(why) {}
    EntData* convert(const dwg::Record& e, EntListClass&) const override {
        DWGIN_Skip(e, whyId_, why_);
        return nullptr;
    }

  private:
    uint32_t whyId_;
    const char* why_;
};

}  // namespace

bool DWGIN_AttributeTaken(const dwg::Record& attribute) {
    return g_taken.count(&attribute) != 0;
}

void DWGIN_StartAnnotationWalk() {
    g_index = DefinitionIndex{};
    g_taken.clear();
}

const OdDbEntity_Dumper* DWGIN_InsertConverter(DwgClass cls) {
    static const InsertConverter insert;
    static const NotedConverter multiple(DWGIN_STR_MULTIPLE_INSERT, "multiple inserts are not imported");
    static const NotedConverter proxy(DWGIN_STR_PROXY, "proxy entities are not imported");
    static const OdDbEntity_Dumper nothing;
    switch (cls) {
        case DwgClass::BlockReference:
            return &insert;
        case DwgClass::MInsertBlock:
            return &multiple;
        case DwgClass::ProxyEntity:
            return &proxy;
        // Their drawing's own display is not brought in.
        case DwgClass::Leader:
        case DwgClass::Fcf:
        case DwgClass::ArcAlignedText:
        case DwgClass::Shape:
            return &nothing;
        default:
            return nullptr;
    }
}

const OdDbEntity_Dumper* DWGIN_AnnotationConverter(DwgClass cls) {
    for (const auto part : {DWGIN_TextConverter, DWGIN_InsertConverter, DWGIN_ExplodeConverter,
                            DWGIN_DimensionConverter, DWGIN_BodyConverter})
        if (const OdDbEntity_Dumper* converter = part(cls))
            return converter;
    return nullptr;
}
