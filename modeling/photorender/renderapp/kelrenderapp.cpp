// The hand-off to an outside render application (see kelrenderapp.h).
#include "modeling/photorender/renderapp/kelrenderapp.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/display/view/view.h"
#include "modeling/files/movie/qtmov.h"
#include "modeling/math/dpt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/wintablewin.h"

namespace fs = std::filesystem;

namespace {

constexpr signed char kMode = FIO_MODE_BINARY;
constexpr short kDialogSettings = 1;
constexpr short kRenderIni = 7;
constexpr double kDefaultTimeout = 600.0;

constexpr uint32_t kTimedOut = 12400;
constexpr uint32_t kEndedWithoutReply = 12401;
constexpr uint32_t kNotStarted = 12402;
constexpr uint32_t kDamagedReply = 12403;
constexpr uint32_t kFailed = 12404;
constexpr uint32_t kNotWritten = 12405;
constexpr uint32_t kCancelled = 12406;

RenderAppHost g_defaultHost;
RenderAppHost* g_host = &g_defaultHost;

std::string Text(uint32_t id, const char* fallback) {
    const char* text = IString_GetString(id);
    std::string result = text != nullptr && text[0] != '\0' && text[0] != '[' ? text : fallback;
    IString_ReleaseString(id);
    return result;
}

void Say(uint32_t id, const char* fallback) {
    const std::string text = Text(id, fallback);
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    renderapp_Host().Tell(text);
}

std::string TempName(const char* stem, const char* extension) {
    return FILE_GetTempFilePath(std::string(stem) + "-" + std::to_string(::getpid()) + extension);
}

// Codes whose job needs the model.
bool WritesModel(int32_t code) {
    return code == kelRenderApp::kRenderWindow || code == kelRenderApp::kRenderFile ||
           code == kelRenderApp::kMovieFrames || code == kelRenderApp::kDrawingView ||
           code == kelRenderApp::kDrawingViewToFile;
}

// Codes whose result file is the user's (or the library's) and stays.
bool KeepsResult(int32_t code) {
    return code == kelRenderApp::kRenderFile || code == kelRenderApp::kMovieFrames ||
           code == kelRenderApp::kNewMaterial || code == kelRenderApp::kPreview;
}

// Whether path lies inside the temporary folder (after resolving links and "..").
bool InsideTempFolder(const std::string& path) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::path(FILE_GetTempFilePath("x")).parent_path(), error);
    if (error)
        return false;
    const fs::path file = fs::weakly_canonical(fs::path(path), error);
    if (error)
        return false;
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
        if (f == file.end() || *f != *d)
            return false;
    return f != file.end();
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
}

void WritePoint(FILE* file, const DPt3D& p) {
    FIO_WriteFloat(file, kMode, p.x);
    FIO_WriteFloat(file, kMode, p.y);
    FIO_WriteFloat(file, kMode, p.z);
}

void WritePath(FILE* file, const std::vector<Pt3D>* path) {
    const auto n = path != nullptr ? static_cast<int32_t>(path->size()) : 0;
    FIO_WriteLong(file, kMode, n);
    for (int32_t i = 0; i < n; ++i) {
        const Pt3D& p = (*path)[static_cast<size_t>(i)];
        WritePoint(file, DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
}

std::string Cut(const std::string& text, size_t limit) {
    return text.size() > limit ? text.substr(0, limit) : text;
}

// Reads a whole small file; false when it cannot be read or is larger than limit.
bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(limit + 1, 0);
    in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(limit + 1));
    bytes->resize(static_cast<size_t>(in.gcount()));
    return true;
}

// The result of a reply applied to what the request came from; the status.
int16_t ApplyResult(RenderWorld* world, int32_t code, const RenderAppArgs& args, const std::string& result,
                    bool openResult) {
    switch (code) {
        case kelRenderApp::kRenderWindow:
        case kelRenderApp::kDrawingView:
        case kelRenderApp::kDrawingViewToFile: {
            auto picture = std::make_shared<PictClass>(result);
            if (!picture->ImageMissing() && world != nullptr)
                world->SetLastPicture(std::move(picture));
            return 1;
        }
        case kelRenderApp::kRenderFile:
            if (openResult)
                renderapp_Host().OpenDocument(result);
            return 1;
        case kelRenderApp::kEditMaterial:
        case kelRenderApp::kEditBackground:
        case kelRenderApp::kEditForeground: {
            FILE* file = FIO_Open(kMode, FIO_OP_READ, result.c_str());
            // A result that cannot be opened is a failure for the backdrops
            // alike (foreground and background), as for the material.
            if (file == nullptr) {
                Say(kDamagedReply, "The render application's reply is damaged.");
                return 0;
            }
            int ok = 0;
            if (code == kelRenderApp::kEditMaterial) {
                kelRenderMaterial* material = args.props != nullptr ? args.props->GetMaterial() : nullptr;
                ok = material != nullptr ? material->Read(file, kMode) : 0;
            } else if (args.shader != nullptr) {
                ok = args.shader->ReadShader(file, kMode);
            }
            const bool failed = FIO_Failed(file);
            FIO_Close(file, kMode);
            if (ok == 0 || failed) {
                Say(kDamagedReply, "The render application's reply is damaged.");
                return 0;
            }
            return 1;
        }
        case kelRenderApp::kNewMaterial: {
            // The library item keeps the path of the material file, which the
            // hand-off therefore leaves in place.
            std::error_code error;
            if (!std::filesystem::is_regular_file(result, error)) {
                Say(kDamagedReply, "The render application's reply is damaged.");
                return 0;
            }
            const kelMaterialSpec spec(result.c_str());
            renderapp_Host().AddLibraryMaterial(spec);
            return 1;
        }
        default:
            // The shader list and previews are the render library's to read;
            // the file stays for it where it is kept.
            return 1;
    }
}

}  // namespace

// ---- the reply ----------------------------------------------------------------------

RenderAppReplyError renderapp_ParseReply(const uint8_t* bytes, std::size_t size, RenderAppReply* reply) {
    *reply = RenderAppReply();
    if (size > kRenderAppMaxReply)
        return RenderAppReplyError::oversized;
    if (bytes == nullptr || size < 4)
        return RenderAppReplyError::truncated;
    const auto status = static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                                             (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]});
    if (status != 0) {
        reply->status = status;
        return size == 4 ? RenderAppReplyError::none : RenderAppReplyError::oversized;
    }
    if (size < 6)
        return RenderAppReplyError::truncated;
    const auto count = static_cast<int16_t>((bytes[4] << 8) | bytes[5]);
    if (count < 0)
        return RenderAppReplyError::oversized;
    const size_t n = static_cast<size_t>(count);
    const size_t needed = n == 0 ? 6 : 6 + n + 1;
    if (size < needed)
        return RenderAppReplyError::truncated;
    if (size > needed)
        return RenderAppReplyError::oversized;
    if (n > 0 && bytes[6 + n] != 0)
        return RenderAppReplyError::truncated;
    std::string path(reinterpret_cast<const char*>(bytes + 6), n);
    if (path.find('\0') != std::string::npos)
        return RenderAppReplyError::truncated;
    reply->status = 0;
    reply->result = std::move(path);
    return RenderAppReplyError::none;
}

// ---- the host ----------------------------------------------------------------------

bool RenderAppHost::WaitRound() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return false;
}

double RenderAppHost::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RenderAppHost& renderapp_Host() {
    return *g_host;
}

void renderapp_SetHost(RenderAppHost* host) {
    g_host = host != nullptr ? host : &g_defaultHost;
}

// ---- the hand-off --------------------------------------------------------------------

std::string kelRenderApp::CommandLine() {
    IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), false);
    return settings.GetText("Photorender", "RenderApplication", "");
}

bool kelRenderApp::IsActive() {
    return CommandLine().find_first_not_of(" \t") != std::string::npos;
}

std::string kelRenderApp::RequestPath() {
    return TempName("torvexfile", ".tmp");
}
std::string kelRenderApp::ReplyPath() {
    return TempName("merrowfile", ".tmp");
}
std::string kelRenderApp::ModelPath() {
    return TempName("renderit", ".tx");
}
std::string kelRenderApp::ImagePath() {
    return TempName("renderit", ".bmp");
}

void kelRenderApp::RemoveTempFiles() {
    RemoveFile(RequestPath());
    RemoveFile(ReplyPath());
}

int16_t kelRenderApp::CalFunc(RenderWorld* world, int32_t code, int32_t b, int32_t c) {
    RenderAppArgs args;
    args.value = b;
    args.third = c;
    return CalFunc(world, code, args);
}

int16_t kelRenderApp::CalFunc(RenderWorld* world, int32_t code, kelShader* shader, int32_t c) {
    RenderAppArgs args;
    args.shader = shader;
    args.third = c;
    return CalFunc(world, code, args);
}

int16_t kelRenderApp::PrepareView(RenderWorld* world, bool toFile, bool* openResult) {
    if (openResult != nullptr)
        *openResult = false;
    ViewClass* view = gCurView;
    if (world == nullptr || view == nullptr || !renderapp_Host().HasDrawingWindow())
        return 0;
    double field = world->GetPerspFieldOfView();
    int16_t width = 0, height = 0;
    win_GetWindowSize(ren_CurrentDrawingWindow(), &width, &height);
    if (!toFile)
        world->SetImageSize(static_cast<uint32_t>(std::max<int16_t>(width, 1)),
                            static_cast<uint32_t>(std::max<int16_t>(height, 1)));
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    view->ScreenToView(0, 0, &x0, &y0, &z0);
    view->ScreenToView(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), &x1, &y1, &z1);
    const double vw = std::fabs(x1 - x0), vh = std::fabs(y1 - y0);
    const bool perspective = view->IsPerspective();
    world->SetProjection(perspective ? 1 : 2);
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    view->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, perspective ? 1 : 0);
    // Eye and target move across so that the render looks at the middle of
    // what the window shows.
    Pt3D axis = perspective ? target : eye;
    view->WorldToViewPoints(1, &axis);
    const ViewWindow shown = view->CurrentWindow();
    double cx = 0, cy = 0, cz = 0, ax = 0, ay = 0, az = 0;
    view->ViewToWorld((shown.min.x + shown.max.x) / 2.0, (shown.min.y + shown.max.y) / 2.0, 0.0, &cx, &cy,
                      &cz);
    view->ViewToWorld(axis.x, axis.y, 0.0, &ax, &ay, &az);
    eye = Pt3D(eye.x + cx - ax, eye.y + cy - ay, eye.z + cz - az);
    target = Pt3D(target.x + cx - ax, target.y + cy - ay, target.z + cz - az);
    const Pt3D up = view->Data().up;
    auto narrow = [](const Pt3D& p) {
        return DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    if (!world->Reset()) {
        LOGGER_Error("ResetWorld() failed", __FILE__, __LINE__);
    } else {
        world->SetView(narrow(eye), narrow(target), narrow(up));
        world->SetCropInsets(nullptr);
        if (!toFile) {
            world->SetImageType(19);
            world->SetImageFileName(ImagePath().c_str());
        } else {
            RenderToFileChoice choice;
            choice.kind = 0;
            choice.renderMode = world->RenderMode();
            choice.imageType = world->GetImageType();
            choice.width = world->GetImageWidth();
            choice.height = world->GetImageHeight();
            choice.aspect = vh > 0.0 ? vw / vh : 1.0;
            choice.credit = RenderWorld::GetImageCredit();
            choice.copyright = RenderWorld::GetImageCopyright();
            choice.path = world->GetImageFileName();
            if (!renderdialog_Port().RunRenderToFile(&choice) || choice.path.empty())
                return 0;
            if (openResult != nullptr)
                *openResult = choice.openAfterRender;
            world->SetImageFileName(choice.path.c_str());
            world->SetRenderMode(choice.renderMode);
            world->SetImageType(choice.imageType);
            world->SetImageSize(choice.width, choice.height);
            RenderWorld::SetImageCredit(choice.credit.c_str());
            RenderWorld::SetImageCopyright(choice.copyright.c_str());
            if (choice.imageType == 28 || choice.imageType == 29 || choice.imageType == 39 ||
                choice.imageType == 40 || choice.imageType == 41)
                world->Options().autoClip = 1;
            IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni), false);
            if (ini.GetBool("ToFile", "DoCrop", false)) {
                const int32_t insets[4] = {static_cast<int32_t>(ini.GetUINT32("ToFile", "LeftInset", 0)),
                                           static_cast<int32_t>(ini.GetUINT32("ToFile", "RightInset", 0)),
                                           static_cast<int32_t>(ini.GetUINT32("ToFile", "TopInset", 0)),
                                           static_cast<int32_t>(ini.GetUINT32("ToFile", "BottomInset", 0))};
                world->SetCropInsets(insets);
            }
        }
    }
    world->SetOrthoFieldOfView(std::min(vw, vh));
    world->SetPerspFieldOfView(field);
    return 1;
}

int16_t kelRenderApp::WriteRequest(const std::string& path, RenderWorld* world, int32_t code,
                                   const RenderAppArgs& args) {
    if (world == nullptr)
        return 0;
    FILE* file = FIO_Open(kMode, FIO_OP_WRITE, path.c_str());
    if (file == nullptr)
        return 0;
    FIO_WriteInt(file, kMode, code);
    FIO_WriteInt(file, kMode, world->RenderMode());
    FIO_WriteInt(file, kMode, args.third);
    FIO_WriteShort(file, kMode, static_cast<int16_t>(world->GetImageType()));
    FIO_WriteStdString(file, kMode, Cut(world->GetImageFileName(), 255));
    FIO_WriteInt(file, kMode, static_cast<int32_t>(world->GetImageWidth()));
    FIO_WriteInt(file, kMode, static_cast<int32_t>(world->GetImageHeight()));
    FIO_WriteStdString(file, kMode, Cut(RenderWorld::GetImageCredit(), 64));
    FIO_WriteStdString(file, kMode, Cut(RenderWorld::GetImageCopyright(), 64));
    // The panorama's pan and tilt: the world keeps none, so the defaults.
    FIO_WriteShort(file, kMode, 32);
    for (double v : {0.0, 360.0, 0.0})
        FIO_WriteDouble(file, kMode, v);
    FIO_WriteShort(file, kMode, 19);
    for (double v : {-90.0, 90.0, 0.0})
        FIO_WriteDouble(file, kMode, v);
    FIO_WriteShort(file, kMode, world->GetProjection());
    FIO_WriteDouble(file, kMode, world->GetPerspFieldOfView());
    DPt3D eye, target, up;
    world->GetView(&eye, &target, &up);
    WritePoint(file, eye);
    WritePoint(file, target);
    WritePoint(file, up);
    FIO_WriteChar(file, kMode, world->Options().autoClip != 0 ? 1 : 0);
    FIO_WriteChar(file, kMode, 0);
    switch (code) {
        case kMovieFrames:
            WritePath(file, args.eyes);
            WritePath(file, args.targets);
            WritePath(file, args.ups);
            QTMOV_WriteSettings(file, kMode);
            break;
        case kEditMaterial: {
            kelRenderMaterial* material = args.props != nullptr ? args.props->GetMaterial() : nullptr;
            if (material != nullptr)
                material->Write(file, kMode, 10);
            const Color8 colour = args.entity != nullptr ? args.entity->Pen().GetColor() : Color8();
            FIO_WriteChar(file, kMode, colour.red);
            FIO_WriteChar(file, kMode, colour.green);
            FIO_WriteChar(file, kMode, colour.blue);
            FIO_WriteInt(file, kMode, args.entity != nullptr ? args.entity->Type() : 0);
            break;
        }
        case kPreview:
            FIO_WriteInt(file, kMode, args.value);
            FIO_WriteStdString(file, kMode, args.file);
            break;
        case kEditBackground:
        case kEditForeground:
            if (args.shader != nullptr)
                args.shader->WriteShader(file, kMode);
            break;
        default:
            break;
    }
    const bool failed = FIO_Failed(file);
    if (!FIO_Close(file, kMode) || failed) {
        RemoveFile(path);
        return 0;
    }
    return 1;
}

int16_t kelRenderApp::CalFunc(RenderWorld* world, int32_t code, const RenderAppArgs& args) {
    RenderAppHost& host = renderapp_Host();
    if (!host.HasDrawingWindow())
        return 0;
    bool goOn = true;
    bool openResult = false;
    // A world of the hand-off's own for the callers that pass none.
    std::unique_ptr<RenderWorld> own;
    if (world == nullptr) {
        own = std::make_unique<RenderWorld>(RenderWorld::Kind::preview);
        world = own.get();
    }
    if (code == kRenderWindow) {
        world->SetRenderMode(args.value);
        goOn = PrepareView(world, false, nullptr) != 0;
    } else if (code == kRenderFile) {
        goOn = PrepareView(world, true, &openResult) != 0;
        if (!goOn)
            return 1;
    } else if (code == kDrawingView) {
        world->SetImageFileName(ImagePath().c_str());
    }
    const std::string request = RequestPath();
    const std::string replyPath = ReplyPath();
    // Leftovers of a hand-off of this process that ended abnormally.
    for (const std::string& path : {request, replyPath}) {
        std::error_code error;
        if (fs::exists(path, error)) {
            LOGGER_Warning(("File\n" + path + " exists before the render application's call").c_str(),
                           __FILE__, __LINE__);
            RemoveFile(path);
        }
    }
    if (!goOn)
        return 0;
    host.ActivateDrawingWindow();
    if (WritesModel(code) && !host.SaveModelCopy(ModelPath())) {
        Say(kNotWritten, "The request for the render application could not be written.");
        return 0;
    }
    if (WriteRequest(request, world, code, args) == 0) {
        Say(kNotWritten, "The request for the render application could not be written.");
        return 0;
    }
    int16_t status = 1;
    std::string result;
    std::unique_ptr<WatchedProcess> process =
        win_Launcher().StartWatched(CommandLine(), {request, replyPath});
    if (process == nullptr) {
        Say(kNotStarted, "The render application could not be started.");
        status = 0;
    } else {
        IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), false);
        double timeout = settings.GetDFLOAT("Photorender", "RenderApplicationTimeout", kDefaultTimeout);
        if (!(timeout > 0.0))
            timeout = kDefaultTimeout;
        const double deadline = host.Now() + timeout;
        bool answered = false;
        std::error_code error;
        while (true) {
            if (fs::exists(replyPath, error)) {
                answered = true;
                break;
            }
            if (!process->Running()) {
                answered = fs::exists(replyPath, error);
                if (!answered)
                    Say(kEndedWithoutReply, "The render application ended without a reply.");
                break;
            }
            if (host.Now() > deadline) {
                Say(kTimedOut, "The render application did not answer in time and was stopped.");
                break;
            }
            if (host.WaitRound()) {
                Say(kCancelled, "The render application was stopped: the wait was cancelled.");
                break;
            }
        }
        process->Stop();
        if (!answered) {
            status = 0;
        } else {
            // The reply is taken under a name of its own, so that it is read
            // once, whole, whatever the application does next.
            const std::string taken = replyPath + ".taken";
            fs::rename(replyPath, taken, error);
            std::vector<uint8_t> bytes;
            RenderAppReply reply;
            if (error || !ReadSmallFile(taken, kRenderAppMaxReply, &bytes) ||
                renderapp_ParseReply(bytes.data(), bytes.size(), &reply) != RenderAppReplyError::none) {
                Say(kDamagedReply, "The render application's reply is damaged.");
                status = 0;
            } else if (reply.status != 0) {
                Say(kFailed, "The render application reported a failure.");
                status = 0;
            } else {
                result = reply.result;
                status = ApplyResult(world, code, args, result, openResult);
            }
            RemoveFile(taken);
        }
    }
    // The result is deleted only when it is one of ours: a reply naming a
    // file elsewhere deletes nothing.
    if (!result.empty() && !KeepsResult(code) && InsideTempFolder(result))
        RemoveFile(result);
    RemoveTempFiles();
    return status;
}
