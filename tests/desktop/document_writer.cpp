// The desktop suite's maker of documents that its cases open: a program of its
// own that writes a native document with the program's writer, under the
// program's wiring, so that a desktop case finds on disk what no tool of the
// running program makes yet.
//
//   desktop_document_writer sheet PATH   a free B-spline sheet over x and y
//                                        from -20 to 20, gently curved, in a
//                                        bright blue
//   desktop_document_writer capped PATH  a green block 10 x 10 x 2 about the
//                                        origin and a plane surface through
//                                        the origin facing up, sized to the
//                                        model, in blue, clipping the views
//                                        and capping in red
//   desktop_document_writer polygon PATH a rectangle from (-20, -10) to
//                                        (20, 10) filled with pattern 3 in
//                                        blue, outlined in red
//   desktop_document_writer marks PATH  the polygon document's rectangle and a
//                                        green point entity at (35, 0)
//   desktop_document_writer gdtframe PATH
//                                        a blue feature-control frame of one
//                                        row (flatness 0.01 to datum A) with
//                                        its leader from the origin
//   desktop_document_writer dimensions PATH
//                                        the rectangle's four sides as red
//                                        lines with a horizontal dimension
//                                        below, a vertical one right, an
//                                        oblique one left and a parallel one
//                                        above, in blue
//   desktop_document_writer drawingview PATH
//                                        a red block 10 x 10 x 4 left of the
//                                        origin and, on the sheet right of
//                                        it, a framed, labelled front view of
//                                        it from (20, 15) to (60, -15), its
//                                        curves made
//   desktop_document_writer opaqueview PATH
//                                        the drawingview document with the view
//                                        opaque and a blue sheet line along y = 0
//                                        from x = 0 to 80, across its frame and
//                                        drawn before it
//   desktop_document_writer damagedhatch PATH
//                                        a hatch with one family that cannot be
//                                        drawn (height 0) and, after it, a red
//                                        line from (-20, 0) to (20, 0)
//   desktop_document_writer block PATH  a red block 10 x 10 x 4 about the origin,
//                                        alone
//   desktop_document_writer roundedblock PATH
//                                        a green block 10 x 10 x 4 about the
//                                        origin with its two top edges along x
//                                        rounded by 1 (one edge blend, the block
//                                        hidden behind it)
//   desktop_document_writer attributedblock PATH
//                                        the same block carrying the bill-of-
//                                        materials set "Parts" (Part "Bracket",
//                                        its Volume)
//   desktop_document_writer materialblock PATH
//                                        the same block with a material of its
//                                        own, its render properties named
//                                        "Chrome"
//   desktop_document_writer decalblock PATH
//                                        the same block with a decal on its top
//                                        face whose logo picture,
//                                        "missing_label.png", is in no folder
//   desktop_document_writer sketch PATH  a sketch on the world plane holding two
//                                        red lines, (-15, -5) to (15, -5) and on
//                                        to (15, 8), and a blue line outside
//                                        it from (-15, 10) to (15, 10)
//   desktop_document_writer sketchdim PATH
//                                        the sketch's two red lines with a blue
//                                        driving horizontal dimension of 30 (D1)
//                                        below the lower one, with its hidden
//                                        distance constraint
//   desktop_document_writer trim PATH   a flat free B-spline sheet over x and y
//                                        from -20 to 20 in blue and a red line
//                                        lying on it from (-10, -20) to
//                                        (10, 20), from edge to edge
//   desktop_document_writer trimmed PATH
//                                        the trim document's sheet trimmed by
//                                        its line: two blue pieces either side
//                                        of the red line (the sheet hidden)
//   desktop_document_writer trimdisc PATH
//                                        the trim document's flat blue sheet
//                                        with a red circle of radius 8 lying
//                                        on it about the origin
//   desktop_document_writer holed PATH  a flat blue B-spline patch over x and y
//                                        from -20 to 20 with a square hole from
//                                        -4 to 4 each way
//   desktop_document_writer crease PATH two blue bicubic patches 20 x 40 meeting
//                                        along x = 0, the one right of it
//                                        rising at 10 degrees
//   desktop_document_writer overlap PATH two flat blue squares 24 x 20 about the
//                                        x axis, from x = -20 to 4 and from
//                                        -4 to 20
//   desktop_document_writer adjacent PATH
//                                        two flat squares 20 x 20 sharing the
//                                        edge x = 0, the right one red, then
//                                        the left one blue
//   desktop_document_writer sphere PATH a blue sphere of radius 10 about the
//                                        origin
//   desktop_document_writer spherecylinder PATH
//                                        a grey sphere of radius 5 about
//                                        (-10, 0, 0) and a grey cylinder of
//                                        radius 4 from (10, 0, -4) to
//                                        (10, 0, 4)
//   desktop_document_writer twoblocks PATH
//                                        two red blocks 10 x 10 x 4 on their
//                                        base centres (0, 0, -2) and (7.5, 0,
//                                        -2), overlapping by a quarter
//   desktop_document_writer blockshell PATH
//                                        a red block 10 x 10 x 4 about the
//                                        origin and, right of it, a blue solid
//                                        whose body is five faces of a block
//                                        of side 6: a shell left open
//   desktop_document_writer shelledblock PATH
//                                        a green block 5 x 2 x 2 on the base
//                                        centre (0, 0, -1) shelled 0.25 with
//                                        its top face open (the block hidden
//                                        behind the shell)
//   desktop_document_writer polarpattern PATH
//                                        a red plate 12 x 12 x 1 on the world
//                                        plane with a boss 2 x 2 x 1 at
//                                        (-3, 0) on top, the boss repeated
//                                        four times about the origin by a
//                                        polar pattern of its faces (the
//                                        plate hidden behind it)
//
// Messages the writer would show go to the standard error. Exit status 0 when
// the document was written, 1 otherwise, 2 for a wrong command line.
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dim_attach.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "tests/desktop/document_program.h"
#include "tests/platform/kernel/faulty_bodies.h"

namespace {

ASurfClass* Sheet(bool flat = false) {
    auto f = [flat](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, flat ? 0.0 : 0.004 * (u * u - v * v)};
        return true;
    };
    const tvk::OpResult made = tvk::geom::fitSurfaceFunction(f, -20, 20, -20, 20, 1e-4);
    if (!made.ok())
        return nullptr;
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    sheet->Flags().shown = 1;
    sheet->Pen().SetColor(Color8(0, 90, 255));
    if (GEI_ReplaceBody(sheet, KernelObject::OfBody(made.body), true) != 1) {
        delete sheet;
        return nullptr;
    }
    return sheet;
}

// The capped scene's entities, appended to the model; false when one could not be made.
bool AppendCapped(EntListClass& model) {
    auto* block = new BlockClass(Pt3D(0, 0, -1), 10, 10, 2);
    block->Flags().shown = 1;
    block->Pen().SetColor(Color8(0, 190, 0));
    if (block->Update() != 1 || !model.Append(block)) {
        delete block;
        return false;
    }
    SurfClass* plane = plane_New(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1);
    if (plane == nullptr)
        return false;
    plane->Flags().shown = 1;
    plane->Pen().SetColor(Color8(0, 0, 200));
    plane->fields.clipping = 1;
    plane->SetCapColor(PLANE_CAPS_CAP_COLOR, Color8(255, 0, 0));
    if (!model.Append(plane)) {
        delete plane;
        return false;
    }
    return true;
}

EntData* FilledRectangle() {
    auto* polygon = new PolyClass();
    polygon->SetSubType(POLY_RECT_CORNERS);
    polygon->SetPtsArray({Pt3D(-20, -10, 0), Pt3D(20, 10, 0)});
    polygon->Block().fillPattern = 3;
    polygon->Block().fillColor = Color8(0, 0, 255);
    polygon->Block().outline = 1;
    polygon->Pen().SetColor(Color8(255, 0, 0));
    polygon->Flags().shown = 1;
    polygon->Update();
    return polygon;
}

// The filled rectangle and a green point entity right of it.
bool AppendMarks(EntListClass& model) {
    EntData* polygon = FilledRectangle();
    if (!model.Append(polygon)) {
        delete polygon;
        return false;
    }
    auto* point = new PointClass(Pt3D(35, 0, 0));
    point->Flags().shown = 1;
    point->Pen().SetColor(Color8(0, 200, 0));
    point->Update();
    if (!model.Append(point)) {
        delete point;
        return false;
    }
    return true;
}

// One linear dimension in blue with sizes that read at the fitted view's scale.
DimenClass* Dimension(uint8_t kind, const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, double textHeight = 2.5) {
    auto* d = new DimenClass(DefaultDimStyle, kind);
    DimStyleRecord& s = d->Style;
    s.PlaneX = Pt3D(1, 0, 0);
    s.PlaneY = Pt3D(0, 1, 0);
    s.PlaneNormal = Pt3D(0, 0, 1);
    s.ExtensionGap = 1;
    s.ExtensionOver = 1;
    s.ArrowLength = 2;
    s.ArrowHeight = 1;
    s.ArrowLeader = 2;
    s.ArrowType = 2;
    s.FontHeight = textHeight;
    s.TextPlacement = DIM_PLACE_BREAK_IN;
    s.ToleranceMode = 1;
    s.Precision = 0;
    s.FontIndex = DIM_STROKE_FONT;
    s.WitnessStart = s.WitnessEnd = 1;
    d->Flags().shown = 1;
    d->Pen().SetColor(Color8(0, 0, 255));
    const Pt3D pts[3] = {p0, p1, p2};
    d->AssignPts(pts, 3);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    return d;
}

bool AppendDimensions(EntListClass& model) {
    const Pt3D corners[4] = {Pt3D(-20, -10, 0), Pt3D(20, -10, 0), Pt3D(20, 10, 0), Pt3D(-20, 10, 0)};
    for (int i = 0; i < 4; ++i) {
        auto* side = new LineClass(&corners[i], &corners[(i + 1) % 4]);
        side->Flags().shown = 1;
        side->Pen().SetColor(Color8(255, 0, 0));
        side->Update();
        if (!model.Append(side)) {
            delete side;
            return false;
        }
    }
    DimenClass* dims[4] = {
        Dimension(DIM_KIND_HORIZONTAL, corners[0], corners[1], Pt3D(0, -17, 0)),
        Dimension(DIM_KIND_VERTICAL, corners[1], corners[2], Pt3D(27, 0, 0)),
        Dimension(DIM_KIND_PARALLEL, corners[3], corners[0], Pt3D(-27, 0, 0)),
        // Its text larger than the others': a style copied onto it shows.
        Dimension(DIM_KIND_LINEAR, corners[2], corners[3], Pt3D(0, 17, 0), 4.0),
    };
    for (DimenClass* d : dims)
        if (!model.Append(d)) {
            delete d;
            return false;
        }
    return true;
}

bool AppendGdtFrame(EntListClass& model) {
    GdtFrameRecord r;
    r.Rows[0].GeomCharac = 8;
    r.Rows[0].Tolerance = 0.01;
    r.Rows[0].Datums[0] = {1, "A", "", -1, -1};
    DimStyleRecord style = DefaultDimStyle;
    style.PlaneX = Pt3D(1, 0, 0);
    style.PlaneY = Pt3D(0, 1, 0);
    style.PlaneNormal = Pt3D(0, 0, 1);
    style.FontHeight = 4;
    style.ArrowLeader = 2;
    style.ToleranceMode = 1;
    auto* frame = new GDTDim(style, &r);
    frame->Flags().shown = 1;
    frame->Pen().SetColor(Color8(0, 0, 255));
    const Pt3D leader[2] = {Pt3D(0, 0, 0), Pt3D(6, 6, 0)};
    frame->AssignPts(leader, 2);
    if (gdt_Regenerate(*frame, true) != 1 || !model.Append(frame)) {
        delete frame;
        return false;
    }
    return true;
}

bool AppendDrawingView(EntListClass& model) {
    auto* block = new BlockClass(Pt3D(-25, 0, -2), 10, 10, 4);
    block->Flags().shown = 1;
    block->Pen().SetColor(Color8(255, 0, 0));
    if (block->Update() != 1 || !model.Append(block)) {
        delete block;
        return false;
    }
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_MODEL);
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(Pt3D(-25, -100, 0), Pt3D(-25, 0, 0), Pt3D(0, 0, 1));
    camera->SetViewName("Front");
    view->SetCamera(std::move(camera));
    view->SetPtsArray({Pt3D(20, 15, 0), Pt3D(60, -15, 0)});
    AuxViewSettings& v = view->Settings();
    v.frameMinX = -20, v.frameMaxX = 20, v.frameMinY = -15, v.frameMaxY = 15;
    v.showFrame = 1;
    v.showLabel = 1;
    v.showScale = 1;
    v.shadeMode = 7;
    v.hiddenLineMode = 0;
    v.edgePens = {255, 255, 0, 0, 0};
    view->Flags().shown = 1;
    if (!model.Append(view)) {
        delete view;
        return false;
    }
    link_Add(block, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    view->SetLabel("");
    return view->Regenerate(true);
}

bool AppendBlock(EntListClass& model) {
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 4);
    block->Flags().shown = 1;
    block->Pen().SetColor(Color8(255, 0, 0));
    if (block->Update() != 1 || !model.Append(block)) {
        delete block;
        return false;
    }
    return true;
}

// A red cube three inches on a side: a small part, as a part a drawing sheet shows at a
// larger scale.
bool AppendSmallCube(EntListClass& model) {
    auto* cube = new BlockClass(Pt3D(0, 0, 0), 3, 3, 3);
    cube->Flags().shown = 1;
    cube->Pen().SetColor(Color8(255, 0, 0));
    if (cube->Update() != 1 || !model.Append(cube)) {
        delete cube;
        return false;
    }
    return true;
}

// Two blocks that overlap by a quarter of their width.
bool AppendTwoBlocks(EntListClass& model) {
    for (double x : {0.0, 7.5}) {
        auto* block = new BlockClass(Pt3D(x, 0, -2), 10, 10, 4);
        block->Flags().shown = 1;
        block->Pen().SetColor(Color8(255, 0, 0));
        if (block->Update() != 1 || !model.Append(block)) {
            delete block;
            return false;
        }
    }
    return true;
}

// The block and, right of it, a solid whose shell is left open.
bool AppendBlockAndOpenShell(EntListClass& model) {
    if (!AppendBlock(model))
        return false;
    auto* open = new SolidClass();
    open->SetSubType(solidsub::plain);
    open->Flags().shown = 1;
    open->Pen().SetColor(Color8(0, 90, 255));
    if (GEI_ReplaceBody(open, KernelObject::OfBody(torvex::test::OpenShellBody(6, {14, 0, 0})), false) != 1 ||
        !model.Append(open)) {
        delete open;
        return false;
    }
    return true;
}

// A green 5 x 2 x 2 block shelled 0.25 with its top face opened.
bool AppendShelledBlock(EntListClass& model) {
    const Color8 green(0, 160, 0);
    auto* block = new BlockClass(Pt3D(0, 0, -1), 5, 2, 2);
    block->Pen().SetColor(green);
    if (block->Update() != 1 || !block->Body() || !model.Append(block)) {
        delete block;
        return false;
    }
    int32_t top = -1;
    const tvk::Body& body = *block->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        Pt3D normal;
        if (GEI_PlanarFaceNormal(body, f, &normal) && normal.z > 0.999)
            top = body.faceId(f);
    }
    if (top < 0)
        return false;
    auto* shell = new ShellSolidClass();
    shell->SetSubType(230);
    shell->data.D1 = 0.25;
    shell->SetFaceThickness(top, 0.0, 0);
    shell->Pen().SetColor(green);
    shell->Flags().shown = 1;
    link_Add(block, shell, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
    block->Flags().hiddenState = 1;
    if (shell->Update() != 1 || !model.Append(shell)) {
        link_RemoveAll(shell, 0, 0);
        delete shell;
        return false;
    }
    return true;
}

// The block with a material of its own, its render properties named "Chrome".
bool AppendMaterialBlock(EntListClass& model) {
    if (!AppendBlock(model))
        return false;
    EntData* block = EntListClass::GetTail(&model)->GetEntity();
    auto* props = new kelRenderProps(new kelRenderMaterial(""), -1);
    props->SetName("Chrome");
    if (!model.Append(props)) {
        delete props;
        return false;
    }
    link_Add(block, props, LINK_RENDER_PROPS, 0, 1);
    return true;
}

// The block with a decal in the middle of its top face, naming a picture no folder has.
bool AppendDecalBlock(EntListClass& model) {
    if (!AppendBlock(model))
        return false;
    EntData* block = EntListClass::GetTail(&model)->GetEntity();
    // The top face, found by its normal at the middle of its parameter box
    // (parameters above 1000 are fractions of the box).
    constexpr double kMiddle = 1000.5;
    int32_t face = -1;
    for (int32_t id = 0; id < 64 && face < 0; ++id) {
        Pt3D point, normal;
        if (GEI_EvalFaceByIdAt(block, id, kMiddle, kMiddle, &point, &normal) && normal.z > 0.99)
            face = id;
    }
    if (face < 0) {
        std::fprintf(stderr, "the block has no top face for the decal\n");
        return false;
    }
    auto* decal = new kelRenderDecal();
    decal->Flags().shown = 1;
    decal->SetWidth(4.0);
    decal->SetHeight(4.0);
    decal->SetMaskFactor(1.0);
    decal->SetLogoImage("missing_label.png");
    decal->SetFace(face, kMiddle, kMiddle);
    if (!model.Append(decal)) {
        delete decal;
        return false;
    }
    link_Add(block, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    if (decal->Update() != 1) {
        std::fprintf(stderr, "the decal could not be placed on face %d\n", static_cast<int>(face));
        return false;
    }
    return true;
}

// A block solid, a text and a horizontal dimension: the kinds a drafting DXF carries.
bool AppendDxfKinds(EntListClass& model) {
    if (!AppendBlock(model))
        return false;
    auto* text = new TextClass(Pt3D(-15, 12, 0), "Plate");
    text->Flags().shown = 1;
    text->SetHeight(2.5);
    text->Update();
    if (!model.Append(text)) {
        delete text;
        return false;
    }
    DimenClass* d = Dimension(DIM_KIND_HORIZONTAL, Pt3D(0, -2, 0), Pt3D(10, -2, 0), Pt3D(5, -8, 0));
    if (!model.Append(d)) {
        delete d;
        return false;
    }
    return true;
}

// A green block with its two top edges along x rounded by one edge blend.
bool AppendRoundedBlock(EntListClass& model) {
    const Color8 green(0, 160, 0);
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 4);
    block->Pen().SetColor(green);
    if (block->Update() != 1 || !block->Body() || !model.Append(block)) {
        delete block;
        return false;
    }
    auto* round = new BlendSolidClass();
    round->SetSubType(235);
    const tvk::Body& body = *block->Body();
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (!tvk::edgeEnds(body, e, ends) || ends.start.z < 1.99 || ends.end.z < 1.99 ||
            std::fabs(ends.start.y - ends.end.y) > 1e-9)
            continue;
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(block, body.edgeId(e), &f1, &f2);
        round->SetEdgeBlend(body.edgeId(e), f1, f2, 1.0, 1);
    }
    round->data.D1 = 1.0;
    round->Flags().shown = 1;
    round->Pen().SetColor(green);
    link_Add(block, round, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    block->Flags().hiddenState = 1;
    if (round->Update() != 1 || !model.Append(round)) {
        link_RemoveAll(round, 0, 0);
        delete round;
        return false;
    }
    return true;
}

// A green 10 x 10 x 2 plate with a hole feature of three placements through it;
// the plate and the placement points hidden, the hole (the chain's result) shown.
bool AppendDrilledBlock(EntListClass& model) {
    const Color8 green(0, 160, 0);
    auto* plate = new BlockClass(Pt3D(0, 0, -2), 10, 10, 2);
    plate->Pen().SetColor(green);
    plate->SetName("Plate");
    if (plate->Update() != 1 || !model.Append(plate)) {
        delete plate;
        return false;
    }
    auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    hole->SetDiameter(1.0, false);
    hole->SetName("Drill");
    hole->Pen().SetColor(green);
    hole->Flags().shown = 1;
    link_Add(plate, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    for (const Pt3D& p : {Pt3D(-3, -3, 0), Pt3D(0, 2, 0), Pt3D(3, -1, 0)}) {
        auto* placement = new PointClass(p);
        placement->Flags().hiddenState = 1;
        link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        if (!model.Append(placement)) {
            delete placement;
            return false;
        }
    }
    plate->Flags().hiddenState = 1;
    if (hole->Update() != 1 || !model.Append(hole)) {
        link_RemoveAll(hole, 0, 0);
        delete hole;
        return false;
    }
    return true;
}

// The drilled plate whose chain goes on with a blend of one top edge along x.
bool AppendBlendedBlock(EntListClass& model) {
    if (!AppendDrilledBlock(model))
        return false;
    auto* hole = dynamic_cast<SolidClass*>(EntListClass::GetTail(&model)->GetEntity());
    if (hole == nullptr || !hole->Body())
        return false;
    auto* blend = new BlendSolidClass();
    blend->SetSubType(235);
    const tvk::Body& body = *hole->Body();
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (!tvk::edgeEnds(body, e, ends) || ends.start.z < -1e-9 || ends.end.z < -1e-9 ||
            std::fabs(ends.start.y - ends.end.y) > 1e-9 || std::fabs(ends.start.x - ends.end.x) < 1.0)
            continue;
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(hole, body.edgeId(e), &f1, &f2);
        blend->SetEdgeBlend(body.edgeId(e), f1, f2, 1.0, 1);
        break;
    }
    blend->data.D1 = 1.0;
    blend->SetName("Round");
    blend->Pen().SetColor(Color8(0, 160, 0));
    blend->Flags().shown = 1;
    link_Add(hole, blend, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    hole->Flags().hiddenState = 1;
    if (blend->Update() != 1 || !model.Append(blend)) {
        link_RemoveAll(blend, 0, 0);
        delete blend;
        return false;
    }
    return true;
}

// The block carrying a bill-of-materials set "Parts": its part name and its volume.
bool AppendAttributedBlock(EntListClass& model) {
    if (!AppendBlock(model))
        return false;
    EntData* block = EntListClass::GetTail(&model)->GetEntity();
    auto* set = new AttributeClass();
    set->SetTitle("Parts");
    if (!set->AddField("Part", ATTR_STRING) || !set->AddField("Volume", ATTR_VOLUME) || !model.Append(set)) {
        delete set;
        return false;
    }
    set->Field(0).text = "Bracket";
    link_Add(block, set, LINK_ATT_BOM, 0, 1);
    return true;
}

LineClass* ColouredLine(EntListClass& model, const Pt3D& a, const Pt3D& b, const Color8& colour) {
    auto* line = new LineClass(&a, &b);
    line->Flags().shown = 1;
    line->Pen().SetColor(colour);
    line->Update();
    if (!model.Append(line)) {
        delete line;
        return nullptr;
    }
    return line;
}

bool AppendOpaqueView(EntListClass& model) {
    // The sheet line first: the view drawn after it covers it inside its frame.
    if (ColouredLine(model, Pt3D(0, 0, 0), Pt3D(80, 0, 0), Color8(0, 0, 255)) == nullptr ||
        !AppendDrawingView(model))
        return false;
    for (EntListElement* el = model.GetHead(); el != nullptr; el = el->Next())
        if (AuxViewClass* v = auxview_Of(el->GetEntity()))
            v->Settings().opaque = 1;
    return true;
}

bool AppendSketch(EntListClass& model) {
    sketch_State().Reset();
    EntData* plane = nullptr;
    EntData* sketch = sketch_CreateSolid(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), &plane);
    if (sketch == nullptr)
        return false;
    const Pt3D corners[3] = {Pt3D(-15, -5, 0), Pt3D(15, -5, 0), Pt3D(15, 8, 0)};
    for (int i = 0; i < 2; ++i) {
        LineClass* line = ColouredLine(model, corners[i], corners[i + 1], Color8(255, 0, 0));
        if (line == nullptr)
            return false;
        link_Add(line, sketch, LINK_SKETCH, 0, 2);
    }
    return ColouredLine(model, Pt3D(-15, 10, 0), Pt3D(15, 10, 0), Color8(0, 0, 255)) != nullptr;
}

// The sketch of two red lines, the lower one measured by a driving
// horizontal dimension that its hidden distance constraint ties to it.
bool AppendSketchDimension(EntListClass& model) {
    sketch_State().Reset();
    EntData* plane = nullptr;
    EntData* sketch = sketch_CreateSolid(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), &plane);
    if (sketch == nullptr)
        return false;
    const Pt3D corners[3] = {Pt3D(-15, -5, 0), Pt3D(15, -5, 0), Pt3D(15, 8, 0)};
    LineClass* lower = nullptr;
    for (int i = 0; i < 2; ++i) {
        LineClass* line = ColouredLine(model, corners[i], corners[i + 1], Color8(255, 0, 0));
        if (line == nullptr)
            return false;
        link_Add(line, sketch, LINK_SKETCH, 0, 2);
        if (i == 0)
            lower = line;
    }
    DimenClass* d = Dimension(DIM_KIND_HORIZONTAL, corners[0], corners[1], Pt3D(0, -14, 0), 3.0);
    // Attached to the line's two ends, as the dimension tool leaves it.
    d->CurveIndex[0] = DIM_ATTACH_START;
    d->CurveIndex[1] = DIM_ATTACH_END;
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    d->SetText("30");
    d->SetName("D1");
    if (!model.Append(d)) {
        delete d;
        return false;
    }
    link_Add(lower, d, LINK_DIM_TEXT, 0, LINK_STATE_NORMAL);
    auto* c = new DCMClass(dcmkind::linearDimension);
    if (!model.Append(c)) {
        delete c;
        return false;
    }
    link_Add(lower, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    link_Add(d, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    c->Update();
    c->Flags().hiddenState = 1;
    d->Update();
    return true;
}

// The trim scene: the flat sheet and the line that cuts it in two.
bool AppendTrim(EntListClass& model) {
    ASurfClass* sheet = Sheet(true);
    if (sheet == nullptr || !model.Append(sheet)) {
        delete sheet;
        return false;
    }
    return ColouredLine(model, Pt3D(-10, -20, 0), Pt3D(10, 20, 0), Color8(255, 0, 0)) != nullptr;
}

bool AppendTrimmed(EntListClass& model) {
    ASurfClass* sheet = Sheet(true);
    if (sheet == nullptr || !model.Append(sheet)) {
        delete sheet;
        return false;
    }
    LineClass* line = ColouredLine(model, Pt3D(-10, -20, 0), Pt3D(10, 20, 0), Color8(255, 0, 0));
    return line != nullptr && surftool_TrimSurface(sheet, {line}).size() == 2;
}

bool AppendTrimDisc(EntListClass& model) {
    ASurfClass* sheet = Sheet(true);
    if (sheet == nullptr || !model.Append(sheet)) {
        delete sheet;
        return false;
    }
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 8.0);
    circle->Flags().shown = 1;
    circle->Pen().SetColor(Color8(255, 0, 0));
    circle->Update();
    if (!model.Append(circle)) {
        delete circle;
        return false;
    }
    return true;
}

// A clamped patch of degree p x p with n x n poles over x in [x0, x0 + sx], y in
// [-20, 20], rising by `slope` along x away from x0 from the height z0, in blue.
ASurfClass* Patch(int p, int n, double x0, double sx, double slope, double z0 = 0.0) {
    std::vector<double> knots(static_cast<size_t>(p) + 1, 0.0);
    for (int i = 1; i < n - p; ++i)
        knots.push_back(static_cast<double>(i) / (n - p));
    knots.insert(knots.end(), static_cast<size_t>(p) + 1, 1.0);
    std::vector<Pt3D> points;
    std::vector<double> weights;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = x0 + sx * i / (n - 1), y = -20 + 40.0 * j / (n - 1);
            points.emplace_back(x, y, z0 + (x - x0) * slope);
            weights.push_back(1.0);
        }
    auto* patch = new ASurfClass();
    patch->SetSubType(ASURF_FREE);
    patch->Flags().shown = 1;
    patch->Pen().SetColor(Color8(0, 90, 255));
    const auto count = static_cast<int32_t>(knots.size());
    if (GEI_MakeSplineFaceFromArrays(p, 0, n, count, knots.data(), p, 0, n, count, knots.data(),
                                     points.data(), weights.data(), patch, 0) == 0) {
        delete patch;
        return nullptr;
    }
    return patch;
}

// The holed scene: a flat 40 x 40 patch trimmed by its outline and a square hole
// over the middle fifth of its parameters.
bool AppendHoled(EntListClass& model) {
    std::unique_ptr<ASurfClass> flat(Patch(1, 2, -20, 40, 0.0));
    TrimData record;
    TrimData::Clear(&record);
    if (flat == nullptr || GEI_GetFaceSplineData(flat.get(), &record) == 0)
        return false;
    std::vector<std::unique_ptr<EntData>> owned;
    kelList param, space;
    for (const auto& [low, high] : {std::pair{0.0, 1.0}, std::pair{0.4, 0.6}}) {
        const Pt3D p[4] = {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
        for (int i = 0; i < 4; ++i) {
            owned.emplace_back(new LineClass(&p[i], &p[(i + 1) % 4]));
            param.Add(owned.back().get());
            const Pt3D a = p[i] * 40.0 - Pt3D(20, 20, 0), b = p[(i + 1) % 4] * 40.0 - Pt3D(20, 20, 0);
            owned.emplace_back(new LineClass(&a, &b));
            space.Add(owned.back().get());
        }
    }
    EntData* made = nullptr;
    TRIMIGES_MakeTrimmedSurface(&record, &param, &space, &made, 1);
    TrimData::Free(&record);
    auto* holed = dynamic_cast<ASurfClass*>(made);
    if (holed == nullptr) {
        delete made;
        return false;
    }
    holed->SetSubType(ASURF_FREE);
    holed->Flags().shown = 1;
    holed->Pen().SetColor(Color8(0, 90, 255));
    if (!model.Append(holed)) {
        delete holed;
        return false;
    }
    return true;
}

// The crease scene: the rising patch first in the model, then the level one.
bool AppendCrease(EntListClass& model) {
    for (ASurfClass* patch :
         {Patch(3, 4, 0, 20, std::tan(10 * std::numbers::pi / 180)), Patch(3, 4, -20, 20, 0.0)})
        if (patch == nullptr || !model.Append(patch)) {
            delete patch;
            return false;
        }
    return true;
}

// A flat square sheet over [x0, x1] x [y0, y1] in the colour.
ASurfClass* FlatSquare(double x0, double y0, double x1, double y1, const Color8& colour) {
    const tvk::Point3 corners[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    const tvk::OpResult wire = tvk::geom::makePolylineWire(corners, true);
    const tvk::OpResult face = wire.ok() ? tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1}) : wire;
    if (!face.ok())
        return nullptr;
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    sheet->Flags().shown = 1;
    sheet->Pen().SetColor(colour);
    if (GEI_ReplaceBody(sheet, KernelObject::OfBody(face.body), true) != 1) {
        delete sheet;
        return nullptr;
    }
    return sheet;
}

// The scenes of the tools that combine whole surfaces.
bool AppendCombineScene(const std::string& kind, EntListClass& model) {
    const Color8 blue(0, 90, 255), red(220, 0, 0);
    std::vector<EntData*> made;
    if (kind == "overlap") {
        made = {FlatSquare(-20, -10, 4, 10, blue), FlatSquare(-4, -10, 20, 10, blue)};
    } else if (kind == "adjacent") {
        // The red one first, so that the shared edge shows blue.
        made = {FlatSquare(0, -10, 20, 10, red), FlatSquare(-20, -10, 0, 10, blue)};
    } else {
        auto* sphere = new SphereClass(Pt3D(0, 0, 0), 10);
        sphere->Flags().shown = 1;
        sphere->Pen().SetColor(blue);
        if (sphere->Update() != 1) {
            delete sphere;
            return false;
        }
        made = {sphere};
    }
    bool ok = true;
    for (EntData* e : made)
        if (e == nullptr || !ok || !model.Append(e)) {
            delete e;
            ok = false;
        }
    return ok;
}

// A sphere and a cylinder side by side, for the curvature plot.
bool AppendSphereAndCylinder(EntListClass& model) {
    const Color8 grey(160, 160, 160);
    std::vector<EntData*> made = {new SphereClass(Pt3D(-10, 0, 0), 5),
                                  new CylinderClass(Pt3D(10, 0, -4), Pt3D(10, 0, 4), 4, 4)};
    bool ok = true;
    for (EntData* e : made) {
        e->Flags().shown = 1;
        e->Pen().SetColor(grey);
        if (!ok || e->Update() != 1 || !model.Append(e)) {
            delete e;
            ok = false;
        }
    }
    return ok;
}

// The plate with its boss as one solid, the boss's faces chosen as the
// duplication tool chooses them, and the polar pattern of four made from
// them; the pattern takes the plate's pen and hides the plate.
bool AppendPolarPattern(EntListClass& model) {
    tvk::Frame plateFrame;
    plateFrame.origin = {0, 0, 0.5};
    tvk::Frame bossFrame;
    bossFrame.origin = {-3, 0, 1.5};
    const tvk::OpResult united =
        tvk::unite(*tvk::makeBlock(plateFrame, 12, 12, 1).body, *tvk::makeBlock(bossFrame, 2, 2, 1).body);
    if (!united.ok())
        return false;
    auto* plate = new SolidClass();
    plate->SetSubType(solidsub::plain);
    GEI_ReplaceBody(plate, KernelObject::OfBody(united.body), true);
    plate->Flags().shown = 1;
    plate->Pen().SetColor(Color8(255, 0, 0));
    if (plate->Body() == nullptr || !model.Append(plate)) {
        delete plate;
        return false;
    }
    std::vector<int32_t> faces;
    const tvk::Body& body = *plate->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::ClosestPoint c;
        tvk::closestPointOnFaces(body, {-3, 0, 1.5}, f, c);
        if (c.distance < 1.0 + 1e-9)
            faces.push_back(body.faceId(f));
    }
    gXForm.facesActive = true;
    gXForm.faceOwner = plate;
    gXForm.faceIds = faces;
    gXForm.firstFaceId = faces.empty() ? 0 : faces.front();
    PolarDupValues values;
    values.numCopies = 4;
    const bool made = xform_PolarDuplicateValues(values) == 1;
    xform_ResetState();
    // The pattern hides its base through the command's undo record; the
    // writer records no command, so the plate is hidden as the program's
    // command leaves it, and a click on a copy finds the pattern alone.
    if (made)
        plate->Flags().hiddenState = 1;
    return made;
}

// The crossing scene: two patches at right angles crossing along the y axis, one
// rising over x in [-4, 20] (z = x), the other falling over x in [-20, 4] (z = -x).
bool AppendCrossing(EntListClass& model) {
    for (ASurfClass* patch : {Patch(1, 2, -4, 24, 1.0, -4.0), Patch(1, 2, -20, 24, -1.0, 20.0)})
        if (patch == nullptr || !model.Append(patch)) {
            delete patch;
            return false;
        }
    return true;
}

}  // namespace

// The sections scene: a green block 10 x 10 x 4 about the origin, a blue plane
// through the origin tilted halfway between x and z, a magenta cylinder standing
// across the block's side at (-5, 0) and a red line falling through it at x = 3.5;
// the intersect scene is the same without the plane.
bool AppendSections(EntListClass& model, bool withPlane) {
    auto add = [&](EntData* e, const Color8& colour) {
        e->Flags().shown = 1;
        e->Pen().SetColor(colour);
        if (e->Update() != 1 || !model.Append(e)) {
            delete e;
            return false;
        }
        return true;
    };
    if (!add(new BlockClass(Pt3D(0, 0, -2), 10, 10, 4), Color8(0, 190, 0)) ||
        !add(new CylinderClass(Pt3D(-5, 0, -5), Pt3D(-5, 0, 5), 1, 1), Color8(200, 0, 200)))
        return false;
    if (withPlane) {
        SurfClass* plane = plane_New(Pt3D(0, 0, 0), Pt3D(1, 0, 1), 1);
        if (plane == nullptr)
            return false;
        plane->Flags().shown = 1;
        plane->Pen().SetColor(Color8(0, 0, 200));
        if (!model.Append(plane)) {
            delete plane;
            return false;
        }
    }
    return ColouredLine(model, Pt3D(3.5, -3, 6), Pt3D(3.5, 3, -6), Color8(255, 0, 0)) != nullptr;
}

// The damagedhatch scene: a hatch whose only family has height 0, then a red line.
bool AppendDamagedHatch(EntListClass& model) {
    auto* hatch = new HatchClass();
    HatchDef def;
    def.name = "ANSI31";
    HLayer family;
    family.LayerHeight = 0;  // no family can be drawn at height 0
    family.LayerRotation = 45;
    def.layers = {family};
    hatch->SetDefinition(def);
    if (!model.Append(hatch)) {
        delete hatch;
        return false;
    }
    return ColouredLine(model, Pt3D(-20, 0, 0), Pt3D(20, 0, 0), Color8(255, 0, 0)) != nullptr;
}

// The eye-dropper scene: a red line above two blue ones, each 40 long,
// at y = 10, 0 and -10.
bool AppendEyeDropLines(EntListClass& model) {
    return ColouredLine(model, Pt3D(-20, 10, 0), Pt3D(20, 10, 0), Color8(255, 0, 0)) != nullptr &&
           ColouredLine(model, Pt3D(-20, 0, 0), Pt3D(20, 0, 0), Color8(0, 0, 255)) != nullptr &&
           ColouredLine(model, Pt3D(-20, -10, 0), Pt3D(20, -10, 0), Color8(0, 0, 255)) != nullptr;
}

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "sheet" && kind != "capped" && kind != "polygon" && kind != "dimensions" &&
        kind != "gdtframe" && kind != "drawingview" && kind != "opaqueview" && kind != "block" &&
        kind != "attributedblock" && kind != "dxfkinds" && kind != "sketch" && kind != "sketchdim" &&
        kind != "trim" && kind != "trimmed" && kind != "trimdisc" && kind != "holed" && kind != "crease" &&
        kind != "sections" && kind != "intersect" && kind != "overlap" && kind != "adjacent" &&
        kind != "sphere" && kind != "spherecylinder" && kind != "crossing" && kind != "marks" &&
        kind != "damagedhatch" && kind != "roundedblock" && kind != "polarpattern" &&
        kind != "materialblock" && kind != "eyedrop" && kind != "decalblock" && kind != "twoblocks" &&
        kind != "drilledblock" && kind != "blendedblock" && kind != "blockshell" && kind != "shelledblock" &&
        kind != "smallcube") {
        std::fprintf(
            stderr,
            "usage: %s "
            "sheet|capped|polygon|dimensions|drawingview|opaqueview|block|attributedblock|dxfkinds|"
            "sketch|sketchdim|"
            "trim|trimmed|trimdisc|holed|crease|sections|intersect|overlap|adjacent|sphere|crossing|marks|"
            "damagedhatch|roundedblock|polarpattern|materialblock|eyedrop|decalblock|twoblocks|drilledblock|"
            "blendedblock|blockshell|shelledblock|smallcube PATH\n",
            argv[0]);
        return 2;
    }
    return torvex::desktop::WithBoundDocument([&](DocModel& document) {
        ASurfClass* sheet = kind == "sheet" ? Sheet() : nullptr;
        EntData* polygon = kind == "polygon" ? FilledRectangle() : nullptr;
        if (kind == "capped"            ? AppendCapped(*document.model)
            : kind == "dimensions"      ? AppendDimensions(*document.model)
            : kind == "gdtframe"        ? AppendGdtFrame(*document.model)
            : kind == "drawingview"     ? AppendDrawingView(*document.model)
            : kind == "opaqueview"      ? AppendOpaqueView(*document.model)
            : kind == "block"           ? AppendBlock(*document.model)
            : kind == "twoblocks"       ? AppendTwoBlocks(*document.model)
            : kind == "smallcube"       ? AppendSmallCube(*document.model)
            : kind == "blockshell"      ? AppendBlockAndOpenShell(*document.model)
            : kind == "shelledblock"    ? AppendShelledBlock(*document.model)
            : kind == "dxfkinds"        ? AppendDxfKinds(*document.model)
            : kind == "roundedblock"    ? AppendRoundedBlock(*document.model)
            : kind == "drilledblock"    ? AppendDrilledBlock(*document.model)
            : kind == "blendedblock"    ? AppendBlendedBlock(*document.model)
            : kind == "attributedblock" ? AppendAttributedBlock(*document.model)
            : kind == "materialblock"   ? AppendMaterialBlock(*document.model)
            : kind == "decalblock"      ? AppendDecalBlock(*document.model)
            : kind == "sketch"          ? AppendSketch(*document.model)
            : kind == "sketchdim"       ? AppendSketchDimension(*document.model)
            : kind == "trim"            ? AppendTrim(*document.model)
            : kind == "trimmed"         ? AppendTrimmed(*document.model)
            : kind == "trimdisc"        ? AppendTrimDisc(*document.model)
            : kind == "holed"           ? AppendHoled(*document.model)
            : kind == "crease"          ? AppendCrease(*document.model)
            : kind == "sections"        ? AppendSections(*document.model, true)
            : kind == "intersect"       ? AppendSections(*document.model, false)
            : kind == "crossing"        ? AppendCrossing(*document.model)
            : kind == "marks"           ? AppendMarks(*document.model)
            : kind == "eyedrop"         ? AppendEyeDropLines(*document.model)
            : kind == "damagedhatch"    ? AppendDamagedHatch(*document.model)
            : kind == "polarpattern"    ? AppendPolarPattern(*document.model)
            : kind == "spherecylinder"  ? AppendSphereAndCylinder(*document.model)
            : kind == "overlap" || kind == "adjacent" || kind == "sphere"
                ? AppendCombineScene(kind, *document.model)
            : kind == "polygon" ? polygon != nullptr && document.model->Append(polygon)
                                : sheet != nullptr && document.model->Append(sheet)) {
            FileSpec file;
            file.SetPath(argv[2]);
            return DOC_SaveNative(file, FILETYPE_NATIVE, DOC_SAVE_AS) == 1 ? 0 : 1;
        }
        delete sheet;
        return 1;
    });
}
