// The legacy import's making half: the file is read whole first
// (Legacy_ReadBuffer); only a file read without damage reaches the model,
// through the importer functions and one commit.
#include "modeling/files/legacy/legacy_import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/legacy/legacy_texts.h"
#include "modeling/files/legacy/legacy_volumes.h"
#include "modeling/math/matrix3d.h"

namespace {

constexpr size_t kMaxNameLength = 100;
// The most refused objects a message names one by one.
constexpr size_t kMaxNamed = 12;

std::vector<uint8_t> ReadFile(const std::string& path, bool* ok) {
    std::vector<uint8_t> bytes;
    *ok = false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    *ok = std::ferror(file) == 0;
    std::fclose(file);
    return bytes;
}

// The message for a refused file: the reason's text and the file's path.
std::string RefusalText(const std::string& reason, const std::string& path) {
    uint32_t id = LEGACY_TEXT_DAMAGED;
    const char* fallback = "The file is damaged and was not imported:";
    if (reason == "open") {
        id = LEGACY_TEXT_CANNOT_OPEN;
        fallback = "The file cannot be opened:";
    } else if (reason == "short header" || reason == "magic") {
        id = LEGACY_TEXT_NOT_LEGACY;
        fallback = "The file is not a Trisk 3D file:";
    } else if (reason == "version") {
        id = LEGACY_TEXT_NEWER;
        fallback = "The file was written by a newer version and cannot be read:";
    } else if (reason == "truncated") {
        id = LEGACY_TEXT_TRUNCATED;
        fallback = "File appears to have been truncated:";
    }
    return DOC_Text(id, fallback) + " " + path;
}

EntData* MakeEllipse(const LegacyEntity& e) {
    auto ellipse = std::make_unique<EllipseClass>();
    ellipse->SetSubType(e.subtype);
    ellipse->SetXAxis(e.points[3]);
    ellipse->SetYAxis(e.points[4]);
    ellipse->AssignPts(e.points, e.subtype == ELLIPSE_PARALLELOGRAM ? 3 : 2);
    ellipse->SetStartAngle(0.0);
    ellipse->SetEndAngle(360.0);
    if (ellipse->Update() == 0)
        return nullptr;
    ellipse->SetStartAngle(e.angles[0]);
    ellipse->SetEndAngle(e.angles[1] == e.angles[0] ? e.angles[0] + 360.0 : e.angles[1]);
    if (ellipse->Update() == 0)
        return nullptr;
    return ellipse.release();
}

// A text paragraph: its font and height first, so that its width is known
// for the alignment within the box.
EntData* MakeText(const LegacyEntity& e) {
    int32_t status = 0;
    EntData* made = nullptr;
    entapi_CreateText(&status, &e.points[0], &made);
    auto* text = dynamic_cast<TextClass*>(made);
    if (text == nullptr)
        return made;
    ENT_SetText255(&status, e.name.c_str(), made);
    if (e.font >= 0)
        text->SetFontId(e.font);
    else if (e.defaultFont)
        text->SetFontId(app_Services().font_DefaultIndex());
    if (e.height > 0.0)
        entapi_SetTextHeightD(&status, e.height, made);
    text->Update();
    Pt3D position = e.points[0];
    if (e.align != 0) {
        const double shift = e.boxWidth - text->GetTextWidth();
        position = position + e.points[1] * (e.align == 1 ? shift : shift / 2.0);
    }
    entapi_SetTextPos(&status, &position, made);
    entapi_SetTextStyle(&status, e.textStyle, made);
    entapi_SetTextAngleD(&status, e.angle, made);
    text->Update();
    return made;
}

// The conic a B-spline through the points traces (within a hundredth of
// the points' extent), or nothing.
EntData* MakeConic(CurveClass& through, const std::vector<Pt3D>& points) {
    if (through.Update() == 0 || points.empty())
        return nullptr;
    Pt3D low = points.front(), high = points.front();
    for (const Pt3D& p : points) {
        low = Pt3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Pt3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    ConicClass* conic = nullptr;
    conic_FromCurve(through, 1e-2 * (high - low).Length(), &conic);
    return conic;
}

// A spline: a line of two points, a B-spline through three points, one of
// its control points and knots, or a rational quadratic kernel curve.
EntData* MakeSpline(const LegacyEntity& e) {
    const std::vector<Pt3D>& points = e.controlPoints;
    const int32_t count = static_cast<int32_t>(points.size());
    std::unique_ptr<CurveClass> curve;
    if (e.subtype == 0 && count == 2) {
        EntData* line = nullptr;
        int32_t status = 0;
        entapi_CreateLine(&status, &points[0], &points[1], &line);
        return line;
    }
    if (e.subtype == BSPL_THROUGH_POINTS) {
        curve = std::make_unique<BSplClass>(points.data(), count, BSPL_THROUGH_POINTS);
        if (e.conic)
            return MakeConic(*curve, points);
    } else if (e.subtype == BSPL_CONTROL_POINTS) {
        curve = std::make_unique<BSplClass>(e.order - 1, points, nullptr, e.knots);
    } else if (e.subtype == ACURVE_NURBS) {
        NurbDataClass record;
        record.degree = static_cast<int16_t>(e.order - 1);
        record.rational = 1;
        record.controlPoints = points;
        record.weights = e.weights;
        if (!curve_RecordKnots(record.degree, count, e.knots, &record.knots))
            return nullptr;
        record.paramStart = e.knots.front();
        record.paramEnd = e.knots.back();
        curve = std::make_unique<ACurveClass>(record);
    }
    if (curve == nullptr || curve->Update() == 0)
        return nullptr;
    return curve.release();
}

// A dimension of the description: its points and plane, the style values
// through the setters, then its layout.
EntData* MakeDimension(const LegacyEntity& e) {
    std::unique_ptr<DimenClass> d;
    if (e.arcKind == 'L')
        d = std::make_unique<HVPDim>(DefaultDimStyle, e.subtype);
    else if (e.arcKind == 'R')
        d = std::make_unique<RadialDimen>(DefaultDimStyle, e.subtype);
    else
        d = std::make_unique<AngularDimen>(DefaultDimStyle);
    d->AssignPts(e.controlPoints.data(), static_cast<int32_t>(e.controlPoints.size()));
    if (e.arcKind == 'L' || e.arcKind == 'R')
        d->SetKind(e.subtype);
    d->SetPlane(e.points[0], e.points[1]);
    const LegacyDimensionStyle& s = e.dimension;
    d->SetLowerTolerance(s.lower);
    d->SetUpperTolerance(s.upper);
    d->SetPrecision(s.precision);
    d->SetTolPrecision(s.tolPrecision);
    d->SetArrowType(s.arrowType);
    d->SetArrowHeight(s.arrowHeight, 1);
    d->SetArrowLength(s.arrowLength, 1);
    d->SetDimLeadingZeros(s.zeros & 1);
    d->SetDimTrailingZeros((s.zeros >> 1) & 1);
    d->SetTolLeadingZeros((s.zeros >> 2) & 1);
    d->SetTolTrailingZeros((s.zeros >> 3) & 1);
    if (s.hasFont) {
        d->SetFontHeight(s.fontHeight, 1);
        if (s.fontIndex >= 0)
            d->SetFontIndex(s.fontIndex);
        d->SetFontStyle(s.fontStyle);
    }
    if (!s.prefix.empty())
        d->SetPiece(6, s.prefix.c_str());
    if (!s.suffix.empty())
        d->SetPiece(5, s.suffix.c_str());
    d->SetTextPlacement(s.textPlacement);
    d->SetToleranceMode(s.toleranceMode);
    if (s.extras) {
        d->SetWitnessStart(s.witnessStart);
        d->SetWitnessEnd(s.witnessEnd);
        d->SetExtensionGap(s.extensionGap, 1);
        d->SetExtensionOver(s.extensionOver, 1);
        d->SetDimLineInside(s.lineInside);
    }
    if (auto* linear = dynamic_cast<HVPDim*>(d.get()))
        linear->PlaceDimLine();
    if (d->Update() == 0)
        return nullptr;
    return d.release();
}

EntData* ApplyAttributes(const LegacyEntity& e, EntData* made);

EntData* Make(const LegacyEntity& e, kelList* created) {
    EntData* made = nullptr;
    int32_t status = 0;
    switch (e.shape) {
        case LegacyShape::Point:
            entapi_CreatePoint(&status, &e.points[0], &made);
            break;
        case LegacyShape::Line:
            entapi_CreateLine(&status, &e.points[0], &e.points[1], &made);
            break;
        case LegacyShape::ConstructionLine:
            entapi_CreateXLine(&status, &e.points[0], &e.points[1], &made);
            break;
        case LegacyShape::Arc: {
            // A tangent arc's def points hold a tangent handle that the file
            // does not give: it keeps its geometry as an arc of centre and ends.
            const uint8_t kind = e.arcKind == CIRCLE_ARC_TANGENT ? CIRCLE_ARC_CENTER_ENDS : e.arcKind;
            entapi_CreateArc(&status, kind, &e.points[0], &e.points[1], &e.points[2], &e.points[3], 0.0,
                             &made);
            break;
        }
        case LegacyShape::Ellipse:
            made = MakeEllipse(e);
            break;
        case LegacyShape::Text:
            made = MakeText(e);
            break;
        case LegacyShape::Group:
            entapi_CreateGroup(&status, e.name.c_str(), &made);
            break;
        case LegacyShape::Symbol:
            entapi_CreateSymbolDef(&status, &e.points[0], e.name.c_str(), &made);
            return made;
        case LegacyShape::Instance:
            entapi_InsertSymbol(&status, e.name.c_str(), &e.points[0], &e.points[1], 0.0, &made, created);
            break;
        case LegacyShape::Light:
            entapi_CreateLight(&status, &e.points[0], &e.points[1], e.lightKind, e.points[2].x, e.points[2].y,
                               e.points[2].z, e.intensity, 0.0, &made);
            break;
        case LegacyShape::Spline:
            made = MakeSpline(e);
            break;
        case LegacyShape::Dimension:
            made = MakeDimension(e);
            break;
        case LegacyShape::SheetView:
        case LegacyShape::Volume:
            return nullptr;  // made once every object is there
        case LegacyShape::Surface:
            return nullptr;  // made with its trim curves (MakeSurface)
        case LegacyShape::View: {
            const std::string name = e.name.empty() ? std::string("View") : e.name;
            entapi_CreateView(&status, name.c_str(), &e.points[0], &e.points[1], &e.points[2], &made);
            return made;
        }
    }
    if (made != nullptr)
        ApplyAttributes(e, made);
    return made;
}

// The surface of a description, trimmed by the curves it owns (which are
// made here and deleted again).
EntData* MakeSurface(const LegacyImport& import, size_t index, kelList* created) {
    const LegacyEntity& e = import.entities[index];
    std::unique_ptr<EntData> surface(Legacy_MakeSurface(e));
    if (surface == nullptr)
        return nullptr;
    ApplyAttributes(e, surface.get());
    std::vector<std::unique_ptr<EntData>> owned;
    std::vector<EntData*> curves;
    for (size_t j = index + 1; j < import.entities.size(); ++j) {
        const LegacyEntity& member = import.entities[j];
        if (member.owner != static_cast<int32_t>(index))
            continue;
        owned.emplace_back(Make(member, created));
        if (owned.back() != nullptr)
            curves.push_back(owned.back().get());
    }
    EntData* trimmed = nullptr;
    if (!curves.empty() && Legacy_TrimSurface(surface.get(), curves, &trimmed))
        surface.reset(trimmed);
    return surface.release();
}

EntData* ApplyAttributes(const LegacyEntity& e, EntData* made) {
    int32_t status = 0;
    entapi_SetColor(&status, made, e.colour);
    if (e.pattern >= 0)
        entapi_SetPattern(&status, made, Legacy_PatternName(e.pattern));
    entapi_SetWeightD(&status, made, e.weight);
    made->SetImportWord(static_cast<uint32_t>(e.tag));
    if (e.arrowStart || e.arrowEnd) {
        LineFont& pen = made->Pen();
        pen.SetArrowWidth(static_cast<float>(e.arrowWidth));
        pen.SetArrowLength(static_cast<float>(e.arrowLength));
        pen.SetArrowStartStyle(e.arrowKind);
        pen.SetArrowEndStyle(e.arrowKind);
        pen.SetArrowStartShow(e.arrowStart);
        pen.SetArrowEndShow(e.arrowEnd);
    }
    return made;
}

// Whether every number a description holds is within the model's range
// (ent_InModelRange, the bound the document reader keeps to): a coordinate, a
// size, a knot or a matrix entry beyond it would make an entity that no
// document can hold, and would reach the kernel first.
bool InModelRange(const LegacyEntity& e) {
    const auto all = [](const auto& values) {
        return std::all_of(std::begin(values), std::end(values),
                           [](const auto& v) { return ent_InModelRange(v); });
    };
    const LegacyDimensionStyle& d = e.dimension;
    return all(e.points) && all(e.angles) && all(e.matrix) && all(e.controlPoints) && all(e.weights) &&
           all(e.knots) && all(e.knotsV) &&
           all(std::initializer_list<double>{e.weight, e.arrowWidth, e.arrowLength, e.height, e.boxWidth,
                                             e.angle, e.intensity, d.lower, d.upper, d.arrowHeight,
                                             d.arrowLength, d.fontHeight, d.extensionGap, d.extensionOver});
}

// How a refused description is named to the user: its kind, and its name or
// its place among the file's objects.
std::string Described(const LegacyEntity& e, size_t index) {
    static const char* const kinds[] = {
        "point",   "line",   "construction line", "arc",   "ellipse", "named view", "text",
        "group",   "symbol", "symbol instance",   "light", "spline",  "dimension",  "sheet view",
        "surface", "volume"};
    const auto kind = static_cast<size_t>(e.shape);
    std::string text = kind < std::size(kinds) ? kinds[kind] : "object";
    const bool named = !e.name.empty() && e.shape != LegacyShape::Text && e.shape != LegacyShape::Instance;
    return text + (named ? " \"" + e.name + "\"" : " " + std::to_string(index + 1));
}

// The descriptions the import leaves out for their numbers: each one out of
// range, the members of a refused group, symbol or volume with it, and a
// surface whose trim curve is refused (a trim is made with its surface). Only
// the outermost refused description of each is named.
std::vector<bool> RefusedByRange(const LegacyImport& import, std::vector<std::string>* named) {
    const size_t n = import.entities.size();
    std::vector<bool> refused(n, false);
    for (size_t i = 0; i < n; ++i)
        refused[i] = !InModelRange(import.entities[i]);
    const auto ownerOf = [&](size_t i) -> int64_t {
        const int32_t owner = import.entities[i].owner;
        return owner >= 0 && static_cast<size_t>(owner) < n && static_cast<size_t>(owner) != i ? owner : -1;
    };
    // A surface goes with its trims.
    for (size_t i = 0; i < n; ++i) {
        const int64_t owner = ownerOf(i);
        if (refused[i] && owner >= 0 &&
            import.entities[static_cast<size_t>(owner)].shape == LegacyShape::Surface)
            refused[static_cast<size_t>(owner)] = true;
    }
    std::vector<bool> inherited(n, false);
    for (size_t i = 0; i < n; ++i) {
        // Up the owners, a bounded walk however the file nests them.
        size_t steps = 0;
        for (int64_t o = ownerOf(i); o >= 0 && steps < n; o = ownerOf(static_cast<size_t>(o)), ++steps)
            if (refused[static_cast<size_t>(o)]) {
                inherited[i] = true;
                break;
            }
    }
    for (size_t i = 0; i < n; ++i) {
        if (refused[i] && !inherited[i] && named != nullptr)
            named->push_back(Described(import.entities[i], i));
        refused[i] = refused[i] || inherited[i];
    }
    return refused;
}

// Takes an entity made from the file out of the import: it joins the model as a
// temporary entity (purged with the others, never drawn or saved) without
// links, so that no group, symbol or view keeps it.
void Withdraw(EntData* entity) {
    link_RemoveAll(entity, 0, 0);
    entity->Flags().SetDeleteState(ENT_TEMPORARY);
}

LegacySheetViewMaker& SheetViewMaker() {
    static LegacySheetViewMaker maker;
    return maker;
}

// A sheet view through the program's drawing views, on the layer "Model
// <level + 1>", showing copies of the made top-level objects of its level
// with its tag or none.
EntData* MakeSheetView(const LegacyEntity& e, const std::vector<const LegacyEntity*>& sources,
                       const std::vector<EntData*>& made, std::vector<EntData*>* copies) {
    if (!SheetViewMaker())
        return nullptr;
    LegacySheetView request;
    request.name = e.name;
    request.eye = e.points[0];
    request.target = e.points[1];
    request.up = e.points[2];
    for (int i = 0; i < 4; ++i)
        request.rect[i] = e.matrix[i];
    request.scale = e.matrix[4];
    request.pan[0] = e.matrix[5];
    request.pan[1] = e.matrix[6];
    const int32_t level = (e.tag >> 16) & 0xFFFF;
    const int32_t tag = e.tag & 0xFFFF;
    char layer[32];
    std::snprintf(layer, sizeof layer, "Model %u", static_cast<unsigned>(level + 1));
    request.layer = layer;
    std::vector<EntData*> shown;
    for (size_t i = 0; i < sources.size(); ++i) {
        const LegacyEntity& source = *sources[i];
        if (made[i] == nullptr || source.owner >= 0 || source.shape == LegacyShape::View ||
            source.shape == LegacyShape::SheetView || source.shape == LegacyShape::Symbol)
            continue;
        const int32_t sourceTag = source.tag & 0xFFFF;
        if (((source.tag >> 16) & 0xFFFF) == level && (sourceTag == tag || sourceTag == 0))
            shown.push_back(made[i]);
    }
    return SheetViewMaker()(request, shown, copies);
}

}  // namespace

void Legacy_SetSheetViewMaker(LegacySheetViewMaker maker) {
    SheetViewMaker() = std::move(maker);
}

bool Legacy_ProbeFile(const std::string& path, int16_t* status) {
    auto answer = [&](int16_t code) {
        if (status != nullptr)
            *status = code;
        return code == 0;
    };
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return answer(1);
    uint8_t header[LEGACY_HEADER_SIZE];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got < sizeof header)
        return answer(2);
    const uint32_t magic =
        (uint32_t{header[0]} << 24) | (uint32_t{header[1]} << 16) | (uint32_t{header[2]} << 8) | header[3];
    const int32_t version = static_cast<int32_t>((uint32_t{header[4]} << 24) | (uint32_t{header[5]} << 16) |
                                                 (uint32_t{header[6]} << 8) | header[7]);
    if ((magic & ~0xFu) != LEGACY_MAGIC)
        return answer(3);
    if (version > LEGACY_PROBE_MAX_VERSION)
        return answer(4);
    return answer(0);
}

bool Legacy_Probe(const FileSpec& spec, int16_t* status) {
    return Legacy_ProbeFile(spec.FullPath(), status);
}

int32_t Legacy_Finish(const LegacyImport& import, const LegacyImportOptions& options,
                      std::vector<std::string>* refused) {
    int32_t status = 0;
    std::vector<std::string> named;
    const std::vector<bool> outOfRange = RefusedByRange(import, &named);
    // Layers the import would leave empty are not made unless they are kept;
    // layers that were there before stay as they are.
    for (const LegacyImportLayer& layer : import.layers) {
        if (entapi_FindLayer(layer.name.c_str()) >= 0)
            continue;
        if (layer.objects == 0 && options.keepEmptyLayers == 0)
            continue;
        entapi_CreateLayer(&status, layer.name.c_str(), layer.visible ? 1 : 0, 0, layer.colourValue);
    }
    for (const LegacyImportLayer& layer : import.layers)
        if (layer.makeCurrent && entapi_FindLayer(layer.name.c_str()) >= 0)
            entapi_SetCurrentLayer(&status, layer.name.c_str());
    kelList* created = nullptr;
    entapi_NewEntityList(&status, &created);
    if (created == nullptr)
        return 0;
    int32_t count = 0;
    // What each description made, so that members reach their group or symbol.
    std::vector<EntData*> made(import.entities.size(), nullptr);
    // The faces made for each volume, by its index.
    std::vector<std::vector<EntData*>> faces(import.entities.size());
    auto ownerShape = [&](const LegacyEntity& e) {
        return e.owner >= 0 && static_cast<size_t>(e.owner) < import.entities.size()
                   ? import.entities[e.owner].shape
                   : LegacyShape::Point;
    };
    auto join = [&](size_t i) {
        const LegacyEntity& e = import.entities[i];
        if (e.layer >= 0 && e.shape != LegacyShape::Symbol)
            entapi_SetLayerByName(&status, made[i], import.layers[e.layer].name.c_str(), 1);
        if (e.owner >= 0 && static_cast<size_t>(e.owner) < i && ownerShape(e) == LegacyShape::Volume) {
            faces[e.owner].push_back(made[i]);
        } else if (e.owner >= 0 && static_cast<size_t>(e.owner) < i && made[e.owner] != nullptr) {
            if (import.entities[e.owner].shape == LegacyShape::Symbol)
                entapi_AddToSymbol(&status, made[e.owner], made[i]);
            else
                entapi_AddToGroup(&status, made[i], made[e.owner]);
        }
        entapi_AddToEntityList(&status, created, made[i]);
        ++count;
    };
    for (size_t i = 0; i < import.entities.size(); ++i) {
        const LegacyEntity& e = import.entities[i];
        if (ownerShape(e) == LegacyShape::Surface || outOfRange[i])
            continue;  // a trim curve, made with its surface; or refused for its numbers
        made[i] = e.shape == LegacyShape::Surface ? MakeSurface(import, i, created) : Make(e, created);
        if (made[i] != nullptr)
            join(i);  // an object the entity functions refuse is left out
    }
    // A volume becomes a solid stitched from its faces when asked and they
    // close, otherwise a group "Volume" of them.
    for (size_t i = 0; i < import.entities.size(); ++i) {
        const LegacyEntity& e = import.entities[i];
        if (e.shape != LegacyShape::Volume || faces[i].empty())
            continue;
        if (options.makeSolids != 0)
            made[i] = Legacy_SolidFromFaces(faces[i]);
        if (made[i] == nullptr) {
            entapi_CreateGroup(&status, e.name.c_str(), &made[i]);
            if (made[i] == nullptr)
                continue;
            for (EntData* face : faces[i])
                entapi_AddToGroup(&status, face, made[i]);
            ApplyAttributes(e, made[i]);
        } else {
            made[i]->SetImportWord(static_cast<uint32_t>(e.tag));
        }
        join(i);
    }
    // Inner groups come after their owners: transformed first, each group
    // then carries its members (inner groups included) by its own matrix.
    for (size_t i = import.entities.size(); i-- > 0;) {
        const LegacyEntity& e = import.entities[i];
        if (made[i] == nullptr || (e.shape != LegacyShape::Group && e.shape != LegacyShape::Symbol))
            continue;
        if (e.transformed) {
            const double* m = e.matrix;
            made[i]->Transform(2, Matrix3D(m, m + 4, m + 8, m + 12));
        }
        made[i]->Update();
    }
    // The drawing views and their copies come last.
    std::vector<const LegacyEntity*> sources;
    for (const LegacyEntity& e : import.entities)
        sources.push_back(&e);
    std::vector<EntData*> late;
    for (size_t i = 0; i < import.entities.size(); ++i) {
        const LegacyEntity& e = import.entities[i];
        if (e.shape != LegacyShape::SheetView || outOfRange[i])
            continue;
        std::vector<EntData*> copies;
        EntData* view = MakeSheetView(e, sources, made, &copies);
        if (view == nullptr)
            continue;
        made[i] = view;
        late.push_back(view);
        late.insert(late.end(), copies.begin(), copies.end());
    }
    for (EntData* e : late) {
        entapi_AddToEntityList(&status, created, e);
        ++count;
    }
    // What was made is checked as the document reader checks it: a value
    // derived beyond the range (a group's matrix carrying its members off, a
    // sheet view's camera, a scale of 0) is refused like a number read so.
    for (size_t i = 0; i < import.entities.size(); ++i) {
        EntData* e = made[i];
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE || e->ModelValuesInRange())
            continue;
        named.push_back(Described(import.entities[i], i));
        const int32_t view = e->Type() == ENT_AUXVIEW ? e->GetId() : 0;
        Withdraw(e);
        --count;
        // A drawing view's copies go with it.
        for (EntData* copy : late)
            if (view != 0 && copy != e && copy->Flags().ownerViewId == view &&
                copy->Flags().DeleteState() == ENT_LIVE) {
                Withdraw(copy);
                --count;
            }
    }
    if (refused != nullptr)
        *refused = std::move(named);
    entapi_AddEntitiesToModel(&status, &created, 1, 0);
    entapi_DeleteEntityList(&status, created);
    return count;
}

int16_t Legacy_Import(const FileSpec& spec, const LegacyImportOptions& options) {
    const DocServices& services = DOC_Services();
    const std::string title = DOC_Text(LEGACY_TEXT_TITLE, "Importing Trisk 3D");
    const std::string path = spec.FullPath();
    if (spec.name.size() > kMaxNameLength) {
        services.messageBox(
            DOC_Text(LEGACY_TEXT_NAME_TOO_LONG, "The file name is longer than 100 characters:") + " " + path,
            title);
        return 0;
    }
    bool readOk = false;
    const std::vector<uint8_t> bytes = ReadFile(path, &readOk);
    if (!readOk) {
        services.messageBox(RefusalText("open", path), title);
        return 0;
    }
    LegacyImportOptions effective = options;
    if (effective.useLayers == 0) {
        effective.keepEmptyLayers = 0;
        effective.showHiddenLayers = 0;
    }
    LegacyImport import;
    std::vector<std::string> diagnostics;
    if (Legacy_ReadBuffer(bytes.data(), bytes.size(), effective, &import, &diagnostics) != 1) {
        services.messageBox(RefusalText(diagnostics.empty() ? std::string() : diagnostics.back(), path),
                            title);
        return 0;
    }
    std::vector<std::string> refused;
    Legacy_Finish(import, effective, &refused);
    if (!refused.empty()) {
        std::string list;
        for (size_t i = 0; i < refused.size() && i < kMaxNamed; ++i)
            list += (i == 0 ? "" : ", ") + refused[i];
        if (refused.size() > kMaxNamed)
            list += " (" + std::to_string(refused.size() - kMaxNamed) + " more)";
        services.messageBox(DOC_Text(LEGACY_TEXT_OUT_OF_RANGE,
                                     "These objects hold numbers the model cannot keep (beyond its range of "
                                     "1e15, or a drawing scale of 0) and were not imported:") +
                                " " + list + ". " + path,
                            title);
    }
    return 1;
}
