// kelPDFDocument: builds one PDF file through the PDF file writer.
//
// The document keeps the writer's calling order (begin, attachments, images,
// pages, end) with a small state machine: a call out of order throws
// PdfOrderError with a fixed text and changes nothing. Points go through the
// page mapping: the view's coordinates (inches) times 72 plus the origin
// offset, times the page scale, plus the page shift. Entities are drawn by
// type code as stroked paths, text objects, filled paths and placed images.
//
// The file is written beside the target under a unique name (TempBeside: the
// file a link names is written through, a target that is no file refused, a
// replaced file's permissions kept, a new one's given by the umask) and
// renamed over the target only when it was completely written; a failed or
// abandoned document leaves no file behind.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class EntData;
class ModelView;
class TempBeside;

// A call of the document out of its order; what() is the fixed text.
class PdfOrderError : public std::runtime_error {
  public:
    explicit PdfOrderError(const char* text) : std::runtime_error(text) {}
};

// Where an image belongs: a picture of the model (view 0, the picture's id)
// or the picture at an index of a drawing view's contents (the view's id and
// that index). The loading pass and the drawing pass build their own copies
// of a view's contents, so a copy's address cannot name it.
struct PdfPictureKey {
    int64_t view = 0;
    int64_t item = 0;
    bool operator<(const PdfPictureKey& other) const {
        return view != other.view ? view < other.view : item < other.item;
    }
};

// The image loaded for a picture.
struct PdfImageRef {
    int32_t object = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class kelPDFDocument {
  public:
    // The view whose coordinates the page mapping uses; null takes the
    // drawing window's view (WindowView) when points are mapped.
    explicit kelPDFDocument(const ModelView* view = nullptr);
    ~kelPDFDocument();
    kelPDFDocument(const kelPDFDocument&) = delete;
    kelPDFDocument& operator=(const kelPDFDocument&) = delete;

    // False (with the message) when the file cannot be created.
    bool BeginDocument(const std::string& target);
    // False (with the message naming the path) when the file cannot be read
    // or embedded. An empty shown name takes the file-name part of the path.
    bool AttachFile(const std::string& path, const std::string& key, const std::string& shownName);
    // The image object, or -1; records it for the picture (the model picture
    // of that id) when it was written and the picture has none yet.
    int32_t LoadImage(const std::string& jpegPath, int32_t width, int32_t height, int64_t picture);
    // The images of the pictures among the entities and inside their drawing
    // views, before the first page. A picture whose image cannot be written or
    // read is named in the problem list (or logged without one) and left out.
    void LoadImages(const std::vector<EntData*>& entities);
    bool LoadPictureImage(EntData& picture);
    void LoadDrawingViewImages(EntData& view);
    void BeginPage(double width, double height, double scale, double shiftX, double shiftY, double top,
                   double bottom, double left, double right);
    void DrawEntity(EntData* entity);
    void EndPage();
    // True when the file was completely written and now stands at the target.
    bool EndDocument();

    // Sets the origin offset so that the given lower-left corner (view units)
    // maps to (0, 0) before scale and shift.
    void SetOrigin(double x0, double y0);
    // The page point of a model point.
    Pt3D ToPage(const Pt3D& point) const;
    bool IsOpen() const { return open_; }
    // With a list, files that cannot be embedded are named there instead of
    // in a message of their own (the caller tells them all at once).
    void CollectProblems(std::vector<std::string>* problems) { problems_ = problems; }
    const std::string& TargetPath() const { return target_; }

    // ---- drawing routines ----
    void SetPen(const EntData& entity);
    void DrawLine(EntData& line);
    void DrawDashedSegment(const EntData& entity, const Pt3D& p0, const Pt3D& p1);
    void DrawCurve(EntData& curve);
    void DrawArrowheads(EntData& entity, const std::vector<Pt3D>& points);
    void DrawText(EntData& text);
    void DrawRotatedText(const std::string& text, const Pt3D& at, double degrees);
    void DrawPolygon(EntData& polygon);
    void DrawHatch(EntData& hatch);
    void DrawGroup(EntData& group);
    void DrawDimension(EntData& dimension);
    void DrawPicture(EntData& picture);
    // The view's contents as the sheet shows them; their pictures are placed
    // two points wider and higher.
    void DrawDrawingView(EntData& view);
    // By the display mode of static redraws: the hidden-line modes as the
    // kernel's visible (and dimmed) pieces, the shaded modes as lit facets
    // (modes 4 and 6 with the visible pieces over a solid's), else the wire
    // curves. A surface draws between its own pen and a restore.
    void DrawSolid(EntData& solid);
    void DrawSurface(EntData& surface);
    // A mesh's faces drawn straight as lit facets.
    void DrawMesh(EntData& mesh);
    // Gives every entity of the list the colour.
    static void ColorList(const std::vector<EntData*>& list, const Color8& color);
    // Draws the list; with a colour each entity shows it for its drawing and
    // gets its own back.
    void DrawList(const std::vector<EntData*>& list, const Color8* color);
    // Solids, surfaces and meshes as lit facets, far ones first (a warped
    // quadrilateral as two triangles).
    void DrawShadedFacets(EntData& entity);
    void DrawFacet(const std::vector<Pt3D>& corners, double r, double g, double b);

    // The font code of a text's font name and style byte.
    static int32_t FontCode(const std::string& fontName, uint8_t style);

    // The display mode solids and surfaces follow (the static redraw's,
    // photorender modes drawn as shaded).
    static int DisplayMode();

  private:
    void Reset();
    void Path(const std::vector<Pt3D>& points, bool mapped);
    // A smooth path of cubic Bézier spans through the page points.
    void BezierPath(const std::vector<Pt3D>& page);
    // The view the page maps through: the document's, else the window's.
    const ModelView* PageView() const;
    void Problem(const std::string& what);
    int32_t AddImage(const std::string& jpegPath, int32_t width, int32_t height, const PdfPictureKey& key);
    // Writes a picture as a temporary JPEG and adds it under the key.
    bool AddPictureImage(EntData& picture, const PdfPictureKey& key);
    void PlaceImage(const PdfImageRef& image, EntData& picture, int32_t grow);

    const ModelView* view_;
    bool attachAllowed_ = false;
    bool loadAllowed_ = false;
    bool betweenPages_ = true;
    bool beginPageAllowed_ = false;
    bool inPage_ = false;
    bool open_ = false;
    double originX_ = 0;
    double originY_ = 0;
    double scale_ = 1.0;
    double shiftX_ = 0;
    double shiftY_ = 0;
    std::string target_;
    std::unique_ptr<TempBeside> partial_;  // the file being written, beside the target
    std::map<PdfPictureKey, PdfImageRef> pictures_;
    std::vector<std::string>* problems_ = nullptr;
};

// A new empty file in the per-process temporary folder whose name ends with
// the suffix; "" when none can be made.
std::string PDF_TempFile(const std::string& suffix);

// The texts of the document's order checks.
inline constexpr const char* PDF_ERR_BEGIN_TWICE =
    "Exception: BeginDocument cannot be called twise. First you need to call the EndDocument() function";
inline constexpr const char* PDF_ERR_ATTACH =
    "Exception: AttachFile() must be called after BeginDocument() and before LoadImage() or BeginPage()";
inline constexpr const char* PDF_ERR_LOAD =
    "Exception: LoadImage() must be called after BeginDocument() and before BeginPage()";
inline constexpr const char* PDF_ERR_BEGIN_PAGE =
    "Exception: BeginPage() must be called after BeginDocument() and before EndPage()";
inline constexpr const char* PDF_ERR_DRAW =
    "Exception: DrawEntity() must be called after BeginPage() and before EndPage()";
inline constexpr const char* PDF_ERR_END_PAGE = "Exception: EndPage() must be called after BeginPage()";
inline constexpr const char* PDF_ERR_END_NOT_BEGUN =
    "Exception: EndDocument() must be called after BeginDocument() and at least one of BeginPage() "
    "EndPage() ";
inline constexpr const char* PDF_ERR_END_NO_PAGE =
    "Exception: EndDocument() must be called after at least one pair of BeginPage() and EndPage()";
inline constexpr const char* PDF_ERR_END_IN_PAGE = "Exception: EndDocument() must be called after EndPage()";

// Text ids of the document's messages.
inline constexpr uint32_t PDF_STR_CANNOT_CREATE = 9470;
inline constexpr uint32_t PDF_STR_CREATE_TITLE = 9471;
inline constexpr uint32_t PDF_STR_CANNOT_LOAD = 9472;
inline constexpr uint32_t PDF_STR_LOAD_TITLE = 9473;
