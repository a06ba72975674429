// Whatever the program opens, it saves, and what it saves opens to the same
// model, with every kind the program reads: documents built here (names
// holding line breaks, texts of each kind, a named view whose record is out of
// range, records kept as generic records, a solid whose kernel data is lost, a
// picture, hot buttons and sound entities with their pictures, dimensions of
// several kinds with their pieces and edge references; constraints on their
// lines and polygons in documents of their own; symbols, attributes and their
// table, feature-control frames, balloons and lengths; the surfaces that
// combine or cut others with their holders; drawing views with their marks;
// a solid's render properties and decal on its faces, these saved with
// "CompactFile" on and off) and deterministic mutations of their saves are
// opened; what opens is saved in each encoding and opened and
// saved twice more (tests/files/doc_roundtrip.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/light/light.h"
#include "modeling/display/material/material.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"
#include "modeling/tools/auxview/auxview_detail_tool.h"
#include "modeling/tools/auxview/auxview_section_tool.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_combine.h"
#include "modeling/tools/surfaces/surftool_cut.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/io.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/compact_switch.h"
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

void Put(std::ostream& out, const Pt3D& p) {
    out << " (" << p.x << ' ' << p.y << ' ' << p.z << ')';
}

// What the kinds below keep beyond the header, points and links: a symbol's
// placement, an attribute's fields, a feature-control frame, a balloon's size,
// a kernel surface's construction numbers and body, a drawing view's settings
// and camera (not its draw mode, which is the mode of the last drawing or
// regeneration pass); and for every entity its layer, hidden state, owning view
// and links.
std::string KeptFields(EntData* e) {
    std::ostringstream out;
    out.precision(17);
    out << "entity " << e->GetId() << " layer " << e->Flags().layer << " hidden "
        << int(e->Flags().hiddenState) << " owner " << e->Flags().ownerViewId << " points "
        << e->AllocatedPts() << " links";
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        out << ' ' << int(r->type) << '/' << int(r->role) << '/' << int(r->state) << '/'
            << (r->other != nullptr ? r->other->GetId() : r->otherId);
    out << '\n';
    if (const SymbolClass* symbol = symbol_Of(e)) {
        const SymbolData& d = symbol->Data();
        out << "symbol '" << d.name.data() << "' flip " << int(d.flipMode);
        for (const Pt3D* p : {&d.scale, &d.rotation, &d.xAxis, &d.yAxis})
            Put(out, *p);
        Pt3D placed, back;
        Matrix3D_TransformPoint(&placed, Pt3D(2, 3, 0), d.instanceMatrix);
        Matrix3D_TransformPoint(&back, Pt3D(2, 3, 0), d.inverseMatrix);
        Put(out, placed);
        Put(out, back);
        out << '\n';
    }
    if (const AttributeClass* a = attr_Of(e)) {
        out << "attribute '" << a->Title() << "' limit " << a->FieldLimit() << " count " << a->FieldCount();
        for (int i = 0; i < a->FieldCount(); ++i)
            out << " [" << a->Field(i).name << ' ' << a->Field(i).kind << ' ' << a->Field(i).value << " '"
                << a->Field(i).text << "']";
        out << '\n';
    }
    if (const DimenClass* d = dim_Of(e)) {
        out << "dimension offsets " << d->Style.FirstOffset << ' ' << d->Style.ArrowLeader << '\n';
        if (const GdtFrameRecord* f = d->GdtFrame.get()) {
            out << "frame " << f->Leader << ' ' << f->NoSizeCallout << ' ' << f->TolType << ' '
                << f->FeatureCount << ' ' << f->Feature << ' ' << f->SizeValue << ' ' << f->UpperTol << ' '
                << f->LowerTol << ' ' << f->MinMaxAvg << ' ' << f->SizeModifier << ' ' << f->Reference << ' '
                << f->FrameKind << ' ' << f->AllAround;
            for (const GdtFrameRow& r : f->Rows) {
                out << " row " << r.GeomCharac << ' ' << r.TolShape << ' ' << r.Tolerance << ' '
                    << r.UnitBasis.BasisKind << ' ' << r.UnitBasis.BasisLength << ' '
                    << r.UnitBasis.BasisWidth << ' ' << r.TolModMatCond << ' ' << r.TolModOther << ' '
                    << r.ProjTolZone << ' ' << r.ProjHeight;
                for (const GdtDatumRef& datum : r.Datums)
                    out << " <" << datum.RefKind << ' ' << datum.Datum << ' ' << datum.Datum2 << ' '
                        << datum.MatCond << ' ' << datum.MatCond2 << '>';
            }
            out << '\n';
        }
    }
    if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
        const ASurfFields& f = surface->fields;
        out << "surface " << f.IntParam1 << ' ' << f.IntParam2 << ' ' << f.ShortParam1 << ' ' << f.ShortParam2
            << ' ' << f.IsoU << ' ' << f.IsoV;
        Put(out, f.FirstAxis);
        Put(out, f.SecondAxis);
        for (double v : f.Param)
            out << ' ' << v;
        out << " reversed " << int(f.Reversed) << " silhouette " << int(f.Silhouette) << " facets "
            << int(f.FacetState) << " failure " << int(f.FailureState);
        const KernelObject body = GEI_GetBody(e);
        if (body)
            out << " body " << body.body->faceCount() << ' ' << body.body->edgeCount();
        out << '\n';
    }
    if (AuxViewClass* view = auxview_Of(e)) {
        const AuxViewSettings& v = view->Settings();
        out << "drawing view " << v.frameMinX << ' ' << v.frameMaxX << ' ' << v.frameMinY << ' '
            << v.frameMaxY << " scale " << v.scale << " flags " << v.autoFrame << ' ' << v.opaque << ' '
            << v.showFrame << ' ' << v.showLabel << ' ' << v.showScale << ' ' << v.reverseDirection
            << " modes " << v.hiddenLineMode << ' ' << v.shadeMode << " section " << v.sectionStyle << ' '
            << v.sectionOptionA << ' ' << v.sectionOptionB << " hidden lines " << v.hiddenLineOption << ' '
            << v.hiddenPatternScale << ' ' << v.hiddenLineParameter << " hold " << v.regenHold << " init "
            << v.initFlag << " pens";
        for (uint8_t pen : v.edgePens)
            out << ' ' << int(pen);
        Put(out, v.sheetNormal);
        // The camera through its mapping alone (its renderer's questions measure the model).
        if (const ViewClass* camera = view->Camera()) {
            out << " camera '" << camera->GetViewName() << "'";
            for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(1, 2, 3)}) {
                Pt3D w;
                camera->ViewToWorld(p.x, p.y, p.z, &w.x, &w.y, &w.z);
                Put(out, w);
            }
            const ViewWindow window = camera->CurrentWindow();
            Put(out, window.min);
            Put(out, window.max);
        }
        out << '\n';
    }
    return out.str();
}

class DocumentRoundTrip : public ProgramDocFixture {
  protected:
    // Opens path into a fresh document and a fresh view list, as a new window would.
    bool Open(const std::string& path, short type) {
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        view_SetCurrent(AddView(3, "Top"));
        FreshDocument();
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }

    short Save(const std::string& path, short type) {
        messages.clear();
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    // An empty document in place of the current one.
    void FreshDocument() {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
    }

    // Saves what was built and opens it: the open's one message holds `told`.
    // What that first read gives, saved and opened again, opens without a word
    // to the same model, and round-trips: the read's repair is the same on
    // every read.
    void ExpectTheFirstReadToRepairAndTell(const std::string& name, short encoding, const std::string& told) {
        const std::string path = dir.file(name + "." + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(told), std::string::npos) << messages[0];
        const std::string first = Model();
        const std::string again = dir.file(name + ".again." + EncodingName(encoding));
        ASSERT_EQ(Save(again, encoding), 1);
        ASSERT_TRUE(Open(again, encoding));
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(Model(), first) << "a reopen repaired what the first read left";
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, name));
        ASSERT_TRUE(Open(path, encoding));
    }

    // What the model read holds: the entities, lights, materials, the named
    // views, the window's view and the layer table.
    std::string Model() const {
        std::ostringstream out;
        out << ModelEntities() << ModelViews();
        return out.str();
    }

    // What each entity of the model keeps (KeptFields), in model order.
    std::string Kept() const {
        std::string out;
        for (EntData* e : Entities(document->model.get()))
            out += KeptFields(e);
        return out;
    }

    // The entities of the model with what each kind keeps.
    std::string ModelEntities() const {
        std::ostringstream out;
        out.precision(17);
        out << DescribeEntities(document->model.get());
        for (EntData* e : Entities(document->model.get())) {
            out << KeptFields(e);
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
        return out.str();
    }

    // The named views, the window's view and the layer table.
    std::string ModelViews() const {
        std::ostringstream out;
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

    // A sheet of the square [x0, x1] x [y0, y1] in z = 0, a plain surface holding its body.
    ASurfClass* Square(double x0, double y0, double x1, double y1) {
        const tvk::Point3 p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
        const tvk::OpResult wire = tvk::geom::makePolylineWire(p, true);
        EXPECT_TRUE(wire.ok());
        const tvk::OpResult sheet = tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1});
        EXPECT_TRUE(sheet.ok());
        auto* s = new ASurfClass();
        s->SetSubType(ASURF_FREE);
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(sheet.body), true), 1);
        return Add(s);
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Add(new LineClass(&a, &b)); }

    // A block cut by a plane as the cut tool cuts it: a plane-section holder
    // between the two and the section curves. The block.
    BlockClass* CutBlockWithPlane() {
        auto* block = Add(new BlockClass(Pt3D(80, 0, 0), 4, 4, 4));
        EXPECT_EQ(block->Update(), 1);
        DrawCommand command(SURFCUT_TEXT_CUT);
        EXPECT_EQ(
            surftool_CutWithPlane(Add(surftool_NewPlane(Pt3D(80, 0, 2), Pt3D(0, 0, 1))), {block}, command),
            1);
        command.Keep();
        return block;
    }

    // The drafting kinds, each made as its tool or command makes it: a symbol
    // definition with a member and a placed, scaled, turned and flipped
    // instance of it; an attribute on a line and the bill-of-materials table
    // of it; a feature-control frame with every field set, balloons and a
    // length along a line.
    void BuildDrafting() {
        SymbolClass* definition = nullptr;
        ASSERT_TRUE(symbol_NewDefinition(&definition, Pt3D(1, 1, 0), "Bolt"));
        LineClass* member = Line(Pt3D(1, 1, 0), Pt3D(3, 2, 0));
        link_Add(member, definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
        // Outside editing the definition and its members lie hidden on the members' layer.
        for (EntData* e : {static_cast<EntData*>(definition), static_cast<EntData*>(member)}) {
            e->Flags().layer = SYMBOL_MEMBER_LAYER;
            e->Flags().hiddenState = 1;
        }
        const Pt3D placed[2] = {{20, 5, 0}, {22, 7, 0}};
        SymbolClass* instance = symbol_NewInstance(definition, 2, placed, 1, Pt3D(2, 2, 2), Pt3D(0, 0, 30));
        ASSERT_NE(instance, nullptr);
        Add(instance);
        instance->Update();

        AttributeClass templ;
        templ.SetTitle("Parts");
        ASSERT_TRUE(templ.AddField("Name", ATTR_NAME));
        ASSERT_TRUE(templ.AddField("Qty", ATTR_QTY));
        ASSERT_TRUE(templ.AddField("Finish", ATTR_STRING));
        ASSERT_TRUE(templ.AddField("Length", ATTR_PERIMETER));
        LineClass* part = Line(Pt3D(0, 20, 0), Pt3D(4, 20, 0));
        part->SetName("Rod");
        auto* attribute = static_cast<AttributeClass*>(templ.Clone(Matrix3D()));
        attribute->Field(2).text = "Anodised";
        Add(attribute);
        link_Add(part, attribute, LINK_ATT_BOM, 0, 1);
        // The table's settings as offered, in place of the program's BOM Settings dialog.
        BomServices offered;
        BomServices* wired = &bom_Services();
        bom_SetServices(&offered);
        AttributeClass* table = bom_TableCommand(templ, Pt3D(40, 40, 0));
        bom_SetServices(wired);
        ASSERT_NE(table, nullptr);

        // The filled record, with its leader and its size callout.
        GdtFrameRecord r = FilledGdtFrame();
        r.Leader = 1;
        r.NoSizeCallout = 0;
        DimStyleRecord style = DefaultDimStyle;
        style.ToleranceMode = r.TolType;
        auto* frame = new GDTDim(style, &r);
        const Pt3D leader[2] = {{0, 30, 0}, {2, 32, 0}};
        frame->AssignPts(leader, 2);
        EXPECT_EQ(gdt_Regenerate(*frame, true), 1);
        Add(frame);
        for (uint8_t kind : {uint8_t('T'), uint8_t('Z'), DIM_KIND_BALLOON_LEADER}) {
            auto* balloon = new BalloonDim(DefaultDimStyle, kind);
            balloon->SetSize(0.5 + 0.125 * (kind - 'T'));
            balloon->Style.ArrowLeader = 0.3;
            const Pt3D pts[2] = {{10.0 + kind - 'T', 30, 0}, {12.0 + kind - 'T', 33, 0}};
            balloon->AssignPts(pts, 2);
            balloon->SetPiece(0, "12");
            if (kind == 'Z')
                balloon->SetPiece(1, "3");
            Add(balloon);
        }
        LineClass* measured = Line(Pt3D(0, 40, 0), Pt3D(10, 40, 0));
        auto* length =
            new LengthDimen(measured, Pt3D(2, 40, 0), Pt3D(7, 40, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        ASSERT_EQ(length->NumDefPts(), 2);
        link_Add(measured, length, LINK_DIM_TEXT, 0, 1);
        Add(length);
        EXPECT_EQ(length->Update(), 1);
    }

    // The surface kinds that combine or cut others, through the tools' own entry
    // points: the three Booleans of two squares, two squares joined, a square
    // trimmed by a line, a circle projected onto a square and imprinted on
    // another, a block cut by a plane, two cylinders intersected and a line
    // meeting a block.
    void BuildSurfaces() {
        for (int16_t op : {SURF_BOOLEAN_UNION, SURF_BOOLEAN_SUBTRACT, SURF_BOOLEAN_INTERSECT}) {
            const double y = 10.0 * op;
            ASSERT_NE(surftool_MakeBoolean(Square(0, y, 4, y + 4), Square(2, y, 6, y + 4), op), nullptr)
                << op;
        }
        bool closed = true;
        ASSERT_NE(surftool_JoinSurfaces({Square(10, 0, 12, 2), Square(12, 0, 14, 2)}, &closed), nullptr);
        EXPECT_FALSE(closed);
        ASurfClass* trimmed = Square(20, 0, 30, 10);
        EXPECT_EQ(surftool_TrimSurface(trimmed, {Line(Pt3D(25, -1, 0), Pt3D(25, 11, 0))}).size(), 2u);
        CircleClass* ring = Add(new CircleClass(Pt3D(45, 5, 4), 1.0, Pt3D(0, 0, 1)));
        EXPECT_GT(surftool_ProjectCurves(Square(40, 0, 50, 10), 1, {ring}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)),
                  0);
        CircleClass* stamp = Add(new CircleClass(Pt3D(65, 5, 4), 1.0, Pt3D(0, 0, 1)));
        EXPECT_TRUE(
            surftool_ImprintCurves(Square(60, 0, 70, 10), 1, {stamp}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)));
        BlockClass* block = CutBlockWithPlane();
        auto* across = Add(new CylinderClass(Pt3D(90, 0, 0), Pt3D(110, 0, 0), 2, 2));
        auto* along = Add(new CylinderClass(Pt3D(100, -10, 0), Pt3D(100, 10, 0), 1.5, 1.5));
        ASSERT_EQ(across->Update(), 1);
        ASSERT_EQ(along->Update(), 1);
        EXPECT_NE(surftool_IntersectSurfaces(across, along), nullptr);
        {
            DrawCommand command(SURFCUT_TEXT_CURVE_INTERSECT);
            EXPECT_GT(surftool_IntersectCurve(Line(Pt3D(82, 2, -5), Pt3D(82, 2, 5)), {block}, command), 0);
            command.Keep();
        }
    }

    // A model-to-sheet front view of a block with a section view and its mark, a
    // detail view and its circle, and an auxiliary view and its direction mark,
    // made as the drawing-view tools make them.
    void BuildDrawingViews() {
        // The window's view, which the detail view's screen rectangle is measured in.
        if (gWindowView == nullptr)
            view_SetCurrent(AddView(3, "Top"));
        auto* block = Add(new BlockClass(Pt3D(200, 0, 0), 10, 10, 4));
        ASSERT_EQ(block->Update(), 1);
        auto* front = Add(new AuxViewClass());
        front->SetSubType(AUXVIEW_MODEL);
        front->Flags().shown = 1;
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(Pt3D(200, -100, 2), Pt3D(200, 0, 2), Pt3D(0, 0, 1));
        camera->SetViewName("Front");
        front->SetCamera(std::move(camera));
        front->SetPtsArray({Pt3D(240, 15, 0), Pt3D(280, -15, 0)});
        AuxViewSettings& s = front->Settings();
        s.frameMinX = -20, s.frameMaxX = 20, s.frameMinY = -15, s.frameMaxY = 15;
        s.shadeMode = 7;
        s.hiddenLineMode = 0;
        s.edgePens = {255, 255, 0, 0, 0};
        link_Add(block, front, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        ASSERT_TRUE(front->Regenerate(true));

        Pt3D cut[2] = {Pt3D(201, 0, 2), Pt3D()};
        Pt3D x, y;
        AuxViewClass* section = auxview_NewSectionView(*front, AUXVIEW_CUT_VERTICAL, cut, "A", &x, &y);
        ASSERT_NE(section, nullptr);
        ASSERT_TRUE(auxview_CommitSectionView(*front, *section, AUXVIEW_CUT_VERTICAL, x, y, "A"));
        ASSERT_NE(auxview_ViewMark(*section), nullptr);

        auxview_SetActive(*front, true);
        const Pt3D circle[2] = {Pt3D(204, 0, 3), Pt3D(205, 0, 3)};
        AuxViewClass* detail = auxview_NewDetailView(circle);
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(ModelList->Append(detail));
        detail->Update();
        detail->AutoFrame();
        detail->SyncCamera();

        const Pt3D fold[2] = {Pt3D(195, 0, 6), Pt3D(205, 0, 8)};
        AuxViewClass* auxiliary = auxview_NewAuxiliaryView(fold);
        ASSERT_NE(auxiliary, nullptr);
        ASSERT_TRUE(auxiliary->Regenerate(false));
        auxiliary->AlignWithParent(*front);
        auxiliary->AutoFrame();
        auxiliary->SyncCamera();
        ASSERT_TRUE(ModelList->Append(auxiliary));
        auxiliary->SetShowLabel(1);
        auxiliary->SetShowScale(1);
        auxiliary->Settings().autoFrame = 1;
        ASSERT_NE(auxview_NewAuxiliaryMark(*front, *auxiliary), nullptr);
        auxview_DeactivateAll();
    }

    // Saves what was built, once with "CompactFile" on and once with it off, and
    // holds each save to the property.
    void ExpectRoundTripsWithCompactFilingOnAndOff(const std::string& name) {
        CompactSwitch filing(acis_Services());
        AcisServicesScope scope(&filing);
        // Saved with every body and opened, the document holds what was built: the
        // same entities on the same layers, links and fields (what a read derives
        // again, such as a dimension's standard name or the display points, aside).
        const std::string built = Kept();
        filing.compact = false;
        const std::string made = dir.file(name + ".made");
        ASSERT_EQ(Save(made, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(made, FILETYPE_NATIVE));
        EXPECT_EQ(Kept(), built) << "the document opened is not the one saved";
        for (bool compact : {true, false}) {
            filing.compact = compact;
            for (short encoding : kDocEncodings) {
                const std::string path =
                    dir.file(name + (compact ? ".compact." : ".full.") + EncodingName(encoding));
                ASSERT_TRUE(Open(made, FILETYPE_NATIVE));
                ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
                EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, path + (compact ? " compact" : " full")))
                    << (messages.empty() ? "" : messages[0]);
                EXPECT_TRUE(messages.empty()) << messages.front();
            }
        }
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

// The drafting kinds (symbols, attributes and their table, feature-control
// frames, balloons, a length), the surfaces that combine or cut others with
// their holders, and drawing views with their marks, saved with "CompactFile"
// on and off: each save opens, saves and opens again to the same entities,
// ids, links and fields.
class NewerKindsRoundTrip : public DocumentRoundTrip {
  protected:
    void SetUp() override {
        DocumentRoundTrip::SetUp();
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        DocumentRoundTrip::TearDown();
    }
    UndoList history_;
};

TEST_F(NewerKindsRoundTrip, DraftingKinds) {
    BuildDrafting();
    ASSERT_FALSE(HasFailure());
    ExpectRoundTripsWithCompactFilingOnAndOff("drafting");
}

// The model's render settings (the sun and sky, the wireframe options) kept
// with a solid through every encoding, compact filing on and off.
TEST_F(NewerKindsRoundTrip, TheModelsRenderSettingsBesideASolid) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 4));
    ASSERT_EQ(block->Update(), 1);
    auto* settings = Add(new kelModelRenderProps());
    settings->GetBackgroundRecord()->isOn = 1;
    settings->GetBackgroundRecord()->latitude = 47.5;
    settings->GetBackgroundRecord()->presetName = "Morning";
    settings->GetForegroundRecord()->on = 1;
    settings->GetForegroundRecord()->edgesWeight = 2.0f;
    ExpectRoundTripsWithCompactFilingOnAndOff("render-settings");
    kelModelRenderProps* back = nullptr;
    for (EntData* e : Entities(document->model.get()))
        if (auto* found = dynamic_cast<kelModelRenderProps*>(e))
            back = found;
    ASSERT_NE(back, nullptr) << "the model's render settings were not read back";
    EXPECT_EQ(back->GetBackgroundRecord()->isOn, 1);
    EXPECT_EQ(back->GetBackgroundRecord()->latitude, 47.5);
    EXPECT_EQ(back->GetBackgroundRecord()->presetName, "Morning");
    EXPECT_EQ(back->GetForegroundRecord()->on, 1);
    EXPECT_EQ(back->GetForegroundRecord()->edgesWeight, 2.0f);
}

// A solid dressed for rendering: its render properties with a material on
// one face, and a decal on its top face, kept through every encoding with
// compact filing on and off, still linked to the solid and to that face.
TEST_F(NewerKindsRoundTrip, ASolidsMaterialAndDecalStayOnTheirFaces) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10));
    ASSERT_EQ(block->Update(), 1);
    Pt3D closest;
    double u = 0, v = 0;
    int32_t top = -1;
    ASSERT_NE(Solid_ClosestPoint(block, Pt3D(5, 5, 10), &closest, &u, &v, &top), 0);
    auto* material = new kelRenderMaterial("");
    material->SetWholeEntity(0);
    material->Faces().push_back(top);
    auto* props = Add(new kelRenderProps(material, -1));
    link_Add(block, props, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
    auto* decal = Add(new kelRenderDecal());
    decal->SetWidth(2.0);
    decal->SetHeight(3.0);
    decal->SetFace(top, u, v);
    link_Add(block, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(decal->Update(), 1);
    ExpectRoundTripsWithCompactFilingOnAndOff("render-dressing");

    kelRenderProps* propsBack = nullptr;
    kelRenderDecal* decalBack = nullptr;
    for (EntData* e : Entities(document->model.get())) {
        if (kelRenderProps* p = rendprops_Of(e); p && e->Type() == ENT_RENDER_PROPS)
            propsBack = p;
        if (auto* d = dynamic_cast<kelRenderDecal*>(e))
            decalBack = d;
    }
    ASSERT_NE(propsBack, nullptr) << "the solid's render properties were not read back";
    ASSERT_NE(propsBack->GetMaterial(), nullptr);
    EXPECT_EQ(propsBack->GetMaterial()->IsWholeEntity(), 0);
    EXPECT_EQ(propsBack->GetMaterial()->Faces(), std::vector<int32_t>{top});
    EntData* owner = nullptr;
    ASSERT_TRUE(link_FindParent(propsBack->LinkHead(), LINK_RENDER_PROPS, 1, &owner));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Type(), ENT_SOLID);
    ASSERT_NE(decalBack, nullptr) << "the decal was not read back";
    EXPECT_EQ(decalBack->FaceId(), top);
    EXPECT_DOUBLE_EQ(decalBack->FaceU(), u);
    EXPECT_DOUBLE_EQ(decalBack->FaceV(), v);
    owner = nullptr;
    ASSERT_TRUE(link_FindParent(decalBack->LinkHead(), LINK_RENDER_DECAL, 1, &owner));
    EXPECT_EQ(owner != nullptr ? owner->Type() : -1, ENT_SOLID);
}

TEST_F(NewerKindsRoundTrip, CombinedAndCutSurfaces) {
    BuildSurfaces();
    ASSERT_FALSE(HasFailure());
    // The Booleans, the joined and the imprinted surface: kind, faces, edges and area.
    auto results = [this](bool rebuild) {
        std::vector<std::string> out;
        for (EntData* e : Entities(document->model.get())) {
            const uint8_t kind = e->IsSubType();
            if (e->Type() != ENT_ASURF ||
                (kind != SURF_BOOL_UNION && kind != SURF_BOOL_SUBTRACT && kind != SURF_BOOL_INTERSECT &&
                 kind != SURF_JOINED && kind != SURF_IMPRINTED))
                continue;
            if (rebuild && !GEI_GetBody(e))
                EXPECT_EQ(e->Update(), 1) << "kind " << int(kind);
            const KernelObject body = GEI_GetBody(e);
            std::ostringstream row;
            row.precision(9);
            row << int(kind);
            double area = 0;
            if (body && tvk::area(*body.body, area).ok())
                row << ' ' << body.body->faceCount() << ' ' << body.body->edgeCount() << ' ' << area;
            out.push_back(row.str());
        }
        return out;
    };
    const std::vector<std::string> made = results(false);
    ASSERT_EQ(made.size(), 5u);
    ExpectRoundTripsWithCompactFilingOnAndOff("surfaces");
    // Saved compact, they come back without their bodies and rebuild from their
    // parents to the bodies they had.
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("surfaces.compact.") + EncodingName(encoding));
        ASSERT_TRUE(Open(path, encoding));
        EXPECT_EQ(results(true), made);
    }
}

TEST_F(NewerKindsRoundTrip, DrawingViewsAndTheirMarks) {
    BuildDrawingViews();
    ASSERT_FALSE(HasFailure());
    // Each view's two display modes, in model order.
    auto modes = [this] {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (EntData* e : Entities(document->model.get()))
            if (const AuxViewClass* view = auxview_Of(e))
                out.emplace_back(view->Settings().hiddenLineMode, view->Settings().shadeMode);
        return out;
    };
    const std::vector<std::pair<int16_t, int16_t>> made = modes();
    ASSERT_EQ(made.size(), 4u);
    ExpectRoundTripsWithCompactFilingOnAndOff("views");
    // Saved for the generations whose record keeps one draw mode, regenerated
    // views come back with the modes they had.
    for (short generation : {short(5), short(7)}) {
        SCOPED_TRACE(generation);
        ASSERT_TRUE(Open(dir.file("views.made"), FILETYPE_NATIVE));
        for (EntData* e : Entities(document->model.get()))
            if (AuxViewClass* view = auxview_Of(e))
                EXPECT_TRUE(view->Regenerate(false));
        const std::string path = dir.file("views.old");
        {
            FileSaveVersionScope older(generation);
            ASSERT_EQ(Save(path, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
        }
        ASSERT_TRUE(Open(path, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
        EXPECT_EQ(modes(), made);
    }
}

// Deterministic damage to a save holding all of them: each result opens and
// round-trips, or is refused.
TEST_F(NewerKindsRoundTrip, MutatedSavesOpenOrAreRefusedAndRoundTrip) {
    BuildDrafting();
    BuildSurfaces();
    BuildDrawingViews();
    ASSERT_FALSE(HasFailure());
    uint64_t state = 0xA0761D6478BD642Full;
    int read = 0;
    for (short encoding : kDocEncodings) {
        const std::string seed = dir.file(std::string("newer.") + EncodingName(encoding));
        ASSERT_EQ(Save(seed, encoding), 1);
        const std::string original = SlurpFile(seed);
        for (int i = 0; i < 60; ++i) {
            const std::string path = dir.file("mutated");
            SpillFile(path, MutatedDocument(original, encoding == FILETYPE_NATIVE_TEXT, i, state));
            read += RoundTrips(Hooks(), path, encoding,
                               std::string(EncodingName(encoding)) + " newer mutation " + std::to_string(i));
        }
    }
    EXPECT_GT(read, 0);
}

// ---- documents of earlier builds, kept records, layers, hatches -----------------

// The documents a build of this program saved before the sections after the
// window settings were tagged (a plain extrusion of a circle, in each
// encoding) open without a message, hold the circle and its extrusion, and
// round-trip.
TEST_F(DocumentRoundTrip, DocumentsOfEarlierBuildsOpenAndRoundTrip) {
    const std::string folder = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/documents/";
    const struct {
        const char* name;
        short type;
    } cases[] = {
        {"extrusion_8_41_untagged_sections.tx", FILETYPE_NATIVE},
        {"extrusion_8_41_untagged_sections.asc", FILETYPE_NATIVE_TEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + c.name;
        ASSERT_TRUE(Open(path, c.type)) << (messages.empty() ? "" : messages.back());
        EXPECT_TRUE(messages.empty()) << messages.front();
        int circles = 0, extrusions = 0;
        for (EntData* e : Entities(document->model.get())) {
            circles += dynamic_cast<CircleClass*>(e) != nullptr;
            extrusions += e->Type() == ENT_SOLID && e->IsSubType() == 4;
        }
        EXPECT_EQ(circles, 1);
        EXPECT_EQ(extrusions, 1);
        EXPECT_TRUE(RoundTrips(Hooks(), path, c.type, c.name));
    }
}

// The sections after the window settings are found by their tags: a section of
// a later build is stepped over, one whose tag is absent keeps its default,
// and a document whose tagged sections are cut short (a block, or the end tag
// missing) is refused with a message.
TEST_F(DocumentRoundTrip, SectionsAfterTheWindowSettingsAreFoundByTheirTags) {
    auto* line = new LineClass();
    line->SetPtsArray({Pt3D(0, 0, 0), Pt3D(3, 1, 0)});
    Add(line);
    const std::string path = dir.file("tagged.tvx");
    ASSERT_EQ(Save(path, FILETYPE_NATIVE), 1);
    const std::string saved = SlurpFile(path);
    const auto tagBytes = [](int16_t tag) {
        const auto u = static_cast<uint16_t>(tag);
        return std::string{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    };
    const std::string end = tagBytes(DOC_SECTIONS_END_TAG);
    ASSERT_GE(saved.size(), 2u);
    ASSERT_EQ(saved.substr(saved.size() - 2), end) << "a current document ends with the end tag";
    const std::size_t pens = saved.rfind(tagBytes(DOC_SectionTag(DOC_SECTION_PEN_STYLES)));
    const std::size_t constraints = saved.rfind(tagBytes(DOC_SectionTag(DOC_SECTION_CONSTRAINTS)));
    ASSERT_NE(pens, std::string::npos);
    ASSERT_NE(constraints, std::string::npos);
    ASSERT_LT(pens, constraints);
    // A later build's section: its tag, a block of 4 + 3 bytes.
    const std::string later = tagBytes(DOC_SectionTag(40)) + std::string("\0\0\0\x07", 4) + "new";
    const struct {
        const char* what;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"a section of a later build", saved.substr(0, saved.size() - 2) + later + end, true},
        {"a later build's section first", saved.substr(0, pens) + later + saved.substr(pens), true},
        {"the constraint systems and equations only", saved.substr(0, pens) + saved.substr(constraints),
         true},
        {"the end tag only", saved.substr(0, pens) + end, true},
        {"nothing after the window settings", saved.substr(0, pens), false},
        {"no end tag", saved.substr(0, saved.size() - 2), false},
        {"a tagged block cut short", saved.substr(0, constraints + 4), false},
        {"a tagged block longer than the file",
         saved.substr(0, saved.size() - 2) + tagBytes(DOC_SectionTag(40)) + std::string("\0\0\x10\0", 4) +
             end,
         false},
    };
    const std::string model = [&] {
        EXPECT_TRUE(Open(path, FILETYPE_NATIVE));
        return Model();
    }();
    // Saved for the release before (generation 9), the sections stay untagged,
    // as that release reads them, and open again.
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(std::string("generation 9, ") + EncodingName(encoding));
        const std::string older = dir.file(std::string("untagged.") + EncodingName(encoding));
        {
            FileSaveVersionScope generation(9);
            ASSERT_EQ(Save(older, encoding), 1);
        }
        const std::string bytes = SlurpFile(older);
        if (encoding == FILETYPE_NATIVE)
            EXPECT_EQ(bytes.find(tagBytes(DOC_SectionTag(DOC_SECTION_PEN_STYLES))), std::string::npos);
        else
            EXPECT_EQ(bytes.find(std::to_string(DOC_SectionTag(DOC_SECTION_PEN_STYLES))), std::string::npos);
        ASSERT_TRUE(Open(older, encoding)) << (messages.empty() ? "" : messages.back());
        EXPECT_TRUE(messages.empty()) << messages.front();
        ASSERT_TRUE(Open(path, FILETYPE_NATIVE));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string variant = dir.file("variant.tvx");
        SpillFile(variant, c.bytes);
        EXPECT_EQ(Open(variant, FILETYPE_NATIVE), c.opens);
        if (c.opens) {
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(Model(), model);
            EXPECT_TRUE(RoundTrips(Hooks(), variant, FILETYPE_NATIVE, c.what));
        } else {
            EXPECT_FALSE(messages.empty());
        }
    }
}

// A document without a model entity keeps its current layer and the layers of
// its named views through a save and a reopen in either encoding.
TEST_F(DocumentRoundTrip, ADocumentWithoutEntitiesKeepsItsCurrentLayerAndItsViewsLayers) {
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        FreshDocument();
        LayerClass& layers = *document->layers;
        const int16_t first = layers.AddLayer("Walls", 0, 0);
        const int16_t second = layers.AddLayer("Doors", 0, 0);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        layers.SetCurrent(second);
        ViewClass* north = AddView(VIEW_SUBTYPE_NAMED, "North");
        north->Flags().layer = first;
        view_SetCurrent(AddView(3, "Top"));
        const std::string path = dir.file(std::string("layers.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const LayerClass& read = *document->layers;
        EXPECT_EQ(read.GetName(read.GetCurrentIndex()), "Doors");
        const ViewClass* named = nullptr;
        for (EntListElement* e = EntListClass::GetHead(&views_); e != nullptr; e = e->Next())
            if (const auto* v = dynamic_cast<const ViewClass*>(e->GetEntity());
                v != nullptr && std::string(v->GetViewName()) == "North")
                named = v;
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(read.GetName(named->Flags().layer), "Walls");
    }
}

// A record kept by an earlier read stays kept through saves in either
// encoding: a curve record of a generation-1 document (whose header had no
// edge-id record) under a current header, and records kept as text (a
// circle's, a polygon's, a B-spline's, a dimension's) whose file type code named a generic record while
// their header names a kind the program reads: written back under that kind's
// code, each stays the record kept, not one its kind reads.
TEST_F(DocumentRoundTrip, KeptRecordsStayKeptThroughEverySave) {
    // Generation 1: a circle record its reader declines (version 0x0909), kept.
    {
        AddDeclinedRecord(ENT_CIRCLE, 0x0909);
        const std::string old = dir.file("generation1.tvx");
        {
            FileSaveVersionScope generation(1);
            ASSERT_EQ(Save(old, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
        }
        ASSERT_TRUE(Open(old, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
        std::vector<unsigned char> bytes;
        for (EntData* e : Entities(document->model.get()))
            if (const auto* g = dynamic_cast<const GenericClass*>(e))
                bytes = g->Bytes();
        ASSERT_FALSE(bytes.empty());
        for (short encoding : kDocEncodings) {
            SCOPED_TRACE(std::string("generation 1, ") + EncodingName(encoding));
            ASSERT_TRUE(Open(old, FILETYPE_NATIVE));
            std::string path = old;
            short type = FILETYPE_NATIVE;
            for (int round = 0; round < 3; ++round) {
                const std::string next =
                    dir.file("kept" + std::to_string(round) + "." + EncodingName(encoding));
                ASSERT_EQ(Save(next, encoding), 1) << (messages.empty() ? "" : messages[0]);
                ASSERT_TRUE(Open(next, encoding))
                    << "round " << round << ": " << (messages.empty() ? "" : messages.back());
                path = next;
                type = encoding;
                const std::vector<EntData*> read = Entities(document->model.get());
                ASSERT_EQ(read.size(), 1u);
                const auto* g = dynamic_cast<const GenericClass*>(read[0]);
                ASSERT_NE(g, nullptr) << "round " << round;
                EXPECT_EQ(g->RememberedType(), ENT_CIRCLE);
                EXPECT_EQ(g->Bytes(), bytes) << "round " << round;
            }
            EXPECT_TRUE(RoundTrips(Hooks(), path, type, "generation 1"));
        }
    }
    // Text: a circle and a polygon whose records travel under the generic type code.
    FreshDocument();
    auto* circle = new CircleClass(Pt3D(1, 2, 0), 1.5);
    circle->Update();
    Add(circle);
    auto* rectangle = new PolyClass();
    rectangle->SetSubType(POLY_RECT_CORNERS);
    rectangle->SetPtsArray({Pt3D(0, 0, 0), Pt3D(4, 2, 0)});
    rectangle->Update();
    Add(rectangle);
    const std::vector<Pt3D> poles{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, -1, 1}};
    auto* spline = new BSplClass(3, poles, nullptr, {0, 0, 0, 0, 1, 2, 2, 2, 2});
    spline->Update();
    Add(spline);
    auto* dimension = Add(new HVPDim(DefaultDimStyle, 'M'));
    dimension->SetPiece(DIM_PIECE_VALUE, "12.50")->SetPts(0, 2, 3, 0);
    const std::string made = dir.file("made.asc");
    ASSERT_EQ(Save(made, FILETYPE_NATIVE_TEXT), 1);
    std::string text = SlurpFile(made);
    for (EntData* e : {static_cast<EntData*>(circle), static_cast<EntData*>(rectangle),
                       static_cast<EntData*>(spline), static_cast<EntData*>(dimension)}) {
        const std::string code =
            "\r\n" + std::to_string(DOC_MakeTypeCode(e->Type(), e->IsSubType(), 10)) + "\r\n";
        const std::size_t at = text.find(code, text.find("# Future"));
        ASSERT_NE(at, std::string::npos) << code;
        text.replace(at, code.size(), "\r\n" + std::to_string(DOC_MakeTypeCode(ENT_GENERIC, 0, 10)) + "\r\n");
    }
    const std::string generic = dir.file("generic.asc");
    SpillFile(generic, text);
    const auto keptTexts = [this] {
        std::vector<std::pair<int32_t, std::vector<unsigned char>>> out;
        for (EntData* e : Entities(document->model.get())) {
            const auto* g = dynamic_cast<const GenericClass*>(e);
            out.emplace_back(g != nullptr ? g->RememberedType() : -e->Type(),
                             g != nullptr ? g->Bytes() : std::vector<unsigned char>{});
        }
        return out;
    };
    ASSERT_TRUE(Open(generic, FILETYPE_NATIVE_TEXT)) << (messages.empty() ? "" : messages[0]);
    const auto kept = keptTexts();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].first, ENT_CIRCLE);
    EXPECT_EQ(kept[1].first, ENT_POLY);
    EXPECT_EQ(kept[2].first, ENT_BSPL);
    EXPECT_EQ(kept[3].first, ENT_DIMENSION);
    std::string path = generic;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("text round " + std::to_string(round));
        const std::string next = dir.file("text" + std::to_string(round) + ".asc");
        ASSERT_EQ(Save(next, FILETYPE_NATIVE_TEXT), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(next, FILETYPE_NATIVE_TEXT)) << (messages.empty() ? "" : messages.back());
        EXPECT_EQ(keptTexts(), kept);
        path = next;
    }
    EXPECT_TRUE(RoundTrips(Hooks(), path, FILETYPE_NATIVE_TEXT, "kept text"));
}

// A section hatch whose boundary encloses nothing has no lines but its display
// kind, the hatch lines' (6): a save and a reopen in either encoding show it
// the same.
TEST_F(DocumentRoundTrip, AnEmptySectionHatchKeepsItsDisplayKind) {
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        FreshDocument();
        auto* edge = new LineClass();
        edge->SetPtsArray({Pt3D(0, 0, 0), Pt3D(3, 0, 0)});
        Add(edge);
        auto* hatch = new HatchClass();
        HLayer family;
        family.LayerRotation = 45.0;
        family.LayerHeight = 0.125;
        hatch->AddLayer(family);
        hatch->SetSubType(HATCH_SECTION);
        Add(hatch);
        link_Add(edge, hatch, LINK_HATCH, 0, 2);
        hatch->Update();
        ASSERT_EQ(hatch->DisplayKind(), 6);
        ASSERT_EQ(hatch->NumDPoints(), 0);
        const std::string path = dir.file(std::string("hatch.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        int hatches = 0;
        for (EntData* e : Entities(document->model.get()))
            if (e->Type() == ENT_HATCH) {
                ++hatches;
                EXPECT_EQ(e->IsSubType(), HATCH_SECTION);
                EXPECT_EQ(e->DisplayKind(), 6);
            }
        EXPECT_EQ(hatches, 1);
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, "empty section hatch"));
    }
}

// A record kept for every kind of the document (one its reader declines, of a
// version no reader knows), all in one document: saved in either encoding,
// reopened and saved again, each comes back kept, under its own type, with
// its bytes. (Points, lines and bare entities keep no record block of their
// own, so no read keeps one of theirs; a named view goes to the view list;
// type 0 is no type.)
TEST_F(DocumentRoundTrip, KeptRecordsOfEveryKindRoundTrip) {
    std::vector<int32_t> types;
    for (int32_t type = 1; type <= DOC_MAX_ENTITY_TYPE; ++type)
        if (type != ENT_GENERIC && type != ENT_VIEW && type != ENT_POINT && type != ENT_LINE && type != 27)
            types.push_back(type);
    for (int32_t type : types)
        AddDeclinedRecord(type, 0x0909);
    const auto kept = [this] {
        std::vector<std::pair<int32_t, std::vector<unsigned char>>> out;
        for (EntData* e : Entities(document->model.get()))
            if (const auto* g = dynamic_cast<const GenericClass*>(e))
                out.emplace_back(g->RememberedType(), g->Bytes());
            else
                out.emplace_back(-e->Type(), std::vector<unsigned char>{});
        return out;
    };
    const auto made = kept();
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string path = dir.file(std::string("kinds.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const auto read = kept();
        ASSERT_EQ(read.size(), made.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], made[i]) << "type " << made[i].first;
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, "kept records of every kind"));
    }
}

// The repair of the links after a read does the same on every read and says
// what it did: drawing-view curves without their link to the view are left out
// on the first read as on a reopen, and the open tells how many; also when no
// entity of the file has a link record at all (the read's shorter repair).
TEST_F(NewerKindsRoundTrip, ViewMembersWithoutTheirViewAreLeftOutAndTold) {
    for (bool everyLink : {false, true})
        for (short encoding : kDocEncodings) {
            SCOPED_TRACE(std::string(EncodingName(encoding)) + (everyLink ? ", no links" : ", members"));
            view_SetViews(nullptr, nullptr);
            views_.Clear(1);
            view_SetCurrent(AddView(3, "Top"));
            FreshDocument();
            BuildDrawingViews();
            ASSERT_FALSE(HasFailure());
            int members = 0;
            for (EntData* e : Entities(document->model.get())) {
                const bool member = e->Flags().ownerViewId != 0 && e->Type() != ENT_AUXVIEW &&
                                    e->Flags().DeleteState() == ENT_LIVE;
                if (member || everyLink)
                    link_RemoveAll(e, 0, 0);
                members += member ? 1 : 0;
            }
            ASSERT_GT(members, 0);
            ExpectTheFirstReadToRepairAndTell(everyLink ? "unlinked" : "orphans", encoding,
                                              "not linked to their view: " + std::to_string(members));
            for (EntData* e : Entities(document->model.get()))
                EXPECT_FALSE(e->Flags().ownerViewId != 0 && e->Type() != ENT_AUXVIEW) << "a member stayed";
        }
}

// The binary document with the records of the entities given saying they are
// stored in another delete state than live (as a damaged or foreign file may):
// each entity's header found by its version, type code and id.
std::string StoredNotLive(std::string bytes, const std::vector<EntData*>& entities) {
    for (EntData* e : entities) {
        const auto id = static_cast<uint32_t>(e->GetId());
        const unsigned char idBytes[4] = {
            static_cast<unsigned char>(id >> 24), static_cast<unsigned char>(id >> 16),
            static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id)};
        bool found = false;
        for (std::size_t i = 0; i + 23 < bytes.size() && !found; ++i) {
            const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
            if (at(0) != 0 || (at(1) != 4 && at(1) != 5) || at(2) != static_cast<unsigned char>(e->Type()) ||
                at(3) != e->IsSubType() || std::memcmp(bytes.data() + i + 13, idBytes, 4) != 0)
                continue;
            bytes[i + 22] = static_cast<char>(ENT_TEMPORARY);
            found = true;
        }
        EXPECT_TRUE(found) << "the header of entity " << e->GetId();
    }
    return bytes;
}

// An entity a read takes out (one stored in another delete state than live)
// takes out with it, on that first read, what a reopen of the next save would
// take out: the members of a drawing view that goes, which are left out and
// told, and a plane-section holder whose parents go, which becomes a plain
// surface and is told. What the first read gives opens again without a word to
// the same model, and round-trips.
TEST_F(NewerKindsRoundTrip, WhatARemovedEntityTakesWithItGoesOnTheFirstRead) {
    struct Case {
        const char* what;
        std::function<std::vector<EntData*>()> build;  // the entities stored as not live
        const char* told;
    };
    const std::vector<Case> cases = {
        {"a drawing view",
         [this] {
             BuildDrawingViews();
             std::vector<EntData*> views;
             for (EntData* e : Entities(document->model.get()))
                 if (e->Type() == ENT_AUXVIEW && e->IsSubType() == AUXVIEW_MODEL &&
                     e->Flags().ownerViewId == 0)
                     views.push_back(e);
             EXPECT_FALSE(views.empty());
             return std::vector<EntData*>{views.front()};
         },
         "not linked to their view"},
        {"a plane section's parents",
         [this] {
             BlockClass* block = CutBlockWithPlane();
             std::vector<EntData*> gone{block};
             for (EntData* e : Entities(document->model.get()))
                 if (plane_Of(e) != nullptr)
                     gone.push_back(e);
             EXPECT_EQ(gone.size(), 2u);
             return gone;
         },
         "parent links are missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        view_SetCurrent(AddView(3, "Top"));
        FreshDocument();
        const std::vector<EntData*> gone = c.build();
        ASSERT_FALSE(HasFailure());
        const std::string saved = dir.file("removed.saved");
        ASSERT_EQ(Save(saved, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
        const std::string path = dir.file("removed.binary");
        SpillFile(path, StoredNotLive(SlurpFile(saved), gone));
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(Open(path, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages[0].find(c.told), std::string::npos) << messages[0];
        const std::string first = Model();
        const std::string again = dir.file("removed.again");
        ASSERT_EQ(Save(again, FILETYPE_NATIVE), 1);
        ASSERT_TRUE(Open(again, FILETYPE_NATIVE));
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(Model(), first) << "a reopen took out what the first read kept";
        EXPECT_TRUE(RoundTrips(Hooks(), path, FILETYPE_NATIVE, c.what));
    }
}

// ---- what the read repairs and rebuilds, the same on every read -------------------

// A plane-section holder whose links to the plane and the solid it cuts are
// missing from the file: the first read makes it a plain surface and says so,
// and a reopen of what that read saves finds nothing more to repair.
TEST_F(NewerKindsRoundTrip, APlaneSectionHolderWithoutItsParentLinksIsMadePlainOnEveryRead) {
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        FreshDocument();
        CutBlockWithPlane();
        ASSERT_FALSE(HasFailure());
        const auto holders = [this](uint8_t kind) {
            std::vector<EntData*> out;
            for (EntData* e : Entities(document->model.get()))
                if (e->Type() == ENT_ASURF && e->IsSubType() == kind && e->Flags().DeleteState() == ENT_LIVE)
                    out.push_back(e);
            return out;
        };
        const std::vector<EntData*> made = holders(SURF_HOLDER_PLANE_SECTION);
        ASSERT_EQ(made.size(), 1u);
        EntData* holder = made[0];
        for (LinkRecord* r = holder->LinkHead(); r != nullptr;) {
            LinkRecord* next = r->next;
            if (r->role == LINK_ROLE_CHILD) {
                link_RemovePair(holder, r);
                next = holder->LinkHead();
            }
            r = next;
        }
        EntData* parent = nullptr;
        ASSERT_FALSE(link_FindParent(holder->LinkHead(), LINK_ALL, 1, &parent));
        const size_t plainBefore = holders(ASURF_FREE).size();
        ExpectTheFirstReadToRepairAndTell("parentless", encoding, "parent links are missing: 1");
        EXPECT_TRUE(holders(SURF_HOLDER_PLANE_SECTION).empty()) << "the holder stayed a holder";
        EXPECT_EQ(holders(ASURF_FREE).size(), plainBefore + 1);
    }
}

// A document holding a B-spline whose knots are not clamped opens in either
// encoding and regenerates: its kernel edge is built and faceted on its domain
// (the faceting read poles past the last one before), and it round-trips.
TEST_F(DocumentRoundTrip, AnUnclampedBSplineRegeneratesAfterAReopen) {
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        FreshDocument();
        const std::vector<Pt3D> poles{{0, 0, 0},  {1, 2, 0}, {3, 3, 1}, {4, 0, 2},
                                      {6, -1, 1}, {7, 2, 0}, {9, 1, 0}};
        Add(new BSplClass(3, poles, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        const std::string path = dir.file(std::string("unclamped.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const std::vector<EntData*> read = Entities(document->model.get());
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(read[0]->Type(), ENT_BSPL);
        EXPECT_EQ(read[0]->Update(), 1);
        EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, "unclamped B-spline"));
    }
}

// Two layers named "1", the second's name damaged in the file after its "1"
// (a zero byte, a control character, a byte of no character), in a document of
// either encoding: the first read gives each record a layer of its own, and a
// binary save and a reopen keep each layer's id, name and entities.
TEST_F(DocumentRoundTrip, LayersOfOneNameKeepTheirIdsAndEntitiesThroughABinarySave) {
    const struct {
        const char* what;
        std::string damage;
    } cases[] = {
        {"a zero byte", std::string(1, '\0')},
        {"a control character", "\x01"},
        {"a byte of no character", "\x81"},
    };
    for (short encoding : kDocEncodings)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(EncodingName(encoding)) + ", " + c.what);
            FreshDocument();
            LayerClass& layers = *document->layers;
            const int16_t plain = layers.AddLayer("1", 0, 0);
            const int16_t marked = layers.AddLayer("1~", 0, 0);
            ASSERT_GT(plain, 0);
            ASSERT_GT(marked, plain);
            Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->Flags().layer = plain;
            Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0))->Flags().layer = plain;
            Add(new CircleClass(Pt3D(5, 5, 0), 1.0))->Flags().layer = marked;
            const std::string made = dir.file("twins.made");
            ASSERT_EQ(Save(made, encoding), 1) << (messages.empty() ? "" : messages[0]);
            std::string bytes = SlurpFile(made);
            const std::size_t at = bytes.find("1~");
            ASSERT_NE(at, std::string::npos);
            ASSERT_EQ(bytes.find("1~", at + 1), std::string::npos);
            bytes.replace(at + 1, 1, c.damage);
            const std::string damaged = dir.file("twins.damaged");
            SpillFile(damaged, bytes);
            // Each entity's kind and layer, in model order.
            const auto placed = [this] {
                std::vector<std::pair<int32_t, int16_t>> out;
                for (EntData* e : Entities(document->model.get()))
                    out.emplace_back(e->Type(), e->Flags().layer);
                return out;
            };
            ASSERT_TRUE(Open(damaged, encoding)) << (messages.empty() ? "" : messages[0]);
            const auto read = placed();
            ASSERT_EQ(read.size(), 3u);
            EXPECT_EQ(read[0].second, read[1].second);
            EXPECT_NE(read[0].second, read[2].second) << "the circle moved to the lines' layer";
            EXPECT_EQ(document->layers->GetName(read[0].second), "1");
            EXPECT_EQ(document->layers->GetName(read[2].second).substr(0, 1), "1");
            const std::string first = Model();
            const std::string saved = dir.file("twins.saved");
            ASSERT_EQ(Save(saved, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
            ASSERT_TRUE(Open(saved, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
            EXPECT_EQ(placed(), read);
            EXPECT_EQ(Model(), first);
            EXPECT_TRUE(RoundTrips(Hooks(), damaged, encoding, c.what));
        }
}

// A surface trimmed by a line: the pieces, their holder and the surface.
struct TrimmedSquare {
    ASurfClass* surface = nullptr;
    ASurfClass* holder = nullptr;
    std::vector<ASurfClass*> pieces;
};

class TrimmedSurfaceDocuments : public NewerKindsRoundTrip {
  protected:
    TrimmedSquare Trim() {
        TrimmedSquare t;
        t.surface = Square(20, 0, 30, 10);
        LineClass* cut = Line(Pt3D(25, -1, 0), Pt3D(25, 11, 0));
        t.pieces = surftool_TrimSurface(t.surface, {cut});
        EXPECT_EQ(t.pieces.size(), 2u);
        t.holder = Found(SURF_HOLDER_TRIM);
        EXPECT_NE(t.holder, nullptr);
        return t;
    }
    // The live surface of the kind, the first in model order, or null.
    ASurfClass* Found(uint8_t kind) const {
        for (EntData* e : Entities(document->model.get()))
            if (e->Type() == ENT_ASURF && e->IsSubType() == kind && e->Flags().DeleteState() == ENT_LIVE)
                return static_cast<ASurfClass*>(e);
        return nullptr;
    }
    // The shown pieces of the trim holder with whether each has a body and its
    // faces, edges and area.
    std::vector<std::string> ShownPieces() const {
        std::vector<std::string> out;
        for (EntData* e : Entities(document->model.get())) {
            EntData* parent = nullptr;
            if (e->Type() != ENT_ASURF || e->IsSubType() != ASURF_FREE || e->Flags().hiddenState != 0 ||
                !link_FindParent(e->LinkHead(), LINK_TRIM_SURF, 1, &parent))
                continue;
            const KernelObject body = GEI_GetBody(e);
            std::ostringstream row;
            row.precision(9);
            row << "piece " << e->GetId() << " failure "
                << int(static_cast<ASurfClass*>(e)->fields.FailureState);
            double area = 0;
            if (body && tvk::area(*body.body, area).ok())
                row << " body " << body.body->faceCount() << ' ' << body.body->edgeCount() << ' ' << area;
            else
                row << " no body";
            out.push_back(row.str());
        }
        return out;
    }
};

// Saves the document in full (every body written) and gives the copy whose
// last kernel block, the last entity's body, has a byte of its payload changed.
std::string DamagedLastBody(const std::string& saved, const std::string& damaged) {
    std::string bytes = SlurpFile(saved);
    const std::size_t block = bytes.rfind("TVKB");
    if (block == std::string::npos || block + tvk::kBlockHeaderSize + 40 >= bytes.size())
        return {};
    bytes[block + tvk::kBlockHeaderSize + 40] ^= 0x5A;
    SpillFile(damaged, bytes);
    return damaged;
}

// A piece of a trimmed surface whose kernel data in the file is damaged: the
// open rebuilds it from its holder, shows it and says so, and a compact binary
// save and a reopen show it again with the body it had. A surface without
// parents whose body is damaged is kept without one, and the open says so.
TEST_F(TrimmedSurfaceDocuments, APieceWhoseKernelDataWasDamagedIsShownAfterACompactSaveAndReopen) {
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = false;
    const TrimmedSquare t = Trim();
    ASSERT_FALSE(HasFailure());
    // A failed piece the holder hands its sheet again is whole, and drawn so.
    t.pieces[1]->fields.FailureState = ASURF_FAILED;
    ASSERT_EQ(t.holder->Update(), 1);
    EXPECT_EQ(t.pieces[1]->fields.FailureState, 0);
    const std::vector<std::string> made = ShownPieces();
    ASSERT_EQ(made.size(), 2u);
    const std::string full = dir.file("trimmed.full");
    ASSERT_EQ(Save(full, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
    const std::string damaged = DamagedLastBody(full, dir.file("trimmed.damaged"));
    ASSERT_FALSE(damaged.empty());
    ASSERT_TRUE(Open(damaged, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be read: 1. They were rebuilt from their parents"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(ShownPieces(), made) << "after the open of the damaged file";
    filing.compact = true;
    const std::string compact = dir.file("trimmed.compact");
    ASSERT_EQ(Save(compact, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages[0]);
    ASSERT_TRUE(Open(compact, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(ShownPieces(), made) << "after the compact save and reopen";

    FreshDocument();
    filing.compact = false;
    Square(0, 0, 4, 4);
    const std::string lone = dir.file("lone.full");
    ASSERT_EQ(Save(lone, FILETYPE_NATIVE), 1);
    const std::string loneDamaged = DamagedLastBody(lone, dir.file("lone.damaged"));
    ASSERT_FALSE(loneDamaged.empty());
    ASSERT_TRUE(Open(loneDamaged, FILETYPE_NATIVE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be rebuilt: 1. They are kept without a body"), std::string::npos)
        << messages[0];
    ASurfClass* kept = Found(ASURF_FREE);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(GEI_GetBody(kept));
    EXPECT_EQ(kept->fields.FailureState, ASURF_FAILED);
}

// A trim holder whose rebuild failed (its tool's link is gone) keeps the body
// it had and is saved with it, compact or not: reopened from either encoding, the body is read
// back, and it stays through every later save.
TEST_F(TrimmedSurfaceDocuments, ATrimHolderWhoseRebuildFailedKeepsItsSavedBodyThroughAReopen) {
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    for (bool compact : {false, true})
        for (short encoding : kDocEncodings) {
            SCOPED_TRACE(std::string(EncodingName(encoding)) + (compact ? ", compact" : ", full"));
            filing.compact = compact;
            FreshDocument();
            const TrimmedSquare t = Trim();
            ASSERT_NE(t.holder, nullptr);
            ASSERT_EQ(GEI_ReplaceBody(t.holder, GEI_GetBody(t.surface), true), 1);
            for (LinkRecord* r = t.holder->LinkHead(); r != nullptr; r = r->next)
                if (r->role == LINK_ROLE_CHILD && r->other != t.surface) {
                    link_RemovePair(t.holder, r);
                    break;
                }
            ASSERT_EQ(t.holder->Update(), 0);
            ASSERT_EQ(t.holder->fields.FailureState, ASURF_FAILED);
            const KernelObject kept = GEI_GetBody(t.holder);
            ASSERT_TRUE(kept);
            const std::string path = dir.file(std::string("failed.") + EncodingName(encoding));
            ASSERT_EQ(Save(path, encoding), 1) << (messages.empty() ? "" : messages[0]);
            ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
            ASurfClass* holder = Found(SURF_HOLDER_TRIM);
            ASSERT_NE(holder, nullptr);
            const KernelObject read = GEI_GetBody(holder);
            ASSERT_TRUE(read) << "the saved body was not read back";
            EXPECT_EQ(read.body->faceCount(), kept.body->faceCount());
            EXPECT_EQ(read.body->edgeCount(), kept.body->edgeCount());
            EXPECT_TRUE(RoundTrips(Hooks(), path, encoding, "failed holder"));
        }
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// What a render library item gives the model comes back through every save
// and reopen: a material item on a solid, a background and an environment
// map item on the model, and a decal item on a face. Each opens, saves and
// opens again to the same entities, and what it gave, added to the library
// again, is the item it came from.
TEST_F(NewerKindsRoundTrip, WhatRenderLibraryItemsGiveTheModelRoundTrips) {
    const std::string library = dir.file("library");
    std::filesystem::create_directories(library);
    const auto bytesOf = [](const std::string& path) {
        IniFile_FlushAll();
        return SlurpFile(path);
    };
    struct Case {
        const char* what;
        // Applies the item to the model and gives the item file its result
        // makes when it is added to the library again (empty for none).
        std::function<std::string(BlockClass&, int32_t face)> apply;
        std::function<std::string()> readBack;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a material on a solid",
         [&](BlockClass& block, int32_t) {
             const std::string item = library + "/MetalChrome.tsm";
             SpillFile(item,
                       "[Material]\nCategory=Metal\nName=Chrome\n[Reflectance]\nType=environment\n"
                       "[TextureSpace]\nType=auto axis\nscale=2\n"
                       "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nLabel=Size\n");
             auto* material = new kelRenderMaterial(item.c_str());
             EXPECT_TRUE(material->HasKitMaterial());
             auto* props = Add(new kelRenderProps(material, -1));
             link_Add(&block, props, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
             const std::string again = library + "/first.tsm";
             EXPECT_EQ(kelRenderMaterial(item.c_str()).WriteSpecFile(again.c_str(), "Metal", "Chrome"), 1);
             EXPECT_NE(bytesOf(again).find("Type=environment"), std::string::npos) << "its shaders were read";
             return again;
         },
         [&] {
             for (EntData* e : Entities(document->model.get()))
                 if (kelRenderProps* p = rendprops_Of(e);
                     p && e->Type() == ENT_RENDER_PROPS && p->GetMaterial()) {
                     const std::string again = library + "/again.tsm";
                     std::filesystem::remove(again);
                     EXPECT_EQ(p->GetMaterial()->WriteSpecFile(again.c_str(), "Metal", "Chrome"), 1);
                     return again;
                 }
             ADD_FAILURE() << "the solid's material was not read back";
             return std::string();
         },
         {}},
        {"a decal on a face",
         [&](BlockClass& block, int32_t face) {
             kelRenderDecal made;
             made.SetWidth(2.0);
             made.SetHeight(3.0);
             made.SetRotation(0.25);
             const std::string item = library + "/LabelsLogo.tsd";
             EXPECT_TRUE(made.WriteSpec(item.c_str(), "Labels", "Logo"));
             IniFile_FlushAll();
             auto* decal = Add(new kelRenderDecal(item.c_str()));
             decal->SetFace(face, 0.5, 0.5);
             link_Add(&block, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
             EXPECT_EQ(decal->Update(), 1);
             return item;
         },
         [&] {
             for (EntData* e : Entities(document->model.get()))
                 if (auto* d = dynamic_cast<kelRenderDecal*>(e)) {
                     const std::string again = library + "/again.tsd";
                     std::filesystem::remove(again);
                     EXPECT_TRUE(d->WriteSpec(again.c_str(), "Labels", "Logo"));
                     return again;
                 }
             ADD_FAILURE() << "the decal was not read back";
             return std::string();
         },
         {}},
        {"a background on the model",
         [&](BlockClass&, int32_t) {
             const std::string item = library + "/SkyRed.tsb";
             SpillFile(item, "[Info]\nCategory=Sky\nName=Red\n[Background]\nType=plain\ncolour=255,0,0\n");
             kelBackgroundSpec background(item.c_str());
             EXPECT_EQ(background.ApplyToEntity(nullptr), 1);
             return std::string();
         },
         [] { return std::string(); },
         [] {
             kelShaderBackground* back = rend_GetModelBackgroundShader(false);
             ASSERT_NE(back, nullptr) << "the model's background was not read back";
             EXPECT_EQ(back->GetTypeName(), "plain");
             Color8 colour{};
             ASSERT_TRUE(back->GetArgColor("colour", &colour));
             EXPECT_EQ(int(colour.red), 255);
             EXPECT_EQ(int(colour.green), 0);
         }},
        {"an environment map on the model",
         [&](BlockClass&, int32_t) {
             const std::string item = library + "/SkyBlue.tse";
             SpillFile(item,
                       "[Info]\nCategory=Sky\nName=Blue\n[EnvironmentMap]\ntype=sphere\nimage1=blue.jpg\n");
             kelEnvMapSpec map(item.c_str());
             EXPECT_EQ(map.ApplyToEntity(nullptr), 1);
             return std::string();
         },
         [] { return std::string(); },
         [] {
             EnvironmentMapRecord map;
             ASSERT_TRUE(rend_GetModelEnvironment(false, &map))
                 << "the model's environment map was not read back";
             EXPECT_EQ(map.use, 1);
             EXPECT_EQ(map.mapType, 4);
             EXPECT_EQ(map.images[0], "blue.jpg");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDocument();
        auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10));
        ASSERT_EQ(block->Update(), 1);
        Pt3D closest;
        double u = 0, v = 0;
        int32_t top = -1;
        ASSERT_NE(Solid_ClosestPoint(block, Pt3D(5, 5, 10), &closest, &u, &v, &top), 0);
        const std::string item = c.apply(*block, top);
        const std::string itemBytes = item.empty() ? std::string() : bytesOf(item);
        ASSERT_FALSE(HasFailure());
        messages.clear();
        ExpectRoundTripsWithCompactFilingOnAndOff("library-item");
        if (!item.empty()) {
            const std::string again = c.readBack();
            ASSERT_FALSE(again.empty());
            EXPECT_EQ(bytesOf(again), itemBytes) << "added to the library again, the item is another";
        }
        if (c.check)
            c.check();
    }
}

}  // namespace
}  // namespace torvex::test
