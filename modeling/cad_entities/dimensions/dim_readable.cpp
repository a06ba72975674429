// Readable dimension text in drawing views: a stroke-font piece whose plane a
// drawing view shows from behind would read mirrored or upside down through
// that view; its outlines are mirrored in the text's own plane along each
// axis the view reverses. Anchor, axes and string stay as they are.
#include <cmath>

#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_glyphs.h"

void DimenClass::MirrorTextForView() {
    EntData* view = nullptr;
    if (!link_FindParent(LinkHead(), LINK_AUXVIEW_VIEWDEPEND, 1, &view) || view == nullptr)
        return;
    Matrix3D V;
    if (!dim_ViewPort().ViewMatrix(*view, &V))
        return;
    for (TextClass* piece : pieces_) {
        if (!piece || piece->Font().GetFontId() != DIM_STROKE_FONT || !piece->HasGlyphs())
            continue;
        const TextBlock& block = piece->Block();
        const Pt3D X = block.xAxis, Y = block.yAxis, N = block.normal;
        Pt3D vx, vy, vn;
        Matrix3D_TransformPoint2(&vx, V, X);
        Matrix3D_TransformPoint2(&vy, V, Y);
        Matrix3D_TransformPoint2(&vn, V, N);
        const Pt3D s = vx + vy + vn;
        const bool flipX = s.x < 0, flipY = s.y < 0;
        if (!flipX && !flipY)
            continue;
        // Into the text's frame (a rotation about the origin), mirror, and back.
        const Pt3D anchor = piece->HasPoints() ? piece->RefPts(0) : Pt3D(0, 0, 0);
        const double ox = anchor * X, oy = anchor * Y;
        const double w = piece->GetTextWidth(), h = piece->GetFontScale(true);
        for (GlyphSlot& slot : piece->Glyphs())
            for (GlyphContour& contour : slot.contours)
                for (DPt3D& p : contour.points) {
                    const Pt3D world(p.x, p.y, p.z);
                    double lx = world * X, ly = world * Y;
                    const double lz = world * N;
                    if (flipX)
                        lx = (2 * ox + w) - lx;
                    if (flipY)
                        ly = (2 * oy + h) - ly;
                    const Pt3D back = X * lx + Y * ly + N * lz;
                    p.x = static_cast<float>(back.x);
                    p.y = static_cast<float>(back.y);
                    p.z = static_cast<float>(back.z);
                }
    }
}
