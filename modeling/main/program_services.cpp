// Installs the real services of the built subsystems behind the interfaces
// that lower layers declare. Each subsystem adds its installation here when it
// lands, and its removal in reverse order in program_RemoveServices.
#include "modeling/main/program_services.h"

#include <QGuiApplication>
#include <string>

#include "modeling/acis/acisgei_link.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/core/linkservices.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_services.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// The link code's services: each method a built subsystem answers forwards to it;
// the others keep the interface's defaults until their subsystem lands.
class ProgramLinkServices : public LinkServices {
  public:
    // The entity-body link knows which entities keep a kernel object.
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

ProgramLinkServices g_linkServices;

// The application state's services: the font questions go to the font table.
class ProgramAppSettingsServices : public AppSettingsServices {
  public:
    std::string font_GetName(int16_t id) const override { return ::font_GetName(id); }
    int16_t font_Find(const std::string& name) const override { return ::font_Find(name.c_str()); }
    int16_t font_DefaultIndex() const override { return ::font_DefaultIndex(); }
};

ProgramAppSettingsServices g_appSettingsServices;

// The document's "save as" dialog: the save request, offering the document's
// name; the chosen file only when the user chose one.
bool SaveDialog(const std::string& defaultName, short fileType, FileSpec* chosen) {
    FileSpec spec;
    spec.name = defaultName;
    if (chosen == nullptr || win_SaveFileRequest(fileType, &spec) == 0) {
        return false;
    }
    *chosen = spec;
    return true;
}

}  // namespace

void program_InstallServices() {
    link_SetServices(&g_linkServices);
    // Documents bring points and lines back as the curve classes.
    curve_RegisterDocumentKinds();
    // The font table is filled from the system's families once a GUI
    // application exists (the families come from its font database).
    if (QGuiApplication::instance() != nullptr && font_Table().GetCount() == 0)
        font_LoadFonts();
    app_SetServices(&g_appSettingsServices);
    DocServices doc = DOC_Services();
    doc.saveDialog = SaveDialog;
    DOC_SetServices(doc);
}

void program_RemoveServices() {
    DocServices doc = DOC_Services();
    doc.saveDialog = nullptr;
    DOC_SetServices(doc);
    app_SetServices(nullptr);
    curve_UnregisterDocumentKinds();
    link_SetServices(nullptr);
}
