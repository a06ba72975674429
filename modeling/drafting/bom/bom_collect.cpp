// Gathering a bill of materials (see bom.h): derived values, collection,
// grouping with quantities and sums, item numbering, and the attributes a
// copy takes over.
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "platform/kernel/bodies/query.h"

namespace {

// Turns the attribute sets hanging off model entities into totalled and numbered records.
// bom_Gather sets the order: entities are collected, their derived fields computed, the records
// read off, equal ones grouped, and items numbered when asked. The steps pass results on through
// the records themselves: one writes field values that the next reads, and the pick mark tells a
// kept record from its duplicates. Measures of kernel bodies come from one shared cache.
// bom_CopyAttributes stands apart from this path and clones the sets of a source entity onto its
// copy.
constexpr int32_t kCategoryCurve = 1;

BomServices g_defaultServices;
// Not owned here: whoever sets it must keep it alive while it is set. Null hands the questions to
// g_defaultServices.
BomServices* g_services = nullptr;

// Case is ignored, so "Parts" and "PARTS" name the same bill; GroupKey lowers its texts to agree
// with this.
bool SameTitle(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The live attributes of the title that hang off the entity, in link order.
template <class Fn>
void ForEachAttribute(EntData* entity, Fn&& fn) {
    // A null entity gives an empty walk. The next link is read after fn returns, so fn must not
    // remove the link it is being called for.
    for (LinkRecord* r = entity != nullptr ? entity->LinkHead() : nullptr; r != nullptr; r = r->next) {
        if (r->type != LINK_ATT_BOM || r->role != LINK_ROLE_PARENT)
            continue;
        if (AttributeClass* a = attr_Of(r->other); a != nullptr && a->Flags().DeleteState() == ENT_LIVE)
            fn(*a);
    }
}

bool HasAttribute(EntData* entity, const std::string& title) {
    bool found = false;
    ForEachAttribute(entity, [&](AttributeClass& a) { found = found || SameTitle(a.Title(), title); });
    return found;
}

// Gives an empty list when the collection reports failure. The members still belong to the model,
// so callers must not delete them.
std::vector<EntData*> GroupMembers(EntData* group) {
    std::vector<EntData*> out;
    kelList list;
    if (group_CollectMembers(group, &list, 1, nullptr))
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetAt(i)));
    return out;
}

// Sums the full lengths of a curve, of the curves in a group, or of the curves a polygon explodes
// into. Other carriers, solids among them, give 0.
double Perimeter(EntData* carrier) {
    std::vector<EntData*> curves;
    std::vector<EntData*> made;
    if (carrier->Category() == kCategoryCurve)
        curves.push_back(carrier);
    else if (carrier->Type() == ENT_GROUP)
        curves = GroupMembers(carrier);
    else if (carrier->Type() == ENT_POLY) {
        // Exploding makes new curves that this function owns. They are kept in a list of their own
        // so that the clean-up below cannot touch the carrier or a group's members, which share
        // the other list.
        PolyClass::ExplodeToCurves(static_cast<PolyClass*>(carrier), &made);
        curves = made;
    }
    double sum = 0.0;
    for (EntData* e : curves)
        if (e != nullptr && e->Category() == kCategoryCurve)
            if (auto* c = dynamic_cast<CurveClass*>(e))
                sum += c->Length(0.0, 1.0);
    for (EntData* e : made)
        delete e;
    return sum;
}

// The measures of kernel bodies, kept per body. A body never changes once
// made (an edit gives the entity a new one), so its measures stay right for
// as long as it lives: a bill of materials gathered again, as the window does
// at each selection click, measures no body twice. The weak pointer tells the
// body that was measured from a new one made at the same address.
struct BodyMeasures {
    std::weak_ptr<const tvk::Body> body;
    // Empty means not measured yet. A failed volume or centroid is stored as zero, so it is not
    // tried again while the body lives.
    std::optional<double> volume;
    std::optional<double> area;
    std::optional<Pt3D> centroid;
};

class MeasureCache {
  public:
    // The measures of the body (empty ones for a body not seen yet).
    BodyMeasures& Of(const tvk::BodyPtr& body) {
        // The raw address is just the lookup key and does not keep the body alive; the weak
        // pointer beside it decides whether the entry still belongs to this body.
        BodyMeasures& m = measures_[body.get()];
        // Comparing owners both ways tells whether the two pointers share one control block,
        // without locking. A fresh entry holds an empty weak pointer and fails the test as well,
        // so new and stale entries are set up by the same line.
        if (m.body.owner_before(body) || body.owner_before(m.body) || m.body.expired())
            m = BodyMeasures{body, {}, {}, {}};
        // Pruning cannot drop the entry just asked for, because the caller's pointer keeps that
        // body alive.
        if (measures_.size() > limit_)
            Prune();
        return measures_[body.get()];
    }

  private:
    // Bodies that are gone leave; the limit follows what stays.
    void Prune() {
        for (auto it = measures_.begin(); it != measures_.end();)
            it = it->second.body.expired() ? measures_.erase(it) : std::next(it);
        // Doubling what survives keeps a large model from pruning at each new body. With 700
        // bodies left the next limit is 1400; with 300 left it stays at 1024.
        limit_ = std::max<std::size_t>(kMinLimit, 2 * measures_.size());
    }

    static constexpr std::size_t kMinLimit = 1024;
    std::unordered_map<const tvk::Body*, BodyMeasures> measures_;
    std::size_t limit_ = kMinLimit;
};

// Bills of materials are gathered on the program's main thread only.
MeasureCache& Measures() {
    static MeasureCache cache;
    return cache;
}

Pt3D SolidCentroid(EntData* solid) {
    const KernelObject own = GEI_GetOwnBody(solid);
    // Without a body of its own the solid reports the origin, and nothing enters the cache.
    if (!own.IsBody())
        return Pt3D(0, 0, 0);
    BodyMeasures& m = Measures().Of(own.body);
    // The measurement runs once per body; later calls, such as those for the other two
    // coordinates, read the stored point.
    if (!m.centroid) {
        MassProperties props{};
        m.centroid = GEI_MassProperties(solid, &props) == 1
                         ? Pt3D(props.centroid[0], props.centroid[1], props.centroid[2])
                         : Pt3D(0, 0, 0);
    }
    return *m.centroid;
}

// A solid's or surface's area: 0 when it cannot be measured.
double BodyArea(EntData* carrier) {
    const KernelObject object = GEI_GetBody(carrier);
    if (!object)
        return 0.0;
    BodyMeasures& m = Measures().Of(object.body);
    if (!m.area) {
        // Starts at 0 so that a measurement that sets nothing leaves a defined area to store.
        double area = 0.0;
        GEI_BodyArea(carrier, &area);
        m.area = area;
    }
    return *m.area;
}

// The normal of the plane through the curves' def points: the first point,
// the one farthest from it, and the one that spans the largest triangle with
// both; false when the points lie on one line.
bool PlaneNormal(const std::vector<EntData*>& curves, Pt3D* normal) {
    std::vector<Pt3D> points;
    for (EntData* e : curves)
        for (int32_t i = 0; i < e->NumDefPts(); ++i)
            points.push_back(e->RefPts(i));
    if (points.size() < 3)
        return false;
    const Pt3D a = points[0];
    // The farthest point gives the longest base line from a, which keeps the cross products below
    // well away from rounding noise.
    Pt3D b = a;
    for (const Pt3D& p : points)
        if (Pt3D_Distance(p, a) > Pt3D_Distance(b, a))
            b = p;
    const Pt3D u(b.x - a.x, b.y - a.y, b.z - a.z);
    Pt3D best(0, 0, 0);
    double bestLength = 0.0;
    for (const Pt3D& p : points) {
        const Pt3D v(p.x - a.x, p.y - a.y, p.z - a.z);
        // The cross product's length is twice the area of the triangle a, b, p. It is 0 for points
        // on the base line, so those never become the best.
        const Pt3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > bestLength) {
            bestLength = length;
            best = Pt3D(n.x / length, n.y / length, n.z / length);
        }
    }
    // The limit grows with the square of the base line, as the cross product does: for a base of
    // 10 it is 1e-12 * 101. Points that all coincide give 0 and are refused too.
    if (!(bestLength > 1e-12 * (1.0 + Pt3D_Distance(a, b) * Pt3D_Distance(a, b))))
        return false;
    *normal = best;
    return true;
}

// The unit normal of a polygon's outline (Newell's sum over its edges) when
// every outline point lies in the plane it gives through their mean; false
// for a degenerate or a twisted outline.
bool FlatOutlineNormal(PolyClass* polygon, Pt3D* normal) {
    std::vector<Pt3D> outline;
    if (!PolyClass::BuildVertices(polygon, &outline))
        return false;
    // Free polygons give their points as they are, the others a run whose
    // last point repeats the first.
    if (outline.size() > 1 && Pt3D_Distance(outline.front(), outline.back()) == 0.0)
        outline.pop_back();
    const size_t count = outline.size();
    if (count < 3)
        return false;
    // Newell's sum uses each edge once and needs no choice of three good corners, so collinear
    // corners do no harm. For the unit square (0,0), (1,0), (1,1), (0,1) n.z adds up to 2, twice
    // the area, and the normal becomes (0, 0, 1).
    Pt3D n(0, 0, 0), mean(0, 0, 0);
    double size = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Pt3D& a = outline[i];
        // The modulo closes the outline from the last point to the first, which is why a repeated
        // end point was removed above.
        const Pt3D& b = outline[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
        mean.x += a.x, mean.y += a.y, mean.z += a.z;
        // The longest edge is the yardstick for both tolerances below, so the tests behave alike
        // for small and large outlines.
        size = std::max(size, Pt3D_Distance(a, b));
    }
    const double length = std::hypot(n.x, n.y, n.z);
    // Written as negated comparisons so that a NaN from bad coordinates is refused as well.
    if (!(size > 0.0) || !(length > 1e-12 * size * size))
        return false;
    n = Pt3D(n.x / length, n.y / length, n.z / length);
    const double k = static_cast<double>(count);
    mean = Pt3D(mean.x / k, mean.y / k, mean.z / k);
    // The distance of each point from the plane through the mean. With a longest edge of 10 a
    // point may be off by 0.00001 before the outline counts as twisted.
    for (const Pt3D& p : outline)
        if (std::fabs((p.x - mean.x) * n.x + (p.y - mean.y) * n.y + (p.z - mean.z) * n.z) > 1e-6 * size)
            return false;
    *normal = n;
    return true;
}

// The planar properties of the face the kernel covers a wire with along the normal.
bool CoveredWireProperties(const tvk::BodyPtr& wire, const Pt3D& normal, double* area, Pt3D* centroid) {
    // The outputs are written after both kernel steps succeed, so a caller's values survive a
    // failure.
    KernelObject face;
    if (GEI_CoverPlanarWire(wire, normal, &face) != 1)
        return false;
    tvk::PlanarProperties region;
    if (!tvk::planarProperties(*face.body, face.index, region).ok() || !region.planar)
        return false;
    *area = region.area;
    *centroid = Pt3D(region.centroid.x, region.centroid.y, region.centroid.z);
    return true;
}

// The area and centroid of the flat region that a closed curve, a group's
// curves joined end to end, or a polygon's outline bound: the face the kernel
// covers the wire with. False (nothing set) for anything else, or when the
// wire is open or not flat.
bool RegionProperties(EntData* carrier, double* area, Pt3D* centroid) {
    if (carrier == nullptr)
        return false;
    if (carrier->Type() == ENT_POLY) {
        auto* polygon = dynamic_cast<PolyClass*>(carrier);
        Pt3D normal;
        tvk::BodyPtr wire;
        // The order matters: the normal must exist before the wire can be covered, and the cheap
        // flatness test spares the kernel a twisted outline.
        return polygon != nullptr && FlatOutlineNormal(polygon, &normal) &&
               GEI_MakeCurveWire(carrier, &wire) == 1 && CoveredWireProperties(wire, normal, area, centroid);
    }
    PlanarProperties props{};
    if (carrier->Category() == kCategoryCurve) {
        auto* curve = dynamic_cast<CurveClass*>(carrier);
        // The closed test comes first, so an open curve is refused without asking the kernel for
        // its properties.
        if (curve == nullptr || !curve->IsClosed() || GEI_PlanarProperties(carrier, nullptr, &props) != 1)
            return false;
        *area = props.area;
        *centroid = Pt3D(props.centroid[0], props.centroid[1], props.centroid[2]);
        return true;
    }
    if (carrier->Type() != ENT_GROUP)
        return false;
    // Members that are not curves, such as texts in the group, are passed over when the plane is
    // sought. The wire is then made from the group itself, not from this list.
    std::vector<EntData*> curves;
    for (EntData* e : GroupMembers(carrier))
        if (e != nullptr && e->Category() == kCategoryCurve)
            curves.push_back(e);
    Pt3D normal;
    tvk::BodyPtr wire;
    return !curves.empty() && PlaneNormal(curves, &normal) && GEI_MakeCurveWire(carrier, &wire) == 1 &&
           CoveredWireProperties(wire, normal, area, centroid);
}

// The solid must really be a SolidClass, as the cast is unchecked; bom_ComputeValues tests the
// type before calling.
double SolidVolume(EntData* solid) {
    const KernelObject& own = static_cast<SolidClass*>(solid)->OwnBody();
    if (!own.IsBody())
        return 0.0;
    BodyMeasures& m = Measures().Of(own.body);
    if (!m.volume) {
        double volume = -1.0;
        // A failed call or a negative result is stored as 0, so weights never turn negative
        // because of the volume.
        m.volume = GEI_BodyVolume(own, &volume) != 1 || volume < 0 ? 0.0 : volume;
    }
    return *m.volume;
}

double SolidDensity(EntData* solid) {
    // Density is read from the root solid; a solid without a root answers for itself.
    SolidClass* root = Solid_GetRootSolid(solid, false);
    return (root != nullptr ? root : static_cast<SolidClass*>(solid))->GetDensity();
}

}  // namespace

bool BomServices::AskTableSettings(BomTableSettings*) {
    return true;
}

bool BomServices::AskExportPath(std::string* path) {
    FileSpec spec;
    // The path is left alone unless the request answers 1, so a cancel keeps what the caller had.
    if (win_SaveFileRequest(43, &spec) != 1)
        return false;
    *path = spec.FullPath();
    return true;
}

bool BomServices::SolidMaterial(EntData&, std::string*, std::string*) {
    return false;
}

BomServices& bom_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void bom_SetServices(BomServices* services) {
    g_services = services;
}

// Rewrites the derived fields of the live attributes on the entity, whatever their title. Kinds
// not handled in the switch, such as quantity, sum and index, are left for the grouping and
// numbering steps.
void bom_ComputeValues(EntData* entity) {
    if (entity == nullptr)
        return;
    EntData* carrier = entity;
    // An entity that belongs to a drawing view is measured through its source entity when one is
    // found. The attributes written are still those of the entity passed in.
    if (entity->Flags().ownerViewId != 0)
        if (EntData* source = auxview_FindSourceEntity(entity))
            carrier = source;
    const bool solid = carrier->Type() == ENT_SOLID;
    ForEachAttribute(entity, [&](AttributeClass& a) {
        for (int i = 0; i < a.FieldCount(); ++i) {
            AttributeField& f = a.Field(i);
            switch (f.kind) {
                case ATTR_PERIMETER:
                    f.value = Perimeter(carrier);
                    break;
                case ATTR_AREA: {
                    double area = 0.0;
                    Pt3D centroid;
                    // Solids and surfaces are measured as bodies; other carriers must bound a flat
                    // closed region, or the area becomes 0.
                    if (solid || carrier->Type() == ENT_ASURF)
                        area = BodyArea(carrier);
                    else if (!RegionProperties(carrier, &area, &centroid))
                        area = 0.0;
                    f.value = area;
                    break;
                }
                case ATTR_CGX:
                case ATTR_CGY:
                case ATTR_CGZ: {
                    Pt3D p(0, 0, 0);
                    double area = 0.0;
                    if (solid)
                        p = SolidCentroid(carrier);
                    else if (!RegionProperties(carrier, &area, &p))
                        p = Pt3D(0, 0, 0);
                    // One centroid serves three kinds of field, each taking its own coordinate.
                    f.value = f.kind == ATTR_CGX ? p.x : f.kind == ATTR_CGY ? p.y : p.z;
                    break;
                }
                case ATTR_VOLUME:
                    // Volume, weight and density are written for solids alone. On another carrier
                    // the field keeps the value it already had, unlike the area and centroid
                    // fields, which are set to 0.
                    if (solid)
                        f.value = SolidVolume(carrier);
                    break;
                case ATTR_WEIGHT:
                    if (solid)
                        f.value = SolidVolume(carrier) * SolidDensity(carrier);
                    break;
                case ATTR_DENSITY:
                    if (solid)
                        f.value = SolidDensity(carrier);
                    break;
                case ATTR_LAYER: {
                    const LayerItem* item = CurrentLayerTable != nullptr
                                                ? CurrentLayerTable->GetItem(carrier->GetLayer())
                                                : nullptr;
                    const char* name = item != nullptr ? item->Name() : nullptr;
                    // Cut to one character less than ATTR_TEXT_SIZE. A missing layer table, item
                    // or name gives an empty text, so an old layer name does not linger.
                    f.text =
                        name != nullptr ? std::string(name).substr(0, ATTR_TEXT_SIZE - 1) : std::string();
                    break;
                }
                case ATTR_NAME: {
                    const char* name = carrier->GetName(nullptr, 0);
                    f.text =
                        name != nullptr ? std::string(name).substr(0, ATTR_TEXT_SIZE - 1) : std::string();
                    break;
                }
                case ATTR_MATERIAL: {
                    std::string material;
                    std::string category;
                    // When no material is known the field keeps its text, so a material typed by
                    // hand stays.
                    if (!bom_Services().SolidMaterial(*carrier, &material, &category))
                        break;
                    if (!material.empty())
                        f.text = material.substr(0, ATTR_TEXT_SIZE - 1);
                    // The category goes into sibling fields named Description, in any case,
                    // provided they are empty; text that is already there wins. The material field
                    // itself is excluded by its position.
                    if (!category.empty())
                        for (int j = 0; j < a.FieldCount(); ++j)
                            if (j != i && strcasecmp(a.Field(j).name.c_str(), "Description") == 0 &&
                                a.Field(j).text.empty())
                                a.Field(j).text = category.substr(0, ATTR_TEXT_SIZE - 1);
                    break;
                }
                default:
                    break;
            }
        }
    });
}

void bom_CollectEntities(const std::string& title, std::vector<EntData*>* list, int viewFlag) {
    // Seeded with what the list already holds, so a caller may collect into a filled list without
    // getting an entity twice.
    std::unordered_set<EntData*> seen(list->begin(), list->end());
    const auto add = [&](EntData* e) {
        if (e != nullptr && seen.insert(e).second)
            list->push_back(e);
    };
    EntData* activeView = globals != nullptr ? globals->ActiveDrawingView : nullptr;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE || !e->IsVisible())
            continue;
        if (e->Type() == ENT_AUXVIEW) {
            // With an active drawing view just that view counts. Without one, views are used when
            // viewFlag is 0 and skipped otherwise.
            const bool used = activeView != nullptr ? e == activeView : viewFlag == 0;
            if (!used)
                continue;
            // What gets listed are the linked model entities, not the view, and just those that
            // carry the title.
            for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
                if (r->type == LINK_AUXVIEW_PARENT && r->role == LINK_ROLE_CHILD &&
                    HasAttribute(r->other, title))
                    add(r->other);
            continue;
        }
        // Attributes are looked up on the root, so several listed solids with the same root lead
        // to one entry through the seen set.
        if (e->Type() == ENT_SOLID)
            if (SolidClass* root = Solid_GetRootSolid(e, false))
                e = root;
        if (HasAttribute(e, title))
            add(e);
    }
}

void bom_CollectRecords(const std::vector<EntData*>& entities, const std::string& title,
                        std::vector<AttributeClass*>* records) {
    // Appends in entity order and, within an entity, in link order. This order decides later which
    // record of a group is kept and how items are numbered.
    for (EntData* e : entities)
        ForEachAttribute(e, [&](AttributeClass& a) {
            if (SameTitle(a.Title(), title))
                records->push_back(&a);
        });
}

namespace {

// Records grouped by their compared content, so that equal records are found
// without comparing every pair: a key of everything Equals looks at, in
// lower case, with the values of sum, qty and index left out.
std::string GroupKey(const AttributeClass& a) {
    std::string key;
    const auto lower = [&](const std::string& s) {
        for (char c : s)
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // The closing zero keeps neighbouring texts apart: "ab" then "c" must not give the same
        // key as "a" then "bc".
        key.push_back('\0');
    };
    lower(a.Title());
    key += std::to_string(a.FieldCount()) + ',' + std::to_string(a.FieldLimit()) + ',';
    for (int i = 0; i < a.FieldCount(); ++i) {
        const AttributeField& f = a.Field(i);
        lower(f.name);
        lower(f.text);
        key.append(reinterpret_cast<const char*>(&f.kind), sizeof f.kind);
        // Sum, quantity and index are results of the grouping. Leaving them out means the key
        // stays the same after totals are written, which bom_NumberItems relies on when it builds
        // the keys again.
        if (f.kind != ATTR_SUM && f.kind != ATTR_QTY && f.kind != ATTR_INDEX)
            key.append(reinterpret_cast<const char*>(&f.value), sizeof f.value);
    }
    return key;
}

int16_t Quantity(const AttributeClass& a) {
    // The first quantity field counts. A record without one gives 0, and its sum fields therefore
    // become 0.
    for (int i = 0; i < a.FieldCount(); ++i)
        if (a.Field(i).kind == ATTR_QTY)
            return static_cast<int16_t>(std::trunc(a.Field(i).value));
    return 0;
}

}  // namespace

void bom_GroupAndTotal(const std::vector<AttributeClass*>& records) {
    // Equal records share a key; a group's first record (list order) is kept.
    // Equals compares values exactly, and so do the keys' bytes: but +0 and -0
    // are equal values with other bytes, so the key holds +0 for both.
    for (AttributeClass* r : records)
        for (int i = 0; i < r->FieldCount(); ++i)
            if (r->Field(i).value == 0.0)
                r->Field(i).value = 0.0;
    std::unordered_map<std::string, std::vector<AttributeClass*>> groups;
    std::vector<std::string> keys;
    keys.reserve(records.size());
    bool anyQty = false;
    for (AttributeClass* r : records) {
        // Clears marks left by an earlier gathering, or a former duplicate would stay hidden.
        r->Flags().pickMark = 0;
        keys.push_back(GroupKey(*r));
        groups[keys.back()].push_back(r);
    }
    // The count of each group: its distinct objects (one listed twice counts once).
    std::unordered_map<std::string, double> counts;
    // Counted before any quantity is written, from the groups alone, so the totals do not depend
    // on which record is handled first.
    for (auto& [key, g] : groups)
        counts[key] =
            static_cast<double>(std::unordered_set<const AttributeClass*>(g.begin(), g.end()).size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        AttributeClass* r = records[k];
        for (int i = 0; i < r->FieldCount(); ++i)
            if (r->Field(i).kind == ATTR_QTY) {
                anyQty = true;
                // Duplicates get the full count too, not just the kept record, so a quantity read
                // from either is the same.
                r->Field(i).value = counts[keys[k]];
            }
    }
    // Without a quantity field in any record nothing is merged: equal records stay unmarked and
    // are listed one by one.
    if (anyQty)
        for (auto& [key, g] : groups)
            for (std::size_t j = 1; j < g.size(); ++j)
                if (g[j] != g[0])
                    g[j]->Flags().pickMark = 1;
    // A sum multiplies the field just before it, hence the start at 1, and must run after the
    // quantities are set. Three equal records with 2.5 in that field get quantity 3 and sum 7.5.
    for (AttributeClass* r : records)
        for (int j = 1; j < r->FieldCount(); ++j)
            if (r->Field(j).kind == ATTR_SUM)
                r->Field(j).value = Quantity(*r) * r->Field(j - 1).value;
}

void bom_TotalRecord(const std::vector<AttributeClass*>& records, AttributeClass& record) {
    // The distinct records equal to it, itself among them: the count
    // bom_GroupAndTotal gives its group, found without keying every record.
    if (std::find(records.begin(), records.end(), &record) == records.end())
        return;
    // Holds distinct objects, so a record listed twice adds 1 to the count, as in
    // bom_GroupAndTotal.
    std::vector<const AttributeClass*> equal;
    for (const AttributeClass* r : records)
        if ((r == &record || r->Equals(record)) && std::find(equal.begin(), equal.end(), r) == equal.end())
            equal.push_back(r);
    for (int i = 0; i < record.FieldCount(); ++i)
        if (record.Field(i).kind == ATTR_QTY)
            record.Field(i).value = static_cast<double>(equal.size());
    // Runs after the quantity loop because Quantity reads the value just written there.
    for (int j = 1; j < record.FieldCount(); ++j)
        if (record.Field(j).kind == ATTR_SUM)
            record.Field(j).value = Quantity(record) * record.Field(j - 1).value;
}

// Needs the marks that bom_GroupAndTotal sets. For records A, B, a marked duplicate of A, then C,
// the numbers are 1, 2, 1, 3: the duplicate takes its group's number and uses none up.
void bom_NumberItems(const std::vector<AttributeClass*>& records) {
    std::unordered_map<std::string, AttributeClass*> first;
    int32_t counter = 1;
    for (AttributeClass* r : records) {
        const std::string key = GroupKey(*r);
        if (r->Flags().pickMark == 0) {
            // emplace does not replace an existing entry, so the earliest unmarked record speaks
            // for its key even when equal records were left unmerged.
            first.emplace(key, r);
            for (int i = 0; i < r->FieldCount(); ++i)
                if (r->Field(i).kind == ATTR_INDEX)
                    r->Field(i).value = counter;
            // Counts kept records whether or not they have an index field, so a number matches the
            // record's position among the distinct ones.
            ++counter;
            continue;
        }
        const auto it = first.find(key);
        if (it == first.end())
            continue;
        double number = 0.0;
        for (int i = 0; i < it->second->FieldCount(); ++i)
            if (it->second->Field(i).kind == ATTR_INDEX)
                number = static_cast<int16_t>(std::trunc(it->second->Field(i).value));
        // Zero means the kept record has no number to hand on; the duplicate then keeps its own.
        if (number != 0.0)
            for (int i = 0; i < r->FieldCount(); ++i)
                if (r->Field(i).kind == ATTR_INDEX)
                    r->Field(i).value = number;
    }
}

std::vector<AttributeClass*> bom_DistinctRecords(const std::vector<AttributeClass*>& records) {
    std::vector<AttributeClass*> out;
    for (AttributeClass* r : records)
        if (r->Flags().pickMark == 0)
            out.push_back(r);
    return out;
}

void bom_Gather(const std::string& title, int viewFlag, bool number, std::vector<EntData*>* entities,
                std::vector<AttributeClass*>* records) {
    // Both lists are appended to, not cleared, so callers that want a fresh bill pass them in
    // empty.
    bom_CollectEntities(title, entities, viewFlag);
    // Must come before grouping: the derived values are part of the compared content, and stale
    // ones would split or join groups wrongly.
    for (EntData* e : *entities)
        bom_ComputeValues(e);
    bom_CollectRecords(*entities, title, records);
    bom_GroupAndTotal(*records);
    if (number)
        bom_NumberItems(*records);
}

std::vector<AttributeClass*> bom_AttributesOf(const std::vector<EntData*>& entities) {
    std::vector<AttributeClass*> out;
    const auto take = [&out](AttributeClass& a) {
        // Picking both a carrier and its attribute leads here twice with the same object; the
        // search keeps the first and preserves the order.
        if (a.Flags().DeleteState() == ENT_LIVE && a.IsSubType() == ATTR_SUBTYPE_ATTACHED &&
            std::find(out.begin(), out.end(), &a) == out.end())
            out.push_back(&a);
    };
    for (EntData* e : entities) {
        // An entity that is itself an attribute is taken directly; others are searched through
        // their links.
        if (AttributeClass* a = attr_Of(e))
            take(*a);
        else
            ForEachAttribute(e, take);
    }
    return out;
}

void bom_CopyAttributes(EntData* source, EntData* copy) {
    if (source == nullptr || copy == nullptr)
        return;
    // Attributes are kept on the root solid, so both ends are moved there before the links are
    // read or made.
    if (source->Type() == ENT_SOLID)
        if (SolidClass* root = Solid_GetRootSolid(source, false))
            source = root;
    if (copy->Type() == ENT_SOLID)
        if (SolidClass* root = Solid_GetRootSolid(copy, false))
            copy = root;
    // The links are gathered before any clone is tied on. Were source and copy to share a root, a
    // walk over the live list could meet the links being added.
    std::vector<AttributeClass*> attributes;
    for (LinkRecord* r = source->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_ATT_BOM && r->role == LINK_ROLE_PARENT)
            if (AttributeClass* a = attr_Of(r->other))
                attributes.push_back(a);
    for (AttributeClass* a : attributes) {
        EntData* clone = a->Clone(Matrix3D());
        // A clone that does not get into the model is deleted here and the remaining attributes
        // are still copied.
        if (clone == nullptr || ModelList == nullptr || !ModelList->Append(clone)) {
            delete clone;
            continue;
        }
        // Tied on after the append, so no link ever points at a clone that was thrown away.
        link_Add(copy, clone, LINK_ATT_BOM, 0, 1);
    }
}
