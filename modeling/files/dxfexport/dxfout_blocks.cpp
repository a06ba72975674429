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

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/dimensions/angdim.h"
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
constexpr char kSource[] = "dxfout_blocks.cpp";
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
    {DIM_KIND_ANGULAR, 5, 0.0, "AcDb3PointAngularDimension"},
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
    if (form == nullptr || dimensionBlocks_.count(entity) == 0) {
        // Written as its pieces: a kind without a DIMENSION form, or one met
        // after the blocks were written (a drawing view's piece).
        return addDimensionPieces(block, dim);
    }
    switch (dim->Kind()) {
        case DIM_KIND_HORIZONTAL:
        case DIM_KIND_VERTICAL:
            return addRotatedDimension(block, entity);
        case DIM_KIND_PARALLEL:
            return addAlignedDimension(block, entity);
        case DIM_KIND_ANGULAR:
            return add3PointAngularDimension(block, entity);
        case '\\':
        case ']':
            return addRadialDimension(block, entity);
        case '^':
        case '_':
            return addDiametricDimension(block, entity);
        case '`':
        case 'a':
            return addOrdinateDimension(block, entity);
        default:
            return addDimensionPieces(block, dim);
    }
}

namespace {

// The normal of the first piece, when there is one, gives the object frame.
Pt3D DimensionNormal(const DimenClass& dim) {
    Pt3D normal(0, 0, 1);
    if (TextClass* piece = dim.GetPiece(0)) {
        Pt3D n = piece->Block().normal;
        if (n.Normalize())
            normal = n;
    }
    return normal;
}

// The points of a linear dimension: the point on the dimension line, the
// text point and the two measured points.
DbFiller::DimensionPoints LinearPoints(const DimenClass& dim, const Pt3D& normal) {
    DbFiller::DimensionPoints p;
    const Pt3D& onLine = dim.LayoutPts[4];
    p.g10 = dxfout::ToOcs(onLine.Length() > 0.0 ? onLine : DefPoint(dim, 2), normal);
    p.g11 = dxfout::ToOcs(DefPoint(dim, 2), normal);
    p.g13 = DefPoint(dim, 0);
    p.g14 = DefPoint(dim, 1);
    p.has13 = true;
    return p;
}

// The points of a radius or diameter dimension whose group 10 is `g10`: the
// text point and the point on the rim.
DbFiller::DimensionPoints RimPoints(const DimenClass& dim, const Pt3D& normal, const Pt3D& g10) {
    DbFiller::DimensionPoints p;
    p.g10 = g10;
    p.g11 = dxfout::ToOcs(DefPoint(dim, 2), normal);
    p.g15 = DefPoint(dim, 1);
    p.has15 = true;
    return p;
}

}  // namespace

void DbFiller::addRotatedDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    const Pt3D normal = DimensionNormal(dim);
    dwg::Record record = DimensionRecord(dim, normal, LinearPoints(dim, normal));
    AddNumber(record, 50, FormOf(dim.Kind())->rotation);
    AddText(record, 100, "AcDbRotatedDimension");
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::addAlignedDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    const Pt3D normal = DimensionNormal(dim);
    dbfill_AppendToBlock(block, DimensionRecord(dim, normal, LinearPoints(dim, normal)));
}

void DbFiller::add3PointAngularDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    // The vertex where the two lines meet, a point on each ray the angle is
    // measured between and the arc point; the drawing centres the text on
    // the arc, as the model does. Lines that do not meet have no vertex: the
    // dimension goes out as its pieces.
    Pt3D vertex, rays[4];
    if (!angdim_Vertex(dim, &vertex) || angdim_MeasuredValue(dim, rays) <= 0.0)
        return addDimensionPieces(block, &dim);
    DimensionPoints p;
    p.g10 = DefPoint(dim, 4);
    p.g13 = rays[1];
    p.g14 = rays[3];
    p.g15 = vertex;
    p.has11 = false;
    p.has13 = p.has15 = true;
    dbfill_AppendToBlock(block, DimensionRecord(dim, DimensionNormal(dim), p));
}

void DbFiller::addRadialDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    const Pt3D normal = DimensionNormal(dim);
    dwg::Record record = DimensionRecord(dim, normal, RimPoints(dim, normal, DefPoint(dim, 0)));
    AddNumber(record, 40, 0.0);
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::addDiametricDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    const Pt3D normal = DimensionNormal(dim);
    // The far end of the diameter: the rim point mirrored through the centre.
    const Pt3D farChord = DefPoint(dim, 0) * 2.0 - DefPoint(dim, 1);
    dwg::Record record = DimensionRecord(dim, normal, RimPoints(dim, normal, farChord));
    AddNumber(record, 40, 0.0);
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::addOrdinateDimension(Block& block, EntData* entity) {
    auto& dim = static_cast<DimenClass&>(*entity);
    const Pt3D normal = DimensionNormal(dim);
    DimensionPoints p;
    p.g10 = DefPoint(dim, 0);
    p.g13 = DefPoint(dim, 1);
    p.g14 = dxfout::ToOcs(DefPoint(dim, 2), normal);
    p.has11 = false;
    p.has13 = true;
    uint8_t form = dim.Kind();
    if (form != '`' && form != 'a') {
        // No axis chosen: the drawing's default, along Y.
        LOGGER_Error("Incorrect dimension type in addOrdinateDimension()", kSource, __LINE__);
        form = 'a';
    }
    dbfill_AppendToBlock(block, DimensionRecord(dim, normal, p, form));
}

dwg::Record DbFiller::DimensionRecord(DimenClass& dim, const Pt3D& normal, const DimensionPoints& points,
                                      uint8_t formKind) {
    const DimensionForm* form = FormOf(formKind != 0 ? formKind : dim.Kind());
    dwg::Record record = DWGOUT_SetEntityProps("DIMENSION", &dim);
    AddText(record, 100, "AcDbDimension");
    AddText(record, 2, dimensionBlocks_[&dim]);
    AddScaledPoint(record, 10, points.g10);
    if (points.has11)
        AddScaledPoint(record, 11, points.g11);
    AddNumber(record, 70, form->type);
    AddText(record, 1,
            DWGOUT_EncodeText(0, DWGOUT_RemoveDiameterSigns(DWGOUT_MarkMeasurement(dim.GetText()))));
    AddText(record, 3, dimensionStyles_[&dim]);
    dxfout::AddNormal(record, normal);
    AddText(record, 100, form->subclass);
    if (points.has13) {
        AddScaledPoint(record, 13, points.g13);
        AddScaledPoint(record, 14, points.g14);
    }
    if (points.has15)
        AddScaledPoint(record, 15, points.g15);
    if (points.has16)
        AddScaledPoint(record, 16, points.g16);
    return record;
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
