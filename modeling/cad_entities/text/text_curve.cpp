// Texts along a curve (TextClass::PlaceOnCurve) and texts turned into curve
// entities (TextClass::ToCurves, TextClass::CollectOutlines).
#include <cmath>
#include <new>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"
#include "modeling/math/xform_build.h"

namespace {

// Largest distance in model units at which two points count as the same place, both for dropping
// very short segments and for joining lines.
constexpr double kJoinTolerance = 0.0001;

// When Normalize fails the vector comes back as it was, so the result is not of unit length in
// every case.
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    return u.Normalize() ? u : v;
}

// The pieces of one contour as curve entities; null pieces are left out.
void ContourPieces(const GlyphContour& contour, int kind, std::vector<EntData*>* out) {
    for (const GlyphSegment& s : glyph_WalkSegments(contour, kind)) {
        if (s.kind == 1) {
            if ((s.end - s.start).Length() <= kJoinTolerance)
                continue;
            if (auto* line = new (std::nothrow) LineClass(&s.start, &s.end))
                out->push_back(line);
            continue;
        }
        if ((s.end - s.start).Length() <= kJoinTolerance)
            continue;
        // A quadratic segment is exactly a degree-2 B-spline over its three points.
        auto* spline = new (std::nothrow) BSplClass(2, std::vector<Pt3D>{s.start, s.control, s.end}, nullptr,
                                                    std::vector<double>{0, 0, 0, 1, 1, 1});
        if (spline == nullptr)
            continue;
        // The spline is handed on only after Update succeeds; until then it belongs to this
        // function, which has to delete it on failure.
        if (spline->Update() == 0) {
            delete spline;
            continue;
        }
        out->push_back(spline);
    }
}

// Joins consecutive lines that meet end to start and run on in the same
// direction into one line.
void MergeRuns(std::vector<EntData*>* pieces) {
    std::vector<EntData*> merged;
    for (EntData* piece : *pieces) {
        auto* line = dynamic_cast<LineClass*>(piece);
        // Only the piece kept last is compared, so a spline between two lines keeps them apart,
        // and the closing line of a contour is not joined to its first.
        auto* last = merged.empty() ? nullptr : dynamic_cast<LineClass*>(merged.back());
        if (line != nullptr && last != nullptr && line->NumDefPts() >= 2 && last->NumDefPts() >= 2) {
            const Pt3D a0 = last->RefPts(0), a1 = last->RefPts(1);
            const Pt3D b0 = line->RefPts(0), b1 = line->RefPts(1);
            // The product of the unit directions must exceed 0.999, an angle below about 2.6
            // degrees; a line doubling back gives -1 and stays. Lines from 0 to 1 and from 1 to 3
            // along X become one from 0 to 3.
            if ((b0 - a1).Length() <= kJoinTolerance && Unit(a1 - a0) * Unit(b1 - b0) > 0.999) {
                last->SetPts(1, b1.x, b1.y, b1.z);
                // The absorbed line goes into no list, so it is freed here.
                delete line;
                continue;
            }
        }
        merged.push_back(piece);
    }
    for (EntData* e : merged)
        if (auto* line = dynamic_cast<LineClass*>(e))
            line->Update();
    *pieces = std::move(merged);
}

}  // namespace

// The first matching link with a partner decides: if that partner is not a curve the result is
// null, and later links are not tried.
CurveClass* TextClass::ParentCurve() const {
    for (const LinkRecord* r = LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_TEXT_CURVE && r->role == LINK_ROLE_CHILD && r->other != nullptr)
            return dynamic_cast<CurveClass*>(r->other);
    return nullptr;
}

// Needs slots allocated beforehand, as TessellateOutlines does, and three def points: the
// direction from point 1 to point 2 tells to which side of the curve the characters stand.
void TextClass::PlaceOnCurve(CurveClass& curve) {
    if (glyphs_.empty() || NumDefPts() < 3)
        return;
    const Pt3D r = Unit(RefPts(2) - RefPts(1));
    const std::string whole = Text();
    double s = 0.0;
    // The start value marks the twist as not yet computed. The first character sets it and the
    // others reuse it.
    double twist = -1111.0;
    const double h = Height();
    for (std::size_t i = 0; i < whole.size() && i < glyphs_.size(); ++i) {
        const std::string one(1, whole[i]);
        std::vector<GlyphSlot> slot(1);
        if (IsStrokeFont()) {
            slot = glyph_AllocSlots(one, true);
            glyph_CopyStrokeGlyphs(one, slot, 0, 0);
        } else if (!text_GetOutlines(one.c_str(), Font(), slot.data(), -1)) {
            break;  // later characters stay empty
        }
        Pt3D p, t;
        double param = 0.0;
        // The arc length s gives this character's place and tangent before s is moved on for the
        // next one.
        curve.ParamAtLength(s, &p, &t, &param);
        t = Unit(t);
        Matrix3D scale;
        scale.SetIdentity();
        scale.ScaleUniform(h / GLYPH_UNITS);
        glyph_TransformSlots(scale, 1, slot, 0);
        if (whole[i] == ' ') {
            s += h;
        } else {
            // The extent must be measured here, while the glyph is scaled but still lies along X.
            // A glyph over seven times as high as wide gets twice its width, others 1.075 times:
            // left 0.5 and width 2 advance s by 2.65.
            double ratio = 0.0, left = 0.0;
            const double w = glyph_Extent(slot[0], &ratio, &left);
            s += ratio > 7.0 ? left + 2.0 * w : left + 1.075 * w;
        }
        Pt3D u, v;
        Pt3D_MakeFrameAxes(t, &u, &v);
        const double r0[4] = {t.x, t.y, t.z, 0}, r1[4] = {u.x, u.y, u.z, 0}, r2[4] = {v.x, v.y, v.z, 0},
                     r3[4] = {0, 0, 0, 1};
        // The rows send glyph X onto the tangent, Y onto u and Z onto v.
        const Matrix3D frame(r0, r1, r2, r3);
        glyph_TransformSlots(frame, 1, slot, 0);
        if (twist == -1111.0) {
            Pt3D c = t ^ r;
            if (c.Length() < 0.001)
                c = v;
            // This is the part of r at right angles to the tangent, so the twist turns the glyph's
            // up direction from u towards r.
            const Pt3D d = c ^ t;
            twist = GEOM_AngleAbout(u, Pt3D(0, 0, 0), d, t);
        }
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), t, twist, &turn);
        turn.Translate(p.x, p.y, p.z);
        glyph_TransformSlots(turn, 1, slot, 0);
        glyphs_[i] = std::move(slot[0]);
    }
}

std::vector<GlyphSlot> TextClass::ModelGlyphs() {
    const uint8_t kind = Kind();
    const float angle = Font().GetAngle();
    // TessellateOutlines builds nothing for a horizontal text drawn with the system font, so the
    // kind is switched for the one call that makes the outlines.
    if (kind == TEXT_HORIZONTAL) {
        SetSubType(TEXT_AT_ANGLE);
        Font().SetAngle(0.0f);
    }
    FreeGlyphs();
    Tessellate(0, 0.0, 0.0);
    // The copy has to be taken before the cache is freed and rebuilt below.
    std::vector<GlyphSlot> glyphs = glyphs_;
    // The text itself is as it was: its kind, its angle and its own cache.
    if (kind == TEXT_HORIZONTAL) {
        SetSubType(kind);
        Font().SetAngle(angle);
    }
    FreeGlyphs();
    Tessellate(0, 0.0, 0.0);
    return glyphs;
}

std::vector<std::vector<EntData*>> TextClass::CurveRuns() {
    // Stroke characters are open strokes, as they are drawn; outlines are closed.
    const int walk = IsStrokeFont() ? GLYPH_OUTLINED : GLYPH_WALK;
    std::vector<std::vector<EntData*>> runs;
    for (const GlyphSlot& slot : ModelGlyphs()) {
        std::vector<EntData*> pieces;
        for (const GlyphContour& contour : slot.contours)
            ContourPieces(contour, walk, &pieces);
        // Merging works within one character, so lines of neighbouring characters stay separate
        // even where they touch.
        MergeRuns(&pieces);
        for (EntData* e : pieces)
            e->Pen().SetPattern(0);
        if (!pieces.empty())
            runs.push_back(std::move(pieces));
    }
    return runs;
}

// Without a curve list nothing is created, since the new entities would have no owner. Each
// character with pieces forms one run, and so at most one group; if no group can be made, its
// curves stay in the list ungrouped.
void TextClass::ToCurves(kelList* curves, kelList* groups) {
    if (curves == nullptr)
        return;
    for (const std::vector<EntData*>& pieces : CurveRuns()) {
        kelList run;
        for (EntData* e : pieces) {
            curves->Add(e);
            run.Add(e);
        }
        if (groups != nullptr)
            if (EntData* group = group_CreateFromList(&run))
                groups->Add(group);
    }
}

void TextClass::CollectOutlines(kelList* list) {
    ToCurves(list, nullptr);
}
