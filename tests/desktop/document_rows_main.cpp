// The document reader of the desktop suite: a program of its own that reads
// a native document with the program's own reader under the program's
// wiring (the desktop tests themselves link nothing of the program) and
// prints one line per live entity of its model:
//
//   entity <type> <subtype> <point count> <x y z of each point> box <min x y z> <max x y z>
//
// the box being the kernel body's, rebuilt first when the document holds a
// solid without its body ("box none" for an entity without one). Exit status
// 0 when the document was read, 1 when it was not, 2 for a wrong call.
#include <cstdio>
#include <string>

#include "modeling/acis/acisgei_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"

namespace {

void Row(EntData* entity) {
    std::printf("entity %d %d %d", static_cast<int>(entity->Type()), static_cast<int>(entity->IsSubType()),
                static_cast<int>(entity->AllocatedPts()));
    for (int32_t i = 0; i < entity->AllocatedPts(); ++i) {
        const Pt3D& p = entity->RefPts(i);
        std::printf(" %.9g %.9g %.9g", p.x, p.y, p.z);
    }
    if (auto* solid = dynamic_cast<SolidClass*>(entity); solid != nullptr && !solid->Body())
        solid->Update();
    Pt3D low, high;
    if (GEI_BodyBox(entity, &low, &high) != 0)
        std::printf(" box %.9g %.9g %.9g %.9g %.9g %.9g\n", low.x, low.y, low.z, high.x, high.y, high.z);
    else
        std::printf(" box none\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    AppSettingsScope state;
    if (!state.Ok())
        return 1;
    EntListClass views{EntListOwnership::Owning};
    ViewList = &views;
    program_InstallServices();
    // The document's messages go to the error output; no box waits for an answer.
    DocServices quiet = DOC_Services();
    quiet.errorBox = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    quiet.messageBox = [](const std::string& text, const std::string&) {
        std::fprintf(stderr, "%s\n", text.c_str());
    };
    DOC_SetServices(quiet);
    DocModel document;
    DOC_BindDocument(&document);
    CPClass plane(CP_SUBTYPE_WORLD);
    ActivePlane = &plane;
    FileSpec spec;
    spec.SetPath(argv[1]);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    if (read) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE)
                Row(entity);
    }
    std::fflush(stdout);
    ActivePlane = nullptr;
    DOC_BindDocument(nullptr);
    program_RemoveServices();
    ViewList = nullptr;
    return read ? 0 : 1;
}
