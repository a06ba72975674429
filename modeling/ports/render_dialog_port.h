// The render dialogs the render pipeline asks: Render to File (the file
// render's mode, image type, size, texts and the target file) and the save
// of the last window render, and the render material dialog on a material or
// on one of the model's backdrop shaders. The render dialogs answer it in the
// program; the stand-in answers Cancel, so a file render without them renders
// nothing and an edit changes nothing.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class kelRenderMaterial;
class kelShader;

// What the Render to File dialog shows and gives back.
struct RenderToFileChoice {
    int32_t kind = 0;         // 0 the render menu's item; 28 and 29 the movie items
    int32_t renderMode = 3;   // a mode of the render-mode list
    uint16_t imageType = 19;  // the output image type
    uint32_t width = 640;
    uint32_t height = 480;
    double aspect = 1.0;  // the view's width over its height
    std::string credit;
    std::string copyright;
    std::string path;  // the file chosen in the save dialog
    bool openAfterRender = false;
    // The movie kinds (39, 40, 41 and 65): the frame count, the perspective
    // field in degrees and the sun's switch; kind 65 also shows and gives back
    // the camera's eye and target.
    int32_t frames = 30;
    double fieldOfView = 45.0;
    bool sunOn = false;
    double eye[3] = {0.0, 0.0, 0.0};
    double target[3] = {0.0, 0.0, 0.0};
    // The panoramas (28 and 29): the object movie option and the pan and
    // tilt steps and angles in degrees.
    int16_t objectMovie = 0;
    uint16_t panCount = 32;
    double panStart = 0.0, panEnd = 360.0, panInitial = 0.0;
    uint16_t tiltCount = 19;
    double tiltStart = -90.0, tiltEnd = 90.0, tiltInitial = 0.0;
};

class RenderDialogPort {
  public:
    virtual ~RenderDialogPort() = default;
    // The Render to File dialog, then the save-file dialog; false on Cancel
    // in either.
    virtual bool RunRenderToFile(RenderToFileChoice* /*choice*/) { return false; }
    // The save-file dialog for the last window render; false on Cancel.
    virtual bool RunSaveLastImage(std::string* /*path*/) { return false; }
    // The material face of the render material dialog on a material; the
    // entity is the one the material belongs to as a whole (null for a face
    // material). 1 after OK, 0 on Cancel.
    virtual int16_t RunMaterialFace(kelRenderMaterial* /*material*/, EntData* /*entity*/, uint32_t /*help*/,
                                    uint32_t /*flags*/) {
        return 0;
    }
    // The shader face of the dialog on one shader (the model's background or
    // foreground). 1 after OK, 0 on Cancel.
    virtual int16_t RunShaderFace(kelShader* /*shader*/, uint32_t /*help*/, uint32_t /*flags*/) { return 0; }
};

RenderDialogPort& renderdialog_Port();
void renderdialog_SetPort(RenderDialogPort* port);
