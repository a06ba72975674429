// The picture on screen: its OpenGL texture and quad, the 2D port path,
// extents, picking, moving corners, copies and undo records.
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/view/view.h"
#include "modeling/math/bbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Shows a picture and lets it be picked, changed, copied and undone. Draw chooses between a
// textured OpenGL quad and a 2D port drawing; the quad's texture comes from BindTexture, which
// uploads the stored pixels once per GL context and reuses that texture until DeleteTexture drops
// it. Drawing, extents and picks share the def points, where 0 and 1 are diagonal corners and 2
// and 3 are the other diagonal. Code that changes the pixels must drop the textures first;
// Transform and Clone call Update, which releases the derived render image. The counter rises by
// one per finished upload.
std::atomic<uint64_t> g_uploads{0};

// The placeholder icon of a picture shown by its icon: a masked bitmap
// resource keyed by its top-left pixel.
constexpr int32_t kIconBitmap = 151;

// The six bytes of the undo block: the size and the two display bytes.
struct UndoBlock {
    int16_t width;
    int16_t height;
    uint8_t worldScaled;
    uint8_t displayKind;
};
// The block is stored and compared as raw bytes, so padding between the fields would change its
// size and put unset bytes in the record.
static_assert(sizeof(UndoBlock) == 6);

// Puts back the two display bytes only. The size in the block is not applied: the pixels are not
// part of the block, and a width or height that disagrees with them would make BindTexture refuse
// the picture.
void RestoreUndoBlock(EntData* entity, void* block, int32_t size) {
    PictClass* picture = pict_Of(entity);
    if (picture == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(UndoBlock)))
        return;
    // Copied out with memcpy because the block is an untyped pointer that need not be aligned for
    // an UndoBlock.
    UndoBlock b{};
    std::memcpy(&b, block, sizeof b);
    picture->SetWorldScaled(b.worldScaled);
    picture->SetPictureDisplayKind(b.displayKind);
}

UndoBlock BlockOf(const PictClass& p) {
    return {static_cast<int16_t>(p.Width()), static_cast<int16_t>(p.Height()), p.WorldScaled(),
            p.GetDisplayKind()};
}

// Tells whether a point of the picture's plane lies in the parallelogram spanned by right and
// down, borders included. With right (4,0,0), down (0,2,0), origin at zero and p (1,1,0): rr is
// 16, dd 4, rd 0, det 64, so s is 4*4/64 = 0.25 and t is 2*16/64 = 0.5, which is inside. The rd
// terms keep the result right when the edges are not perpendicular.
bool OnPlaneInside(const Pt3D& p, const Pt3D& origin, const Pt3D& right, const Pt3D& down) {
    // p = origin + s right + t down, solved in the picture's plane.
    const double rr = right * right, dd = down * down, rd = right * down;
    const double det = rr * dd - rd * rd;
    // The determinant is zero when an edge has no length or both are parallel; dividing by it
    // would give no usable s and t.
    if (std::fabs(det) < 1e-24)
        return false;
    const Pt3D q = p - origin;
    const double qr = q * right, qd = q * down;
    const double s = (qr * dd - qd * rd) / det;
    const double t = (qd * rr - qr * rd) / det;
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

}  // namespace

uint64_t pict_TextureUploads() {
    return g_uploads.load();
}

// ---- texture ----

bool PictClass::BindTexture(double* u, double* v) {
    // A picture read from a record may have a bitmap but no pixels; they are made here, at the
    // first drawing that needs them.
    if (pixels_.empty() && !bitmap_.IsNull())
        SetPixelsFromBitmap();
    // A picture of size 0 by 0 matches an empty buffer, so the separate test for empty is needed;
    // past this line both sides are at least 1 and pict_NextPow2 cannot return -1.
    if (pixels_.size() != static_cast<std::size_t>(width_) * height_ * 4 || pixels_.empty())
        return false;
    // The image fills only part of the power-of-two texture, and u and v tell how much: 300 by 200
    // pixels go into 512 by 256, giving u = 300/512 = 0.5859375 and v = 200/256 = 0.78125. They
    // are set before the lookup below, so a reused texture gets them too.
    const int W = pict_NextPow2(width_), H = pict_NextPow2(height_);
    if (u != nullptr)
        *u = static_cast<double>(width_) / W;
    if (v != nullptr)
        *v = static_cast<double>(height_) / H;
    const uint64_t context = gl_CurrentContextSerial();
    // Texture names mean something only in their own context, so names left over by DeleteTexture
    // wait in stale_ until that context is current again and are deleted here.
    for (auto slot = stale_.begin(); slot != stale_.end();) {
        if (slot->context == context) {
            const GLuint name = slot->name;
            glDeleteTextures(1, &name);
            slot = stale_.erase(slot);
        } else {
            ++slot;
        }
    }
    // A texture found for this context is bound without comparing it with the pixels, which is why
    // the code that replaces pixels_ has to call DeleteTexture.
    for (auto slot = textures_.begin(); slot != textures_.end(); ++slot) {
        if (slot->context != context)
            continue;
        glBindTexture(GL_TEXTURE_2D, slot->name);
        return true;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        missing_ = 1;
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps; as only level 0 is loaded, the texture would
    // be incomplete and would not be drawn without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The image goes into the lower-left corner of a zeroed power-of-two
    // buffer; the key colour becomes transparent there only, so the stored
    // pixels keep their own alpha.
    std::vector<uint8_t> padded;
    try {
        padded.assign(static_cast<std::size_t>(W) * H * 4, 0);
    } catch (const std::bad_alloc&) {
        glDeleteTextures(1, &name);
        missing_ = 1;
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        // Both buffers start with the bottom row, so row y stays row y and only the stride
        // differs: at width 300 a row starts every 1200 bytes in the source and every 2048 in the
        // padded buffer.
        const uint8_t* from = pixels_.data() + static_cast<std::size_t>(y) * width_ * 4;
        uint8_t* to = padded.data() + static_cast<std::size_t>(y) * W * 4;
        std::memcpy(to, from, static_cast<std::size_t>(width_) * 4);
        for (int x = 0; x < width_; ++x, to += 4)
            if (to[0] == PICT_KEY_RED && to[1] == PICT_KEY_GREEN && to[2] == PICT_KEY_BLUE)
                to[3] = 0;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The proxy target asks whether the driver takes a texture of this size and format without
    // loading anything; a refused one reports a width of 0.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint accepted = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &accepted);
    // Earlier errors are drained here so that the test after the real upload sees only what that
    // upload caused.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (accepted != 0)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    // The slot is recorded only after this test, so textures_ never holds a name whose upload
    // failed.
    if (accepted == 0 || glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        missing_ = 1;
        return false;
    }
    textures_.push_back({context, name});
    ++g_uploads;
    return true;
}

// Empties textures_, deleting a name at once only if its context is current and GL is on. Deleting
// it under another context could hit an unrelated texture with the same number, so the rest move
// to stale_ for BindTexture to delete later.
void PictClass::DeleteTexture() {
    if (textures_.empty())
        return;
    const uint64_t context = gl_CurrentContextSerial();
    for (const TextureSlot& slot : textures_) {
        if (slot.context == context && context != 0 && gl_IsOn()) {
            const GLuint name = slot.name;
            glDeleteTextures(1, &name);
        } else {
            stale_.push_back(slot);
        }
    }
    textures_.clear();
}

// ---- drawing ----

int PictClass::Update() {
    // The render image is derived from the picture and is built again by MakeRenderImage when
    // asked for.
    renderImage_.Release();
    return EntData::Update();
}

void PictClass::Draw(int mode) {
    // A selected picture drawn in mode 1 switches to mode 10, which adds the outline in DrawGL
    // and, under one selection setting, a frame in DrawPort.
    if (mode == 1 && Flags().selected != 0)
        mode = 10;
    // Printing goes through the port even when GL is on, and so do pictures that do not have four
    // def points.
    const bool printing = globals != nullptr && globals->Printing != 0;
    if (!printing && NumDefPts() == 4 && gl_IsOn())
        DrawGL(mode);
    else
        DrawPort(mode);
}

void PictClass::DrawGL(int mode) {
    const Pt3D p0 = RefPts(0), p1 = RefPts(1), p2 = RefPts(2), p3 = RefPts(3);
    // Corner 2 is the shared start of the two edges: towards 1 along the width and towards 0 along
    // the height.
    Pt3D normal = (p1 - p2) ^ (p0 - p2);
    normal.Normalize();
    double u = 0.0, v = 0.0;
    // If no texture can be bound the quad is left out, and an image then shows nothing but its
    // outline in mode 10.
    if (displayKind_ == PICT_SHOW_IMAGE && BindTexture(&u, &v)) {
        GLboolean depthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        const GLboolean blend = glIsEnabled(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        // BindTexture gives the key colour an alpha of 0, so this test drops those fragments
        // entirely and they write neither colour nor depth. GL_REPLACE below makes the tested
        // alpha the texture's own, not one mixed with the current colour.
        glAlphaFunc(GL_GREATER, 0.5f);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // In the model the quad stands at its def points. Corners 0 and 3 get v, the image's top
        // row, and corners 2 and 1 get 0, its bottom row; culling is off so that the picture shows
        // from behind as well.
        if (inModel_ != 0) {
            const GLboolean culling = glIsEnabled(GL_CULL_FACE);
            glShadeModel(GL_SMOOTH);
            glEnable(GL_TEXTURE_2D);
            glDisable(GL_CULL_FACE);
            glBegin(GL_QUADS);
            glNormal3d(normal.x, normal.y, normal.z);
            glTexCoord2d(0, v);
            glVertex3d(p0.x, p0.y, p0.z);
            glTexCoord2d(u, v);
            glVertex3d(p3.x, p3.y, p3.z);
            glTexCoord2d(u, 0);
            glVertex3d(p1.x, p1.y, p1.z);
            glTexCoord2d(0, 0);
            glVertex3d(p2.x, p2.y, p2.z);
            glEnd();
            if (culling)
                glEnable(GL_CULL_FACE);
            glDisable(GL_TEXTURE_2D);
        } else {
            // The overlay covers the view from its origin, in a projection of
            // the unit square over the window.
            glDisable(GL_DEPTH_TEST);
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glOrtho(0, 1, 0, 1, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            glDepthMask(GL_FALSE);
            glDisable(GL_LIGHTING);
            glEnable(GL_TEXTURE_2D);
            // The overlay is one unit square, shifted by its origin: at (0, 0) it fills the
            // window, at (0.5, 0) its left half covers the window's right half.
            const double x0 = overlayX_, y0 = overlayY_;
            glBegin(GL_QUADS);
            glTexCoord2d(0, v);
            glVertex2d(x0, y0 + 1);
            glTexCoord2d(u, v);
            glVertex2d(x0 + 1, y0 + 1);
            glTexCoord2d(u, 0);
            glVertex2d(x0 + 1, y0);
            glTexCoord2d(0, 0);
            glVertex2d(x0, y0);
            glEnd();
            glPopMatrix();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopAttrib();
            glEnable(GL_DEPTH_TEST);
        }
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glDisable(GL_ALPHA_TEST);
        // The depth mask and blending go back to the values read before the quad, as the outline
        // and later entities are drawn with them.
        glDepthMask(depthMask);
        if (blend)
            glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    SetupPen(this, mode, nullptr);
    if (mode == 10 || displayKind_ != PICT_SHOW_IMAGE) {
        glBegin(GL_LINE_LOOP);
        // The order 0, 3, 1, 2 walks round the rectangle; 0, 1, 2, 3 would draw both diagonals.
        for (const Pt3D& p : {p0, p3, p1, p2})
            glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    ent_Services().SetDrewSomething();
}

// Draws the picture as an upright screen rectangle from corner 0. The other corner comes from
// corner 1 when the picture is scaled with the world, from the pixel size times the print scale
// when it is not, and from a fixed 32 by 32 for the icon.
void PictClass::DrawPort(int mode) {
    if (NumDefPts() < 2 || gCurView == nullptr)
        return;
    const Pt3D p0 = RefPts(0), p1 = RefPts(1);
    Pt3D along = p1 - p0, dir = gCurView->ViewDirection();
    along.Normalize();
    dir.Normalize();
    // A screen rectangle can only show a picture facing the viewer, so one whose diagonal is not
    // perpendicular to the view direction is not drawn.
    if (std::fabs(along * dir) > 1e-5)
        return;
    SetupPen(this, mode, nullptr);
    int16_t left = 0, top = 0;
    gCurView->PointToScreen(p0, &left, &top);
    int16_t right = left, bottom = top;
    if (displayKind_ != PICT_SHOW_IMAGE) {
        right = static_cast<int16_t>(left + 32);
        bottom = static_cast<int16_t>(top + 32);
    } else if (worldScaled_ != 0) {
        gCurView->PointToScreen(p1, &right, &bottom);
    } else {
        const double scale = globals != nullptr && globals->Printing != 0 ? globals->PrintScale : 1.0;
        // Held to the screen's range: a large print scale must not overflow.
        right = static_cast<int16_t>(std::clamp(left + width_ * scale, -32000.0, 32000.0));
        bottom = static_cast<int16_t>(std::clamp(top + height_ * scale, -32000.0, 32000.0));
    }
    // Modes 2 and -2 draw the frame alone and mode 0 fills the rectangle; in mode 10 the frame
    // comes on top of the image, one pixel inside its edges.
    const bool frame = std::abs(mode) == 2 || (mode == 10 && prefs_Port().SelectMode() == 1);
    if (std::abs(mode) == 2 && frame) {
        win2d_FrameRect(left, top, right, bottom);
    } else if (mode == 0) {
        win2d_FillRect(0, left, top, right, bottom, 0);
    } else {
        if (displayKind_ == PICT_SHOW_IMAGE)
            DrawBitmap(left, top, right, bottom);
        else
            win2d_DrawBitmap(16, left, top, static_cast<int16_t>(left + 32), static_cast<int16_t>(top + 32),
                             kIconBitmap, 0);
        if (frame)
            win2d_FrameRect(static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 1),
                            static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1));
    }
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    ent_Services().SetDrewSomething();
}

void PictClass::DrawBitmap(int16_t left, int16_t top, int16_t right, int16_t bottom) const {
    if (!bitmap_.IsNull())
        win2d_DrawBitmap(2, left, top, right, bottom, &bitmap_, 0);
}

// ---- extents, picks ----

void PictClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr || !HasPoints())
        return;
    Pt3D corners[4];
    int count = 4;
    const Pt3D p0 = RefPts(0);
    if (displayKind_ == PICT_SHOW_IMAGE && worldScaled_ != 0 && NumDefPts() == 4) {
        for (int i = 0; i < 4; ++i)
            corners[i] = RefPts(i);
    } else if (gCurView != nullptr) {
        const int w = displayKind_ == PICT_SHOW_IMAGE ? width_ : 200;
        const int h = displayKind_ == PICT_SHOW_IMAGE ? height_ : 20;
        int16_t sx = 0, sy = 0;
        gCurView->PointToScreen(p0, &sx, &sy);
        corners[0] = p0;
        corners[1] = gCurView->ScreenToWorld(sx + w, sy + h);
        corners[2] = gCurView->ScreenToWorld(sx, sy + h);
        corners[3] = gCurView->ScreenToWorld(sx + w, sy);
    } else {
        corners[0] = p0;
        count = 1;
    }
    const EntServices& s = ent_Services();
    const bool toView = (flags & EXT_VIEW) != 0;
    if (toView)
        for (int i = 0; i < count; ++i)
            corners[i] = s.WorldToView(corners[i]);
    Pt3D_BoundingBox(corners, count, 0, 0, min, max);
}

// Gives the corners in unrounded screen coordinates, in def point order. When it returns false the
// arrays are not filled and must not be read.
bool PictClass::ScreenCorners(double sx[4], double sy[4]) const {
    if (NumDefPts() != 4 || gCurView == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
        gCurView->WorldToScreenD(RefPts(i), &sx[i], &sy[i]);
    return true;
}

bool PictClass::HitInsideOnScreen(int16_t x, int16_t y) const {
    double sx[4], sy[4];
    if (!ScreenCorners(sx, sy))
        return false;
    const float p[2] = {static_cast<float>(x), static_cast<float>(y)};
    auto at = [&](int i) {
        return std::array<float, 2>{static_cast<float>(sx[i]), static_cast<float>(sy[i])};
    };
    const auto c0 = at(0), c1 = at(1), c2 = at(2), c3 = at(3);
    // The rectangle is split along the diagonal from corner 2 to corner 3 into triangles 0-3-2 and
    // 1-2-3, so it works for a picture seen at an angle too.
    return geom_PointInTriangle2D(p, c0.data(), c3.data(), c2.data()) ||
           geom_PointInTriangle2D(p, c1.data(), c2.data(), c3.data());
}

// Answers a request for def points first, then tests the picture's face. Returns 0 for no hit; a
// face hit is stored with the point where the ray meets the plane.
int PictClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    if (s.PickWantsDefPoints(request)) {
        // A picture that keeps its pixel size is placed by corner 0 alone, so only that point is
        // offered; the count test guards the read of point 0.
        if (worldScaled_ != 0 || NumDefPts() < 1)
            return s.Selection_HitTestEntity(*this, request, hit, hitData);
        const Pt3D first = RefPts(0);
        return s.Selection_HitTestPoints(*this, &first, 1, request, hit, hitData);
    }
    if (NumDefPts() != 4)
        return 0;
    // The ray under the pick box meets the picture's plane inside its rectangle.
    Pt3D origin, direction;
    bool fromEye = false;
    if (!s.PickRay(hitData, &origin, &direction, &fromEye))
        return 0;
    const Pt3D p0 = RefPts(0), right = RefPts(3) - p0, down = RefPts(2) - p0;
    Pt3D normal = right ^ down;
    // Edges that are parallel or have no length give no normal, and so no plane to meet.
    if (!normal.Normalize())
        return 0;
    const double along = direction * normal;
    if (std::fabs(along) < 1e-12)
        return 0;
    // With p0 at zero, normal (0,0,1), a ray from (1,1,10) and direction (0,0,-1): along is -1,
    // the numerator -10, t is 10 and the point is (1,1,0).
    const double t = ((p0 - origin) * normal) / along;
    const Pt3D point = origin + direction * t;
    if (!OnPlaneInside(point, p0, right, down))
        return 0;
    s.Selection_StoreEntityHit(hit, *this, 3, point);
    return 1;
}

// ---- changes ----

void PictClass::Transform(int kind, Matrix3D matrix) {
    if (!HasPoints() || PointMarks().empty())
        kind = 2;
    if (kind == 1 && NumDefPts() == 4) {
        struct Corner {
            int opposite, first, second;
        };
        // Indexed by the marked corner: the diagonal corner, which stays fixed, and the two
        // neighbours, which slide to keep the sides at right angles.
        static const Corner table[4] = {{1, 3, 2}, {0, 2, 3}, {3, 0, 1}, {2, 1, 0}};
        // Corner moves use only the matrix's translation, held in its last row.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks()) {
            if (mark.index < 0 || mark.index > 3)
                continue;
            const Corner& c = table[mark.index];
            const Pt3D opposite = RefPts(c.opposite);
            const Pt3D before[2] = {RefPts(c.first), RefPts(c.second)};
            const Pt3D moved = RefPts(mark.index) + move;
            Pt3D after[2];
            bool collapsed = false;
            for (int k = 0; k < 2; ++k) {
                Pt3D e = before[k] - opposite;
                double len = e.Length();
                if (len == 0.0)
                    len = 1e-14;
                const Pt3D unit = e * (1.0 / len);
                // Each neighbour follows only the part of the move along its own edge. With
                // corners 0 (0,0), 1 (4,2), 2 (0,2), 3 (4,0), moving corner 0 by (1,0.5) takes 3
                // to (4,0.5) and 2 to (1,2), while 1 stays: again a rectangle.
                after[k] = before[k] + unit * (move * unit);
                collapsed = collapsed || after[k] == opposite;
            }
            // A neighbour that would fall onto the opposite corner keeps the
            // rectangle from folding: that move is not made.
            if (collapsed)
                continue;
            SetPts(mark.index, moved.x, moved.y, moved.z);
            SetPts(c.first, after[0].x, after[0].y, after[0].z);
            SetPts(c.second, after[1].x, after[1].y, after[1].z);
        }
    } else if (kind == 1) {
        // Pictures of two corners move their marked corners alone.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks())
            if (CheckPtIndex(mark.index)) {
                const Pt3D moved = RefPts(mark.index) + move;
                SetPts(mark.index, moved.x, moved.y, moved.z);
            }
    } else if (kind == 2 || kind == 3) {
        Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
    }
    Update();
    if (kind != 3)
        ent_LinkPort().Propagate(0, this);
}

// The caller owns the copy; null means that there are no points or no memory. The points are
// transformed in a separate array, so this picture is untouched, and CopyImageFrom leaves the def
// points alone. Textures are not shared: the copy uploads its own when first drawn.
EntData* PictClass::Clone(const Matrix3D& matrix) const {
    if (!HasPoints())
        return nullptr;
    auto* copy = new (std::nothrow) PictClass();
    if (copy == nullptr)
        return nullptr;
    std::vector<Pt3D> pts(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    Pt3D_TransformArray(static_cast<int>(pts.size()), pts.data(), matrix);
    copy->SetPtsArray(std::move(pts));
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->CopyImageFrom(*this);
    copy->Update();
    return copy;
}

int16_t PictClass::Undo(int action, int32_t value) {
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = &RestoreUndoBlock;
        // Takes the same six bytes from the picture as it is at the time of the call, while the
        // block below holds its state now.
        callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
            const PictClass* picture = pict_Of(entity);
            if (picture == nullptr || out == nullptr)
                return false;
            const UndoBlock b = BlockOf(*picture);
            const auto* bytes = reinterpret_cast<const unsigned char*>(&b);
            out->assign(bytes, bytes + sizeof b);
            return true;
        };
        const UndoBlock b = BlockOf(*this);
        undo_SaveMiscData(this, &b, static_cast<int32_t>(sizeof b), callbacks);
        return undo_SavePoints(this);
    }
    return undo_RecordPointsEntity(this, action, value, "modeling/cad_entities/pictures", __LINE__);
}
