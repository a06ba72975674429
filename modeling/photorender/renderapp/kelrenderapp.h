// The hand-off to an outside render application.
//
// When the settings name a render application (section "Photorender",
// "RenderApplication" of the dialog settings: a command line, empty by
// default, which leaves the mode off) the renders, movie frames, drawing-view
// pictures, shader lists, material and backdrop edits and library previews
// are handed to it instead of the rendering kit: the request is written to a
// file of the temporary folder (big-endian fields, see WriteRequest), the
// model copy beside it when the job needs the model, the application is
// started as a child process the program watches, with the request and reply
// paths as its last two arguments, and its reply file is read once it has
// been renamed into place.
//
// The wait keeps the program alive: window messages are dispatched, Esc
// cancels, the application's end without a reply and a time-out ("RenderApplicationTimeout",
// seconds, 600 by default) stop it with a message. The temporary files carry the process id,
// so two copies of the program never share them, and a result file the reply
// names is deleted only when it lies inside the temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class RenderWorld;
class kelMaterialSpec;
class kelRenderProps;
class kelShader;

// The arguments of a request (b, c and d of the request table).
struct RenderAppArgs {
    int32_t value = 0;  // b: the render mode (0), the dialog kind (1), the folder id (9)
    int32_t third = 0;  // c: the crop flag (0), the drawing view's value (3, 4)
    const std::vector<Pt3D>* eyes = nullptr;  // 2: the camera's paths
    const std::vector<Pt3D>* targets = nullptr;
    const std::vector<Pt3D>* ups = nullptr;
    kelShader* shader = nullptr;  // 10, 11: the backdrop shader
    EntData* entity = nullptr;    // 7: the entity and its render properties
    kelRenderProps* props = nullptr;
    std::string file;  // 9: the library item's file name
};

// What a reply file says.
struct RenderAppReply {
    int32_t status = -1;  // 0 success
    std::string result;   // the result file (status 0 only)
};
enum class RenderAppReplyError { none, truncated, oversized };
// The largest reply taken: a status and one path.
inline constexpr std::size_t kRenderAppMaxReply = 4096 + 6;
// Parses the bytes of a reply: an int status and, for status 0, a counted
// string (a short n, then n bytes and a zero; the short 0 alone for an empty
// path). A reply that ends early is truncated; one longer than its fields,
// or longer than kRenderAppMaxReply, is oversized. Outside input: fuzzed.
RenderAppReplyError renderapp_ParseReply(const uint8_t* bytes, std::size_t size, RenderAppReply* reply);

// What the hand-off asks of the program while it waits and around it.
class RenderAppHost {
  public:
    virtual ~RenderAppHost() = default;
    virtual bool HasDrawingWindow() { return false; }
    virtual void ActivateDrawingWindow() {}
    // Saves a copy of the current document, with facets, to path; the
    // document's own name and state stay.
    virtual bool SaveModelCopy(const std::string& /*path*/) { return false; }
    // A message to the user (the hand-off's failures).
    virtual void Tell(const std::string& /*text*/) {}
    // One round of the wait: pending window messages dispatched, about 50 ms
    // passed; true when Esc was pressed meanwhile.
    virtual bool WaitRound();
    // Seconds since some fixed time.
    virtual double Now();
    // Opens a file with its associated application.
    virtual void OpenDocument(const std::string& /*path*/) {}
    // A material the application made, added to the Render Library window's
    // materials; false when it was not added.
    virtual bool AddLibraryMaterial(const kelMaterialSpec& /*spec*/) { return false; }
};
RenderAppHost& renderapp_Host();
void renderapp_SetHost(RenderAppHost* host);

class kelRenderApp {
  public:
    static constexpr int32_t kRenderWindow = 0;
    static constexpr int32_t kRenderFile = 1;
    static constexpr int32_t kMovieFrames = 2;
    static constexpr int32_t kDrawingView = 3;
    static constexpr int32_t kDrawingViewToFile = 4;
    static constexpr int32_t kShaderList = 5;
    static constexpr int32_t kEditMaterial = 7;
    static constexpr int32_t kNewMaterial = 8;
    static constexpr int32_t kPreview = 9;
    static constexpr int32_t kEditBackground = 10;
    static constexpr int32_t kEditForeground = 11;

    // True when a render application is configured.
    static bool IsActive();
    // The configured command line (empty: none).
    static std::string CommandLine();

    // The hand-off of one request: 1 success, 0 failure (no drawing window,
    // no application, a failed write, a failed or missing reply, Esc, the
    // time-out). A cancelled Render to File dialog answers 1.
    static int16_t CalFunc(RenderWorld* world, int32_t code, const RenderAppArgs& args);
    static int16_t CalFunc(RenderWorld* world, int32_t code, int32_t b, int32_t c);
    static int16_t CalFunc(RenderWorld* world, int32_t code, kelShader* shader, int32_t c);

    // The camera and output of the current view for codes 0 and 1 (the
    // Render to File dialog with toFile); 0 to stop.
    static int16_t PrepareView(RenderWorld* world, bool toFile, bool* openResult);
    // Writes the request; 1 when written completely, 0 otherwise (nothing
    // is left at path then).
    static int16_t WriteRequest(const std::string& path, RenderWorld* world, int32_t code,
                                const RenderAppArgs& args);
    // Deletes this process's request and reply files.
    static void RemoveTempFiles();

    // This process's temporary files.
    static std::string RequestPath();
    static std::string ReplyPath();
    static std::string ModelPath();
    static std::string ImagePath();
};
