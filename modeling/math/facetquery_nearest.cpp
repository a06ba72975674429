// The point of an entity's drawn shape nearest to a pick, measured in the
// current view with depth ignored, answered as a world point of the entity.
#include <cmath>

#include "modeling/math/facetquery.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/lines.h"

namespace {

// A line search ends at once when the pick is this close.
constexpr double kOnLine = 0.0001;

class NearestSearch {
  public:
    explicit NearestSearch(const Pt3D& p) : ctx_(GEOM_Context()), q_(p) {
        ctx_.WorldToViewPoints(&q_, 1);
        q_.z = 0.0;
    }

    // One world segment a-b: measured in the view, answered in the world.
    void Segment(const Pt3D& a, const Pt3D& b) {
        Pt3D v[2] = {a, b};
        ctx_.WorldToViewPoints(v, 2);
        v[0].z = v[1].z = 0.0;
        Pt3D foot;
        const double t = Pt3D_ProjectOnSegment(q_, v[0], v[1], &foot);
        if (t < 0.0 || t > 1.0)
            return;
        const double d = Pt3D_Distance(q_, foot);
        if (d >= best_)
            return;
        best_ = d;
        found_ = true;
        // A segment seen end-on has no fraction along it: its first end stands in.
        const double len = Pt3D_Distance(v[0], v[1]);
        const double f = len > 0.0 ? Pt3D_Distance(foot, v[0]) / len : 0.0;
        Pt3D_Lerp(f, a, b, &answer_);
    }

    void Polyline(const DPt3D* pts, int count) {
        for (int i = 0; i + 1 < count; ++i)
            Segment(Pt3D(&pts[i]), Pt3D(&pts[i + 1]));
    }

    bool found() const { return found_; }
    double best() const { return best_; }
    const Pt3D& answer() const { return answer_; }

  private:
    const GeomContext& ctx_;
    Pt3D q_;
    double best_ = 1e12;
    bool found_ = false;
    Pt3D answer_;
};

int RunCount(float f) {
    if (!(f > 0.0f))
        return 0;
    return f >= 2147483647.0f ? 2147483647 : static_cast<int>(f);
}

}  // namespace

bool GEOM_NearestOnEntity(const GeomEntity* entity, Pt3D p, Pt3D* out) {
    if (entity == nullptr || out == nullptr)
        return false;
    NearestSearch search(p);
    int count = 0;
    const DPt3D* drawn = entity->DrawnPoints(&count);
    if (drawn == nullptr)
        count = 0;
    const int type = entity->Type();

    if (type == GEOM_ENT_SOLID || type == GEOM_ENT_SURFACE) {
        if (count <= 0)
            return false;
        // Packed runs, every count bounded by the array's length.
        const int runs = RunCount(drawn[0].x);
        int at = 1;
        for (int r = 0; r < runs && at < count; ++r) {
            int n = RunCount(drawn[at].x);
            if (n > count - at - 1)
                n = count - at - 1;
            search.Polyline(drawn + at + 1, n);
            at += 1 + n;
        }
        if (search.found())
            *out = search.answer();
        return true;
    }
    if (type == GEOM_ENT_POINT) {
        if (entity->NumDefPts() < 1)
            return false;
        *out = entity->DefPt(0);
        return true;
    }
    if (type == GEOM_ENT_LINE) {
        const int n = entity->NumDefPts();
        const int step = entity->SubType() == GEOM_SUBTYPE_LINE_SEGMENTS ? 2 : 1;
        for (int i = 0; i + 1 < n; i += step) {
            search.Segment(entity->DefPt(i), entity->DefPt(i + 1));
            if (search.found() && search.best() < kOnLine)
                break;
        }
    } else {
        search.Polyline(drawn, count);
    }
    if (!search.found())
        return false;
    Pt3D answer = search.answer();
    Pt3D centre;
    double radius = 0.0, sweep = 0.0;
    if (type == GEOM_ENT_CIRCLE && entity->CircleData(&centre, &radius, &sweep)) {
        Pt3D radial = answer - centre;
        radial.SetLength(&radial, radius);
        answer = centre + radial;
    }
    *out = answer;
    return true;
}
