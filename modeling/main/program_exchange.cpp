// The translators behind the foreign-format port and the document entries.
#include "modeling/main/program_exchange.h"

#include <memory>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/files/ai/ai_import.h"
#include "modeling/files/claris/claris_import.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/aifilter.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/pageoutput_port.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/files/legacy/legacy_export.h"
#include "modeling/files/legacy/legacy_import.h"
#include "modeling/files/pdf/pdf_export.h"
#include "modeling/files/threeds/threeds_reader.h"
#include "modeling/files/w3d/sg_port.h"
#include "modeling/files/xlat/catia.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/files/xlat/stepread.h"
#include "modeling/files/xlat/stepwrite.h"

namespace {

// STEP and IGES through the kernel, 3D Studio meshes and the family's legacy files
// through their readers; every other format goes on to the port that was installed before, so that
// the translators installed by other parts stay. Illustrator files through their reader, with the
// filter's options.
class ExchangePort : public ForeignFormatPort, public PageOutputPort {
  public:
    explicit ExchangePort(ForeignFormatPort* previous) : previous_(previous) {}
    ForeignFormatPort* Previous() const { return previous_; }

    int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* filter) override {
        return ::STEP_Import(spec, filter);
    }
    int16_t STEP_Export(const FileSpec& spec, int16_t scope, kelSTEPFilterC* filter) override {
        return ::STEP_Export(spec, scope, filter);
    }
    int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* filter) override {
        return ::IGES_Import(spec, filter);
    }
    int16_t IGES_Export(const FileSpec& spec, int16_t scope, kelIGSFilterC* filter) override {
        return ::IGES_Export(spec, scope, filter);
    }
    int16_t tds_ReadFile(const FileSpec* spec, kelFileFilterC* filter) override {
        return ThreeDS_Import(spec, filter);
    }
    int16_t Legacy_Import(const FileSpec& spec, kelTRKFilterC* filter) override {
        LegacyImportOptions options;
        if (filter != nullptr) {
            options.given = true;
            options.useLayers = filter->CreateLayers;
            options.keepEmptyLayers = filter->KeepEmptyLayers;
            options.showHiddenLayers = filter->DisplayAllLayers;
            options.makeSolids = filter->AutoHeal;
            options.fifth = filter->AutoFeatRec;
        }
        return ::Legacy_Import(spec, options);
    }
    int16_t Legacy_Export(const FileSpec& spec, int16_t scope, kelTRKFilterC*) override {
        return ::Legacy_Export(spec, scope, 0);
    }
    int16_t ai_ReadFile(const FileSpec& spec, const kelAIFilterC* filter) override {
        if (filter == nullptr)
            return AI_ImportFile(&spec, nullptr);
        AiImportOptions options;
        options.groupPieces = filter->groupCurveSegs;
        options.polygonsFromFills = filter->createPolyFromFills;
        options.joinFilledPieces = filter->keepBezier;
        return AI_ImportFile(&spec, &options);
    }

  private:
    ForeignFormatPort& Next() {
        static ForeignFormatPort refusing;
        return previous_ != nullptr ? *previous_ : refusing;
    }
    ForeignFormatPort* previous_;
};

std::unique_ptr<ExchangePort> g_port;
// The PDF filter's writer.
PdfDocumentExport g_pdfExport;

// A legacy sheet view as a model-to-sheet drawing view: the camera of the
// view, the frame its sheet rectangle less the pan, its scale, its layer, and
// copies of the objects it shows linked to it and to their sources. The
// copies belong to the view, which draws and exports them: they are never
// objects of the model of their own.
EntData* MakeLegacySheetView(const LegacySheetView& sheet, const std::vector<EntData*>& shown,
                             std::vector<EntData*>* copies) {
    ViewClass camera;
    camera.SetSubType(2);
    if (camera.SetEyeAndTarget(sheet.eye, sheet.target, sheet.up) == 0)
        return nullptr;
    if (!sheet.name.empty())
        camera.SetViewName(sheet.name.c_str());
    const double* r = sheet.rect;
    auto view = std::make_unique<AuxViewClass>(camera, Pt3D(r[0], r[1], 0), Pt3D(r[2], r[3], 0));
    view->SetSubType(AUXVIEW_MODEL);
    AuxViewSettings& v = view->Settings();
    v.frameMinX = r[0] - sheet.pan[0];
    v.frameMaxX = r[2] - sheet.pan[0];
    v.frameMinY = r[1] - sheet.pan[1];
    v.frameMaxY = r[3] - sheet.pan[1];
    v.active = 0;
    v.initFlag = 1;
    view->SetScale(sheet.scale);
    if (!sheet.name.empty())
        view->SetName(sheet.name.c_str());
    int32_t status = 0;
    entapi_SetLayerByName(&status, view.get(), sheet.layer.c_str(), 1);
    for (EntData* source : shown) {
        EntData* copy = source->Clone(Matrix3D());
        if (copy == nullptr)
            continue;  // an object that cannot be copied is not shown
        entapi_SetLayerByName(&status, copy, sheet.layer.c_str(), 1);
        copy->Flags().ownerViewId = view->GetId();
        link_Add(source, view.get(), LINK_AUXVIEW_COPY, 0, 1);
        link_Add(view.get(), copy, LINK_AUXVIEW_COPY, 0, 1);
        copies->push_back(copy);
    }
    view->SyncCamera();
    view->Update();
    return view.release();
}

// The sheet view a drawing view of copies stands for, as MakeLegacySheetView
// made it: its name and camera, its rectangle (the view's two corners), its
// scale, and the pan by which its frame lies off the rectangle. A drawing view
// that shows the model's solids or shows no copies is none.
bool ReadLegacySheetView(const EntData& entity, LegacySheetView* out) {
    auto* view = auxview_Of(const_cast<EntData*>(&entity));
    if (view == nullptr || view->IsSubType() != AUXVIEW_MODEL || view->NumDefPts() < 2 ||
        view->Camera() == nullptr)
        return false;
    EntData* other = nullptr;
    if (link_FindParent(view->LinkHead(), LINK_AUXVIEW_PARENT, 1, &other) ||
        !link_FindChild(view->LinkHead(), LINK_AUXVIEW_COPY, 1, &other))
        return false;
    out->name = view->Name() != nullptr ? view->Name() : "";
    const ViewData& camera = view->Camera()->Data();
    out->eye = camera.eye;
    out->target = camera.reference;
    out->up = camera.up;
    const Pt3D low = view->RefPts(0);
    const Pt3D high = view->RefPts(1);
    out->rect[0] = low.x;
    out->rect[1] = low.y;
    out->rect[2] = high.x;
    out->rect[3] = high.y;
    const AuxViewSettings& v = view->Settings();
    out->scale = v.scale;
    out->pan[0] = low.x - v.frameMinX;
    out->pan[1] = low.y - v.frameMinY;
    return true;
}

int16_t ImportStep(const FileSpec& spec) {
    kelSTEPFilterC filter(nullptr, 0, nullptr, "STEP");
    filter.LoadAllOptions();
    return foreign_Port().STEP_Import(spec, &filter);
}

// The IGES filter of the document entries (a file dropped or named on the
// command line): its stored options.
int16_t ImportIges(const FileSpec& spec) {
    kelIGSFilterC filter(nullptr, 0, nullptr);
    filter.LoadAllOptions();
    return foreign_Port().IGES_Import(spec, &filter);
}

// The W3D export's scene graph in place of the filter's listing.
SgGraphScenePort g_scenePort;

}  // namespace

void program_InstallExchange() {
    ClarisCad_Register();
    Legacy_SetSheetViewMaker(MakeLegacySheetView);
    Legacy_SetSheetViewReader(ReadLegacySheetView);
    pdf_SetExportPort(&g_pdfExport);
    sg_SetScenePort(&g_scenePort);
    if (!g_port)
        g_port = std::make_unique<ExchangePort>(foreign_SetPort(nullptr));
    foreign_SetPort(g_port.get());
    pageoutput_SetPort(g_port.get());
    DOC_RegisterImporter(STEP_FILTER_TYPE,
                         [](const FileSpec& spec, int) -> short { return ImportStep(spec); });
    DOC_RegisterExporter(STEP_FILTER_TYPE, [](const FileSpec& spec, short kind) -> short {
        return foreign_Port().STEP_Export(spec, kind == DOC_SAVE_SELECTION ? 3 : 2, nullptr);
    });
    DOC_RegisterImporter(IGES_FILTER_TYPE,
                         [](const FileSpec& spec, int) -> short { return ImportIges(spec); });
    DOC_RegisterImporter(CATIA_FILE_TYPE,
                         [](const FileSpec& spec, int) -> short { return CATIA_Import(spec); });
    DOC_RegisterExporter(CATIA_FILE_TYPE,
                         [](const FileSpec& spec, short kind) -> short { return CATIA_Export(spec, kind); });
}

void program_RemoveExchange() {
    DOC_RegisterImporter(STEP_FILTER_TYPE, {});
    DOC_RegisterExporter(STEP_FILTER_TYPE, {});
    DOC_RegisterImporter(IGES_FILTER_TYPE, {});
    DOC_RegisterImporter(CATIA_FILE_TYPE, {});
    DOC_RegisterExporter(CATIA_FILE_TYPE, {});
    if (g_port) {
        pageoutput_SetPort(nullptr);
        foreign_SetPort(g_port->Previous());
        g_port.reset();
    }
    sg_SetScenePort(nullptr);
    pdf_SetExportPort(nullptr);
    Legacy_SetSheetViewReader({});
    Legacy_SetSheetViewMaker({});
    ClarisCad_Unregister();
}
