// The interactive hidden line (see interactive.h).
#include "modeling/acis/hidden/interactive.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/geom_context.h"
#include "modeling/ports/solid_port.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/hlr/hlr.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

constexpr int16_t kMarkEdge = 5;
// The drawing layer's mode of pieces drawn without a pen.
constexpr int kDrawMode = 2;
constexpr int16_t kMarkFace = 6;

// The picture's program-wide state: the ids of the edges that draw highlighted.
struct PictureState {
    bool initialised = false;
    // Holds the same ids as the set below, in the order they were first highlighted. The set
    // answers whether an id is present; the two must be filled and emptied together.
    std::vector<tvk::Id> highlighted;
    std::unordered_set<tvk::Id> highlightedSet;
};

PictureState& State() {
    static PictureState state;
    return state;
}

void Highlight(tvk::Id id) {
    PictureState& s = State();
    // The set decides whether the id is new, so an edge shared by two marked faces enters the list
    // once.
    if (s.highlightedSet.insert(id).second)
        s.highlighted.push_back(id);
}

// Empties the highlighted-edge list when a picture ends, however it ends.
struct HighlightReset {
    // The picture function declares this object before its first return, so the early exits for a
    // missing view, an empty scene or a kernel failure clear the list as well.
    ~HighlightReset() { GEI_ClearHighlightedEdges(); }
};

bool IsSolidOrSurface(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

bool ShowsVisible(int16_t mode) {
    return mode == GEI_IHL_VISIBLE || mode == GEI_IHL_VISIBLE_OUTPUT || mode == GEI_IHL_DIMMED;
}

// The faceting parameters of a picture: coarse defaults, or those of the solid that owns
// the entity's feature history.
tvk::FacetParams PictureParams(EntData* entity) {
    FacetParams params;
    params.gridAspectRatio = 3.0;
    params.surfaceTolerance = 0.0;
    params.normalTolerance = 20.0;
    params.maxEdgeLength = 0.0;
    bool fine = false;
    // An entity that is not a solid supplies its own parameters. A solid is replaced by its
    // feature owner, and when it has none the coarse defaults above go on to the refinement
    // unchanged.
    EntData* owner = entity;
    if (entity != nullptr && entity->Type() == ENT_SOLID)
        owner = link_Services().Solid_FindFeatureOwner(entity, false, false);
    if (owner != nullptr)
        solid_Port().Ent_GetFacetParams(owner, &params, &fine);
    return acis_RefinementParams(params, fine, 1.0);
}

// The bodies of one picture, in the order they were prepared, with the entity each one
// came from.
struct Scene {
    // Bodies and owners grow together, so one index serves both; the kernel's segments name their
    // body by that index.
    std::vector<tvk::HlrBody> bodies;
    std::vector<EntData*> owners;
    // Keyed by the address of the shared shape, so two entities showing the same shape find the
    // same entry even though each has its own coloured copy.
    std::unordered_map<const tvk::Body::Topology*, size_t> index;
};

void Prepare(EntData* entity, Scene& scene, std::unordered_set<const EntData*>& groups);

struct GroupWalk {
    Scene* scene;
    std::unordered_set<const EntData*>* groups;
};

int PrepareMember(EntData* member, void* argument) {
    auto* walk = static_cast<GroupWalk*>(argument);
    Prepare(member, *walk->scene, *walk->groups);
    return 1;
}

// Adds the entity's body (a group's members' bodies) to the scene, coloured for the
// picture. `groups` holds the groups being walked, so that a group within itself ends.
void Prepare(EntData* entity, Scene& scene, std::unordered_set<const EntData*>& groups) {
    if (entity == nullptr)
        return;
    if (entity->Type() == ENT_GROUP) {
        // The group is marked before its members are walked and released afterwards. A group that
        // contains itself is therefore skipped on the inner visit, while one reached along two
        // separate branches is walked both times.
        if (!groups.insert(entity).second)
            return;
        GroupWalk walk{&scene, &groups};
        link_ForEachParent(entity, LINK_GROUP, PrepareMember, &walk);
        groups.erase(entity);
        return;
    }
    if (!IsSolidOrSurface(entity))
        return;
    // A solid's body is brought into being before it is read below; surfaces are read as they are.
    if (entity->Type() == ENT_SOLID)
        link_Services().feat_EnsureBody(*entity);
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return;
    tvk::BodyPtr coloured = object.body;
    GEI_ColorHiddenLineBody(entity, &coloured);
    // The index stored is the position the body is about to take, so it has to be read before the
    // push_back below. When the shape is already known, only the colours are replaced: the first
    // entity stays the owner and its faceting parameters stay in force.
    const auto [at, added] = scene.index.emplace(&object.body->topology(), scene.bodies.size());
    if (!added) {
        // A body the scene holds already takes this entity's colours.
        scene.bodies[at->second].body = coloured;
        return;
    }
    scene.bodies.push_back({coloured, PictureParams(entity)});
    scene.owners.push_back(entity);
}

// The shown solids and surfaces of the model list (members of shown groups included).
std::vector<EntData*> CollectFromModel() {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().redrawMark == 0 || !entity->IsVisible())
            continue;
        if (IsSolidOrSurface(entity) || entity->Type() == ENT_GROUP)
            out.push_back(entity);
    }
    return out;
}

// Gathers the pieces of one picture into line entities of the output list.
class LineAssembler {
  public:
    explicit LineAssembler(kelList& output) : output_(output) {
        // Lines already in the list with an edge id are registered so that pieces of the same edge
        // can join them. When two lines carry one id the first listed is kept, because emplace
        // does not overwrite.
        for (int32_t i = 0; i < output.GetCount(); ++i) {
            auto* line = dynamic_cast<LineClass*>(static_cast<EntData*>(output.GetAt(i)));
            if (line != nullptr && line->EdgeId() != 0)
                byEdge_.emplace(line->EdgeId(), line);
        }
    }

    // Adds one piece; false when a new line could not be made or listed.
    bool Add(const Pt3D& a, const Pt3D& b, tvk::Id id, bool arc) {
        LineClass* target = nullptr;
        // Pieces without an edge id never join a line; each gets a line of its own. For the
        // others, a run of pieces from one edge reuses the current line without a map lookup, and
        // a return to an earlier edge goes through the map.
        if (current_ != nullptr && id != tvk::kNoId) {
            if (id == previous_) {
                target = current_;
            } else if (auto it = byEdge_.find(id); it != byEdge_.end()) {
                target = it->second;
            }
        }
        previous_ = id;
        if (target != nullptr) {
            // The old count is read before the resize because it is the place where the new pair
            // goes, and the point array is fetched after it. A line holding 2 points gets the
            // piece at indices 2 and 3 and ends with 4. Points pair up as separate segments, so
            // pieces that do not touch leave a gap, which is why the subtype changes.
            const int32_t n = target->NumDefPts();
            target->AssignPts(nullptr, n + 2);
            Pt3D* points = target->AccessPts(ENT_PTS_START);
            points[n] = a;
            points[n + 1] = b;
            target->SetSubType(LINE_SEGMENTS);
            if (arc)
                target->Flags().pickMark = 1;
            // Updating is left to Finish, so a line that receives many pieces is brought up to
            // date once. Lines with a single piece are not in this set.
            joined_.insert(target);
            current_ = target;
            return true;
        }
        auto* line = new (std::nothrow) LineClass(&a, &b);
        if (line == nullptr)
            return false;
        // The line belongs to the output list only once Add has succeeded; until then it is
        // deleted here.
        if (!output_.Add(line)) {
            delete line;
            return false;
        }
        line->Flags().pickMark = 0;
        if (id != tvk::kNoId) {
            line->SetEdgeId(id);
            byEdge_.emplace(id, line);
        }
        current_ = line;
        return true;
    }

    // The lines that received pieces bring their derived data up to date.
    void Finish() {
        for (LineClass* line : joined_)
            line->Update();
    }

  private:
    kelList& output_;
    std::unordered_map<tvk::Id, LineClass*> byEdge_;
    std::unordered_set<LineClass*> joined_;
    LineClass* current_ = nullptr;
    tvk::Id previous_ = tvk::kNoId;
};

Color8 ToColor8(const std::optional<tvk::Color>& c) {
    if (!c)
        return Color8();
    const tvk::Rgb8 rgb = tvk::toRgb8(*c);
    return Color8(rgb.r, rgb.g, rgb.b);
}

Pt3D ToPt3D(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

}  // namespace

int16_t GEI_InitInteractiveHiddenLine() {
    PictureState& s = State();
    const bool before = s.initialised;
    s.initialised = true;
    // Answers 0 on the first call and 1 on later ones.
    return before ? 1 : 0;
}

// The reference is to the live list, which is emptied when the picture ends, so a caller that
// needs the ids longer has to copy them.
const std::vector<tvk::Id>& GEI_HighlightedEdgeIds() {
    return State().highlighted;
}

void GEI_ClearHighlightedEdges() {
    State().highlighted.clear();
    State().highlightedSet.clear();
}

Color8 GEI_DimmedColor(const Color8& color, const Color8& background) {
    // A channel of 200 over a background of 101 gives 101 + 0.2 * 99 = 120.8, stored as 120. The
    // difference is taken in double, so it may be negative: 100 over 200 gives 180.
    auto dim = [](uint8_t c, uint8_t b) {
        return static_cast<uint8_t>(static_cast<double>(b) +
                                    GEI_IHL_DIM_FACTOR * (static_cast<double>(c) - b));
    };
    return Color8(dim(color.red, background.red), dim(color.green, background.green),
                  dim(color.blue, background.blue));
}

int16_t GEI_ColorHiddenLineBody(EntData* entity, tvk::BodyPtr* body) {
    if (entity == nullptr || body == nullptr || !*body)
        return 0;
    // This reference is into the body that *body holds, and the assignment at the end replaces
    // that body. It must not be used after that.
    const tvk::Body& b = **body;
    const Color8 own = entity->Pen().GetColor();
    const Color8 select = prefs_Port().SelectColor();
    const tvk::EntityAttrs ownAttrs{tvk::fromRgb8({own.red, own.green, own.blue}), 0};
    const tvk::EntityAttrs selectAttrs{tvk::fromRgb8({select.red, select.green, select.blue}), 0};
    const std::vector<PointMark>& marks = entity->PointMarks();
    const bool selected = entity->Flags().IsSelected() != 0;

    // Starting from a copy of the body's attributes keeps those not set here. The edge array is
    // refilled to exactly one entry per edge, so the indexed writes below stay in range.
    tvk::Attributes attrs = b.attributes();
    attrs.edges.assign(static_cast<size_t>(b.edgeCount()), ownAttrs);
    // Marks take precedence over selection: a selected entity with marks keeps its own colour and
    // highlights just what is marked.
    if (selected && marks.empty()) {
        attrs.body = selectAttrs;
        for (int e = 0; e < b.edgeCount(); ++e) {
            attrs.edges[static_cast<size_t>(e)] = selectAttrs;
            Highlight(b.edgeId(e));
        }
    } else {
        attrs.body = ownAttrs;
        // The first mark decides for the whole list. If it is of another kind, nothing is
        // highlighted even when edge or face marks follow; otherwise marks of other kinds are
        // passed over one by one.
        if (!marks.empty() && (marks.front().kind == kMarkEdge || marks.front().kind == kMarkFace)) {
            for (const PointMark& mark : marks) {
                if (mark.kind == kMarkFace) {
                    // The edges bounding every face of that id.
                    for (int f = 0; f < b.faceCount(); ++f) {
                        // The mark carries a face id, not a position, and several faces can share
                        // an id, so the search does not stop at the first match.
                        if (b.faceId(f) != mark.index)
                            continue;
                        for (int e : b.faceEdges(f)) {
                            attrs.edges[static_cast<size_t>(e)] = selectAttrs;
                            Highlight(b.edgeId(e));
                        }
                    }
                } else if (mark.kind == kMarkEdge) {
                    // Turns the edge id into an index in this body; a negative index means the
                    // body has no such edge, and no colour is written.
                    const int e = b.findEdge(mark.index);
                    if (e >= 0)
                        attrs.edges[static_cast<size_t>(e)] = selectAttrs;
                    // The id counts even when its edge is gone.
                    Highlight(mark.index);
                }
            }
        }
    }
    *body = b.withAttributes(std::move(attrs));
    return 1;
}

int16_t GEI_ComputeInteractiveHiddenLine(const KernelView* view, int16_t mode, double, int16_t perspective,
                                         kelList* entities, kelList* output, int32_t) {
    HighlightReset reset;
    GEI_InitInteractiveHiddenLine();
    if (view == nullptr)
        return 0;

    Pt3D eye, target;
    double nearDistance = 0.0, farDistance = 0.0;
    view->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, perspective);
    if (perspective != 0) {
        // Centre the picture as the view itself is centred.
        double left = 0, right = 0, top = 0, bottom = 0;
        view->GetViewWindow(&left, &right, &top, &bottom);
        // Finds how far the target lies from the window's centre and moves eye and target by the
        // same amount, so the line of sight keeps its direction. With a window from 0 to 10 by 0
        // to 6 and the target at (2,3) in view coordinates, the shift is the world vector from
        // (2,3) to (5,3).
        Pt3D t = target;
        view->WorldToViewPoints(1, &t, 0);
        const Pt3D w1 = view->ViewToWorld(Pt3D((left + right) / 2.0, (top + bottom) / 2.0, 0.0));
        const Pt3D w2 = view->ViewToWorld(Pt3D(t.x, t.y, 0.0));
        const Pt3D shift = w1 - w2;
        eye = eye + shift;
        target = target + shift;
    }

    // The entities, and whose pieces may find their owner.
    const bool collected = entities == nullptr;
    std::vector<EntData*> list;
    if (collected) {
        list = CollectFromModel();
    } else {
        for (int32_t i = 0; i < entities->GetCount(); ++i)
            list.push_back(static_cast<EntData*>(entities->GetAt(i)));
    }
    Scene scene;
    std::unordered_set<const EntData*> groups;
    // Preparing also fills the highlighted set, so it has to be finished before the set is copied
    // further down.
    for (EntData* entity : list)
        Prepare(entity, scene, groups);
    if (scene.bodies.empty())
        return 0;

    std::vector<tvk::HlrSegment> segments;
    const tvk::HlrCamera camera{{eye.x, eye.y, eye.z}, {target.x, target.y, target.z}};
    const tvk::Outcome outcome = tvk::computeHiddenLines(scene.bodies, camera, segments);
    if (!outcome.ok()) {
        GEI_ReportError(outcome, nullptr, nullptr);
        return 0;
    }

    EntServices& services = ent_Services();
    const Color8 background = prefs_Port().GetBackgroundColor();
    // A copy taken once the scene is complete, so the loop's highlighting does not depend on what
    // happens to the shared state while pieces are drawn.
    const std::unordered_set<tvk::Id> highlighted(State().highlightedSet);
    std::unique_ptr<LineAssembler> lines =
        output != nullptr ? std::make_unique<LineAssembler>(*output) : nullptr;
    int16_t result = 1;
    // The segments are taken from last to first, so new lines are appended in the reverse of the
    // order the kernel gave.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        const tvk::HlrSegment& s = *it;
        // Visible pieces pass in modes 7, 8 and 20, hidden ones in mode 8 alone. With another mode
        // every piece is skipped, yet the answer is still 1.
        if (s.visible ? !ShowsVisible(mode) : mode != GEI_IHL_DIMMED)
            continue;
        const tvk::Body& body = *scene.bodies[static_cast<size_t>(s.body)].body;
        const tvk::Id id = s.edge >= 0 ? s.edgeId : tvk::kNoId;
        const Color8 edgeColor = ToColor8(s.color);
        const Color8 colour = s.visible ? edgeColor : GEI_DimmedColor(edgeColor, background);
        services.win2d_SetColor(colour);

        EntData* owner = collected ? scene.owners[static_cast<size_t>(s.body)] : nullptr;
        if (owner != nullptr) {
            // The first test covers an entity selected as a whole, the second its single marked
            // edges. A hidden piece is not highlighted even then: it gets the dimmed colour
            // through the pen setup.
            const bool highlight = (owner->Flags().IsSelected() != 0 && owner->PointMarks().empty()) ||
                                   (id != tvk::kNoId && highlighted.count(id) != 0);
            EntData::SetupPen(owner, highlight && s.visible ? 10 : 1, s.visible ? nullptr : &colour);
        }
        const Pt3D points[2] = {ToPt3D(s.start), ToPt3D(s.end)};
        if (lines == nullptr) {
            if (owner != nullptr)
                services.draw_PolyLine3D(points, 2, owner->Pen());
            else
                GEOM_Context().draw_PolyLine3D(points, 2, kDrawMode);
            continue;
        }
        // The curve kind is asked for only with a valid edge index, since a piece may come without
        // an edge.
        const bool arc = s.edge >= 0 && tvk::edgeCurveKind(body, s.edge) == tvk::EdgeCurveKind::ellipse;
        // A failed line ends the loop but not the function: Finish still runs, so lines that were
        // already extended are brought up to date.
        if (!lines->Add(points[0], points[1], id, arc)) {
            result = 0;
            break;
        }
    }
    if (lines != nullptr)
        lines->Finish();
    return result;
}
