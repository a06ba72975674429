// The legacy records that carry structure: styles and the texts that use
// them, groups, the symbol library with its group blocks, symbol references
// and instances, walls and hatches (whose member records are converted by
// their own classes) and lights. Every count read from the file is checked
// against the bytes left in its record before anything is read by it.
#include <atomic>
#include <cmath>
#include <cstdio>

#include "modeling/appstate/appstate.h"
#include "modeling/files/legacy/legacy_read_state.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// Turns the structural records of a legacy file into entities in state.result. Fields are read in
// file order, and many are read only to bring the stream to the next one. Shared state links the
// records: openGroup names the owner of entities being made, depth limits nesting, and lastStyle
// with haveLastStyle hands an inline style to the reference that asked for it. A record that does
// not fit is skipped to its end with a log line. Legacy_RegisterAnnotation connects the group,
// symbol reference and symbol-making routines to the stream.
inline constexpr int16_t kVersionStyle = 4;
inline constexpr int16_t kVersionText = 1;
inline constexpr int16_t kVersionClump = 3;
inline constexpr int16_t kVersionInstance = 2;

// The instances that name no symbol take "Symbol_%ld" with this counter,
// which runs over every import of the session.
std::atomic<long> g_unnamedSymbols{1};

// The two flags differ: overrun concerns the current record and is cleared by Legacy_SkipRecord,
// while a failed stream stays failed there.
bool Ok(const LegacyStream& stream) {
    return !stream.failed && !stream.in.overrun;
}

// A count that the rest of the record cannot hold when each item takes at
// least itemBytes bytes.
bool Fits(const LegacyStream& stream, int32_t count, size_t itemBytes) {
    // The sign is tested before the cast, and dividing avoids a product that could overflow. With
    // 20 bytes left and 9 per item, 20 / 9 gives 2, so a count of 3 is refused.
    return count >= 0 && static_cast<size_t>(count) <= stream.in.Remaining() / itemBytes;
}

// Reads the body that style.kind selects. Only height, styleByte, font and align are kept; the
// other values are read to step over them, and leaving one out would shift what follows.
void StyleBody(LegacyStream& stream, int16_t version, LegacyStyle& style) {
    switch (style.kind) {
        case 0: {
            float second = 0.0f;
            int16_t styleWord = 0;
            int16_t other = 0;
            int16_t fontLength = 0;
            LegacyStream_Fields(stream, "ffsss", {style.height, second, styleWord, other, fontLength});
            std::string fontName;
            // The file holds one character more than the length says: 5 reads 6. A negative length
            // counts as 0 and reads 1.
            LegacyStream_Fields(stream, "C", {LegacyField(fontName, std::max<int32_t>(fontLength, 0) + 1)});
            if (version >= 2) {
                uint8_t raw = 0;
                LegacyStream_Fields(stream, "c", {LegacyField(&raw, 1)});
            }
            style.styleByte = static_cast<uint8_t>(styleWord & 0xFF);
            // The font is looked up only after the body was read whole, so a cut-off name is not
            // searched for.
            if (Ok(stream))
                style.font = app_Services().font_Find(fontName);
            break;
        }
        case 1: {
            double values[4];
            // The version changes the field codes here, not the number of values.
            LegacyStream_Fields(stream, version >= 3 ? "xxxx" : "DDDD",
                                {values[0], values[1], values[2], values[3]});
            break;
        }
        case 2: {
            double values[5];
            LegacyStream_Fields(stream, version >= 3 ? "sxxxxx" : "sDDDDD",
                                {style.align, values[0], values[1], values[2], values[3], values[4]});
            break;
        }
        case 3: {
            int16_t lines = 0;
            float reals[4];
            LegacyStream_Fields(stream, "sffff", {lines, reals[0], reals[1], reals[2], reals[3]});
            // Each line has nine fields in its first part, hence at least nine bytes. Setting
            // overrun by hand makes LegacyRec_Style see the bad count and skip the record.
            if (!Fits(stream, lines, 9)) {
                stream.in.overrun = true;
                return;
            }
            for (int16_t i = 0; i < lines && Ok(stream); ++i) {
                float f[7];
                int16_t s[2];
                LegacyStream_Fields(stream, "fffffssff",
                                    {f[0], f[1], f[2], f[3], f[4], s[0], s[1], f[5], f[6]});
                if (version >= 4)
                    LegacyStream_Fields(stream, "sfsffffff",
                                        {s[0], f[0], s[1], f[1], f[2], f[3], f[4], f[5], f[6]});
            }
            break;
        }
        // An unknown kind reads no body but is still a style: LegacyRec_Style records it, so it
        // takes its index and later references keep their numbering.
        default:
            break;
    }
}

// The 4x4 matrix as the file stores it (rows): column c of row r at 4r + c.
Pt3D Column(const double* m, int c) {
    // Column 3 is the origin: m[3], m[7] and m[11]. The bottom row is not used.
    return Pt3D(m[c], m[4 + c], m[8 + c]);
}

// The paragraphs of a text record; false when one of them does not fit.
bool ReadParagraphs(ReadState& state, LegacyStream& stream, int32_t count,
                    std::vector<LegacyParagraph>* out) {
    // A paragraph takes at least five bytes: its style reference and "iiii".
    if (!Fits(stream, count, 5))
        return false;
    for (int32_t i = 0; i < count && Ok(stream); ++i) {
        LegacyParagraph paragraph;
        paragraph.hasStyle = Legacy_ReadStyleRef(state, stream, &paragraph.style);
        int32_t values[2] = {0, 0};
        int32_t runs = 0;
        int32_t length = 0;
        LegacyStream_Fields(stream, "iiii", {values[0], values[1], runs, length});
        // A -1 in either number means that neither runs nor text follow. The paragraph is still
        // added, with empty text.
        if (runs != -1 && length != -1) {
            // A run takes at least two bytes: its style reference and value.
            if (!Fits(stream, runs, 2) || length < 0 || static_cast<size_t>(length) > stream.in.Remaining())
                return false;
            for (int32_t r = 0; r < runs && Ok(stream); ++r) {
                LegacyStyle style;
                const bool styled = Legacy_ReadStyleRef(state, stream, &style);
                int32_t value = 0;
                LegacyStream_Fields(stream, "i", {value});
                // Only the first run gives the paragraph its font and height; the others are read
                // to reach the text behind them.
                if (r == 0) {
                    paragraph.firstRun = style;
                    paragraph.runStyled = styled;
                    paragraph.hasRuns = true;
                }
            }
            LegacyStream_Fields(stream, "C", {LegacyField(paragraph.text, length)});
        }
        out->push_back(std::move(paragraph));
    }
    return Ok(stream);
}

// The group block of code "G": each repetition a member count and the
// members, gathered in a group whose entity index is handed back.
int32_t ReadGroupBlock(ReadState& state, LegacyStream& stream, int32_t repeat, const LegacyField& field) {
    // The start position is kept because the result is the number of bytes used, or -1 when the
    // members cannot be read.
    const size_t start = stream.in.pos;
    auto* out = static_cast<int32_t*>(field.target);
    for (int32_t i = 0; i < repeat && Ok(stream); ++i) {
        int32_t count = 0;
        LegacyStream_Fields(stream, "i", {count});
        LegacyEntity group;
        group.shape = LegacyShape::Group;
        group.name = "Trisk Group1";
        group.owner = state.openGroup;
        // The group is stored before its members are read, so that they can name it as owner
        // through openGroup. It is held by index because adding members may move the vector's
        // storage.
        const int32_t index = static_cast<int32_t>(state.result.entities.size());
        state.result.entities.push_back(group);
        const int32_t previous = state.openGroup;
        state.openGroup = index;
        const bool read = Legacy_ReadMembers(state, stream, count, "a group block");
        // Put back before the result is tested, so a failed block does not leave later entities
        // under this group.
        state.openGroup = previous;
        if (!read)
            return -1;
        if (out != nullptr)
            out[i] = index;
    }
    return static_cast<int32_t>(stream.in.pos - start);
}

// The symbol reference of code "Y": each repetition one name (empty: none).
int32_t ReadSymbolRef(LegacyStream& stream, int32_t repeat, const LegacyField& field) {
    const size_t start = stream.in.pos;
    auto* names = static_cast<std::string*>(field.target);
    const int16_t version =
        LegacyStream_ClassVersion(stream, LEGACY_CLASS_SYMBMAST, stream.formatVersion >= 2 ? 2 : 1);
    for (int32_t i = 0; i < repeat && Ok(stream); ++i) {
        std::string name;
        int32_t attributes = 0;
        int32_t index = -1;
        if (version >= 1)
            LegacyStream_Fields(stream, "Sii", {LegacyField(name), attributes, index});
        else
            LegacyStream_Fields(stream, "Si", {LegacyField(name), attributes});
        // An attribute pair takes at least two bytes.
        if (!Fits(stream, attributes, 2))
            return -1;
        // The pairs are read and dropped; they only stand between the reference and the next
        // field.
        for (int32_t a = 0; a < attributes && Ok(stream); ++a) {
            std::string attribute;
            double value = 0.0;
            LegacyStream_Fields(stream, "Sd", {LegacyField(attribute), value});
        }
        std::string given;
        // A valid index decides the name: a filled table entry gives its own, an unfilled one the
        // name in the record. Otherwise the result is empty; with three symbols, index 3 is
        // already outside. LegacyRec_Instance then makes up a name.
        if (version >= 1 && index >= 0 && static_cast<size_t>(index) < stream.symbols.size()) {
            const LegacySymbolEntry& entry = stream.symbols[static_cast<size_t>(index)];
            given = entry.filled ? entry.name : name;
        }
        if (names != nullptr)
            names[i] = given;
    }
    return Ok(stream) ? static_cast<int32_t>(stream.in.pos - start) : -1;
}

// One symbol of the library from its group block: the group's members become
// the symbol's, and a name already made keeps its first symbol.
void MakeSymbol(ReadState& state, const std::string& path, int32_t group, LegacySymbolEntry& entry) {
    std::vector<LegacyEntity>& entities = state.result.entities;
    // A negative index means there is no group block to use; the entry is then left as it was.
    if (group < 0 || static_cast<size_t>(group) >= entities.size())
        return;
    (void)path;
    // Only entities before this group are searched. If entity 4 already is a symbol of this name
    // and the new group is 9, the new block is dropped from 9 on and entry.made becomes 4.
    for (size_t i = 0; i < static_cast<size_t>(group); ++i) {
        if (entities[i].shape == LegacyShape::Symbol && entities[i].name == entry.name) {
            Legacy_DropFrom(state, static_cast<size_t>(group));
            entry.made = static_cast<int32_t>(i);
            return;
        }
    }
    // The group is turned into the symbol in place. Its index does not change, so members that
    // name it as owner now belong to the symbol.
    LegacyEntity& symbol = entities[static_cast<size_t>(group)];
    symbol.shape = LegacyShape::Symbol;
    symbol.name = entry.name;
    symbol.points[0] = entry.base;
    entry.made = group;
}

}  // namespace

void Legacy_SkipRecord(ReadState& state, LegacyStream& stream, const std::string& why) {
    if (stream.failed)
        return;
    // Clearing overrun and moving to the limit lets reading go on with the next record; with the
    // flag left set, Ok would refuse whatever follows. A failed stream is left untouched and
    // nothing is logged.
    stream.in.overrun = false;
    stream.in.pos = stream.in.limit;
    state.log.push_back(why);
}

bool Legacy_ReadMembers(ReadState& state, LegacyStream& stream, int32_t count, const char* what) {
    // A member record takes at least its two-byte header.
    if (!Fits(stream, count, 2)) {
        state.log.push_back(std::string("the member count of ") + what + " passes the end of its record");
        return false;
    }
    // Members can hold members, so the limit keeps a deeply nested file from using up the call
    // stack. The depth is shared with Legacy_ReadStyleRef, and a refusal makes the caller give up
    // its whole record.
    if (state.depth >= LEGACY_MAX_NESTING) {
        state.log.push_back(std::string(what) + " nested too deeply was left out");
        return false;
    }
    ++state.depth;
    // A non-zero status ends the loop early but is not a failure in itself: the result depends on
    // the stream's flags alone.
    int32_t status = 0;
    for (int32_t i = 0; i < count && status == 0 && Ok(stream); ++i)
        LegacyStream_ReadRecord(stream, &status);
    --state.depth;
    return Ok(stream);
}

// A negative index means no style, a positive one picks from the table, and 0 announces an inline
// record. False can mean "no style" as well as a bad stream, so callers that need the difference
// test Ok afterwards.
bool Legacy_ReadStyleRef(ReadState& state, LegacyStream& stream, LegacyStyle* out) {
    int32_t index = 0;
    LegacyStream_Fields(stream, "l", {index});
    if (!Ok(stream) || index < 0)
        return false;
    if (index > 0) {
        if (static_cast<size_t>(index) >= state.styles.size())
            return false;
        *out = state.styles[static_cast<size_t>(index)];
        return true;
    }
    // 0: a complete style record follows and takes the next index.
    state.haveLastStyle = false;
    if (state.depth >= LEGACY_MAX_NESTING)
        return false;
    ++state.depth;
    int32_t status = 0;
    // The style comes back through state.lastStyle, which LegacyRec_Style fills. A record that
    // sets no style leaves haveLastStyle false, and the reference then fails.
    LegacyStream_ReadRecord(stream, &status);
    --state.depth;
    if (!state.haveLastStyle)
        return false;
    // The new index is the table's former size: with four entries the style becomes number 4.
    // Skipping this would shift later references.
    state.styles.push_back(state.lastStyle);
    state.haveLastStyle = false;
    *out = state.lastStyle;
    return true;
}

void LegacyRec_Style(ReadState& state, LegacyStream& stream) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_STYLE, kVersionStyle);
    LegacyStyle style;
    int32_t nameLength = 0;
    LegacyStream_Fields(stream, "si", {style.kind, nameLength});
    std::string name;
    // A length of 0 means no name bytes at all, while 4 reads five characters. The name itself is
    // not kept.
    if (nameLength != 0)
        LegacyStream_Fields(stream, "C", {LegacyField(name, std::max<int32_t>(nameLength, 0) + 1)});
    StyleBody(stream, version, style);
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a style record shorter than its fields was skipped");
        return;
    }
    // The result goes to the state, not into the table; the reference that started the read adds
    // it there.
    state.lastStyle = style;
    state.haveLastStyle = true;
}

bool Legacy_ReadTextFields(ReadState& state, LegacyStream& stream, LegacyTextFields* out) {
    LegacyStream_ClassVersion(stream, LEGACY_CLASS_TEXT, kVersionText);
    if (!LegacyRec_HeaderFields(stream, out->header)) {
        Legacy_SkipRecord(state, stream, "a text record shorter than its header was skipped");
        return false;
    }
    double second = 0.0;
    int16_t flags = 0;
    Pt3D anchor;
    int32_t value = 0;
    int32_t count = 0;
    LegacyStream_Fields(stream, "16dxxs3dii", {out->matrix, out->width, second, flags, anchor, value, count});
    LegacyStyle textStyle;
    // The result is not needed, but the reference must be read: it may hold a whole style that
    // later indices count on, and the paragraphs come after it.
    Legacy_ReadStyleRef(state, stream, &textStyle);
    if (!Ok(stream) || !ReadParagraphs(state, stream, count, &out->paragraphs)) {
        Legacy_SkipRecord(state, stream,
                          "a text record whose paragraphs pass the end of its record was skipped");
        return false;
    }
    return true;
}

// Makes one text entity for each paragraph with text and stacks them downwards from the record's
// origin, with H as the height used so far.
void LegacyRec_Text(ReadState& state, LegacyStream& stream) {
    LegacyTextFields fields;
    if (!Legacy_ReadTextFields(state, stream, &fields))
        return;
    const LegacyHeaderRec& header = fields.header;
    const double* m = fields.matrix;
    double width = fields.width;
    const std::vector<LegacyParagraph>& paragraphs = fields.paragraphs;
    // Written as a negated test so that NaN is also replaced by the limit, which a plain "greater
    // than" would let through.
    if (!(width <= 1e15))
        width = 1e15;
    const Pt3D X = Column(m, 0);
    const Pt3D Y = Column(m, 1);
    const Pt3D Z = Column(m, 2);
    const Pt3D origin = Column(m, 3);
    // Only the direction is wanted: the line offsets are measured in text heights, which a scaled
    // matrix must not stretch.
    Pt3D yUnit = Y;
    yUnit.Normalize();
    Pt3D xUnit = X;
    xUnit.Normalize();
    Pt3D frameX;
    Pt3D frameY;
    double angle = 0.0;
    // The turn of the text's X axis about its normal, measured from the frame's own X axis. If no
    // frame can be made from Z, the angle stays 0.
    if (Pt3D_MakeFrameAxes(Z, &frameX, &frameY))
        angle = GEOM_AngleAbout(frameX, Pt3D(), X, Z);
    // Brings the angle into the half turn on either side: 270 becomes -90.
    if (angle > 180.0)
        angle -= 360.0;
    double H = 0.0;
    double fallback = 1.0;
    for (const LegacyParagraph& paragraph : paragraphs) {
        // An empty paragraph makes no entity, but its styled height still pushes the next ones
        // down.
        if (paragraph.text.empty()) {
            if (paragraph.runStyled)
                H += paragraph.firstRun.height;
            continue;
        }
        LegacyEntity text;
        text.shape = LegacyShape::Text;
        text.name = paragraph.text.substr(0, 255);
        const LegacyStyle* run = paragraph.runStyled ? &paragraph.firstRun : nullptr;
        if (run != nullptr) {
            double height = run->height;
            // Negative, huge and NaN heights take the fallback. That is 1 at first and then the
            // height used while H is still 0: after a first height of 5, a bad second one becomes
            // 5 too.
            if (!(height >= 0.0 && height <= 2147483647.0))
                height = fallback;
            if (H == 0.0)
                fallback = height;
            text.font = run->font;
            text.height = height;
            text.textStyle = run->styleByte;
            H += height;
        }
        // H already includes this paragraph's height, so heights 5 and 3 put the texts 5 and 8
        // below the origin.
        text.points[0] = origin - yUnit * H;
        text.points[1] = xUnit;
        text.align = paragraph.hasStyle && (paragraph.style.align == 1 || paragraph.style.align == 2)
                         ? static_cast<uint8_t>(paragraph.style.align)
                         : 0;
        text.boxWidth = width;
        text.angle = angle;
        text.defaultFont = std::fabs(angle) < 0.000036;
        Legacy_ApplyHeader(state, std::move(text), header);
    }
}

void LegacyRec_Group(ReadState& state, LegacyStream& stream) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_CLUMP, kVersionClump);
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a group record shorter than its header was skipped");
        return;
    }
    if (version < 3)
        header.colour = 254;
    // The index serves both to find the group again and, on failure, as the point from which
    // entities are dropped.
    const size_t index = state.result.entities.size();
    LegacyEntity group;
    group.shape = LegacyShape::Group;
    group.name = "Trisk Group";
    group.owner = state.openGroup;
    state.result.entities.push_back(group);
    const int32_t previous = state.openGroup;
    state.openGroup = static_cast<int32_t>(index);
    int32_t count = 0;
    LegacyStream_Fields(stream, "i", {count});
    const bool read = Ok(stream) && Legacy_ReadMembers(state, stream, count, "a group");
    // Restored before the first exit after the members, so the enclosing group is current again on
    // success and on failure.
    state.openGroup = previous;
    double reals[12];
    if (read && version >= 2)
        LegacyStream_Fields(stream, "12d", {reals});
    if (!read || !Ok(stream)) {
        // A group is taken whole or not at all: the group and the members already converted are
        // removed before the record is skipped.
        Legacy_DropFrom(state, index);
        Legacy_SkipRecord(state, stream,
                          "a group record whose members pass the end of its record was skipped");
        return;
    }
    // The reference may be taken only now, since reading members can grow the vector and move its
    // elements.
    LegacyEntity& made = state.result.entities[index];
    // The file's twelve numbers run down the columns, the entity's matrix along the rows:
    // reals[6], column 1 and row 2, lands in matrix[9].
    if (version >= 2) {
        // The first three columns, each top to bottom; the fourth is 0 0 0 1.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r)
                made.matrix[4 * r + c] = reals[4 * c + r];
        for (int r = 0; r < 4; ++r)
            made.matrix[4 * r + 3] = r == 3 ? 1.0 : 0.0;
        // One infinite or NaN value is enough to clear the flag, so the group then counts as not
        // transformed.
        made.transformed = true;
        for (double v : made.matrix)
            made.transformed = made.transformed && std::isfinite(v);
    }
    Legacy_ApplyHeaderAt(state, index, header);
}

void LegacyRec_Instance(ReadState& state, LegacyStream& stream) {
    const int16_t version = LegacyStream_ClassVersion(stream, LEGACY_CLASS_INSTANCE, kVersionInstance);
    LegacyHeaderRec header;
    header.colour = 254;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a symbol instance shorter than its header was skipped");
        return;
    }
    // Only colour 7 is replaced in the older versions; other colours read from the header stay.
    if (version < 2 && header.colour == 7)
        header.colour = 254;
    std::string name;
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The code "Y" runs ReadSymbolRef, registered below, which writes the name through the
    // pointer. An empty name means that the reference gave none.
    LegacyStream_Fields(stream, "Y16R", {LegacyField::Extension(&name), m});
    if (version >= 1) {
        // Both strings are read only so that a record too short for them is noticed and skipped.
        std::string first;
        std::string second;
        LegacyStream_Fields(stream, "SS", {LegacyField(first), LegacyField(second)});
    }
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a symbol instance shorter than its fields was skipped");
        return;
    }
    LegacyEntity instance;
    instance.shape = LegacyShape::Instance;
    if (name.empty()) {
        char generated[32];
        // fetch_add gives the value before the increment, so names start at "Symbol_1" and do not
        // repeat in later imports. The buffer holds the seven letters, the longest 64-bit number
        // and the closing zero.
        std::snprintf(generated, sizeof generated, "Symbol_%ld", g_unnamedSymbols.fetch_add(1));
        name = generated;
    }
    instance.name = name;
    instance.points[0] = Column(m, 3);
    // Of the upper 3x3 part only the diagonal is kept, as the second point.
    instance.points[1] = Pt3D(m[0], m[5], m[10]);
    Legacy_ApplyHeader(state, std::move(instance), header);
}

// Makes no entity of its own: the wall's fields are read to reach its member records, which do the
// drawing.
void LegacyRec_Wall(ReadState& state, LegacyStream& stream) {
    const int16_t version =
        LegacyStream_ClassVersion(stream, LEGACY_CLASS_WALL, stream.formatVersion > 2 ? 1 : 0);
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a wall shorter than its header was skipped");
        return;
    }
    Pt3D start;
    Pt3D end;
    double width = 0.0;
    uint8_t flag = 0;
    if (version >= 1) {
        int16_t side = 0;
        LegacyStream_Fields(stream, "VVxs.b", {start, end, width, side, LegacyField::Bit(1, flag)});
    } else {
        uint8_t side = 0;
        // Before version 1 the side is a single byte instead of a short; with the wrong code the
        // flag and the member count would be read from the wrong place.
        LegacyStream_Fields(stream, "VVxc.b",
                            {start, end, width, LegacyField(&side, 1), LegacyField::Bit(1, flag)});
    }
    int32_t count = 0;
    LegacyStream_Fields(stream, "i", {count});
    if (!Ok(stream) || !Legacy_ReadMembers(state, stream, count, "a wall"))
        Legacy_SkipRecord(state, stream, "a wall whose members pass the end of its record was skipped");
}

void LegacyRec_Hatch(ReadState& state, LegacyStream& stream) {
    const int16_t version =
        LegacyStream_ClassVersion(stream, LEGACY_CLASS_HATCH, stream.formatVersion > 2 ? 3 : 2);
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a hatch shorter than its header was skipped");
        return;
    }
    double real = 0.0;
    double points[6];
    // The fields grew with the version: none before 2, one real from 2, six more from 3. All are
    // read only to reach the pattern and the boundaries.
    if (version >= 2)
        LegacyStream_Fields(stream, "x", {real});
    if (version >= 3)
        LegacyStream_Fields(stream, "6d", {points});
    LegacyStyle pattern;
    // The pattern is not used, but an inline style must still enter the table for later references
    // to count correctly.
    Legacy_ReadStyleRef(state, stream, &pattern);
    int32_t count = 0;
    LegacyStream_Fields(stream, "i", {count});
    if (!Ok(stream) || !Legacy_ReadMembers(state, stream, count, "a hatch"))
        Legacy_SkipRecord(state, stream, "a hatch whose boundaries pass the end of its record was skipped");
}

void LegacyRec_Light(ReadState& state, LegacyStream& stream) {
    LegacyStream_ClassVersion(stream, LEGACY_CLASS_LIGHT, 1);
    LegacyHeaderRec header;
    if (!LegacyRec_HeaderFields(stream, header)) {
        Legacy_SkipRecord(state, stream, "a light shorter than its header was skipped");
        return;
    }
    uint8_t kind = 0;
    LegacyEntity light;
    light.shape = LegacyShape::Light;
    double colour[3] = {1.0, 1.0, 1.0};
    double unused = 0.0;
    LegacyStream_Fields(stream, "bd3d3dVd",
                        {kind, light.intensity, colour, light.points[0], light.points[1], unused});
    if (!Ok(stream)) {
        Legacy_SkipRecord(state, stream, "a light shorter than its fields was skipped");
        return;
    }
    // Translates the file's kind to the entity's: 0 to 4, 1 to 1, 2 to 0 and 3 to 2. A kind above
    // 3 gives 0 instead of reading past the table.
    constexpr uint8_t kKinds[4] = {4, 1, 0, 2};
    light.lightKind = kind < 4 ? kKinds[kind] : 0;
    // The colour travels in the third point, as its three components.
    light.points[2] = Pt3D(colour[0], colour[1], colour[2]);
    // A light with an infinite or NaN intensity is left out without a log line; the record was
    // read whole, so the stream is already in place.
    if (std::isfinite(light.intensity))
        Legacy_ApplyHeader(state, std::move(light), header);
}

void Legacy_RegisterAnnotation(ReadState& state, LegacyStream& stream) {
    // Must run before records with the codes "G" or "Y" are read. The lambda holds state by
    // reference, so state has to outlive the stream's use of it.
    Legacy_RegisterFieldCode(stream, 'G',
                             [&state](LegacyStream& s, int32_t repeat, const LegacyField& field) {
                                 return ReadGroupBlock(state, s, repeat, field);
                             });
    Legacy_RegisterFieldCode(stream, 'Y', ReadSymbolRef);
    // Also bound to state by reference, since making a symbol changes the entities there.
    stream.makeSymbol = [&state](LegacyStream&, const std::string& path, int32_t group,
                                 LegacySymbolEntry& entry) { MakeSymbol(state, path, group, entry); };
}
