// What the rendering kit's benchmarks share: a wavy height field of a given
// number of quads a side (two triangles each) with its normals, and the kit
// started with that mesh as the current list, a camera and a 640 x 480 image
// as the target over a blue background; the same triangles as a bare Embree
// scene for the reference side.
#pragma once

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/render/kit_ops.h"
#include "platform/render/ren_image.h"

namespace bench {

constexpr int kWidth = 640, kHeight = 480;

inline int Workers() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

// z = 0.1 sin 6x cos 6y over [-1, 1]^2.
struct HeightField {
    std::vector<float> positions, normals;
    std::vector<int32_t> indices;
    int32_t triangles = 0;

    explicit HeightField(int grid) {
        for (int j = 0; j <= grid; ++j)
            for (int i = 0; i <= grid; ++i) {
                const float x = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(grid);
                const float y = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(grid);
                const float z = 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y);
                positions.insert(positions.end(), {x, y, z});
                const float nx = -0.6f * std::cos(6.0f * x) * std::cos(6.0f * y);
                const float ny = 0.6f * std::sin(6.0f * x) * std::sin(6.0f * y);
                const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
                normals.insert(normals.end(), {nx / length, ny / length, 1.0f / length});
            }
        for (int j = 0; j < grid; ++j)
            for (int i = 0; i < grid; ++i) {
                const int32_t a = j * (grid + 1) + i, b = a + 1, c = a + grid + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
        triangles = static_cast<int32_t>(indices.size() / 3);
    }
};

// The kit with the mesh as the current list and an image as the target.
struct KitScene {
    LiHandle mesh = 0, list = 0, image = 0;
    KitScene(const HeightField& m, const float eye[3], const float target[3], const float up[3],
             float field) {
        LiSystemInitialise();
        LiSystemStart();
        const std::vector<int32_t> sizes(static_cast<size_t>(m.triangles), 3);
        const int32_t kinds[] = {LI_DATA_POSITION, LI_DATA_NORMAL};
        KitArgValue values[2];
        for (KitArgValue& v : values) {
            v.Clear();
            v.type = KIT_pSFLOAT;
        }
        values[0].v.ptr = const_cast<float*>(m.positions.data());
        values[1].v.ptr = const_cast<float*>(m.normals.data());
        mesh = LiPrimitiveCreateMesh(m.triangles, static_cast<int32_t>(m.positions.size() / 3), sizes.data(),
                                     m.indices.data(), 2, kinds, values);
        list = LiPrimitiveListCreate(1, &mesh);
        LiPrimitiveListSet(list);
        LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_PERSPECTIVE, field);
        LiViewSetResolution(0, kWidth, kHeight, 1.0f);
        image = LiImageCreate(kWidth, kHeight);
        LiImageAllocateData(image);
        const LiHandle driver = LiDriverFindFromName("lidrvimg");
        KitArgValue targetImage;
        targetImage.Clear();
        targetImage.type = KIT_UINT32;
        targetImage.v.u32 = image;
        LiDriverSetControl(driver, LI_CONTROL_IMAGE, &targetImage);
        LiDriverSet(driver);
        // A blue background: no shade of the white mesh is blue.
        LiShader blue = LiShaderCreate(0x50007, "plain");
        KitArgValue colour;
        colour.Clear();
        colour.type = KIT_COLOR;
        colour.v.f3[2] = 1.0f;
        LiShaderSetArg(blue, "colour", &colour);
        LiBackgroundSet(blue);
        LiShaderDestroy(blue);
    }
    ~KitScene() { LiSystemTerminate(); }
    KitScene(const KitScene&) = delete;
    KitScene& operator=(const KitScene&) = delete;
    int Covered() const {
        const std::vector<uint8_t>& px = LiImagePixels(image)->Pixels();
        int n = 0;
        for (size_t k = 0; k < px.size(); k += 4)
            n += px[k] != 0 || px[k + 1] != 0 || px[k + 2] != 255 ? 1 : 0;
        return n;
    }
};

// The mesh's triangles as a committed Embree scene; the caller releases it.
inline RTCScene EmbreeScene(RTCDevice device, const HeightField& m) {
    RTCScene scene = rtcNewScene(device);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                           3 * sizeof(float), m.positions.size() / 3));
    std::copy(m.positions.begin(), m.positions.end(), v);
    unsigned* ix = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), m.indices.size() / 3));
    std::copy(m.indices.begin(), m.indices.end(), ix);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
    return scene;
}

}  // namespace bench
