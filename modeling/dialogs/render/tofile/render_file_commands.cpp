// The render-to-file and save-last-image questions (see render_file_commands.h).
#include "modeling/dialogs/render/tofile/render_file_commands.h"

#include <cstdio>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/render/tofile/RenderToFile.h"
#include "modeling/dialogs/render/tofile/SaveLastImage.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/photorender/scene/render_save.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

RenderFileChooser& Chooser() {
    static RenderFileChooser chooser;
    return chooser;
}

bool Choose(int16_t type, FileSpec* spec) {
    if (Chooser())
        return Chooser()(type, spec);
    return win_SaveFileRequest(type, spec) == 1;
}

// The file proposed: the document's name, else the preferences' default.
FileSpec Proposed() {
    FileSpec spec;
    if (gPrefsMgr != nullptr)
        spec.name = gPrefsMgr->DocFile.name;
    return spec;
}

std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

void Refuse(uint16_t type) {
    const char* name = FILETYPE_NameById(static_cast<short>(type));
    char text[256];
    std::snprintf(text, sizeof text, IString_Text(RENFILE_STR_REFUSED).c_str(), name != nullptr ? name : "");
    msgbox_Show(1, text, IString_Text(RENFILE_STR_TITLE).c_str());
}

bool IsMovieKind(int32_t kind) {
    return kind == 28 || kind == 29 || kind == 39 || kind == 40 || kind == 41 || kind == 65;
}

}  // namespace

RenderFileChooser renfile_SetChooser(RenderFileChooser chooser) {
    RenderFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

std::string renfile_PathForType(const std::string& path, uint16_t fileType) {
    const char* ext = FILETYPE_ExtById(static_cast<short>(fileType));
    if (ext == nullptr || path.empty())
        return path;
    const std::string own = LowerExtension(path);
    if (own == ext)
        return path;
    const short ownType = own.empty() ? -1 : FILETYPE_IdByExt(own.c_str());
    const int format = ren_ImageFormatOfType(fileType);
    if (ownType >= 0 && format >= 0 && ren_ImageFormatOfType(static_cast<uint16_t>(ownType)) == format)
        return path;
    return path + "." + ext;
}

bool RenderToFile_Run(RenderToFileChoice* choice) {
    if (choice == nullptr)
        return false;
    const uint16_t fixed = IsMovieKind(choice->kind) ? static_cast<uint16_t>(choice->kind) : 0;
    kelRenFileDlgC dialog(fixed, DLG_MODAL);
    dialog.aspect = choice->aspect;
    dialog.renderKind = choice->renderMode;
    dialog.fileType = choice->imageType;
    dialog.width = choice->width;
    dialog.height = choice->height;
    dialog.SetMovieText1(choice->credit.c_str());
    dialog.SetMovieText2(choice->copyright.c_str());
    dialog.fieldOfView = choice->fieldOfView;
    dialog.frameCount = choice->frames;
    dialog.objectMovie = choice->objectMovie;
    dialog.panCount = choice->panCount;
    dialog.panStart = choice->panStart;
    dialog.panEnd = choice->panEnd;
    dialog.panInitial = choice->panInitial;
    dialog.tiltCount = choice->tiltCount;
    dialog.tiltStart = choice->tiltStart;
    dialog.tiltEnd = choice->tiltEnd;
    dialog.tiltInitial = choice->tiltInitial;
    dialog.SetEyePoint(Pt3D(choice->eye[0], choice->eye[1], choice->eye[2]));
    dialog.SetRefPoint(Pt3D(choice->target[0], choice->target[1], choice->target[2]));
    dialog.sunFlag = choice->sunOn ? 1 : 0;
    if (dialog.DoModal() != 1)
        return false;
    // A type that can no longer be written is refused here, before the
    // render spends its time on a picture that could not be kept.
    if (!renfile_CanWrite(dialog.fileType)) {
        Refuse(dialog.fileType);
        return false;
    }
    // A movie's writer asks for its file when the frames start; a picture's
    // file is asked here.
    FileSpec spec = Proposed();
    const bool movie = IsMovieKind(dialog.fileType);
    if (!movie && !Choose(static_cast<int16_t>(dialog.fileType), &spec))
        return false;
    choice->renderMode = dialog.renderKind;
    choice->imageType = dialog.fileType;
    choice->width = dialog.width;
    choice->height = dialog.height;
    choice->aspect = dialog.aspect;
    choice->credit = dialog.GetMovieText1();
    choice->copyright = dialog.GetMovieText2();
    choice->fieldOfView = dialog.fieldOfView;
    choice->frames = dialog.frameCount;
    choice->objectMovie = dialog.objectMovie;
    choice->panCount = dialog.panCount;
    choice->panStart = dialog.panStart;
    choice->panEnd = dialog.panEnd;
    choice->panInitial = dialog.panInitial;
    choice->tiltCount = dialog.tiltCount;
    choice->tiltStart = dialog.tiltStart;
    choice->tiltEnd = dialog.tiltEnd;
    choice->tiltInitial = dialog.tiltInitial;
    const Pt3D eye = dialog.GetEyePoint();
    const Pt3D target = dialog.GetRefPoint();
    choice->eye[0] = eye.x, choice->eye[1] = eye.y, choice->eye[2] = eye.z;
    choice->target[0] = target.x, choice->target[1] = target.y, choice->target[2] = target.z;
    // The sun box writes the model's record itself; the choice says what it
    // holds now.
    const SunSkyRecord* sun = rend_GetModelSunSky(false);
    choice->sunOn = sun != nullptr ? sun->IsOn() : dialog.sunFlag != 0;
    choice->openAfterRender = dialog.openResultedImage != 0;
    if (!movie)
        choice->path = renfile_PathForType(spec.FullPath(), dialog.fileType);
    return true;
}

bool SaveLastImage_Run(std::string* path, uint16_t* fileType) {
    if (path == nullptr)
        return false;
    uint16_t type = 0;
    {
        kelSaveLastImageDlgC dialog(0, DLG_MODAL);
        if (dialog.DoModal() != 1)
            return false;
        type = dialog.GetFileType();
    }
    if (!renfile_CanWrite(type)) {
        Refuse(type);
        return false;
    }
    FileSpec spec = Proposed();
    if (!Choose(static_cast<int16_t>(type), &spec))
        return false;
    *path = renfile_PathForType(spec.FullPath(), type);
    if (fileType != nullptr)
        *fileType = type;
    return true;
}
