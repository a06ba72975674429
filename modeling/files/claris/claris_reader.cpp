// The Claris CAD reader: headers, tables, blocks, layers and the object
// parsers of each kind (see claris_reader.h).
#include "modeling/files/claris/claris_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ClarisCad {

namespace {

// Decodes a drawing held in memory into a document of tables, raw blocks and entities measured in
// inches with y up. A first pass walks the file in order with one bounds-checked cursor and copies
// out tables, blocks and object data; a second turns the copied object records into entities,
// looking up pens, styles and block data the first pass stored, so it must run second. A cursor
// that runs out yields zeros and sets a flag, which lets parsers read several values and test
// once. A failure leaves its reason in a shared error string and stops the reading.
constexpr std::size_t kPrefixSize = 128;
constexpr std::size_t kFileHeaderSize = 256;
constexpr std::size_t kDocHeaderSize = 244;
constexpr std::size_t kLayerRecordSize = 128;
constexpr std::size_t kObjectRecordSize = 32;
constexpr std::size_t kShortHeader = 12;
constexpr std::size_t kLongHeader = 40;
// Table record sizes: A, pens, C, D, text styles.
constexpr std::size_t kTableASize = 24;
constexpr std::size_t kPenSize = 12;
constexpr std::size_t kTableCSize = 28;
constexpr std::size_t kTableDSize = 14;
constexpr std::size_t kStyleSize = 18;
constexpr double kRadiansToDegrees = 57.29577951308329;

// 16.16 fixed point to a real number: 98304 gives 1.5. The 64-bit parameter lets callers add or
// subtract 32-bit file values first without overflow.
double Fixed(int64_t v) {
    return static_cast<double>(v) / 65536.0;
}

// A point of the file's frame (16.16 points, v down) in inches, y up.
Point ToInches(int64_t h, int64_t v) {
    // 72 points make an inch, so h = 4718592 (72.0 points) gives x = 1. The sign of v is turned
    // here, so callers do all their arithmetic in the file's downward frame and convert last.
    Point p;
    p.x = static_cast<float>(Fixed(h) / 72.0);
    p.y = static_cast<float>(-Fixed(v) / 72.0);
    return p;
}

// For radii and other sizes: unlike ToInches it keeps the sign, so a vertical position passed
// through it must be negated by the caller, as ParseText does.
float Length(int64_t fixedPoints) {
    return static_cast<float>(Fixed(fixedPoints) / 72.0);
}

// The midpoint with halves rounded up: Mid(3, 4) is 4. The sum is formed in 64 bits, so two large
// 32-bit edges cannot overflow.
int64_t Mid(int64_t a, int64_t b) {
    return (a + b + 1) >> 1;
}

// A point of the data as (v, h).
struct FilePoint {
    int64_t h = 0;
    int64_t v = 0;
};

// The vertical value comes first in the data; swapping the two reads would mirror the drawing
// about its diagonal.
FilePoint ReadPoint(Cursor& in) {
    FilePoint p;
    p.v = in.Long();
    p.h = in.Long();
    return p;
}

// Fills r in the order top, left, bottom, right, which the indices 0 to 3 mean wherever a
// rectangle is read here.
void ReadRect(Cursor& in, int32_t r[4]) {
    for (int i = 0; i < 4; ++i)
        r[i] = in.Long();
}

}  // namespace

// The gate each read passes through. Comparing with what is left, rather than adding to the
// position, cannot wrap for a huge count. On a shortfall the position jumps to the end, so a later
// read of one byte or more fails too instead of resuming in the middle of a value.
bool Cursor::Take(std::size_t count) {
    if (count > Left()) {
        overrun_ = true;
        pos_ = size_;
        return false;
    }
    return true;
}

uint8_t Cursor::Byte() {
    if (!Take(1))
        return 0;
    return data_[pos_++];
}

// High byte first: FF FE becomes 0xFFFE and so -2. Zero is returned both for a stored zero and for
// a read past the end; Overrun tells them apart.
int16_t Cursor::Word() {
    if (!Take(2))
        return 0;
    const uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return static_cast<int16_t>(v);
}

int32_t Cursor::Long() {
    if (!Take(4))
        return 0;
    // Each byte is widened to unsigned before shifting, since moving a top byte of 0x80 or more
    // into the sign bit of an int would overflow. The bytes 00 01 00 00 give 65536, which is 1.0
    // in 16.16.
    const uint32_t v = static_cast<uint32_t>(data_[pos_]) << 24 |
                       static_cast<uint32_t>(data_[pos_ + 1]) << 16 |
                       static_cast<uint32_t>(data_[pos_ + 2]) << 8 | data_[pos_ + 3];
    pos_ += 4;
    return static_cast<int32_t>(v);
}

void Cursor::Skip(std::size_t count) {
    if (Take(count))
        pos_ += count;
}

// The colour is left out: callers that want the owner's colour as well assign it themselves, as
// SetEdge does.
void EntBase::CopyAttributes(const EntBase& other) {
    layer = other.layer;
    startArrow = other.startArrow;
    endArrow = other.endArrow;
    arrowStyle = other.arrowStyle;
    arrowSize = other.arrowSize;
    topByteSet = other.topByteSet;
    topByte = other.topByte;
    word22 = other.word22;
    penWidth = other.penWidth;
    bit13 = other.bit13;
}

// Consumes exactly the 32 bytes of kObjectRecordSize: 16 of bounds, four words, the reference and
// four skipped bytes. Parse steps from record to record by this alone, so a change here must keep
// the total.
void ClarisCadObjectHeader::Read(Cursor& in) {
    ReadRect(in, bounds);
    flags = static_cast<uint16_t>(in.Word());
    penWord = static_cast<uint16_t>(in.Word());
    colourWord = static_cast<uint16_t>(in.Word());
    word22 = in.Word();
    dataRef = in.Long();
    in.Skip(4);
}

bool ClarisCadFileHeader::Read(Cursor& in, std::string* error) {
    // Looks for the signature at an absolute offset without moving the cursor: At() minus Pos() is
    // the start of the buffer. The size test comes first, so a tiny file is not read past its end.
    auto signedAt = [&](std::size_t at) {
        if (in.Size() < at + 4)
            return false;
        const unsigned char* p = in.At() - in.Pos() + at;
        return std::memcmp(p, "CAD2", 4) == 0 || std::memcmp(p, "MDCA", 4) == 0;
    };
    const std::size_t start = in.Pos();
    if (!signedAt(start)) {
        // The signature may also stand 128 bytes in, behind a prefix. The prefix is then skipped,
        // so that everything after this point is read the same way for both forms.
        if (!signedAt(start + kPrefixSize)) {
            *error = "not a Claris CAD file: no \"CAD2\" or \"MDCA\" signature";
            return false;
        }
        prefixed = true;
        in.Skip(kPrefixSize);
    }
    std::memcpy(signature, in.At(), 4);
    // The 256 bytes count from the signature, which was copied without moving the cursor.
    in.Skip(kFileHeaderSize);
    if (in.Overrun()) {
        *error = "the file header is cut short";
        return false;
    }
    return true;
}

bool ClarisCadDocument::Read(Cursor& in, std::string* error) {
    // The whole fixed header is checked at once, so the reads below need no overrun test of their
    // own.
    if (in.Left() < kDocHeaderSize) {
        *error = "the document header is cut short";
        return false;
    }
    for (int16_t& w : words)
        w = in.Word();
    // Four longs, two 16-byte records, two 40-byte records, ten longs: not used.
    in.Skip(16 + 32 + 80 + 40);
    for (int32_t& s : blockSizes)
        s = in.Long();
    in.Skip(8);
    // A value of word 15 outside 1 to the layer count in word 1 is replaced by word 14.
    if (words[15] < 1 || words[15] > words[1])
        words[15] = words[14];

    // Counts and sizes come from the file: each is checked against what is
    // left of it before anything is allocated for it.
    for (int i : {1, 2, 3, 4, 5, 6}) {
        // Must come before the multiplications below: a negative count converted to size_t would
        // become enormous and could wrap the sum.
        if (words[i] < 0) {
            *error = "a table count of the document header is negative";
            return false;
        }
    }
    // With counts of at most 32767 and 96 bytes for one record of each table, the sum stays near 3
    // MB and cannot overflow. The counts are not in file order: the tables follow each other as
    // words 2, 3, 6, 5, 4.
    const std::size_t tables = words[2] * kTableASize + words[3] * kPenSize + words[6] * kTableCSize +
                               words[5] * kTableDSize + words[4] * kStyleSize;
    if (tables > in.Left()) {
        *error = "the tables run past the end of the file";
        return false;
    }
    in.Skip(words[2] * kTableASize);
    penWidths.reserve(static_cast<std::size_t>(words[3]));
    for (int i = 0; i < words[3]; ++i) {
        in.Long();
        // The width is the second long of the 12-byte pen record; the long before it and the four
        // bytes after it are passed over to stay in step.
        penWidths.push_back(in.Long());
        in.Skip(4);
    }
    in.Skip(words[6] * kTableCSize + words[5] * kTableDSize);
    textStyles.reserve(static_cast<std::size_t>(words[4]));
    for (int i = 0; i < words[4]; ++i) {
        ClarisCadTextStyle style;
        // An 18-byte record: six bytes passed over, three words kept, six more passed over.
        in.Skip(6);
        style.font = in.Word();
        style.face = in.Word();
        style.size = in.Word();
        in.Skip(6);
        textStyles.push_back(style);
    }

    // Copies one block and moves past it. Block i is named B(i + 1) in messages, so blocks[5] is
    // B6 and blocks[6] is B7. A size of 0 gives an empty block and is accepted.
    auto readBlock = [&](int i) {
        const int32_t size = blockSizes[i];
        if (size < 0 || static_cast<std::size_t>(size) > in.Left()) {
            *error = "block B" + std::to_string(i + 1) + " runs past the end of the file";
            return false;
        }
        blocks[i].assign(in.At(), in.At() + size);
        in.Skip(static_cast<std::size_t>(size));
        return true;
    };
    // Eight blocks precede the object data of the layers and the ninth follows it, so that one is
    // read at the very end. Reading all nine here would take object data for block B9.
    for (int i = 0; i < 8; ++i) {
        if (!readBlock(i))
            return false;
    }
    // Guarantees that each record cursor made below lies wholly inside B1, as those cursors are
    // built from a bare pointer and a fixed length.
    if (static_cast<std::size_t>(words[1]) * kLayerRecordSize > blocks[0].size()) {
        *error = "block B1 is too small for its layer records";
        return false;
    }
    Cursor b1(blocks[0].data(), blocks[0].size());
    for (int i = 0; i < words[1]; ++i) {
        auto layer = std::make_unique<ClarisCadLayerRecord>();
        // A cursor of its own for each record: b1 moves on by the full 128 bytes, however much of
        // the record is read.
        Cursor record(b1.At(), kLayerRecordSize);
        b1.Skip(kLayerRecordSize);
        record.Skip(8);
        layer->objectCount = record.Long();
        // Leads from offset 12 to offset 120, where the data size is stored.
        record.Skip(16 + 44 + 44 + 4);
        layer->dataSize = record.Long();
        if (layer->dataSize < 0 || static_cast<std::size_t>(layer->dataSize) > in.Left()) {
            *error =
                "the object data of layer record " + std::to_string(i + 1) + " runs past the end of the file";
            return false;
        }
        // The layer records sit in B1 but their object data lies in the main stream, one run after
        // another in record order, so each run must be consumed before the next record is handled.
        layer->data.assign(in.At(), in.At() + layer->dataSize);
        in.Skip(static_cast<std::size_t>(layer->dataSize));
        layers.Append(std::move(layer));
    }
    return readBlock(8);
}

bool ClarisCadReader::Read() {
    if (data_ == nullptr) {
        error_ = "the file cannot be read";
        return false;
    }
    Cursor in(data_, size_);
    // Both parts share one cursor: the document starts where the file header stopped, and && keeps
    // it from being read after a header that failed.
    return header.Read(in, &error_) && document.Read(in, &error_);
}

namespace {

// What one object parser works with: the record, its attributes and, for
// kinds with data, a cursor over the data record bounded by block B6.
class ObjectParser {
  public:
    // Keeps references to the document, the header and the error string, so a parser must not
    // outlive the object it parses; ParseObject makes a new one for each record.
    ObjectParser(const ClarisCadDocument& doc, const ClarisCadObjectHeader& h, int16_t layer,
                 std::string* error)
        : doc_(doc), h_(h), layer_(layer), error_(error) {
        const int pen = h.PenNumber();
        // Pen numbers count from 1, so pen 1 is penWidths[0]. A number outside the table gives a
        // half width of 0 rather than an error. Half the width is kept because the shapes are
        // drawn along the middle of the pen: a width of 65536 (one point) insets by 32768.
        halfPen_ = pen >= 1 && pen <= doc.words[3] && pen <= static_cast<int>(doc.penWidths.size())
                       ? doc.penWidths[static_cast<std::size_t>(pen - 1)] >> 1
                       : 0;
        T = h.bounds[0];
        L = h.bounds[1];
        B = h.bounds[2];
        R = h.bounds[3];
    }

    void Attributes(EntBase* e) const {
        e->layer = layer_;
        e->topByte = static_cast<int16_t>(h_.TopByte());
        e->topByteSet = h_.TopByte() != 0 ? 1 : 0;
        e->word22 = h_.word22;
        e->colour = static_cast<int16_t>(h_.ColourIndex());
        e->bit13 = h_.Bit13() ? 1 : 0;
        e->penWidth = static_cast<float>(Fixed(halfPen_) / 25.4);
    }

    // The data record: B6 + long(B6) + long(B6 + reference), the record's
    // size at its offset 4. False (with the reason) when either leaves B6.
    bool OpenData() {
        const std::vector<unsigned char>& b6 = doc_.blocks[5];
        Cursor table(b6.data(), b6.size());
        const int64_t base = table.Long();
        // The low 24 bits are the offset; the top byte must be masked off or the reference would
        // point far outside the block.
        const uint32_t ref = static_cast<uint32_t>(h_.dataRef) & 0x00FFFFFFu;
        Cursor at(b6.data(), b6.size());
        at.Skip(ref);
        const int64_t offset = at.Long();
        // Added in 64 bits, as both values come from the file and may be negative or large. The
        // sign is tested before the cast to unsigned below.
        const int64_t start = base + offset;
        if (table.Overrun() || at.Overrun() || start < 0 ||
            static_cast<uint64_t>(start) + kShortHeader > b6.size())
            return Fail("a data reference points outside block B6");
        // Opened to the end of the block first, just to read the size, then narrowed to the record
        // itself. From then on a read past the record counts as an overrun, even where the block
        // goes on.
        data_ = Cursor(b6.data() + start, b6.size() - static_cast<std::size_t>(start));
        Cursor head = data_;
        head.Skip(4);
        recordSize_ = head.Long();
        if (recordSize_ < static_cast<int32_t>(kShortHeader) ||
            static_cast<std::size_t>(recordSize_) > data_.Size())
            return Fail("a data record's size runs past block B6");
        data_ = Cursor(b6.data() + start, static_cast<std::size_t>(recordSize_));
        return true;
    }
    // A cursor at an offset of the data record.
    Cursor DataAt(std::size_t offset) const {
        // Works on a copy, so data_ stays at the start of the record and offsets can be asked for
        // in any order. An offset beyond the record gives a cursor already marked as overrun.
        Cursor c = data_;
        c.Skip(offset);
        return c;
    }
    // The overrun flag is lost with the local cursor, so a value past the end just reads as 0.
    // Offsets up to 8 lie within the 12 bytes OpenData insists on; a larger one needs a length
    // check elsewhere first.
    int32_t DataLong(std::size_t offset) const {
        Cursor c = DataAt(offset);
        return c.Long();
    }
    // Call it after the last read and before using any of the values: zeros from an overrun look
    // like real coordinates.
    bool Checked(const Cursor& c) {
        return c.Overrun() ? Fail("a data record is shorter than its contents") : true;
    }

    // Returns false in every case, so that a parser can set the reason and leave in one statement.
    bool Fail(const char* what) {
        *error_ = what;
        return false;
    }

    const ClarisCadDocument& doc_;
    const ClarisCadObjectHeader& h_;
    int16_t layer_;
    std::string* error_;
    int32_t halfPen_ = 0;
    int32_t T = 0, L = 0, B = 0, R = 0;
    // Empty until OpenData succeeds; a read before that reports an overrun instead of following a
    // null pointer.
    Cursor data_{nullptr, 0};
    int32_t recordSize_ = 0;
};

std::unique_ptr<EntLine> MakeLine(const ObjectParser& p, int64_t h0, int64_t v0, int64_t h1, int64_t v1) {
    auto line = std::make_unique<EntLine>();
    p.Attributes(line.get());
    line->start = ToInches(h0, v0);
    line->end = ToInches(h1, v1);
    return line;
}

void SetEdge(EntLine* edge, const EntBase& owner, int64_t h0, int64_t v0, int64_t h1, int64_t v1) {
    edge->CopyAttributes(owner);
    edge->colour = owner.colour;
    edge->start = ToInches(h0, v0);
    edge->end = ToInches(h1, v1);
}

// The corners of an extended (possibly rotated) rectangle: A on the top, B on
// the right, C on the bottom, D on the left of the inset bounds.
void ExtendedCorners(const ObjectParser& p, int32_t dx, int32_t dy, int64_t h[4], int64_t v[4]) {
    // dx slides A right from the left edge and C left from the right edge; dy does the same for B
    // and D down and up. With no pen, a box of 10 by 10 and dx = dy = 5 gives the diamond (5,0),
    // (10,5), (5,10), (0,5), while dx = dy = 0 gives the upright box.
    const int64_t hw = p.halfPen_;
    h[0] = p.L + hw + dx, v[0] = p.T + hw;
    h[1] = p.R - hw, v[1] = p.T + hw + dy;
    h[2] = p.R - hw - dx, v[2] = p.B - hw;
    h[3] = p.L + hw, v[3] = p.B - hw - dy;
}

bool ParseLine(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    const int64_t hw = p.halfPen_;
    // The bounds hold no direction, so two flags do: without them the line runs from top left to
    // bottom right, bit 5 swaps the horizontal ends and bit 6 the vertical ones. With L = 0, R =
    // 20 and a half pen of 1, bit 5 makes it run from 19 to 1.
    const bool fh = p.h_.Bit5(), fv = p.h_.Bit6();
    std::unique_ptr<EntLine> line;
    uint32_t arrow = 0;
    if (!p.h_.Extended()) {
        line = MakeLine(p, fh ? p.R - hw : p.L + hw, fv ? p.B - hw : p.T + hw, fh ? p.L + hw : p.R - hw,
                        fv ? p.T + hw : p.B - hw);
        arrow = static_cast<uint32_t>(p.h_.dataRef) & 0xFF000000u;
    } else {
        if (!p.OpenData())
            return false;
        Cursor c = p.DataAt(16);
        int32_t r[4];
        ReadRect(c, r);
        if (!p.Checked(c))
            return false;
        // The stored rectangle is relative to the object's top left corner. Here half the pen is
        // added on all four sides, whereas the plain form moves each side inwards.
        const int64_t t = r[0] + int64_t{p.T}, l = r[1] + int64_t{p.L}, b = r[2] + int64_t{p.T},
                      rr = r[3] + int64_t{p.L};
        line = MakeLine(p, (fh ? rr : l) + hw, (fv ? b : t) + hw, (fh ? l : rr) + hw, (fv ? t : b) + hw);
        arrow = static_cast<uint32_t>(p.DataLong(8));
    }
    // Bits 16 to 23 are the style, bit 0 the start arrow and bit 1 the end arrow: 0x00020003 means
    // style 2 with both arrows.
    line->arrowStyle = static_cast<int16_t>((arrow >> 16) & 0xFF);
    line->startArrow = (arrow & 1u) != 0 ? 1 : 0;
    line->endArrow = (arrow & 2u) != 0 ? 1 : 0;
    // Reached by extended lines alone, because the plain form masks out the two arrow bits; the
    // data record is therefore open here.
    if (line->startArrow != 0 || line->endArrow != 0) {
        Cursor c = p.DataAt(32);
        FilePoint tri[3];
        for (FilePoint& q : tri)
            q = ReadPoint(c);
        if (!p.Checked(c))
            return false;
        double longest = 0.0;
        for (int i = 0; i < 3; ++i) {
            const FilePoint& a = tri[i];
            const FilePoint& b = tri[(i + 1) % 3];
            // The longest side of the arrowhead's triangle serves as its size. The index wraps so
            // that the side from the third point back to the first is measured too.
            longest = std::max(longest, std::hypot(Fixed(a.h - b.h), Fixed(a.v - b.v)));
        }
        line->arrowSize = static_cast<float>(longest / 72.0);
    }
    *out = std::move(line);
    return true;
}

bool ParseRect(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    auto rect = std::make_unique<EntRect>();
    p.Attributes(rect.get());
    const int64_t hw = p.halfPen_;
    int64_t h[4], v[4];
    if (!p.h_.Extended()) {
        // Where the pen is thicker than the box the two insets cross over: T = 0, B = 10 and a
        // half pen of 8 give 8 and 2. Sorting keeps top above bottom, and left and right likewise.
        const int64_t top = std::min(p.T + hw, p.B - hw), bottom = std::max(p.T + hw, p.B - hw);
        const int64_t left = std::min(p.L + hw, p.R - hw), right = std::max(p.L + hw, p.R - hw);
        // Top-left, bottom-left, bottom-right, top-right.
        h[0] = left, v[0] = top, h[1] = left, v[1] = bottom, h[2] = right, v[2] = bottom, h[3] = right,
        v[3] = top;
    } else {
        if (!p.OpenData())
            return false;
        Cursor c = p.DataAt(32);
        const int32_t dx = c.Long(), dy = c.Long();
        if (!p.Checked(c))
            return false;
        ExtendedCorners(p, dx, dy, h, v);
    }
    // Each edge ends where the next begins and the last returns to corner 0. The corners run
    // anticlockwise on the page for a plain rectangle and clockwise for an extended one, so an
    // edge index does not name the same side in both.
    for (int i = 0; i < 4; ++i)
        SetEdge(&rect->edges[i], *rect, h[i], v[i], h[(i + 1) % 4], v[(i + 1) % 4]);
    *out = std::move(rect);
    return true;
}

bool ParseRoundRect(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    auto rr = std::make_unique<EntRoundRect>();
    p.Attributes(rr.get());
    const int64_t hw = p.halfPen_;
    for (EntArc& corner : rr->corners) {
        corner.CopyAttributes(*rr);
        corner.colour = rr->colour;
    }
    if (p.h_.Extended()) {
        if (!p.OpenData())
            return false;
        Cursor c = p.DataAt(32);
        const int32_t dx = c.Long(), dy = c.Long();
        if (!p.Checked(c))
            return false;
        int64_t h[4], v[4];
        ExtendedCorners(p, dx, dy, h, v);
        for (int i = 0; i < 4; ++i)
            SetEdge(&rr->edges[i], *rr, h[i], v[i], h[(i + 1) % 4], v[(i + 1) % 4]);
        *out = std::move(rr);
        return true;
    }
    const int64_t U = std::min(p.T + hw, p.B - hw), P = std::max(p.T + hw, p.B - hw);
    const int64_t X = std::min(p.L + hw, p.R - hw), W = std::max(p.L + hw, p.R - hw);
    // The corner size has 12 fractional bits; the radius is half of it.
    const int64_t r = p.h_.Bit5() ? std::min(W - X, P - U) / 2
                                  : (int64_t{static_cast<uint32_t>(p.h_.dataRef) & 0x00FFFFFFu} << 4) / 2;
    // Left, bottom, right, top, each shortened by the radius at both ends. Corner i starts where
    // edge i starts and ends where the edge before it ends, so the outline closes; the two tables
    // must be changed together.
    const int64_t edges[4][4] = {
        {X, U + r, X, P - r}, {X + r, P, W - r, P}, {W, P - r, W, U + r}, {W - r, U, X + r, U}};
    const int64_t corners[4][6] = {{X, U + r, X + r, U, X + r, U + r},
                                   {X + r, P, X, P - r, X + r, P - r},
                                   {W, P - r, W - r, P, W - r, P - r},
                                   {W - r, U, W, U + r, W - r, U + r}};
    for (int i = 0; i < 4; ++i) {
        SetEdge(&rr->edges[i], *rr, edges[i][0], edges[i][1], edges[i][2], edges[i][3]);
        EntArc& a = rr->corners[i];
        a.start = ToInches(corners[i][0], corners[i][1]);
        a.end = ToInches(corners[i][2], corners[i][3]);
        a.centre = ToInches(corners[i][4], corners[i][5]);
        a.xRadius = a.yRadius = Length(r);
    }
    rr->radius = Length(r);
    *out = std::move(rr);
    return true;
}

bool ParseOval(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    int64_t t = p.T, l = p.L, b = p.B, r = p.R;
    if (p.h_.Extended()) {
        if (!p.OpenData())
            return false;
        Cursor c = p.DataAt(16);
        int32_t d[4];
        ReadRect(c, d);
        if (!p.Checked(c))
            return false;
        // The frame is the object's corner plus offsets from the file, added
        // in 64 bits as an extended line's are: two 32-bit values of 16.16
        // points sum to at most 2^32 points, some 900 inches, so the centre
        // and radii stay far inside the model's range.
        t = int64_t{d[0]} + p.T, l = int64_t{d[1]} + p.L, b = int64_t{d[2]} + p.T, r = int64_t{d[3]} + p.L;
    }
    auto oval = std::make_unique<EntOval>();
    p.Attributes(oval.get());
    // As Mid rounds up, the radii are taken from the right and bottom edges. In raw units, l = 0
    // and r = 7 give a centre of 4 and, without a pen, a radius of 3.
    const int64_t ch = Mid(l, r), cv = Mid(t, b);
    oval->centre = ToInches(ch, cv);
    oval->xRadius = Length(int64_t{r} - ch - p.halfPen_);
    oval->yRadius = Length(int64_t{b} - cv - p.halfPen_);
    *out = std::move(oval);
    return true;
}

bool ParseArc(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    if (!p.OpenData())
        return false;
    const bool rotated = p.h_.Rotated();
    // The contents are the same for both kinds but start after a header of 12 or 40 bytes. They
    // take 40 bytes, so a rotated record goes on with its outline at offset 80.
    Cursor c = p.DataAt(rotated ? kLongHeader : kShortHeader);
    const int32_t s = c.Long(), w = c.Long();
    const FilePoint sp = ReadPoint(c), ep = ReadPoint(c);
    int32_t e[4];
    ReadRect(c, e);
    if (!p.Checked(c))
        return false;
    auto arc = std::make_unique<EntArc>();
    p.Attributes(arc.get());
    int64_t ch = Mid(e[1], e[3]), cv = Mid(e[0], e[2]);
    // Radii must be taken while the centre is still in the coordinates of the stored rectangle;
    // below it is moved to the drawing's frame.
    arc->xRadius = Length(e[3] - ch);
    arc->yRadius = Length(e[2] - cv);
    const int64_t hw = p.halfPen_;
    FilePoint start = sp, end = ep;
    if (!rotated) {
        ch += p.L + hw, cv += p.T + hw;
        start.h += p.L + hw, start.v += p.T + hw;
        end.h += p.L + hw, end.v += p.T + hw;
    } else {
        Cursor o = p.DataAt(80);
        FilePoint outline[8];
        for (FilePoint& q : outline)
            q = ReadPoint(o);
        if (!p.Checked(o))
            return false;
        // A rotated arc takes its centre midway between outline points 3 and 7; the stored
        // rectangle then supplies just the radii. The corner is doubled to go inside the halving:
        // 10 and 20 with L = 100 give 230 >> 1 = 115.
        ch = (outline[3].h + outline[7].h + 2 * int64_t{p.L}) >> 1;
        cv = (outline[3].v + outline[7].v + 2 * int64_t{p.T}) >> 1;
        ch += hw, cv += hw;
        start.h += p.L + hw, start.v += p.T + hw;
        end.h += p.L + hw, end.v += p.T + hw;
        arc->rotation = p.DataLong(12);
    }
    arc->centre = ToInches(ch, cv);
    arc->start = ToInches(start.h, start.v);
    arc->end = ToInches(end.h, end.v);
    // Macintosh angles run clockwise from twelve o'clock.
    int64_t a = 450 * int64_t{65536} - s - w;
    if (a > 360 * int64_t{65536})
        a -= 360 * int64_t{65536};
    if (a < 0)
        a += 360 * int64_t{65536};
    arc->startAngle = static_cast<float>(Fixed(a));
    arc->sweep = static_cast<float>(Fixed(w));
    float endAngle = arc->startAngle + arc->sweep;
    if (endAngle > 360.0f)
        endAngle -= 360.0f;
    arc->endAngle = endAngle;
    *out = std::move(arc);
    return true;
}

// Shared by kinds 7 and 8. The number of points found, not the kind, decides the result: none
// makes nothing yet counts as success, one makes a point, two a line, and more a polygon or a
// freehand curve.
bool ParseVertices(ObjectParser& p, bool polygon, std::unique_ptr<EntBase>* out) {
    if (!p.OpenData())
        return false;
    const std::size_t header = p.h_.Rotated() ? kLongHeader : kShortHeader;
    // OpenData guarantees just 12 bytes; without this test a short rotated record would make the
    // subtraction below wrap round to a huge count.
    if (static_cast<std::size_t>(p.recordSize_) < header)
        return p.Fail("a vertex record is shorter than its header");
    // The count is not stored but follows from the record size at 8 bytes a point; a remainder
    // smaller than that is dropped. A plain record of 44 bytes holds 4 points.
    const std::size_t n = (static_cast<std::size_t>(p.recordSize_) - header) / 8;
    Cursor c = p.DataAt(header);
    std::vector<Point> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const FilePoint q = ReadPoint(c);
        vertices.push_back(ToInches(q.h + p.L, q.v + p.T));
    }
    if (!p.Checked(c))
        return false;
    if (n == 0)
        return true;
    if (n == 1) {
        auto point = std::make_unique<EntPoint>();
        p.Attributes(point.get());
        point->point = vertices[0];
        *out = std::move(point);
        return true;
    }
    if (n == 2) {
        auto line = std::make_unique<EntLine>();
        p.Attributes(line.get());
        line->start = vertices[0];
        line->end = vertices[1];
        *out = std::move(line);
        return true;
    }
    std::unique_ptr<EntPoly> poly = polygon ? std::make_unique<EntPoly>() : std::make_unique<EntFree>();
    p.Attributes(poly.get());
    // Closing is done by repeating the first vertex, so a closed triangle holds 4 vertices.
    // Freehand curves stay open whatever bit 5 says.
    poly->closed = polygon && p.h_.Bit5();
    if (poly->closed)
        vertices.push_back(vertices[0]);
    for (const Point& q : vertices) {
        auto vertex = std::make_unique<EntPoint>();
        p.Attributes(vertex.get());
        vertex->point = q;
        poly->vertices.Append(std::move(vertex));
    }
    *out = std::move(poly);
    return true;
}

bool ParseText(ObjectParser& p, std::unique_ptr<EntBase>* out) {
    auto text = std::make_unique<EntText>();
    p.Attributes(text.get());
    text->left = Length(p.L);
    // Length does not turn the axis as ToInches does, so top and bottom are negated here to match
    // the y of the other entities.
    text->top = -Length(p.T);
    text->right = Length(p.R);
    text->bottom = -Length(p.B);
    if (p.h_.Extended()) {
        if (!p.OpenData())
            return false;
        std::size_t at = kShortHeader;
        if (p.h_.Rotated()) {
            Cursor c = p.DataAt(12);
            const double d = Fixed(c.Long()) * kRadiansToDegrees;
            // From offset 16 to 32, where the two shifts are stored; they end at 40, exactly where
            // the long header ends. The check made after the style is read covers these bytes too,
            // as it reaches further into the record.
            c.Skip(16);
            text->dx = static_cast<float>(Fixed(c.Long()));
            text->dy = static_cast<float>(Fixed(c.Long()));
            // The stored angle is in radians and is turned the other way round: 1.0 is about 57.3
            // degrees and becomes 302.7, while -1.0 becomes 57.3.
            text->angle = static_cast<float>(d >= 0.0 ? 360.0 - d : -d);
            at = kLongHeader;
        }
        Cursor c = p.DataAt(at);
        for (int16_t& w : text->words)
            w = c.Word();
        // Must precede the skip: -1 would become 0 after the + 1 and pass unnoticed.
        if (text->words[3] < 0)
            return p.Fail("a text's word count is negative");
        c.Skip(2 * (static_cast<std::size_t>(text->words[3]) + 1) + 2);
        const int16_t style = c.Word();
        if (!p.Checked(c))
            return false;
        // Style numbers count from 0, unlike pen numbers, and one outside the table is an error
        // rather than a default.
        if (style < 0 || static_cast<std::size_t>(style) >= p.doc_.textStyles.size())
            return p.Fail("a text style number lies outside the text style table");
        const ClarisCadTextStyle& ts = p.doc_.textStyles[static_cast<std::size_t>(style)];
        text->font = ts.font, text->face = ts.face, text->size = ts.size;
        // The string: B7 + long(B7) + long(B7 + reference) + 8, w2 bytes.
        const std::vector<unsigned char>& b7 = p.doc_.blocks[6];
        Cursor table(b7.data(), b7.size());
        const int64_t base = table.Long();
        Cursor refAt(b7.data(), b7.size());
        // Taken as unsigned, so a negative reference becomes a very large skip and is caught as an
        // overrun.
        refAt.Skip(static_cast<uint32_t>(p.DataLong(8)));
        const int64_t start = base + refAt.Long() + 8;
        const int count = text->words[2];
        // The two sign tests stand before the casts to unsigned, where negative values would turn
        // into large ones.
        if (table.Overrun() || refAt.Overrun() || count < 0 || start < 0 ||
            static_cast<uint64_t>(start) + static_cast<uint64_t>(count) > b7.size())
            return p.Fail("a text's string lies outside block B7");
        const char* chars = reinterpret_cast<const char*>(b7.data() + start);
        // The text ends at the first zero byte or after count bytes, whichever comes first; the
        // block need not hold a terminator.
        text->text.assign(chars, strnlen(chars, static_cast<std::size_t>(count)));
        text->hasString = true;
    }
    *out = std::move(text);
    return true;
}

}  // namespace

// Turns one record into an entity and appends it to the given list, or to the document's top level
// when that is null. For a group it also hands back the member list, which the caller must make
// current for the records that follow.
bool ClarisCadReader::ParseObject(const ClarisCadObjectHeader& h, int16_t layer, QList<EntBase>* into,
                                  QList<EntBase>** opened) {
    if (h.Skip())
        return true;
    ObjectParser p(document, h, layer, &error_);
    std::unique_ptr<EntBase> object;
    bool ok = true;
    switch (h.Kind()) {
        case 1:
            ok = ParseText(p, &object);
            break;
        case 2:
            ok = ParseLine(p, &object);
            break;
        case 3:
            ok = ParseRect(p, &object);
            break;
        case 4:
            ok = ParseRoundRect(p, &object);
            break;
        case 5:
            ok = ParseOval(p, &object);
            break;
        case 6:
            ok = ParseArc(p, &object);
            break;
        case 7:
            ok = ParseVertices(p, false, &object);
            break;
        case 8:
            ok = ParseVertices(p, true, &object);
            break;
        case 14: {
            auto point = std::make_unique<EntPoint>();
            p.Attributes(point.get());
            // The middle of the bounds; the difference is taken in 64 bits because the two edges
            // may be far apart with opposite signs.
            point->point = ToInches(p.L + (int64_t{p.R} - p.L) / 2, p.T + (int64_t{p.B} - p.T) / 2);
            object = std::move(point);
            break;
        }
        case 26: {
            auto group = std::make_unique<EntGroup>();
            p.Attributes(group.get());
            *opened = &group->members;
            object = std::move(group);
            break;
        }
        // Other kinds make nothing and do not count as errors, so the rest of the drawing is still
        // read.
        default:
            break;
    }
    // The parsers hand over an object as their last step, so a failed one leaves this empty and
    // nothing half built is appended.
    if (object)
        (into != nullptr ? into : &document.objects)->Append(std::move(object));
    return ok;
}

bool ClarisCadReader::Parse() {
    // The open groups, innermost last. The stack is kept across layers, so a group not closed in
    // one layer goes on taking objects from the next.
    std::vector<QList<EntBase>*> stack;
    QList<EntBase>* current = nullptr;
    int16_t layerNumber = static_cast<int16_t>(document.layers.Count());
    for (int i = 0; i < document.layers.Count(); ++i) {
        // Records are numbered downwards to 0: with three layers the first gets 2 and the last 0.
        // The step comes before the test for empty data, so an empty layer still uses up its
        // number.
        --layerNumber;
        const ClarisCadLayerRecord& layer = *document.layers.Get(i);
        // A layer without data holds no records, whatever count it claims;
        // records past the end of the data are not there to read either.
        if (layer.data.empty())
            continue;
        Cursor in(layer.data.data(), layer.data.size());
        for (int32_t n = 0; n < layer.objectCount; ++n) {
            ClarisCadObjectHeader h;
            if (in.Left() < kObjectRecordSize)
                break;
            h.Read(in);
            if (h.Kind() == 27) {
                // A group header marked to be skipped opens nothing, so an end marker with the
                // same mark must close nothing; otherwise it would end the group around it. A
                // surplus end marker leaves the top level current.
                if (!h.Skip() && !stack.empty())
                    stack.pop_back();
                current = stack.empty() ? nullptr : stack.back();
                continue;
            }
            QList<EntBase>* opened = nullptr;
            if (!ParseObject(h, layerNumber, current, &opened))
                return false;
            if (opened != nullptr) {
                stack.push_back(opened);
                current = opened;
            }
        }
    }
    return true;
}

}  // namespace ClarisCad

bool ClarisCad_ReadBuffer(const unsigned char* data, std::size_t size, ClarisCad::ClarisCadDocument* document,
                          std::string* diagnostics) {
    ClarisCad::ClarisCadReader reader(data, size);
    const bool ok = reader.Read() && reader.Parse();
    if (diagnostics != nullptr)
        *diagnostics = reader.Error();
    // The document is handed over only when both passes succeeded, so after a failure the caller's
    // own is untouched, even if many objects had already been parsed.
    if (ok && document != nullptr)
        *document = std::move(reader.document);
    return ok;
}
