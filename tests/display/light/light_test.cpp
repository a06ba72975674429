// The light entity: its record at every save generation in both encodings and
// an old version-1 record; undo, clone, transform and reverse; the line and
// area sources; the glyph's box and picking; the light table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_glyph.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/view/view.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/display/fio_roundtrip.h"
#include "tests/display/light/light_emitter.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// The limit itself counts as near. A NaN coordinate makes the distance NaN, the comparison false
// and the check fail. Points that went through a mesh need a wider tolerance, since its vertices
// are floats.
bool Near(const Pt3D& a, const Pt3D& b, double tolerance = 1e-6) {
    return Pt3D_Distance(a, b) <= tolerance;
}

// A model list, a layer table and an undo history for the test.
class LightFixture : public ::testing::Test {
  protected:
    // The code under test works on globals, so the current layer table and model list are saved
    // here and replaced by the fixture's own. The view is 100 units wide on 400 pixels; the glyph
    // and picking tests derive their sizes from that 100.
    void SetUp() override {
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = &table_;
        savedModel_ = ModelList;
        ModelList = &model_;
        undo_SetCurrent(&history_);
        view_.SetScreenExtents(0, 0, 400, 400);
        view_.SetViewWindow(0, 0, 0, 100, 100, 0);
        view_SetViews(&view_, &view_);
    }
    // The views and the undo history are unhooked before anything is emptied, so no global still
    // leads to them. The model is cleared while it and its layer table are still the current ones,
    // and only then do the saved globals return. The default lights made by light_CollectLights
    // are not in the model and have to be freed separately.
    void TearDown() override {
        view_SetViews(nullptr, nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = savedModel_;
        CurrentLayerTable = savedTable_;
        light_FreeDefaultLights();
    }
    // Hands the entity to model_, which is built as an owning list. A test may go on using the
    // returned pointer but must not delete it, and must not pass an object that lives on the
    // stack.
    template <typename T>
    T* Add(T* entity) {
        model_.Append(entity);
        return entity;
    }

    LayerClass table_{1, 0};
    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    ViewClass view_;

  private:
    LayerClass* savedTable_ = nullptr;
    EntListClass* savedModel_ = nullptr;
};

// A mesh of three triangles in z = 0 facing +z.
MeshClass* ThreeTriangles() {
    // The caller owns the result. The corners run counterclockwise seen from +z, which gives the
    // facing. Corners at the same place are still given once per triangle, and the tests count on
    // nine vertices rather than five.
    auto* mesh = new MeshClass();
    const Pt3D a[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Pt3D b[3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Pt3D c[3] = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    mesh->AddFacet(3, a, 0);
    mesh->AddFacet(3, b, 0);
    mesh->AddFacet(3, c, 0);
    return mesh;
}

// The codes for falloff and softness are within their tables, so they survive reading unchanged.
// Scattering, emitterVisible and areaNormal differ from what a record without them reads as, so a
// lost field shows up.
void FillRecord(LightClass& light) {
    LightData& d = light.Data();
    d.on = 0;
    d.intensity = 0.5;
    d.falloff = 3;
    d.shadows = 0;
    d.scattering = 1;
    d.shadowSoftness = 3;
    d.shadowResolution = 512;
    d.shadowSoftnessValue = 2.5;
    d.shadowQuality = 9;
    d.coneAngle = 30;
    d.coneDeltaAngle = 2;
    d.beamDistribution = 4;
    d.emitterVisible = 0;
    d.areaNormal = Pt3D(0, 1, 0);
}

// Writes the light at the given generation and reads it into a new one. The reader is not told the
// generation, so it has to work from the record alone. The copy starts without a kind of its own
// choosing, which makes its kind proof that the record was read.
std::unique_ptr<LightClass> RoundTrip(LightClass& source, signed char mode, int generation) {
    auto copy = std::make_unique<LightClass>();
    FioRoundTrip(
        mode, [&](FILE* out) { EXPECT_EQ(source.Write(out, mode, generation), ENT_READ_OK); },
        [&](FILE* in) {
            // These are EXPECT and not ASSERT checks, so a failed read is reported and the caller
            // still gets an object it can look into.
            EXPECT_EQ(copy->Read(in, mode), ENT_READ_OK);
            EXPECT_FALSE(FIO_Failed(in));
        });
    return copy;
}

TEST_F(LightFixture, RecordKeepsWhatEachGenerationStores) {
    struct Case {
        int generation;
        bool shadowSettings;    // version 3 and later
        bool emitterAndNormal;  // version 6
    };
    // Generation 2 stores neither group, 5 adds the shadow settings, and 10 adds the emitter flag
    // and area normal as well. A field the record lacks must read as its default: with generation
    // 5, shadowQuality comes back as 9 but areaNormal as Pt3D().
    const Case cases[] = {{2, false, false}, {5, true, false}, {10, true, true}};
    const LightData defaults;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " generation " << c.generation);
            LightClass source(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
            FillRecord(source);
            auto copy = RoundTrip(source, mode, c.generation);
            const LightData& d = copy->Data();
            EXPECT_EQ(copy->Kind(), LIGHT_SPOT);
            EXPECT_EQ(d.on, 0);
            EXPECT_EQ(d.intensity, 0.5);
            EXPECT_EQ(d.falloff, 3);
            EXPECT_EQ(d.coneAngle, 30);
            EXPECT_EQ(d.beamDistribution, 4);
            EXPECT_EQ(d.shadowQuality, c.shadowSettings ? 9 : defaults.shadowQuality);
            EXPECT_EQ(d.shadowSoftness, c.shadowSettings ? 3 : defaults.shadowSoftness);
            EXPECT_EQ(d.scattering, c.shadowSettings ? 1 : 0);
            EXPECT_EQ(d.emitterVisible, c.emitterAndNormal ? 0 : 1);
            EXPECT_EQ(d.areaNormal, c.emitterAndNormal ? Pt3D(0, 1, 0) : Pt3D());
            EXPECT_TRUE(Near(copy->RefPts(0), Pt3D(1, 2, 3)));
        }
    }
}

TEST_F(LightFixture, CodesOutsideTheirTablesReadAsOne) {
    LightClass source(LIGHT_DISTANT, Pt3D(), Pt3D(0, 0, -1), 1);
    // The setter refuses 7 by returning 0, so the bad codes are put straight into the data. They
    // are written as they stand, and it is the reader that turns each of them into 1.
    EXPECT_EQ(source.SetFalloff(7), 0);
    source.Data().falloff = 7;  // as an older program might have left it
    source.Data().shadowSoftness = 9;
    auto copy = RoundTrip(source, FIO_MODE_TEXT_DOC, 10);
    EXPECT_EQ(copy->Data().falloff, 1);
    EXPECT_EQ(copy->Data().shadowSoftness, 1);
}

// A light whose record is the old version 1.
class OldLight : public LightClass {
  public:
    explicit OldLight(Pt3D rgb = Pt3D(1.0, 0.5, 0.0))
        : LightClass(LIGHT_DISTANT, Pt3D(), Pt3D(0, 0, -1), 1), rgb_(rgb) {}
    // Replaces the record's body and ignores the generation asked for, so the light's own Write
    // produces an old record. The order and width of each write are the version 1 layout; changing
    // one shifts all that follow it.
    int WriteData(FILE* s, signed char mode, int) override {
        // The start is handed back to FIO_EndBlock, which closes the block. The block is what lets
        // a reader step over a record it declines.
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, 1);
        FIO_WriteRecordStart(s, mode, "Light");
        FIO_WriteRecordStart(s, mode, "Color");
        for (double v : {rgb_.x, rgb_.y, rgb_.z})
            FIO_WriteDouble(s, mode, v);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteChar(s, mode, 1);
        FIO_WriteChar(s, mode, 3);  // the unnamed old code reads as Spot
        FIO_WriteRecordStart(s, mode, "Geometry");
        Pt3D(5, 6, 7).WriteRecord(s, mode, "Position");
        // The old layout has a third point here. Its odd value would stand out if the reader took
        // it for the position or the direction.
        Pt3D(9, 9, 9).WriteRecord(s, mode, "Unused");
        Pt3D(1, 0, 0).WriteRecord(s, mode, "Direction");
        FIO_WriteDouble(s, mode, 0);
        FIO_WriteRecordEnd(s, mode);
        // This double is the intensity that the test expects back as 0.25.
        FIO_WriteDouble(s, mode, 0.25);
        FIO_WriteRecordStart(s, mode, "Shadow");
        Matrix3D().WriteRecord(s, mode, "Matrix");
        FIO_WriteDouble(s, mode, 0);
        FIO_WriteDouble(s, mode, 0);
        FIO_WriteChar(s, mode, 0);
        FIO_WriteHex(s, mode, 0);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteString(s, mode, "");
        FIO_EndBlock(s, mode, start);
        return ENT_READ_OK;
    }

  private:
    Pt3D rgb_;
};

TEST_F(LightFixture, VersionOneRecordMapsKindAndColour) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        OldLight old;
        auto copy = RoundTrip(old, mode, 10);
        EXPECT_EQ(copy->Kind(), LIGHT_SPOT);
        Color8 color;
        copy->GetColor(&color);
        // Each part is scaled by 255 and cut: 0.5 gives 127.5 and so 127.
        EXPECT_EQ(color, Color8(255, 127, 0));
        EXPECT_EQ(copy->Data().intensity, 0.25);
        EXPECT_EQ(copy->Data().shadows, 0);
        EXPECT_TRUE(Near(copy->RefPts(0), Pt3D(5, 6, 7)));
        EXPECT_TRUE(Near(copy->GetDirection(), Pt3D(1, 0, 0)));
    }
}

// A colour that is not a finite number is refused: the record is stepped over
// (kept by the document as a generic record) and the next record reads.
TEST_F(LightFixture, AVersionOneColourThatIsNotANumberIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad number takes each of the three places once, so checking only the first component
    // would not be enough. The minus sign on one NaN covers both signs.
    for (const Pt3D& rgb : {Pt3D(nan, 0.5, 0), Pt3D(1, -nan, 0), Pt3D(0, 0, inf)}) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            OldLight damaged(rgb);
            LightClass next(LIGHT_POINT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.3);
            // Two records lie back to back. The second reads properly only if declining the first
            // still left the stream at the end of its block.
            FioRoundTrip(
                mode,
                [&](FILE* out) {
                    damaged.Write(out, mode, 10);
                    next.Write(out, mode, 10);
                },
                [&](FILE* in) {
                    LightClass first, second;
                    EXPECT_EQ(first.Read(in, mode), ENT_READ_DECLINED);
                    EXPECT_EQ(second.Read(in, mode), ENT_READ_OK);
                    EXPECT_EQ(second.Kind(), LIGHT_POINT);
                });
        }
    }
    // Converting such a colour gives defined bytes.
    Color8 color;
    // NaN becomes 0, 2.0 is held at 255 and -1.0 at 0. Converting a NaN or an out-of-range double
    // straight to an integer would be undefined in C++.
    color.FromDoubles(nan, 2.0, -1.0);
    EXPECT_EQ(color, Color8(0, 255, 0));
}

TEST_F(LightFixture, AreaRecordHoldsOneMeshAndItsOutlines) {
    auto* mesh = Add(ThreeTriangles());
    auto* light = Add(new LightClass(LIGHT_AREA, 1.0));
    // The link makes the mesh the light's source, and the Update that follows builds the light's
    // own face list from it. Without the link there would be no mesh to write.
    link_Add(mesh, light, LINK_LIGHT_SURFACE, 0, 2);
    light->Update();
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        auto copy = RoundTrip(*light, mode, 10);
        ASSERT_NE(copy->Mesh(), nullptr);
        // The second copy in the record replaces the first: one face, not two.
        EXPECT_EQ(copy->Mesh()->GetCount(), 1);
        EXPECT_EQ(copy->Mesh()->GetFacetCountAt(0), 3);
        // Three triangles with three corners each, with no corner shared between them.
        EXPECT_EQ(copy->Mesh()->GetVertexCountAt(0), 9);
        EXPECT_EQ(copy->IsoCurves(), nullptr);
    }
}

// An area light whose record announces a million faces and holds none.
class DamagedAreaLight : public LightClass {
  public:
    DamagedAreaLight() : LightClass(LIGHT_AREA, 1.0) {}
    // Writes a version 6 record that is well formed up to the face list, so the reader gets as far
    // as the count. It returns ENT_READ_OK because the damage is meant to be found on reading, not
    // on writing.
    int WriteData(FILE* s, signed char mode, int) override {
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, 6);
        FIO_WriteRecordStart(s, mode, "Light");
        FIO_WriteChar(s, mode, 1);
        for (double v : {1.0})
            FIO_WriteDouble(s, mode, v);
        FIO_WriteShort(s, mode, 1);
        FIO_WriteChar(s, mode, 1);
        for (double v : {45.0, 5.0, 1.0, 0.0, 0.0, 1.0})
            FIO_WriteDouble(s, mode, v);
        FIO_WriteRecordStart(s, mode, "FaceListClass");
        FIO_WriteShort(s, mode, 1);
        FIO_WriteHex(s, mode, 1);
        // The record ends right after this count, so there is no data for even one face. A reader
        // that believed the number would run on into the next record or reserve room for a million
        // faces.
        FIO_WriteLong(s, mode, 1000000);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordEnd(s, mode);
        FIO_EndBlock(s, mode, start);
        return ENT_READ_OK;
    }
};

TEST_F(LightFixture, ACountBeyondItsRecordIsSteppedOver) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        DamagedAreaLight damaged;
        LightClass next(LIGHT_POINT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.3);
        FioRoundTrip(
            mode,
            [&](FILE* out) {
                damaged.Write(out, mode, 10);
                next.Write(out, mode, 10);
            },
            [&](FILE* in) {
                LightClass first, second;
                EXPECT_EQ(first.Read(in, mode), ENT_READ_DECLINED);
                // A declined light must not keep a half-read face list.
                EXPECT_EQ(first.Mesh(), nullptr);
                EXPECT_EQ(second.Read(in, mode), ENT_READ_OK);
                EXPECT_EQ(second.Kind(), LIGHT_POINT);
                // The value at the end of the comparison matters as much as the kind: it shows
                // that the second record was read in step and not merely recognised.
                EXPECT_EQ(second.Data().intensity, 0.3);
            });
    }
}

// The emitter is stored as the face list's own record: every face comes back
// with its id, colour and arrays. A face list whose facet points outside its
// face makes the whole light a record that is stepped over.
TEST_F(LightFixture, TheEmitterIsStoredAsTheFaceListRecord) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        LightClass light(LIGHT_AREA, 1.0);
        // SetMesh takes the emitter over through the unique_ptr. No source entity is linked, so
        // what is written can come only from this face list.
        light.SetMesh(TwoFaceEmitter());
        auto copy = RoundTrip(light, mode, 10);
        const FaceListClass* mesh = copy->Mesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->GetCount(), 2);
        EXPECT_EQ(mesh->GetFaceId(0), 6);
        EXPECT_EQ(mesh->GetFaceId(1), 11);
        EXPECT_TRUE(mesh->FaceAt(0)->color.Equal(Color8(7, 8, 9)));
        EXPECT_EQ(mesh->GetFacetsAt(0)[0].point3, 3);
        // A point3 of -1 marks a facet with three corners; the square's facet uses the slot for
        // its fourth point, index 3.
        EXPECT_EQ(mesh->GetFacetsAt(1)[0].point3, -1);
        EXPECT_FLOAT_EQ(mesh->GetVerticesAt(1)[2].x, 2.0f);

        LightClass damaged(LIGHT_AREA, 1.0);
        damaged.SetMesh(TwoFaceEmitter());
        // The triangle has points 0 to 2, so 3 is one past its end. Indices count within their own
        // face, so it makes no difference that the emitter holds seven points in all.
        damaged.Mesh()->FaceAt(1)->facets->Items()[0].point2 = 3;
        LightClass next(LIGHT_POINT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.3);
        FioRoundTrip(
            mode,
            [&](FILE* out) {
                damaged.Write(out, mode, 10);
                next.Write(out, mode, 10);
            },
            [&](FILE* in) {
                LightClass first, second;
                // The capture has to exist before the read, since it is the read that logs the
                // refusal.
                const LogCapture log;
                EXPECT_EQ(first.Read(in, mode), ENT_READ_DECLINED);
                EXPECT_EQ(first.Mesh(), nullptr);
                EXPECT_TRUE(log.Contains("FaceListClass record refused")) << log.Text();
                EXPECT_EQ(second.Read(in, mode), ENT_READ_OK);
                EXPECT_EQ(second.Kind(), LIGHT_POINT);
            });
    }
}

TEST_F(LightFixture, ProjectorImageIsFoundByItsBareNameInTheTextureFolder) {
    LightClass source(LIGHT_SPOT, Pt3D(), Pt3D(0, 0, -1), 1);
    // The folder in this path plays no part on reading: only the last part, slide.png, is looked
    // up. This first check needs the texture folder to lack that file, so it comes before the file
    // is made.
    source.SetImageFile("/elsewhere/pictures/slide.png");
    EXPECT_STREQ(RoundTrip(source, FIO_MODE_TEXT_DOC, 10)->GetImageFile(nullptr, 0), "");

    const std::string texture = FILE_GetFolderPathEx(12, "slide.png");
    std::filesystem::create_directories(std::filesystem::path(texture).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is looked for.
    std::ofstream(texture) << "x";
    ASSERT_TRUE(FILE_Exists(texture));
    EXPECT_EQ(std::string(RoundTrip(source, FIO_MODE_BINARY_DOC, 10)->GetImageFile(nullptr, 0)), texture);
    // A name that would climb out of the folder is not followed.
    source.SetImageFile("..");
    EXPECT_STREQ(RoundTrip(source, FIO_MODE_TEXT_DOC, 10)->GetImageFile(nullptr, 0), "");
}

TEST_F(LightFixture, ConstructionAndDirection) {
    LightClass a(LIGHT_DISTANT, Pt3D(0, 0, -1), Pt3D(1, 0, 0), 1);
    // The target is the position plus the direction: (0, 0, -1) + (1, 0, 0).
    EXPECT_TRUE(Near(a.RefPts(1), Pt3D(1, 0, -1)));
    // A zero vector has no direction, so the light falls back to pointing down -z instead of
    // putting its target on its position.
    a.SetDirection(Pt3D());
    EXPECT_TRUE(Near(a.GetDirection(), Pt3D(0, 0, -1)));
    EXPECT_STREQ(light_KindName(LIGHT_AMBIENT, nullptr, 0), "Ambient");
    // Code 3 lies between valid kinds but belongs to none, so its name is null. Callers that loop
    // over the codes have to allow for that.
    EXPECT_EQ(light_KindName(3, nullptr, 0), nullptr);
    EXPECT_EQ(light_FalloffFromName("clamped LINEAR"), 2);
    EXPECT_EQ(light_SoftnessFromName("Blur"), 0);
    EXPECT_EQ(light_KindFromName("nothing"), -1);
    EXPECT_EQ(a.SetFalloffByName("UNCLAMPED quadratic"), 1);
    EXPECT_EQ(a.Data().falloff, 5);
    // A name has to match in full apart from its case. "Quadratic" alone is refused with 0, and
    // the falloff set before stays at 5.
    EXPECT_EQ(a.SetFalloffByName("Quadratic"), 0);
    EXPECT_EQ(a.Data().falloff, 5);
}

TEST_F(LightFixture, UndoOfAnAreaLightEditGivesBackRecordAndMesh) {
    auto* light = Add(new LightClass(LIGHT_AREA, 1.0));
    std::unique_ptr<MeshClass> source(ThreeTriangles());
    // The source mesh stays owned by its own unique_ptr and goes away with the test; the face list
    // made from it passes to the light.
    light->SetMesh(std::unique_ptr<FaceListClass>(static_cast<FaceListClass*>(source->GetFaceList())));
    light->Update();
    const std::vector<unsigned char> meshBefore = light_MeshSnapshot(*light->Mesh());
    ASSERT_EQ(history_.InitList("edit light", 1), 1);
    // The state has to be recorded while the list is open and before the edits below, because this
    // is what PerformUndo puts back. One call covers both the record and the mesh.
    EXPECT_NE(light->Undo(UNDO_MISC_DATA, 0), 0);
    light->Data().intensity = 0.1;
    // The vertex is changed in place, so a saved pointer to the mesh would show the edit too. Undo
    // gives back the old bytes only if the vertices themselves were copied.
    light->Mesh()->FaceAt(0)->points->Data()[0] = DPt3D(50, 50, 50);
    ASSERT_EQ(history_.CloseList(), 1);
    history_.PerformUndo(0);
    EXPECT_EQ(light->Data().intensity, 1.0);
    EXPECT_EQ(light_MeshSnapshot(*light->Mesh()), meshBefore);

    ErrorCapture errors;
    ASSERT_EQ(history_.InitList("bad", 1), 1);
    // Event code 40 is not one the light knows: it returns 0, and exactly one error line is
    // logged.
    EXPECT_EQ(light->Undo(40, 0), 0);
    history_.CloseList();
    EXPECT_EQ(errors.ErrorLines().size(), 1u);
}

TEST_F(LightFixture, CloneTransformAndReverse) {
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.6);
    // A made-up number that stands for per-object render state. The clone has to start at 0, since
    // it must not share such state with the light it was copied from.
    spot.Data().renderPrimitive = 77;
    Matrix3D move;
    move.Translate(5, 0, 0);
    std::unique_ptr<EntData> copy(spot.Clone(move));
    ASSERT_NE(copy, nullptr);
    auto* clone = static_cast<LightClass*>(copy.get());
    EXPECT_TRUE(Near(clone->RefPts(0), Pt3D(5, 0, 10)));
    EXPECT_EQ(clone->Data().intensity, 0.6);
    EXPECT_EQ(clone->Data().renderPrimitive, 0);
    EXPECT_NE(clone->GetId(), spot.GetId());
    // The made-up number is taken out again before the light is used further and destroyed.
    spot.Data().renderPrimitive = 0;
    // An area light with neither a source nor a mesh gives no clone, so callers have to expect
    // null.
    EXPECT_EQ(LightClass(LIGHT_AREA, 1).Clone(move), nullptr);

    spot.Reverse();
    // The target is mirrored through the position.
    EXPECT_TRUE(Near(spot.RefPts(1), Pt3D(0, 0, 21)));
    LightClass point(LIGHT_POINT, Pt3D(1, 1, 1), Pt3D(0, 0, -1), 1);
    const Pt3D target = point.RefPts(1);
    point.Reverse();
    // A point light shines all ways, so reversing it leaves its target exactly as it was.
    EXPECT_EQ(point.RefPts(1), target);
}

TEST_F(LightFixture, DraggingAnAreaPointMovesTheMeshVertexAndItsNormalTip) {
    auto* light = Add(new LightClass(LIGHT_AREA, 1.0));
    std::unique_ptr<MeshClass> source(ThreeTriangles());
    light->SetMesh(std::unique_ptr<FaceListClass>(static_cast<FaceListClass*>(source->GetFaceList())));
    light->Update();
    const Pt3D dragged = light->RefPts(0);
    const int32_t marks[1] = {0};
    // Marks only def point 0, so the transform acts as a drag of that point and not as a move of
    // the whole light.
    light->SetPointMarks(1, marks, 1);
    Matrix3D move;
    move.Translate(0, 0, 2);
    light->Transform(1, move);
    // Def point 0 matches vertex 0 of the first face, and the move has to reach that vertex and
    // not just the def point.
    const DPt3D moved = light->Mesh()->GetVerticesAt(0)[0];
    EXPECT_TRUE(Near(Pt3D(moved.x, moved.y, moved.z), dragged + Pt3D(0, 0, 2), 1e-5));
}

TEST_F(LightFixture, AreaLightFromAMeshHasOneMergedFaceAndNormalTips) {
    auto* mesh = Add(ThreeTriangles());
    auto* light = Add(new LightClass(LIGHT_AREA, 1.0));
    link_Add(mesh, light, LINK_LIGHT_SURFACE, 0, 2);
    light->Update();
    ASSERT_NE(light->Mesh(), nullptr);
    EXPECT_EQ(light->Mesh()->GetCount(), 1);
    EXPECT_EQ(light->Mesh()->GetFaceId(0), 0);
    EXPECT_EQ(light->Mesh()->GetFacetCountAt(0), 3);
    const int32_t vertices = light->Mesh()->GetVertexCountAt(0);
    // The def points are the vertices followed by one tip per normal. Tip i sits at index vertices
    // + i, one unit along the normal from vertex i, so the loop below relies on there being as
    // many normals as vertices.
    ASSERT_EQ(light->NumDefPts(), vertices + light->Mesh()->GetNormalCountAt(0));
    for (int32_t i = 0; i < vertices; ++i)
        EXPECT_TRUE(Near(light->RefPts(vertices + i), light->RefPts(i) + Pt3D(0, 0, 1), 1e-5));
    EXPECT_TRUE(Near(light->Data().areaNormal, Pt3D(0, 0, 1)));
    EXPECT_EQ(light->Edges(), nullptr);

    // Without its source the light keeps its mesh; reversing it then turns it over.
    link_RemoveAll(light, 0, 0);
    light->Reverse();
    EXPECT_EQ(light->Mesh()->GetFacetCountAt(0), 3);
    EXPECT_EQ(light->Data().areaNormal, Pt3D(0, 0, -1));
    // The stored normals turn over along with areaNormal, and the tips follow to the other side of
    // their vertices. If one of the three were missed, the glyph and the lighting would disagree
    // about which side shines.
    EXPECT_EQ(light->Mesh()->GetNormalsAt(0)[0].z, -1.0f);
    EXPECT_TRUE(Near(light->RefPts(vertices), light->RefPts(0) - Pt3D(0, 0, 1), 1e-5));
}

// A line light reads back with the display kind its header gave, with or
// without line points, so it stays the same round after round.
TEST_F(LightFixture, LineLightKeepsItsDisplayKind) {
    for (const int16_t kind : {int16_t{0}, int16_t{1}}) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << int(mode));
            LightClass source(LIGHT_LINE, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
            source.SetDisplayKind(kind);
            auto once = RoundTrip(source, mode, 10);
            EXPECT_EQ(once->DisplayKind(), kind);
            // The second pass starts from what was read, so it catches a kind that survives once
            // but drifts on the next save.
            auto twice = RoundTrip(*once, mode, 10);
            EXPECT_EQ(twice->DisplayKind(), kind);
            EXPECT_EQ(twice->NumDPoints(), source.NumDPoints());
        }
    }
}

TEST_F(LightFixture, LineLightFollowsItsLine) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    auto* line = Add(new LineClass(&a, &b));
    auto* light = Add(new LightClass(LIGHT_LINE, 1.0));
    link_Add(line, light, LINK_LIGHT_CURVE, 0, 2);
    light->Update();
    ASSERT_EQ(light->NumDefPts(), 2);
    EXPECT_TRUE(Near(light->RefPts(1), b));
    // Only the line is edited and updated. The light is never told directly: regenerating the
    // dirty links is what carries the new end point over.
    line->SetPts(1, 0, 20, 0);
    line->Update();
    link_RegenerateDirty(0);
    EXPECT_TRUE(Near(light->RefPts(1), Pt3D(0, 20, 0)));

    // Placed by its two points alone, it is left with no link to a line.
    auto* loose = Add(new LightClass(LIGHT_LINE, 1.0));
    // Copies the two points without making a link, so Update has no curve to follow and must not
    // invent one.
    loose->AssignPts(light->AccessPts(ENT_PTS_START), 2);
    loose->Update();
    EntData* parent = nullptr;
    EXPECT_FALSE(link_FindParent(loose->LinkHead(), LINK_LIGHT_CURVE, 1, &parent));
}

TEST_F(LightFixture, GlyphBoxKeepsItsScreenSize) {
    LightClass distant(LIGHT_DISTANT, Pt3D(50, 50, 0), Pt3D(1, 0, 0), 1);
    Pt3D lo, hi;
    distant.GetExtents(EXT_WORLD, &lo, &hi);
    // The glyph's radius is 0.025 of the window width: 2.5 for a width of 100, which makes the box
    // 3.5 * 2.5 = 8.75 long.
    const double r = 0.025 * 100;
    EXPECT_NEAR(hi.x - lo.x, 3.5 * r, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 2 * r, 0.02 * r);  // 12 points around the circles
    // Zooming out to twice the width doubles the glyph in model units.
    view_.SetViewWindow(-50, -50, 0, 150, 150, 0);
    distant.GetExtents(EXT_WORLD, &lo, &hi);
    // The width is now 200 and the radius 5, so the length is 3.5 * 5, the same as 7 times the old
    // radius.
    EXPECT_NEAR(hi.x - lo.x, 7 * r, 1e-9);

    // An ambient light leaves the box as it was.
    LightClass ambient(LIGHT_AMBIENT, Pt3D(), Pt3D(0, 0, -1), 1);
    Pt3D keepLo(1, 2, 3), keepHi(4, 5, 6);
    ambient.GetExtents(EXT_WORLD, &keepLo, &keepHi);
    EXPECT_EQ(keepLo, Pt3D(1, 2, 3));
    EXPECT_EQ(keepHi, Pt3D(4, 5, 6));
}

// A hit-test port whose pick request is a rectangle in view coordinates.
class RectPick : public HitTestPort {
  public:
    // Left, bottom, right, top. The test fills it in before each pick.
    double rect[4] = {0, 0, 0, 0};
    int stored = 0;
    bool PickRectangle(const PickRequest*, double out[4]) const override {
        std::copy(rect, rect + 4, out);
        return true;
    }
    // Keeps only the kind of hit, and keeps it until another hit replaces it; a miss leaves it
    // alone.
    void Selection_StoreEntityHit(PickResult*, EntData&, int kind, const Pt3D&) override { stored = kind; }
};

TEST_F(LightFixture, PickingHitsTheGlyphNearItsPosition) {
    RectPick pick;
    HitTestPortScope pickScope(&pick);
    LightClass distant(LIGHT_DISTANT, Pt3D(50, 50, 0), Pt3D(1, 0, 0), 1);
    LightClass ambient(LIGHT_AMBIENT, Pt3D(50, 50, 0), Pt3D(1, 0, 0), 1);
    const double r = 2.5;
    // The glyph's point Q = P + R D: a hit when the rectangle comes within R of it.
    Pt3D q(52.5, 50, 0);
    view_.WorldToViewPoints(1, &q);
    struct Case {
        double rect[4];
        int hit;
    };
    // The offsets are taken from Q and tried just inside and just outside the radius of 2.5: a
    // left edge at 1.5 hits and one at 2.6 misses, a lower edge at 2.4 hits and one at 2.6 misses.
    // The third rectangle is 7 away on the other side and misses too.
    const Case cases[] = {{{1.5, -1, 7, 1}, 1},
                          {{2.6, -1, 7, 1}, 0},
                          {{-12, -10, -7, 10}, 0},
                          {{-0.5, r - 0.1, 0.5, 8}, 1},
                          {{-0.5, r + 0.1, 0.5, 8}, 0}};
    for (const Case& c : cases) {
        const double rect[4] = {q.x + c.rect[0], q.y + c.rect[1], q.x + c.rect[2], q.y + c.rect[3]};
        std::copy(rect, rect + 4, pick.rect);
        EXPECT_EQ(distant.Pick(nullptr, nullptr, nullptr), c.hit);
        EXPECT_EQ(ambient.Pick(nullptr, nullptr, nullptr), 0);
    }
    // The last case is a miss, so this is still the kind stored by the hit before it.
    EXPECT_EQ(pick.stored, 2);
}

TEST_F(LightFixture, PickingUsesTheBoxItIsHanded) {
    // The request has no rectangle of its own: the box handed to the pick decides.
    HitTestPort noRectangle;
    HitTestPortScope pickScope(&noRectangle);
    LightClass distant(LIGHT_DISTANT, Pt3D(50, 50, 0), Pt3D(1, 0, 0), 1);
    Pt3D q(52.5, 50, 0);
    view_.WorldToViewPoints(1, &q);
    // The same two distances as in the test above, 1.5 and 2.6 against a radius of 2.5, so both
    // ways of giving the box must agree.
    double nearBox[4] = {q.x + 1.5, q.y - 1, q.x + 7, q.y + 1};
    double farBox[4] = {q.x + 2.6, q.y - 1, q.x + 7, q.y + 1};
    EXPECT_EQ(distant.Pick(nullptr, nullptr, nearBox), 1);
    EXPECT_EQ(distant.Pick(nullptr, nullptr, farBox), 0);
    // With neither a rectangle in the request nor a box there is nothing to test against, and the
    // pick reports no hit.
    EXPECT_EQ(distant.Pick(nullptr, nullptr, nullptr), 0);
}

TEST_F(LightFixture, TableAddsDefaultLightsOnlyWhenMissing) {
    // The model is still empty, so both lights in the table are defaults.
    light_CollectLights(0);
    ASSERT_EQ(gLightTable.count, 2);
    EXPECT_EQ(gLightTable.lights[0]->Kind(), LIGHT_AMBIENT);
    EXPECT_EQ(gAmbientLightIndex, 0);
    EXPECT_EQ(gLightTable.lights[1]->Kind(), LIGHT_DISTANT);

    // A view along a model axis turns the head light 40 degrees off the view
    // direction, an oblique view 15 degrees; it shines from the eye.
    struct Aim {
        int standardView;
        double degrees;
    };
    for (const Aim& aim : {Aim{1, 40.0}, Aim{7, 15.0}}) {
        ASSERT_TRUE(view_.SetStandardView(aim.standardView, 0));
        // The head light is aimed during collection, so the table has to be collected again after
        // each change of view.
        light_CollectLights(0);
        const LightClass& head = *gLightTable.lights[1];
        Pt3D normal = view_.Data().normal;
        // The dot product is the cosine of the angle only when both vectors have length one.
        normal.Normalize();
        EXPECT_NEAR(std::acos(head.GetDirection() * normal) * 180 / M_PI, aim.degrees, 1e-6);
        EXPECT_TRUE(Near(head.RefPts(0), view_.Data().eye));
    }

    // The default ambient light follows the setting at every collection.
    gDefaultAmbientIntensity = 0.35;
    light_CollectLights(0);
    EXPECT_EQ(gLightTable.lights[0]->Data().intensity, 0.35);
    // The setting is a global that outlives the test, so 0.35 must not stay behind for later
    // collections.
    gDefaultAmbientIntensity = 0.2;

    auto* spot = Add(new LightClass(LIGHT_SPOT, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 1));
    auto* off = Add(new LightClass(LIGHT_AMBIENT, Pt3D(), Pt3D(0, 0, -1), 1));
    // A light that is off is left out and does not count as the model's ambient light. The spot
    // makes a default head light needless, so the table holds the spot and then a default ambient
    // light.
    off->Data().on = 0;
    light_CollectLights(0);
    ASSERT_EQ(gLightTable.count, 2);
    EXPECT_EQ(gLightTable.lights[0], spot);
    EXPECT_EQ(gLightTable.lights[1]->Kind(), LIGHT_AMBIENT);
    EXPECT_NE(gLightTable.lights[1], off);

    Pt3D toward;
    // The light stands 10 above the point and shines straight down on it, so the full intensity
    // comes back and the vector toward the light is +z.
    EXPECT_EQ(light_GetLightVector(0, Pt3D(0, 0, 0), &toward), 1.0);
    EXPECT_TRUE(Near(toward, Pt3D(0, 0, 1)));
}

TEST_F(LightFixture, TableHoldsAtMostThirtyTwoLights) {
    std::vector<LightClass*> lights;
    // Both kinds are present from the start, so no default light takes a slot. The table fills in
    // model order and the lights past its size are dropped.
    for (int i = 0; i < 40; ++i)
        lights.push_back(
            Add(new LightClass(i % 2 == 0 ? LIGHT_POINT : LIGHT_AMBIENT, Pt3D(i, 0, 0), Pt3D(0, 0, -1), 1)));
    light_CollectLights(0);
    ASSERT_EQ(gLightTable.count, LIGHT_TABLE_SIZE);
    for (int i = 0; i < LIGHT_TABLE_SIZE; ++i)
        EXPECT_EQ(gLightTable.lights[i], lights[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace torvex::test
