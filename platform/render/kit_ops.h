// The rendering kit's scene, render and output calls: the system and its
// controls and callbacks, primitives and their lists, the view, the render
// itself, images, output drivers and kit files.
//
// Handles are 32-bit ids into the kit's tables; 0 is none or failure. An id is
// never given out twice, so a destroyed handle is refused, never followed.
// Creators answer a handle or 0; every other call answers a status: 0 on
// success, LI_INTERRUPTED when the interrupt callback stopped a render, else
// an error number or-ed with LI_SEVERITY_ERROR (and LI_NO_RENDERER when a
// render entry found the system not started). Each error is also reported to
// the diagnostics callback with a text.
//
// Colours are 0..1 everywhere, line colours included.
//
// Threads: callers use the kit from one thread. A render runs its tiles on
// worker threads, but the progress and interrupt callbacks always run on the
// calling thread, between batches of tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/kit_args.h"
#include "platform/render/kit_shaders.h"

class RenImage;

using LiHandle = uint32_t;

// ---- Statuses ----
inline constexpr int32_t LI_INTERRUPTED = 64;
inline constexpr int32_t LI_SEVERITY_ERROR = 0x40000000;
inline constexpr int32_t LI_NO_RENDERER = 0x00100000;  // the render entry found no running system
inline constexpr int32_t LI_ERR_RANGE = 8;             // a size, count or index out of range
inline constexpr int32_t LI_ERR_FILE = 9;              // a file that cannot be opened, read or written
inline constexpr int32_t LI_ERR_NOT_AVAILABLE = 10;    // a driver this kit does not offer
inline constexpr int32_t LI_ERR_STATE = 11;            // a call out of order (no view, no driver)

// ---- System ----
int32_t LiSystemInitialise();
int32_t LiSystemStart();
// Stops the system: every primitive, list, image, driver state and open kit
// file is let go; controls and callbacks are kept.
int32_t LiSystemTerminate();
// Accepts any module entry and does nothing with it.
int32_t LiInstallModule(const void* entry);

// ---- Controls ----
inline constexpr int32_t LI_CONTROL_JOURNAL_FILE = 0x10005;  // POINTER: a kit file handle
inline constexpr int32_t LI_CONTROL_JOURNAL_ON = 0x10006;    // BITFIELD
inline constexpr int32_t LI_CONTROL_IMAGE_PATHS = 0x50017;   // STRING: ';'-joined folders
inline constexpr int32_t LI_CONTROL_IMAGE_PATHS2 = 0x50018;  // STRING
inline constexpr int32_t LI_CONTROL_TRANSPARENT_SHADOWS = 0x50007;
inline constexpr int32_t LI_CONTROL_CREDIT = 0x500009;     // STRING: image metadata
inline constexpr int32_t LI_CONTROL_COPYRIGHT = 0x50000A;  // STRING: image metadata
inline constexpr int32_t LI_CONTROL_REFLECTION_LIMIT = 0xC0013;
inline constexpr int32_t LI_CONTROL_SAMPLE_CUTOFF = 0x890002;
inline constexpr int32_t LI_CONTROL_WIDTH = 0x1A0009;
inline constexpr int32_t LI_CONTROL_HEIGHT = 0x1A000A;
inline constexpr int32_t LI_CONTROL_FILE = 0x1A000D;   // POINTER: the file driver's kit file
inline constexpr int32_t LI_CONTROL_IMAGE = 0x1A000E;  // POINTER: the image driver's image
inline constexpr int32_t LI_CONTROL_ORIGIN_X = 0x1A000F;
inline constexpr int32_t LI_CONTROL_ORIGIN_Y = 0x1A0010;
inline constexpr int32_t LI_CONTROL_WINDOW = 0x1A0012;        // POINTER: the window driver's window
inline constexpr int32_t LI_CONTROL_JPEG_QUALITY = 0x4F0001;  // UINT32, 1..100

// Stores the value under the code (a STRING is copied); the kit acts on the
// codes above and keeps every other one for LiControlGet. With the journal
// file set and the journal on, every render entry writes a line naming
// itself and its status to the journal.
int32_t LiControlSet(int32_t code, const KitArgValue* value);
// The stored value; LI_ERR_NO_ANSWER for a code never set.
int32_t LiControlGet(int32_t code, KitArgValue* value);

// ---- Callbacks ----
inline constexpr int32_t LI_CALLBACK_DIAGNOSTIC = 0x10000;  // code = status, value = const char* text
inline constexpr int32_t LI_CALLBACK_PROGRESS = 0x1000C;    // code = packed event, value = double* percent
inline constexpr int32_t LI_CALLBACK_INTERRUPT = 0x1A001A;  // polled; answering 64 stops the render
using LiCallback = int32_t (*)(int32_t code, void* value);
int32_t LiCallBackSet(int32_t which, LiCallback callback);
int32_t LiCallBackGet(int32_t which, LiCallback* callback);

// Progress event codes: module << 16 | process << 8 | kind | LI_PROGRESS_MAIN.
inline constexpr int32_t LI_MODULE_RENDER = 0x88;
inline constexpr int32_t LI_PROCESS_TRACE = 1;
inline constexpr int32_t LI_PROCESS_LINES = 2;
inline constexpr int32_t LI_PROGRESS_START = 1;
inline constexpr int32_t LI_PROGRESS_VALUE = 2;
inline constexpr int32_t LI_PROGRESS_END = 3;
inline constexpr int32_t LI_PROGRESS_MAIN = 0x80;  // the event belongs to the main pass of the render
constexpr int32_t li_ProgressCode(int32_t module, int32_t process, int32_t kind, bool main) {
    return (module << 16) | (process << 8) | kind | (main ? LI_PROGRESS_MAIN : 0);
}
// The names of the module and of the process of a progress code.
const char* LiModuleString(int32_t code);
const char* LiProgressGetProcessString(int32_t code);

// ---- Kit files ----
inline constexpr int32_t LI_FILE_READ = 1;
inline constexpr int32_t LI_FILE_WRITE = 2;
LiHandle LiFileOpen(const char* name, int32_t mode);
int32_t LiFileClose(LiHandle file);
// Writes the text to a kit file opened for writing and flushes it (the
// program's marker lines in the kit journal).
int32_t LiFileWriteText(LiHandle file, const char* text);

// ---- Primitives ----
inline constexpr int32_t LI_DATA_POSITION = 0x401;  // pSFLOAT: x, y, z a vertex
inline constexpr int32_t LI_DATA_TEXTURE = 0x403;   // pSFLOAT: s, t a vertex
inline constexpr int32_t LI_DATA_NORMAL = 0x406;    // pSFLOAT: x, y, z a vertex
inline constexpr int32_t LI_PROPERTY_LINE = 299;    // pUINT32: polyline width in pixels; else a light tag

// A mesh of faceCount faces of 3 or 4 vertices (faceSizes), their vertex
// indices one after another, over vertexCount vertices whose data arrays are
// given by kind (positions required). The arrays are copied.
LiHandle LiPrimitiveCreateMesh(int32_t faceCount, int32_t vertexCount, const int32_t* faceSizes,
                               const int32_t* indices, int32_t dataCount, const int32_t* dataKinds,
                               const KitArgValue* values);
// One convex planar face of vertexCount vertices.
LiHandle LiPrimitiveCreatePolygon(int32_t vertexCount, int32_t dataCount, const int32_t* dataKinds,
                                  const KitArgValue* values);
// An open line through pointCount points, drawn over the traced picture.
LiHandle LiPrimitiveCreatePolyLine(int32_t pointCount, int32_t dataCount, const int32_t* dataKinds,
                                   const KitArgValue* values);
LiHandle LiPrimitiveCreateSphere(const float centre[3], float radius);
// The side of a cone between two circles (no ends); either radius may be 0.
LiHandle LiPrimitiveCreateCone(const float first[3], const float second[3], float firstRadius,
                               float secondRadius);
LiHandle LiPrimitiveCreateCylinder(const float first[3], const float second[3], float radius);
// A ring between innerRadius and outerRadius in the plane through centre.
LiHandle LiPrimitiveCreateDisk(const float centre[3], const float normal[3], float innerRadius,
                               float outerRadius);
LiHandle LiPrimitiveCopy(LiHandle primitive);
// Gives back the caller's reference; a primitive in use by a render goes when
// the render ends.
int32_t LiPrimitiveDestroy(LiHandle primitive);
// The material is copied into the primitive (null: the default white).
int32_t LiPrimitiveSetMaterial(LiHandle primitive, LiMaterial material);
int32_t LiPrimitiveSetTextureSpace(LiHandle primitive, LiShader textureSpace);
inline constexpr int32_t LI_SIDED_ONE = 1;
inline constexpr int32_t LI_SIDED_TWO = 2;
int32_t LiPrimitiveSetSidedness(LiHandle primitive, int32_t sides);
int32_t LiPrimitiveSetShadowCast(LiHandle primitive, int32_t on);
int32_t LiPrimitiveGetShadowCast(LiHandle primitive, int32_t* on);
int32_t LiPrimitiveSetShadowReceive(LiHandle primitive, int32_t on);
int32_t LiPrimitiveSetBackDrop(LiHandle primitive, int32_t on);
int32_t LiPrimitiveGetBackDrop(LiHandle primitive, int32_t* on);
int32_t LiPrimitiveSetProperty(LiHandle primitive, int32_t property, const KitArgValue* value);
// The number of primitives still held (by callers or a running render).
int64_t LiPrimitiveLiveCount();

// Lists: a list holds a reference of each primitive it names.
LiHandle LiPrimitiveListCreate(uint32_t count, const LiHandle* primitives);
// Moves the primitives of reference onto the end of list; reference is gone after.
int32_t LiPrimitiveReferenceAppend(LiHandle list, LiHandle reference);
// Destroys the list; with whole set its primitives are destroyed as well.
int32_t LiPrimitiveReferenceDestroy(LiHandle list, int32_t whole);
// The list a render draws (0 for none); the caller keeps the list.
int32_t LiPrimitiveListSet(LiHandle list);
// The light list a render uses: a reference list of ambient and distant
// light shaders, read when a render starts (one destroyed since counts as
// none); null, or none, gives a light from the eye.
int32_t LiLightListSet(LiShaderReference lights);
// A "plain" or "graduated" background shader, copied; null for black.
int32_t LiBackgroundSet(LiShader background);

// ---- View ----
inline constexpr int32_t LI_PROJECTION_ORTHOGRAPHIC = 1;  // value: the field's width in model units
inline constexpr int32_t LI_PROJECTION_PERSPECTIVE = 2;   // value: the horizontal field in degrees
int32_t LiViewSetPinhole(LiHandle view, const float eye[3], const float target[3], const float up[3],
                         int32_t projection, float value);
int32_t LiViewSetResolution(LiHandle view, int32_t width, int32_t height, float aspect);
int32_t LiViewAutoClipping(LiHandle view);
int32_t LiViewSetClipping(LiHandle view, float nearDistance, float farDistance);
// Renders only the inclusive pixel rectangle; all -1 for the whole image.
int32_t LiViewSetSubImage(LiHandle view, int32_t left, int32_t right, int32_t top, int32_t bottom);

// ---- Render ----
inline constexpr int32_t LI_EXECUTE_PREVIEW = 0x880001;  // primary rays and direct light
int32_t LiExecute(int32_t what);
// A render style, a shader of the interface class: "simple shaded" (N.L,
// smooth unless its "faceted" is set), "photorealistic" (Lambert and Phong,
// hard shadows unless its "shadows" is cleared) or "vector" (the current
// list's polylines drawn over the current driver's picture in its "line
// colour", 0..1 like every kit colour, hidden by the surfaces of the last
// render). Set its arguments with LiShaderSetArg and give it back with
// LiShaderDestroy.
LiShader LiInterfaceCreate(const char* style);
// Renders with the style's arguments as they are when the call is made.
int32_t LiRenderStyleExecute(LiShader style);

// ---- Images ----
LiHandle LiImageCreate(int32_t width, int32_t height);
int32_t LiImageAllocateData(LiHandle image);
int32_t LiImageDeallocateData(LiHandle image);
int32_t LiImageDestroy(LiHandle image);
// Copies source into *target, making *target when it is 0.
int32_t LiImageDup(LiHandle source, LiHandle* target);
// Reads an image file (BMP, TGA, TIFF, JPEG, LWI, judged by content) into a
// new image; 0, nothing made, for a missing or damaged file. A bare file name
// that is not found as it stands is looked for in the image search paths.
LiHandle LiImageRead(const char* path);
// The file a bare image name stands for: the name itself when it exists,
// else the first folder of the image search paths holding it; "" when none
// does or the name is not a bare file name (no folders, no "..").
std::string LiImageFind(const char* name);
// The same from bytes in memory.
LiHandle LiImageReadBytes(const uint8_t* bytes, size_t size);
// The image's pixels, null for a bad handle or unallocated data.
const RenImage* LiImagePixels(LiHandle image);
// Pixel (x, y) seen as 8 bits (red), 24 bits (RGB) or 32 bits (RGB and a 0
// byte); false outside the image.
bool LiImageGetPixel(LiHandle image, int32_t bits, int32_t x, int32_t y, uint8_t out[4]);
bool LiImageSetPixel(LiHandle image, int32_t bits, int32_t x, int32_t y, const uint8_t in[4]);

// ---- Output drivers ----
// "lidrvimg", "lidrvwin", "lidrvbmp", "lidrvtga", "lidrvtif", "lidrvjpg",
// "lidrvlwi", "lidrvps", "lidrvqtvr"; 0 for any other name.
LiHandle LiDriverFindFromName(const char* name);
int32_t LiDriverSet(LiHandle driver);
int32_t LiDriverReset(LiHandle driver);
int32_t LiDriverSetControl(LiHandle driver, int32_t code, const KitArgValue* value);
// Hands the image to the driver: written to its file, copied to its image or
// shown in its window.
int32_t LiDriverCopyImage(LiHandle image);
// The width of the lines of the "vector" style in pixels (0: each polyline's
// own); driver 0 or any driver, the setting is the kit's.
int32_t LiDriverLineThickness(LiHandle driver, int32_t pixels);
// A new image holding the last picture the window driver presented; 0 in
// *image and an error when it has shown none.
int32_t LiDriverCopyLast(LiHandle driver, LiHandle* image);
// Re-presents the last picture of the current window driver (driver 0: the current one).
int32_t LiDriverRefresh(LiHandle driver);

// The window layer's present: shows pixels at an origin in a window.
using LiWindowPresent = bool (*)(void* window, const RenImage& pixels, int32_t x, int32_t y);
void li_SetWindowPresent(LiWindowPresent present);
// The PostScript page writer: writes pixels as an EPS file; false on failure.
using LiPostScriptWriter = bool (*)(const std::string& path, const RenImage& pixels, std::string* message);
void li_SetPostScriptWriter(LiPostScriptWriter writer);
// Whether a PostScript page writer is installed (the "lidrvps" driver writes
// nothing without one).
bool li_PostScriptAvailable();
