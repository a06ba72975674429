// The desktop suite's reader of saved documents: a program of its own that
// opens a native document with the program's reader, under the program's
// wiring, and prints one line for each live entity, so that a desktop case
// learns what the user's clicks made without touching the program under test.
//
//   entity <type> <subtype> <hidden> <assembly kind> <volume> <box min x y z>
//          <box max x y z> <centroid x y z> <faces> <D1> <D2> <D3> <D4>
//          <point count> <x y z of each defining point>
//          [text <text> <font name> <style> <height> <angle>]
//          (render properties give their name as the text, no font, 0 0 0)
//          [part <key> <protocol>]
//          [wireframe <on> <curves on> <common width on> <common width>]
//          colour <red> <green> <blue> layer <layer name> resolution <code>
//
// (one line; the wireframe part for the model's render settings; the text part for a text, its text and font
// name and the layer name in hex digits of their bytes, so that blanks and line breaks survive; the part
// part, in hex digits too, for a solid placed from a parts catalogue). Solids and kernel surfaces saved
// without their bodies are rebuilt first; an entity without a body prints a volume of -1, an empty box, a
// centroid at the origin and no faces. A kernel surface prints its area as the volume, its face count, and as
// D1 to D4 its first face's degrees and pole counts in u and v. Messages the reader would show go to the
// standard error. Exit status 0 when the document was read, 1 otherwise. A constraint prints its kind as its
// subtype.
#include <cstdio>
#include <string>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/win2d/win2d_fonts.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "tests/desktop/document_program.h"

namespace {

// The font name a text's record carried (the reader loads no font table, so
// the name is not looked up again), else the name of its font id.
std::string FontNameOf(const TextClass& text) {
    if (!text.Block().storedFontName.empty())
        return text.Block().storedFontName;
    return font_GetName(text.Font().GetFontId());
}

// Bytes as hex pairs after a "-", never empty, so the fields stay apart.
std::string Hex(const std::string& bytes) {
    std::string out = "-";
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

void PrintEntity(EntData* entity, const LayerClass& layers) {
    int16_t kind = 0;
    double volume = -1;
    tvk::Box3 box;
    tvk::MassProperties mass;
    int faces = 0;
    double d[4] = {0, 0, 0, 0};
    if (SolidClass* solid = solid_Of(entity)) {
        if (!solid->Body())
            solid->Update();
        if (solid->IsSubType() == solidsub::assembly)
            kind = AssemblyClass::GetKind(*solid);
        if (solid->Body()) {
            tvk::preciseVolume(*solid->Body(), volume);
            box = tvk::boundingBox(*solid->Body());
            tvk::massProperties(*solid->Body(), mass);
            faces = solid->Body()->faceCount();
        }
        d[0] = solid->data.D1, d[1] = solid->data.D2, d[2] = solid->data.D3, d[3] = solid->data.D4;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(entity);
               surface != nullptr && (surface->body || (surface->Update() != 0 && surface->body))) {
        // A kernel surface: its area, its face count and its first face's spline
        // form (degrees, then pole counts, in u and v).
        double area = 0.0;
        if (GEI_BodyArea(surface, &area) != 0)
            volume = area;
        faces = surface->body.IsBody() ? surface->body.body->faceCount() : 0;
        TrimData record;
        TrimData::Clear(&record);
        if (GEI_GetFaceSplineData(surface, &record) != 0) {
            d[0] = record.degreeU, d[1] = record.degreeV, d[2] = record.countU, d[3] = record.countV;
            TrimData::Free(&record);
        }
    }
    // A constraint's subtype is its kind.
    const DCMClass* constraint = dcm_Of(entity);
    const int subType = constraint != nullptr ? constraint->Kind() : static_cast<int>(entity->IsSubType());
    std::printf("entity %d %d %d %d %.9g", static_cast<int>(entity->Type()), subType,
                entity->Flags().hiddenState != 0 ? 1 : 0, static_cast<int>(kind), volume);
    if (box.empty)
        std::printf(" 0 0 0 0 0 0");
    else
        std::printf(" %.9g %.9g %.9g %.9g %.9g %.9g", box.min.x, box.min.y, box.min.z, box.max.x, box.max.y,
                    box.max.z);
    std::printf(" %.9g %.9g %.9g", mass.centroid.x, mass.centroid.y, mass.centroid.z);
    std::printf(" %d %.9g %.9g %.9g %.9g", faces, d[0], d[1], d[2], d[3]);
    std::printf(" %d", static_cast<int>(entity->AllocatedPts()));
    for (int32_t i = 0; i < entity->AllocatedPts(); ++i) {
        const Pt3D& p = entity->RefPts(i);
        std::printf(" %.9g %.9g %.9g", p.x, p.y, p.z);
    }
    if (const TextClass* text = text_Of(entity)) {
        std::printf(" text %s %s %d %.9g %.9g", Hex(text->Text()).c_str(), Hex(FontNameOf(*text)).c_str(),
                    static_cast<int>(text->GetStyle()), text->Height(), text->GetAngle());
    } else if (entity->Type() == ENT_RENDER_PROPS && entity->Name() != nullptr) {
        std::printf(" text %s %s 0 0 0", Hex(entity->Name()).c_str(), Hex("").c_str());
    }
    // The model's render settings: their wireframe record's switches and common line width.
    if (entity->Type() == ENT_MODEL_RENDER_PROPS)
        if (auto* model = dynamic_cast<kelModelRenderProps*>(entity))
            if (const WireframeRenderRecord* wire = model->GetForegroundRecord())
                std::printf(" wireframe %d %d %d %.9g", wire->on != 0 ? 1 : 0, wire->wireframeOn != 0 ? 1 : 0,
                            wire->useCommonWeight != 0 ? 1 : 0, static_cast<double>(wire->commonWeight));
    // A catalogue part's key and protocol.
    if (const auto* solid = dynamic_cast<const SolidClass*>(entity); solid != nullptr && solid->data.PartKey)
        std::printf(" part %s %s", Hex(*solid->data.PartKey).c_str(),
                    Hex(solid->data.PartText.value_or("")).c_str());
    Color8 colour;
    entity->GetColor(&colour);
    std::printf(" colour %d %d %d", colour.red, colour.green, colour.blue);
    const LayerItem* layer = layers.GetItem(entity->Flags().layer);
    std::printf(" layer %s", Hex(layer != nullptr && layer->Name() != nullptr ? layer->Name() : "").c_str());
    std::printf(" resolution %d", static_cast<int>(entity->Flags().displayMode));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT\n", argv[0]);
        return 2;
    }
    return torvex::desktop::WithBoundDocument([&](DocModel& document) {
        FileSpec file;
        file.SetPath(argv[1]);
        int status = 1;
        if (DOC_ImportNative(file, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
                if (EntData* entity = e->GetEntity();
                    entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE)
                    PrintEntity(entity, *document.layers);
            status = 0;
        }
        std::fflush(stdout);
        return status;
    });
}
