// The preview world of the program: a library item's preview scene built in
// a fresh render world (a preview world, which starts the kit when no other
// world runs and stops it when it was the last) and rendered by the kit into
// the item's picture file, and the preview port that makes one per preview.
//
// The render writes a file beside the target and renames it over the target
// only once the kit has written it whole, so a failed preview leaves the old
// picture. While it renders, the model's wireframe overlay is switched off
// and put back afterwards; a model without the record gets none.
//
// Main thread only.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "modeling/photorender/preview_world.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"

class kelShaderBackground;

class RenderPreviewWorld : public PreviewWorld {
  public:
    RenderPreviewWorld();
    ~RenderPreviewWorld() override;

    RenderWorld& World() { return world_; }

    bool SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up) override;
    bool SetProjection(int16_t kind) override;
    bool SetOrthoFieldOfView(double size) override;
    bool SetPerspFieldOfView(double angle) override;
    bool AddBox(const Pt3D& corner, double sizeX, double sizeY, double sizeZ, kelRenderMaterial* material,
                const RenderPrimitiveFlags& flags) override;
    bool AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                   const RenderPrimitiveFlags& flags) override;
    bool AddCone(const Pt3D& first, double firstRadius, const Pt3D& second, double secondRadius,
                 kelRenderMaterial* material, const RenderPrimitiveFlags& flags) override;
    bool AddCylinder(const Pt3D& first, const Pt3D& second, double radius, kelRenderMaterial* material,
                     const RenderPrimitiveFlags& flags) override;
    bool AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to) override;
    bool AddAmbientLight(double intensity, const Pt3D& colour) override;
    int LoadLights(IniFile& ini, const char* listSection, bool resetFirst) override;
    bool SetForeground(const kelShader& foreground) override;
    bool SetBackground(const kelShader& background) override;
    EnvironmentMapRecord* NewEnvironmentRecord() override;
    bool ReadEnvironmentIni(IniFile& ini, EnvironmentMapRecord* record) override;
    bool SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary) override;
    bool SetImageFileName(const char* name) override;
    bool SetImageType(uint16_t type) override;
    void SetImageSize(uint32_t width, uint32_t height) override;
    void SetRenderMode(int32_t mode) override;
    void SetRenderSettings(uint32_t maxReflections, double sampleCutoff, bool transparentShadows,
                           bool autoClip) override;
    int16_t Render() override;

  private:
    // The material with its transparency in the kit's meaning, as a render of
    // the model gives it; each material is turned once, however many
    // primitives wear it.
    kelRenderMaterial* ForKit(kelRenderMaterial* material);

    RenderWorld world_;
    std::set<const kelRenderMaterial*> forKit_;
    std::vector<std::unique_ptr<EnvironmentMapRecord>> records_;
};

// The preview port of the program: a RenderPreviewWorld for each preview.
class RenderPreviewPort : public PreviewRenderPort {
  public:
    std::unique_ptr<PreviewWorld> NewPreviewWorld() override;
};
