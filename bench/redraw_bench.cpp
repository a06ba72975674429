// The redraw pipeline on a 1024 x 768 drawing window under Mesa (run under
// xvfb-run): a scene of 100,000 line segments in 10,000 polylines and
// 200,000 shaded triangles in 1,000 faces (100 solids of 10 faces) drawn in
// Gouraud mode, every frame begun, ended, read back and presented into the
// window's image the same way.
//
// What it shows:
//   Redraw            the full redraw through view_Redraw (the model pass, the
//                     solids' cached triangle arrays, the curves); "allocations"
//                     per redraw with nothing changed (must be 0)
//   Naive             the same geometry in immediate mode: one glBegin/glEnd per
//                     triangle and per segment, the state set per entity
//   BareArrays        the same geometry as bare client arrays, one draw call per
//                     face and per polyline, every triangle handed to OpenGL (the
//                     floor)
//   CulledBareArrays  the floor given only the triangles the redraw hands to
//                     OpenGL: its test leaves out those that cover no pixel
//                     centre (and back faces when culling is on) before drawing
//   RedrawVsFloor     the four in turn in one loop; "vs_floor" = redraw time /
//                     floor time (target <= 1.15), "vs_culled_floor" = redraw
//                     time / culled floor time (what the redraw costs beyond
//                     drawing the same arrays), "naive_vs_redraw" = naive time /
//                     redraw time (target >= 1.2)
//   DynamicTurn       steps of the rotation tool (trackball about the model's
//                     centre, each step redrawn in the dynamic mode) for a drag
//                     of 4 pixels per frame; "fps" (target >= 20)
//
// What every side produces: the same frame, the polylines then the solids in
// the model's order with the redraw's OpenGL state (depth test and function,
// lighting, colour material, culling), read back into the window's image.
// Before timing, RedrawVsFloor reads each side's frame and compares it with
// the redraw's pixel for pixel; a frame that differs beyond the tolerance
// (kMaxDifferingPixels, kMaxChannelDifference: none) skips the benchmark with
// the count. It also counts, with OpenGL's own primitive query, the triangles
// and segments each side hands to OpenGL ("redraw_triangles",
// "floor_triangles", "culled_floor_triangles", "naive_triangles",
// "redraw_segments", "floor_segments"), and skips unless the culled floor
// draws exactly the redraw's triangles.
// The context reports the renderer and LP_NUM_THREADS.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/tools/viewmanip/viewmanip.h"

#include "bench/alloc_count.h"
#include "bench/faceted_solid.h"
#include "bench/ours_vs_reference.h"

namespace {

using bench::FacetedSolid;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPolylines = 10000;
constexpr int kSegments = 10;
constexpr int kSolids = 100;
constexpr int kFacesPerSolid = 10;
constexpr int kGrid = 10;  // a face is a grid of 10 x 10 quads: 200 triangles
constexpr double kSceneWidth = 1000.0;
constexpr double kSceneHeight = 750.0;

// A polyline entity: its points in world space, drawn in its colour.
class Polyline : public EntData {
  public:
    explicit Polyline(std::vector<Pt3D> points) : points_(std::move(points)) {
        SetType(ENT_SPLINE);
        Flags().shown = 1;
    }
    void Draw(int) override {
        gl_SetColor(Pen().GetColor());
        draw_PolyLine3D(static_cast<int16_t>(points_.size()), points_.data(), nullptr, 2);
    }
    const std::vector<Pt3D>& Points() const { return points_; }

  private:
    std::vector<Pt3D> points_;
};

// One face: a bumpy 10 x 10 grid over a cell of the scene, with its normals.
struct FaceGrid {
    std::vector<Pt3D> points;   // (kGrid + 1)^2
    std::vector<Pt3D> normals;  // the same count
};

FaceGrid MakeFace(double x0, double y0, double size, double phase) {
    FaceGrid g;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            const double u = static_cast<double>(i) / kGrid, v = static_cast<double>(j) / kGrid;
            const double z = 6.0 * std::sin(3.0 * u + phase) * std::cos(3.0 * v);
            const double dzdu = 18.0 * std::cos(3.0 * u + phase) * std::cos(3.0 * v) / size;
            const double dzdv = -18.0 * std::sin(3.0 * u + phase) * std::sin(3.0 * v) / size;
            g.points.emplace_back(x0 + u * size, y0 + v * size, z);
            const double len = std::sqrt(dzdu * dzdu + dzdv * dzdv + 1.0);
            g.normals.emplace_back(-dzdu / len, -dzdv / len, 1.0 / len);
        }
    return g;
}

int At(int i, int j) {
    return i * (kGrid + 1) + j;
}

// The drawing window's backing image, as the program's windows present
// their frames; the benchmark reads each side's frame back from it.
class WindowImage : public GLPresenter {
  public:
    QImage* Target() override { return &image_; }
    void Changed(const QRect&) override {}

  private:
    QImage image_{kWidth, kHeight, QImage::Format_RGB32};
};

// The views' host redraws through the dispatcher, as the program's does.
class RedrawingHost : public ViewHost {
  public:
    void Redraw(ViewClass& view, int mode) override {
        view_Redraw(&view, static_cast<int16_t>(mode), 0, 1, nullptr);
    }
};

// Flat arrays of triangles, face by face: 9 floats a triangle.
struct FaceArrays {
    std::vector<std::vector<float>> vertices, normals;
    long Triangles() const {
        long n = 0;
        for (const std::vector<float>& v : vertices)
            n += static_cast<long>(v.size() / 9);
        return n;
    }
};

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    WindowImage* image = nullptr;  // owned by the window's surface
    RenderOptions options;
    EntListClass model{EntListOwnership::Owning};
    // The same entities by kind, for counting what the redraw draws of each.
    EntListClass solidsOnly, linesOnly;
    EntListClass* previousModel = nullptr;
    ViewClass view;
    RedrawingHost host;
    std::vector<Polyline*> polylines;
    std::vector<FaceGrid> faces;  // for the immediate-mode side, in solid order
    std::vector<Color8> solidColors;
    // The floors' arrays: every triangle of every face, and of those only the
    // triangles the redraw hands to OpenGL (made once the view is set up);
    // per polyline, its points.
    FaceArrays all, culled;
    std::vector<std::vector<float>> lineVertices;
    std::string renderer;
    bool ok = false;
};

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kWidth, kHeight);
    gl_Startup();
    auto image = std::make_unique<WindowImage>();
    scene.image = image.get();
    scene.ok = SYS_3DLibInit(scene.window.get(), std::move(image));
    gRenderOptions = &scene.options;
    scene.options.depthBufferedCurves = true;
    scene.options.flipNormals = false;
    scene.previousModel = ModelList;
    ModelList = &scene.model;
    draw_SetViewSource(redraw_CurrentDrawView);
    globals->CurDrawWindow = 0;
    // A view from above and in front onto the scene's middle.
    const Pt3D centre(kSceneWidth / 2, kSceneHeight / 2, 0);
    scene.view.SetEyeAndTarget(centre + Pt3D(0, -400, 800), centre, Pt3D(0, 0, 1));
    scene.view.SetScreenExtents(0, 0, kWidth - 1, kHeight - 1);
    scene.view.SetViewWindow(-560, -420, -3000, 560, 420, 3000);
    view_SetCurrent(&scene.view);
    view_SetHost(&scene.host);

    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int p = 0; p < kPolylines; ++p) {
        std::vector<Pt3D> points;
        double x = unit(random) * kSceneWidth, y = unit(random) * kSceneHeight, a = unit(random) * 2 * M_PI;
        for (int i = 0; i <= kSegments; ++i) {
            points.emplace_back(x, y, 8.0);
            a += (unit(random) - 0.5) * 0.5;
            x += 4.0 * std::cos(a);
            y += 4.0 * std::sin(a);
        }
        std::vector<float> floats;
        for (const Pt3D& pt : points)
            floats.insert(floats.end(), {float(pt.x), float(pt.y), float(pt.z)});
        scene.lineVertices.push_back(std::move(floats));
        auto* line = new Polyline(std::move(points));
        line->Pen().SetColor(Color8(static_cast<uint8_t>(p % 200), 200, 255));
        scene.polylines.push_back(line);
        scene.model.Append(line);
        scene.linesOnly.Append(line);
    }
    const double cellW = kSceneWidth / 10, cellH = kSceneHeight / 10;
    for (int s = 0; s < kSolids; ++s) {
        auto* solid = new FacetedSolid();
        const Color8 color(static_cast<uint8_t>(80 + s), 120, static_cast<uint8_t>(200 - s));
        solid->Pen().SetColor(color);
        scene.solidColors.push_back(color);
        FaceListClass* list = solid->FacetList(true);
        const double x0 = (s % 10) * cellW, y0 = (s / 10) * cellH;
        for (int f = 0; f < kFacesPerSolid; ++f) {
            // Ten strips side by side fill the solid's cell.
            const double size = cellW / kFacesPerSolid;
            FaceGrid g = MakeFace(x0 + f * size, y0, size, 0.3 * f + s);
            const int32_t id = f + 1;
            list->AddFace(id, (kGrid + 1) * (kGrid + 1), (kGrid + 1) * (kGrid + 1), kGrid * kGrid * 2);
            for (size_t k = 0; k < g.points.size(); ++k) {
                const DPt3D v(float(g.points[k].x), float(g.points[k].y), float(g.points[k].z));
                const DPt3D n(float(g.normals[k].x), float(g.normals[k].y), float(g.normals[k].z));
                list->AddVertex(id, &v);
                list->AddNormal(id, &n);
            }
            std::vector<float> tv, tn;
            for (int i = 0; i < kGrid; ++i)
                for (int j = 0; j < kGrid; ++j) {
                    const int a = At(i, j), b = At(i + 1, j), c = At(i + 1, j + 1), d = At(i, j + 1);
                    list->AddFacet(id, a, b, c, -1, a, b, c, -1);
                    list->AddFacet(id, a, c, d, -1, a, c, d, -1);
                    for (int k : {a, b, c, a, c, d}) {
                        tv.insert(tv.end(),
                                  {float(g.points[k].x), float(g.points[k].y), float(g.points[k].z)});
                        tn.insert(tn.end(),
                                  {float(g.normals[k].x), float(g.normals[k].y), float(g.normals[k].z)});
                    }
                }
            scene.all.vertices.push_back(std::move(tv));
            scene.all.normals.push_back(std::move(tn));
            scene.faces.push_back(std::move(g));
        }
        scene.model.Append(solid);
        scene.solidsOnly.Append(solid);
    }
    if (scene.ok) {
        // One frame to learn the renderer.
        ViewDrawView drawView(&scene.view);
        if (gl_Frame(1, &drawView, RENDER_GOURAUD) != 0) {
            const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            scene.renderer = name != nullptr ? name : "";
            gl_Frame(2, &drawView, RENDER_GOURAUD);
        }
    }
    return scene;
}

// Ends the scene while the application still exists.
void DropScene() {
    Scene& scene = TheScene();
    view_SetViews(nullptr, nullptr);
    view_SetHost(nullptr);
    draw_SetViewSource(nullptr);
    scene.solidsOnly.Clear(0);
    scene.linesOnly.Clear(0);
    scene.model.Clear(1);
    ModelList = scene.previousModel;
    gRenderOptions = nullptr;
    if (scene.window)
        gl_DeleteContext(scene.window.get());
    scene.window.reset();
    scene.state.reset();
}

void Redraw(Scene& scene, int16_t mode) {
    view_Redraw(&scene.view, mode, 0, 1, nullptr);
}

// Whether the redraw asks OpenGL to cull the solids' back faces (it does when
// the program's culling switch is on); the other sides draw with the same state.
int16_t SolidCulling() {
    return globals != nullptr && globals->BackFaceCulling != 0 ? 1 : 0;
}

// A frame of the view around the comparisons' own drawing.
template <typename Draw>
void Frame(Scene& scene, Draw draw) {
    ViewDrawView drawView(&scene.view);
    if (gl_Frame(1, &drawView, RENDER_GOURAUD) == 0)
        return;
    globals->InGLFrame = 1;
    draw();
    globals->InGLFrame = 0;
    gl_Frame(2, &drawView, RENDER_GOURAUD);
}

// The OpenGL state each side sets before a face and before a polyline: what
// the redraw's triangle arrays and line strips set (depth test, lighting,
// colour material and culling for faces; unlit, depth-tested lines).
void FaceState(const Color8& c) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    if (SolidCulling() != 0) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glColor4ub(c.red, c.green, c.blue, 255);
}

void LineState(const Color8& c) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glColor4ub(c.red, c.green, c.blue, 255);
}

// Everything in immediate mode, in the model's order (the polylines, then the
// solids): one glBegin/glEnd per segment and per triangle, the state set per
// entity.
void DrawNaive(Scene& scene) {
    Frame(scene, [&] {
        for (const Polyline* line : scene.polylines) {
            LineState(line->Pen().GetColor());
            const std::vector<Pt3D>& pts = line->Points();
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                glBegin(GL_LINES);
                glVertex3d(pts[i].x, pts[i].y, pts[i].z);
                glVertex3d(pts[i + 1].x, pts[i + 1].y, pts[i + 1].z);
                glEnd();
            }
        }
        size_t face = 0;
        for (int s = 0; s < kSolids; ++s) {
            for (int f = 0; f < kFacesPerSolid; ++f, ++face) {
                FaceState(scene.solidColors[static_cast<size_t>(s)]);
                const FaceGrid& g = scene.faces[face];
                for (int i = 0; i < kGrid; ++i)
                    for (int j = 0; j < kGrid; ++j) {
                        const int a = At(i, j), b = At(i + 1, j), cc = At(i + 1, j + 1), d = At(i, j + 1);
                        const int tris[2][3] = {{a, b, cc}, {a, cc, d}};
                        for (const int* tri : tris) {
                            glBegin(GL_TRIANGLES);
                            for (int k = 0; k < 3; ++k) {
                                const Pt3D& n = g.normals[static_cast<size_t>(tri[k])];
                                const Pt3D& p = g.points[static_cast<size_t>(tri[k])];
                                glNormal3f(float(n.x), float(n.y), float(n.z));
                                glVertex3f(float(p.x), float(p.y), float(p.z));
                            }
                            glEnd();
                        }
                    }
            }
        }
    });
}

// Bare client arrays in the model's order: one draw call per polyline and per
// face, with the redraw's state; the faces' triangles as given.
void DrawBareArrays(Scene& scene, const FaceArrays& faces) {
    Frame(scene, [&] {
        glEnableClientState(GL_VERTEX_ARRAY);
        for (size_t i = 0; i < scene.lineVertices.size(); ++i) {
            LineState(scene.polylines[i]->Pen().GetColor());
            glVertexPointer(3, GL_FLOAT, 0, scene.lineVertices[i].data());
            glDrawArrays(GL_LINE_STRIP, 0, static_cast<int>(scene.lineVertices[i].size() / 3));
        }
        glEnableClientState(GL_NORMAL_ARRAY);
        for (size_t face = 0; face < faces.vertices.size(); ++face) {
            FaceState(scene.solidColors[face / kFacesPerSolid]);
            const int count = static_cast<int>(faces.vertices[face].size() / 3);
            if (count == 0)
                continue;
            glVertexPointer(3, GL_FLOAT, 0, faces.vertices[face].data());
            glNormalPointer(GL_FLOAT, 0, faces.normals[face].data());
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    });
}

// The triangles the redraw hands to OpenGL, face by face: those that the
// triangle arrays' own test keeps under the view's transform (asked inside a
// frame, where the transform is the redraw's).
void MakeCulledArrays(Scene& scene) {
    scene.culled = FaceArrays();
    Frame(scene, [&] {
        std::vector<int> kept;
        for (size_t face = 0; face < scene.all.vertices.size(); ++face) {
            const std::vector<float>& v = scene.all.vertices[face];
            const std::vector<float>& n = scene.all.normals[face];
            gl_TrianglesThatMayShow(static_cast<int>(v.size() / 3), v.data(), SolidCulling(), kept);
            std::vector<float> cv, cn;
            for (int t : kept) {
                cv.insert(cv.end(), v.begin() + t * 9, v.begin() + t * 9 + 9);
                cn.insert(cn.end(), n.begin() + t * 9, n.begin() + t * 9 + 9);
            }
            scene.culled.vertices.push_back(std::move(cv));
            scene.culled.normals.push_back(std::move(cn));
        }
    });
}

// The primitives (triangles, line segments) that OpenGL received while `draw`
// ran, as OpenGL itself counts them; -1 when it cannot count.
template <typename Draw>
long PrimitivesSent(Draw draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    if (query == 0)
        return -1;
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return static_cast<long>(count);
}

// What one redraw hands to OpenGL: its triangles (a redraw of the solids
// alone) and its line segments (of the polylines alone).
struct RedrawCounts {
    long triangles = -1;
    long segments = -1;
};
RedrawCounts CountRedraw(Scene& scene) {
    RedrawCounts counts;
    ModelList = &scene.solidsOnly;
    counts.triangles = PrimitivesSent([&] { Redraw(scene, RENDER_GOURAUD); });
    ModelList = &scene.linesOnly;
    counts.segments = PrimitivesSent([&] { Redraw(scene, RENDER_GOURAUD); });
    ModelList = &scene.model;
    return counts;
}

// The frame a side leaves in the window's image.
template <typename Draw>
QImage FrameOf(Scene& scene, Draw draw) {
    draw();
    return scene.image->Target()->copy();
}

// How far two frames differ: the pixels that differ at all, and the largest
// difference of one colour channel.
struct FrameDifference {
    long pixels = 0;
    int largest = 0;
};
FrameDifference Compare(const QImage& a, const QImage& b) {
    FrameDifference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((pa[x] & 0xffffff) == (pb[x] & 0xffffff))
                continue;
            ++d.pixels;
            d.largest =
                std::max({d.largest, std::abs(qRed(pa[x]) - qRed(pb[x])),
                          std::abs(qGreen(pa[x]) - qGreen(pb[x])), std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return d;
}

// The tolerance the sides' frames are held to: every side draws the same
// triangles and segments with the same state in the same order, and a
// triangle left out covers no pixel centre, so the frames are expected to be
// equal; at most this many pixels may differ, by at most this much in a
// channel (rounding of the rasterizer between vertex paths).
constexpr long kMaxDifferingPixels = 0;
constexpr int kMaxChannelDifference = 0;

bool Ready(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return false;
    }
    return true;
}

// Checks that the sides' frames agree with the redraw's within the tolerance;
// reports the largest difference and skips the benchmark loudly when one is
// beyond it.
bool FramesAgree(benchmark::State& state, Scene& scene) {
    const QImage redraw = FrameOf(scene, [&] { Redraw(scene, RENDER_GOURAUD); });
    struct Side {
        const char* name;
        QImage frame;
    };
    const Side sides[] = {{"floor", FrameOf(scene, [&] { DrawBareArrays(scene, scene.all); })},
                          {"culled floor", FrameOf(scene, [&] { DrawBareArrays(scene, scene.culled); })},
                          {"naive", FrameOf(scene, [&] { DrawNaive(scene); })}};
    FrameDifference worst;
    std::string message;
    for (const Side& side : sides) {
        const FrameDifference d = Compare(redraw, side.frame);
        worst.pixels = std::max(worst.pixels, d.pixels);
        worst.largest = std::max(worst.largest, d.largest);
        if (d.pixels > kMaxDifferingPixels || d.largest > kMaxChannelDifference)
            message += std::string(message.empty() ? "" : "; ") + "the " + side.name +
                       "'s frame differs from the redraw's in " + std::to_string(d.pixels) +
                       " pixels, by up to " + std::to_string(d.largest);
    }
    state.counters["differing_pixels"] = static_cast<double>(worst.pixels);
    state.counters["largest_difference"] = worst.largest;
    if (!message.empty()) {
        state.SkipWithError(message.c_str());
        return false;
    }
    return true;
}

void BM_Redraw(benchmark::State& state) {
    if (!Ready(state))
        return;
    Scene& scene = TheScene();
    Redraw(scene, RENDER_GOURAUD);  // the arrays are built on the first redraw
    long allocations = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        Redraw(scene, RENDER_GOURAUD);
        gCounting = false;
        allocations = std::max(allocations, gAllocations.load());
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Naive(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state)
        DrawNaive(TheScene());
}
BENCHMARK(BM_Naive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareArrays(benchmark::State& state) {
    if (!Ready(state))
        return;
    Scene& scene = TheScene();
    for (auto _ : state)
        DrawBareArrays(scene, scene.all);
}
BENCHMARK(BM_BareArrays)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CulledBareArrays(benchmark::State& state) {
    if (!Ready(state))
        return;
    Scene& scene = TheScene();
    for (auto _ : state)
        DrawBareArrays(scene, scene.culled);
}
BENCHMARK(BM_CulledBareArrays)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RedrawVsFloor(benchmark::State& state) {
    if (!Ready(state))
        return;
    Scene& scene = TheScene();
    Redraw(scene, RENDER_GOURAUD);
    if (!FramesAgree(state, scene))
        return;
    // What each side hands to OpenGL, counted by OpenGL.
    const RedrawCounts redraw = CountRedraw(scene);
    FaceArrays none;
    none.vertices.resize(scene.all.vertices.size());
    none.normals.resize(scene.all.normals.size());
    const long segments = PrimitivesSent([&] { DrawBareArrays(scene, none); });
    const long floorTriangles = PrimitivesSent([&] { DrawBareArrays(scene, scene.all); }) - segments;
    const long culledTriangles = PrimitivesSent([&] { DrawBareArrays(scene, scene.culled); }) - segments;
    const long naiveTriangles = PrimitivesSent([&] { DrawNaive(scene); }) - segments;
    state.counters["floor_segments"] = static_cast<double>(segments);
    if (redraw.triangles != culledTriangles || culledTriangles != scene.culled.Triangles()) {
        state.SkipWithError("the culled floor does not draw the triangles the redraw draws");
        return;
    }
    state.counters["redraw_triangles"] = static_cast<double>(redraw.triangles);
    state.counters["redraw_segments"] = static_cast<double>(redraw.segments);
    state.counters["floor_triangles"] = static_cast<double>(floorTriangles);
    state.counters["culled_floor_triangles"] = static_cast<double>(culledTriangles);
    state.counters["naive_triangles"] = static_cast<double>(naiveTriangles);

    // The four in turn, the order rotating from one iteration to the next.
    double times[4] = {0, 0, 0, 0};
    const std::function<void()> sides[4] = {[&] { Redraw(scene, RENDER_GOURAUD); }, [&] { DrawNaive(scene); },
                                            [&] { DrawBareArrays(scene, scene.all); },
                                            [&] { DrawBareArrays(scene, scene.culled); }};
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            const int side = (first + k) % 4;
            times[side] += bench::TimeOf(sides[side]);
        }
        first = (first + 1) % 4;
    }
    const double n = static_cast<double>(state.iterations());
    const auto [ours, naive, floor, culledFloor] = times;
    state.counters["redraw_ms"] = 1000 * ours / n;
    state.counters["naive_ms"] = 1000 * naive / n;
    state.counters["floor_ms"] = 1000 * floor / n;
    state.counters["culled_floor_ms"] = 1000 * culledFloor / n;
    state.counters["vs_floor"] = ours / floor;
    state.counters["vs_culled_floor"] = ours / culledFloor;
    state.counters["naive_vs_redraw"] = naive / ours;
}
BENCHMARK(BM_RedrawVsFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_DynamicTurn(benchmark::State& state) {
    if (!Ready(state))
        return;
    Scene& scene = TheScene();
    scene.options.dynamicMode = RENDER_GOURAUD;
    // The rotation tool's set-up, then one step per frame of a drag that
    // moves the pointer 4 pixels to the right each time, swinging back and
    // forth across the window's middle.
    Pt3D pivot;
    ScreenPoint centre;
    int16_t radius = 0;
    view_RotateSetup(&pivot, &centre, &radius);
    const ViewData kept = scene.view.Data();
    int16_t h = centre.h, step = 4;
    for (auto _ : state) {
        const ScreenPoint from{h, centre.v};
        if (h + step > centre.h + 200 || h + step < centre.h - 200)
            step = static_cast<int16_t>(-step);
        h = static_cast<int16_t>(h + step);
        view_RotateStep(scene.view, pivot, from, ScreenPoint{h, centre.v}, centre, radius);
    }
    scene.view.SetEyeAndTarget(kept.eye, kept.reference, kept.up);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DynamicTurn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene& scene = TheScene();
    if (scene.ok)
        MakeCulledArrays(scene);
    benchmark::AddCustomContext("renderer", scene.renderer.empty() ? "none" : scene.renderer);
    const char* threads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("LP_NUM_THREADS", threads != nullptr ? threads : "unset");
    benchmark::AddCustomContext("window", "1024 x 768");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    return 0;
}
