// The colour layer's parts shared by the STEP and IGES sources (see xcaf_items.h).
#include "platform/kernel/io/xcaf_items.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TCollection_AsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs_Style.hxx>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/geometry_range.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Appends each message to a string it does not own, so that string must outlive the printer's time
// on the messenger. LogCapture keeps this rule by taking the printer off in its destructor, before
// its members go.
class CapturingPrinter : public Message_Printer {
  public:
    explicit CapturingPrinter(std::string& into) : into_(into) {}

  protected:
    // The gravity is ignored: notes, warnings and failures alike become one line each, in the
    // order they are sent.
    void send(const TCollection_AsciiString& line, const Message_Gravity) const override {
        into_.append(line.ToCString());
        into_.push_back('\n');
    }

  private:
    std::string& into_;
};

// The colour the styles give the shape itself: its surface colour, else its curve colour.
std::optional<Color> ownColor(const XCAFPrs_IndexedDataMapOfShapeStyle& styles, const TopoDS_Shape& shape) {
    const XCAFPrs_Style* style = styles.Seek(shape);
    // No entry, and an entry with neither colour set, both give nullopt, which the walk takes as
    // leave to use the colour of the enclosing shape.
    if (style == nullptr)
        return std::nullopt;
    if (style->IsSetColorSurf())
        return toColor(style->GetColorSurf());
    if (style->IsSetColorCurv())
        return toColor(style->GetColorCurv());
    return std::nullopt;
}

// Nested compounds are searched too. A compound holding a face and a compound of one shell passes;
// a face beside a loose edge does not. An empty compound gives false, at any depth, so it never
// counts as a sheet.
bool onlyFaces(const TopoDS_Shape& compound) {
    bool any = false;
    for (TopoDS_Iterator it(compound); it.More(); it.Next()) {
        const TopAbs_ShapeEnum type = it.Value().ShapeType();
        if (type == TopAbs_COMPOUND) {
            if (!onlyFaces(it.Value()))
                return false;
        } else if (type != TopAbs_FACE && type != TopAbs_SHELL) {
            return false;
        }
        any = true;
    }
    return any;
}

}  // namespace

// The printer keeps a reference to text_, which is declared before printer_ and so is already
// constructed here. Keep the members in that order.
LogCapture::LogCapture() : printer_(new CapturingPrinter(text_)) {
    Message::DefaultMessenger()->AddPrinter(printer_);
}

LogCapture::~LogCapture() {
    // The default messenger is shared by the process and holds its own handle to the printer.
    // Without this call it would go on writing into a destroyed string.
    Message::DefaultMessenger()->RemovePrinter(printer_);
}

XcafDocument::XcafDocument() : app_(XCAFApp_Application::GetApplication()) {
    // The application is shared by the whole process; the document belongs to this holder alone.
    app_->NewDocument("MDTV-XCAF", doc_);
}

XcafDocument::~XcafDocument() {
    // doc() hands out the handle itself for change, so by now it may be null or its document
    // already closed.
    if (!doc_.IsNull() && doc_->IsOpened())
        app_->Close(doc_);
}

bool readableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    // Stops at the first byte that is not a blank, so a large file is not read through. A file
    // that cannot be opened fails the first get and gives false, as an empty one does.
    while (in.get(c))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return true;
    return false;
}

Outcome readThroughTemporaryFile(const char* what, const char* prefix, const uint8_t* data, size_t size,
                                 const std::function<Outcome(const std::string&)>& read) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    std::string name = (folder / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkstemp picks the name and creates the file in one step, writing its choice over the six X's
    // inside `name`; the string therefore has to be writable and is used afterwards as the real
    // path.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Outcome::failure(Code::failed, std::string(what) + ": no temporary file can be made");
    size_t written = 0;
    // write may take fewer bytes than it is offered, so the loop goes on from where it stopped. An
    // early end shows as written != size below. With size 0 nothing is written and `read` gets an
    // empty file.
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    // The file is closed before `read` opens it and removed right after, so `read` must be
    // finished with the path when it returns.
    Outcome outcome =
        written == size
            ? read(name)
            : Outcome::failure(Code::failed, std::string(what) + ": the temporary file cannot be written");
    std::remove(name.c_str());
    return outcome;
}

Color toColor(const Quantity_Color& c) {
    double r = 0, g = 0, b = 0;
    // Here and in toQuantity the components are taken in the same colour space; change both
    // together, or colours shift between reading and writing.
    c.Values(r, g, b, Quantity_TOC_RGB);
    return Color{r, g, b};
}

Quantity_Color toQuantity(const Color& c) {
    return Quantity_Color(c.r, c.g, c.b, Quantity_TOC_RGB);
}

int XcafDocument::addBodies(const std::vector<const Body*>& bodies) {
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc_->Main());
    int added = 0;
    for (const Body* body : bodies) {
        if (body == nullptr || body->kind() == BodyKind::empty)
            continue;
        // Two bodies of one shape (an item read twice, a copy that shares its
        // body) are two items of the file: the translator would give the second
        // the first's entity, so it goes in as a copy of its own.
        TopoDS_Shape shape = shapeOf(*body);
        std::optional<BRepBuilderAPI_Copy> copy;
        // Add gives false for a shape already in the set. As added_ is a member, this also covers
        // earlier calls: one body given three times goes in once as itself and twice as a fresh
        // copy, and counts as 3.
        if (!added_.Add(shape)) {
            copy.emplace(shape);
            shape = copy->Shape();
        }
        // Standard_False keeps a compound as one shape; otherwise it would be split into an
        // assembly of components.
        const TDF_Label label = shapes->AddShape(shape, Standard_False);
        ++added;
        const Attributes& attrs = body->attributes();
        if (attrs.body.color)
            colors->SetColor(label, toQuantity(*attrs.body.color), XCAFDoc_ColorGen);
        // The list of face colours may be empty or shorter than the faces, so the shorter of the
        // two sets the end.
        for (size_t f = 0; f < attrs.faces.size() && f < body->topology().faces.size(); ++f) {
            // A face in the body's own colour needs no entry, since the body's label already
            // carries it.
            if (!attrs.faces[f].color || attrs.faces[f].color == attrs.body.color)
                continue;
            const TopoDS_Shape& own = body->topology().faces[f];
            // The topology lists the faces of the original. A copy has faces of its own, and only
            // those are sub-shapes of this label, so the face is first mapped to its counterpart.
            const TDF_Label face = shapes->AddSubShape(label, copy ? copy->ModifiedShape(own) : own);
            if (!face.IsNull())
                colors->SetColor(face, toQuantity(*attrs.faces[f].color), XCAFDoc_ColorSurf);
        }
    }
    return added;
}

int ItemWalk::levelOf(const TopoDS_Shape& shape) const {
    if (layers_.IsNull())
        return -1;
    Handle(TColStd_HSequenceOfExtendedString) names;
    if (!layers_->GetLayers(shape, names) || names.IsNull())
        return -1;
    // OpenCASCADE sequences count from 1. On layers "Top", "12" and "7" the level is 12: names
    // that are not whole numbers are passed over and the first number wins.
    for (int i = 1; i <= names->Length(); ++i) {
        const TCollection_AsciiString name(names->Value(i));
        if (name.IsIntegerValue())
            return name.IntegerValue();
    }
    return -1;
}

void ItemWalk::visit(const TopoDS_Shape& shape, std::optional<Color> inherited, int inheritedLevel) {
    if (shape.IsNull())
        return;
    // The nearest colour wins: in a red compound, a solid without a style becomes red and a blue
    // one stays blue. The level is inherited in the same way.
    std::optional<Color> color = ownColor(styles_, shape);
    if (!color)
        color = inherited;
    int level = levelOf(shape);
    if (level < 0)
        level = inheritedLevel;
    // Two loose wires sharing an edge give that edge once, with the colour and level of the first
    // visit. Wires are left out of the test because their edges are tested one by one.
    if (shape.ShapeType() != TopAbs_COMPOUND && shape.ShapeType() != TopAbs_WIRE && !seen_.Add(shape))
        return;
    switch (shape.ShapeType()) {
        case TopAbs_SOLID:
        case TopAbs_COMPSOLID:
        case TopAbs_SHELL:
            addBody(shape, color, level);
            return;
        case TopAbs_FACE: {
            const OpResult sheet = sheetOfFace(TopoDS::Face(shape));
            if (sheet.ok())
                add(StepItemKind::face, sheet.body, color, level);
            return;
        }
        case TopAbs_WIRE:
            // Each edge of a loose wire (an IGES composite curve, say) is a curve of its own.
            for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
                visit(e.Current(), color, level);
            return;
        case TopAbs_EDGE:
            add(StepItemKind::edge, makeOneEdgeWireBody(TopoDS::Edge(shape)), color, level);
            return;
        case TopAbs_VERTEX:
            add(StepItemKind::point, makeBody(shape), color, level);
            return;
        case TopAbs_COMPOUND:
            // Must be asked before the compound is opened: faces alone stay together as one sheet
            // body, while a compound of a solid and an edge becomes two items.
            if (onlyFaces(shape)) {
                addBody(shape, color, level);
                return;
            }
            for (TopoDS_Iterator it(shape); it.More(); it.Next())
                visit(it.Value(), color, level);
            return;
        default:
            return;
    }
}

bool ItemWalk::inRange(StepItemKind kind, const Body& body) {
    // The number is taken before the check, so a refused item keeps its place: if the second of
    // three is refused, the message says item 2 and the next is still 3. The counter is the
    // caller's, so walks sharing it number on.
    const int number = ++counted_;
    const Outcome checked = checkGeometryRange(body);
    if (checked.ok())
        return true;
    const char* what = kind == StepItemKind::face       ? "a face"
                       : kind == StepItemKind::edge     ? "a curve"
                       : kind == StepItemKind::point    ? "a point"
                       : body.kind() == BodyKind::solid ? "a solid"
                       : body.kind() == BodyKind::wire  ? "a wire"
                                                        : "a sheet";
    refused_.push_back("item " + std::to_string(number) + " (" + what + ") " + checked.message);
    return false;
}

void ItemWalk::addBody(const TopoDS_Shape& shape, const std::optional<Color>& color, int level) {
    BodyPtr body = makeBody(shape);
    // Leaves before inRange, so an empty body takes no number.
    if (!body || body->kind() == BodyKind::empty)
        return;
    if (!inRange(StepItemKind::body, *body))
        return;
    Attributes attrs;
    attrs.body.color = color;
    // Faces whose own colour differs from the body's keep theirs.
    const std::vector<TopoDS_Face>& faces = body->topology().faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::optional<Color> faceColor = ownColor(styles_, faces[f]);
        if (!faceColor || faceColor == color)
            continue;
        // Sized only when the first differing face turns up. The list is thus either empty or
        // exactly as long as the body's faces, and the index f fits both.
        if (attrs.faces.empty())
            attrs.faces.resize(faces.size());
        attrs.faces[f].color = faceColor;
    }
    items_.push_back({StepItemKind::body, body->withAttributes(std::move(attrs)), level});
}

void ItemWalk::add(StepItemKind kind, const BodyPtr& body, const std::optional<Color>& color, int level) {
    if (!body || !inRange(kind, *body))
        return;
    Attributes attrs;
    attrs.body.color = color;
    items_.push_back({kind, color ? body->withAttributes(std::move(attrs)) : body, level});
}

}  // namespace tvk
