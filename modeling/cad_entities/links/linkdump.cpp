// The text map of the link graph, a diagnostic written on request (see linkmgr.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "platform/filesys/tempbeside.h"

namespace {

// snprintf into a std::string; the formats used here hold only integers and
// strings, so the process locale does not change the text.
template <class... Args>
void AppendF(std::string& out, const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return;
    std::string piece(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(piece.data(), piece.size(), format, args...);
    piece.resize(static_cast<std::size_t>(n));
    out += piece;
}

std::string NameOf(EntData* e) {
    char buffer[256] = {0};
    const char* name = e->GetName(buffer, static_cast<int>(sizeof(buffer)));
    return name != nullptr ? name : "";
}

std::string LinkTypeText(uint8_t type) {
    if (const char* name = link_TypeName(type))
        return name;
    std::string text;
    AppendF(text, "%d other", static_cast<int>(type));
    return text;
}

std::string RoleText(uint8_t role) {
    if (const char* name = link_RoleName(role))
        return name;
    std::string text;
    AppendF(text, "%d UNKNOWN", static_cast<int>(role));
    return text;
}

}  // namespace

std::string link_FormatMap() {
    std::string out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr)
            continue;
        char typeName[128] = {0};
        ent_GetTypeName(e->Type(), e->IsSubType(), typeName, static_cast<int>(sizeof(typeName)), 0);
        AppendF(out, "\n[%5d]   %sName: %s (%s,%d)\n", static_cast<int>(e->GetId()),
                e->Flags().deleteState != ENT_LIVE ? "DELETED\t" : "", NameOf(e).c_str(), typeName,
                static_cast<int>(e->IsSubType()));
        for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            const char* mark = "  ";
            if (r->state == LINK_STATE_HISTORY)
                mark = r->role == LINK_ROLE_CHILD ? "-H" : "-h";
            const bool otherDeleted = r->other != nullptr && r->other->Flags().deleteState != ENT_LIVE;
            AppendF(out, "[%5d]%s %sLink: %s => %s (%s)\n", static_cast<int>(r->otherId), mark,
                    otherDeleted ? "DELETED " : "", RoleText(r->role).c_str(),
                    r->other != nullptr ? NameOf(r->other).c_str() : "NULL", LinkTypeText(r->type).c_str());
        }
    }
    AppendF(out, "%s %ld \n", "CURID: ", static_cast<long>(ent_GetNextEntityId()));
    return out;
}

bool link_DumpMap(const char* suffix) {
    const std::string tail = suffix != nullptr ? suffix : "";
    // The suffix becomes part of a file name: it must not lead out of the folder.
    if (tail.find('/') != std::string::npos || tail.find('\\') != std::string::npos ||
        tail.find("..") != std::string::npos)
        return false;
    // The user's copy of the settings folder: the installation's folder may
    // not be writable, and a diagnostic belongs to the user who asked for it.
    const std::string folder = _QueryDataFolderPath(_QueryUserRootFor(FOLDERID_ENVIRON), FOLDERID_ENVIRON);
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Written beside the target and renamed over it, so a failed write never
    // leaves a partial map.
    return FILE_WriteReplacing(folder + "Link.Map" + tail, link_FormatMap());
}
