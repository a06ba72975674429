// Meshes as the drawing layer sees them: shaded facets, edge offset and wires in
// order, transparent meshes shaded after their wires, the box of display mode 0,
// the shaded modes' missing wires, the outline of mode 100, normal arrows, and
// the order of the pick tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/cad_entities/mesh/mesh_fakes.h"

namespace torvex::test {
namespace {

using Calls = std::vector<std::string>;

class MeshDrawing : public MeshFixture {
  protected:
    void SetUp() override {
        MeshFixture::SetUp();
        mesh_ = std::make_unique<MeshClass>();
        const Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh_->AddFacet(4, quad, 0);
        const Pt3D tri[3] = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
        mesh_->AddFacet(3, tri, 0);
        mesh_->Flags().displayMode = 2;
        draw.renderMode = 4;
    }
    // The drawing calls of one Draw, without the pen set-up.
    Calls Drawn(int mode) {
        draw.calls.clear();
        mesh_->Draw(mode);
        Calls out;
        for (const std::string& c : draw.calls) {
            if (c.rfind("highlight", 0) != 0)
                out.push_back(c);
        }
        return out;
    }
    std::unique_ptr<MeshClass> mesh_;
};

TEST_F(MeshDrawing, OpaqueAndTransparentOrder) {
    EXPECT_EQ(Drawn(1), (Calls{"shaded 4", "offset 0", "polyline 5", "polyline 4", "offset 1"}));
    // A transparent mesh is shaded after its wires: the wires opaque, the
    // facets blended.
    mesh_->SetTransparent(1);
    meshServices.transparencyOn = true;
    EXPECT_EQ(Drawn(1), (Calls{"offset 0", "opaque", "polyline 5", "polyline 4", "transparent", "offset 1",
                               "shaded 4"}));
    // Without the display's transparency switch it is drawn as an opaque one.
    meshServices.transparencyOn = false;
    EXPECT_EQ(Drawn(1).front(), "shaded 4");
}

TEST_F(MeshDrawing, ModesThatChangeTheWires) {
    // Display mode 0 shows the extents box only.
    mesh_->Flags().displayMode = 0;
    EXPECT_EQ(Drawn(1), (Calls{"offset 0", "box", "offset 1"}));
    mesh_->Flags().displayMode = 2;
    // The shaded render modes draw an unselected mesh without wires ...
    for (int renderMode : {2, 3, 5}) {
        draw.renderMode = renderMode;
        const std::string shaded = "shaded " + std::to_string(renderMode);
        EXPECT_EQ(Drawn(1), (Calls{shaded, "offset 0", "offset 1"})) << renderMode;
    }
    // ... and a selected one with them, highlighted.
    mesh_->Flags().selected = 1;
    EXPECT_EQ(Drawn(1), (Calls{"shaded 5", "offset 0", "polyline 5", "polyline 4", "offset 1"}));
    EXPECT_GT(draw.highlights, 0);
    mesh_->Flags().selected = 0;
    draw.renderMode = 4;
    // Mode 100: the outline of the last facet alone.
    EXPECT_EQ(Drawn(100), (Calls{"shaded 4", "offset 0", "polyline 4", "offset 1"}));
    // Mode 3: an arrow per corner instead of the outlines.
    EXPECT_EQ(Drawn(3), (Calls{"shaded 4", "offset 0", "vector", "vector", "vector", "vector", "vector",
                               "vector", "vector", "offset 1"}));
    // The normals option adds an arrow per corner after everything else.
    mesh_->Flags().displayOptions = MESH_SHOW_NORMALS;
    const Calls withNormals = Drawn(1);
    EXPECT_EQ(withNormals.size(), 5u + 7u);
    EXPECT_EQ(withNormals.back(), "vector");
    // Nothing is drawn without facets.
    MeshClass empty;
    draw.calls.clear();
    empty.Draw(1);
    EXPECT_TRUE(draw.calls.empty());
}

TEST_F(MeshDrawing, PickTriesVerticesFacetsThenTheSegment) {
    draw.calls.clear();
    EXPECT_EQ(mesh_->Pick(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(draw.calls, (Calls{"vertices", "facets", "segment 2"}));
    // The mesh's own display points are back afterwards.
    EXPECT_EQ(mesh_->NumDPoints(), 0);
    draw.facetHit = 1;
    draw.calls.clear();
    EXPECT_EQ(mesh_->Pick(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(draw.calls, (Calls{"vertices", "facets"}));
}

}  // namespace
}  // namespace torvex::test
