// The binary metafile's elements, assembled one at a time and appended to the
// picture's buffer, which grows by doubling.
#include "modeling/files/cgm/cgm_writer.h"

#include <algorithm>
#include <array>

#include "platform/filesys/tempbeside.h"

namespace {

// Encodes metafile elements into one growing byte buffer and hands the whole buffer to the file
// writer at the end. CGM_Create writes the header and opens picture 1; the setters and drawing
// functions then append to that buffer, and CGM_WriteFile closes the picture before saving. The
// picture remembers its current attributes and colour slots, which lets a setter skip a repeated
// value and refuse an index outside the slots. Attributes affect the shapes that follow, so they
// have to be set first. The description held here is shared by pictures created later.
std::string g_description;

// The position in this list is the font number: TIMES_ROMAN is 1, HELVETICA 5, COURIER 9. The
// number of names has to match CGM_FONT_COUNT, because cdSetTextFont checks against the count and
// not against the list.
constexpr const char* kFontList =
    "TIMES_ROMAN,TIMES_BOLD,TIMES_ITALIC,TIMES_BOLD_ITALIC,HELVETICA,HELVETICA_BOLD,HELVETICA_ITALIC,"
    "HELVETICA_BOLD_ITALIC,COURIER,COURIER_BOLD,COURIER_ITALIC,COURIER_BOLD_ITALIC";
// Written in short form: 20 characters and the length octet make 21 parameter octets. A name of
// more than 29 characters would run into the long-form mark 31 or the id bits.
constexpr const char* kMetafileName = "cgmw: Quilmark, Inc.";

// Short leaves out the second length word whatever the length, Long writes it even for a few
// octets, and Any switches to it above 30 octets.
enum class Form { Short, Long, Any };

// The parameters of the element being assembled: one scratch block whose
// room is kept from element to element, so appending costs no allocation.
std::string& Scratch() {
    static std::string scratch;
    return scratch;
}

// One element being assembled (one at a time): its parameters, then the
// header in front.
class Element {
  public:
    // Elements share the scratch block, so constructing a second one wipes the parameters of a
    // first that has not been appended yet.
    Element(int cls, int id) : cls_(cls), id_(id), params_(Scratch()) { params_.clear(); }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Element& Int(int value) {
        // Keeps the low 16 bits, high octet first. Negative values come out in two's complement,
        // so -1 becomes FF FF.
        const auto v = static_cast<uint16_t>(value & 0xFFFF);
        params_.push_back(static_cast<char>(v >> 8));
        params_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Element& Octet(int value) {
        params_.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    // A string with its length octet (at most 254 characters).
    Element& String(const std::string& text) {
        Octet(static_cast<int>(text.size()));
        params_.append(text);
        return *this;
    }
    // Adds no length octet; the caller has already written the length in whatever form the element
    // needs.
    Element& Raw(const std::string& bytes) {
        params_.append(bytes);
        return *this;
    }

    // Appends header, parameters, the odd pad and, when asked, zero octets up
    // to a multiple of four.
    void AppendTo(std::string* out, Form form, bool toFour) const {
        const std::size_t start = out->size();
        const std::size_t length = params_.size();
        // 31 in the five length bits marks the long form, so 30 is the longest length the short
        // form can carry.
        const bool longForm = form == Form::Long || (form == Form::Any && length > 30);
        // For a two-point line, class 4, id 1 and 8 octets give 0x4000 + 0x20 + 8 = 0x4028.
        const int word = (cls_ << 12) | (id_ << 5) | (longForm ? 31 : static_cast<int>(length));
        out->push_back(static_cast<char>((word >> 8) & 0xFF));
        out->push_back(static_cast<char>(word & 0xFF));
        if (longForm) {
            out->push_back(static_cast<char>((length >> 8) & 0x7F));
            out->push_back(static_cast<char>(length & 0xFF));
        }
        out->append(params_);
        // The pad octet is not counted in the length already written.
        if (length % 2 != 0)
            out->push_back('\0');
        // Counted from the start of this element, not of the metafile. A colour table entry has 2
        // header and 4 parameter octets, so 2 zero octets bring it to 8.
        if (toFour)
            while ((out->size() - start) % 4 != 0)
                out->push_back('\0');
    }

  private:
    int cls_;
    int id_;
    std::string& params_;
};

// Room for need more octets; doubling keeps a picture of many elements at
// one copy per element.
void Grow(CgmPicture& p, std::size_t need) {
    if (p.bytes.capacity() - p.bytes.size() < need)
        p.bytes.reserve(std::max<std::size_t>({4096, p.bytes.capacity() * 2, p.bytes.size() + need}));
}

void Append(CgmPicture& p, const Element& e, Form form = Form::Any, bool toFour = false) {
    // 64 octets cover the short elements; for a longer one the string grows by itself while
    // AppendTo adds to it.
    Grow(p, 64);
    e.AppendTo(&p.bytes, form, toFour);
}

// Freed slots still count as valid here, since the vector does not shrink when a new picture
// starts.
bool ColourIndexOk(const CgmPicture& p, int index) {
    return index >= 0 && index < static_cast<int>(p.colours.size());
}

// A colour-index attribute: -1 or the current value writes nothing.
int SetColourAttribute(CgmPicture& p, int* current, int index, int id) {
    // Tested before the range check, so the default index 1 is accepted even while no colour has
    // been allocated.
    if (index == -1 || index == *current)
        return 1;
    if (!ColourIndexOk(p, index))
        return 0;
    *current = index;
    Append(p, Element(5, id).Octet(index));
    return 1;
}

// Does no range check of its own; setters with a limited range test the value before calling.
int SetIntAttribute(CgmPicture& p, int* current, int value, int id) {
    if (value == -1 || value == *current)
        return 1;
    *current = value;
    Append(p, Element(5, id).Int(value));
    return 1;
}

// A reader assumes these values until told otherwise, and the setters write nothing for a value
// equal to the current one. A default that differs from the reader's would therefore leave the
// wrong attribute in force. The height -1 matches no height a caller can set, so the first height
// is written.
void Defaults(CgmPicture& p) {
    p.lineColour = 1;
    p.interiorStyle = 0;
    p.fillColour = 1;
    p.edgeType = 1;
    p.edgeWidth = 1;
    p.edgeColour = 1;
    p.edgeVisibility = 0;
    p.textColour = 1;
    p.textHeight = -1;
    p.textFont = 1;
    p.textOrientation = {0, 1, 1, 0};
    p.lineWidthMode = p.markerWidthMode = p.edgeWidthMode = 1;
}

// A point list element written straight into the picture's buffer: the
// most frequent element is not assembled apart and copied. Its parameters
// are four octets a point, so it needs no pad.
void AppendPoints(CgmPicture& p, int id, const CgmPoint* points, int count) {
    const std::size_t length = 4 * static_cast<std::size_t>(count);
    const bool longForm = length > 30;
    // Ten points make 40 octets, hence the long form and 44 octets in all; seven points make 28
    // and fit the short form with 30.
    const std::size_t size = (longForm ? 4 : 2) + length;
    Grow(p, size);
    const std::size_t at = p.bytes.size();
    p.bytes.resize(at + size);
    auto* out = reinterpret_cast<unsigned char*>(p.bytes.data() + at);
    const auto put = [&out](int value) {
        const auto v = static_cast<uint16_t>(value & 0xFFFF);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v & 0xFF);
    };
    put((4 << 12) | (id << 5) | (longForm ? 31 : static_cast<int>(length)));
    if (longForm)
        put(static_cast<int>(length & 0x7FFF));
    for (int i = 0; i < count; ++i) {
        put(points[i].x);
        put(points[i].y);
    }
}

}  // namespace

void CGM_SetDescription(const std::string& text) {
    g_description = text;
}

std::unique_ptr<CgmPicture> CGM_Create(int width, int height) {
    // The size becomes the far corner of the extent, which is stored in signed 16-bit coordinates.
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return nullptr;
    auto p = std::make_unique<CgmPicture>();
    p->bytes.reserve(4096);
    // Cut so that its length fits the single length octet that String writes.
    p->description = g_description.substr(0, CGM_MAX_DESCRIPTION);
    p->fontList = kFontList;
    p->fontCount = CGM_FONT_COUNT;
    Defaults(*p);
    p->width = width;
    p->height = height;
    if (CGM_WriteHeader(*p) == 0 || CGM_BeginPicture(*p) == 0)
        return nullptr;
    return p;
}

int CGM_WriteHeader(CgmPicture& p) {
    if (p.state != 0)
        return 0;
    Append(p, Element(0, 1).String(kMetafileName), Form::Short, true);
    Append(p, Element(1, 1).Int(1));
    Append(p, Element(1, 2).String(p.description), Form::Long, true);
    // The two 8-bit precisions come before the largest colour index, which is itself a colour
    // index and is written as one octet.
    Append(p, Element(1, 7).Int(8));
    Append(p, Element(1, 8).Int(8));
    Append(p, Element(1, 9).Octet(255));
    Append(p, Element(1, 11).Int(1).Int(-1).Int(1));
    Element fonts(1, 13);
    std::size_t from = 0;
    // The last name ends at the end of the list instead of at a comma; from then passes the size
    // and the loop stops. No other element may be built inside this loop, as it would clear the
    // names collected so far.
    while (from <= p.fontList.size()) {
        const std::size_t comma = std::min(p.fontList.find(',', from), p.fontList.size());
        fonts.String(p.fontList.substr(from, comma - from));
        from = comma + 1;
    }
    Append(p, fonts, Form::Long, true);
    return 1;
}

int CGM_BeginPicture(CgmPicture& p) {
    if (p.state == 1)
        return 0;
    ++p.pictureNumber;
    Append(p, Element(0, 3).String("picture " + std::to_string(p.pictureNumber)), Form::Any, true);
    Append(p, Element(2, 2).Int(0));
    Append(p, Element(2, 6).Int(0).Int(0).Int(p.width).Int(p.height));
    Append(p, Element(0, 4));
    Defaults(p);
    // The slots stay in the vector, and allocation in the new picture reuses them from index 0
    // upwards.
    for (CgmColour& c : p.colours)
        c.free = true;
    p.state = 1;
    return 1;
}

int cdImageColorAllocate(CgmPicture& p, int red, int green, int blue) {
    for (const int c : {red, green, blue})
        if (c < 0 || c > 255)
            return -1;
    // Takes the lowest free slot before adding one. Equal colours are not merged here; a caller
    // wanting that asks CGM_FindColour first.
    auto slot = std::find_if(p.colours.begin(), p.colours.end(), [](const CgmColour& c) { return c.free; });
    int index = 0;
    if (slot != p.colours.end()) {
        index = static_cast<int>(slot - p.colours.begin());
    } else {
        if (p.colours.size() >= CGM_MAX_COLOURS)
            return -1;
        index = static_cast<int>(p.colours.size());
        p.colours.emplace_back();
    }
    p.colours[index] = CgmColour{red, green, blue, false};
    Append(p, Element(5, 34).Octet(index).Octet(red).Octet(green).Octet(blue), Form::Short, true);
    return index;
}

int CGM_FindColour(const CgmPicture& p, int red, int green, int blue) {
    for (std::size_t i = 0; i < p.colours.size(); ++i) {
        const CgmColour& c = p.colours[i];
        // A freed slot still holds its old components, so it has to be skipped.
        if (!c.free && c.red == red && c.green == green && c.blue == blue)
            return static_cast<int>(i);
    }
    return -1;
}

int cdSetLineColor(CgmPicture& p, int index) {
    return SetColourAttribute(p, &p.lineColour, index, 4);
}

int cdSetFillColor(CgmPicture& p, int index) {
    return SetColourAttribute(p, &p.fillColour, index, 23);
}

int CGM_SetInteriorStyle(CgmPicture& p, int style) {
    if (style == -1 || style == p.interiorStyle)
        return 1;
    if (style != 0 && style != 1 && style != 3 && style != 4)
        return 0;
    return SetIntAttribute(p, &p.interiorStyle, style, 22);
}

int cdSetShapeEdgeAttrib(CgmPicture& p, int type, int width, int colour, int visibility) {
    if (type != -1 && type != p.edgeType) {
        if (type < 1 || type > 5)
            return 0;
        SetIntAttribute(p, &p.edgeType, type, 27);
    }
    // With a nonzero width mode, width 3 is written as 00 03 00 00; with mode 0 it is just 00 03.
    if (width != -1 && width != p.edgeWidth) {
        p.edgeWidth = width;
        Element e(5, 28);
        e.Int(width);
        if (p.edgeWidthMode != 0)
            e.Int(0);  // a 32-bit fixed-point real: the whole part, then fraction 0
        Append(p, e);
    }
    if (SetColourAttribute(p, &p.edgeColour, colour, 29) == 0)
        return 0;
    return SetIntAttribute(p, &p.edgeVisibility, visibility, 30);
}

int cdSetTextFont(CgmPicture& p, int font) {
    if (font == -1 || font == p.textFont)
        return 1;
    if (font < 1 || font > p.fontCount)
        return 0;
    return SetIntAttribute(p, &p.textFont, font, 10);
}

int cdSetTextColor(CgmPicture& p, int index) {
    return SetColourAttribute(p, &p.textColour, index, 14);
}

int cdSetTextHeight(CgmPicture& p, int height) {
    return SetIntAttribute(p, &p.textHeight, height, 15);
}

int CGM_SetTextOrientation(CgmPicture& p, int upX, int upY, int baseX, int baseY) {
    const std::array<int, 4> wanted = {upX, upY, baseX, baseY};
    // Int would wrap a larger value: 40000 would be written as -25536 and turn the text another
    // way.
    for (const int v : wanted)
        if (v < -32768 || v > 32767)
            return 0;
    if ((upX == 0 && upY == 0) || (baseX == 0 && baseY == 0))
        return 0;
    if (wanted == p.textOrientation)
        return 1;
    p.textOrientation = wanted;
    Append(p, Element(5, 16).Int(upX).Int(upY).Int(baseX).Int(baseY));
    return 1;
}

// The far edges are outside: in a picture 100 wide, x = 99 is accepted and x = 100 is not.
bool CGM_InPicture(const CgmPicture& p, int x, int y) {
    return x >= 0 && x < p.width && y >= 0 && y < p.height;
}

int cdLine(CgmPicture& p, int x1, int y1, int x2, int y2) {
    if (!CGM_InPicture(p, x1, y1) || !CGM_InPicture(p, x2, y2))
        return 0;
    Append(p, Element(4, 1).Int(x1).Int(y1).Int(x2).Int(y2));
    return 1;
}

int cdPolyLine(CgmPicture& p, const CgmPoint* points, int count) {
    // The points are not tested against the picture, so the caller clips them. At the largest
    // count, 8190 points take 32760 octets, which still fits the 15-bit length.
    if (points == nullptr || count < 2 || count > CGM_MAX_POINTS)
        return 0;
    AppendPoints(p, 1, points, count);
    return 1;
}

int cdPolygon(CgmPicture& p, const CgmPoint* points, int count) {
    if (points == nullptr || count < 3 || count > CGM_MAX_POINTS)
        return 0;
    AppendPoints(p, 7, points, count);
    return 1;
}

int cdCircle(CgmPicture& p, int cx, int cy, int radius) {
    // Tests the centre alone, so the circle itself may reach past the picture's edge.
    if (!CGM_InPicture(p, cx, cy))
        return 0;
    Append(p, Element(4, 12).Int(cx).Int(cy).Int(radius));
    return 1;
}

int cdArc3Pt(CgmPicture& p, int sx, int sy, int mx, int my, int ex, int ey) {
    if (!CGM_InPicture(p, sx, sy) || !CGM_InPicture(p, mx, my) || !CGM_InPicture(p, ex, ey))
        return 0;
    Append(p, Element(4, 13).Int(sx).Int(sy).Int(mx).Int(my).Int(ex).Int(ey));
    return 1;
}

int cdEllipse(CgmPicture& p, int cx, int cy, int d1x, int d1y, int d2x, int d2y) {
    if (!CGM_InPicture(p, cx, cy) || !CGM_InPicture(p, d1x, d1y) || !CGM_InPicture(p, d2x, d2y))
        return 0;
    Append(p, Element(4, 17).Int(cx).Int(cy).Int(d1x).Int(d1y).Int(d2x).Int(d2y));
    return 1;
}

int cdText(CgmPicture& p, int x, int y, const std::string& text) {
    if (!CGM_InPicture(p, x, y) || text.size() > CGM_MAX_TEXT)
        return 0;
    Element e(4, 4);
    // The 1 marks the text as complete. The octet 255 announces a 16-bit string length in place of
    // the one-octet length, so texts above 254 characters fit. A text of 300 characters has 309
    // parameter octets and, with header and padding, takes 316.
    e.Int(x).Int(y).Int(1).Octet(255).Int(static_cast<int>(text.size())).Raw(text);
    Append(p, e, Form::Long, true);
    return 1;
}

// Both steps run in one call for an open picture, and a repeated call adds nothing.
void CGM_Finish(CgmPicture& p) {
    if (p.state == 1) {
        Append(p, Element(0, 5));
        p.state = 2;
    }
    if (p.state == 2) {
        Append(p, Element(0, 2));
        p.state = 3;  // ended: nothing more is appended
    }
}

int CGM_WriteFile(CgmPicture& p, const std::string& target) {
    if (target.empty())
        return 0;
    // Finishing comes after the target check, so an empty name leaves the picture open. Writing
    // again to another target saves the same bytes.
    CGM_Finish(p);
    return FILE_WriteReplacing(target, p.bytes) ? 1 : 0;
}
