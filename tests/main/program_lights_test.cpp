// The program's wiring of the lights: native documents keep light entities,
// and every OpenGL frame lights the view from the light table (an empty model
// gets the default ambient and head lights) instead of the layer's own single
// head light; without OpenGL a shaded view is drawn by the scanline renderer.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/display/light/light_emitter.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Runs the installed program services against the fixture's document. The document tests fill
// document->model, save it, clear it and import it again, once for each of the two native file
// types, and then compare what was read with what was built. The display checks instead point the
// global ModelList at that model, call the OpenGL services or the view host, and put the old
// pointer back afterwards. Text from the error and message boxes is collected in messages, so a
// failed save or open can print its first entry.
class ProgramLights : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        // A fatal failure here returns from SetUp before any service is installed; GoogleTest then
        // skips the test body but still calls TearDown.
        ASSERT_TRUE(state_.Ok());
        program_InstallServices();
        // Copied after program_InstallServices, so the copy starts from what is in place by then
        // and only the two box callbacks differ. Both callbacks capture this and may run only
        // while the fixture object lives.
        DocServices scripted = DOC_Services();
        scripted.errorBox = [this](const std::string& text) { messages.push_back(text); };
        scripted.messageBox = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        DOC_SetServices(scripted);
    }
    void TearDown() override {
        program_RemoveServices();
        DocFixture::TearDown();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole life of the installed services.
    AppSettingsScope state_;
};

TEST_F(ProgramLights, DocumentsKeepLightsAndFramesUseTheLightTable) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        // The second pass would otherwise start with the light read back by the first one and save
        // two lights.
        document->model->Clear(1);
        auto* spot = new LightClass(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 1, 0), 0.4);
        spot->Flags().layer = document->layers->GetCurrentIndex();
        spot->Data().coneAngle = 20;
        ASSERT_TRUE(document->model->Append(spot));
        // A result of 1 means success. The streamed text tests for an empty vector first, because
        // messages[0] is undefined when no box was shown.
        ASSERT_EQ(DOC_SaveNative(Spec("lights.tx"), type, DOC_SAVE), 1)
            << (messages.empty() ? "" : messages[0]);
        // Emptied again so that the entity found below can only have come from the file.
        document->model->Clear(1);
        ASSERT_EQ(DOC_ImportNative(Spec("lights.tx"), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
        auto* read = dynamic_cast<LightClass*>(document->model->HeadEntity());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Kind(), LIGHT_SPOT);
        EXPECT_EQ(read->Data().coneAngle, 20);
        // The comparison is exact, so 0.4 must come back from the text form as the same value, not
        // merely a close one.
        EXPECT_EQ(read->Data().intensity, 0.4);
    }

    // Zeroed so that the count of 2 below cannot be left over from an earlier collection.
    gLightTable.count = 0;
    document->model->Clear(1);
    // CollectLights takes no model argument, so the empty model is passed through the global. The
    // old pointer is restored before the assertions, since a fatal one would return and leave the
    // global redirected.
    EntListClass* saved = ModelList;
    ModelList = document->model.get();
    gl_Services().CollectLights();
    ModelList = saved;
    ASSERT_EQ(gLightTable.count, 2);
    EXPECT_EQ(gLightTable.lights[0]->Kind(), LIGHT_AMBIENT);
    EXPECT_EQ(gLightTable.lights[1]->Kind(), LIGHT_DISTANT);
}

// Every entity of the model, in order.
std::vector<EntData*> Entities(const EntListClass& model) {
    return model.Order();
}

// A document holding an area light and a mesh reopens with the emitter face
// list and the mesh as they were saved, in both encodings.
TEST_F(ProgramLights, DocumentsKeepAnAreaLightsEmitterAndAMesh) {
    const Pt3D corners[4] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        document->model->Clear(1);
        auto* light = new LightClass(LIGHT_AREA, 0.7);
        light->SetMesh(TwoFaceEmitter());
        auto* mesh = new MeshClass(corners, 4, Pt3D(0, 0, 1));
        // The append order matters: read[0] is later taken as the light and read[1] as the mesh.
        for (EntData* e : std::initializer_list<EntData*>{light, mesh}) {
            e->Flags().layer = document->layers->GetCurrentIndex();
            ASSERT_TRUE(document->model->Append(e));
        }
        // Facets and vertices are copied by value while the mesh is still in the model, because
        // the Clear below comes before the comparison.
        const std::vector<MeshFacet> facets = mesh->Facets();
        const std::vector<DPt3D> vertices = mesh->Vertices();
        ASSERT_EQ(DOC_SaveNative(Spec("area.tx"), type, DOC_SAVE), 1)
            << (messages.empty() ? "" : messages[0]);
        document->model->Clear(1);
        ASSERT_EQ(DOC_ImportNative(Spec("area.tx"), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);

        const std::vector<EntData*> read = Entities(*document->model);
        ASSERT_EQ(read.size(), 2u);
        auto* readLight = dynamic_cast<LightClass*>(read[0]);
        auto* readMesh = dynamic_cast<MeshClass*>(read[1]);
        ASSERT_NE(readLight, nullptr);
        ASSERT_NE(readMesh, nullptr);
        const FaceListClass* emitter = readLight->Mesh();
        ASSERT_NE(emitter, nullptr);
        // The expected faces come from a second call of the same builder, not from the list given
        // to the light, which must not be used after the Clear.
        const std::unique_ptr<FaceListClass> saved = TwoFaceEmitter();
        ASSERT_EQ(emitter->GetCount(), saved->GetCount());
        for (int32_t i = 0; i < saved->GetCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(emitter->GetFaceId(i), saved->GetFaceId(i));
            EXPECT_TRUE(emitter->FaceAt(i)->color.Equal(saved->FaceAt(i)->color));
            // The counts are fatal checks because the lines below index the read face by the saved
            // face's sizes.
            ASSERT_EQ(emitter->GetVertexCountAt(i), saved->GetVertexCountAt(i));
            ASSERT_EQ(emitter->GetNormalCountAt(i), saved->GetNormalCountAt(i));
            ASSERT_EQ(emitter->GetFacetCountAt(i), saved->GetFacetCountAt(i));
            for (int32_t k = 0; k < saved->GetVertexCountAt(i); ++k)
                EXPECT_EQ(emitter->GetVerticesAt(i)[k].x, saved->GetVerticesAt(i)[k].x);
            EXPECT_EQ(emitter->GetNormalsAt(i)[0].z, saved->GetNormalsAt(i)[0].z);
            const FacetRec& a = saved->GetFacetsAt(i)[0];
            const FacetRec& b = emitter->GetFacetsAt(i)[0];
            // Packing five indices into vectors lets one check compare and print them together.
            // The outer parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::vector<int32_t>{b.point0, b.point1, b.point2, b.point3, b.normal3}),
                      (std::vector<int32_t>{a.point0, a.point1, a.point2, a.point3, a.normal3}));
        }
        // Sizes are settled first, since the loops index the read mesh up to the saved sizes.
        ASSERT_EQ(readMesh->FacetCount(), static_cast<int32_t>(facets.size()));
        ASSERT_EQ(readMesh->VertexCount(), static_cast<int32_t>(vertices.size()));
        for (std::size_t f = 0; f < facets.size(); ++f)
            EXPECT_EQ(readMesh->Facets()[f].point2, facets[f].point2);
        for (std::size_t k = 0; k < vertices.size(); ++k)
            EXPECT_EQ(readMesh->Vertices()[k].y, vertices[k].y);
    }
}

// A light whose emitter has a facet pointing outside its face is not opened
// as a light: its record is kept as it was, and the mesh after it opens.
TEST_F(ProgramLights, ADamagedEmitterOpensNoLightAndTheRestOfTheDocument) {
    const Pt3D corners[3] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}};
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        document->model->Clear(1);
        auto* light = new LightClass(LIGHT_AREA, 0.7);
        light->SetMesh(TwoFaceEmitter());
        // Indices count from 0, so with one normal only index 0 is valid and 1 lies just past the
        // end. The change is made on the list the light already holds, after SetMesh.
        light->Mesh()->FaceAt(1)->facets->Items()[0].normal1 = 1;  // the triangle has one normal
        auto* mesh = new MeshClass(corners, 3, Pt3D(0, 0, 1));
        for (EntData* e : std::initializer_list<EntData*>{light, mesh}) {
            e->Flags().layer = document->layers->GetCurrentIndex();
            ASSERT_TRUE(document->model->Append(e));
        }
        ASSERT_EQ(DOC_SaveNative(Spec("damaged.tx"), type, DOC_SAVE), 1);
        document->model->Clear(1);
        // The open still returns 1: one rejected light does not fail the document.
        ASSERT_EQ(DOC_ImportNative(Spec("damaged.tx"), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
        const std::vector<EntData*> read = Entities(*document->model);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(dynamic_cast<LightClass*>(read[0]), nullptr);
        // The light's place is kept by a generic entity, so the count stays 2 and the mesh is
        // still second.
        EXPECT_EQ(read[0]->Type(), ENT_GENERIC);
        auto* readMesh = dynamic_cast<MeshClass*>(read[1]);
        ASSERT_NE(readMesh, nullptr);
        EXPECT_EQ(readMesh->FacetCount(), 1);
    }
}

TEST_F(ProgramLights, ShadedViewsWithoutOpenGLAreRenderedOnTheCpu) {
    RenderOptions options;
    RenderOptions* savedOptions = gRenderOptions;
    gRenderOptions = &options;
    EntListClass* saved = ModelList;
    ModelList = document->model.get();
    // Screen extents and view window both run from 0 to 100, so one unit is about one pixel. The
    // square spans 20 to 80, which puts its middle at pixel (50, 50).
    const Pt3D corners[4] = {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}};
    auto* square = new MeshClass(corners, 4, Pt3D(0, 0, 1));
    square->Flags().layer = document->layers->GetCurrentIndex();
    square->SetColor(Color8(255, 0, 0));
    document->model->Append(square);
    ViewClass view;
    ASSERT_TRUE(view.SetStandardView(3, 0));
    view.SetScreenExtents(0, 0, 100, 100);
    view.SetViewWindow(0, 0, 0, 100, 100, 0);
    view_SetCurrent(&view);
    // 101 pixels a side give every coordinate from 0 to 100 a pixel.
    QImage image(101, 101, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the drawing before the pixel is read; the guard, declared last, is
        // destroyed before the device context it refers to.
        Win2dImageDC dc(&image);
        win2d_PortGuard port(&dc);
        view_Host().Redraw(view, RENDER_GOURAUD);
    }
    const QRgb inside = image.pixel(50, 50);
    EXPECT_GT(qRed(inside), 100);
    // This check catches a square that was not drawn: a white pixel has red 255 and passes the
    // test above, but its green is also 255 and not less than its red.
    EXPECT_LT(qGreen(inside), qRed(inside));
    // The view and the options are locals, so the globals must stop pointing at them before the
    // test returns.
    view_SetViews(nullptr, nullptr);
    ModelList = saved;
    gRenderOptions = savedOptions;
}

}  // namespace
}  // namespace torvex::test
