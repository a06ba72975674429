// Whatever the program opens, it saves, and what it saves opens to the same
// model, with every kind the program reads: documents built here (names
// holding line breaks, texts of each kind, a named view whose record is out of
// range, records kept as generic records, a solid whose kernel data is lost, a
// picture, hot buttons and sound entities with their pictures, dimensions of
// several kinds with their pieces and edge references; constraints on their
// lines and polygons in documents of their own) and deterministic
// mutations of their saves are opened; what opens is saved in each encoding
// and opened and saved twice more (tests/files/doc_roundtrip.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/acismesh_body.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/light/light.h"
#include "modeling/display/material/material.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// A named view whose record carries state fields out of their range.
class OddView : public ViewClass {
  public:
    int Write(FILE* s, signed char mode, int generation) override {
        const uint8_t deleteState = Flags().deleteState;
        const uint8_t shown = Flags().shown;
        Flags().deleteState = 7;
        Flags().shown = 0;
        const int result = ViewClass::Write(s, mode, generation);
        Flags().deleteState = deleteState;
        Flags().shown = shown;
        return result;
    }
};

// A light whose record says it is temporary, and a line whose record names a
// drawing view the document does not hold (the read's repair takes it out).
class TemporaryLight : public LightClass {
  public:
    TemporaryLight() : LightClass(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 1, 0), 0.4) {}
    int Write(FILE* s, signed char mode, int generation) override {
        Flags().deleteState = ENT_TEMPORARY;
        const int result = LightClass::Write(s, mode, generation);
        Flags().deleteState = ENT_LIVE;
        return result;
    }
};

class DocumentRoundTrip : public ProgramDocFixture {
  protected:
    // Opens path into a fresh document and a fresh view list, as a new window would.
    bool Open(const std::string& path, short type) {
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        view_SetCurrent(AddView(3, "Top"));
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }

    short Save(const std::string& path, short type) {
        messages.clear();
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    // What the model read holds: the entities, lights, materials, the named
    // views, the window's view and the layer table.
    std::string Model() const {
        std::ostringstream out;
        out.precision(17);
        out << DescribeEntities(document->model.get());
        for (EntData* e : Entities(document->model.get())) {
            if (const auto* light = dynamic_cast<const LightClass*>(e))
                out << "light " << int(light->Kind()) << " intensity " << light->Data().intensity << '\n';
            if (const auto* material = dynamic_cast<const MaterialClass*>(e))
                out << "material '" << material->Data().name.data() << "'\n";
            if (const SurfClass* plane = plane_Of(e)) {
                const PlaneFields& f = plane->fields;
                out << "plane normal " << f.normal.x << ' ' << f.normal.y << ' ' << f.normal.z << " angles "
                    << f.firstAngle << ' ' << f.secondAngle << " style " << f.sizeStyle << " clipping "
                    << int(f.clipping) << " caps " << f.capMode << ' ' << int(f.capColor.red) << '\n';
            }
            if (const DimenClass* d = dim_Of(e)) {
                const DimStyleRecord& r = d->Style;
                out << "dimension '" << char(d->Kind()) << "' code " << r.StandardCode << " '" << r.Name
                    << "' mode " << r.ToleranceMode << " units " << r.Units << " height " << r.FontHeight
                    << " upper " << r.UpperTolerance << " lower " << r.LowerTolerance << " flags "
                    << r.DimFlags << " marker " << r.MarkerStyle << " leader " << r.LeaderPresent;
                for (int g = 0; g < 8; ++g)
                    out << " G" << g << ' ' << d->LayoutPts[static_cast<std::size_t>(g)].x << ','
                        << d->LayoutPts[static_cast<std::size_t>(g)].y;
                out << " ids " << d->EdgeIds[0] << ' ' << d->EdgeIds[1] << " at " << d->CurveIndex[0] << ' '
                    << d->CurveIndex[1] << ' ' << d->CurveParam[0] << ' ' << d->CurveParam[1];
                for (const auto& edge : d->EdgeRefs)
                    if (edge)
                        out << " edge " << edge->EdgeId << ' ' << edge->FaceId1 << ' ' << edge->Length;
                for (int i = 0; i < DIM_PIECE_COUNT; ++i)
                    if (const TextClass* piece = d->GetPiece(i))
                        out << " piece " << i << " '" << piece->Text() << "' " << piece->GetId();
                out << '\n';
            }
            if (const PictClass* picture = pict_Of(e)) {
                out << "picture " << picture->Width() << 'x' << picture->Height() << " overlay "
                    << picture->OverlayX() << ' ' << picture->OverlayY() << " pixels";
                for (uint8_t b : picture->PixelBuffer())
                    out << ' ' << int(b);
                out << '\n';
            }
            if (const PolyClass* polygon = poly_Of(e)) {
                const PolyBlock& b = polygon->Block();
                out << "polygon " << int(polygon->IsSubType()) << " outline " << int(b.outline) << " fill "
                    << int(b.fillPattern) << " reversed " << int(b.normalReversed) << " star " << b.starMode
                    << " count " << b.countOrShape << " radius " << b.cornerRadius << " size " << b.width
                    << ' ' << b.height << " colour " << int(b.fillColor.red) << ' ' << int(b.fillColor.green)
                    << ' ' << int(b.fillColor.blue) << '\n';
            }
        }
        for (EntListElement* e = EntListClass::GetHead(&views_); e != nullptr; e = e->Next())
            if (const auto* v = dynamic_cast<const ViewClass*>(e->GetEntity()))
                out << "view " << int(v->Flags().subType) << " '" << v->GetViewName() << "' delete "
                    << int(v->Flags().deleteState) << " shown " << int(v->Flags().shown) << '\n';
        out << "window '" << (gWindowView != nullptr ? gWindowView->GetViewName() : "") << "'\n";
        const LayerClass& layers = *document->layers;
        for (int16_t id = 0; id < layers.SlotCount(); ++id)
            out << "layer " << id << " '" << layers.GetName(id) << "'\n";
        return out.str();
    }

    RoundTripHooks Hooks() {
        RoundTripHooks h;
        h.open = [this](const std::string& path, short type) { return Open(path, type); };
        h.save = [this](const std::string& path, short type) { return Save(path, type); };
        h.model = [this] { return Model(); };
        h.keepsTextRecords = [this] { return KeepsTextRecords(document->model.get()); };
        h.lastMessage = [this] { return messages.empty() ? std::string() : messages.back(); };
        h.file = [this](const std::string& name) { return dir.file(name); };
        return h;
    }

    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }

    // A record its reader declines (version 0 is no version; 9 a later one
    // than the reader knows, as are 0x1234 and -3, whose hexadecimal form in
    // the text encoding starts with no 0), kept as generic bytes.
    GenericClass* AddDeclinedRecord(int32_t type, uint16_t version) {
        auto* generic = new GenericClass();
        generic->SetStandsFor(
            type, {static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version), 0x12, 0x34,
                   0x56, 0x78, 0x9A, 0xBC});
        return Add(generic);
    }

    // Adds a view to the view list, which owns it: a plain view, or `v`.
    ViewClass* AddView(uint8_t subType, const char* name) { return AddView(subType, name, new ViewClass()); }
    ViewClass* AddView(uint8_t subType, const char* name, ViewClass* v) {
        v->SetSubType(subType);
        v->SetViewName(name);
        v->SetScreenExtents(0, 0, 400, 400);
        v->SetViewWindow(0, 0, 0, 100, 100, 0);
        EXPECT_TRUE(views_.Append(v));
        return v;
    }

    // Polygons of several constructions, a filled one among them, and polygon
    // records their reader declines, in a document of their own.
    void BuildPolygons() {
        AddView(VIEW_SUBTYPE_NAMED, "North");
        // Polygons: a rectangle by its corners, a filled star whose inner
        // vertices keep their angle, a free triangle and a rounded rectangle.
        auto* rectangle = new PolyClass();
        rectangle->SetSubType(POLY_RECT_CORNERS);
        rectangle->SetPtsArray({Pt3D(0, 0, 0), Pt3D(4, 2, 0)});
        rectangle->Update();
        Add(rectangle);
        auto* star = new PolyClass();
        star->SetSubType(POLY_STAR);
        star->SetPtsArray({Pt3D(10, 0, 0), Pt3D(12, 0, 0), Pt3D(10, 1, 0)});
        star->Block().countOrShape = 5;
        star->Block().starMode = 1;
        star->Block().fillPattern = 3;
        star->Block().fillColor = Color8(200, 10, 20);
        star->Update();
        Add(star);
        auto* free = new PolyClass();
        free->SetSubType(POLY_FREE);
        free->SetPtsArray({Pt3D(0, 5, 0), Pt3D(3, 5, 0), Pt3D(1, 8, 0), Pt3D(0, 5, 0)});
        free->Reverse();
        free->Update();
        Add(free);
        auto* rounded = new PolyClass();
        rounded->SetSubType(POLY_RECT_ROUNDED);
        rounded->SetPtsArray({Pt3D(20, 0, 0)});
        rounded->Block().width = 10;
        rounded->Block().height = 4;
        rounded->Block().cornerRadius = 1;
        rounded->Block().outline = 0;
        rounded->Update();
        Add(rounded);
        AddDeclinedRecord(ENT_POLY, 9);
        AddDeclinedRecord(ENT_POLY, 0);
    }

    // A document with something of every kind the wiring reads, names holding
    // line breaks and records kept as generic records.
    void BuildEverything() {
        const Pt3D ends[2] = {{0, 0, 0}, {10, 5, 0}};
        Add(new LineClass(&ends[0], &ends[1]))->SetName("Red\r\nGlass");
        Add(new CircleClass(Pt3D(1, 2, 3), 4.0));
        const Pt3D nodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        Add(new MeshClass(nodes, 3));
        Add(new LightClass(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 1, 0), 0.4));
        Add(new LightClass(LIGHT_LINE, Pt3D(4, 5, 6), Pt3D(0, 0, -1), 0.7));
        auto* material = Add(new MaterialClass());
        material->SetMaterialName("Red\r\nGlass");
        Add(new BlockClass(Pt3D(), 1, 2, 3));
        // A small placed picture with pixels, planes and an overlay origin.
        auto* picture = new PictClass();
        ImgPixels pixels;
        pixels.width = 3;
        pixels.height = 2;
        pixels.rgba = {1, 2, 3, 255, 4,   5,   6,   128, 7, 8, 9, 0,
                       9, 9, 9, 255, 251, 252, 253, 255, 0, 0, 0, 255};
        ASSERT_TRUE(picture->SetPixels(pixels));
        const Pt3D pictureCorners[4] = {{0, 2, 0}, {3, 0, 0}, {0, 0, 0}, {3, 2, 0}};
        picture->AssignPts(pictureCorners, 4);
        picture->SetOverlayOrigin(0.5, 0.25);
        Add(picture);
        // Texts: a two-line note, a turned text in the stroke font, a text box with its long text.
        Add(new TextClass(Pt3D(1, 1, 0)))->SetText("Note\\Psecond line");
        auto* turned = Add(new TextClass(Pt3D(2, 0, 0)));
        turned->SetText("turned");
        turned->Font().SetFontId(TEXT_STROKE_FONT);
        turned->Font().SetAngle(-30.0f);
        turned->SetSubType(TEXT_AT_ANGLE);
        auto* box = Add(new TextClass(Pt3D(0, 9, 0)));
        box->SetSubType(TEXT_BOX);
        box->AssignPts(nullptr, 2);
        box->SetPts(1, 6, 4, 0);
        box->SetLongText(std::string("A paragraph of words wrapped in its box."));
        // A plain solid sewn from a mesh, and one whose kernel data is lost.
        auto* plain = new SolidClass();
        plain->SetSubType(solidsub::plain);
        const DPt3D vertices[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const DPt3D normals[1] = {{0, 0, 1}};
        const int32_t corners[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
        MeshFacet facets[4];
        for (int i = 0; i < 4; ++i) {
            facets[i].point0 = corners[i][0], facets[i].point1 = corners[i][1],
            facets[i].point2 = corners[i][2];
            facets[i].normal0 = facets[i].normal1 = facets[i].normal2 = 0;
        }
        MeshClass source(facets, 4, vertices, 4, normals, 1);
        ASSERT_EQ(GEI_MeshToBody(&source, plain), GEI_MESH_SOLID);
        ASSERT_EQ(plain->Update(), 1);
        Add(plain);
        auto* bodiless = new SolidClass();
        bodiless->SetSubType(solidsub::plain);
        Add(bodiless);
        // A hot button, and sound entities with and without a picture (a 1 × 1
        // picture of 24 bits a pixel).
        auto* button = Add(new HotButtonClass(Pt3D(3, 4, 0)));
        button->SetLabel("Next");
        button->SetActionFlags(HOTBUTTON_NEXT_LAYER | HOTBUTTON_STANDARD_VIEW);
        button->SetViewNumber(2);
        std::vector<uint8_t> bmp(58, 0);
        const uint8_t head[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
        std::copy(std::begin(head), std::end(head), bmp.begin());
        bmp[54] = 0x11, bmp[55] = 0x22, bmp[56] = 0x33;
        auto* sound = Add(new SoundClass());
        sound->SetPtsArray({Pt3D(1, 1, 0), Pt3D(2, 2, 0)});
        sound->SetKeptValue(77);
        EXPECT_TRUE(sound->SetPicture(bmp));
        Add(new SoundClass())->SetPtsArray({Pt3D(5, 1, 0), Pt3D(6, 2, 0)});
        // Dimensions: a horizontal one with its tolerances and an edge
        // reference, a split balloon, a diameter with a text pattern; and a
        // dimension record of a version no reader knows, kept as it was.
        auto* horizontal = Add(new HVPDim(DefaultDimStyle, 'M'));
        horizontal->Style.ToleranceMode = 3;
        horizontal->Style.UpperTolerance = 0.01;
        horizontal->Style.LowerTolerance = -0.005;
        horizontal->SetPiece(DIM_PIECE_VALUE, "12.50")->SetPts(0, 2, 3, 0);
        horizontal->SetPiece(DIM_PIECE_UPPER, "+.010");
        horizontal->SetPiece(DIM_PIECE_LOWER, "-.005");
        for (int g = 0; g < 8; ++g)
            horizontal->LayoutPts[static_cast<std::size_t>(g)] = Pt3D(g, 2 * g, 0);
        horizontal->EdgeIds = {12, 0};
        horizontal->CurveIndex = {-1, -3};
        horizontal->EdgeRefs[0] = std::make_unique<EdgeRef>();
        horizontal->EdgeRefs[0]->EdgeId = 12;
        horizontal->EdgeRefs[0]->FaceId1 = 3;
        horizontal->EdgeRefs[0]->Length = 12.5;
        auto* balloon = Add(new BalloonDim(DefaultDimStyle, 'Z'));
        balloon->SetText("A|B");
        auto* diameter = Add(new RadialDimen(DefaultDimStyle, '^'));
        diameter->SetText("\xD8# THRU");
        diameter->SetPtsArray({Pt3D(4, 4, 0)});
        // A center mark, an angular dimension and an ordinate, each with the def
        // points its kind needs to be read as a dimension.
        Add(new CenterMark(DefaultDimStyle))->SetPtsArray({Pt3D(4, 4, 0)});
        Add(new AngularDimen(DefaultDimStyle))
            ->SetPtsArray({Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 5, 0)});
        Add(new OrdinateDim())->SetPtsArray({Pt3D(0, 0, 0), Pt3D(3, 2, 0)});
        AddDeclinedRecord(ENT_DIMENSION, 14);
        // Plane surfaces: a styled plane clipping the views with a cap colour,
        // a plain one tilted and turned round; and a plane record of a version
        // no reader knows, kept as it was.
        SurfClass* capping = plane_New(Pt3D(1, 2, 0), Pt3D(0, 0, 1), 1);
        ASSERT_NE(capping, nullptr);
        capping->fields.clipping = 1;
        capping->SetCapColor(PLANE_CAPS_CAP_COLOR, Color8(255, 0, 0));
        Add(capping);
        SurfClass* tilted = plane_New(Pt3D(-3, 0, 4), Pt3D(0.6, 0, 0.8), 0);
        ASSERT_NE(tilted, nullptr);
        tilted->Reverse();
        Add(tilted);
        AddDeclinedRecord(ENT_SURF, 9);
        AddDeclinedRecord(ENT_HOTBUTTON, 9);
        AddDeclinedRecord(ENT_SOUND, 9);
        AddDeclinedRecord(ENT_CIRCLE, 9);
        AddDeclinedRecord(ENT_MESH, 9);
        AddDeclinedRecord(ENT_LIGHT, 0);
        AddDeclinedRecord(ENT_MESH, 0x1234);
        AddDeclinedRecord(ENT_SOLID, 0xFFFD);
        AddView(VIEW_SUBTYPE_NAMED, "Red\r\nGlass");
        AddView(VIEW_SUBTYPE_NAMED, "North");
        // The window shows a named view whose record is out of range.
        view_SetCurrent(AddView(VIEW_SUBTYPE_NAMED, "Odd", new OddView()));
    }
};

// A record of type 30 (which no kind reads) and a hot-button record its
// reader refuses (version 2) come back from a binary save byte for byte,
// under their own record types; the entities keeping them are never hit or
// drawn and an update changes nothing.
TEST_F(DocumentRoundTrip, KeptRecordsComeBackByteForByteUnderTheirTypes) {
    const std::vector<unsigned char> unknown{0, 1, 0xDE, 0xAD, 0xBE, 0xEF};
    const std::vector<unsigned char> refused{0, 2, 'H', 'O', 'T', 0, 0, 7};
    auto* thirty = new GenericClass();
    thirty->SetStandsFor(30, unknown);
    Add(thirty);
    auto* button = new GenericClass();
    button->SetStandsFor(ENT_HOTBUTTON, refused);
    Add(button);
    EXPECT_EQ(thirty->Pick(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(thirty->Update(), 1);
    const std::string path = dir.file("kept.tvx");
    ASSERT_EQ(Save(path, FILETYPE_NATIVE), 1);
    ASSERT_TRUE(Open(path, FILETYPE_NATIVE));
    std::vector<const GenericClass*> kept;
    for (EntData* e : Entities(document->model.get()))
        if (const auto* g = dynamic_cast<const GenericClass*>(e))
            kept.push_back(g);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->RememberedType(), 30);
    EXPECT_EQ(kept[0]->Bytes(), unknown);
    EXPECT_EQ(kept[1]->RememberedType(), ENT_HOTBUTTON);
    EXPECT_EQ(kept[1]->Bytes(), refused);
}

// The documents built here, saved in each encoding, are inputs of their own.
TEST_F(DocumentRoundTrip, BuiltDocumentsOpenSaveAndOpenToTheSameModel) {
    BuildEverything();
    for (short encoding : kDocEncodings) {
        const std::string path = dir.file(std::string("everything.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, path)) << (messages.empty() ? "" : messages[0]);
        // The two planes come back as planes, the unknown plane record as kept
        // bytes; the six dimensions as dimensions (none kept as a generic record).
        ASSERT_TRUE(Open(path, encoding));
        int planes = 0, dimensions = 0;
        for (EntData* e : Entities(document->model.get())) {
            planes += plane_Of(e) != nullptr;
            dimensions += dim_Of(e) != nullptr;
        }
        EXPECT_EQ(planes, 2) << EncodingName(encoding);
        EXPECT_EQ(dimensions, 6) << EncodingName(encoding);
    }
}

// What a document holds that the next save would leave out (an entity stored
// in another delete state, one the read's repair drops) is gone once it is
// open: the model opened is the model the next save holds.
TEST_F(DocumentRoundTrip, EntitiesASaveWouldDropAreGoneOnceOpen) {
    const Pt3D ends[2] = {{0, 0, 0}, {10, 5, 0}};
    Add(new LineClass(&ends[0], &ends[1]));
    Add(new TemporaryLight());
    Add(new LineClass(&ends[1], &ends[0]))->Flags().ownerViewId = 4242;
    for (short encoding : kDocEncodings) {
        const std::string path = dir.file(std::string("dropped.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding));
        EXPECT_EQ(Entities(document->model.get()).size(), 1u) << Model();
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, path));
    }
}

// Polygons of every construction the tools make and the documents bring, one
// filled, open, save and open to the same polygons; so do damaged saves of
// them, or they are refused; a record whose version the reader does not know
// is kept as a generic record and the document opens.
TEST_F(DocumentRoundTrip, PolygonDocumentsAndTheirDamagedSavesRoundTrip) {
    BuildPolygons();
    uint64_t state = 0xD1B54A32D192ED03ull;
    int read = 0;
    for (short encoding : kDocEncodings) {
        const std::string seed = dir.file(std::string("polygons.") + EncodingName(encoding));
        ASSERT_EQ(Save(seed, encoding), 1);
        EXPECT_TRUE(RoundTrips(Hooks(), seed, encoding, std::string("polygons ") + EncodingName(encoding)));
        const std::string original = SlurpFile(seed);
        for (int i = 0; i < 60; ++i) {
            const std::string path = dir.file("mutated");
            SpillFile(path, MutatedDocument(original, encoding == FILETYPE_NATIVE_TEXT, i, state));
            read +=
                RoundTrips(Hooks(), path, encoding,
                           std::string(EncodingName(encoding)) + " polygon mutation " + std::to_string(i));
        }
    }
    EXPECT_GT(read, 0);
    ASSERT_TRUE(Open(dir.file(std::string("polygons.") + EncodingName(kDocEncodings[0])), kDocEncodings[0]));
    int polygons = 0, kept = 0;
    for (EntData* e : Entities(document->model.get())) {
        polygons += poly_Of(e) != nullptr;
        kept += e->GenericStandsFor() == ENT_POLY;
    }
    EXPECT_EQ(polygons, 4);
    EXPECT_EQ(kept, 2);
}

// A constraint between two lines opens, saves and opens again to the same model
// in each encoding, on its lines.
TEST_F(DocumentRoundTrip, ConstraintsRoundTripOnTheirLines) {
    const Pt3D a[2] = {{0, 0, 0}, {10, 0, 0}};
    const Pt3D b[2] = {{0, 5, 0}, {10, 6, 0}};
    LineClass* first = Add(new LineClass(&a[0], &a[1]));
    LineClass* second = Add(new LineClass(&b[0], &b[1]));
    auto* parallel = Add(new DCMClass(dcmkind::parallel));
    link_Add(first, parallel, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    link_Add(second, parallel, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("constrained.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, path)) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding));
        int constraints = 0;
        for (EntData* e : Entities(document->model.get())) {
            if (DCMClass* c = dcm_Of(e)) {
                ++constraints;
                EXPECT_EQ(c->Kind(), dcmkind::parallel);
                ASSERT_NE(c->Geometry(2), nullptr);
                EXPECT_EQ(c->Geometry(2)->Type(), ENT_LINE);
            }
        }
        EXPECT_EQ(constraints, 1);
    }
}

// Deterministic damage to the program's own saves: each result opens and
// round-trips, or is refused.
TEST_F(DocumentRoundTrip, MutatedSavesOpenOrAreRefusedAndRoundTrip) {
    BuildEverything();
    uint64_t state = 0x9E3779B97F4A7C15ull;
    int inputs = 0;
    int read = 0;
    for (short encoding : kDocEncodings) {
        const std::string seed = dir.file(std::string("seed.") + EncodingName(encoding));
        ASSERT_EQ(Save(seed, encoding), 1);
        const std::string original = SlurpFile(seed);
        for (int i = 0; i < 120; ++i) {
            const std::string path = dir.file("mutated");
            SpillFile(path, MutatedDocument(original, encoding == FILETYPE_NATIVE_TEXT, i, state));
            if (RoundTrips(Hooks(), path, encoding,
                           std::string(EncodingName(encoding)) + " mutation " + std::to_string(i)))
                ++read;
            ++inputs;
        }
    }
    EXPECT_GT(read, 0);
    RecordProperty("inputs", inputs);
    RecordProperty("read", read);
}

}  // namespace
}  // namespace torvex::test
