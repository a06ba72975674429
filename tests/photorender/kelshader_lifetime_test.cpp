// Who owns a kit shader: after every sequence of making, copying, assigning,
// handing sub-shaders to parents, replacing them and destroying, the kit has
// exactly as many live shaders as before, and no step touches a shader that
// is gone. Built with the address sanitizer, so a shader destroyed under a
// parent or released twice fails the run as well as the count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "modeling/photorender/kelshader.h"
#include "platform/render/kit_shaders.h"

namespace torvex::test {
namespace {

struct Sequence {
    const char* what;
    std::function<void()> run;
};

double Scale(const kelShader& shader, const char* path) {
    double value = -1;
    shader.GetArgDouble(path, &value);
    return value;
}

TEST(ShaderLifetime, EverySequenceGivesBackWhatItMade) {
    const Sequence sequences[] = {
        {"create and destroy", [] { kelShader s(1, "plain"); }},
        {"create twice on one wrapper",
         [] {
             kelShader s(1, "plain");
             EXPECT_TRUE(s.Create(2, "mirror"));
         }},
        {"copy",
         [] {
             kelShader s(1, "plain");
             kelShader t(s);
             EXPECT_NE(t.GetShPtr(), s.GetShPtr());
         }},
        {"assign over a held shader",
         [] {
             kelShader s(1, "plain");
             kelShader t(2, "mirror");
             t = s;
             EXPECT_EQ(t.GetTypeName(), "plain");
         }},
        {"assign from a wrapper without a shader",
         [] {
             kelShader s;
             kelShader t(2, "mirror");
             t = s;
             EXPECT_EQ(t.GetShPtr(), nullptr);
         }},
        {"self-assign keeps the shader",
         [] {
             kelShader s(1, "plain");
             const LiShader held = s.GetShPtr();
             kelShader& same = s;
             s = same;
             EXPECT_EQ(s.GetShPtr(), held);
             EXPECT_EQ(s.GetTypeName(), "plain");
         }},
        {"a sub-shader survives its wrapper",
         [] {
             kelShader image(1, "wrapped image");
             {
                 kelShader plane(5, "z plane");
                 EXPECT_TRUE(plane.SetArgDouble("scale", 2.0));
                 EXPECT_TRUE(image.SetArgShader("texture", plane));
             }
             EXPECT_EQ(Scale(image, "texture.scale"), 2.0);
         }},
        {"the child cleared before it is made, as the parent's callers do",
         [] {
             kelShader image(1, "wrapped image");
             kelShader plane;
             plane.SetOwned(false);
             EXPECT_TRUE(plane.Create(5, "x plane"));
             EXPECT_TRUE(image.SetArgShader("texture", plane));
         }},
        {"one child in two parents",
         [] {
             auto child = std::make_unique<kelShader>(5, "uv");
             kelShader a(1, "wrapped image");
             kelShader b(1, "wrapped image");
             EXPECT_TRUE(a.SetArgShader("texture", *child));
             EXPECT_TRUE(b.SetArgShader("texture", *child));
             child.reset();
             kelShader view;
             EXPECT_TRUE(a.GetArgShader("texture", view));
             EXPECT_TRUE(b.GetArgShader("texture", view));
         }},
        {"replace a sub-shader",
         [] {
             kelShader image(1, "wrapped image");
             kelShader first(5, "z plane");
             kelShader second(5, "y plane");
             EXPECT_TRUE(image.SetArgShader("texture", first));
             EXPECT_TRUE(image.SetArgShader("texture", second));
             kelShader view;
             EXPECT_TRUE(image.GetArgShader("texture", view));
             EXPECT_EQ(view.GetTypeName(), "y plane");
         }},
        {"clear a sub-shader",
         [] {
             kelShader image(1, "wrapped image");
             kelShader plane(5, "z plane");
             kelShader none;
             EXPECT_TRUE(image.SetArgShader("texture", plane));
             EXPECT_TRUE(image.SetArgShader("texture", none));
         }},
        {"a view of a sub-shader, even an owned one, never destroys it",
         [] {
             kelShader image(1, "wrapped image");
             kelShader plane(5, "z plane");
             EXPECT_TRUE(image.SetArgShader("texture", plane));
             {
                 kelShader view;  // owned: the flag alone does not make it the owner
                 EXPECT_TRUE(image.GetArgShader("texture", view));
                 EXPECT_TRUE(view.Create(5, "uv"));  // lets go of the view, makes its own
             }
             EXPECT_EQ(Scale(image, "texture.scale"), 1.0);
         }},
        {"copy and assign parents with sub-shaders",
         [] {
             kelShader image(1, "wrapped image");
             kelShader plane(5, "z plane");
             EXPECT_TRUE(image.SetArgShader("texture", plane));
             kelShader copy(image);
             EXPECT_TRUE(copy.SetArgDouble("texture.scale", 4.0));
             EXPECT_EQ(Scale(image, "texture.scale"), 1.0);
             kelShader other(1, "plain");
             other = copy;
             image = other;
             EXPECT_EQ(Scale(image, "texture.scale"), 4.0);
         }},
        {"assign from a view of one's own sub-shader",
         [] {
             auto image = std::make_unique<kelShader>(1, "wrapped image");
             kelShader plane(5, "z plane");
             EXPECT_TRUE(image->SetArgShader("texture", plane));
             kelShader view;
             EXPECT_TRUE(image->GetArgShader("texture", view));
             *image = view;
             EXPECT_EQ(image->GetTypeName(), "z plane");
         }},
        {"set not owned, then given back by hand",
         [] {
             auto s = std::make_unique<kelShader>(1, "plain");
             s->SetOwned(false);
             const LiShader handle = s->GetShPtr();
             s.reset();
             // Destroying a not-owned wrapper leaves its shader in place.
             EXPECT_EQ(LiShaderEnquire(handle, nullptr, nullptr, nullptr, nullptr), LI_OK);
             EXPECT_EQ(LiShaderDestroy(handle), LI_OK);
         }},
        {"SetShPtr views a handle it is given",
         [] {
             LiMaterial material = LiMaterialCreate();
             LiShader colour = LiShaderCreate(0x50001, "plain");
             LiMaterialSetShader(material, colour);
             LiShaderDestroy(colour);
             {
                 kelShader temporary;
                 temporary.SetShPtr(LiMaterialGetShader(material, 0x50001), true);
             }
             EXPECT_EQ(LiShaderEnquire(colour, nullptr, nullptr, nullptr, nullptr), LI_OK);
             LiMaterialDestroy(material);
         }},
        {"a material and its five wrappers",
         [] {
             LiMaterial material = LiMaterialCreate();
             kelShader slots[] = {kelShader(1, "plain"), kelShader(2, "mirror"), kelShader(3, "plain"),
                                  kelShader(4, "rough"), kelShader(5, "uv")};
             for (const kelShader& s : slots) {
                 EXPECT_EQ(LiMaterialSetShader(material, s.GetShPtr()), LI_OK);
             }
             LiMaterialDestroy(material);
         }},
    };
    for (const Sequence& sequence : sequences) {
        const int64_t before = LiShaderLiveCount();
        sequence.run();
        EXPECT_EQ(LiShaderLiveCount(), before) << sequence.what;
    }
}

}  // namespace
}  // namespace torvex::test
