// The legacy import's reading half: the document body level by level, the
// record dispatcher, the layer table and the curve records turned into
// plain entity descriptions.
#include "modeling/files/legacy/legacy_reader.h"

#include <cmath>
#include <cstring>

#include "modeling/files/legacy/legacy_read_state.h"
#include "modeling/files/legacy/legacy_records.h"
#include "modeling/files/legacy/legacy_sections.h"

namespace {

// Turns the bytes of a legacy file into plain entity and layer descriptions without touching a
// drawing. Legacy_ReadBuffer opens the stream with the dispatcher installed, maps the layer table,
// adds the named views and then has ReadBody walk the levels and sheets. Each record reaches
// Legacy_DispatchRecord, whose handler fills a LegacyEntity and passes it through the common
// header step, which sets colour, layer and tag and appends it to the result. The handlers share
// one ReadState, so record order matters: the layer map must exist before headers are applied, and
// arrow settings and the open group carry over from record to record. Lengths are converted last,
// once everything is described.
struct PaletteEntry {
    double r, g, b;
};

// The 65 colours of the header's colour index; the last closes the table.
constexpr PaletteEntry kPalette[65] = {
    {0, 0, 0},          {1, 0, 0},          {1, 1, 0},          {0, 1, 0},       {0, 1, 1},
    {0, 0, 1},          {1, 0, 0.61},       {1, 1, 1},          {1, 0.76, 0.65}, {0, 0.95, 0.84},
    {0.81, 0.04, 0},    {0, 0.71, 0.66},    {0.16, 0.46, 0.65}, {0.1, 0, 0.25},  {0.64, 0.01, 0},
    {0.71, 0.31, 0},    {0.56, 0.1, 0.05},  {0.31, 0.31, 0.56}, {1, 0.35, 0.52}, {0.42, 0.42, 1},
    {0, 0.36, 0.09},    {0.68, 0.37, 0},    {1, 0.36, 0},       {0.5, 0.5, 0.5}, {0, 0.58, 0.8},
    {0.9, 1, 0},        {0.5, 0, 0},        {1, 0.56, 0.78},    {1, 0.86, 0.04}, {1, 0.67, 0},
    {0.5, 0, 0.23},     {0.96, 0.37, 0.3},  {0, 0, 0.36},       {0.2, 0.032, 0}, {0.76, 0, 0.47},
    {0, 0, 0.48},       {0.49, 0.49, 0},    {0.75, 0.03, 0},    {1, 0.5, 0},     {1, 0.12, 0},
    {0.95, 0.22, 0.81}, {1, 0.64, 0.49},    {0.68, 0.75, 1},    {0, 0.36, 0.27}, {0.58, 0.22, 0.01},
    {0.32, 0.15, 0},    {1, 0.04, 0},       {0.62, 0, 0.55},    {1, 0.49, 0.37}, {0.16, 1, 0.16},
    {0.16, 0.032, 0},   {0.72, 0.72, 0.72}, {0.44, 0.85, 1},    {0.74, 1, 0.26}, {0.71, 0.16, 0},
    {0.82, 0.04, 0.66}, {0, 0.56, 0.64},    {0.04, 0, 0.16},    {0.64, 0, 0.25}, {0.09, 0, 0.12},
    {0.49, 1, 0},       {1, 0.23, 0},       {0.8, 0, 0.2},      {1, 0.4, 0},     {0, 0, 0}};

// Thirteen names, matching the pattern < 13 test in FillHeader and the range check in
// Legacy_PatternName; a longer table needs both changed.
const char* const kPatterns[13] = {"SOLID",   "DOT",     "",       "",       "CENTER",  "DASHED", "HIDDEN",
                                   "PHANTOM", "DASHDOT", "BORDER", "DIVIDE", "CUTTING", "STITCH"};

// Eight entries because FillHeader masks the header's weight with 7, so no index can pass the end.
constexpr double kWeights[8] = {-0.002, -0.005, -0.01, -0.016, -0.02, -0.032, -0.04, -0.05};

constexpr double kCoincident = 1e-6;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Names are compared exactly, case included, which is why MapLayers adjusts the first letter of
// some names before looking them up.
int32_t FindLayer(LegacyImport& result, const std::string& name) {
    for (size_t i = 0; i < result.layers.size(); ++i)
        if (result.layers[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Names stay unique in the result: a second request for a name returns the first layer's index and
// ignores the visibility and colour passed with it. Layers are only ever appended here, so indices
// already held in layerMap or in entities stay valid.
int32_t AddLayer(LegacyImport& result, const std::string& name, bool visible, uint8_t colour) {
    const int32_t found = FindLayer(result, name);
    if (found >= 0)
        return found;
    LegacyImportLayer layer;
    layer.name = name;
    layer.visible = visible;
    layer.colourValue = colour;
    result.layers.push_back(layer);
    return static_cast<int32_t>(result.layers.size() - 1);
}

// rfind with position 0 can match only at the very start, so a long name is not searched through.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The layer table of section 2 mapped to layers.
void MapLayers(ReadState& state, LegacyStream& stream) {
    // Every table entry pushes exactly one value onto layerMap, whichever branch it takes. Headers
    // refer to layers by table position, so an entry that pushed nothing would shift all later
    // references.
    bool current = false;
    for (const LegacyLayerEntry& entry : stream.layers) {
        // In this mode the whole table collapses onto one visible layer, whatever the entries'
        // names and flags say.
        if ((stream.modeWord & LEGACY_MODE_LAYER1) != 0) {
            state.layerMap.push_back(AddLayer(state.result, "Layer1", true, 255));
            continue;
        }
        // Such an entry gets no layer of its own; its objects go where the previous entry's go. As
        // the first entry it maps to -1, which leaves its objects without a layer.
        if (StartsWith(entry.name, ".tem")) {
            state.layerMap.push_back(state.layerMap.empty() ? -1 : state.layerMap.back());
            continue;
        }
        // Only the first letter is raised, so "construction" becomes the same "Construction" layer
        // that LegacyRec_Line uses, and "dimensions2" becomes "Dimensions2".
        std::string name = entry.name.empty() ? std::string("Layer1") : entry.name;
        if (StartsWith(name, "construction"))
            name[0] = 'C';
        else if (StartsWith(name, "dimension"))
            name[0] = 'D';
        // Bit 0 of the flags hides a layer, bit 1 marks the current one and the second byte is the
        // colour code. For example 0x0302 is visible and current, with code 3, which gives colour
        // value 4.
        const bool visible = (entry.flags & 1) == 0 || state.options.showHiddenLayers != 0;
        const uint8_t colour = Legacy_LayerColourValue((entry.flags >> 8) & 0xFF);
        const int32_t index = AddLayer(state.result, name, visible, colour);
        // The first entry marked current wins and later marks are ignored. When the caller gave
        // options, no layer is made current here.
        if (!state.options.given && !current && (entry.flags & 2) != 0) {
            state.result.layers[index].makeCurrent = true;
            current = true;
        }
        state.layerMap.push_back(index);
    }
    // Without a marked entry the first visible layer becomes current; if every layer is hidden,
    // none does.
    if (!state.options.given && !current) {
        for (LegacyImportLayer& layer : state.result.layers) {
            if (layer.visible) {
                layer.makeCurrent = true;
                break;
            }
        }
    }
}

// Coordinates read from a file may be infinities or not numbers; such an
// entity is left out rather than handed to the model.
bool Finite(const LegacyEntity& e) {
    // Every points slot is tested, used or not, so a handler must leave the slots it does not need
    // finite. Control points and the matrix are not looked at here.
    for (const Pt3D& p : e.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return std::isfinite(e.angles[0]) && std::isfinite(e.angles[1]);
}

// The common header applied to an entity, and its placement.
bool FillHeader(ReadState& state, LegacyEntity& entity, const LegacyHeaderRec& header) {
    // Tested before anything is set, so a rejected entity has not been counted on a layer.
    if (!Finite(entity)) {
        state.log.push_back("an object whose coordinates are not numbers was left out");
        return false;
    }
    entity.colour = Legacy_PaletteColour(header.colour);
    // A pattern number of 13 or more leaves the entity's pattern as it was.
    if (header.pattern < 13)
        entity.pattern = header.pattern;
    entity.weight = kWeights[header.weight & 7];
    entity.stateFlags = header.flags & 0x05;
    // A construction line keeps the layer its handler gave it. Otherwise the level's own layer
    // wins, which exists when the file has several levels; then the header's index through
    // layerMap; an index outside the table falls back to the first entry, and an empty table gives
    // -1.
    if (state.options.useLayers != 0 && entity.shape != LegacyShape::ConstructionLine) {
        if (state.levelLayer >= 0)
            entity.layer = state.levelLayer;
        else if (header.layer >= 0 && static_cast<size_t>(header.layer) < state.layerMap.size())
            entity.layer = state.layerMap[header.layer];
        else
            entity.layer = state.layerMap.empty() ? -1 : state.layerMap[0];
    }
    // The level number sits above the low 16 bits and the record's tag fills the low byte: level 2
    // with tag 5 gives 131077.
    entity.tag = (state.levelIndex << 16) | (header.tag & 0xFF);
    // This count is undone by Legacy_DropFrom, so an entity's header must be applied once and its
    // layer not changed afterwards without moving the count.
    if (entity.layer >= 0)
        ++state.result.layers[entity.layer].objects;
    return true;
}

void ApplyHeader(ReadState& state, LegacyEntity entity, const LegacyHeaderRec& header) {
    Legacy_ApplyHeader(state, std::move(entity), header);
}

void SetArrows(ReadState& state, LegacyEntity& entity, const LegacyArrowRec& arrow) {
    // The two top bits ask for an arrow at the end and at the start. Style and size are remembered
    // in the state only when at least one is set; a record with neither leaves both the state and
    // the entity's arrow fields alone.
    if ((arrow.flags & 0xC000) != 0) {
        state.arrowStyle = arrow.style;
        state.arrowSize = arrow.size;
    }
    if ((arrow.flags & 0xC000) == 0)
        return;
    const double z = state.arrowSize;
    struct Arrow {
        int kind;
        double width, length;
    };
    // The default shape, also used for style 0 and for styles above 7: a size of 2 gives kind 1,
    // width 1 and length 2.5.
    Arrow a{1, z / 2.0, z * 1.25};
    switch (state.arrowStyle) {
        case 1:
            a = {2, z / 2.0, z};
            break;
        case 2:
            a = {3, z / 2.0, z * 1.25};
            break;
        case 3:
        case 4:
        case 5:
            // For styles 3 to 7 the kind is the style plus one, continuing the kinds 2 and 3 given
            // to styles 1 and 2.
            a = {state.arrowStyle + 1, z / 2.0, z};
            break;
        case 6:
        case 7:
            a = {state.arrowStyle + 1, z / 2.25, z / 2.25};
            break;
        default:
            break;
    }
    entity.arrowKind = a.kind;
    entity.arrowWidth = a.width;
    entity.arrowLength = a.length;
    entity.arrowStart = (arrow.flags & 0x4000) != 0;
    entity.arrowEnd = (arrow.flags & 0x8000) != 0;
}

// The tolerance applies to each axis separately, not to the distance, and a difference of exactly
// 1e-6 does not coincide.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kCoincident && std::fabs(a.y - b.y) < kCoincident &&
           std::fabs(a.z - b.z) < kCoincident;
}

LegacyEntity PointAt(const Pt3D& p) {
    LegacyEntity e;
    e.shape = LegacyShape::Point;
    e.points[0] = p;
    return e;
}

void LegacyRec_Line(ReadState& state, LegacyStream& stream) {
    LegacyLineRec rec;
    if (!LegacyRec_LineFields(stream, rec))
        return;
    // A line without length becomes a point. This is decided before the construction test, so such
    // a point gets its layer in the ordinary way and no construction layer is made for it.
    if (Coincide(rec.start, rec.end)) {
        ApplyHeader(state, PointAt(rec.start), rec.header);
        return;
    }
    LegacyEntity e;
    e.points[0] = rec.start;
    e.points[1] = rec.end;
    // Colour 6 on layer 0 is how a construction line is recognised. Its layer is set here even
    // when the options turn layers off, because FillHeader leaves this shape's layer alone; it
    // gets no arrows.
    if (rec.header.colour == 6 && rec.header.layer == 0) {
        e.shape = LegacyShape::ConstructionLine;
        e.layer = AddLayer(state.result, "Construction", true, 255);
    } else {
        e.shape = LegacyShape::Line;
        SetArrows(state, e, rec.arrow);
    }
    ApplyHeader(state, std::move(e), rec.header);
}

void ZeroTiny(Pt3D& p) {
    for (double* c : {&p.x, &p.y, &p.z})
        if (std::fabs(*c) < 1e-14)
            *c = 0.0;
}

void LegacyRec_Arc(ReadState& state, LegacyStream& stream, uint8_t kind) {
    LegacyArcRec rec;
    if (!LegacyRec_ArcFields(stream, rec))
        return;
    // With next to no radius there is no direction to build a normal from, so the arc becomes a
    // point at its centre.
    if (std::fabs(rec.radius) < 1e-6) {
        ApplyHeader(state, PointAt(rec.center), rec.header);
        return;
    }
    // Clears rounding noise before the subtraction and cross product, so that it does not tilt the
    // normal.
    ZeroTiny(rec.start);
    ZeroTiny(rec.center);
    ZeroTiny(rec.inPlane);
    // The plane comes from the radius to the start crossed with the in-plane vector. If these are
    // parallel or either is zero the product vanishes and Normalize fails; huge or infinite
    // components are refused before it is tried.
    Pt3D normal = (rec.start - rec.center) ^ rec.inPlane;
    if (std::fabs(normal.x) > 1e12 || std::fabs(normal.y) > 1e12 || std::fabs(normal.z) > 1e12 ||
        !normal.Normalize())
        return;  // a degenerate arc is left out
    LegacyEntity e;
    e.shape = LegacyShape::Arc;
    // A clockwise arc is the same arc counterclockwise about the other normal.
    if (rec.clockwise != 0)
        normal = -normal;
    e.arcKind = kind;
    // The slots are centre, start, end, normal and the record's fifth point. Legacy_ReadBuffer
    // relies on the normal being in slot 3 when it converts lengths, so the order must match
    // there.
    e.points[0] = rec.center;
    e.points[1] = rec.start;
    e.points[2] = rec.end;
    e.points[3] = normal;
    e.points[4] = rec.fifth;
    SetArrows(state, e, rec.arrow);
    ApplyHeader(state, std::move(e), rec.header);
}

void LegacyRec_Point(ReadState& state, LegacyStream& stream) {
    LegacyPointRec rec;
    if (!LegacyRec_PointFields(stream, rec)) {
        // A short record is forgiven by clearing overrun, since ReadBody refuses the whole file if
        // that flag is still set after the levels. A failed stream is left as it is and stays
        // fatal.
        if (!stream.failed) {
            stream.in.overrun = false;  // the record is skipped by its length
            state.log.push_back("a point record shorter than its fields was skipped");
        }
        return;
    }
    ApplyHeader(state, PointAt(rec.position), rec.header);
}

void LegacyRec_Ellipse(ReadState& state, LegacyStream& stream) {
    LegacyEllipseRec rec;
    if (!LegacyRec_EllipseFields(stream, rec))
        return;
    // The matrix is stored by rows, and its columns are the two half axes and the centre.
    const double* m = rec.matrix;
    const Pt3D X(m[0], m[3], m[6]);
    const Pt3D Y(m[1], m[4], m[7]);
    const Pt3D C(m[2], m[5], m[8]);
    Pt3D x = X;
    Pt3D y = Y;
    // An axis without length, or two parallel axes, spans no plane, and the ellipse is left out.
    if (!x.Normalize() || !y.Normalize())
        return;
    Pt3D n = x ^ y;
    if (!n.Normalize())
        return;
    // Three corners, in order, of the parallelogram around the ellipse; the fourth follows from
    // them.
    const Pt3D p1 = C - X - Y;
    const Pt3D p2 = C + X - Y;
    const Pt3D p3 = C + X + Y;
    // The angle at P2 between P1 and P3 about the normal, in degrees.
    const Pt3D a = p1 - p2;
    const Pt3D b = p3 - p2;
    // With centre 0, X = (2,0,0) and Y = (0,1,0), the corners are (-2,-1), (2,-1) and (2,1), so a
    // = (-4,0), b = (0,2) and atan2(-8, 0) gives -90, raised to 270. Perpendicular axes therefore
    // come out near 270.
    double angle = std::atan2((a ^ b) * n, a * b) * kDegreesPerRadian;
    if (angle < 0.0)
        angle += 360.0;
    LegacyEntity e;
    e.shape = LegacyShape::Ellipse;
    // Unit directions, kept in slots 3 and 4 so that the length conversion, which takes the first
    // three slots of an ellipse, does not scale them.
    e.points[3] = x;
    e.points[4] = y;
    e.angles[0] = rec.angles[0] * kDegreesPerRadian;
    e.angles[1] = rec.angles[1] * kDegreesPerRadian;
    // Skewed axes need all three corners (subtype 4). Perpendicular ones need two points: centre
    // and corner for subtype 6, or two opposite corners for subtype 1, chosen by bit 0 of the
    // first value.
    if (std::fabs(angle - 90.0) >= 0.000036 && std::fabs(angle - 270.0) >= 0.000036) {
        e.subtype = 4;
        e.points[0] = p1;
        e.points[1] = p2;
        e.points[2] = p3;
    } else {
        e.subtype = (rec.values[0] & 1) != 0 ? 6 : 1;
        e.points[0] = e.subtype == 6 ? C : p1;
        e.points[1] = p3;
    }
    ApplyHeader(state, std::move(e), rec.header);
}

void LegacyRec_Chain(ReadState& state, LegacyStream& stream) {
    LegacyChainRec rec;
    if (!LegacyRec_ChainFields(stream, rec))
        return;
    const std::vector<double>& c = rec.coordinates;
    // Each point after the first makes a line from its predecessor: 9 values give two lines, 3 or
    // fewer give none, and one or two leftover values at the end are ignored. Every segment
    // becomes an entity of its own with the same header, so each is counted and tested for finite
    // coordinates separately.
    for (size_t i = 3; i + 2 < c.size(); i += 3) {
        LegacyEntity e;
        e.shape = LegacyShape::Line;
        e.points[0] = Pt3D(c[i - 3], c[i - 2], c[i - 1]);
        e.points[1] = Pt3D(c[i], c[i + 1], c[i + 2]);
        ApplyHeader(state, std::move(e), rec.header);
    }
}

void AddView(ReadState& state, const LegacyViewEntry& view) {
    // The standard views are passed over by exact name, so only views with other names are added.
    for (const char* standard : {"Right", "Front", "Top", "Isometric", "Trimetric"})
        if (view.name == standard)
            return;
    LegacyEntity e;
    e.shape = LegacyShape::View;
    e.name = view.name;
    e.points[0] = view.eye;
    e.points[1] = view.target;
    e.points[2] = view.up;
    // Views have no record header and are appended directly, without layer, tag or owner being
    // set. One with coordinates that are not finite is dropped without a log line.
    if (Finite(e))
        state.result.entities.push_back(std::move(e));
}

}  // namespace

void Legacy_ApplyHeader(ReadState& state, LegacyEntity entity, const LegacyHeaderRec& header) {
    if (!FillHeader(state, entity, header))
        return;
    // An owner already chosen by the handler is kept; otherwise the entity joins the innermost
    // open group, or none when that is -1. Owners are indices into the entity list, so its order
    // must not change afterwards.
    if (entity.owner < 0)
        entity.owner = state.openGroup;
    state.result.entities.push_back(std::move(entity));
}

void Legacy_ApplyHeaderAt(ReadState& state, size_t index, const LegacyHeaderRec& header) {
    // The entity keeps its place and owner; only the header's values and the layer count are
    // added. An index past the end is ignored.
    if (index < state.result.entities.size())
        FillHeader(state, state.result.entities[index], header);
}

void Legacy_DropFrom(ReadState& state, size_t index) {
    std::vector<LegacyEntity>& entities = state.result.entities;
    // The counts are taken back while the entities still exist to name their layers; erasing first
    // would lose them. An index at or past the end changes nothing.
    for (size_t i = index; i < entities.size(); ++i)
        if (entities[i].layer >= 0)
            --state.result.layers[entities[i].layer].objects;
    if (index < entities.size())
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index), entities.end());
}

namespace {

void SkipEndBlock(LegacyStream& stream) {
    // Steps from record to record by their lengths until one is named "$END". The length counts
    // from just after the type and length fields and includes the name: with the name starting at
    // 100 and a length of 40, the next record is at 140.
    while (!stream.failed && !stream.in.overrun) {
        int32_t type = 0;
        int32_t lengthValue = 0;
        std::string name;
        LegacyStream_Fields(stream, "il", {type, lengthValue});
        const size_t start = stream.in.pos;
        const int32_t length = LegacyStream_RecordLength(stream, lengthValue);
        // The sign is tested first, because a negative length cast to size_t would turn into a
        // huge number.
        if (length < 0 || static_cast<size_t>(length) > stream.in.Remaining()) {
            stream.Fail("a block record is longer than the bytes that hold it");
            return;
        }
        LegacyStream_Fields(stream, "C", {LegacyField(name, 256)});
        // A name past its record's end would send the walk back to the same
        // record for ever: the block is damaged.
        if (stream.in.pos > start + static_cast<size_t>(length)) {
            stream.Fail("a block record is shorter than its name");
            return;
        }
        // The walk ends right behind this name; the last record's length is not applied.
        if (name == "$END")
            return;
        stream.in.pos = start + static_cast<size_t>(length);
    }
}

void SkipBlobs(LegacyStream& stream, int16_t fileVersion) {
    // Before version 15 there is exactly one block and no count is stored; reading one there would
    // take the block's size for it.
    int32_t count = 1;
    if (fileVersion >= 15)
        LegacyStream_Fields(stream, "i", {count});
    for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
        int32_t size = 0;
        LegacyStream_Fields(stream, "i", {size});
        if (size < 0 || static_cast<size_t>(size) > stream.in.Remaining()) {
            stream.Fail("an opaque block passes the end of the file");
            return;
        }
        stream.in.pos += static_cast<size_t>(size);
    }
}

void ReadRecords(LegacyStream& stream, int32_t count, int32_t* status) {
    // A status that is already non-zero on entry reads nothing, so an earlier error carries
    // through without a test at each call.
    for (int32_t i = 0; i < count && *status == 0; ++i) {
        LegacyStream_ReadRecord(stream, status);
        if (stream.failed)
            *status = -1;
    }
}

void ReadPlaneBlock(LegacyStream& stream, int32_t* status) {
    int32_t count = 0;
    int32_t value = 0;
    LegacyStream_Fields(stream, "ii", {count, value});
    ReadRecords(stream, count, status);
}

void ReadLevel(ReadState& state, LegacyStream& stream, int32_t* status, bool several) {
    const int16_t V = Legacy_FileVersion(stream);
    std::string name;
    Legacy_ReadName(&name, stream);
    // In a file of several levels each level gets a layer of its own name, which FillHeader then
    // prefers to the layer in each object's header.
    if (several) {
        state.levelLayer =
            AddLayer(state.result, name.empty() ? std::string("Layer1") : name, state.nextLevelVisible, 255);
    }
    // The optional parts depend on the version and must be consumed in this order, even though
    // their contents are not used, for the object count to be read from the right place.
    if (V >= 6) {
        int32_t flag = 0;
        LegacyStream_Fields(stream, "i", {flag});
        if (flag == 1)
            SkipEndBlock(stream);
    }
    if (V >= 10)
        ReadPlaneBlock(stream, status);
    int32_t objects = 0;
    LegacyStream_Fields(stream, "l", {objects});
    if (stream.failed || stream.in.overrun) {
        *status = -1;
        return;
    }
    ReadRecords(stream, objects, status);
    // Levels are visible up to and including the first that holds objects: with 0, 12 and 5
    // objects, the first two are created visible and the third hidden. A level whose name already
    // has a layer keeps that layer's visibility.
    if (several && objects > 0)
        state.nextLevelVisible = false;
}

int ReadBody(ReadState& state, LegacyStream& stream) {
    const int16_t V = Legacy_FileVersion(stream);
    std::string name;
    Legacy_ReadName(&name, stream);
    int32_t status = 0;
    // From here to the level count the fields are mostly read to move the stream on; each version
    // test mirrors what that version stores, and a wrong one would misplace everything after it.
    if (V >= 14) {
        LegacyStream_ReadRecord(stream, &status);
        LegacyStream_ReadRecord(stream, &status);
    }
    if (V >= 4) {
        int32_t values[4];
        LegacyStream_Fields(stream, "llll", {values[0], values[1], values[2], values[3]});
    }
    if (V >= 5)
        SkipBlobs(stream, V);
    if (V >= 1) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        // The failure tests in the loop condition stop a damaged, very large count from running on
        // after the data has ended.
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            std::string entry;
            int16_t value = 0;
            double reals[4];
            Pt3D a;
            Pt3D b;
            Legacy_ReadName(&entry, stream);
            LegacyStream_Fields(stream, "s 4d 3d 3d", {value, reals, a, b});
        }
    }
    if (V == 8) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        for (int32_t i = 0; i < count && !stream.failed && !stream.in.overrun; ++i) {
            LegacyViewEntry view;
            if (Legacy_ReadView(stream, &view))
                AddView(state, view);
        }
    }
    if (V >= 13) {
        int32_t flags = 0;
        LegacyStream_Fields(stream, "l", {flags});
    }
    int32_t levels = 0;
    LegacyStream_Fields(stream, "i", {levels});
    // Starts the levels from the stream's condition alone; a status left by the two leading
    // records is not carried on.
    status = (stream.failed || stream.in.overrun) ? -1 : 0;
    for (int32_t i = 0; i < levels && status == 0; ++i) {
        state.levelIndex = i;
        ReadLevel(state, stream, &status, levels > 1);
        // Counts a level once it has been read to its end without an error.
        if (status == 0)
            ++state.result.levels;
    }
    // Running out of bytes in the levels refuses the file. The sheets are read after this test and
    // overrun is cleared behind them, so sheets that are cut short do not cost the levels already
    // read; a failed stream still does.
    if (stream.failed || stream.in.overrun)
        return 0;
    if (status == 0)
        Legacy_ReadSheets(state, stream);
    stream.in.overrun = false;
    return stream.failed ? 0 : 1;
}

}  // namespace

// Handlers return nothing: trouble is reported through the stream's flags and the log. The arc
// classes share one handler and differ in the kind stored with the entity.
void Legacy_DispatchRecord(ReadState& state, int16_t classNumber, LegacyStream& stream) {
    switch (classNumber) {
        case LEGACY_CLASS_LINE:
            LegacyRec_Line(state, stream);
            break;
        case LEGACY_CLASS_ARC:
        case LEGACY_CLASS_ARCCTR:
            LegacyRec_Arc(state, stream, 9);
            break;
        case LEGACY_CLASS_ARC3PT:
            LegacyRec_Arc(state, stream, 8);
            break;
        case LEGACY_CLASS_ARCTAN:
            LegacyRec_Arc(state, stream, 10);
            break;
        case LEGACY_CLASS_POINT:
            LegacyRec_Point(state, stream);
            break;
        case LEGACY_CLASS_ELLIPSE:
            LegacyRec_Ellipse(state, stream);
            break;
        case LEGACY_CLASS_CHAIN:
            LegacyRec_Chain(state, stream);
            break;
        case LEGACY_CLASS_TEXT:
            LegacyRec_Text(state, stream);
            break;
        case LEGACY_CLASS_STYLE:
            LegacyRec_Style(state, stream);
            break;
        case LEGACY_CLASS_CLUMP:
            LegacyRec_Group(state, stream);
            break;
        case LEGACY_CLASS_INSTANCE:
            LegacyRec_Instance(state, stream);
            break;
        case LEGACY_CLASS_WALL:
            LegacyRec_Wall(state, stream);
            break;
        case LEGACY_CLASS_UNITS:
        case LEGACY_CLASS_HATCH:
            LegacyRec_Hatch(state, stream);
            break;
        case LEGACY_CLASS_LIGHT:
            LegacyRec_Light(state, stream);
            break;
        case LEGACY_CLASS_SPLINE:
            LegacyRec_Spline(state, stream);
            break;
        case LEGACY_CLASS_NURBSURF:
            LegacyRec_NurbsSurface(state, stream);
            break;
        case LEGACY_CLASS_VOLUME:
            LegacyRec_Volume(state, stream);
            break;
        case LEGACY_CLASS_LDIMEN:
        case LEGACY_CLASS_RDIMEN:
        case LEGACY_CLASS_RADDIMEN:
        case LEGACY_CLASS_DIADIMEN:
        case LEGACY_CLASS_ADIMEN:
            LegacyRec_Dimension(state, stream, classNumber);
            break;
        default:
            break;  // skipped by its length
    }
}

const char* Legacy_PatternName(int index) {
    // An empty name is returned both for an index out of range and for entries 2 and 3, so it does
    // not tell the two apart.
    return index >= 0 && index < 13 ? kPatterns[index] : "";
}

Color8 Legacy_PaletteColour(int index) {
    // An index outside 0 to 64 gives the first entry, black. The casts below cut off the fraction,
    // so 0.5 becomes 127, not 128.
    const PaletteEntry& p = kPalette[index >= 0 && index <= 64 ? index : 0];
    return Color8(static_cast<uint8_t>(p.r * 255.0), static_cast<uint8_t>(p.g * 255.0),
                  static_cast<uint8_t>(p.b * 255.0));
}

uint8_t Legacy_LayerColourValue(int code) {
    constexpr uint8_t kValues[8] = {255, 2, 8, 4, 5, 3, 7, 1};
    // Codes 1 to 7 pick from the table; 0 and anything above 7 give 255.
    return code >= 1 && code <= 7 ? kValues[code] : 255;
}

int Legacy_ReadBuffer(const uint8_t* data, size_t size, const LegacyImportOptions& options, LegacyImport* out,
                      std::vector<std::string>* diagnostics) {
    std::vector<std::string> scratch;
    std::vector<std::string>& log = diagnostics != nullptr ? *diagnostics : scratch;
    *out = LegacyImport();
    LegacyImport result;
    // The state holds references to the options, result and log, and the stream's dispatcher
    // refers to the state. The stream is declared after them and so is destroyed first.
    ReadState state{options, result, log};
    // The dispatcher and the extension codes serve the symbol library, which
    // is read with the sections when the stream opens.
    auto prepare = [&state, &log](LegacyStream& s) {
        s.log = &log;
        s.dispatch = [&state](LegacyStream& inner, int16_t classNumber) {
            Legacy_DispatchRecord(state, classNumber, inner);
        };
        Legacy_RegisterAnnotation(state, s);
    };
    std::unique_ptr<LegacyStream> stream;
    std::string reason;
    if (LegacyStream_OpenBuffer(&stream, data, size, LEGACY_MODE_READ | 0x03, &reason, prepare) != 1) {
        log.push_back(reason.empty() ? std::string("open") : reason);
        return 0;
    }
    result.flavour1 = stream->flavour == 1;
    // Must come before the body is read, since FillHeader looks up each object's layer in the map
    // built here.
    MapLayers(state, *stream);
    for (const LegacyViewEntry& view : stream->views)
        AddView(state, view);
    const int ok = ReadBody(state, *stream);
    if (ok != 1) {
        log.push_back(stream->error.empty() ? std::string("the file ends before its contents")
                                            : stream->error);
        return 0;
    }
    if (result.flavour1) {
        // Lengths of this flavour are divided by 25.4, so 254 becomes 10. Doing it after reading
        // means the handlers' tolerances, such as the one for coinciding ends, work on the file's
        // own units.
        constexpr double kScale = 1.0 / 25.4;
        for (LegacyEntity& e : result.entities) {
            // Trim curves lie in their surface's parameter box.
            if (e.owner >= 0 && result.entities[e.owner].shape == LegacyShape::Surface)
                continue;
            // The positions among each shape's points (the rest are directions).
            int count = 2;
            // The default of two covers both ends of a line, and the eye and target of a view,
            // whose up direction in the third slot must stay unscaled.
            switch (e.shape) {
                case LegacyShape::Arc:
                    count = 5;
                    break;
                case LegacyShape::Ellipse:
                    count = 3;
                    break;
                case LegacyShape::Text:
                case LegacyShape::Symbol:
                case LegacyShape::Instance:
                    count = 1;
                    break;
                case LegacyShape::Group:
                    count = 0;
                    break;
                default:
                    break;
            }
            for (int i = 0; i < count; ++i) {
                if (e.shape == LegacyShape::Arc && i == 3)
                    continue;  // the normal is a direction
                e.points[i] = e.points[i] * kScale;
            }
            for (Pt3D& p : e.controlPoints)
                p = p * kScale;
            if (e.height > 0.0)
                e.height *= kScale;
            e.boxWidth *= kScale;
            // Elements 12 to 14 are the matrix's translation; the others hold directions and
            // factors that do not depend on the unit.
            for (int i = 12; i < 15; ++i)
                e.matrix[i] *= kScale;
        }
    }
    *out = std::move(result);
    return 1;
}
