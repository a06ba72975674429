// File > Insert Catalogue Part (see c3d_insert.h).
#include "modeling/files/catalogue/c3d_insert.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"

namespace {

// "The catalogue part could not be read:" and the title of the reader's messages.
constexpr uint32_t kTextFailed = 9436;
constexpr uint32_t kTextTitle = 9430;

}  // namespace

// Each cut falls at the first match wherever it stands in the name, not just at the end, and works
// on what the cut before it left: "Bolt.C3D.c3d" becomes "Bolt.C3D" and then "Bolt".
std::string doc_CatalogPartName(const std::string& fileName) {
    std::string name = fileName;
    for (const char* extension : {".c3d", ".C3d", ".c3D", ".C3D"}) {
        const std::string::size_type at = name.find(extension);
        if (at != std::string::npos)
            name.resize(at);
    }
    return name;
}

int16_t doc_InsertCatalogPart() {
    FileSpec spec;
    if (win_OpenFileRequest(&spec, FILETYPE_CATALOGUE_PART) == 0)
        return 0;
    return doc_InsertCatalogPartFile(spec);
}

int16_t doc_InsertCatalogPartFile(const FileSpec& spec) {
    const std::string path = spec.FullPath();
    EntData* made = nullptr;
    cadis_BeginPart();
    // A file that cannot be opened or run is reported by the reader itself.
    const bool read = cadis_ReadC3D(path.c_str());
    // Called after a failed read too, because this call ends the read and takes its solids out of
    // the model. With true as the last argument the solid keeps the subtype it was built with.
    const int32_t id = cadis_EndPart(doc_CatalogPartName(spec.name).c_str(), &made, true);
    auto* solid = dynamic_cast<SolidClass*>(made);
    if (id == -1 || solid == nullptr) {
        // A read that succeeded but left no standing solid, or several, has shown no message yet,
        // so it is reported here.
        if (read) {
            const std::string text = IString_Text(kTextFailed) + " " + path;
            msgbox_Show(1, text.c_str(), IString_Text(kTextTitle).c_str());
        }
        return 0;
    }
    solid->Flags().layer = ent_Services().CurrentLayer();
    {
        UndoCommandScope command(IString_GetString(DOC_TEXT_INSERT_CATALOGUE_PART));
        solid->Undo(UNDO_REMOVE, 0);
    }
    // Scaling comes before drawing and fitting, so the view is fitted to the part at its final
    // size.
    cadis_ScalePart(solid);
    solid->DrawAs(1);
    // Without a current view the part is still inserted and the answer is still 1.
    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_FIT);
    return 1;
}
