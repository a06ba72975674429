// What the suite's document programs (its reader and its writer) share: the
// program's wiring set up as the program sets it up, with a document bound
// on the world work plane, for the while a program reads or writes; the
// messages the program would show go to the standard error.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"

namespace torvex::desktop {

// Runs work on the bound document and takes the wiring down again; work's
// exit status, or 1 when the application state could not be made.
inline int WithBoundDocument(const std::function<int(DocModel&)>& work) {
    AppSettingsScope state;
    if (!state.Ok()) {
        std::fprintf(stderr, "the application state could not be made\n");
        return 1;
    }
    EntListClass views{EntListOwnership::Owning};
    ViewList = &views;
    program_InstallServices();
    DocServices services = DOC_Services();
    services.errorBox = [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
    services.messageBox = [](const std::string& text, const std::string&) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    };
    DOC_SetServices(services);
    int status = 1;
    {
        DocModel document;
        DOC_BindDocument(&document);
        CPClass plane(CP_SUBTYPE_WORLD);
        ActivePlane = &plane;
        status = work(document);
        ActivePlane = nullptr;
        DOC_BindDocument(nullptr);
    }
    program_RemoveServices();
    view_SetViews(nullptr, nullptr);
    views.Clear(1);
    ViewList = nullptr;
    return status;
}

}  // namespace torvex::desktop
