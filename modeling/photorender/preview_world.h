// PreviewWorld: the scene a library item's preview is built in and rendered
// from (render_item.h, RenderPreview).
//
// The item's scene builders know only this interface, so that they can sit
// beside the item while the render world and the kit's render live in the
// layers above; the preview port makes one fresh world per preview. The
// operations carry the render world's own names and answers: true when the
// world took the value, false when it refused it and kept what it had.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

class EnvironmentMapRecord;
class IniFile;
class kelRenderMaterial;
class kelShader;

// The flags every builder gives its primitives.
struct RenderPrimitiveFlags {
    int16_t castShadows = 1;
    int16_t receiveShadows = 1;
    int16_t twoSided = 1;
    int16_t backdrop = 0;
};

class PreviewWorld {
  public:
    virtual ~PreviewWorld() = default;

    // ---- Camera ----
    virtual bool SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up) = 0;
    // 1 perspective, 2 parallel.
    virtual bool SetProjection(int16_t kind) = 0;
    // Values above 0 only: the width seen in parallel projection, the angle
    // in degrees in perspective.
    virtual bool SetOrthoFieldOfView(double size) = 0;
    virtual bool SetPerspFieldOfView(double angle) = 0;

    // ---- Primitives (the material may be null: the kit's default) ----
    virtual bool AddBox(const Pt3D& corner, double sizeX, double sizeY, double sizeZ,
                        kelRenderMaterial* material, const RenderPrimitiveFlags& flags) = 0;
    virtual bool AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                           const RenderPrimitiveFlags& flags) = 0;
    virtual bool AddCone(const Pt3D& first, double firstRadius, const Pt3D& second, double secondRadius,
                         kelRenderMaterial* material, const RenderPrimitiveFlags& flags) = 0;
    virtual bool AddCylinder(const Pt3D& first, const Pt3D& second, double radius,
                             kelRenderMaterial* material, const RenderPrimitiveFlags& flags) = 0;

    // ---- Lights and backdrops ----
    virtual bool AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location,
                                 const Pt3D& to) = 0;
    virtual bool AddAmbientLight(double intensity, const Pt3D& colour) = 0;
    // The lights named by the list section's entries; the number added.
    virtual int LoadLights(IniFile& ini, const char* listSection, bool resetFirst) = 0;
    virtual bool SetForeground(const kelShader& foreground) = 0;
    virtual bool SetBackground(const kelShader& background) = 0;
    // A new, empty environment-map record that the world keeps until it goes.
    virtual EnvironmentMapRecord* NewEnvironmentRecord() = 0;
    // Reads the record from the "EnvironmentMap" section of ini.
    virtual bool ReadEnvironmentIni(IniFile& ini, EnvironmentMapRecord* record) = 0;
    // The environment of the record around the scene, seen through the
    // background when rays leave it.
    virtual bool SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary) = 0;

    // ---- Output ----
    virtual bool SetImageFileName(const char* name) = 0;
    virtual bool SetImageType(uint16_t type) = 0;
    virtual void SetImageSize(uint32_t width, uint32_t height) = 0;
    // 1 shaded, 5 ray traced.
    virtual void SetRenderMode(int32_t mode) = 0;
    // The ray-tracing settings of the render.
    virtual void SetRenderSettings(uint32_t maxReflections, double sampleCutoff, bool transparentShadows,
                                   bool autoClip) = 0;
    // Renders the scene into the image file; 1 on success, 0 on failure.
    virtual int16_t Render() = 0;
};
