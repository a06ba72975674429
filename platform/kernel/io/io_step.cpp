// STEP files through OpenCASCADE's STEP translator and its colour layer (see
// io_step.h).
#include "platform/kernel/io/io_step.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>
#include <XCAFPrs_Style.hxx>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/io/translator_lock.h"

namespace tvk {
namespace {

// The translator's messages of one read, through a printer on the default messenger
// for as long as the capture lives.
class LogCapture {
  public:
    LogCapture() : printer_(new CapturingPrinter(text_)) {
        Message::DefaultMessenger()->AddPrinter(printer_);
    }
    // The messenger keeps its own handle to the printer, so without this removal it would go on
    // appending to a string that has been destroyed.
    ~LogCapture() { Message::DefaultMessenger()->RemovePrinter(printer_); }
    // A copy would share the printer, which writes into the first object's text, and whichever of
    // the two went first would unregister it for both.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }

  private:
    class CapturingPrinter : public Message_Printer {
      public:
        explicit CapturingPrinter(std::string& into) : into_(into) {}

      protected:
        // The gravity is not looked at, so notes, warnings and failures land in one text in the
        // order they are sent, each closed by a newline.
        void send(const TCollection_AsciiString& line, const Message_Gravity) const override {
            into_.append(line.ToCString());
            into_.push_back('\n');
        }

      private:
        std::string& into_;
    };
    // Declared before printer_, so the string is built before the printer that refers to it and
    // destroyed after the handle is released.
    std::string text_;
    Handle(Message_Printer) printer_;
};

// A new XCAF document, closed when the holder goes.
class XcafDocument {
  public:
    // The application is one object for the whole process and keeps track of the documents opened
    // through it, so each document has to be closed explicitly and not merely dropped.
    XcafDocument() : app_(XCAFApp_Application::GetApplication()) { app_->NewDocument("MDTV-XCAF", doc_); }
    ~XcafDocument() {
        if (!doc_.IsNull() && doc_->IsOpened())
            app_->Close(doc_);
    }
    XcafDocument(const XcafDocument&) = delete;
    XcafDocument& operator=(const XcafDocument&) = delete;
    Handle(TDocStd_Document) & doc() { return doc_; }

  private:
    Handle(XCAFApp_Application) app_;
    Handle(TDocStd_Document) doc_;
};

// This and toQuantity must name the same colour type: if only one of them changed, a colour
// written and read back would come out different.
Color toColor(const Quantity_Color& c) {
    double r = 0, g = 0, b = 0;
    c.Values(r, g, b, Quantity_TOC_RGB);
    return Color{r, g, b};
}

Quantity_Color toQuantity(const Color& c) {
    return Quantity_Color(c.r, c.g, c.b, Quantity_TOC_RGB);
}

// The colour the styles give the shape itself: its surface colour, else its curve colour.
std::optional<Color> ownColor(const XCAFPrs_IndexedDataMapOfShapeStyle& styles, const TopoDS_Shape& shape) {
    // The map compares shapes by their underlying shape and location, not by orientation, so a
    // reversed face still finds its style. Seek gives null for a shape without an entry.
    const XCAFPrs_Style* style = styles.Seek(shape);
    if (style == nullptr)
        return std::nullopt;
    if (style->IsSetColorSurf())
        return toColor(style->GetColorSurf());
    if (style->IsSetColorCurv())
        return toColor(style->GetColorCurv());
    return std::nullopt;
}

// The walk over one free shape of the file, making the items.
class ItemWalk {
  public:
    // Both arguments are kept as references: the map and the item list must outlive the walk. One
    // walk appends to the list that earlier roots have already filled.
    ItemWalk(const XCAFPrs_IndexedDataMapOfShapeStyle& styles, std::vector<StepItem>& items)
        : styles_(styles), items_(items) {}

    // The nearest colour wins, since a shape's own colour replaces the inherited one before it is
    // handed down. A red compound holding an unstyled solid and a blue one gives a red body and a
    // blue body. Without any colour on the way down the item stays uncoloured.
    void visit(const TopoDS_Shape& shape, std::optional<Color> inherited) {
        if (shape.IsNull())
            return;
        std::optional<Color> color = ownColor(styles_, shape);
        if (!color)
            color = inherited;
        switch (shape.ShapeType()) {
            case TopAbs_SOLID:
            case TopAbs_COMPSOLID:
            case TopAbs_SHELL:
                addBody(shape, color);
                return;
            case TopAbs_FACE: {
                // A face that cannot be made into a sheet gives no item, and the walk goes on with
                // the next shape.
                const OpResult sheet = sheetOfFace(TopoDS::Face(shape));
                if (sheet.ok())
                    add(StepItemKind::face, sheet.body, color);
                return;
            }
            // The edges go back through visit, so an edge with its own colour keeps it over the
            // wire's. The explorer does not filter repeats: an edge the wire uses twice gives two
            // items.
            case TopAbs_WIRE:
                // Each edge of a loose wire is a curve of its own.
                for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
                    visit(e.Current(), color);
                return;
            case TopAbs_EDGE:
                add(StepItemKind::edge, makeOneEdgeWireBody(TopoDS::Edge(shape)), color);
                return;
            case TopAbs_VERTEX:
                add(StepItemKind::point, makeBody(shape), color);
                return;
            case TopAbs_COMPOUND:
                // A compound of faces and shells becomes one body, while any other is taken apart.
                // Two shells in a compound give one item; a shell beside a solid gives two, each
                // passed the compound's colour.
                if (onlyFaces(shape)) {
                    addBody(shape, color);
                    return;
                }
                for (TopoDS_Iterator it(shape); it.More(); it.Next())
                    visit(it.Value(), color);
                return;
            default:
                return;
        }
    }

  private:
    // Looks through nested compounds and stops at the first child that is neither face nor shell.
    // An empty compound answers false, and one nested among faces makes the whole answer false, so
    // the outer compound is then visited child by child.
    static bool onlyFaces(const TopoDS_Shape& compound) {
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

    void addBody(const TopoDS_Shape& shape, const std::optional<Color>& color) {
        BodyPtr body = makeBody(shape);
        if (!body || body->kind() == BodyKind::empty)
            return;
        Attributes attrs;
        attrs.body.color = color;
        // Faces whose own colour differs from the body's keep theirs.
        const std::vector<TopoDS_Face>& faces = body->topology().faces;
        // Index f means the same face in the body's topology and in attrs.faces, so the list is
        // sized for all faces at the first difference and left empty when there is none. For a red
        // body with faces red, blue and unstyled, the list gets three entries and only entry 1
        // holds a colour.
        for (size_t f = 0; f < faces.size(); ++f) {
            const std::optional<Color> faceColor = ownColor(styles_, faces[f]);
            if (!faceColor || faceColor == color)
                continue;
            if (attrs.faces.empty())
                attrs.faces.resize(faces.size());
            attrs.faces[f].color = faceColor;
        }
        items_.push_back({StepItemKind::body, body->withAttributes(std::move(attrs))});
    }

    void add(StepItemKind kind, const BodyPtr& body, const std::optional<Color>& color) {
        if (!body)
            return;
        Attributes attrs;
        attrs.body.color = color;
        // Without a colour the body goes into the list as it is; attributes are attached only when
        // there is something to record.
        items_.push_back({kind, color ? body->withAttributes(std::move(attrs)) : body});
    }

    const XCAFPrs_IndexedDataMapOfShapeStyle& styles_;
    std::vector<StepItem>& items_;
};

// The settings every read and write depends on, set each time. The translator's
// settings exist only once its controller was started: before that a setting is
// silently not made, so the first read of a process would not scale to inches.
void setCommonSettings() {
    STEPCAFControl_Controller::Init();
    // This is the unit of the shapes on the program's side. It makes a read scale to inches and
    // tells a write that the bodies' coordinates already are inches.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

// Whether the file at `path` exists and holds more than blanks.
bool readableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    // Stops at the first character that is not blank, so a real file is barely read. A file that
    // cannot be opened fails the first get and counts as unreadable.
    while (in.get(c))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return true;
    return false;
}

}  // namespace

Outcome readStep(const std::string& path, const StepReadOptions& options, StepReadResult& result) {
    // Cleared before anything can fail, so a result used for an earlier read never shows that
    // read's items or log.
    result = StepReadResult{};
    // Taken before the log capture, because the messenger is shared by the process and another
    // translation's lines would otherwise mix into this log. Being declared first, the lock is
    // also released last, after the printer is gone. The mutex is not recursive, so no caller may
    // hold it already.
    std::lock_guard<std::mutex> hold(translatorLock());
    LogCapture log;
    const Outcome outcome = guarded("STEP read", [&]() -> Outcome {
        setCommonSettings();
        Interface_Static::SetIVal("read.step.product.mode", 1);
        Interface_Static::SetIVal("read.step.assembly.level", 1);
        // Local to the lambda, so the document is closed while the lock is still held.
        XcafDocument document;
        STEPCAFControl_Reader reader;
        // Only the colour mode follows the options. Names, layers, properties, tolerances,
        // materials and views are switched off because the walk uses shapes and styles alone.
        reader.SetColorMode(options.colours ? Standard_True : Standard_False);
        reader.SetNameMode(Standard_False);
        reader.SetLayerMode(Standard_False);
        reader.SetPropsMode(Standard_False);
        reader.SetGDTMode(Standard_False);
        reader.SetMatMode(Standard_False);
        reader.SetViewMode(Standard_False);
        const IFSelect_ReturnStatus status = reader.ReadFile(path.c_str());
        // Void: a well-formed file without entities.
        if (status == IFSelect_RetVoid && readableFile(path))
            return Outcome::success();
        // A void status from a missing or blank file also ends here, since readableFile turned it
        // away above.
        if (status != IFSelect_RetDone)
            return Outcome::failure(Code::badData, "STEP read: the file cannot be read as STEP");
        STEPControl_Reader& plain = reader.ChangeReader();
        TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
        // The call fills all three lists, but only the first length unit is kept; a file that
        // mixes units is reported by that one.
        plain.FileUnits(lengths, angles, solidAngles);
        if (!lengths.IsEmpty())
            result.fileUnit = lengths.First().ToCString();
        // Sends the load checks to the messenger, where the capture picks them up. False asks for
        // warnings as well as failures.
        plain.PrintCheckLoad(Standard_False, IFSelect_ItemsByEntity);
        if (plain.NbRootsForTransfer() == 0)
            return Outcome::success();
        if (!reader.Transfer(document.doc()))
            return Outcome::failure(Code::badData, "STEP read: the file's shapes cannot be translated");
        plain.PrintCheckTransfer(Standard_False, IFSelect_ItemsByEntity);
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document.doc()->Main());
        TDF_LabelSequence roots;
        // Free shapes are those no other shape in the document refers to. Parts of an assembly are
        // therefore not listed again here; the walk reaches them through the assembly's compound.
        shapes->GetFreeShapes(roots);
        for (const TDF_Label& root : roots) {
            // A fresh map for each root. With colours off it stays empty, so every lookup misses
            // and the items come out uncoloured. The identity location keeps the map's keys placed
            // like the shapes the walk meets.
            XCAFPrs_IndexedDataMapOfShapeStyle styles;
            if (options.colours)
                XCAFPrs::CollectStyleSettings(root, TopLoc_Location(), styles);
            ItemWalk walk(styles, result.items);
            walk.visit(XCAFDoc_ShapeTool::GetShape(root), std::nullopt);
        }
        return Outcome::success();
    });
    // Copied after the guarded part and whatever its outcome, so a failed read still brings the
    // translator's messages. Items collected before the failure are dropped below.
    result.log = log.text();
    if (!outcome.ok())
        result.items.clear();
    return outcome;
}

Outcome readStep(const uint8_t* data, size_t size, const StepReadOptions& options, StepReadResult& result) {
    result = StepReadResult{};
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    // mkstemp replaces the six X characters in place and creates the file, so name holds the real
    // path afterwards. Uniqueness comes from that step; the process id only labels the file.
    std::string name = (folder / ("tvk-step-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Outcome::failure(Code::failed, "STEP read: no temporary file can be made");
    size_t written = 0;
    // A write may take fewer bytes than asked, so each turn continues from what is already
    // written. Stopping early leaves written below size, which is reported as a failure. With no
    // bytes the loop is skipped and an empty file is read.
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    // No lock is held here, because the overload called takes it itself.
    Outcome outcome = written == size
                          ? readStep(name, options, result)
                          : Outcome::failure(Code::failed, "STEP read: the temporary file cannot be written");
    std::remove(name.c_str());
    return outcome;
}

Outcome writeStep(const std::string& path, const std::vector<const Body*>& bodies, const StepHeader& header) {
    std::lock_guard<std::mutex> hold(translatorLock());
    return guarded("STEP write", [&]() -> Outcome {
        setCommonSettings();
        // Set before the writer is constructed below, since a model takes its schema when it is
        // created.
        Interface_Static::SetCVal("write.step.schema", "AP203");
        Interface_Static::SetCVal("write.step.unit", "INCH");
        Interface_Static::SetIVal("write.step.assembly", 0);
        XcafDocument document;
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document.doc()->Main());
        const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(document.doc()->Main());
        // Counts the shapes really added, not the entries given: a list of nothing but null or
        // empty bodies takes the same path as an empty list.
        int added = 0;
        for (const Body* body : bodies) {
            if (body == nullptr || body->kind() == BodyKind::empty)
                continue;
            // False keeps a compound as one shape instead of splitting it into an assembly with
            // components, so one label stands for the whole body.
            const TDF_Label label = shapes->AddShape(shapeOf(*body), Standard_False);
            ++added;
            const Attributes& attrs = body->attributes();
            if (attrs.body.color)
                colors->SetColor(label, toQuantity(*attrs.body.color), XCAFDoc_ColorGen);
            // Bounded by both lists, because the face attributes may be empty when no face
            // differs. A face coloured like its body is skipped, as it gets that colour from the
            // body anyway.
            for (size_t f = 0; f < attrs.faces.size() && f < body->topology().faces.size(); ++f) {
                if (!attrs.faces[f].color || attrs.faces[f].color == attrs.body.color)
                    continue;
                // The label is null when the face is not found in the body's shape; the face then
                // simply goes without a colour of its own.
                const TDF_Label face = shapes->AddSubShape(label, body->topology().faces[f]);
                if (!face.IsNull())
                    colors->SetColor(face, toQuantity(*attrs.faces[f].color), XCAFDoc_ColorSurf);
            }
        }
        STEPCAFControl_Writer writer;
        writer.SetColorMode(Standard_True);
        writer.SetNameMode(Standard_False);
        writer.SetLayerMode(Standard_False);
        writer.SetPropsMode(Standard_False);
        if (added > 0 && !writer.Transfer(document.doc(), STEPControl_AsIs))
            return Outcome::failure(Code::failed, "STEP write: the bodies cannot be translated");
        // Nothing transferred: a model of its own, written with its header only.
        const Handle(StepData_StepModel) model = writer.ChangeWriter().Model(added == 0);
        // The maker takes up the header entities the model already holds, so the setters below
        // change the model's header directly.
        APIHeaderSection_MakeHeader made(model);
        auto text = [](const std::string& value) { return new TCollection_HAsciiString(value.c_str()); };
        made.SetName(text(header.fileName));
        made.SetAuthorValue(1, text(header.author));
        made.SetOrganizationValue(1, text(header.organization));
        made.SetPreprocessorVersion(text(header.preprocessorVersion));
        made.SetOriginatingSystem(text(header.originatingSystem));
        made.SetAuthorisation(text(header.authorization));
        if (!header.description.empty()) {
            // OpenCASCADE arrays here count from 1: two description lines fill places 1 and 2. An
            // empty description makes no array and leaves the model's existing one.
            Handle(Interface_HArray1OfHAsciiString) lines =
                new Interface_HArray1OfHAsciiString(1, static_cast<int>(header.description.size()));
            for (size_t i = 0; i < header.description.size(); ++i)
                lines->SetValue(static_cast<int>(i) + 1, text(header.description[i]));
            made.SetDescription(lines);
        }
        made.SetImplementationLevel(text(header.implementationLevel));
        if (added == 0) {
            // The translator writes no model without entities; its header and an
            // empty data section are written straight through the file writer.
            made.Apply(model);
            // From here on the name text means the file writer and hides the lambda above.
            StepData_StepWriter text(model);
            text.SendModel(Handle(StepData_Protocol)::DownCast(model->Protocol()));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            // The flush brings out a failure, such as a full disk, that buffering would otherwise
            // delay until the stream is destroyed, when nobody could report it.
            if (!out || !text.Print(out) || !out.flush())
                return Outcome::failure(Code::failed, "STEP write: the file cannot be written");
            return Outcome::success();
        }
        if (writer.Write(path.c_str()) != IFSelect_RetDone)
            return Outcome::failure(Code::failed, "STEP write: the file cannot be written");
        return Outcome::success();
    });
}

}  // namespace tvk
