// The PDF export of drawings: pages, layer sets, sizes and attachments.
#include "modeling/files/pdf/pdf_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/pdf/pdf_document.h"
#include "modeling/ports/message_port.h"
#include "modeling/status/status_progress.h"
#include "modeling/win2d/win2d_system.h"

namespace {

// The save, apply and restore walks all pass this same mask, so each of them reaches the same
// layers; changing it in one walk alone would leave some layers unrestored.
constexpr int kLayerKindMask = 2;
constexpr short kNativeBinary = 1;
constexpr const char* kAttachKey = "Attached file";

// Types that go on a page: line, group, dimension, polygon, surface, mesh,
// solid, text, hatch, drawing view, picture.
constexpr int32_t kPageTypes[] = {9, 22, 33, 7, 15, 3, 4, 5, 37, 31, 26};
// Matches the text entry in kPageTypes; PDFExport_MaxPenWidth uses it to keep texts out of the
// line allowance.
constexpr int32_t kTypeText = 5;

// Puts the visible layers, the current layer and the selection back when it
// goes: hiding a layer for a page deselects the entities on it.
class LayerStateGuard {
  public:
    // Must be built before the first PDFExport_ApplyLayerSet call, since it records whatever is
    // visible, current and selected at that moment. Without a layer table the set is empty and the
    // current index is -1.
    LayerStateGuard()
        : visible_(PDFExport_SaveLayerState()),
          current_(CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : -1) {
        // The raw selected byte is kept, not just the fact of selection, so that the destructor
        // can hand back exactly the same value.
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().IsSelected() != 0)
                selected_.emplace_back(entity, entity->Flags().selected);
    }
    ~LayerStateGuard() {
        if (CurrentLayerTable != nullptr) {
            // Restored whether or not any layer was visible at the start.
            for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
                 id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1))
                CurrentLayerTable->SetVisible(id, visible_.count(static_cast<uint16_t>(id)) ? 1 : 0);
            if (current_ >= 0)
                CurrentLayerTable->SetCurrent(current_);
        }
        // The selection comes after the layers: a visibility change can deselect entities, so
        // values put back earlier could be lost again. Entities that were not selected at the
        // start are not touched.
        for (const auto& [entity, value] : selected_)
            entity->Flags().SetSelected(value);
    }
    // A copy would restore the state a second time, at the end of its own life.
    LayerStateGuard(const LayerStateGuard&) = delete;
    LayerStateGuard& operator=(const LayerStateGuard&) = delete;
    const IdSet& Visible() const { return visible_; }

  private:
    IdSet visible_;
    int16_t current_;
    // The entities are not owned and must outlive the guard, because its destructor writes to
    // them.
    std::vector<std::pair<EntData*, uint8_t>> selected_;
};

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The view-space box (view units) of the shown model entities.
Box ShownBox() {
    double minZ = 0, maxZ = 0;
    Box box;
    // The box depends on what is shown at this moment, so DrawPage and PDFExport_AutofitSize both
    // apply the page's layer set before asking for it.
    entlist_GetExtents(EXTENTS_VIEW, &box.minX, &box.minY, &minZ, &box.maxX, &box.maxY, &maxZ, 0);
    // The negated comparisons also catch NaN, which a plain "less than" test would let through.
    // Inverted or unusable extents become a box of zero size at the origin.
    if (!(box.maxX >= box.minX) || !(box.maxY >= box.minY))
        box = Box();
    return box;
}

// The text is logged in every case; the box appears only when the message service is set.
void Tell(const std::string& text) {
    LOGGER_Error(text.c_str(), "files/PDFExport", __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, "PDF");
}

// The source document as a native file embedded under its own name.
bool AttachSource(kelPDFDocument& document) {
    const DocModel* model = DOC_CurrentDocument();
    if (model == nullptr) {
        LOGGER_Error("Cannot get current window", "files/PDFExport", __LINE__);
        return false;
    }
    const std::string temp = PDF_TempFile(".tx");
    // No file was made, so there is nothing to remove on this way out.
    if (temp.empty())
        return false;
    FileSpec spec;
    spec.SetPath(temp);
    // Saved as a copy: the document keeps its own name and state.
    const bool saved = DOC_SaveNative(spec, kNativeBinary, 0) == 1;
    std::string shown = model->spec.name;
    // An untitled document gets the extension added: "Drawing1" is shown as "Drawing1.tx", an
    // empty name as "Untitled.tx". A titled document's name is taken as it stands.
    if (model->spec.untitled != 0 || shown.empty())
        shown = (shown.empty() ? std::string("Untitled") : shown) + ".tx";
    // A failed save skips the embedding. The temporary file is removed straight afterwards in
    // either case, so AttachFile has to be finished with it when it returns.
    const bool attached = saved && document.AttachFile(temp, kAttachKey, shown);
    std::remove(temp.c_str());
    return attached;
}

// The extension of an attachment's name for its temporary file: letters and
// digits only, so that the name can never leave the temporary folder.
std::string SafeExtension(const std::string& name) {
    // Searching for a dot or a slash tells an extension from a dotted folder: "a.b/c" stops at the
    // slash and gives no extension, while "plans/part.st-p" gives ".stp". At most eight characters
    // are kept.
    const std::size_t dot = name.find_last_of("./");
    std::string extension;
    if (dot != std::string::npos && name[dot] == '.')
        for (std::size_t i = dot + 1; i < name.size() && extension.size() < 8; ++i)
            if (std::isalnum(static_cast<unsigned char>(name[i])) != 0)
                extension += name[i];
    // Without usable characters the result is empty rather than a lone dot.
    return extension.empty() ? "" : "." + extension;
}

// An attachment made by an export: written into a temporary file by its
// recipe, embedded under its own name, the file removed again.
// One that cannot be written is added to the problems the export reports.
bool AttachExported(kelPDFDocument& document, const PdfAttachment& attachment,
                    std::vector<std::string>* problems) {
    // The attachment's path serves here only as a name: it supplies the temporary file's extension
    // and the name shown in the PDF, while the content comes from the writer.
    const std::string temp = PDF_TempFile(SafeExtension(attachment.path));
    const bool written = !temp.empty() && pdf_AttachmentWriter().Write(attachment, temp);
    const bool attached = written && document.AttachFile(temp, kAttachKey, attachment.path);
    if (!temp.empty())
        std::remove(temp.c_str());
    // Only a failed write is recorded here. When the embedding fails, the document itself names
    // the file in the problem list it was given, so adding it here as well would list it twice.
    if (!written)
        problems->push_back(attachment.path);
    return attached;
}

// The progress of the export in the busy indicator, closed on every way out.
class ExportProgress {
  public:
    ExportProgress() = default;
    // Runs on early returns and exceptions too, so the return after a failed BeginDocument needs
    // no call of its own.
    ~ExportProgress() { ui_EndProgress(1); }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;
    void Show(uint32_t textId, const char* fallback, int32_t total, int32_t current) {
        ShowText(DOC_Text(textId, fallback), total, current);
    }
    void ShowText(const std::string& text, int32_t total, int32_t current) {
        ui_SpinBusy(1, text.c_str(), total, 0, current);
    }
};

// Shows the page's layers, measures them, settles the page size and scale, then draws. The order
// matters: the box is that of the shown entities, and SetOrigin must move its lower-left corner to
// (0, 0) before the scale and shift apply.
void DrawPage(kelPDFDocument& document, const IdSet& layers, const PdfPageSetup* setup, double factor,
              const std::vector<EntData*>& entities) {
    PDFExport_ApplyLayerSet(layers);
    const Box box = ShownBox();
    document.SetOrigin(box.minX, box.minY);
    // View units are inches, hence 72 points each. A single horizontal line has no height, so a
    // side below 1e-6 counts as one point to keep the divisions for sx and sy finite.
    double ew = (box.maxX - box.minX) * 72, eh = (box.maxY - box.minY) * 72;
    if (ew < 1e-6)
        ew = 1;
    if (eh < 1e-6)
        eh = 1;
    // A page without its setup follows the drawing.
    const bool autofit = setup == nullptr || setup->flag2;
    double pw = ew, ph = eh;
    if (!autofit) {
        pw = setup->values[0] * factor;
        ph = setup->values[1] * factor;
    }
    const double t = setup ? setup->values[2] * factor : 0, b = setup ? setup->values[3] * factor : 0;
    const double l = setup ? setup->values[4] * factor : 0, r = setup ? setup->values[5] * factor : 0;
    // The scales at which the drawing would just fill the width and the height between the
    // margins. The smaller one is used, so that neither side overflows.
    const double sx = (pw - l - r) / ew, sy = (ph - t - b) / eh;
    double scale = std::min(sx, sy), offsetX = 0, offsetY = 0;
    // Centres the drawing along the side with room to spare. A 100x50 point drawing on a 200x200
    // page without margins has sx 2 and sy 4, so the scale is 2 and offsetY is (200 - 2 * 50) / 2
    // = 50.
    if (std::fabs(sx - sy) >= 1e-8) {
        if (sx >= sy)
            offsetX = (pw - l - r - sy * ew) / 2;
        else
            offsetY = (ph - t - b - sx * eh) / 2;
    }
    double w = 0;
    // An autofit page replaces the scale and offsets computed above with those of the limit
    // fitting. A fixed page keeps them, and its w stays 0, so its size is exactly what the setup
    // asks for.
    if (autofit) {
        w = PDFExport_MaxPenWidth(entities);
        const PdfFit fit = PDFExport_FitToLimits(pw + l + r, ph + t + b, w);
        pw = fit.width;
        ph = fit.height;
        scale = fit.scale;
        offsetX = fit.offsetX;
        offsetY = fit.offsetY;
    }
    // A stroke is centred on its path, so half of it lies outside the box. Growing the page by w
    // and shifting by w / 2 keeps it on the page: a 100 point wide drawing with a 2 point pen gets
    // a 102 point page and a shift of 1.
    document.BeginPage(pw + w, ph + w, scale, w / 2 + offsetX, w / 2 + offsetY, t, b, l, r);
    for (EntData* entity : entities)
        document.DrawEntity(entity);
    document.EndPage();
}

// A question of the export, asked through the message port as every filter's is: a
// program that shows no boxes (a batch conversion, a run without windows) answers it
// at once instead of waiting for a click that never comes.
bool AskOkCancel(const std::string& text) {
    // Any answer other than 0 counts as consent.
    return message_Port().MessageBox(2, text, "Warning!") != 0;
}

// Asks about autofit pages beyond the limits; false when the user cancels. Pages are
// named by their numbers as the user counts them, from 1.
bool CheckAutofit(const PdfExportOptions& options, double factor) {
    // Measuring applies each page's layer set in turn and leaves the last one applied; the guard
    // in PDFExport_Run is what brings the user's layers back.
    std::string large, small;
    for (std::size_t i = 0; i < options.pages.size(); ++i) {
        // Only a page with a setup that has flag2 off is skipped. A page beyond the end of the
        // setups counts as autofit, just as DrawPage treats a null setup.
        if (i < options.setups.size() && !options.setups[i].flag2)
            continue;
        const PdfPageSetup none;
        double width = 0, height = 0;
        PDFExport_AutofitSize(options.pages[i], i < options.setups.size() ? options.setups[i] : none, factor,
                              &width, &height);
        const std::string entry = "Page " + std::to_string(i + 1) + "\n";
        // The two tests are independent: a page of 20000 by 1 points is named in both lists and
        // can lead to both questions.
        if (width > PDFEXPORT_MAX_SIDE || height > PDFEXPORT_MAX_SIDE)
            large += entry;
        if (width < PDFEXPORT_MIN_SIDE || height < PDFEXPORT_MIN_SIDE)
            small += entry;
    }
    // Consent changes nothing in the options, as PDFExport_FitToLimits does the scaling and
    // padding later when the page is drawn. Cancelling here also skips the second question.
    if (!large.empty() &&
        !AskOkCancel(
            DOC_Text(PDF_STR_TOO_LARGE,
                     "Some autofitted pages exceed maximum allowed PDF page size (200x200 inches, 5080x5080 "
                     "millimeters or 14400x14400 points):") +
            "\n" + large +
            "\nScale geometry to inscribe it in PDF page with maximum allowed size or cancel export "
            "operation? To scale geometry press OK."))
        return false;
    if (!small.empty() &&
        !AskOkCancel(
            DOC_Text(PDF_STR_TOO_SMALL,
                     "Some autofitted pages exceed minimum allowed PDF page size (0.04167x0.04167 inches, "
                     "1.05833x1.05833 millimeters or 3x3 points):") +
            "\n" + small +
            "\nDo you want to add margins to meet PDF page limits or cancel export operation? To add "
            "margins press OK."))
        return false;
    return true;
}

}  // namespace

// The result multiplies setup values into points: 210 millimetres give 210 * 72 / 25.4, about
// 595.3 points.
double PDFExport_UnitFactor(int32_t units) {
    switch (units) {
        case 0:
            return 1;
        case 1:
            return 72;
        case 2:
            return 72 / 25.4;
        default:
            LOGGER_Error("Unknown unit type in PDF export", "files/PDFExport", __LINE__);
            return 1;
    }
}

// Shrinks first, then pads. Shrinking scales both sides by the same factor to keep the
// proportions; padding enlarges only the page and leaves the scale alone.
PdfFit PDFExport_FitToLimits(double width, double height, double allowance) {
    PdfFit fit{width, height, 1, 0, 0};
    if (allowance + fit.width > PDFEXPORT_MAX_SIDE) {
        const double k = PDFEXPORT_MAX_SIDE / (allowance + fit.width);
        // The side is stored without the allowance because DrawPage adds it again, which brings
        // the page to exactly the maximum.
        fit.width = PDFEXPORT_MAX_SIDE - allowance;
        fit.height *= k;
        fit.scale = k;
    }
    // Tests the height already reduced by the width step, so the two factors multiply. With no
    // allowance, 28800x57600 becomes 14400x28800 and then 7200x14400, with a scale of 0.25.
    if (allowance + fit.height > PDFEXPORT_MAX_SIDE) {
        const double k = PDFEXPORT_MAX_SIDE / (allowance + fit.height);
        fit.width *= k;
        fit.height = PDFEXPORT_MAX_SIDE - allowance;
        fit.scale *= k;
    }
    // Has to follow the shrinking, which can push a side below the minimum: 144000x20 without
    // allowance shrinks to 14400x2, then the height grows to 3 with an offsetY of 0.5.
    if (fit.width < PDFEXPORT_MIN_SIDE) {
        fit.offsetX = (PDFEXPORT_MIN_SIDE - fit.width) / 2;
        fit.width = PDFEXPORT_MIN_SIDE;
    }
    if (fit.height < PDFEXPORT_MIN_SIDE) {
        fit.offsetY = (PDFEXPORT_MIN_SIDE - fit.height) / 2;
        fit.height = PDFEXPORT_MIN_SIDE;
    }
    return fit;
}

// An empty result means either no layer table or no visible layer; PDFExport_Run then adds no
// default page.
IdSet PDFExport_SaveLayerState() {
    IdSet visible;
    if (CurrentLayerTable == nullptr)
        return visible;
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1))
        if (CurrentLayerTable->IsVisible(id))
            visible.insert(static_cast<uint16_t>(id));
    return visible;
}

void PDFExport_ApplyLayerSet(const IdSet& layers) {
    if (CurrentLayerTable == nullptr)
        return;
    // An empty set leaves the current layer as it is, yet still hides every layer in the walk
    // below.
    if (!layers.empty())
        CurrentLayerTable->SetCurrent(static_cast<int16_t>(*layers.begin()));
    // Walks all the layers rather than only those of the set, so that layers shown for the
    // previous page are hidden again.
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1))
        CurrentLayerTable->SetVisible(id, layers.count(static_cast<uint16_t>(id)) ? 1 : 0);
}

// The size is returned without regard to the limits, which is what lets CheckAutofit find pages
// outside them. A box 10 inches wide with 10 millimetre margins left and right gives 720 + 20 * 72
// / 25.4, about 776.7 points. The layer set stays applied afterwards.
void PDFExport_AutofitSize(const IdSet& layers, const PdfPageSetup& setup, double factor, double* width,
                           double* height) {
    PDFExport_ApplyLayerSet(layers);
    const Box box = ShownBox();
    *width = (box.maxX - box.minX) * 72 + (setup.values[4] + setup.values[5]) * factor;
    *height = (box.maxY - box.minY) * 72 + (setup.values[2] + setup.values[3]) * factor;
}

bool PDFExport_IsExportable(const EntData& entity, bool selectionOnly) {
    const FlagData& flags = entity.Flags();
    if (selectionOnly && flags.IsSelected() == 0)
        return false;
    // All four conditions must hold whatever the type: shown, live, not hidden and without an
    // owner view.
    if (flags.shown == 0 || flags.DeleteState() != ENT_LIVE || flags.hiddenState != 0 ||
        flags.ownerViewId != 0)
        return false;
    const int32_t type = entity.Type();
    // Category 1 lets an entity through even when its type is not in the table.
    return std::find(std::begin(kPageTypes), std::end(kPageTypes), type) != std::end(kPageTypes) ||
           entity.Category() == 1;
}

std::vector<EntData*> PDFExport_CollectPageEntities(const IdSet& layers, bool selectionOnly) {
    std::vector<EntData*> out;
    // The result is grouped by layer in the set's order, and in model list order within a layer.
    // DrawPage draws in this order, so later entities paint over earlier ones. An entity appears
    // once per page, but again on every other page whose set holds its layer.
    for (const uint16_t layer : layers)
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->GetLayer() == static_cast<int16_t>(layer) &&
                PDFExport_IsExportable(*entity, selectionOnly))
                out.push_back(entity);
        }
    return out;
}

// A positive weight is cut to whole points, so 2.7 gives 2 and 0.4 is raised to 1. Zero or a
// negative weight is taken times 72 and rounded up: -0.02 gives 1.44 and so 2, and zero gives 1.
double PDFExport_PenWidth(const EntData& entity) {
    const double weight = entity.Pen().GetWeight();
    if (weight > 0)
        return std::max(1.0, std::trunc(weight));
    // A device-width pen: its width in whole points, at least one.
    return std::max(1.0, std::ceil(-weight * 72));
}

double PDFExport_MaxPenWidth(const std::vector<EntData*>& entities) {
    double widest = 0;
    // Only the pens of the listed entities themselves count; a group's members are not looked
    // into.
    for (const EntData* entity : entities)
        if (entity->Type() != kTypeText)
            widest = std::max(widest, PDFExport_PenWidth(*entity));
    return widest;
}

PdfExportOptions PDFExport_Options(const kelPDFFilterC& filter) {
    PdfExportOptions options;
    options.attachSource = filter.IsAttachItself();
    options.openResult = filter.IsOpenResult();
    options.selectionOnly = filter.scopeFlag != 0;
    options.units = filter.GetUnits();
    options.pages = filter.PageLayerSets();
    options.setups = filter.Pages();
    // An attachment with an object has to be written first and keeps its whole record; for the
    // others the path is enough. The split does not keep a mixed order, since PDFExport_Run embeds
    // all the plain files before the exported ones.
    for (const PdfAttachment& attachment : filter.Attachments()) {
        if (attachment.object != nullptr)
            options.exported.push_back(attachment);
        else
            options.attachments.push_back(attachment.path);
    }
    return options;
}

std::string PDFExport_PageProgressText(int32_t page) {
    return DOC_Text(PDF_STR_PROGRESS_PAGE, "Drawing PDF page") + " " + std::to_string(page) + "...";
}

int16_t PDFExport_Run(const std::string& target, const PdfExportOptions& given, const ModelView* view) {
    PdfExportOptions options = given;
    // Declared ahead of the document and the progress so that it is destroyed after them, and
    // ahead of any layer change so that it records the user's own state.
    const LayerStateGuard layers;
    // Without page sets the export makes a single page of the layers visible now. Setups that are
    // already present are kept, and the first of them then applies to that page.
    if (options.pages.empty() && !layers.Visible().empty()) {
        options.pages.push_back(layers.Visible());
        if (options.setups.empty())
            options.setups.push_back(PdfPageSetup{{0, 0, 0, 0, 0, 0}, false, true, 0});
    }
    // Taken before any page's layers are shown: the selection is as the user
    // left it.
    std::vector<std::vector<EntData*>> pageEntities;
    for (const IdSet& page : options.pages)
        pageEntities.push_back(PDFExport_CollectPageEntities(page, options.selectionOnly));
    // A drawing that puts nothing on any page is refused before any page is sized or
    // made: no question about page limits, no file.
    if (std::all_of(pageEntities.begin(), pageEntities.end(),
                    [](const std::vector<EntData*>& entities) { return entities.empty(); })) {
        // The test is also true for an empty page list, so a run with neither page sets nor
        // visible layers ends here as well.
        Tell(DOC_Text(PDF_STR_NOTHING_TO_EXPORT, "The drawing holds nothing to put on a PDF page."));
        return 0;
    }
    const double factor = PDFExport_UnitFactor(options.units);
    // A cancel comes before the document exists, so the target is untouched.
    if (!CheckAutofit(options, factor))
        return 0;

    // Declared before the document, which keeps a pointer to this list and must not outlive it.
    std::vector<std::string> problems;
    kelPDFDocument document(view);
    document.CollectProblems(&problems);
    ExportProgress progress;
    bool finished = false;
    try {
        // BeginDocument has already shown its own message, so this return adds none.
        if (!document.BeginDocument(target))
            return 0;
        progress.Show(PDF_STR_PROGRESS_CREATE, "Creating the PDF document...", 10, 0);
        progress.Show(PDF_STR_PROGRESS_CREATE, "Creating the PDF document...", 10, 2);
        // A source that cannot be embedded is logged and the export goes on. All attaching must
        // come before the first LoadImages or BeginPage, or the document throws PdfOrderError.
        if (options.attachSource && !AttachSource(document))
            LOGGER_Error("Cannot attach source file", "files/PDFExport", __LINE__);
        const int32_t disk = static_cast<int32_t>(options.attachments.size());
        const int32_t files = disk + static_cast<int32_t>(options.exported.size());
        for (int32_t i = 0; i < files; ++i) {
            progress.Show(PDF_STR_PROGRESS_ATTACH, "Attaching files to the PDF document...", files * 10 + 10,
                          i * 10 + 10);
            // One counter runs through both lists: with two plain files and one exported, i = 2
            // takes exported[0].
            const bool attached =
                i < disk
                    ? document.AttachFile(options.attachments[static_cast<std::size_t>(i)], kAttachKey, "")
                    : AttachExported(document, options.exported[static_cast<std::size_t>(i - disk)],
                                     &problems);
            if (!attached)
                LOGGER_Error("Error in file attaching", "files/PDFExport", __LINE__);
        }
        progress.Show(PDF_STR_PROGRESS_CREATE, "Creating the PDF document...", 10, 4);

        const int32_t pages = static_cast<int32_t>(options.pages.size());
        // The images of all pages are loaded in a loop of their own because the document refuses
        // to load any once the first page has begun.
        for (int32_t i = 0; i < pages; ++i) {
            progress.Show(PDF_STR_PROGRESS_IMAGES, "Loading the pictures of the PDF pages...",
                          pages * 10 + 10, i * 10 + 10);
            document.LoadImages(pageEntities[static_cast<std::size_t>(i)]);
        }
        progress.Show(PDF_STR_PROGRESS_CREATE, "Creating the PDF document...", 10, 6);

        progress.Show(PDF_STR_PROGRESS_PAGE, "Drawing PDF page", pages * 10 + 10, 0);
        // A page without entities is still drawn as long as another page has some, so the page
        // numbers match the user's list.
        for (int32_t i = 0; i < pages; ++i) {
            progress.ShowText(PDFExport_PageProgressText(i + 1), pages * 10 + 10, i * 10 + 10);
            const auto at = static_cast<std::size_t>(i);
            DrawPage(document, options.pages[at], at < options.setups.size() ? &options.setups[at] : nullptr,
                     factor, pageEntities[at]);
        }
        progress.Show(PDF_STR_PROGRESS_CREATE, "Creating the PDF document...", 10, 8);
        // Only this call puts the file at the target; if an order error skips it, finished stays
        // false and the failure is reported below.
        finished = document.EndDocument();
    } catch (const PdfOrderError& error) {
        LOGGER_Error(error.what(), "Exception while creating PDF document", 0);
    }
    if (!finished) {
        Tell(DOC_Text(PDF_STR_NOT_WRITTEN, "The PDF file could not be written:") + " " + target);
        return 0;
    }
    // Left-out pictures and attachments do not make the export fail: the file stands, and the
    // result is still 1.
    if (!problems.empty()) {
        std::string text = DOC_Text(PDF_STR_LEFT_OUT, "The PDF file was written without:");
        for (const std::string& problem : problems)
            text += "\n" + problem;
        Tell(text);
    }
    if (options.openResult)
        win_OpenDocument(target);
    return 1;
}

// Passes no view, so the page mapping takes the drawing window's.
int16_t PdfDocumentExport::ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) {
    return PDFExport_Run(target.FullPath(), PDFExport_Options(filter));
}
