// Reading Claris CAD drawings (classic Macintosh drafting files, file type 98)
// into a small object model of their own: lines, rectangles, rounded
// rectangles, ovals, arcs, freehand curves, polygons, points, texts and groups,
// in inches with y pointing up.
//
// The file is big-endian: an optional 128-byte transfer prefix, a 256-byte file
// header signed "CAD2" or "MDCA", a 244-byte document header with the table
// counts (W1..W6) and block sizes (S1..S9), the tables (A, pens, C, D, text
// styles), blocks B1..B8, each layer's object records and block B9. B1 holds
// the 128-byte layer records, B6 the per-object data records, B7 the strings.
// Numbers are 16.16 fixed; points are (v, h) in points, v growing downward.
//
// The whole file is read from memory through a bounded cursor: every table,
// block, data record, string, style number and vertex count is checked
// against the size it lies in, and a reference that leaves it refuses the file
// with a diagnostic instead of reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ClarisCad {

// A growable list that owns its elements.
template <class T>
class QList {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Null outside 0 .. Count() - 1.
    T* Get(int index) const {
        return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void Append(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
    // False for an index outside the list.
    bool RemoveAt(int index) {
        if (index < 0 || index >= Count())
            return false;
        items_.erase(items_.begin() + index);
        return true;
    }

  private:
    std::vector<std::unique_ptr<T>> items_;
};

// Big-endian reads over a block of memory that never leave it: a read past
// the end yields 0 and marks the cursor as overrun.
class Cursor {
  public:
    Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t Byte();
    int16_t Word();
    int32_t Long();
    void Skip(std::size_t count);
    std::size_t Pos() const { return pos_; }
    std::size_t Size() const { return size_; }
    std::size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool Overrun() const { return overrun_; }
    const unsigned char* At() const { return data_ + pos_; }

  private:
    bool Take(std::size_t count);
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool overrun_ = false;
};

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Object kinds of the object model (not the file's kind codes).
enum Kind : int {
    KIND_LINE = 1,
    KIND_RECT = 2,
    KIND_TEXT = 3,
    KIND_GROUP = 4,
    KIND_OVAL = 5,
    KIND_POINT = 6,
    KIND_ARC = 7,
    KIND_POLY = 8,
    KIND_FREE = 9,
    KIND_ROUND_RECT = 10,
};

// The attributes every object carries.
class EntBase {
  public:
    explicit EntBase(int k) : kind(k) {}
    virtual ~EntBase() = default;
    // Every attribute of the other object but its kind and colour index.
    void CopyAttributes(const EntBase& other);

    int kind;
    int16_t layer = 0;
    uint8_t startArrow = 0;
    uint8_t endArrow = 0;
    int16_t arrowStyle = 0;
    float arrowSize = 0.0f;  // inches
    uint8_t topByteSet = 0;
    int16_t topByte = 0;
    int16_t word22 = 0;
    int16_t colour = 0;
    float penWidth = 0.002f;
    uint8_t bit13 = 0;
};

class EntPoint : public EntBase {
  public:
    EntPoint() : EntBase(KIND_POINT) {}
    Point point;
};

class EntLine : public EntBase {
  public:
    EntLine() : EntBase(KIND_LINE) {}
    Point start;
    Point end;
};

class EntRect : public EntBase {
  public:
    EntRect() : EntBase(KIND_RECT) {}
    EntLine edges[4];
};

class EntArc : public EntBase {
  public:
    EntArc() : EntBase(KIND_ARC) {}
    Point centre;
    Point start;
    Point end;
    float startAngle = 0.0f;  // degrees, counter-clockwise from +x
    float endAngle = 0.0f;
    float sweep = 0.0f;
    float xRadius = 0.0f;  // inches
    float yRadius = 0.0f;
    int32_t rotation = 0;  // 16.16 radians of a rotated arc
};

class EntRoundRect : public EntBase {
  public:
    EntRoundRect() : EntBase(KIND_ROUND_RECT) {}
    EntLine edges[4];
    EntArc corners[4];
    float radius = 0.0f;  // inches
};

class EntOval : public EntBase {
  public:
    EntOval() : EntBase(KIND_OVAL) {}
    Point centre;
    float xRadius = 0.0f;
    float yRadius = 0.0f;
};

class EntText : public EntBase {
  public:
    EntText() : EntBase(KIND_TEXT) {}
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // inches, y up
    float dx = 0.0f, dy = 0.0f;                                  // 16.16 corner offsets as read
    bool hasString = false;
    std::string text;
    float angle = 0.0f;  // degrees, counter-clockwise
    int16_t words[5] = {0, 0, 0, 0, 0};
    int16_t font = 0;
    int16_t size = 0;  // points
    int16_t face = 0;
};

class EntGroup : public EntBase {
  public:
    EntGroup() : EntBase(KIND_GROUP) {}
    QList<EntBase> members;
};

// A polygon (closed when flags bit 5 is set: the first vertex repeated last)
// or a freehand curve: its vertices in file order.
class EntPoly : public EntBase {
  public:
    explicit EntPoly(int k = KIND_POLY) : EntBase(k) {}
    int VertexCount() const { return vertices.Count(); }
    QList<EntPoint> vertices;
    bool closed = false;
};

class EntFree : public EntPoly {
  public:
    EntFree() : EntPoly(KIND_FREE) {}
};

// One 32-byte object record.
struct ClarisCadObjectHeader {
    int32_t bounds[4] = {0, 0, 0, 0};  // top, left, bottom, right (16.16 points)
    uint16_t flags = 0;
    uint16_t penWord = 0;
    uint16_t colourWord = 0;
    int16_t word22 = 0;
    int32_t dataRef = 0;

    void Read(Cursor& in);
    int Kind() const { return flags & 0x1F; }
    bool Skip() const { return (flags & 0x0200) != 0; }
    bool Extended() const { return (flags & 0x4000) != 0; }
    bool Rotated() const { return (flags & 0x8000) != 0; }
    bool Bit5() const { return (flags & 0x0020) != 0; }  // flip horizontal, closed, round ends
    bool Bit6() const { return (flags & 0x0040) != 0; }  // flip vertical
    bool Bit13() const { return (flags & 0x2000) != 0; }
    int PenNumber() const { return penWord & 0xFF; }
    int ColourIndex() const { return (colourWord & 0x4000) != 0 ? (colourWord & 0xFF) : 0; }
    int TopByte() const { return static_cast<int8_t>(static_cast<uint32_t>(dataRef) >> 24); }
};

// One 128-byte layer record of B1 and its object data.
struct ClarisCadLayerRecord {
    int32_t objectCount = 0;
    int32_t dataSize = 0;
    std::vector<unsigned char> data;
};

struct ClarisCadFileHeader {
    char signature[4] = {' ', ' ', ' ', ' '};
    bool prefixed = false;  // the 128-byte transfer prefix came first
    // Checks the signature (at 0, else at 128) and consumes the 256 bytes.
    bool Read(Cursor& in, std::string* error);
};

struct ClarisCadTextStyle {
    int16_t font = 0;
    int16_t face = 0;
    int16_t size = 0;
};

class ClarisCadDocument {
  public:
    // The document header, the tables, the blocks and the layers' object data,
    // each checked against the end of the file.
    bool Read(Cursor& in, std::string* error);

    int16_t words[16] = {};
    int32_t blockSizes[9] = {};
    std::vector<int32_t> penWidths;  // 16.16 points, pen n at n - 1
    std::vector<ClarisCadTextStyle> textStyles;
    std::vector<unsigned char> blocks[9];
    QList<ClarisCadLayerRecord> layers;
    QList<EntBase> objects;  // the top level, in file order
};

// Reads a whole file image: the headers, then the object records of each
// layer (the first layer record gets the highest layer number, the last 0),
// with one group stack across the layers.
class ClarisCadReader {
  public:
    ClarisCadReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    bool Read();
    bool Parse();
    // What went wrong, for the log.
    const std::string& Error() const { return error_; }
    ClarisCadFileHeader header;
    ClarisCadDocument document;

  private:
    bool ParseObject(const ClarisCadObjectHeader& h, int16_t layer, QList<EntBase>* into,
                     QList<EntBase>** opened);
    const unsigned char* data_;
    std::size_t size_;
    std::string error_;
};

}  // namespace ClarisCad

// The whole read without files or UI: the document (objects and layers) from
// the bytes. False with the reason in diagnostics when the file is refused.
bool ClarisCad_ReadBuffer(const unsigned char* data, std::size_t size, ClarisCad::ClarisCadDocument* document,
                          std::string* diagnostics);
