// The legacy export's document: the fields before the level, the owner
// records, the level with its plane block and objects, the sheet and the
// sheet views of the model's drawing views of copies; the selection test, the
// common object header and the dispatch of each entity to its conversion.
#include "modeling/files/legacy/legacy_export.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "modeling/base/filespecs.h"
#include "modeling/base/log.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/legacy/legacy_export_state.h"
#include "modeling/files/legacy/legacy_reader.h"

namespace {

inline constexpr int16_t kFileVersion = 14;
inline constexpr int16_t kOwnerVersion = 1;
inline constexpr const char* kIdentificationA = "Torvex legacy writer";
inline constexpr const char* kIdentificationB = "Trisk 3D file version 14";

LegacySheetViewReader& SheetViewReader() {
    static LegacySheetViewReader reader;
    return reader;
}

// The weights of the header's pen-weight index, in inches and in millimetres.
constexpr double kInchWeights[8] = {-0.002, -0.005, -0.01, -0.016, -0.02, -0.032, -0.04, -0.05};
constexpr double kMillimetreWeights[8] = {-0.18, -0.25, -0.35, -0.5, -0.7, -1.0, -1.4, -2.0};

// The dimension kinds written as their display pieces.
bool ExplodedKind(uint8_t kind) {
    return kind == 80 || (kind >= 82 && kind <= 91) || (kind >= 96 && kind <= 103) || kind == 106;
}

// The header's colour index of a pen colour: 6 for magenta, else the first
// palette colour that matches, else 0.
uint8_t PaletteIndex(const Color8& c) {
    static const std::vector<Color8> palette = [] {
        std::vector<Color8> p;
        for (int i = 0; i < 64; ++i)
            p.push_back(Legacy_PaletteColour(i));
        return p;
    }();
    if (c.red == 255 && c.green == 0 && c.blue == 255)
        return 6;
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i].red == c.red && palette[i].green == c.green && palette[i].blue == c.blue)
            return static_cast<uint8_t>(i);
    return 0;
}

void WriteName(LegacyStream& s, std::string name) {
    Legacy_ReadName(&name, s);
}

void WriteOwnerRecords(LegacyStream& s) {
    LegacyStream_SetClassVersion(s, LEGACY_CLASS_OWNER, kOwnerVersion);
    int32_t now = static_cast<int32_t>(std::time(nullptr));
    for (int i = 0; i < 2; ++i) {
        std::string a = kIdentificationA;
        std::string owner = "Unknown Owner";
        std::string company = "Unknown Company";
        std::string b = kIdentificationB;
        LegacyStream_BeginRecord(s, LEGACY_CLASS_OWNER);
        LegacyStream_Fields(s, "SSSiS",
                            {LegacyField(a), LegacyField(owner), LegacyField(company), now, LegacyField(b)});
        LegacyStream_EndRecord(s, true);
    }
}

void WritePlaneBlock(LegacyStream& s) {
    int32_t one = 1;
    int32_t zero = 0;
    LegacyStream_Fields(s, "ii", {one, zero});
    LegacyStream_BeginRecord(s, LEGACY_CLASS_WPLANE);
    WriteName(s, "World");
    int16_t four = 4;
    double plane[4] = {0, 0, 1, 0};
    Pt3D origin;
    Pt3D up(0, 1, 0);
    LegacyStream_Fields(s, "s 4d 3d 3d", {four, plane, origin, up});
    LegacyStream_EndRecord(s, true);
}

// The camera block of a sheet view: the scale, pan, eye, target and up, then
// four matrices by rows: the eye's distance from the target before and after
// the view, the scale and pan (which the import reads from this third one),
// and the identity.
void WriteCamera(LegacyStream& s, const LegacySheetView& view) {
    double scale = view.scale;
    double pan[2] = {view.pan[0], view.pan[1]};
    Pt3D eye = view.eye;
    Pt3D target = view.target;
    Pt3D up = view.up;
    LegacyStream_Fields(s, "d 2d 3d 3d 3d", {scale, pan, eye, target, up});
    double matrices[4][16] = {};
    for (auto& m : matrices)
        for (int i = 0; i < 4; ++i)
            m[5 * i] = 1.0;
    const double distance = (view.eye - view.target).Length();
    matrices[0][11] = -distance;
    matrices[1][11] = distance;
    matrices[2][0] = view.scale;
    matrices[2][5] = view.scale;
    matrices[2][3] = view.pan[0];
    matrices[2][7] = view.pan[1];
    for (auto& m : matrices)
        LegacyStream_Fields(s, "16d", {m});
}

// One sheet view of level 0, tag 1.
void WriteSheetView(LegacyStream& s, const LegacySheetView& view) {
    int32_t zero = 0;
    int32_t one = 1;
    WriteName(s, view.name);
    double rect[4] = {view.rect[0], view.rect[1], view.rect[2], view.rect[3]};
    LegacyStream_Fields(s, "dddd", {rect[0], rect[1], rect[2], rect[3]});
    LegacyStream_Fields(s, "ii", {zero, one});
    int16_t z16 = 0;
    Pt3D origin;
    double near = 1.0;
    double far = 50.0;
    LegacyStream_Fields(s, "s s 3d s 3d d d", {z16, z16, origin, z16, origin, near, far});
    WriteCamera(s, view);
}

void WriteSheet(LegacyStream& s, const std::vector<LegacySheetView>& views) {
    int32_t one = 1;
    int32_t zero = 0;
    LegacyStream_Fields(s, "i", {one});
    WriteName(s, "Sheet 1");
    uint8_t first = 1;
    int16_t values[4] = {5, 45, 640, 480};
    LegacyStream_Fields(s, "cssss", {LegacyField(&first, 1), values[0], values[1], values[2], values[3]});
    int32_t count = static_cast<int32_t>(views.size());
    LegacyStream_Fields(s, "i", {count});
    for (const LegacySheetView& view : views)
        WriteSheetView(s, view);
    // The rest of the sheet.
    Pt3D corner(-6.671875, 4.7447916666667, 0);
    LegacyStream_Fields(s, "3d ll", {corner, zero, zero});
    double points = 0.0;
    double M[16] = {96, 0, 0, 640.5, 0, -96, 0, 455.5, 0, 0, 96, 0, 0, 0, 0, 1};
    double N[16] = {0.010416666666667,
                    0,
                    0,
                    -6.671875,
                    0,
                    -0.010416666666667,
                    0,
                    4.744791666666667,
                    0,
                    0,
                    0.010416666666667,
                    0,
                    0,
                    0,
                    0,
                    1};
    LegacyStream_Fields(s, "d 16d 16d", {points, M, N});
    double page[4] = {-4.25, 5.5, 4.25, -5.5};
    double unit = 1.0;
    LegacyStream_Fields(s, "4d d", {page, unit});
    uint8_t tail[3] = {1, 1, 0};
    LegacyStream_Fields(s, "ccc",
                        {LegacyField(&tail[0], 1), LegacyField(&tail[1], 1), LegacyField(&tail[2], 1)});
}

// The sheet views of the model's drawing views that the export takes (by the
// selection test, as any entity).
std::vector<LegacySheetView> SheetViewsOf(const LegacyExportContext& context) {
    std::vector<LegacySheetView> views;
    if (!SheetViewReader() || ModelList == nullptr)
        return views;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        LegacySheetView view;
        if (entity != nullptr && LegacyExport_IsWritten(*entity, context.mode, 0) &&
            SheetViewReader()(*entity, &view))
            views.push_back(std::move(view));
    }
    return views;
}

// The layer table: every layer of the drawing in table order, each entity's
// layer number its position there.
void WriteLayerTable(LegacyExportContext& context, LegacyStream& s) {
    if (CurrentLayerTable == nullptr)
        return;
    for (int16_t id = CurrentLayerTable->GetFirst(2, 1, 0); id != -1;
         id = CurrentLayerTable->GetNext(id, 2, 1, 0)) {
        if (CurrentLayerTable->GetItem(id) == nullptr)
            continue;
        LegacyLayerEntry entry;
        entry.name = CurrentLayerTable->GetName(id);
        entry.flags = CurrentLayerTable->IsVisible(id) != 0 ? 0 : 1;
        context.layerIndex[id] = static_cast<int16_t>(s.layers.size());
        s.layers.push_back(std::move(entry));
    }
}

// A dimension the format has no record for is written as its pieces, added
// to pieces (owned there until the export ends); any other entity adds
// nothing. Each piece takes the dimension's state (shown, selected, hidden,
// deleted, its layer and drawing view), so that the selection test takes or
// leaves the pieces exactly as it would the dimension: a selected
// dimension's pieces go out with a selection.
void ExplodeDimension(const EntData& e, std::vector<std::unique_ptr<EntData>>* pieces) {
    if (e.Type() != ENT_DIMENSION)
        return;
    const auto* d = dynamic_cast<const DimenClass*>(&e);
    if (d == nullptr || !ExplodedKind(d->Kind()))
        return;
    const size_t first = pieces->size();
    d->GetDisplayPieces(pieces);
    const FlagData& from = d->Flags();
    for (size_t i = first; i < pieces->size(); ++i) {
        FlagData& to = (*pieces)[i]->Flags();
        to.shown = from.shown;
        to.selected = from.selected;
        to.hiddenState = from.hiddenState;
        to.deleteState = from.deleteState;
        to.layer = from.layer;
        to.ownerViewId = from.ownerViewId;
    }
}

// Temporary lines with the source's attributes, one per pair of points.
std::vector<EntData*> LinesOf(const EntData& source, const std::vector<std::pair<Pt3D, Pt3D>>& pairs,
                              std::vector<std::unique_ptr<EntData>>* own) {
    std::vector<EntData*> lines;
    for (const auto& [a, b] : pairs) {
        auto* line = new LineClass(&a, &b);
        EntData::CopyAttributes(&source, line);
        own->emplace_back(line);
        lines.push_back(line);
    }
    return lines;
}

// The segments of a run of def points, from point i to i + 1 with i stepping
// by step.
std::vector<std::pair<Pt3D, Pt3D>> Segments(const EntData& source, int32_t step) {
    std::vector<std::pair<Pt3D, Pt3D>> pairs;
    const int32_t n = source.NumDefPts();
    for (int32_t i = 0; i + 1 < n; i += step)
        pairs.emplace_back(source.RefPts(i), source.RefPts(i + 1));
    return pairs;
}

// Every edge of every facet of a mesh, shared edges twice: A-B, B-C, then C-D
// and D-A for a quadrilateral or C-A for a triangle.
std::vector<std::pair<Pt3D, Pt3D>> MeshEdges(const MeshClass& mesh) {
    std::vector<std::pair<Pt3D, Pt3D>> pairs;
    const std::vector<DPt3D>& v = mesh.Vertices();
    auto at = [&](int32_t i) {
        return Pt3D(v[static_cast<size_t>(i)].x, v[static_cast<size_t>(i)].y, v[static_cast<size_t>(i)].z);
    };
    const auto valid = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < v.size(); };
    for (const MeshFacet& f : mesh.Facets()) {
        if (!valid(f.point0) || !valid(f.point1) || !valid(f.point2))
            continue;
        const bool quad = valid(f.point3);
        const int32_t corners[4] = {f.point0, f.point1, f.point2, quad ? f.point3 : f.point0};
        for (int k = 0; k < (quad ? 4 : 3); ++k)
            pairs.emplace_back(at(corners[k]), at(k + 1 < 4 ? corners[k + 1] : corners[0]));
    }
    return pairs;
}

// Segments as line records, or in the drafting form projected.
int32_t WriteSegments(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                      const std::vector<std::pair<Pt3D, Pt3D>>& pairs) {
    if (context.drafting != 0) {
        std::vector<std::unique_ptr<EntData>> own;
        return LegacyExport_WriteProjected(context, s, source, LinesOf(source, pairs, &own));
    }
    int32_t written = 0;
    for (const auto& [a, b] : pairs)
        written += LegacyExport_WriteLine(context, s, source, a, b);
    return written;
}

int32_t WriteDispatch(LegacyExportContext& context, LegacyStream& s, EntData& entity) {
    const int32_t category = entity.Category();
    switch (category) {
        case 1: {
            // A line of more than two points is a group of its segments.
            if (entity.Type() == ENT_LINE && entity.NumDefPts() > 2) {
                std::vector<std::unique_ptr<EntData>> own;
                const std::vector<EntData*> lines =
                    LinesOf(entity, Segments(entity, entity.IsSubType() == 2 ? 2 : 1), &own);
                return LegacyExport_WriteGroup(context, s, entity, lines, true);
            }
            if (context.drafting != 0)
                return LegacyExport_WriteProjected(context, s, entity, {&entity});
            return LegacyExport_WriteCurve(context, s, entity);
        }
        case ENT_POINT: {
            const Pt3D p = entity.RefPts(0);
            if (context.drafting != 0) {
                const Pt3D v = p - context.viewOrigin;
                const Pt3D q(v * context.viewX, v * context.viewY, 0.0);
                return LegacyExport_WriteLine(context, s, entity, q, q);
            }
            return LegacyExport_WriteLine(context, s, entity, p, p);
        }
        case ENT_POLY:
            return WriteSegments(context, s, entity, Segments(entity, 1));
        case ENT_MESH: {
            auto* mesh = dynamic_cast<MeshClass*>(&entity);
            return mesh != nullptr ? WriteSegments(context, s, entity, MeshEdges(*mesh)) : 0;
        }
        case ENT_TEXT:
            return LegacyExport_WriteText(context, s, entity);
        case ENT_SOLID: {
            if (context.drafting == 0)
                return LegacyExport_WriteVolume(context, s, entity);
            auto* solid = dynamic_cast<SolidClass*>(&entity);
            if (solid == nullptr)
                return 0;
            // The edge, isoline and silhouette curves, list by list.
            std::vector<EntData*> curves;
            for (const auto* list : {&solid->EdgeCurves(), &solid->IsoCurves(), &solid->SilhouetteCurves()})
                for (const std::unique_ptr<CurveClass>& c : *list)
                    curves.push_back(c.get());
            return LegacyExport_WriteProjected(context, s, entity, curves);
        }
        case ENT_GROUP: {
            auto* group = dynamic_cast<GroupClass*>(&entity);
            return group != nullptr ? LegacyExport_WriteGroup(context, s, entity, group->Members(), false)
                                    : 0;
        }
        case ENT_HATCH:
            return LegacyExport_WriteHatch(context, s, entity);
        case ENT_DIMENSION:
            return LegacyExport_WriteDimension(context, s, entity);
        default:
            return 0;
    }
}

}  // namespace

void LegacyExportContext::Note(const std::string& text) const {
    Log::Warning("Legacy export: " + text);
    if (log != nullptr)
        log->push_back(text);
}

bool LegacyExport_IsWritten(const EntData& entity, int16_t mode, int32_t depth) {
    const FlagData& f = entity.Flags();
    if (f.ownerViewId != 0)
        return false;
    if (entity.Type() == ENT_SYMBOL && f.subType == 1)
        return f.deleteState == ENT_LIVE;
    if (mode == LEGACY_EXPORT_SELECTED)
        return depth > 0 || (f.selected != 0 && entity.IsVisible());
    return f.deleteState == ENT_LIVE && f.shown != 0 && (f.hiddenState == 0 || depth > 0);
}

void Legacy_SetSheetViewReader(LegacySheetViewReader reader) {
    SheetViewReader() = std::move(reader);
}

bool LegacyExport_Faces(const LegacyExportContext& context, const Pt3D& normal) {
    Pt3D n = normal;
    if (!n.Normalize())
        return false;
    return std::fabs(n * context.viewDirection + 1.0) <= 1e-9;
}

LegacyHeaderRec LegacyExport_FillHeader(const LegacyExportContext& context, const EntData& entity) {
    LegacyHeaderRec h;
    EntData& e = const_cast<EntData&>(entity);
    int32_t status = 0;
    const int penPattern = entity.Pen().GetPattern();
    auto known = context.patternIndex.find(penPattern);
    if (known == context.patternIndex.end()) {
        int16_t index = 0;
        char pattern[ENTAPI_PATTERN_NAME_SIZE] = {};
        if (entapi_GetPatternName(&status, &e, pattern, 1) >= 0 && pattern[0] != '\0') {
            for (int i = 0; i < 13; ++i) {
                if (std::string(pattern) == Legacy_PatternName(i)) {
                    index = static_cast<int16_t>(i);
                    break;
                }
            }
        }
        known = context.patternIndex.emplace(penPattern, index).first;
    }
    h.pattern = known->second;
    const double w = entity.Pen().GetWeight() * (context.metric ? 25.4 : 1.0);
    h.weight = 0;
    for (int i = 0; i < 8; ++i) {
        if (std::fabs(w - (context.metric ? kMillimetreWeights[i] : kInchWeights[i])) < 1e-6) {
            h.weight = static_cast<int16_t>(i);
            break;
        }
    }
    h.colour = PaletteIndex(entity.Pen().GetColor());
    uint8_t legacyByte = 0;
    entapi_GetLegacyByte(&status, &e, &legacyByte);
    h.flags = (legacyByte & 1) != 0 ? 4 : 0;
    const auto layer = context.layerIndex.find(entity.GetLayer());
    h.layer = layer != context.layerIndex.end() ? layer->second : 0;
    h.tag = 0;
    h.value24 = entity.GetId() & 0xFFFFFF;
    return h;
}

int32_t LegacyExport_WriteCounted(LegacyStream& stream, const char* code,
                                  const std::function<int32_t(LegacyStream&)>& body) {
    LegacyStream side;
    side.mode = 'w';
    side.formatVersion = stream.formatVersion;
    side.classes = std::move(stream.classes);
    side.lengths = std::move(stream.lengths);
    side.metric = stream.metric;
    side.log = stream.log;
    int32_t count = body(side);
    while (side.depth > 0)
        LegacyStream_EndRecord(side, true);
    stream.classes = std::move(side.classes);
    stream.lengths = std::move(side.lengths);
    stream.formatVersion = side.formatVersion;
    if (stream.depth == 0 && !stream.failed && !side.failed) {
        // Outside a record the stream writes straight into its file image:
        // the image so far and the count go in front of the side buffer,
        // which becomes the image, so that the objects are not copied into
        // a second image as large as the first.
        std::vector<uint8_t> head = std::move(stream.out);
        stream.out.clear();
        LegacyStream_Fields(stream, code, {count});
        head.insert(head.end(), stream.out.begin(), stream.out.end());
        side.out.insert(side.out.begin(), head.begin(), head.end());
        stream.out = std::move(side.out);
        return count;
    }
    LegacyStream_Fields(stream, code, {count});
    if (!side.out.empty()) {
        const int32_t size = static_cast<int32_t>(side.out.size());
        LegacyStream_Fields(stream, "*c", {LegacyField::Count(size), LegacyField(side.out.data(), size)});
    }
    return count;
}

int32_t LegacyExport_WriteEntity(LegacyExportContext& context, LegacyStream& stream, EntData& entity,
                                 bool bypass) {
    if (!bypass && !LegacyExport_IsWritten(entity, context.mode, context.depth))
        return 0;
    return WriteDispatch(context, stream, entity);
}

int16_t Legacy_Export(const FileSpec& spec, int16_t mode, int16_t drafting, std::vector<std::string>* log) {
    const std::string path = spec.FullPath();
    const DocServices& services = DOC_Services();
    const std::string title = DOC_Text(LEGACY_TEXT_EXPORT_TITLE, "Exporting Trisk 3D");
    const std::string failed =
        DOC_Text(LEGACY_TEXT_NOT_WRITTEN, "The file could not be written:") + " " + path;
    std::unique_ptr<LegacyStream> stream;
    if (LegacyStream_Open(&stream, path, LEGACY_MODE_WRITE) != 1) {
        if (services.messageBox)
            services.messageBox(failed, title);
        return 0;
    }
    LegacyStream& s = *stream;
    s.metric = UNIT_GetDocumentUnit() == UNIT_MM;
    LegacyExportContext context;
    context.metric = s.metric;
    context.mode = mode == LEGACY_EXPORT_SELECTED ? LEGACY_EXPORT_SELECTED : LEGACY_EXPORT_ALL;
    context.drafting = drafting != 0 ? 1 : 0;
    context.log = log;
    if (context.drafting != 0) {
        const EntServices& es = ent_Services();
        Pt3D direction;
        if (es.CurrentViewDirection(&direction) && direction.Normalize())
            context.viewDirection = direction;
        Pt3D o;
        Pt3D x;
        Pt3D y;
        if (es.ViewToWorld(Pt3D(0, 0, 0), &o) && es.ViewToWorld(Pt3D(1, 0, 0), &x) &&
            es.ViewToWorld(Pt3D(0, 1, 0), &y)) {
            Pt3D vx = x - o;
            Pt3D vy = y - o;
            if (vx.Normalize() && vy.Normalize()) {
                context.viewOrigin = o;
                context.viewX = vx;
                context.viewY = vy;
            }
        }
    }
    WriteLayerTable(context, s);

    LegacyStream_SetClassVersion(s, LEGACY_CLASS_FILE, kFileVersion);
    WriteName(s, path);
    WriteOwnerRecords(s);
    int16_t fixed[4] = {5, 45, 640, 480};
    LegacyStream_Fields(s, "ssss", {fixed[0], fixed[1], fixed[2], fixed[3]});
    int32_t zero = 0;
    int32_t one = 1;
    // No opaque blocks, no entries, no flags.
    LegacyStream_Fields(s, "iil", {zero, zero, zero});
    // The level.
    LegacyStream_Fields(s, "i", {one});
    WriteName(s, "Model 1");
    LegacyStream_Fields(s, "i", {zero});
    WritePlaneBlock(s);
    // One walk over the model writes its entities and collects the pieces of
    // the dimensions the format has no record for, which follow them: kept
    // here, never in the model, and freed when the export ends.
    std::vector<std::unique_ptr<EntData>> pieces;
    LegacyExport_WriteCounted(s, "l", [&](LegacyStream& side) {
        int32_t written = 0;
        if (ModelList != nullptr) {
            for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
                EntData* entity = e->GetEntity();
                if (entity == nullptr)
                    continue;
                written += LegacyExport_WriteEntity(context, side, *entity, false);
                ExplodeDimension(*entity, &pieces);
            }
        }
        for (const std::unique_ptr<EntData>& piece : pieces)
            written += LegacyExport_WriteEntity(context, side, *piece, false);
        return written;
    });
    WriteSheet(s, SheetViewsOf(context));
    if (LegacyStream_Close(stream) != 1) {
        context.Note("the file could not be written: " + path);
        if (services.messageBox)
            services.messageBox(failed, title);
        return 0;
    }
    return 1;
}
