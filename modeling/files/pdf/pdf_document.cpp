// The PDF document: call order, page mapping, attachments, images and the
// drawing of entities as page operators.
#include "modeling/files/pdf/pdf_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/page_content/page_content.h"
#include "modeling/files/pdf/pdf_writer.h"
#include "platform/filesys/tempbeside.h"

namespace {

// The kType values are compared with EntData::Type() in DrawEntity and in the loading pass, so
// they must stay equal to the numbers it returns; kCategoryCurve is compared with Category()
// instead.
constexpr int32_t kTypeMesh = 3;
constexpr int32_t kTypeSolid = 4;
constexpr int32_t kTypeText = 5;
constexpr int32_t kTypePolygon = 7;
constexpr int32_t kTypeLine = 9;
constexpr int32_t kTypeSurface = 15;
constexpr int32_t kTypeGroup = 22;
constexpr int32_t kTypePicture = 26;
constexpr int32_t kTypeDimension = 33;
constexpr int32_t kTypeDrawingView = 31;
constexpr int32_t kTypeHatch = 37;
constexpr int32_t kCategoryCurve = 1;
// FontCode builds codes as 4 * family index + style offset, so 316 is family index 79 with offset
// 0.
constexpr int32_t kDefaultFontCode = 316;

// The detail is appended as it stands, so callers bring their own blank or closing quote. The text
// is logged even when no message box service is set.
void Message(uint32_t textId, const char* fallback, const std::string& detail, uint32_t titleId,
             const char* titleFallback) {
    const std::string text = DOC_Text(textId, fallback) + detail;
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, DOC_Text(titleId, titleFallback));
}

// The file-name part of a path: after the last backslash, else the last
// "/", else the last ":", else the whole path.
std::string ShownName(const std::string& path) {
    // The separators are tried by rank, not by their place in the path: "a\b/c" gives "b/c",
    // because the backslash is looked for first.
    for (const char separator : {'\\', '/', ':'}) {
        const std::size_t at = path.rfind(separator);
        if (at != std::string::npos)
            return path.substr(at + 1);
    }
    return path;
}

std::vector<Pt3D> DefPoints(const EntData& entity) {
    std::vector<Pt3D> points;
    // Both counts bound the loop, so a point that is counted but not allocated is not read.
    for (int32_t i = 0; i < entity.NumDefPts() && i < entity.AllocatedPts(); ++i)
        points.push_back(entity.RefPts(i));
    return points;
}

}  // namespace

// Makes an empty file with a unique name and returns its path, or an empty string on failure. The
// file stays on disk, so the caller has to remove it, as AddPictureImage does.
std::string PDF_TempFile(const std::string& suffix) {
    std::string folder = FILE_GetTempFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // The folder is made on first use.
    if (!folder.empty())
        FILE_CreateFolder(folder);
    std::string pattern = folder + "pdfexport-XXXXXX" + suffix;
    // mkstemps overwrites the six X's inside pattern, so pattern holds the real name afterwards.
    // It needs the suffix length to find them in front of ".jpg".
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

kelPDFDocument::kelPDFDocument(const ModelView* view) : view_(view) {}

kelPDFDocument::~kelPDFDocument() {
    if (open_) {
        // An abandoned document: the partial file goes (with partial_).
        PDF_Reset();
    }
}

// Puts the call-order flags and the page mapping back to the state before BeginDocument. With
// open_ false, EndDocument throws until a new document is begun.
void kelPDFDocument::Reset() {
    attachAllowed_ = false;
    loadAllowed_ = false;
    betweenPages_ = true;
    beginPageAllowed_ = false;
    inPage_ = false;
    open_ = false;
    originX_ = originY_ = 0;
    scale_ = 1.0;
    shiftX_ = shiftY_ = 0;
}

// Writes go to a temporary file beside the target, which EndDocument commits. A failure is shown
// to the user and returns false with open_ still false, so the call can be repeated; only a second
// call on an open document throws.
bool kelPDFDocument::BeginDocument(const std::string& target) {
    if (open_)
        throw PdfOrderError(PDF_ERR_BEGIN_TWICE);
    auto partial = std::make_unique<TempBeside>(target);
    if (!partial->IsOpen() || PDF_Open(partial->Path()) < 0) {
        PDF_Reset();
        Message(PDF_STR_CANNOT_CREATE, "The PDF file cannot be created:", " " + target, PDF_STR_CREATE_TITLE,
                "Error creating PDF file");
        return false;
    }
    target_ = target;
    partial_ = std::move(partial);
    open_ = true;
    // From here the order is attachments, then images, then pages. Loading an image closes the
    // attachment phase, and the first page closes both for the rest of the document.
    attachAllowed_ = loadAllowed_ = beginPageAllowed_ = true;
    return true;
}

// Embeds a file with its size and modification time. With problems_ set, a failure is only added
// to that list; without it the user gets a message box.
bool kelPDFDocument::AttachFile(const std::string& path, const std::string& key,
                                const std::string& shownName) {
    if (!attachAllowed_)
        throw PdfOrderError(PDF_ERR_ATTACH);
    // The zeroed struct matters: when stat fails, st_mode stays 0, S_ISREG is false and the result
    // becomes -1 without PDF_AttachFile being called. Folders end the same way.
    struct stat info {};
    std::string size, date;
    if (::stat(path.c_str(), &info) == 0) {
        size = std::to_string(static_cast<long long>(info.st_size));
        std::tm local{};
        if (::localtime_r(&info.st_mtime, &local) != nullptr) {
            char text[32];
            // Year, month, day, hour, minute and second in local time without separators: 5 March
            // 2024, 07:08:09 becomes "20240305070809".
            std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
            date = text;
        }
    }
    const int result = S_ISREG(info.st_mode)
                           ? PDF_AttachFile(path, key, shownName.empty() ? ShownName(path) : shownName, date,
                                            size.empty() ? "0" : size)
                           : -1;
    if (result != 0 && problems_ != nullptr) {
        problems_->push_back(path);
        return false;
    }
    if (result != 0) {
        Message(PDF_STR_CANNOT_LOAD, "Can't load file: '", path + "'", PDF_STR_LOAD_TITLE, "Can't load file");
        return false;
    }
    return true;
}

int32_t kelPDFDocument::LoadImage(const std::string& jpegPath, int32_t width, int32_t height,
                                  int64_t picture) {
    if (!loadAllowed_)
        throw PdfOrderError(PDF_ERR_LOAD);
    attachAllowed_ = false;
    // Pictures that stand directly in the model have 0 as the first half of their key. DrawPicture
    // looks them up with the same 0 and the picture's id.
    return AddImage(jpegPath, width, height, PdfPictureKey{0, picture});
}

int32_t kelPDFDocument::AddImage(const std::string& jpegPath, int32_t width, int32_t height,
                                 const PdfPictureKey& key) {
    const int32_t object = PDF_AddImage(jpegPath, width, height);
    // Only an image the writer accepted is registered. The size is kept beside the object number,
    // and a negative number goes back to the caller as the failure.
    if (object >= 0)
        pictures_.emplace(key, PdfImageRef{object, width, height});
    return object;
}

void kelPDFDocument::Problem(const std::string& what) {
    if (problems_ != nullptr)
        problems_->push_back(what);
    else
        LOGGER_Error(("PDF picture left out: " + what).c_str(), __FILE__, __LINE__);
}

// Has the picture save itself as a temporary JPEG, embeds that and files it under the key. Returns
// false without a report for an entity that is not a picture; other failures go to Problem.
bool kelPDFDocument::AddPictureImage(EntData& entity, const PdfPictureKey& key) {
    auto* picture = dynamic_cast<PictClass*>(&entity);
    if (picture == nullptr)
        return false;
    const std::string temp = PDF_TempFile(".jpg");
    std::string reason;
    const bool saved = !temp.empty() && picture->SaveImage(temp, &reason) == 1;
    // The && chain stops at the first failure, so an image that was not saved is not offered to
    // the writer.
    const bool added = saved && AddImage(temp, picture->Width(), picture->Height(), key) >= 0;
    // The file goes whether or not the image was added, so PDF_AddImage has to be done with it
    // when it returns.
    if (!temp.empty())
        std::remove(temp.c_str());
    if (!added) {
        char name[256] = {};
        picture->GetName(name, sizeof name);
        // Reads like "logo (reason)". An unnamed picture is called "picture", and the brackets are
        // dropped when SaveImage gave no reason.
        Problem(std::string(name[0] != 0 ? name : "picture") +
                (reason.empty() ? std::string() : " (" + reason + ")"));
    }
    return added;
}

bool kelPDFDocument::LoadPictureImage(EntData& picture) {
    if (!loadAllowed_)
        throw PdfOrderError(PDF_ERR_LOAD);
    attachAllowed_ = false;
    return AddPictureImage(picture, PdfPictureKey{0, picture.GetId()});
}

void kelPDFDocument::LoadDrawingViewImages(EntData& entity) {
    if (!loadAllowed_)
        throw PdfOrderError(PDF_ERR_LOAD);
    attachAllowed_ = false;
    auto* view = dynamic_cast<AuxViewClass*>(&entity);
    if (view == nullptr)
        return;
    PageOwnedList contents;
    // The view's contents are built anew for this pass and deleted with the list at the end. Their
    // position in the list, not their id, is what the drawing pass can find again.
    view->FlattenToList(&contents.list, true);
    // The index counts every list entry, null ones and other kinds included. DrawDrawingView must
    // count the same way, or pictures would get each other's images.
    for (int32_t i = 0; i < contents.list.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(contents.list.GetAt(i));
        if (e != nullptr && e->Type() == kTypePicture)
            AddPictureImage(*e, PdfPictureKey{view->GetId(), i});
    }
}

// Has to run before the first BeginPage, because the loaders throw once a page has begun. Entities
// other than pictures and drawing views are passed over and leave the attachment phase open.
void kelPDFDocument::LoadImages(const std::vector<EntData*>& entities) {
    for (EntData* entity : entities) {
        if (entity == nullptr)
            continue;
        if (entity->Type() == kTypePicture)
            LoadPictureImage(*entity);
        else if (entity->Type() == kTypeDrawingView)
            LoadDrawingViewImages(*entity);
    }
}

void kelPDFDocument::BeginPage(double width, double height, double scale, double shiftX, double shiftY,
                               double /*top*/, double bottom, double left, double /*right*/) {
    if (!beginPageAllowed_)
        throw PdfOrderError(PDF_ERR_BEGIN_PAGE);
    // EndPage reopens only beginPageAllowed_ and betweenPages_, so attachments and images stay
    // closed after the first page.
    beginPageAllowed_ = betweenPages_ = attachAllowed_ = loadAllowed_ = false;
    inPage_ = true;
    PDF_BeginContent(width, height);
    // Moves the page's zero point to the lower left margin. ToPage therefore gives positions
    // relative to that corner and must not add the margins itself.
    PDF_Translate(left, bottom);
    scale_ = scale;
    shiftX_ = shiftX;
    shiftY_ = shiftY;
}

void kelPDFDocument::EndPage() {
    if (!inPage_)
        throw PdfOrderError(PDF_ERR_END_PAGE);
    inPage_ = false;
    beginPageAllowed_ = betweenPages_ = true;
    PDF_EndContent();
    // The shift keeps its value until the next BeginPage sets it; the origin from SetOrigin
    // carries over to later pages.
    scale_ = 1.0;
}

bool kelPDFDocument::EndDocument() {
    if (!betweenPages_ || !open_)
        throw PdfOrderError(PDF_ERR_END_NOT_BEGUN);
    // BeginPage clears both flags for good, so one still set here means that the document never
    // had a page.
    if (attachAllowed_ || loadAllowed_)
        throw PdfOrderError(PDF_ERR_END_NO_PAGE);
    if (inPage_)
        throw PdfOrderError(PDF_ERR_END_IN_PAGE);
    // Commit is reached only when PDF_Finish returned 0, so an incompletely written file is not
    // put in the target's place.
    const bool written = PDF_Finish() == 0 && partial_ != nullptr && partial_->Commit();
    partial_.reset();  // a file not committed goes
    // Runs after a failed write too, so the object can begin another document either way.
    Reset();
    return written;
}

// The origin is kept negated and in points, 72 to a view unit, because ToPage adds it before
// scaling.
void kelPDFDocument::SetOrigin(double x0, double y0) {
    originX_ = -72 * x0;
    originY_ = -72 * y0;
}

// The window's view is looked up at each call, not stored. The result can still be null, which
// ToPage handles by skipping the view transform.
const ModelView* kelPDFDocument::PageView() const {
    return view_ != nullptr ? view_ : WindowView;
}

Pt3D kelPDFDocument::ToPage(const Pt3D& point) const {
    Pt3D p = point;
    const ModelView* view = PageView();
    if (view != nullptr)
        view->WorldToViewPoints(1, &p, 0);
    // The origin is taken off before scaling and the shift is added after it. With SetOrigin x 1,
    // scale 0.5 and shift 10, a view x of 3 gives (216 - 72) * 0.5 + 10 = 82.
    p.x = (p.x * 72 + originX_) * scale_ + shiftX_;
    p.y = (p.y * 72 + originY_) * scale_ + shiftY_;
    p.z = 0;
    return p;
}

// Picks the drawing method by type. Groups, dimensions and drawing views send their pieces back
// through here, so the call nests; it needs an open page at every level.
void kelPDFDocument::DrawEntity(EntData* entity) {
    if (!inPage_)
        throw PdfOrderError(PDF_ERR_DRAW);
    if (entity == nullptr)
        return;
    switch (entity->Type()) {
        case kTypeText:
            DrawText(*entity);
            return;
        case kTypePolygon:
            DrawPolygon(*entity);
            return;
        case kTypeLine:
            DrawLine(*entity);
            return;
        case kTypeGroup:
            DrawGroup(*entity);
            return;
        case kTypePicture:
            DrawPicture(*entity);
            return;
        case kTypeDimension:
            DrawDimension(*entity);
            return;
        case kTypeHatch:
            DrawHatch(*entity);
            return;
        case kTypeMesh:
            DrawMesh(*entity);
            return;
        case kTypeSolid:
            DrawSolid(*entity);
            return;
        case kTypeSurface:
            DrawSurface(*entity);
            return;
        case kTypeDrawingView:
            DrawDrawingView(*entity);
            return;
        default:
            // Curve kinds have no case of their own and are recognised by category. Anything else
            // is skipped without a message.
            if (entity->Category() == kCategoryCurve)
                DrawCurve(*entity);
            return;
    }
}

// Sets colour and line width and then saves the graphics state, so every caller must end with one
// PDF_Restore, on each path that comes after this call.
void kelPDFDocument::SetPen(const EntData& entity) {
    Color8 color;
    entity.GetColor(&color);
    PDF_SetColor(color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    double w = entity.Pen().GetWeight();
    if (w == 0)
        w = 0.1;
    // A negative weight is a size in view units, a positive one counts fiftieths of a point: -0.01
    // gives 0.72, 25 gives 0.5, and 0 is first taken as 0.1, giving 0.002.
    w = w < 0 ? w * 72 : w / 50;
    PDF_SetLineWidth(std::fabs(w));
    PDF_Save();
}

// Only builds the path; the caller strokes or fills it. With mapped set the points are already
// page positions and ToPage must not be applied again.
void kelPDFDocument::Path(const std::vector<Pt3D>& points, bool mapped) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Pt3D p = mapped ? points[i] : ToPage(points[i]);
        if (i == 0)
            PDF_MoveTo(p.x, p.y);
        else
            PDF_LineTo(p.x, p.y);
    }
}

// Draws one segment, given in page positions, as separate dashes. dashes[0] holds the number of
// entries, and the entries follow from index 1: positive is a dash, negative a gap, zero a dot.
void kelPDFDocument::DrawDashedSegment(const EntData& entity, const Pt3D& p0, const Pt3D& p1) {
    double dashes[DRAW_PATTERN_SIZE] = {};
    draw_Services().pattern_Scale(entity.Pen().GetPattern(), entity.Pen().GetPatScale() * 50.0, dashes);
    // The cap keeps dashes[1 + i] inside the array.
    const int n = static_cast<int>(std::min<double>(dashes[0], DRAW_PATTERN_SIZE - 1));
    if (n <= 0)
        return;
    PDF_MoveTo(p0.x, p0.y);
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double length = std::hypot(dx, dy);
    const double period = std::fabs(dashes[1]) + (n > 1 ? std::fabs(dashes[2]) : 0);
    // The period is tested first, so the division never sees zero. The limit on repeats keeps a
    // tiny pattern on a long line from flooding the page with operators.
    if (period <= 1e-6 || length / period > 100000 || length <= 0)
        return;
    const double ux = dx / length, uy = dy / length;
    double cx = p0.x, cy = p0.y, covered = 0;
    // With a length of 9 and the entries 4 and -2, a dash runs to 4, a gap to 6, and the next dash
    // would reach 10, so it is cut at 9.
    for (int i = 0; covered < length; i = (i + 1) % n) {
        const double d = dashes[1 + i];
        covered += std::fabs(d);
        if (covered > length) {
            // The cut dash is not stroked here; DrawLine's PDF_Stroke after this call puts it on
            // the page. A gap that overruns the end draws nothing.
            if (d > 0)
                PDF_LineTo(p1.x, p1.y);
            break;
        }
        if (d > 0) {
            cx += ux * d;
            cy += uy * d;
            PDF_LineTo(cx, cy);
            PDF_Stroke();
        } else if (d == 0) {
            PDF_Rect(cx, cy, 0.0001, 0.0001);
        } else {
            cx += ux * -d;
            cy += uy * -d;
            PDF_MoveTo(cx, cy);
        }
    }
}

void kelPDFDocument::DrawLine(EntData& line) {
    const std::vector<Pt3D> points = DefPoints(line);
    const uint8_t subtype = line.IsSubType();
    if ((subtype != 1 && subtype != 2) || points.empty())
        return;
    // Every line writes its own pen: a line of segment pairs would otherwise
    // take the colour and width of whatever was drawn before it.
    SetPen(line);
    const bool dashed = line.Pen().GetPattern() != 0;
    if (subtype == 1) {
        // The heads go first because each paints a path of its own; started later, they would
        // break into the line's unfinished path.
        DrawArrowheads(line, points);
        if (dashed)
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                DrawDashedSegment(line, ToPage(points[i]), ToPage(points[i + 1]));
        else
            Path(points, false);
        PDF_Stroke();
    } else {
        // Subtype 2 holds independent pairs: points 0 and 1, then 2 and 3. The step of 2 leaves
        // the space between pairs empty, and an odd last point is ignored.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            if (dashed)
                DrawDashedSegment(line, ToPage(points[i]), ToPage(points[i + 1]));
            else
                Path({points[i], points[i + 1]}, false);
            PDF_Stroke();
        }
    }
    PDF_Restore();
}

void kelPDFDocument::DrawCurve(EntData& curve) {
    SetPen(curve);
    if (curve.Pen().GetPattern() != 0)
        PDF_SetDash(5, 5);
    // Display points are made only when the curve has none yet; points it already has are used as
    // they are.
    if (curve.NumDPoints() == 0)
        curve.Tessellate(2, 0, 0);
    std::vector<Pt3D> points;
    const DPt3D* d = curve.DPoints();
    for (int32_t i = 0; d != nullptr && i < curve.NumDPoints(); ++i)
        points.emplace_back(d[i].x, d[i].y, d[i].z);
    if (points.size() > 1) {
        DrawArrowheads(curve, points);
        std::vector<Pt3D> page;
        page.reserve(points.size());
        for (const Pt3D& p : points)
            page.push_back(ToPage(p));
        BezierPath(page);
        PDF_Stroke();
    }
    // The dash set above is undone explicitly, so the next entity starts solid.
    PDF_SetSolid();
    PDF_Restore();
}

void kelPDFDocument::BezierPath(const std::vector<Pt3D>& page) {
    // Cubic spans through the curve's display points with the tangent at each
    // point taken from its neighbours (at a closed curve's seam from both
    // sides of it), so the path is smooth where the curve is.
    const std::size_t n = page.size();
    if (n == 0)
        return;
    PDF_MoveTo(page[0].x, page[0].y);
    // A closed curve repeats its first point at the end. With n = 5, the neighbours of points 0
    // and 4 are then both 3 and 1, which gives the seam one tangent.
    const bool closed = n > 2 && std::hypot(page[0].x - page[n - 1].x, page[0].y - page[n - 1].y) < 1e-9;
    auto tangent = [&](std::size_t i, double* tx, double* ty) {
        std::size_t before = i == 0 ? (closed ? n - 2 : 0) : i - 1;
        std::size_t after = i + 1 == n ? (closed ? 1 : n - 1) : i + 1;
        // Inner points measure across two spans and open ends across one, hence 1/6 and 1/3. For x
        // = 0, 3, 6 each tangent is 1, so the first span gets its control points at 1 and 2.
        const double scale = (i == 0 || i + 1 == n) && !closed ? 1.0 / 3 : 1.0 / 6;
        *tx = (page[after].x - page[before].x) * scale;
        *ty = (page[after].y - page[before].y) * scale;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        tangent(i, &ax, &ay);
        tangent(i + 1, &bx, &by);
        PDF_CurveTo(page[i].x + ax, page[i].y + ay, page[i + 1].x - bx, page[i + 1].y - by, page[i + 1].x,
                    page[i + 1].y);
    }
}

void kelPDFDocument::DrawArrowheads(EntData& entity, const std::vector<Pt3D>& points) {
    if (points.size() < 2)
        return;
    const LineFont& pen = entity.Pen();
    // One head at each shown end: at the first point pointing away from the
    // second, at the last point pointing away from the one before it.
    auto head = [&](const Pt3D& tip, const Pt3D& from) {
        const Pt3D a = ToPage(tip), b = ToPage(from);
        const double dx = a.x - b.x, dy = a.y - b.y;
        const double length = std::hypot(dx, dy);
        // Coincident points give no direction, and the division below would fail.
        if (length <= 1e-9)
            return;
        const double size = 6, half = 2;
        const double ux = dx / length, uy = dy / length;
        // The head is 6 points long and 4 wide whatever the page scale. A tip at (10, 0) coming
        // from (0, 0) gets its back corners at (4, 2) and (4, -2).
        const double bx = a.x - ux * size, by = a.y - uy * size;
        PDF_Save();
        PDF_SetFillColor(0, 0, 0);
        PDF_MoveTo(a.x, a.y);
        PDF_LineTo(bx - uy * half, by + ux * half);
        PDF_LineTo(bx + uy * half, by - ux * half);
        PDF_LineTo(a.x, a.y);
        PDF_FillStroke();
        PDF_Restore();
    };
    if (pen.GetArrowStartShow())
        head(points[0], points[1]);
    if (pen.GetArrowEndShow())
        head(points[points.size() - 1], points[points.size() - 2]);
}

int32_t kelPDFDocument::FontCode(const std::string& fontName, uint8_t style) {
    const std::string name = fontName.substr(0, 64);
    for (int32_t index = 0; index < 100; ++index) {
        if (name == PDF_FamilyName(index)) {
            // The offsets do not follow the style numbers: styles 2 and 3 change places. Family
            // index 2 with style 2 gives 4 * 2 + 3 = 11.
            const int32_t offset = style == 1 ? 1 : style == 2 ? 3 : style == 3 ? 2 : 0;
            return 4 * index + offset;
        }
    }
    return kDefaultFontCode;
}

void kelPDFDocument::DrawText(EntData& entity) {
    auto* text = dynamic_cast<TextClass*>(&entity);
    if (text == nullptr)
        return;
    SetPen(entity);
    const int32_t code = FontCode(app_Services().font_GetName(text->Font().GetFontId()), text->GetStyle());
    PDF_SetEncoding(2);
    // The text is cut before escaping, so the cut cannot fall inside an escape sequence.
    const std::string escaped = PDF_EscapeText(text->Text().substr(0, 255));
    const double height = std::fabs(text->GetFontScale(true));
    // Mapping two points and taking their distance in y cancels origin and shift and keeps the
    // scale. A height of 0.25 at scale 0.5 gives 9 points when the view leaves y unchanged.
    const double size = std::fabs(ToPage(Pt3D(0, height, 0)).y - ToPage(Pt3D(0, 0, 0)).y);
    PDF_SelectFont(code, size);
    const Pt3D at = ToPage(entity.RefPts(0));
    const double angle = text->GetAngle();
    if (angle == 0)
        PDF_Text(escaped, at.x, at.y);
    else
        DrawRotatedText(escaped, at, angle);
    PDF_Restore();
}

void kelPDFDocument::DrawRotatedText(const std::string& text, const Pt3D& at, double degrees) {
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    PDF_Translate(at.x, at.y);
    PDF_Rotate(c, s);
    PDF_Text(text, 0, 0);
    // The moves are undone in reverse order, the turn first and then the shift; the other order
    // would leave the page displaced.
    PDF_Rotate(c, -s);
    PDF_Translate(-at.x, -at.y);
}

void kelPDFDocument::DrawPolygon(EntData& entity) {
    auto* polygon = dynamic_cast<PolyClass*>(&entity);
    const uint8_t subtype = entity.IsSubType();
    if (polygon == nullptr || subtype < 1 || subtype > 13)
        return;
    std::vector<Pt3D> points;
    if (subtype <= 5) {
        points = DefPoints(entity);
    } else {
        polygon->PolygonPoints(&points);
        // Going on to the second point runs over the first edge again, so when the outline ends
        // where it began, its starting corner is joined like the others.
        if (points.size() > 1)
            points.push_back(points[1]);
    }
    if (points.empty())
        return;
    SetPen(entity);
    const PolyBlock& block = polygon->Block();
    const bool filled = block.fillPattern != 0;
    if (filled)
        PDF_SetFillColor(block.fillColor.red / 255.0, block.fillColor.green / 255.0,
                         block.fillColor.blue / 255.0);
    Path(points, false);
    if (filled)
        PDF_FillStroke();
    else
        PDF_Stroke();
    PDF_Restore();
}

void kelPDFDocument::DrawHatch(EntData& entity) {
    auto* hatch = dynamic_cast<HatchClass*>(&entity);
    if (hatch == nullptr)
        return;
    // Explode hands over new line entities, which this method owns. They are deleted at the end,
    // even when there was nothing to draw.
    std::vector<EntData*> lines;
    hatch->Explode(&lines);
    if (!lines.empty()) {
        // One pen, the hatch's own, serves all its lines; the pens of the exploded lines are not
        // read.
        SetPen(entity);
        for (EntData* line : lines) {
            const std::vector<Pt3D> points = DefPoints(*line);
            for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
                Path({points[i], points[i + 1]}, false);
                PDF_Stroke();
            }
        }
        PDF_Restore();
    }
    for (EntData* line : lines)
        delete line;
}

void kelPDFDocument::DrawGroup(EntData& group) {
    kelList list;
    if (!group_CollectMembers(&group, &list, 0, nullptr))
        return;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        DrawEntity(static_cast<EntData*>(list.GetAt(i)));
}

void kelPDFDocument::DrawDimension(EntData& entity) {
    auto* dimension = dynamic_cast<DimenClass*>(&entity);
    if (dimension == nullptr)
        return;
    // The pieces live only as long as this vector, so they must be drawn before it goes.
    std::vector<std::unique_ptr<EntData>> pieces;
    dimension->GetDisplayPieces(&pieces);
    for (const auto& piece : pieces)
        DrawEntity(piece.get());
}

void kelPDFDocument::PlaceImage(const PdfImageRef& image, EntData& picture, int32_t grow) {
    if (picture.NumDefPts() < 4)
        return;
    const Pt3D q2 = ToPage(picture.RefPts(2)), q3 = ToPage(picture.RefPts(3));
    // Sizes and position are cut to whole points before grow is added. Corners (10.7, 20.2) and
    // (110.9, 80.9) give 100 by 60 at (10, 20), or 102 by 62 with grow 2.
    PDF_PlaceImage(image.object, static_cast<int32_t>(q3.x - q2.x) + grow,
                   static_cast<int32_t>(std::fabs(q3.y - q2.y)) + grow, static_cast<int32_t>(q2.x),
                   static_cast<int32_t>(q2.y));
}

void kelPDFDocument::DrawPicture(EntData& picture) {
    const auto found = pictures_.find(PdfPictureKey{0, picture.GetId()});
    // A picture whose image could not be loaded has no entry and leaves its place empty; the
    // loading pass has already reported it.
    if (found != pictures_.end())
        PlaceImage(found->second, picture, 0);
}

void kelPDFDocument::DrawDrawingView(EntData& entity) {
    auto* view = dynamic_cast<AuxViewClass*>(&entity);
    if (view == nullptr)
        return;
    // Built again as the loading pass built them: a picture is the one at the
    // same index. Line widths already follow the view's scale.
    PageOwnedList contents;
    view->FlattenToList(&contents.list, true);
    const std::vector<EntData*> shown = contents.Entities();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EntData* e = shown[i];
        if (e == nullptr)
            continue;
        // Pictures are handled here and not through DrawEntity, because DrawPicture would search
        // under the key for pictures outside views.
        if (e->Type() == kTypePicture) {
            const auto found = pictures_.find(PdfPictureKey{view->GetId(), static_cast<int64_t>(i)});
            if (found != pictures_.end())
                PlaceImage(found->second, *e, 2);
            continue;
        }
        DrawEntity(e);
    }
}

int kelPDFDocument::DisplayMode() {
    return PAGE_DisplayMode();
}

// Recolours for good, so it is meant for pieces made for the page. The list must not hold null
// entries, unlike the one DrawList takes.
void kelPDFDocument::ColorList(const std::vector<EntData*>& list, const Color8& color) {
    for (EntData* e : list)
        e->SetColor(color);
}

void kelPDFDocument::DrawList(const std::vector<EntData*>& list, const Color8* color) {
    for (EntData* e : list) {
        if (e == nullptr)
            continue;
        if (color == nullptr) {
            DrawEntity(e);
            continue;
        }
        Color8 own;
        e->GetColor(&own);
        // The wire curves can belong to the solid or surface itself, so the borrowed colour is
        // taken back right after drawing.
        e->SetColor(*color);
        DrawEntity(e);
        e->SetColor(own);
    }
}

void kelPDFDocument::DrawSolid(EntData& solid) {
    const int mode = DisplayMode();
    Color8 own;
    solid.GetColor(&own);
    const bool withLines = PAGE_HiddenLineMode(mode) || PAGE_EdgedMode(mode);
    // Facets are painted before the lines, since later marks cover earlier ones and the edges
    // would otherwise vanish under them.
    if (PAGE_ShadedMode(mode))
        DrawShadedFacets(solid);
    if (withLines) {
        PageOwnedList lines;
        // An edged shaded mode is not a hidden-line mode, so RENDER_HIDDEN stands in for it to get
        // the edges.
        PAGE_HiddenLineCurves(solid, PAGE_HiddenLineMode(mode) ? mode : RENDER_HIDDEN, PageView(), &lines);
        ColorList(lines.Entities(), solid_DrawServices().EntityColor(own));
        DrawList(lines.Entities(), nullptr);
        return;
    }
    // Only wireframe is left here: a plain shaded solid is finished with its facets.
    if (!PAGE_ShadedMode(mode)) {
        PageOwnedList silhouettes;
        DrawList(PAGE_WireCurves(solid, PageView(), &silhouettes), &own);
    }
}

void kelPDFDocument::DrawSurface(EntData& surface) {
    const int mode = DisplayMode();
    Color8 own;
    surface.GetColor(&own);
    SetPen(surface);
    // Unlike a solid, a surface gets either lines or facets: in an edged shaded mode only its
    // facets are drawn.
    if (PAGE_HiddenLineMode(mode)) {
        PageOwnedList lines;
        PAGE_HiddenLineCurves(surface, mode, PageView(), &lines);
        // The pieces show the surface's own colour, as its edges do.
        ColorList(lines.Entities(), own);
        DrawList(lines.Entities(), nullptr);
    } else if (PAGE_ShadedMode(mode)) {
        DrawShadedFacets(surface);
    } else {
        PageOwnedList silhouettes;
        DrawList(PAGE_WireCurves(surface, PageView(), &silhouettes), &own);
    }
    PDF_Restore();
}

void kelPDFDocument::DrawMesh(EntData& mesh) {
    // A mesh is drawn shaded in every display mode, including wireframe.
    DrawShadedFacets(mesh);
}

void kelPDFDocument::DrawShadedFacets(EntData& entity) {
    // The facets come far ones first and must be painted in that order, so that nearer ones cover
    // those behind them.
    for (const PageFacet& facet : PAGE_ShadedFacets(entity, PageView()))
        DrawFacet(facet.corners, facet.red, facet.green, facet.blue);
}

// Stroke and fill get the same colour, so the outline also covers thin gaps between neighbouring
// facets. The corner list must not be empty, since its first corner is repeated to close the path.
void kelPDFDocument::DrawFacet(const std::vector<Pt3D>& corners, double r, double g, double b) {
    PDF_SetColor(r, g, b);
    PDF_SetFillColor(r, g, b);
    PDF_Save();
    std::vector<Pt3D> path = corners;
    path.push_back(corners.front());
    Path(path, false);
    PDF_FillStroke();
    PDF_Restore();
}
