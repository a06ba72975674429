// Drawing views photorendered (see render_auxview.h).
#include "modeling/photorender/auxview/render_auxview.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/math/dpt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/renderapp/kelrenderapp.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

// Renders what a drawing view shows and later paints the result into the view's rectangle.
// RND2_RenderAuxView builds a render world from the view's camera, its shown entities, the model's
// lights and the model's foreground and environment, then renders through kelRenderApp when that
// is active or straight into an image otherwise. Results stay in a map keyed by the view's entity
// id, as a picture or, for printing without kelRenderApp, as the rendered image itself. The
// painting functions only read that map, so a view has to be rendered first, and ren_AuxViewForget
// drops its entry.
constexpr short kRenderIni = 7;
constexpr short kMaterialsFolder = 11;
constexpr double kScreenResolution = 150.0;
constexpr double kEmptyBox = 1e12;

// What the renders of each drawing view made, by the view's entity id.
struct Made {
    std::shared_ptr<PictClass> picture;
    std::unique_ptr<RenderImage> kept;
};
// References into a std::map stay valid while other entries are added or erased, so a render can
// hold on to its own entry for as long as it runs.
std::map<int32_t, Made>& MadeByView() {
    static std::map<int32_t, Made> made;
    return made;
}

bool Printing() {
    return globals != nullptr && globals->Printing != 0;
}

DPt3D Narrow(const Pt3D& p) {
    return DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The picture of a rendered image: its pixels, rows from the bottom.
std::shared_ptr<PictClass> PictureOf(const RenderImage& image) {
    ImgPixels pixels;
    pixels.width = image.GetWidth();
    pixels.height = image.GetHeight();
    if (pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    // The cast comes first so that the product is computed in size_t and does not overflow int for
    // a large image.
    pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
    for (int y = 0; y < pixels.height; ++y) {
        // Turns the rows over: in an image 100 high, y 0 is written to row 99 and y 99 to row 0.
        uint8_t* row = pixels.rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x) {
            int16_t r = 0, g = 0, b = 0;
            image.GetPixelRGB(x, y, &r, &g, &b);
            row[x * 4] = static_cast<uint8_t>(r);
            row[x * 4 + 1] = static_cast<uint8_t>(g);
            row[x * 4 + 2] = static_cast<uint8_t>(b);
            row[x * 4 + 3] = 255;
        }
    }
    auto picture = std::make_shared<PictClass>();
    if (!picture->SetPixels(std::move(pixels)))
        return nullptr;
    return picture;
}

// The entities the view shows, given to the scene as model entities for the
// call: their owning view is put back after.
class ShownEntities {
  public:
    // owners_ runs parallel to list_ by index. Nothing may be added to or removed from the list
    // while this object lives, or the destructor would hand owners to the wrong entities.
    explicit ShownEntities(AuxViewClass& view) {
        view.CollectShown(&list_);
        for (int32_t i = 0; i < list_.GetCount(); ++i) {
            auto* entity = static_cast<EntData*>(list_.GetAt(i));
            owners_.push_back(entity->Flags().ownerViewId);
            entity->Flags().ownerViewId = 0;
        }
    }
    // Running in the destructor puts the owners back on every way out of the render, early
    // failures included.
    ~ShownEntities() {
        for (int32_t i = 0; i < list_.GetCount(); ++i)
            static_cast<EntData*>(list_.GetAt(i))->Flags().ownerViewId = owners_[static_cast<size_t>(i)];
    }
    ShownEntities(const ShownEntities&) = delete;
    ShownEntities& operator=(const ShownEntities&) = delete;
    kelList& List() { return list_; }

  private:
    kelList list_;
    std::vector<int32_t> owners_;
};

}  // namespace

// Any mode not named here gets the plain file, since an entity without a material of its own needs
// one in those modes too.
const char* ren_AuxViewMaterialFile(int16_t displayMode) {
    return displayMode == 5 || displayMode == 6 || displayMode == 19 ? "MiscPhong.tsm" : "MiscPlain.tsm";
}

// In these modes the material of the mode is used even for entities that have one of their own.
bool ren_AuxViewUsesModeMaterial(int16_t displayMode) {
    return (displayMode >= 3 && displayMode <= 6) || displayMode == 19;
}

Color8 ren_AuxViewBackground(bool printing) {
    return printing ? Color8(255, 255, 255) : Color8(251, 252, 253);
}

// The preference is a percentage and the result a fraction: 20 gives 0.2. A result of 0 makes the
// caller leave the materials as they are.
double ren_AuxViewTransparency() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni), false);
    if (!ini.GetBool("RenderOptions", "UseTransparency", false))
        return 0.0;
    return ini.GetFloat("RenderOptions", "TransparencyIntensity", 20.0f) / 100.0;
}

bool ren_AuxViewBox(kelList& entities, Pt3D* min, Pt3D* max) {
    // The box starts empty: only what the entities cover counts, so the
    // environment sits about them and not about the origin.
    *min = Pt3D(kEmptyBox, kEmptyBox, kEmptyBox);
    *max = Pt3D(-kEmptyBox, -kEmptyBox, -kEmptyBox);
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        // The same two corners are passed for each entity, so one box gathers the extents of them
        // all.
        entity->ComputeExtents(2);
        entity->GetExtents(2, min, max);
    }
    // With no entity the minimum is still 1e12 and the maximum -1e12, so the test fails and tells
    // the caller that there is no box.
    return min->x <= max->x && min->y <= max->y && min->z <= max->z;
}

// Works on a local copy and writes to map only on success, so a false result leaves the caller's
// record untouched.
bool ren_AuxViewEnvironment(kelList& entities, EnvironmentMapRecord* map) {
    EnvironmentMapRecord model;
    if (!rend_GetModelEnvironment(true, &model) || model.use == 0)
        return false;
    if (model.autoFit != 0) {
        Pt3D min, max;
        if (!ren_AuxViewBox(entities, &min, &max))
            return false;
        model.centre = Pt3D((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
        const double dx = (max.x - min.x) / 2.0, dy = (max.y - min.y) / 2.0, dz = (max.z - min.z) / 2.0;
        // One and a half times the half diagonal, plus 1. A box of 4 by 4 by 2 has halves 2, 2 and
        // 1, a half diagonal of 3 and so a size of 5.5. The added 1 keeps the size above zero when
        // the box is a single point.
        model.size = 1.5 * std::sqrt(dx * dx + dy * dy + dz * dz) + 1.0;
    }
    *map = model;
    return true;
}

bool ren_AuxViewSetEnvironment(RenderWorld& world, kelList& entities) {
    // Clears the environment first, so a view whose model has none, or whose box is empty, renders
    // without one.
    world.SetEnvironment(nullptr, nullptr);
    EnvironmentMapRecord map;
    if (!ren_AuxViewEnvironment(entities, &map))
        return false;
    // The environment's backdrop replaces the plain one: rays straight from
    // the eye see the model's background, mirrors the environment.
    if (!world.SetEnvironment(&map, rend_GetModelBackgroundShader(false)) || world.Environment() == 0) {
        LOGGER_Warning("The model's environment map cannot be read; the view renders without it", __FILE__,
                       __LINE__);
        return false;
    }
    return true;
}

// Returns true once a result is stored under the view's id. A missing camera, an empty screen
// rectangle, a refused camera setup or a failed render returns false.
bool RND2_RenderAuxView(AuxViewClass& view) {
    ViewClass* camera = view.Camera();
    if (camera == nullptr)
        return false;
    const EntRect screen = camera->ScreenRect();
    const int w = screen.right - screen.left, h = screen.bottom - screen.top;
    if (w <= 0 || h <= 0)
        return false;
    const bool printing = Printing();
    const int16_t mode = view.Settings().drawMode;

    RenderWorld world(RenderWorld::Kind::preview);
    world.Reset();
    world.SetRenderMode(3);
    world.SetProjection(2);
    world.Options().autoClip = 1;

    // The camera looks at the middle of what the view shows.
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    // Converts two opposite corners of the view's rectangle, so dx and dy are its width and height
    // in view units. The absolute values make the direction of the axes irrelevant.
    camera->ScreenToView(0, 0, &x0, &y0, &z0);
    camera->ScreenToView(static_cast<int16_t>(w), static_cast<int16_t>(h), &x1, &y1, &z1);
    const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
    const ViewWindow shown = camera->CurrentWindow();
    double cx = 0, cy = 0, cz = 0, ax = 0, ay = 0, az = 0;
    // Finds the world point at the middle of the shown window, at view depth 0. The eye is brought
    // to the same depth below, so that the two points differ only within the view plane.
    camera->ViewToWorld((shown.min.x + shown.max.x) / 2.0, (shown.min.y + shown.max.y) / 2.0, 0.0, &cx, &cy,
                        &cz);
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    camera->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    // The conversion to view coordinates overwrites its argument, so it is given a copy and eye
    // keeps its world position.
    Pt3D axis = eye;
    camera->WorldToViewPoints(1, &axis);
    camera->ViewToWorld(axis.x, axis.y, 0.0, &ax, &ay, &az);
    // Eye and target move by the same vector, which centres the picture without turning the
    // camera. With a window from (2, 0) to (10, 4) the middle is (6, 2); an eye at (1, 1) in the
    // view shifts by (5, 1) in the view plane.
    const Pt3D d(cx - ax, cy - ay, cz - az);
    eye = Pt3D(eye.x + d.x, eye.y + d.y, eye.z + d.z);
    target = Pt3D(target.x + d.x, target.y + d.y, target.z + d.z);
    if (!world.Reset()) {
        LOGGER_Error("ResetWorld() failed", __FILE__, __LINE__);
        return false;
    }
    if (!world.SetView(Narrow(eye), Narrow(target), Narrow(camera->Data().up))) {
        LOGGER_Error("SetView() failed", __FILE__, __LINE__);
        return false;
    }

    const char* materialName = ren_AuxViewMaterialFile(mode);
    std::string materialPath;
    kelFolder folder(kMaterialsFolder, "", "", 1, 31);
    // A missing material file does not stop the render: the path stays empty and the materials are
    // then built from a null file name.
    if (!folder.Find(materialName, materialPath)) {
        LOGGER_Warning(
            (std::string("RND2_RenderAuxView, !folder.GetFullName(") + materialName + ", fullname)").c_str(),
            __FILE__, __LINE__);
        materialPath.clear();
    }
    world.SetCropInsets(nullptr);

    // Has to live until the render is over, because its destructor gives the entities back to
    // their owning view.
    ShownEntities shownEntities(view);
    const WireframeRenderRecord* wire = rend_GetModelWireframe(false);
    const bool curves = wire != nullptr && wire->CurvesRendered();
    kelList entities;
    for (int32_t i = 0; i < shownEntities.List().GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(shownEntities.List().GetAt(i));
        if (entity->Flags().DeleteState() == ENT_LIVE && ren_IsEntityRenderable(entity, curves, true, false))
            entities.Add(entity);
    }
    const double transparency = ren_AuxViewTransparency();
    // The world is handed plain pointers to these materials, so the vector must outlast the
    // render. Holding them by unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<kelRenderMaterial>> materials;
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        // The material of a solid is looked up on its root solid; where none is found, the solid
        // itself is asked.
        EntData* root =
            entity->Type() == ENT_SOLID ? static_cast<EntData*>(Solid_GetRootSolid(entity, false)) : entity;
        if (root == nullptr)
            root = entity;
        // An entity with a material of its own is added without an override, unless the display
        // mode imposes one.
        if (!ren_AuxViewUsesModeMaterial(mode) && RENU_GetEntityMaterial(root) != 0) {
            world.AddObject(entity, nullptr, nullptr);
            continue;
        }
        materials.push_back(
            std::make_unique<kelRenderMaterial>(materialPath.empty() ? nullptr : materialPath.c_str()));
        // Only entities flagged transparent take the preference; the others keep the opacity of
        // the material file.
        if (transparency > 0.0 && entity->Transparent() != 0)
            materials.back()->SetTransparency(transparency);
        world.AddObject(entity, nullptr, materials.back().get());
    }
    // Lights are taken from the whole model list and not from the shown entities, so a light that
    // the view does not show still lights it.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* light = e->GetEntity();
        if (light != nullptr && light->Type() == ENT_LIGHT && light->Flags().DeleteState() == ENT_LIVE)
            world.AddLightEntity(light, -1.0);
    }
    // The smaller side is passed: a view 12 wide and 8 high gives 8.
    world.SetOrthoFieldOfView(std::min(dx, dy));
    kelShaderBackground plain("plain");
    plain.SetArgColor("colour", ren_AuxViewBackground(printing));
    world.SetBackground(plain);
    kelShaderForeground* foreground = rend_GetModelForegroundShader();
    // Falls back to the "none" shader both when the model has no foreground and when the world
    // refuses the one it has.
    if (foreground == nullptr || !world.SetForeground(*foreground))
        world.SetForeground(kelShaderForeground("none"));
    // Must follow SetBackground, because a usable environment brings the model's background in
    // place of the plain one.
    ren_AuxViewSetEnvironment(world, entities);
    world.SetImageType(19);
    world.Options().sampleCutoff = 0.2;
    world.Options().transparentShadows = 1;

    int width = 0, height = 0;
    // Printing uses the view's own photo resolution, the screen the fixed value.
    const double resolution = printing ? view.Settings().photoResolution : kScreenResolution;
    view.PrintPixelSize(w, h, static_cast<int>(resolution), &width, &height);
    // Without a usable pixel size the image takes the size of the view's rectangle on screen.
    if (width <= 0 || height <= 0)
        width = w, height = h;
    world.SetImageSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));

    // A first render creates an empty entry here. If that render then fails, the entry stays with
    // both members null, which the lookups report in the same way as no entry.
    Made& made = MadeByView()[view.GetId()];
    if (kelRenderApp::IsActive()) {
        kelRenderApp::CalFunc(&world,
                              printing ? kelRenderApp::kDrawingViewToFile : kelRenderApp::kDrawingView,
                              world.RenderMode(), view.GetId());
        PictClass* last = world.LastPicture();
        if (last == nullptr || last->ImageMissing()) {
            if (printing)
                LOGGER_Error("Picture is invalid", __FILE__, __LINE__);
            return false;
        }
        // The pixels go into a picture owned by the map, so the stored result does not depend on
        // the world, which ends with this function.
        auto copy = std::make_shared<PictClass>();
        copy->SetPixels(last->GetPixels());
        made.picture = copy;
        return true;
    }
    auto image = std::make_unique<RenderImage>(width, height);
    if (!image->HasImage() || world.RenderToImage(*image) != 1)
        return false;
    if (printing) {
        // Replaces only the kept image; a picture from an earlier screen render stays in the entry
        // beside it.
        made.kept = std::move(image);
        return true;
    }
    made.picture = PictureOf(*image);
    return made.picture != nullptr;
}

// The map keeps ownership. The pointer is good until the view is rendered again or forgotten, so
// callers should not store it.
PictClass* ren_AuxViewPicture(const AuxViewClass& view) {
    auto it = MadeByView().find(view.GetId());
    return it != MadeByView().end() ? it->second.picture.get() : nullptr;
}

RenderImage* ren_AuxViewKeptImage(const AuxViewClass& view) {
    auto it = MadeByView().find(view.GetId());
    return it != MadeByView().end() ? it->second.kept.get() : nullptr;
}

// Frees both results of the view and ends any pointer handed out for them; a view that was never
// rendered has nothing to erase.
void ren_AuxViewForget(const AuxViewClass& view) {
    MadeByView().erase(view.GetId());
}

// Returns false when there is nothing to draw, either because the rectangle is empty or because no
// result is stored for the current kind of output.
bool ren_PaintAuxViewPhoto(AuxViewClass& view, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (right <= left || bottom <= top)
        return false;
    if (Printing()) {
        RenderImage* kept = ren_AuxViewKeptImage(view);
        if (kept == nullptr || !kept->HasImage())
            return false;
        ren_DrawKitImage(*kept, left, top, static_cast<int16_t>(right - left),
                         static_cast<int16_t>(bottom - top));
        return true;
    }
    PictClass* picture = ren_AuxViewPicture(view);
    if (picture == nullptr)
        return false;
    const ImgPixels pixels = picture->GetPixels();
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        // Undoes the row order of PictureOf: the stored rows start at the bottom and QImage rows
        // at the top, so y 0 reads the last stored row.
        const uint8_t* row =
            pixels.rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x)
            image.setPixel(x, y, qRgb(row[x * 4], row[x * 4 + 1], row[x * 4 + 2]));
    }
    const Win2dImage bitmap = Win2dImageAccess::Make(std::move(image));
    win2d_DrawBitmap(2, left, top, right, bottom, &bitmap, 0);
    return true;
}

// Draws only the image kept by a printing render, scaled into the camera's current screen
// rectangle; without one it does nothing.
void ren_DrawViewImage(AuxViewClass* view) {
    if (view == nullptr || view->Camera() == nullptr)
        return;
    RenderImage* kept = ren_AuxViewKeptImage(*view);
    if (kept == nullptr || !kept->HasImage())
        return;
    const EntRect r = view->Camera()->ScreenRect();
    ren_DrawKitImage(*kept, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                     static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
}

void ren_DrawKitImage(const RenderImage& image, int16_t x, int16_t y, int16_t width, int16_t height) {
    const int iw = image.GetWidth(), ih = image.GetHeight();
    if (iw <= 0 || ih <= 0)
        return;
    QImage pixels(iw, ih, QImage::Format_RGB32);
    for (int row = 0; row < ih; ++row)
        for (int col = 0; col < iw; ++col) {
            // No rows are turned over here, since the rendered image and QImage both count from
            // the top.
            int16_t r = 0, g = 0, b = 0;
            image.GetPixelRGB(col, row, &r, &g, &b);
            pixels.setPixel(col, row, qRgb(r, g, b));
        }
    const Win2dImage bitmap = Win2dImageAccess::Make(std::move(pixels));
    // Expects corners and not a size: x 10 with width 200 gives a right edge of 210.
    win2d_DrawBitmap(2, x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height), &bitmap, 0);
}
