// The entity conversions of the part reader: the dispatcher with its
// counters, blocks and inserts, the curve and planar entities, polylines and
// 3D faces, and the attributes every converted entity receives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "modeling/acis/curves/curves.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/math/lines.h"
#include "modeling/math/ptseq.h"
#include "platform/dwg/dxf_angles.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Group values such as a text or arc angle come in degrees while the curve calls take radians. An
// ELLIPSE is the exception: its start and end parameters are already radians and must not be
// multiplied by this.
constexpr double kRadiansPerDegree = kPi / 180.0;
// Infinite lines are drawn at least this long on each side.
constexpr double kLeastConstructionLength = 5000.0;
// A bulge beyond this makes an arc too large to draw: the segment is straight.
constexpr double kLargestBulge = 1e6;
// A bulge is the tangent of a quarter of the arc's angle, so 0 is a straight segment and 1 a half
// circle. At or below this size the segment is drawn as a line without trying an arc, which also
// keeps 1 / bulge away from zero.
constexpr double kStraightBulge = 1e-10;
// Inserts of one MINSERT at most; the rest of its grid is cut.
constexpr int64_t kMostGridInstances = 10000;

// Dereferences the running reading's context, which is null outside a reading. The conversions
// here therefore need a reading set up before they are called.
DxfReadContext& Ctx() {
    return *dxfin_Context();
}

// Points, normals, object coordinates and lists as the import's converters read them.
Pt3D PointOf(const dwg::Record& record, int xCode) {
    return DWGIN_Point(record, xCode);
}

Pt3D NormalOf(const dwg::Record& record) {
    return DWGIN_Normal(record);
}

// Tells whether a normal differs from (0, 0, 1) by 1e-6 or more in some component. The normal is
// compared as it stands, without normalising: (0, 0, -1) has a plane of its own, and so has (0, 0,
// 2).
bool HasPlaneOfItsOwn(const Pt3D& n) {
    return std::fabs(n.x) >= 1e-6 || std::fabs(n.y) >= 1e-6 || std::fabs(n.z - 1.0) >= 1e-6;
}

Pt3D ToWorld(const Pt3D& p, const Pt3D& normal) {
    return DWGIN_ToWorld(p, normal);
}

std::vector<Pt3D> PointList(const dwg::Record& record, int xCode) {
    return DWGIN_PointList(record, xCode);
}

std::vector<double> NumberList(const dwg::Record& record, int code) {
    return DWGIN_NumberList(record, code);
}

// An entity made for the walker: the first that is not a group member is
// handed back, the others are extra; `inBlock` when it joins the current
// symbol itself, not through a group.
void AddExtra(EntData* entity, bool inBlock) {
    // A null entity is accepted and ignored, so DXFIN_FinishEntity can pass its mesh on without
    // asking whether one was made.
    if (entity == nullptr)
        return;
    DxfReadContext& c = Ctx();
    // A LINE with thickness shows the order: the line comes first and is handed back, then its
    // mesh goes to the extras with its flag still true. The segments of a grouped polyline arrive
    // with `inBlock` false, so they leave `handed` free for the group that follows them.
    if (inBlock && c.handed == nullptr)
        c.handed = entity;
    else
        c.extra.emplace_back(entity, inBlock);
}

void AppendPending(EntData* entity) {
    if (entity == nullptr)
        return;
    int32_t status = 0;
    entapi_AddToEntityList(&status, Ctx().pending, entity);
}

// The colour a drawing entity's colour number gives: by layer (256) the
// colour of its layer (black when the layer is unknown), else the palette's.
Color8 EntityColor(const dwg::Record& source) {
    // A record without group 62 counts as coloured by layer, because the default given here is
    // 256.
    const int64_t number = source.Int(62, 256);
    if (number != 256)
        return DXFIN_AciToRgb(static_cast<int>(number));
    const auto layer = Ctx().layers.find(source.Layer());
    if (layer == Ctx().layers.end())
        return Color8(0, 0, 0);
    // A layer record that carries no colour number of its own is read as colour 7.
    return DXFIN_AciToRgb(static_cast<int>(layer->second->Int(62, 7)));
}

// The types whose group 39 thickness becomes an extrusion mesh in DXFIN_FinishEntity. The
// thickness of other types is left aside there.
bool IsCurveWithThickness(const std::string& type) {
    return type == "LINE" || type == "ARC" || type == "CIRCLE";
}

}  // namespace

void DXFIN_ScaleToInches(EntData* entity) {
    DxfReader::ScaleEntity(entity, Ctx().unitFactor);
}

void DXFIN_AddToBlock(EntData* entity) {
    DxfReadContext& c = Ctx();
    // Outside a block there is no current definition and nothing happens. The last test keeps a
    // symbol definition from being added to itself.
    if (c.currentDefinition == nullptr || entity == nullptr || entity == c.currentDefinition)
        return;
    int32_t status = 0;
    entapi_AddToSymbol(&status, c.currentDefinition, entity);
}

// The common last step of a conversion: colour, line type, layer, plane, scale, thickness mesh,
// then delivery to the walker or to the block and pending list. `standAlone` marks a member that
// reaches the block through its group. `withExtrusion` is false for curves already built in world
// coordinates, which would otherwise be turned into their plane twice. A null entity is accepted,
// so converters can pass on a failed creation unchecked.
void DXFIN_FinishEntity(EntData* entity, const dwg::Record& source, bool standAlone, bool withExtrusion) {
    if (entity == nullptr)
        return;
    DxfReadContext& c = Ctx();
    int32_t status = 0;
    // For the walker, an entity coloured by layer keeps the layer's pen.
    if (!c.forWalker || source.Int(62, 256) != 256)
        entapi_SetColor(&status, entity, EntityColor(source));
    // The line type is looked up by its full name and set only when the drawing's table holds it.
    // The cut to PATTERN_NAME_CHARS comes after the lookup; cutting first would miss long names.
    if (const std::string linetype = source.Text(6); c.linetypes.count(linetype) != 0) {
        const std::string kept = linetype.substr(0, PATTERN_NAME_CHARS);
        entapi_SetPattern(&status, entity, kept.c_str());
    }
    entapi_SetPatScaleD(&status, entity, source.Real(48, 1.0));
    // The layer set last is remembered in `currentLayer`. ConvertLwPolyline reads it after its
    // segments have passed through here, to put their group on the same layer.
    if (c.createLayers && !c.forWalker && c.layers.count(source.Layer()) != 0) {
        c.currentLayer = source.Layer();
        entapi_SetLayerByName(&status, entity, c.currentLayer.c_str(), 1);
    }
    const Pt3D normal = NormalOf(source);
    // A LINE is left out because its two end points are world coordinates already, whatever normal
    // the record carries.
    if (withExtrusion && source.type != "LINE" && HasPlaneOfItsOwn(normal))
        entapi_ApplyExtrusion(&status, entity, &normal);
    if (!c.forWalker)
        DXFIN_ScaleToInches(entity);
    // The extruded mesh follows the curve through its link; it is made after
    // the curve's scaling, along the scaled thickness.
    EntData* mesh = nullptr;
    // The normal gives the direction alone, so it is normalised before the thickness is applied.
    // With thickness 2, normal (0, 0, 1) and a unit factor of 12 the vector is (0, 0, 24); for the
    // walker, which scales later, it stays (0, 0, 2). A zero or negative thickness makes no mesh.
    if (const double thickness = source.Real(39); thickness > 0.0 && IsCurveWithThickness(source.type)) {
        Pt3D along = normal;
        if (along.Normalize()) {
            const double length = thickness * (c.forWalker ? 1.0 : c.unitFactor);
            const Pt3D vector(along.x * length, along.y * length, along.z * length);
            entapi_CreateExtrusionMesh(&status, entity, &vector, &mesh);
        }
    }
    // The walker does the scaling, layering and appending itself, so the entity is only handed
    // over here. The mesh is passed as joining the symbol itself even when its curve belongs to a
    // group.
    if (c.forWalker) {
        AddExtra(entity, !standAlone);
        AddExtra(mesh, true);
        return;
    }
    // A group member is not added to the block here, since it would then be in the symbol twice:
    // once by itself and once through its group. It still goes to the pending list below.
    if (!standAlone) {
        DXFIN_AddToBlock(entity);
        DXFIN_AddToBlock(mesh);
    }
    AppendPending(entity);
    AppendPending(mesh);
}

namespace {

// ---- curves and planar entities ----

void ConvertLine(const dwg::Record& e) {
    const Pt3D a = PointOf(e, 10), b = PointOf(e, 11);
    int32_t status = 0;
    EntData* line = nullptr;
    entapi_CreateLine(&status, &a, &b, &line);
    DXFIN_FinishEntity(line, e, false, true);
}

void ConvertPoint(const dwg::Record& e) {
    const Pt3D p = PointOf(e, 10);
    int32_t status = 0;
    EntData* point = nullptr;
    entapi_CreatePoint(&status, &p, &point);
    DXFIN_FinishEntity(point, e, false, true);
}

// Circles and arcs lie in the plane of their normal, their centre given in
// that plane's coordinates; an arc runs counter-clockwise from start to end.
void ConvertCircleOrArc(const dwg::Record& e, bool arc) {
    const double radius = e.Real(40);
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // zero and negative ones.
    if (!(radius > 0.0))
        return;
    const Pt3D normal = NormalOf(e);
    Pt3D unit = normal;
    if (!unit.Normalize())
        return;
    // The centre is turned into world coordinates with the unit normal, and the curve is built
    // about that same normal. That is why DXFIN_FinishEntity is told below not to apply the
    // extrusion again.
    const Pt3D centre = ToWorld(PointOf(e, 10), unit);
    const double n[3] = {unit.x, unit.y, unit.z};
    EntData* curve = nullptr;
    if (arc) {
        // The sweep is worked out in degrees, with 360 as the full turn, and converted to radians
        // afterwards for the curve call.
        const dwg::Sweep sweep = dwg::ArcSweep(e.Real(50), e.Real(51), 360.0);
        GEI_MakeArcCurve(&curve, &centre, n, radius, sweep.start * kRadiansPerDegree,
                         sweep.end * kRadiansPerDegree);
    } else
        GEI_MakeCircleCurve(&curve, &centre, n, radius);
    DXFIN_FinishEntity(curve, e, false, false);
}

void ConvertEllipse(const dwg::Record& e) {
    const double ratio = e.Real(40);
    if (!(ratio > 0.0))
        return;
    Pt3D unit = NormalOf(e);
    if (!unit.Normalize())
        return;
    // Unlike a circle's centre, an ellipse's centre and major axis are world coordinates, so
    // neither goes through ToWorld. The major axis is relative to the centre, and its length is
    // the larger radius.
    const Pt3D centre = PointOf(e, 10);
    const Pt3D major = PointOf(e, 11);
    const double n[3] = {unit.x, unit.y, unit.z};
    const double axis[3] = {major.x, major.y, major.z};
    EntData* curve = nullptr;
    // The parameters are radians with a full turn of 2 pi. A record without group 42 ends at 2 pi,
    // so one that also starts at 0 is a whole ellipse.
    const dwg::Sweep sweep = dwg::ArcSweep(e.Real(41), e.Real(42, 2.0 * kPi), 2.0 * kPi);
    GEI_MakeEllipseCurve(&curve, &centre, n, axis, ratio, sweep.start, sweep.end);
    DXFIN_FinishEntity(curve, e, false, false);
}

// A SPLINE: through its fit points when it has them; else from its control
// points, with its degree, knots and weights when they agree with the
// control points, else as a uniform cubic (three control points widened to
// four by doubling the middle one).
void ConvertSpline(const dwg::Record& e) {
    const std::vector<Pt3D> fit = PointList(e, 11);
    std::vector<Pt3D> control = PointList(e, 10);
    int32_t status = 0;
    EntData* spline = nullptr;
    if (fit.size() >= 2) {
        // End tangents are used when the record gives both of them. If that attempt makes no
        // curve, `spline` is still null and the plain fit below takes over.
        if (e.Find(12) != nullptr && e.Find(13) != nullptr) {
            const Pt3D start = PointOf(e, 12), end = PointOf(e, 13);
            entapi_CreateSplineTangents(&status, fit.data(), static_cast<int32_t>(fit.size()), &start, &end,
                                        &spline);
        }
        if (spline == nullptr)
            entapi_CreateBSpline(&status, 1, fit.data(), static_cast<int32_t>(fit.size()), &spline);
    } else if (control.size() > 2) {
        const int64_t degree = e.Int(71, 3);
        const std::vector<double> knots = NumberList(e, 40);
        const std::vector<double> weights = NumberList(e, 41);
        const bool rational = (e.Int(70) & 4) != 0 || !weights.empty();
        // The drawing's own definition is used when its parts fit together: a clamped cubic on 4
        // control points needs 4 + 3 + 1 = 8 knots, in rising order. A rational spline needs one
        // weight per control point, and weights must be above zero. When one test fails, the
        // control points alone are used for the uniform cubic below.
        const bool consistent = degree >= 1 && degree < static_cast<int64_t>(control.size()) &&
                                knots.size() == control.size() + static_cast<size_t>(degree) + 1 &&
                                std::is_sorted(knots.begin(), knots.end()) &&
                                (!rational || weights.size() == control.size()) &&
                                std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; });
        if (consistent) {
            // The curve stays owned by the unique_ptr until Update has run, so an exception there
            // does not leak it. After release it belongs to whatever DXFIN_FinishEntity delivers
            // it to.
            auto made = std::make_unique<BSplClass>(static_cast<int>(degree), control,
                                                    rational ? &weights : nullptr, knots);
            made->Update();
            spline = made.release();
        } else {
            // Control points A, B, C become A, B, B, C, enough for a cubic. Inserting an element
            // of the same vector is allowed: std::vector::insert must cope with a value that
            // refers into itself.
            if (control.size() == 3)
                control.insert(control.begin() + 1, control[1]);
            entapi_CreateBSpline(&status, 0, control.data(), static_cast<int32_t>(control.size()), &spline);
        }
    }
    DXFIN_FinishEntity(spline, e, false, true);
}

// TRACE and SOLID: their third and fourth corners swapped so that the
// outline does not cross itself; a SOLID is filled in its own colour.
void ConvertQuad(const dwg::Record& e, bool solid) {
    // The corners are taken in the order 10, 11, 13, 12, because the drawing stores them in a
    // zigzag. Corners (0,0), (1,0), (0,1), (1,1) as stored become (0,0), (1,0), (1,1), (0,1), a
    // proper square.
    const Pt3D corners[4] = {PointOf(e, 10), PointOf(e, 11), PointOf(e, 13), PointOf(e, 12)};
    int32_t status = 0;
    EntData* polygon = nullptr;
    entapi_CreatePolygon(&status, corners, 4, &polygon);
    DXFIN_FinishEntity(polygon, e, false, true);
    // The fill is copied from the pen after DXFIN_FinishEntity, as that is where the entity's
    // colour is set. A failed polygon is null, and the cast then gives null as well.
    if (solid)
        if (auto* poly = dynamic_cast<PolyClass*>(polygon))
            poly->Block().fillColor = poly->Pen().GetColor();
}

// RAY and XLINE: long construction lines, none inside a block.
void ConvertInfiniteLine(const dwg::Record& e, bool ray) {
    DxfReadContext& c = Ctx();
    if (c.currentDefinition != nullptr)
        return;
    // The width starts at 0, so if the service leaves it alone the least length of 5000 is used.
    double width = 0.0;
    app_Services().CurrentViewWidth(&width);
    const double length = std::max(width, kLeastConstructionLength);
    const Pt3D base = PointOf(e, 10);
    const Pt3D direction = PointOf(e, 11);
    Pt3D unit = direction;
    if (!unit.Normalize())
        return;
    // With a length of 5000 an XLINE reaches 10000 before its base point and 10000 past base plus
    // direction. A RAY starts at the base point itself and reaches 20000 past base plus direction,
    // so both come out equally long.
    const double before = ray ? 0.0 : 2.0 * length;
    const double after = ray ? 4.0 * length : 2.0 * length;
    const Pt3D from(base.x - before * unit.x, base.y - before * unit.y, base.z - before * unit.z);
    const Pt3D to(base.x + direction.x + after * unit.x, base.y + direction.y + after * unit.y,
                  base.z + direction.z + after * unit.z);
    auto line = std::make_unique<LineClass>(&from, &to);
    line->MakeConstruction();
    line->Update();
    EntData* made = line.release();
    // Construction lines do not pass through DXFIN_FinishEntity, so the walker hand-over and the
    // scaling have to be done here. The colour, layer and line type of the record are not applied.
    if (c.forWalker) {
        AddExtra(made, true);
        return;
    }
    DXFIN_ScaleToInches(made);
    AppendPending(made);
}

// ---- blocks and inserts ----

// Whether block `from` reaches block `to` through its inserts.
bool Inserts(const std::string& from, const std::string& to, std::set<std::string>& seen) {
    // Tested before the table is consulted, so a block inserted directly into itself is found even
    // when no inserts were noted for it.
    if (from == to)
        return true;
    // A block already visited ends the search on this path. Without this, two other blocks that
    // insert each other would make the recursion endless. The caller passes an empty set for a new
    // question.
    if (!seen.insert(from).second)
        return false;
    const auto found = Ctx().blockInserts.find(from);
    if (found == Ctx().blockInserts.end())
        return false;
    for (const std::string& next : found->second)
        if (Inserts(next, to, seen))
            return true;
    return false;
}

// The symbol definition of a block for the walker: the first definition of
// the walker's list with that name. The list is read on from where the last
// search stopped, every definition met kept by name, so that it is read once.
EntData* WalkerDefinition(const std::string& name) {
    DxfReadContext& c = Ctx();
    if (const auto found = c.definitions.find(name); found != c.definitions.end())
        return found->second;
    if (c.walkerList == nullptr)
        return nullptr;
    // Resuming after `walkerScanned` relies on that element still being in the list. When an
    // earlier search ran to the end, Next() picks up the definitions appended since then.
    EntListElement* e = c.walkerScanned != nullptr ? c.walkerScanned->Next() : c.walkerList->GetHead();
    for (; e != nullptr; e = e->Next()) {
        // Recorded before the tests below, so that skipped entities are not looked at again by the
        // next search either.
        c.walkerScanned = e;
        EntData* candidate = e->GetEntity();
        if (candidate == nullptr || candidate->Type() != ENT_SYMBOL || candidate->IsSubType() != 1 ||
            candidate->Name() == nullptr)
            continue;
        // emplace leaves an existing entry alone, so the first definition of a name wins over
        // later ones.
        c.definitions.emplace(candidate->Name(), candidate);
        if (name == candidate->Name())
            return candidate;
    }
    return nullptr;
}

// The scale's signs composed: two flipped axes of the plane are a half turn,
// an odd number of flips one mirror. `mirror` receives 0 (none), 1 (x), 2 (y)
// or 3 (z); the scale comes back positive, zero components as 1.
void ComposeMirror(Pt3D* scale, double* angle, int* mirror) {
    double* parts[3] = {&scale->x, &scale->y, &scale->z};
    bool flipped[3];
    for (int k = 0; k < 3; ++k) {
        // A zero scale would flatten the symbol along that axis, so it is read as 1. This comes
        // before the sign test, so a negative zero also counts as not flipped.
        if (*parts[k] == 0.0)
            *parts[k] = 1.0;
        flipped[k] = *parts[k] < 0.0;
        *parts[k] = std::fabs(*parts[k]);
    }
    *mirror = 0;
    // Flipping both x and y equals a half turn about z. A scale of (-2, -2, 1) at angle 0 comes
    // back as (2, 2, 1) at angle pi with no mirror, while (-2, 2, 1) keeps its angle and reports
    // mirror 1.
    if (flipped[0] && flipped[1]) {
        *angle += kPi;
        if (flipped[2])
            *mirror = 3;
    } else if (flipped[0]) {
        *mirror = 1;
    } else if (flipped[1]) {
        *mirror = 2;
    } else if (flipped[2]) {
        *mirror = 3;
    }
}

// Places a block as one symbol instance, or as a grid of them when the record gives rows and
// columns. The name is resolved first, then inserts that would contain themselves are refused,
// then the signs of the scale are sorted out, and last the instances are made and finished one by
// one.
void ConvertInsert(const dwg::Record& e) {
    DxfReadContext& c = Ctx();
    const std::string block = e.Text(2);
    std::string name;
    if (c.forWalker) {
        name = block;
    } else {
        // In a part reading the symbol may bear another name than its drawing block, so it is
        // translated here. A block without a definition has no entry and its insert is dropped.
        const auto found = c.blockNames.find(block);
        if (found == c.blockNames.end())
            return;
        name = found->second;
    }
    if (c.currentDefinition != nullptr) {
        std::set<std::string> seen;
        // Both names are the drawing's block names, as `blockInserts` is keyed by them; the
        // symbol's given name would not be found there. While block A is being filled, an insert
        // of B is refused if B inserts A, directly or through further blocks.
        if (Inserts(block, c.currentBlock, seen)) {
            ++c.counters.selfInserts;
            return;
        }
    }
    EntData* definition = c.forWalker ? WalkerDefinition(name) : c.definitions[name];
    // The definition alone is searched, not the whole pending list.
    kelList only;
    if (definition != nullptr)
        only.Add(definition);

    Pt3D scale(e.Real(41, 1.0), e.Real(42, 1.0), e.Real(43, 1.0));
    double angle = e.Real(50) * kRadiansPerDegree;
    int mirror = 0;
    ComposeMirror(&scale, &angle, &mirror);
    // The magnitude comes back from ComposeMirror positive, and the one mirrored axis gets its
    // sign back here, because the insertion call takes the mirror as a negative scale.
    Pt3D signedScale = scale;
    if (mirror == 1)
        signedScale.x = -scale.x;
    else if (mirror == 2)
        signedScale.y = -scale.y;
    else if (mirror == 3)
        signedScale.z = -scale.z;

    // A missing, zero or negative count is read as 1, so a plain INSERT runs through the loops
    // once.
    const int64_t columns = std::max<int64_t>(1, e.Int(70, 1));
    const int64_t rows = std::max<int64_t>(1, e.Int(71, 1));
    const double columnStep = e.Real(44), rowStep = e.Real(45);
    // Taken from the record again rather than from `angle`, to which ComposeMirror may have added
    // a half turn. That half turn belongs to the symbol; added to the grid, it would send the rows
    // and columns the opposite way.
    const double rotation = e.Real(50) * kRadiansPerDegree;
    const Pt3D base = PointOf(e, 10);
    int64_t made = 0;
    // `made` counts grid places, whether or not an instance came of them, so the limit holds even
    // when insertions fail. A grid of 100 rows and 200 columns stops after 50 rows.
    for (int64_t r = 0; r < rows && made < kMostGridInstances; ++r) {
        for (int64_t col = 0; col < columns && made < kMostGridInstances; ++col, ++made) {
            const double dx = static_cast<double>(col) * columnStep, dy = static_cast<double>(r) * rowStep;
            // The grid offset is turned by the insert's rotation. At 90 degrees with a column step
            // of 10, the second column lies at (0, 10) from the base point, not at (10, 0).
            const Pt3D at(base.x + dx * std::cos(rotation) - dy * std::sin(rotation),
                          base.y + dx * std::sin(rotation) + dy * std::cos(rotation), base.z);
            int32_t status = 0;
            EntData* instance = nullptr;
            entapi_InsertSymbol(&status, name.c_str(), &at, &signedScale, angle, &instance, &only);
            if (instance != nullptr)
                DXFIN_FinishEntity(instance, e, false, true);
        }
    }
}

// ---- polylines ----

bool AddSegment(const dwg::Record& source, float weight, const Pt3D& a, const Pt3D& b, bool standAlone,
                EntData** made) {
    int32_t status = 0;
    EntData* line = nullptr;
    entapi_CreateLine(&status, &a, &b, &line);
    // The result says whether a line was made. On failure `*made` keeps the caller's value, which
    // ConvertLwPolyline presets to null to recognise this case.
    if (line == nullptr)
        return false;
    entapi_SetWeight(&status, line, weight);
    if (made != nullptr)
        *made = line;
    DXFIN_FinishEntity(line, source, standAlone, true);
    return true;
}

// The arc of a bulge (the tangent of a quarter of its angle) from a to b, in
// the polyline's plane; false when the points lie on one line or the bulge
// is too large for an arc.
bool AddBulgeArc(const dwg::Record& source, float weight, double bulge, const Pt3D& a, const Pt3D& b,
                 bool standAlone, EntData** made) {
    if (!std::isfinite(bulge) || std::fabs(bulge) > kLargestBulge) {
        ++Ctx().counters.badBulges;
        return false;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    // A point of the arc halfway between its ends: the chord's middle moved sideways by bulge
    // times half the chord. From (0, 0) to (2, 0) with bulge 0.5 it is (1, -0.5), to the right of
    // the chord for a positive bulge.
    const Pt3D middle((a.x + b.x) / 2 + bulge / 2 * dy, (a.y + b.y) / 2 - bulge / 2 * dx, (a.z + b.z) / 2);
    // Coinciding end points and a bulge of 0 stop here, before the division by the bulge below.
    if (Pt3D_Collinear(a, middle, b))
        return false;
    // The centre follows from the same values: for (0, 0) to (2, 0) with bulge 0.5, w is (2 - 0.5)
    // / 2 = 0.75 and the centre (1, 0.75). Its distance to both ends and to the halfway point (1,
    // -0.5) is 1.25.
    const double w = (1.0 / bulge - bulge) / 2.0;
    const Pt3D centre((a.x + b.x - dy * w) / 2.0, (a.y + b.y + dx * w) / 2.0, a.z);
    // A positive bulge runs counter-clockwise from a to b. For a negative one the normal is turned
    // over, so the same start and end describe the clockwise arc.
    const Pt3D normal(0, 0, bulge < 0 ? -1.0 : 1.0);
    int32_t status = 0;
    EntData* arc = nullptr;
    entapi_CreateArc(&status, CIRCLE_ARC_ANGLES, &centre, &a, &b, &normal, 0.0, &arc);
    if (arc == nullptr)
        return false;
    entapi_SetWeight(&status, arc, weight);
    if (made != nullptr)
        *made = arc;
    DXFIN_FinishEntity(arc, source, standAlone, true);
    return true;
}

void AddPolylineSegment(const dwg::Record& source, float weight, double bulge, const Pt3D& a, const Pt3D& b,
                        bool standAlone, EntData** made) {
    // When no arc can be made, the segment is drawn straight instead of being left out, so that
    // the outline keeps its connection between the two vertices.
    if (std::fabs(bulge) <= kStraightBulge || !AddBulgeArc(source, weight, bulge, a, b, standAlone, made))
        AddSegment(source, weight, a, b, standAlone, made);
}

void PolylineStart(const dwg::Record& e) {
    DxfPolylineState& p = Ctx().polyline;
    // A polyline that met no SEQEND may still hold a polyface mesh. It has not been delivered to
    // anyone yet, so it is deleted here before the state is overwritten.
    if (p.faceMesh != nullptr)
        delete p.faceMesh;
    p = DxfPolylineState();
    p.open = true;
    // The head is kept by address, not copied. Its record must stay in place until PolylineEnd,
    // which takes the attributes of the finished shapes from it.
    p.head = &e;
    p.flags = e.Int(70);
    p.smoothType = e.Int(75);
    p.meshM = e.Int(71);
    p.meshN = e.Int(72);
    p.elevation = e.Real(30);
    // The bits are spline-fit (4), 3D (8), polygon mesh (16) and polyface (64). With none of them
    // set, segments are made as the vertices arrive; otherwise the vertices are collected and
    // turned into a shape later.
    p.listed = (p.flags & (4 | 8 | 16 | 64)) != 0;
    const double startWidth = e.Real(40), endWidth = e.Real(41);
    // Equal, non-zero start and end widths become a negative weight, so a width of 0.5 gives -0.5.
    // Unequal widths and zero give the plain weight of 1.
    p.weight = startWidth != 0.0 && startWidth == endWidth ? static_cast<float>(-startWidth) : 1.0f;
}

void PolyfaceRecord(const dwg::Record& e) {
    DxfPolylineState& p = Ctx().polyline;
    std::vector<Pt3D> corners;
    for (int code = 71; code <= 74; ++code) {
        const dwg::Group* index = e.Find(code);
        if (index == nullptr)
            break;
        // The indices count from 1, and a minus sign marks the edge after the corner as hidden.
        // The sign is dropped, so -3 means the third vertex, at position 2. An index past the
        // vertices collected so far leaves out the whole face, so positions have to come before
        // the faces that use them.
        const int64_t i = std::llabs(static_cast<int64_t>(index->number)) - 1;
        if (i < 0 || i >= static_cast<int64_t>(p.vertices.size()))
            return;
        corners.push_back(p.vertices[static_cast<size_t>(i)]);
    }
    if (corners.empty())
        return;
    // The face calls take four corners, so shorter faces repeat some: two corners A, B become A,
    // B, B, A, and a triangle A, B, C becomes A, B, C, A.
    if (corners.size() == 1)
        corners = {corners[0], corners[0], corners[0], corners[0]};
    else if (corners.size() == 2)
        corners = {corners[0], corners[1], corners[1], corners[0]};
    else if (corners.size() == 3)
        corners.push_back(corners[0]);
    // The first face creates the mesh and later faces of the polyline are added to it, so a
    // polyface ends up as one entity. It stays in the polyline's state until PolylineEnd finishes
    // it.
    if (p.faceMesh == nullptr) {
        int32_t status = 0;
        EntData* mesh = nullptr;
        entapi_CreateFace(&status, &corners[0], &corners[1], &corners[2], &corners[3], &mesh);
        p.faceMesh = dynamic_cast<MeshClass*>(mesh);
        // An entity that is not a mesh cannot take further faces and is held by nothing else, so
        // it is deleted at once.
        if (p.faceMesh == nullptr)
            delete mesh;
        return;
    }
    p.faceMesh->AddTriOrQuad(corners[0], corners[1], corners[2], corners[3]);
}

void PolylineVertex(const dwg::Record& e) {
    DxfPolylineState& p = Ctx().polyline;
    const int64_t flags = e.Int(70);
    // Noted before a vertex can be skipped below, since PolylineEnd uses the flags of the last
    // VERTEX record to choose how it closes and draws the shape.
    p.lastVertexFlags = flags;
    Pt3D at = PointOf(e, 10);
    if (!p.listed) {
        // A plain polyline lies at its elevation; its vertices give x and y.
        at.z = p.elevation;
        if (p.firstVertex) {
            p.first = at;
            p.firstVertex = false;
        } else {
            // A bulge belongs to the segment that starts at its vertex, so the previous vertex's
            // bulge is used here. The last vertex's bulge stays unused unless the polyline is
            // closed.
            AddPolylineSegment(*p.head, p.weight, p.previousBulge, p.previous, at, false, nullptr);
        }
        p.previous = at;
        p.previousBulge = e.Real(42);
        return;
    }
    // Flag 16 marks a control point of the spline's frame. The curve runs through the fitted
    // vertices, so the frame is not collected.
    if ((flags & 16) != 0)
        return;
    // Accepted positions are spline vertices (8), 3D polyline vertices (32), mesh vertices (64)
    // and records with flags 0 or 4. A polyface position carries 64 and 128 together, 192, and so
    // is taken here.
    if ((flags & (8 | 32 | 64)) != 0 || flags == 0 || flags == 4) {
        if (p.vertices.empty())
            p.first = at;
        p.vertices.push_back(at);
        p.previous = at;
        return;
    }
    // Exactly 128, without 64, is a polyface's face record: it holds vertex indices instead of a
    // position.
    if (flags == 128)
        PolyfaceRecord(e);
}

void MakeLineOrSpline(const std::vector<Pt3D>& points, bool asLine) {
    DxfPolylineState& p = Ctx().polyline;
    int32_t status = 0;
    EntData* made = nullptr;
    if (asLine)
        entapi_CreateLineArray(&status, points.data(), static_cast<int32_t>(points.size()), &made);
    else
        entapi_CreateBSpline(&status, 1, points.data(), static_cast<int32_t>(points.size()), &made);
    if (made != nullptr)
        entapi_SetWeight(&status, made, p.weight);
    DXFIN_FinishEntity(made, *p.head, false, true);
}

void PolylineEnd() {
    DxfReadContext& c = Ctx();
    DxfPolylineState& p = c.polyline;
    const bool closed = (p.flags & 1) != 0;
    const bool splineFit = (p.flags & 4) != 0;
    const bool threeD = (p.flags & 8) != 0;
    const bool polygonMesh = (p.flags & 16) != 0;
    std::vector<Pt3D>& v = p.vertices;
    if (closed) {
        if (splineFit && !v.empty()) {
            v.push_back(p.first);
        } else if (polygonMesh) {
            const auto n = static_cast<size_t>(std::max<int64_t>(0, p.meshN));
            if (n <= v.size())
                v.insert(v.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
        } else if ((p.lastVertexFlags & (8 | 32 | 64)) == 0 && !p.firstVertex && !p.listed) {
            // The closing segment of a plain polyline, from the last vertex back to the first with
            // the last vertex's bulge. The other segments were made as their vertices came in.
            AddPolylineSegment(*p.head, p.weight, p.previousBulge, p.previous, p.first, false, nullptr);
        } else if (!v.empty() && (p.flags & 64) == 0) {
            // A closed 3D polyline is closed by repeating its first point. A polyface is left out,
            // as its vertices are a table for the face indices and not a path.
            v.push_back(p.first);
        }
    }
    // Works on a copy, because Pt3D_RemoveDuplicates changes the array in place and reports the
    // new count. The vector is then cut to that count.
    auto deduplicated = [&v] {
        std::vector<Pt3D> points = v;
        int count = static_cast<int>(points.size());
        Pt3D_RemoveDuplicates(points.data(), count, &count);
        points.resize(static_cast<size_t>(std::max(0, count)));
        return points;
    };
    const int64_t type = p.smoothType;
    if (type == 0 && polygonMesh) {
        if (p.meshM * p.meshN != static_cast<int64_t>(v.size())) {
            ++c.counters.verticesCut;
        } else {
            int32_t status = 0;
            EntData* mesh = nullptr;
            entapi_CreatePolygonMesh(&status, v.data(), static_cast<int32_t>(v.size()),
                                     static_cast<int32_t>(p.meshM), static_cast<int32_t>(p.meshN),
                                     (p.flags & 1) != 0 ? 1 : 0, (p.flags & 32) != 0 ? 1 : 0, &mesh);
            DXFIN_FinishEntity(mesh, *p.head, false, true);
        }
    } else if (type == 0 && threeD && !v.empty()) {
        MakeLineOrSpline(v, true);
    } else if ((type == 0 || type == 5 || type == 6 || type == 8) && splineFit && !polygonMesh) {
        const std::vector<Pt3D> points = deduplicated();
        // Fewer than two distinct points draw nothing. Two points, or a last vertex without flags,
        // give straight lines; otherwise a spline is put through the points.
        if (points.size() >= 2)
            MakeLineOrSpline(points, p.lastVertexFlags == 0 || points.size() == 2);
    }
    if (p.faceMesh != nullptr) {
        EntData* mesh = p.faceMesh;
        // The mesh is about to be delivered, so the state gives up its pointer first;
        // PolylineStart deletes a mesh it finds there.
        p.faceMesh = nullptr;
        DXFIN_FinishEntity(mesh, *p.head, false, true);
        mesh->Update();
    }
    // Clears `open` along with the rest, so that a stray VERTEX or SEQEND after this is ignored by
    // DXFIN_ConvertEntity.
    p = DxfPolylineState();
}

// A lightweight polyline: one line for two vertices, else its segments in a
// group. Vertices beyond those the record holds are not looked for.
void ConvertLwPolyline(const dwg::Record& e) {
    DxfReadContext& c = Ctx();
    struct Vertex {
        Pt3D at;
        double bulge = 0.0;
    };
    const double elevation = e.Real(38);
    std::vector<Vertex> vertices;
    // The groups are read in their stored order, as the codes repeat for each vertex. A 10 starts
    // a vertex, and a following 20 or 42 completes it: 10=1, 20=2, 42=0.5, 10=3, 20=2 gives (1, 2)
    // with bulge 0.5 and (3, 2) with bulge 0. A 20 or 42 before the first 10 is ignored.
    for (const dwg::Group& g : e.groups) {
        if (g.code == 10)
            vertices.push_back({Pt3D(g.number, 0.0, elevation), 0.0});
        else if (!vertices.empty() && g.code == 20)
            vertices.back().at.y = g.number;
        else if (!vertices.empty() && g.code == 42)
            vertices.back().bulge = g.number;
    }
    // A record that announces more vertices than it holds is counted, and the ones present are
    // still drawn. Without group 90 the default equals the number found, so nothing is counted.
    if (e.Int(90, static_cast<int64_t>(vertices.size())) > static_cast<int64_t>(vertices.size()))
        ++c.counters.verticesCut;
    if (vertices.size() < 2)
        return;
    const bool grouped = vertices.size() > 2;
    const float weight = e.Find(43) != nullptr ? static_cast<float>(e.Real(43)) : 1.0f;
    int32_t status = 0;
    EntData* group = nullptr;
    if (grouped)
        entapi_CreateGroup(&status, "", &group);
    Color8 lastColor;
    // Makes one segment and, when there is a group, puts it in. Members are passed as stand-alone,
    // so they reach the block through the group. The colour is read after the segment is finished,
    // when its pen is set, and the last one is given to the group.
    auto segment = [&](const Vertex& a, const Pt3D& b) {
        EntData* made = nullptr;
        AddPolylineSegment(e, weight, a.bulge, a.at, b, group != nullptr, &made);
        if (made == nullptr || group == nullptr)
            return;
        lastColor = made->Pen().GetColor();
        entapi_AddToGroup(&status, made, group);
    };
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        segment(vertices[i], vertices[i + 1].at);
    // A closed polyline gets one more segment, from the last vertex to the first, curved by the
    // last vertex's bulge.
    if ((e.Int(70) & 1) != 0)
        segment(vertices.back(), vertices.front().at);
    // Without a group the single line, or the two segments of a closed pair, were already
    // delivered by DXFIN_FinishEntity.
    if (group == nullptr)
        return;
    if (c.createLayers && !c.forWalker) {
        const std::string layer = c.currentLayer.empty() ? e.Layer() : c.currentLayer;
        entapi_SetLayerByName(&status, group, layer.c_str(), 1);
    }
    entapi_SetColor(&status, group, lastColor);
    group->Update();
    if (c.forWalker) {
        // The segments were passed on earlier as group members and went to the extras, so the
        // group is the entity handed back for this record.
        AddExtra(group, true);
        return;
    }
    AppendPending(group);
    DXFIN_AddToBlock(group);
}

// ---- 3D faces ----

void Convert3DFace(const dwg::Record& e, bool previousWasFace) {
    DxfReadContext& c = Ctx();
    Pt3D corners[4] = {PointOf(e, 10), PointOf(e, 11), PointOf(e, 12), PointOf(e, 13)};
    const Color8 color = EntityColor(e);
    // Consecutive faces of one layer and colour are gathered into a single mesh. For the walker
    // this is off, since a face added to an earlier mesh would leave its call with no entity to
    // hand back.
    const bool merges = !c.forWalker && previousWasFace && c.faceMesh != nullptr &&
                        c.faceLayer == e.Layer() && c.faceColor == color;
    if (merges) {
        // The mesh was scaled to inches when its first face was finished, so later corners must be
        // scaled before they join it. With a factor of 12, corner (1, 0, 0) is added as (12, 0,
        // 0).
        for (Pt3D& p : corners)
            p = Pt3D(p.x * c.unitFactor, p.y * c.unitFactor, p.z * c.unitFactor);
        c.faceMesh->AddTriOrQuad(corners[0], corners[1], corners[2], corners[3]);
        return;
    }
    // A face that does not merge ends the mesh before it. Its Update is put off until now, or
    // until DXFIN_FinishPendingShapes, so it runs once for the gathered faces.
    if (c.faceMesh != nullptr) {
        c.faceMesh->Update();
        c.faceMesh = nullptr;
    }
    int32_t status = 0;
    EntData* mesh = nullptr;
    entapi_CreateFace(&status, &corners[0], &corners[1], &corners[2], &corners[3], &mesh);
    if (mesh == nullptr)
        return;
    // A borrowed pointer for the faces that may follow; the mesh itself is delivered by
    // DXFIN_FinishEntity below. The layer and colour are kept for the comparison with the next
    // face.
    c.faceMesh = dynamic_cast<MeshClass*>(mesh);
    c.faceLayer = e.Layer();
    c.faceColor = color;
    DXFIN_FinishEntity(mesh, e, false, true);
}

}  // namespace

// A polyline whose SEQEND is missing is finished here as if it had come. The database records must
// still be in place, because the polyline refers to its head record.
void DXFIN_FinishPendingShapes() {
    DxfReadContext& c = Ctx();
    if (c.polyline.open)
        PolylineEnd();
    if (c.faceMesh != nullptr) {
        c.faceMesh->Update();
        c.faceMesh = nullptr;
    }
}

// Fills the table that the self-insert check in ConvertInsert searches. It has to be complete
// before the content is converted: a block may insert one that stands later in the drawing, and a
// loop through it would otherwise go unnoticed.
void DXFIN_NoteBlockInserts() {
    DxfReadContext& c = Ctx();
    for (const dwg::Block& block : c.database->blocks)
        for (const dwg::Record& entity : block.entities)
            if (entity.type == "INSERT")
                c.blockInserts[block.Name()].insert(entity.Text(2));
}

// Maps a type name to its counter and dispatch number. The table is built on the first call, and
// names must match exactly, including case.
int DXFIN_KindOf(const std::string& type) {
    static const std::map<std::string, int> kKinds = {{"LINE", DXFK_LINE},
                                                      {"POINT", DXFK_POINT},
                                                      {"CIRCLE", DXFK_CIRCLE},
                                                      {"SHAPE", DXFK_SHAPE},
                                                      {"ELLIPSE", DXFK_ELLIPSE},
                                                      {"SPLINE", DXFK_SPLINE},
                                                      {"TEXT", DXFK_TEXT},
                                                      {"ARC", DXFK_ARC},
                                                      {"TRACE", DXFK_TRACE},
                                                      {"REGION", DXFK_REGION},
                                                      {"SOLID", DXFK_SOLID},
                                                      {"BLOCK", DXFK_BLOCK},
                                                      {"ENDBLK", DXFK_ENDBLK},
                                                      {"INSERT", DXFK_INSERT},
                                                      {"ATTDEF", DXFK_ATTDEF},
                                                      {"ATTRIB", DXFK_ATTRIB},
                                                      {"SEQEND", DXFK_SEQEND},
                                                      {"POLYLINE", DXFK_POLYLINE},
                                                      {"VERTEX", DXFK_VERTEX},
                                                      {"3DLINE", DXFK_3DLINE},
                                                      {"3DFACE", DXFK_3DFACE},
                                                      {"DIMENSION", DXFK_DIMENSION},
                                                      {"VIEWPORT", DXFK_VIEWPORT},
                                                      {"3DSOLID", DXFK_3DSOLID},
                                                      {"RAY", DXFK_RAY},
                                                      {"XLINE", DXFK_XLINE},
                                                      {"MTEXT", DXFK_MTEXT},
                                                      {"LEADER", DXFK_LEADER},
                                                      {"TOLERANCE", DXFK_TOLERANCE},
                                                      {"MLINE", DXFK_MLINE},
                                                      {"BODY", DXFK_BODY},
                                                      {"LWPOLYLINE", DXFK_LWPOLYLINE},
                                                      {"IMAGE", DXFK_IMAGE},
                                                      {"HATCH", DXFK_HATCH},
                                                      {"OLE2FRAME", DXFK_OLE2FRAME}};
    if (const auto found = kKinds.find(type); found != kKinds.end())
        return found->second;
    // Any other type is one of the drawing's own classes (WIPEOUT, proxy
    // entities, ...), except the fixed kinds the table leaves out.
    static const std::set<std::string> kOtherFixedKinds = {"OLEFRAME"};
    return kOtherFixedKinds.count(type) != 0 ? DXFK_OTHER : DXFK_OTHER_CLASS;
}

namespace {

// The VERTEX records after a classic polyline's head in the drawing read.
std::vector<const dwg::Record*> VerticesOf(const dwg::Record& head) {
    // Finds the vertices by position: the head has to be an element of one of the database's own
    // lists, as the records are read on from its address. A copy of the record would be found in
    // no list and give an empty result.
    std::vector<const dwg::Record*> vertices;
    const dwg::Database* database = Ctx().database;
    if (database == nullptr)
        return vertices;
    // std::less orders pointers into different arrays reliably, which the built-in < does not
    // promise. The head is compared with lists it may not belong to.
    std::less<const dwg::Record*> before;
    auto within = [&](const std::vector<dwg::Record>& list) {
        if (list.empty() || before(&head, list.data()) || !before(&head, list.data() + list.size()))
            return false;
        // Stops at the first record of another type, normally the SEQEND, or at the end of the
        // list.
        for (const dwg::Record* r = &head + 1; r != list.data() + list.size() && r->type == "VERTEX"; ++r)
            vertices.push_back(r);
        return true;
    };
    if (!within(database->entities))
        for (const dwg::Block& block : database->blocks)
            if (within(block.entities))
                break;
    return vertices;
}

}  // namespace

void DXFIN_ConvertEntity(const dwg::Record& e) {
    DxfReadContext& c = Ctx();
    // Group 60 set to 1 marks an invisible entity. It is skipped before it is counted, and for a
    // POLYLINE no state is opened, so its vertices are skipped too.
    if (e.Int(60) == 1)
        return;
    const int kind = DXFIN_KindOf(e.type);
    // Counted on arrival, before it is known whether the conversion succeeds.
    // DXFIN_ConvertModelerBody takes its count back once a body is made.
    ++c.counters[kind];
    // The vertices and end of a polyline left out go with it.
    if ((kind == DXFK_VERTEX || kind == DXFK_SEQEND) && !c.polyline.open) {
        c.previousKind = kind;
        return;
    }
    // A number the document reader would refuse never reaches the model: the
    // record is left out and named, a classic polyline whole when its head or
    // any of its vertices holds one.
    bool beyond = DWGIN_BeyondModelRange(e);
    // The vertices are checked ahead, while the polyline is still unopened, because segments of a
    // plain polyline are delivered as they are read and could not be withdrawn when a later vertex
    // fails.
    if (kind == DXFK_POLYLINE)
        for (const dwg::Record* vertex : VerticesOf(e))
            beyond = beyond || DWGIN_BeyondModelRange(*vertex);
    // For a polyline head this returns before PolylineStart, so the VERTEX and SEQEND records that
    // follow are passed over by the test above.
    if (beyond) {
        ++c.counters.beyondRange;
        DWGIN_Skip(e, DWGIN_STR_BEYOND_RANGE, "a coordinate lies beyond the model's range");
        c.previousKind = kind;
        return;
    }
    switch (kind) {
        case DXFK_LINE:
        case DXFK_3DLINE:
            ConvertLine(e);
            break;
        case DXFK_POINT:
            ConvertPoint(e);
            break;
        case DXFK_CIRCLE:
            ConvertCircleOrArc(e, false);
            break;
        case DXFK_ARC:
            ConvertCircleOrArc(e, true);
            break;
        case DXFK_ELLIPSE:
            ConvertEllipse(e);
            break;
        case DXFK_SPLINE:
            ConvertSpline(e);
            break;
        case DXFK_TRACE:
            ConvertQuad(e, false);
            break;
        case DXFK_SOLID:
            ConvertQuad(e, true);
            break;
        case DXFK_INSERT:
            ConvertInsert(e);
            break;
        case DXFK_POLYLINE:
            PolylineStart(e);
            break;
        case DXFK_VERTEX:
            if (c.polyline.open)
                PolylineVertex(e);
            break;
        case DXFK_SEQEND:
            if (c.polyline.open)
                PolylineEnd();
            break;
        case DXFK_3DFACE:
            // `previousKind` still describes the record before this one, as it is updated at the
            // end of the function. Another kind of entity in between therefore starts a new mesh.
            Convert3DFace(e, c.previousKind == DXFK_3DFACE);
            break;
        case DXFK_RAY:
            ConvertInfiniteLine(e, true);
            break;
        case DXFK_XLINE:
            ConvertInfiniteLine(e, false);
            break;
        case DXFK_LWPOLYLINE:
            ConvertLwPolyline(e);
            break;
        case DXFK_TEXT:
            DXFIN_ConvertText(e);
            break;
        case DXFK_ATTDEF:
            DXFIN_ConvertAttDef(e);
            break;
        case DXFK_ATTRIB:
            DXFIN_ConvertAttrib(e);
            break;
        case DXFK_MTEXT:
            DXFIN_ConvertMText(e);
            break;
        case DXFK_DIMENSION:
            DXFIN_ConvertDimension(e);
            break;
        case DXFK_REGION:
        case DXFK_3DSOLID:
        case DXFK_BODY:
            DXFIN_ConvertModelerBody(e);
            break;
        // Kinds without a conversion here, such as HATCH or LEADER, leave no entity, but they have
        // been counted above.
        default:
            break;
    }
    c.previousKind = kind;
}
