// Symbols and dimensions out. A symbol definition's live members fill its
// block; an instance is an INSERT of that block whose object frame, rotation
// and scale signs come from the instance's whole matrix, so that instances
// tilted about X or Y and mirrored ones land where the model shows them. A
// dimension of a kind the drawing knows becomes a DIMENSION with its own
// anonymous block of its display pieces ("*D" and its entity id) and its own
// style ("TSDIMSTYLE" and a count); other kinds go out as their pieces.
//
// The drawing holds its blocks before its entities, so every block is made
// by exportBlocks before the entities are written.
#include <algorithm>
#include <cmath>
#include <functional>

#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "modeling/files/dxfexport/dxfout_frame.h"
#include "modeling/math/matrix3d.h"

namespace {

using dwg::AddNumber;
using dwg::AddText;

constexpr int kVersionR12 = 16;
// The diameter sign of the program's character set.
constexpr unsigned char kDiameterSign = 0xD8;

// The DIMENSION form of a dimension kind.
struct DimensionForm {
    uint8_t kind;
    int type;         // group 70
    double rotation;  // degrees, rotated dimensions only
    const char* subclass;
};

constexpr DimensionForm kForms[] = {
    {DIM_KIND_HORIZONTAL, 0, 0.0, "AcDbAlignedDimension"},
    {DIM_KIND_VERTICAL, 0, 90.0, "AcDbAlignedDimension"},
    {DIM_KIND_PARALLEL, 1, 0.0, "AcDbAlignedDimension"},
    {DIM_KIND_ANGULAR, 2, 0.0, "AcDb2LineAngularDimension"},
    {'\\', 132, 0.0, "AcDbRadialDimension"},
    {']', 132, 0.0, "AcDbRadialDimension"},
    {'^', 131, 0.0, "AcDbDiametricDimension"},
    {'_', 131, 0.0, "AcDbDiametricDimension"},
    {'`', 70, 0.0, "AcDbOrdinateDimension"},
    {'a', 6, 0.0, "AcDbOrdinateDimension"},
};

const DimensionForm* FormOf(uint8_t kind) {
    for (const DimensionForm& form : kForms)
        if (form.kind == kind)
            return &form;
    return nullptr;
}

Pt3D DefPoint(const EntData& entity, int i) {
    return i < entity.NumDefPts() ? entity.RefPts(i) : Pt3D();
}

// The members of a symbol definition: its parents over LINK_SYMBOL.
template <typename Visit>
void ForEachMember(EntData* definition, Visit visit) {
    for (const LinkRecord* r = definition->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_SYMBOL && r->role == LINK_ROLE_CHILD && r->other != definition)
            visit(r->other);
}

}  // namespace

std::string DWGOUT_RemoveDiameterSigns(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (static_cast<unsigned char>(c) != kDiameterSign)
            out += c;
    return out;
}

void DWGOUT_FinishDimension(const DimenClass& dim, double scale, bool r12, dwg::OutDimStyle* style) {
    auto add = [&](int code, double value) { style->values.push_back(dwg::Group{code, {}, value}); };
    add(140, dim.GetFontHeight(1) * scale);
    // The text of a diameter stays where the model has it: beside ('^') or
    // over the dimension line ('_'); R12 has no such variable.
    if (!r12 && (dim.Kind() == '^' || dim.Kind() == '_'))
        add(279, dim.Kind() == '^' ? 1 : 2);
}

std::string DWGOUT_MarkMeasurement(const std::string& text) {
    if (text == "#")
        return {};
    const size_t at = text.find('#');
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + "<>" + text.substr(at + 1);
}

void DbFiller::exportBlocks(int16_t scope) {
    blocksOpen_ = true;
    std::vector<std::pair<size_t, EntData*>> order;
    for (const auto& [definition, index] : symbolBlocks_)
        order.emplace_back(index, const_cast<EntData*>(definition));
    std::sort(order.begin(), order.end());
    for (const auto& [index, definition] : order)
        DXFOUT_WriteBlock(definition, index);
    // Dimensions of the scope, and those inside its groups.
    std::set<const EntData*> seen;
    std::function<void(EntData*)> prepare = [&](EntData* entity) {
        if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE || !seen.insert(entity).second)
            return;
        if (entity->Flags().typeCode == ENT_DIMENSION)
            DXFOUT_AddDimensionBlock(entity);
        else if (entity->Flags().typeCode == ENT_GROUP)
            for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
                if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD)
                    prepare(r->other);
    };
    for (EntListElement* e = ModelList != nullptr ? ModelList->GetHead() : nullptr; e != nullptr;
         e = e->Next())
        if (isExported(e->GetEntity(), scope))
            prepare(e->GetEntity());
    blocksOpen_ = false;
}

void DbFiller::DXFOUT_WriteBlock(EntData* definition, size_t blockIndex) {
    std::vector<dwg::Record> members;
    dwg::RecordList list(members);
    openSymbols_.insert(definition);
    ForEachMember(definition, [&](EntData* member) {
        if (member != nullptr && member->Flags().deleteState == ENT_LIVE)
            addEntity(list, member);
    });
    openSymbols_.erase(definition);
    // The block list may have grown meanwhile (dimensions among the members).
    dwg::OutBlock& block = drawing_.blocks[blockIndex];
    const Pt3D base = DefPoint(*definition, 0) * exportScale;
    block.base[0] = base.x;
    block.base[1] = base.y;
    block.base[2] = base.z;
    block.entities = std::move(members);
}

void DbFiller::DXFOUT_WriteInsert(Block& block, EntData* instance) {
    SymbolClass* definition = nullptr;
    auto* symbol = symbol_Of(instance);
    if (symbol == nullptr || !symbol_GetDefinition(instance, &definition))
        return;
    const auto found = symbolBlocks_.find(definition);
    if (found == symbolBlocks_.end())
        return;
    if (openSymbols_.count(definition) != 0) {
        // An instance inside its own definition (a damaged record) would make
        // the block contain itself.
        ++report.nestedSymbols;
        return;
    }
    // The instance's matrix as the drawing's insert: p = W (P + Rz S (q - base)).
    const Matrix3D& m = symbol->Data().instanceMatrix;
    const Pt3D base = DefPoint(*definition, 0);
    Pt3D origin, ex, ey, ez;
    Matrix3D_TransformPoint(&origin, base, m);
    Matrix3D_TransformPoint(&ex, base + Pt3D(1, 0, 0), m);
    Matrix3D_TransformPoint(&ey, base + Pt3D(0, 1, 0), m);
    Matrix3D_TransformPoint(&ez, base + Pt3D(0, 0, 1), m);
    ex = ex - origin;
    ey = ey - origin;
    ez = ez - origin;
    const double sz = ez.Length();
    Pt3D normal = ez;
    if (!normal.Normalize())
        return;
    const Pt3D wx = dxfout::OcsXAxis(normal);
    const Pt3D wy = normal ^ wx;
    const double b00 = ex * wx, b10 = ex * wy;
    const double sx = std::hypot(b00, b10);
    const double angle = std::atan2(b10, b00);
    const double sy = (ey * wx) * -std::sin(angle) + (ey * wy) * std::cos(angle);
    dwg::Record insert = DWGOUT_SetEntityProps("INSERT", instance);
    AddText(insert, 100, "AcDbBlockReference");
    AddText(insert, 2, drawing_.blocks[found->second].name);
    AddScaledPoint(insert, 10, dxfout::ToOcs(origin, normal));
    AddNumber(insert, 41, sx);
    AddNumber(insert, 42, sy);
    AddNumber(insert, 43, sz);
    AddNumber(insert, 50, dxfout::Wrap360(angle * dxfout::kDegrees));
    dxfout::AddNormal(insert, normal);
    dbfill_AppendToBlock(block, std::move(insert));
}

bool DbFiller::DXFOUT_AddDimensionBlock(EntData* entity) {
    auto* dim = dynamic_cast<DimenClass*>(entity);
    if (dim == nullptr || FormOf(dim->Kind()) == nullptr || dimensionBlocks_.count(entity) != 0)
        return dim != nullptr && dimensionBlocks_.count(entity) != 0;
    std::vector<std::unique_ptr<EntData>> pieces;
    dim->GetDisplayPieces(&pieces);
    if (pieces.empty())
        return false;
    std::vector<dwg::Record> records;
    dwg::RecordList list(records);
    for (const auto& piece : pieces) {
        piece->Flags().layer = entity->Flags().layer;
        addEntity(list, piece.get());
    }
    const std::string name = "*D" + std::to_string(entity->GetId());
    drawing_.blocks.push_back(dwg::OutBlock{name, {0, 0, 0}, std::move(records)});
    dimensionBlocks_[entity] = name;

    dwg::OutDimStyle style{"TSDIMSTYLE" + std::to_string(drawing_.dimStyles.size()), {}};
    auto add = [&](int code, double value) { style.values.push_back(dwg::Group{code, {}, value}); };
    style.values.push_back(dwg::Group{3, "<>", 0.0});
    add(42, dim->GetExtensionGap(1) * exportScale);
    add(44, dim->GetExtensionOver(1) * exportScale);
    add(47, dim->GetUpperTolerance() * exportScale);
    add(48, dim->GetLowerTolerance() * exportScale);
    add(146, dim->GetTolTextSizePct());
    add(75, dim->GetWitnessStart() == 0 ? 1 : 0);
    add(76, dim->GetWitnessEnd() == 0 ? 1 : 0);
    if (dim->Kind() == ']' || dim->Kind() == '_')
        add(172, 1);
    DWGOUT_FinishDimension(*dim, exportScale, dwgVersion == kVersionR12, &style);
    if (dwgVersion != kVersionR12) {
        add(271, dim->GetPrecision());
        add(272, dim->GetTolPrecision());
        add(284, dim->GetTolTrailingZeros());
    }
    dimensionStyles_[entity] = style.name;
    drawing_.dimStyles.push_back(std::move(style));
    return true;
}

void DbFiller::addDimension(Block& block, EntData* entity) {
    auto* dim = dynamic_cast<DimenClass*>(entity);
    if (dim == nullptr)
        return;
    const DimensionForm* form = FormOf(dim->Kind());
    if (form != nullptr && blocksOpen_)
        DXFOUT_AddDimensionBlock(entity);
    const auto found = dimensionBlocks_.find(entity);
    if (form == nullptr || found == dimensionBlocks_.end()) {
        // Written as its pieces: a kind without a DIMENSION form, or one met
        // after the blocks were written (a drawing view's piece).
        return addDimensionPieces(block, dim);
    }
    // The normal of the first piece, when there is one, gives the object frame.
    Pt3D normal(0, 0, 1);
    if (TextClass* piece = dim->GetPiece(0)) {
        Pt3D n = piece->Block().normal;
        if (n.Normalize())
            normal = n;
    }
    const uint8_t kind = dim->Kind();
    const auto frame = [&](const Pt3D& p) { return dxfout::ToOcs(p, normal); };
    Pt3D g10, g11, g13, g14, g15, g16;
    bool has11 = true, has13 = false, has15 = false, has16 = false;
    if (dim_IsLinearKind(kind)) {
        const Pt3D& onLine = dim->LayoutPts[4];
        g10 = frame(onLine.Length() > 0.0 ? onLine : DefPoint(*dim, 2));
        g11 = frame(DefPoint(*dim, 2));
        g13 = DefPoint(*dim, 0);
        g14 = DefPoint(*dim, 1);
        has13 = true;
    } else if (kind == DIM_KIND_ANGULAR) {
        g10 = DefPoint(*dim, 1);
        g11 = DefPoint(*dim, 4);
        g13 = DefPoint(*dim, 2);
        g14 = DefPoint(*dim, 3);
        g15 = DefPoint(*dim, 0);
        g16 = DefPoint(*dim, 4);
        has13 = has15 = has16 = true;
    } else if (dim_IsRadialKind(kind)) {
        const Pt3D center = DefPoint(*dim, 0), rim = DefPoint(*dim, 1);
        g10 = form->type == 131 ? center * 2.0 - rim : center;
        g11 = frame(DefPoint(*dim, 2));
        g15 = rim;
        has15 = true;
    } else {
        g10 = DefPoint(*dim, 0);
        g13 = DefPoint(*dim, 1);
        g14 = frame(DefPoint(*dim, 2));
        has11 = false;
        has13 = true;
    }
    dwg::Record record = DWGOUT_SetEntityProps("DIMENSION", entity);
    AddText(record, 100, "AcDbDimension");
    AddText(record, 2, found->second);
    AddScaledPoint(record, 10, g10);
    if (has11)
        AddScaledPoint(record, 11, g11);
    AddNumber(record, 70, form->type);
    if (kind != DIM_KIND_ANGULAR && !dim_IsOrdinateKind(kind))
        AddText(record, 1,
                DWGOUT_EncodeText(0, DWGOUT_RemoveDiameterSigns(DWGOUT_MarkMeasurement(dim->GetText()))));
    AddText(record, 3, dimensionStyles_[entity]);
    dxfout::AddNormal(record, normal);
    AddText(record, 100, form->subclass);
    if (has13) {
        AddScaledPoint(record, 13, g13);
        AddScaledPoint(record, 14, g14);
    }
    if (has15)
        AddScaledPoint(record, 15, g15);
    if (has16)
        AddScaledPoint(record, 16, g16);
    if (dim_IsRadialKind(kind))
        AddNumber(record, 40, 0.0);
    if (form->type == 0) {
        AddNumber(record, 50, form->rotation);
        AddText(record, 100, "AcDbRotatedDimension");
    }
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::addDimensionPieces(Block& block, DimenClass* dim) {
    // The pieces of the model's own dimension, so that they are scaled once,
    // as they are written; none of them stays in the document.
    std::vector<std::unique_ptr<EntData>> pieces;
    dim->GetDisplayPieces(&pieces);
    if (pieces.empty())
        ++report.emptyDimensions;
    for (const auto& piece : pieces) {
        piece->Flags().layer = dim->Flags().layer;
        addEntity(block, piece.get());
    }
}
