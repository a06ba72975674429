// The parts the kernel's STEP and IGES sources share over OpenCASCADE's colour
// layer (XCAF), for those sources only: the translator's messages captured, a
// document of the colour layer, and the walk from a file's free shapes to items.
#pragma once

#include <Message_Printer.hxx>
#include <Quantity_Color.hxx>
#include <TDocStd_Document.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/io/io_step.h"

namespace tvk {

// The translator's messages of one run, through a printer on the default
// messenger for as long as the capture lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    Handle(Message_Printer) printer_;
};

// A new XCAF document, closed when the holder goes.
class XcafDocument {
  public:
    XcafDocument();
    ~XcafDocument();
    XcafDocument(const XcafDocument&) = delete;
    XcafDocument& operator=(const XcafDocument&) = delete;
    Handle(TDocStd_Document) & doc() { return doc_; }

    // Adds the bodies that are not empty as free shapes of the document, each
    // with its colour and its faces' own colours; the number added. Every body
    // given is a shape of its own, even when two share one shape.
    int addBodies(const std::vector<const Body*>& bodies);

  private:
    Handle(XCAFApp_Application) app_;
    Handle(TDocStd_Document) doc_;
    TopTools_MapOfShape added_;
};

// Whether the file at `path` exists and holds more than blanks.
bool readableFile(const std::string& path);

// Runs `read` on a temporary file of this process that holds the bytes (the
// translators read only files), removed afterwards.
Outcome readThroughTemporaryFile(const char* what, const char* prefix, const uint8_t* data, size_t size,
                                 const std::function<Outcome(const std::string&)>& read);

Color toColor(const Quantity_Color& c);
Quantity_Color toQuantity(const Color& c);

// The walk over one free shape of a file, making the items: solids, shells,
// compsolids and compounds of faces as whole bodies, loose faces as sheets,
// loose edges and the edges of loose wires as one-edge wire bodies, vertices as
// point bodies, each with the colour the styles give it or a shape holding it.
// With a layer tool, each item also takes the first layer named by a whole
// number that it or a shape holding it is on (its IGES level). An item whose
// geometry is not finite or beyond the model's range (checkGeometryRange) is
// left out and named in `refused`; items are numbered from 1 in the file's
// order, the refused ones counted.
class ItemWalk {
  public:
    ItemWalk(const XCAFPrs_IndexedDataMapOfShapeStyle& styles, std::vector<StepItem>& items,
             std::vector<std::string>& refused, int& counted, Handle(XCAFDoc_LayerTool) layers = nullptr)
        : styles_(styles), items_(items), refused_(refused), counted_(counted), layers_(layers) {}

    // Adds the shape's items. A shape reached again (the same shape at the same
    // place: a representation that lists one solid twice) is the file's one
    // item, added once.
    void visit(const TopoDS_Shape& shape, std::optional<Color> inherited, int inheritedLevel = -1);

  private:
    int levelOf(const TopoDS_Shape& shape) const;
    void addBody(const TopoDS_Shape& shape, const std::optional<Color>& color, int level);
    void add(StepItemKind kind, const BodyPtr& body, const std::optional<Color>& color, int level);
    // Counts the item; false (and the item named in refused_) when its geometry
    // is out of range.
    bool inRange(StepItemKind kind, const Body& body);

    const XCAFPrs_IndexedDataMapOfShapeStyle& styles_;
    std::vector<StepItem>& items_;
    std::vector<std::string>& refused_;
    int& counted_;
    Handle(XCAFDoc_LayerTool) layers_;
    TopTools_MapOfShape seen_;
};

}  // namespace tvk
