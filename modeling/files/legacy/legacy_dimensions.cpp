// The legacy dimension records: the base fields every kind starts with (the
// text, tolerances, precision, arrow byte and an optional text object), then
// the linear, radial and angular layouts by their class versions, turned into
// the description of a linear, radial or angular dimension.
#include <cmath>

#include "modeling/files/legacy/legacy_read_state.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// The versions handed to LegacyStream_ClassVersion with the class constant; each reader then picks
// its layout by the version that comes back.
inline constexpr int16_t kVersionDimen = 4;
inline constexpr int16_t kVersionRadial = 6;
inline constexpr int16_t kVersionAngular = 3;

// The dimension kinds (subtype letters) the legacy kinds map to.
inline constexpr uint8_t kHorizontal = 77;  // 'M'
inline constexpr uint8_t kVertical = 78;    // 'N'
inline constexpr uint8_t kAligned = 79;     // 'O'
inline constexpr uint8_t kOrdinateX = 96;
inline constexpr uint8_t kOrdinateY = 97;

// A cursor past its limit goes on yielding 0xFF bytes, so values read there can look ordinary. The
// readers test this before they act on what they read.
bool Ok(const LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

// The fields of the display group "bbbbffb".
struct Display {
    // These initial values stand wherever the class version carries no display group; a placement
    // of 0 becomes text placement 1 in Map.
    uint8_t placement = 0;
    uint8_t zeros = 0;
    float arrowHeight = 1.0f;
    float arrowLength = 1.0f;
    uint8_t tolPrecision = 3;
};

// Does not test the stream itself; each caller calls Ok afterwards. The letters of the format and
// the list of targets have to match one for one, so the two dropped bytes still need a place.
void ReadDisplay(LegacyStream& stream, Display& d) {
    uint8_t unused[2] = {0, 100};
    LegacyStream_Fields(
        stream, "bbbbffb",
        {d.placement, unused[0], d.zeros, unused[1], d.arrowHeight, d.arrowLength, d.tolPrecision});
}

// The base fields: the text, the tolerances, the bytes and the text object's
// first paragraph style.
struct Base {
    LegacyHeaderRec header;
    std::string text;
    float upper = 0.0f;
    float lower = 0.0f;
    uint8_t precision = 3;
    uint8_t tolDisplay = 0;
    uint8_t arrow = 0;
    // font means something only when this is set, and Map copies the font values only then.
    bool hasFont = false;
    LegacyStyle font;
};

// Answers false when the header or the fields cannot be read, and the caller then skips the
// record. On success the stream stands at the first field of the specific layout.
bool ReadBase(ReadState& state, LegacyStream& stream, Base& b) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_DIMEN, kVersionDimen);
    // Set before the header is read; setting them afterwards would overwrite whatever the header
    // call stores.
    b.header.pattern = 1;
    b.header.weight = 1;
    if (!LegacyRec_HeaderFields(stream, b.header))
        return false;
    // Below version 2 nothing but the header is read here, so the text stays empty, the precision
    // 3 and the tolerances 0. That still counts as success.
    if (version < 2)
        return true;
    uint8_t unused = 0;
    int32_t hasText = 0;
    LegacyStream_Fields(
        stream, "Sffbbbbi",
        {LegacyField(b.text), b.upper, b.lower, b.precision, b.tolDisplay, b.arrow, unused, hasText});
    // Tested before hasText is used, since a flag made of overrun bytes would start a text read
    // that has no data.
    if (!Ok(stream))
        return false;
    // The whole text object is read though only its first run's style is kept, because the layout
    // of the specific kind follows it in the stream.
    if (hasText != 0) {
        LegacyTextFields text;
        if (!Legacy_ReadTextFields(state, stream, &text))
            return false;
        if (!text.paragraphs.empty() && text.paragraphs[0].runStyled) {
            b.hasFont = true;
            b.font = text.paragraphs[0].firstRun;
        }
    }
    return Ok(stream);
}

// Display 2 gives mode 13 and display 7 gives mode 3; a byte of 9 or more falls back to mode 1 and
// never indexes past the table.
int16_t ToleranceMode(uint8_t display) {
    constexpr int16_t kModes[9] = {1, 2, 13, 5, 6, 7, 8, 3, 4};
    return display <= 8 ? kModes[display] : 1;
}

// The common mapping of the base fields and the display group.
void Map(const Base& b, const Display& d, LegacyDimensionStyle& s) {
    s.lower = b.lower;
    s.upper = b.upper;
    s.precision = b.precision;
    s.tolPrecision = d.tolPrecision;
    // The sum is made as an int and stored in 16 bits, so an arrow byte of 255 becomes 256 and
    // does not wrap to 0.
    s.arrowType = static_cast<uint16_t>(b.arrow + 1);
    s.arrowHeight = d.arrowHeight;
    s.arrowLength = d.arrowLength;
    s.zeros = d.zeros & 0x0F;
    if (b.hasFont) {
        s.hasFont = true;
        s.fontHeight = b.font.height;
        s.fontIndex = b.font.font;
        s.fontStyle = b.font.styleByte;
    }
    // The text splits at its first '#': "a#b#c" gives the prefix "a" and the suffix "b#c". Without
    // a '#' the whole text is the prefix and the suffix is empty.
    const size_t hash = b.text.find('#');
    s.prefix = b.text.substr(0, hash);
    s.suffix = hash == std::string::npos ? std::string() : b.text.substr(hash + 1);
    s.textPlacement = d.placement == 1 ? 3 : d.placement == 2 ? 4 : 1;
    s.toleranceMode = ToleranceMode(b.tolDisplay);
}

// A dimension whose def points are all numbers joins the description.
void AddDimension(ReadState& state, LegacyEntity e, const LegacyHeaderRec& header) {
    // One infinite or NaN coordinate drops the whole dimension, without a log entry.
    for (const Pt3D& q : e.controlPoints)
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return;
    Legacy_ApplyHeader(state, std::move(e), header);
}

void ReadLinear(ReadState& state, LegacyStream& stream, const Base& b) {
    const int16_t version =
        LegacyStream_ClassVersion(stream, LEGACY_CLASS_LDIMEN, stream.formatVersion < 3 ? 2 : 5);
    Pt3D p[6];
    float f45[2] = {0.0f, 0.5f};
    int16_t s6 = 0;
    uint8_t c7 = 0;
    Pt3D normal(0, 0, 1);
    int16_t kind = 0;
    float gap = 0.4f;
    uint8_t witness = 3;
    float over = 0.4f;
    int16_t inside = 0;
    float six[6] = {-1, -1, 1, -1, -1, -1};
    Display d;
    // Map turns placement 2 into text placement 4; a display group read below replaces this start
    // value.
    d.placement = 2;
    if (version >= 5) {
        // Several targets, such as s6, c7, normal and the last six floats, are read only to keep
        // the later fields in step.
        LegacyStream_Fields(stream, "VVVffsc3dsVVVfbfsffffff",
                            {p[0],   p[1],   p[2],   f45[0], f45[1], s6,     LegacyField(&c7, 1),
                             normal, kind,   p[3],   p[4],   p[5],   gap,    witness,
                             over,   inside, six[0], six[1], six[2], six[3], six[4],
                             six[5]});
        ReadDisplay(stream, d);
    }
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a linear dimension shorter than its fields was skipped");
        return;
    }
    LegacyEntity e;
    e.shape = LegacyShape::Dimension;
    Map(b, d, e.dimension);
    const Pt3D& direction = p[3];
    // 0 marks a kind that cannot be mapped and is tested after the switch.
    uint8_t subtype = 0;
    switch (kind) {
        case 0:
            subtype = kVertical;
            break;
        case 1:
            subtype = kHorizontal;
            break;
        case 2:
            subtype = kAligned;
            break;
        case 4:
            // x is tested first, so a direction of (1, 1, 0) is horizontal; (0, 0, 1) leaves the
            // subtype 0 and the dimension is left out.
            subtype = direction.x != 0.0 ? kHorizontal : direction.y != 0.0 ? kVertical : 0;
            e.dimension.extras = true;
            // Bit 0 is the start and bit 1 the end: a witness of 2 gives start 0 and end 1, the
            // default 3 gives both.
            e.dimension.witnessStart = witness & 1;
            e.dimension.witnessEnd = (witness >> 1) & 1;
            e.dimension.extensionGap = gap;
            e.dimension.extensionOver = over;
            e.dimension.lineInside = inside;
            break;
        case 5:
            subtype = direction.x != 0.0 ? kOrdinateX : direction.y != 0.0 ? kOrdinateY : 0;
            break;
        default:
            break;
    }
    if (subtype == 0) {
        state.log.push_back("a linear dimension of kind " + std::to_string(kind) + " was left out");
        return;
    }
    e.subtype = subtype;
    e.arcKind = 'L';
    // p[3] served only as the direction and is not stored; p[4] and p[5] go into points.
    e.controlPoints.assign(p, p + 3);
    e.points[0] = p[4];
    e.points[1] = p[5];
    AddDimension(state, std::move(e), b.header);
}

// Takes the base by value because version 0 replaces its text with a string from its own layout.
void ReadRadial(ReadState& state, LegacyStream& stream, Base b) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_RDIMEN, kVersionRadial);
    Pt3D p[4];
    float unused[2] = {0, 0};
    uint8_t flags = 0;
    Pt3D plane1(0, 0, 1);
    Pt3D plane2(1, 0, 0);
    Display d;
    if (version == 0) {
        std::string first;
        std::string second;
        LegacyStream_Fields(
            stream, "VVVVffSS",
            {p[0], p[1], p[2], p[3], unused[0], unused[1], LegacyField(first), LegacyField(second)});
        b.text = first;
    } else {
        LegacyStream_Fields(stream, "VVVff", {p[0], p[1], p[2], unused[0], unused[1]});
        // Each version keeps the groups of the earlier ones and appends its own, so these tests
        // must stay in file order. Version 4 reads the flags, both vectors and tolPrecision, but
        // no zeros byte.
        if (version >= 2)
            LegacyStream_Fields(stream, "b", {flags});
        if (version >= 3)
            LegacyStream_Fields(stream, "VV", {plane1, plane2});
        if (version >= 4)
            LegacyStream_Fields(stream, "b", {d.tolPrecision});
        if (version >= 5)
            LegacyStream_Fields(stream, "b", {d.zeros});
        if (version >= 6) {
            // Overwrites the tolPrecision and zeros just read for versions 4 and 5.
            ReadDisplay(stream, d);
            float f = 0.75f;
            std::string first;
            std::string second;
            LegacyStream_Fields(stream, "fSS", {f, LegacyField(first), LegacyField(second)});
        }
    }
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a radial dimension shorter than its fields was skipped");
        return;
    }
    LegacyEntity e;
    e.shape = LegacyShape::Dimension;
    Map(b, d, e.dimension);
    const bool first = (flags & 1) != 0;
    const bool second = (flags & 2) != 0;
    // Flags 0, 1, 2 and 3 give 92, 93, 94 and 95. Versions below 2 store no flags and so end up as
    // 92.
    e.subtype = first && second ? 95 : first ? 93 : second ? 94 : 92;
    e.arcKind = 'R';
    e.controlPoints.assign(p, p + 3);
    e.points[0] = plane2;
    e.points[1] = plane1 ^ plane2;
    AddDimension(state, std::move(e), b.header);
}

void ReadAngular(ReadState& state, LegacyStream& stream, const Base& b) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_ADIMEN, kVersionAngular);
    Pt3D a[8];
    // Versions below 2 store seven points, so this value stays as the eighth; it must be set
    // before the read.
    a[7] = Pt3D(1, 0, 0);
    Display d;
    const int32_t count = version >= 2 ? 8 : 7;
    LegacyStream_Fields(stream, "*V", {LegacyField::Count(count), LegacyField(a, count)});
    float f[4] = {0.75f, 0.5f, -1.0f, -1.0f};
    if (version == 1)
        LegacyStream_Fields(stream, "f", {f[0]});
    else if (version == 2)
        LegacyStream_Fields(stream, "ff", {f[0], f[1]});
    else if (version >= 3) {
        LegacyStream_Fields(stream, "ffff", {f[0], f[1], f[2], f[3]});
        ReadDisplay(stream, d);
    }
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "an angular dimension shorter than its fields was skipped");
        return;
    }
    // Legs a6-a2 and a6-a3; when they do not meet, a6-a4 and a6-a5.
    Pt3D P[6] = {a[5], a[1], a[5], a[2], a[0], a[0]};
    Pt3D centre;
    if (!GEOM_IntersectLines(P[0], P[1], P[2], P[3], &centre, nullptr, 0, 1, 0.0001)) {
        // Only the far ends change for the second try; both legs still start at a[5].
        P[1] = a[3];
        P[3] = a[4];
        if (!GEOM_IntersectLines(P[0], P[1], P[2], P[3], &centre, nullptr, 0, 1, 0.0001)) {
            state.log.push_back("an angular dimension whose legs do not meet was left out");
            return;
        }
    }
    // Swapping the legs turns an angle of 270 degrees into one of 90. Both ends of each leg move
    // together, so that P[0], P[1] and P[2], P[3] remain pairs.
    if (GEOM_AngleAbout(P[1], centre, P[3], a[6]) > 180.0) {
        std::swap(P[0], P[2]);
        std::swap(P[1], P[3]);
    }
    LegacyEntity e;
    e.shape = LegacyShape::Dimension;
    Map(b, d, e.dimension);
    e.arcKind = 'A';
    e.controlPoints.assign(P, P + 6);
    e.points[0] = a[7];
    e.points[1] = a[6] ^ a[7];
    AddDimension(state, std::move(e), b.header);
}

}  // namespace

void LegacyRec_Dimension(ReadState& state, LegacyStream& stream, int16_t classNumber) {
    Base base;
    // The common fields come first in the record, so they must be read before any of the layouts
    // below.
    if (!ReadBase(state, stream, base)) {
        Legacy_SkipRecord(state, stream, "a dimension shorter than its common fields was skipped");
        return;
    }
    switch (classNumber) {
        case LEGACY_CLASS_LDIMEN:
            ReadLinear(state, stream, base);
            break;
        // These three classes share one layout; the subtype comes from the flags in the record,
        // not from the class number.
        case LEGACY_CLASS_RDIMEN:
        case LEGACY_CLASS_RADDIMEN:
        case LEGACY_CLASS_DIADIMEN:
            ReadRadial(state, stream, base);
            break;
        case LEGACY_CLASS_ADIMEN:
            ReadAngular(state, stream, base);
            break;
        default:
            break;  // a bare dimension or an arc length makes nothing
    }
}
