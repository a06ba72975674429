// What the rendering kit's tests share: a started kit whose diagnostics are
// counted, scene builders (a box of quads, a plain material, a polyline) and a
// render into a kit image through the image driver.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/render/kit_ops.h"
#include "platform/render/kit_photoreal.h"
#include "platform/render/ren_image.h"

namespace torvex::test {

class KitTest : public ::testing::Test {
  public:
    static std::array<int, 3> Pixel(LiHandle image, int x, int y) {
        uint8_t p[4] = {};
        LiImageGetPixel(image, 24, x, y, p);
        return {p[0], p[1], p[2]};
    }

  protected:
    void SetUp() override {
        diagnostics = 0;
        ASSERT_EQ(LiSystemInitialise(), LI_OK);
        ASSERT_EQ(LiSystemStart(), LI_OK);
        LiCallBackSet(LI_CALLBACK_DIAGNOSTIC, [](int32_t, void*) {
            ++diagnostics;
            return 0;
        });
    }
    void TearDown() override {
        for (LiMaterial m : materials_)
            LiMaterialDestroy(m);
        LiLightListSet(nullptr);
        if (list_ != nullptr)
            LiShaderReferenceDestroy(list_, 1);
        for (LiShader shader : lights_)
            LiShaderDestroy(shader);
        for (LiShader shader : styles_)
            LiShaderDestroy(shader);
        LiCallBackSet(LI_CALLBACK_PROGRESS, nullptr);
        LiCallBackSet(LI_CALLBACK_INTERRUPT, nullptr);
        LiCallBackSet(LI_CALLBACK_DIAGNOSTIC, nullptr);
        LiLightListSet(nullptr);
        LiBackgroundSet(nullptr);
        LiSystemTerminate();
    }

    static KitArgValue Floats(const float* data) {
        KitArgValue v;
        v.Clear();
        v.type = KIT_pSFLOAT;
        v.v.ptr = const_cast<float*>(data);
        return v;
    }

    // A material whose plain colour shader has that colour (0..1).
    LiMaterial Material(float r, float g, float b) {
        LiMaterial m = LiMaterialCreate();
        LiShader colour = LiShaderCreate(0x50001, "plain");
        KitArgValue v;
        v.Clear();
        v.type = KIT_COLOR;
        v.v.f3[0] = r;
        v.v.f3[1] = g;
        v.v.f3[2] = b;
        LiShaderSetArg(colour, "colour", &v);
        LiMaterialSetShader(m, colour);
        LiShaderDestroy(colour);
        materials_.push_back(m);
        return m;
    }

    // The axis-aligned box from lo to hi as a mesh of six quads.
    static LiHandle Box(std::array<float, 3> lo, std::array<float, 3> hi) {
        std::vector<float> p;
        for (int k = 0; k < 8; ++k)
            p.insert(p.end(), {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]});
        const std::vector<int32_t> indices = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                              2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
        const std::vector<int32_t> sizes(6, 4);
        const int32_t kinds[] = {LI_DATA_POSITION};
        const KitArgValue values[] = {Floats(p.data())};
        return LiPrimitiveCreateMesh(6, 8, sizes.data(), indices.data(), 1, kinds, values);
    }

    static LiHandle Line(const std::vector<float>& points, int32_t width) {
        const int32_t kinds[] = {LI_DATA_POSITION};
        const KitArgValue values[] = {Floats(points.data())};
        const LiHandle line =
            LiPrimitiveCreatePolyLine(static_cast<int32_t>(points.size() / 3), 1, kinds, values);
        KitArgValue w;
        w.Clear();
        w.type = KIT_pUINT32;
        w.v.ptr = &width;
        LiPrimitiveSetProperty(line, LI_PROPERTY_LINE, &w);
        return line;
    }

    // Looks down -z from (0, 0, 5) at the origin.
    static int32_t LookDownZ(int32_t projection, float value, int32_t width, int32_t height) {
        const float eye[3] = {0, 0, 5}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
        if (const int32_t s = LiViewSetPinhole(0, eye, target, up, projection, value); s != LI_OK)
            return s;
        return LiViewSetResolution(0, width, height, 1.0f);
    }

    // Makes the image driver current with *image (made 1 x 1 when 0) as its target.
    static void UseImage(LiHandle* image) {
        if (*image == 0)
            *image = LiImageCreate(1, 1);
        const LiHandle driver = LiDriverFindFromName("lidrvimg");
        KitArgValue target;
        target.Clear();
        target.type = KIT_UINT32;
        target.v.u32 = *image;
        LiDriverSetControl(driver, LI_CONTROL_IMAGE, &target);
        LiDriverSet(driver);
    }

    // Renders the primitives into *image through the image driver (no style:
    // the preview); the status of the render.
    static int32_t RenderInto(const std::vector<LiHandle>& primitives, LiHandle* image,
                              LiShader style = nullptr) {
        const LiHandle list =
            LiPrimitiveListCreate(static_cast<uint32_t>(primitives.size()), primitives.data());
        LiPrimitiveListSet(list);
        UseImage(image);
        const int32_t status = style == nullptr ? LiExecute(LI_EXECUTE_PREVIEW) : LiRenderStyleExecute(style);
        LiPrimitiveReferenceDestroy(list, 0);
        return status;
    }

    // Shader arguments of each record type; the status of the set.
    static int32_t SetFloat(LiShader shader, const char* name, float value) {
        KitArgValue v;
        v.Clear();
        v.type = KIT_SFLOAT;
        v.v.f = value;
        return LiShaderSetArg(shader, name, &v);
    }
    static int32_t SetTriple(LiShader shader, const char* name, int32_t type, std::array<float, 3> value) {
        KitArgValue v;
        v.Clear();
        v.type = type;
        for (int k = 0; k < 3; ++k)
            v.v.f3[k] = value[k];
        return LiShaderSetArg(shader, name, &v);
    }
    static int32_t SetWhole(LiShader shader, const char* name, int32_t type, int32_t value) {
        KitArgValue v;
        v.Clear();
        v.type = type;
        v.v.i32 = value;
        return LiShaderSetArg(shader, name, &v);
    }
    static int32_t SetText(LiShader shader, const char* name, const char* text) {
        KitArgValue v;
        v.Clear();
        v.type = KIT_STRING;
        v.v.str = text;
        return LiShaderSetArg(shader, name, &v);
    }
    static int32_t SetHandle(LiShader shader, const char* name, uint32_t handle) {
        KitArgValue v;
        v.Clear();
        v.type = KIT_POINTER;
        v.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
        return LiShaderSetArg(shader, name, &v);
    }
    static int32_t SetSub(LiShader shader, const char* name, LiShader sub) {
        KitArgValue v;
        v.Clear();
        v.type = KIT_SHADER;
        v.v.shader = sub;
        return LiShaderSetArg(shader, name, &v);
    }

    // A quad from four corners (anticlockwise seen from its front), with
    // texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
    static LiHandle Quad(std::array<std::array<float, 3>, 4> corners) {
        std::vector<float> p;
        for (const auto& c : corners)
            p.insert(p.end(), c.begin(), c.end());
        const float st[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        const int32_t kinds[] = {LI_DATA_POSITION, LI_DATA_TEXTURE};
        const KitArgValue values[] = {Floats(p.data()), Floats(st)};
        return LiPrimitiveCreatePolygon(4, 2, kinds, values);
    }
    // The square z = height from -half to +half in x and y, facing +z.
    static LiHandle Floor(float half, float height = 0.0f) {
        return Quad(
            {{{-half, -half, height}, {half, -half, height}, {half, half, height}, {-half, half, height}}});
    }

    // A light of the kind; lights made here are put in the light list by
    // UseLights and given back at tear-down.
    LiShader MakeLight(const char* kind) {
        LiShader light = LiShaderCreate(0x50008, kind);
        lights_.push_back(light);
        return light;
    }
    void UseLights(const std::vector<LiShader>& lights) {
        if (list_ != nullptr)
            LiShaderReferenceDestroy(list_, 1);
        list_ = nullptr;
        for (LiShader light : lights) {
            LiShaderReference one = LiShaderReferenceCreate(light);
            if (list_ == nullptr)
                list_ = one;
            else
                LiShaderReferenceAppend(list_, one);
        }
        LiLightListSet(list_);
    }
    LiShader Ambient(float intensity) {
        LiShader light = MakeLight("ambient");
        SetFloat(light, "intensity", intensity);
        return light;
    }
    // A material made of the shaders (each given back after binding).
    LiMaterial MaterialOf(const std::vector<LiShader>& shaders) {
        LiMaterial m = LiMaterialCreate();
        for (LiShader shader : shaders) {
            LiMaterialSetShader(m, shader);
            LiShaderDestroy(shader);
        }
        materials_.push_back(m);
        return m;
    }
    // A style of the kind with its ray-tracing arguments as given.
    LiShader Style(const char* kind) {
        LiShader style = LiInterfaceCreate(kind);
        styles_.push_back(style);
        return style;
    }
    static void PlainBackground(float r, float g, float b) {
        LiShader background = LiShaderCreate(0x50007, "plain");
        SetTriple(background, "colour", KIT_COLOR, {r, g, b});
        LiBackgroundSet(background);
        LiShaderDestroy(background);
    }

    static inline int diagnostics = 0;

  private:
    std::vector<LiMaterial> materials_;
    std::vector<LiShader> lights_, styles_;
    LiShaderReference list_ = nullptr;
};

}  // namespace torvex::test
