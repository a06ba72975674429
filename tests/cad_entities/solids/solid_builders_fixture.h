// A fixture for the solid builders: spies in every kernel-operation slot that record
// each call as one line ("ACIS_Unite B [T U V] S": the operation and its inputs in
// order, lists in brackets, entities by the names the test gave them), a pool of named
// entities with the link graph the builders read, and fake services behind the
// builders' narrow interfaces (text outlines, sketches, instances, scratch surfaces)
// that count what they make so that a test can see every temporary gone.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {

// ---- the spies ----

struct SpyLog {
    // Calls are kept in the order they were made. Tests clear this list between builds but leave
    // the names, because the same inputs serve many builds.
    std::vector<std::string> calls;
    // Keyed by raw address. A name stored through a derived pointer is found again only when the
    // EntData part starts at that same address, so a fake with several bases lists EntData first.
    // Names need not be unique.
    std::map<const void*, std::string> names;
    // What the recording spies return: 1 stands for success, and a test sets 0 to make the
    // operations fail.
    int16_t answer = 1;
    // Bodies a split spy hands back.
    SolidPieceList pieces;
};
inline SpyLog& Spies() {
    // The spies are plain function pointers and carry no state of their own, so they all write to
    // this one log. It outlives a single test, which is why SetUp and TearDown both reset it.
    static SpyLog log;
    return log;
}

inline std::string Token(const EntData* e) {
    if (e == nullptr)
        return "none";
    auto it = Spies().names.find(e);
    // An entity nobody named prints as "?", so an unexpected input shows up as a mismatch in the
    // compared line and does not stop the test.
    return it != Spies().names.end() ? it->second : "?";
}
inline std::string Token(EntData* e) {
    return Token(static_cast<const EntData*>(e));
}
// A null list prints "none" and an empty one "[]". Expected lines rely on the difference: a hole
// without points passes "[]", a deformation without further inputs passes "none".
inline std::string Token(kelList* list) {
    if (list == nullptr)
        return "none";
    std::string s = "[";
    for (int32_t i = 0; i < list->GetCount(); ++i)
        s += (i ? " " : "") + Token(static_cast<const EntData*>(list->GetAt(i)));
    return s + "]";
}
inline std::string Token(const Pt3D& p) {
    char b[96];
    // %g drops trailing zeros, so the point 5, 6, 7 is written "(5,6,7)" and expected lines can
    // use short numbers.
    std::snprintf(b, sizeof b, "(%g,%g,%g)", p.x, p.y, p.z);
    return b;
}
inline std::string Token(const Pt3D* p) {
    return p != nullptr ? Token(*p) : "none";
}
inline std::string Token(int16_t v) {
    return std::to_string(v);
}
inline std::string Token(int v) {
    return std::to_string(v);
}
inline std::string Token(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
// The list is filled by the operation, so its content at the time of the call says nothing; a
// fixed word marks its place among the arguments.
inline std::string Token(SolidPieceList*) {
    return "pieces";
}
inline std::string Token(const std::vector<Pt3D>&) {
    return "outline";
}

// The name is a template argument, so each slot gets a function of its own with exactly the slot's
// signature and no captured data. The comma fold runs left to right, which keeps the tokens in
// argument order.
template <const char* Name, class... A>
int16_t Spy(A... a) {
    std::string s = Name;
    ((s += " " + Token(a)), ...);
    Spies().calls.push_back(s);
    return Spies().answer;
}

// Picks the output list out of a spy's arguments. For any other type this template hands back what
// was found so far; for a SolidPieceList* the plain overload below is the better match and
// replaces it. Folding over all arguments therefore ends with the list, or with null if there is
// none.
template <class T>
SolidPieceList* PiecesOf(T, SolidPieceList* found) {
    return found;
}
inline SolidPieceList* PiecesOf(SolidPieceList* list, SolidPieceList*) {
    return list;
}

// A split spy: records the call and hands back the prepared bodies.
template <const char* Name, class... A>
int16_t SplitSpy(A... a) {
    // The call is recorded first, so the log has its line even when the answer is 0 and no bodies
    // are handed back.
    const int16_t answer = Spy<Name, A...>(a...);
    SolidPieceList* out = nullptr;
    ((out = PiecesOf(a, out)), ...);
    // On an answer of 0 the caller's list stays as it was, as for an operation that failed before
    // making a body.
    if (out != nullptr && answer != 0)
        *out = Spies().pieces;
    return answer;
}

// The argument types are deduced from the slot itself, so a changed slot signature gives a
// matching spy without an edit here, as long as a Token overload exists for each argument type and
// the slot still returns int16_t.
template <const char* Name, class... A>
void PutSpy(int16_t (*&slot)(A...)) {
    slot = &Spy<Name, A...>;
}
template <const char* Name, class... A>
void PutSplitSpy(int16_t (*&slot)(A...)) {
    slot = &SplitSpy<Name, A...>;
}

// A string literal cannot be a template argument, so the slot's name is first put in a static
// array. The do block gives each use its own scope; without it the second use in one function
// would declare the same array twice.
#define TVX_SPY(ops, slot)                    \
    do {                                      \
        static constexpr char name[] = #slot; \
        PutSpy<name>((ops).slot);             \
    } while (0)
#define TVX_SPLIT_SPY(ops, slot)              \
    do {                                      \
        static constexpr char name[] = #slot; \
        PutSplitSpy<name>((ops).slot);        \
    } while (0)

// A table with a spy in every slot.
inline SolidOps AllSpies() {
    SolidOps ops;
    TVX_SPY(ops, ACIS_MakeSphere);
    TVX_SPY(ops, ACIS_MakeBlock);
    TVX_SPY(ops, ACIS_MakeCylinderCone);
    TVX_SPY(ops, ACIS_MakePrism);
    TVX_SPY(ops, ACIS_MakePyramid);
    TVX_SPY(ops, ACIS_MakeTorus);
    TVX_SPY(ops, ACIS_MakeEllipsoid);
    TVX_SPY(ops, ACIS_MakeSlab);
    TVX_SPY(ops, ACIS_Extrude);
    TVX_SPY(ops, ACIS_ExtrudeByOptions);
    TVX_SPY(ops, ACIS_CoverCurves);
    TVX_SPY(ops, ACIS_Revolve);
    TVX_SPY(ops, ACIS_SweepAlongPath);
    TVX_SPY(ops, ACIS_ThinFromWire);
    TVX_SPY(ops, SURF_TwoRailSweepSolid);
    TVX_SPY(ops, ACIS_BlendEdges);
    TVX_SPY(ops, ACIS_BlendEdgeChains);
    TVX_SPY(ops, ACIS_BlendByFaces);
    TVX_SPY(ops, ACIS_BlendNetwork);
    TVX_SPY(ops, ACIS_BlendAlongCurves);
    TVX_SPY(ops, ACIS_ChamferTypeBlend);
    TVX_SPY(ops, ACIS_Unite);
    TVX_SPY(ops, ACIS_Subtract);
    TVX_SPY(ops, ACIS_Intersect);
    TVX_SPY(ops, ACIS_Cutout);
    TVX_SPY(ops, ACIS_AddOn);
    TVX_SPY(ops, ACIS_Rib);
    TVX_SPY(ops, ACIS_Lip);
    TVX_SPY(ops, ACIS_PolarArray);
    TVX_SPY(ops, ACIS_RectArray);
    TVX_SPY(ops, ACIS_FeatureArrayAtPoints);
    TVX_SPY(ops, ACIS_FeatureArrayGrid);
    TVX_SPY(ops, ACIS_FeatureArrayPolar);
    TVX_SPY(ops, ACIS_FeatureArrayOnFace);
    TVX_SPY(ops, ACIS_FeatureArrayCircular);
    TVX_SPY(ops, GEI_MakeHoles);
    TVX_SPY(ops, GEI_MakeBosses);
    TVX_SPY(ops, ACIS_Pipe);
    // The three splits hand bodies back through a list argument, so they take the split spy; the
    // ordinary one would record the call but leave the list untouched.
    TVX_SPLIT_SPY(ops, ACIS_SplitByPlane);
    TVX_SPLIT_SPY(ops, ACIS_SplitBySheet);
    TVX_SPLIT_SPY(ops, ACIS_SplitBySolid);
    TVX_SPY(ops, ACIS_SolidFromSurfaces);
    TVX_SPY(ops, ACIS_Skin);
    TVX_SPY(ops, ACIS_LoftFaces);
    TVX_SPY(ops, ACIS_Shave);
    TVX_SPY(ops, ACIS_Taper);
    TVX_SPY(ops, ACIS_Thicken);
    TVX_SPY(ops, ACIS_CombineBody);
    TVX_SPY(ops, ACIS_Shell);
    TVX_SPY(ops, ACIS_OffsetFaces);
    TVX_SPY(ops, ACIS_MoveFaces);
    TVX_SPY(ops, ACIS_Warp);
    TVX_SPY(ops, ACIS_RemoveFaces);
    TVX_SPY(ops, ACIS_Twist);
    TVX_SPY(ops, ACIS_Stretch);
    TVX_SPY(ops, ACIS_ReplaceFaces);
    TVX_SPY(ops, ACIS_ReplaceFace);
    TVX_SPY(ops, ACIS_PartingLine);
    TVX_SPY(ops, ACIS_Bend);
    TVX_SPY(ops, ACIS_BendToCurve);
    TVX_SPY(ops, GEI_Imprint);
    TVX_SPY(ops, GEI_DeformFace);
    return ops;
}

// ---- fakes behind the narrow interfaces ----

// A kernel surface entity (type 15) as the curve utilities make it; counted while alive.
class FakeScratchSurface : public EntData, public KernelBodyHolder, public ProfileSurface {
  public:
    // The counter belongs to the caller and must outlive the surface, because the destructor
    // writes to it again.
    explicit FakeScratchSurface(int* alive) : alive_(alive) {
        SetType(ENT_ASURF);
        ++*alive_;
    }
    ~FakeScratchSurface() override { --*alive_; }
    KernelObject& KernelField() override { return object; }
    EntData& Entity() override { return *this; }
    int16_t ProfileKind() const override { return 0; }
    int32_t ReferenceFaceId() const override { return 0; }
    // Both pointers are written without a check, so the caller has to pass two valid ones.
    void ReferenceFaceParams(double* u, double* v) const override { *u = *v = 0; }
    Pt3D PlaneNormal() const override { return {0, 0, 1}; }
    void SetPlaneNormal(const Pt3D&) override {}
    bool IsPlanar() override { return true; }
    KernelObject object;

  private:
    int* alive_;
};

// A line counted while alive: the outline curves a text hands out.
class CountedLine : public LineClass {
  public:
    CountedLine(const Pt3D& a, const Pt3D& b, int* alive) : LineClass(&a, &b), alive_(alive) {
        ++*alive_;
        Update();
    }
    ~CountedLine() override { --*alive_; }

  private:
    int* alive_;
};

// Installs itself as both services while it lives. The destructor sets them to null and does not
// restore earlier ones, so only one instance should exist at a time. Copying is deleted because
// the registered pointer is this object's address.
class FakeBuildServices : public SolidBuildServices, public CurveUtilServices {
  public:
    FakeBuildServices() {
        solid_SetBuildServices(this);
        curveutil_SetServices(this);
    }
    ~FakeBuildServices() override {
        solid_SetBuildServices(nullptr);
        curveutil_SetServices(nullptr);
    }
    FakeBuildServices(const FakeBuildServices&) = delete;
    FakeBuildServices& operator=(const FakeBuildServices&) = delete;

    // Each text is outlined by its glyphs, each glyph by a number of unit squares, all
    // side by side.
    std::map<const EntData*, std::vector<int>> glyphs;
    // Glyphs {2, 1} would give twelve lines: squares at x = 0 and 2 in the first glyph and one at
    // x = 4 in the second. An unregistered text returns false and leaves both outputs untouched.
    // The fake keeps no pointer to the lines, so curvesAlive falls back to zero only if the caller
    // deletes them.
    bool TextOutlineCurves(EntData& text, kelList* curves, std::vector<std::vector<EntData*>>* out) override {
        auto it = glyphs.find(&text);
        if (it == glyphs.end())
            return false;
        int n = 0, square = 0;
        for (int loops : it->second) {
            std::vector<EntData*> glyph;
            for (int l = 0; l < loops; ++l, ++square) {
                const double x = 2.0 * square;
                const Pt3D c[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
                for (int k = 0; k < 4; ++k) {
                    // The modulo closes the square: for k = 3 the line runs from the last corner
                    // back to the first.
                    auto* line = new CountedLine(c[k], c[(k + 1) % 4], &curvesAlive);
                    // Numbering restarts at o1 with each call. Assigning the name also replaces a
                    // stale one left by a deleted line whose address has been reused.
                    Spies().names[line] = "o" + std::to_string(++n);
                    curves->Add(line);
                    glyph.push_back(line);
                }
            }
            if (out != nullptr)
                out->push_back(glyph);
        }
        return true;
    }
    std::map<const EntData*, std::vector<EntData*>> sketches;
    // The curves come in the order registered in the map, not in the order of the sketch's links,
    // and stay owned by the test.
    bool SketchProfileCurves(EntData& sketch, kelList* out) override {
        auto it = sketches.find(&sketch);
        if (it == sketches.end())
            return false;
        for (EntData* e : it->second)
            out->Add(e);
        return true;
    }
    // Not a slot of the operation table, but logged with the others so that one list shows
    // everything a builder asked for.
    int16_t BuildSketch(EntData& sketch) override {
        Spies().calls.push_back("Sketch_BuildSolid " + Token(&sketch));
        return Spies().answer;
    }
    ProfileSurface* NewSurface() override {
        auto* s = new FakeScratchSurface(&surfacesAlive);
        Spies().names[s] = "cover";
        return s;
    }
    ProfileSurface* AsProfileSurface(EntData* entity) override {
        // A PlainEntity of type ENT_ASURF is no FakeScratchSurface and gives null here, so its
        // type alone does not make it a profile surface.
        return dynamic_cast<FakeScratchSurface*>(entity);
    }

    int curvesAlive = 0;
    int surfacesAlive = 0;
};

// A plain entity of a type (a text, a group, a light, a plane surface).
class PlainEntity : public EntData {
  public:
    explicit PlainEntity(int32_t type, uint8_t subtype = 0) {
        SetType(type);
        SetSubType(subtype);
    }
};

// SetUp swaps three globals, the spy log, the operation table and ModelList, and TearDown puts
// them back or resets them. Tests may therefore overwrite slots or answers freely without touching
// the next test.
class BuilderFixture : public SolidFixture {
  protected:
    void SetUp() override {
        SolidFixture::SetUp();
        acis_RegisterAnalyticCurves();
        Spies() = SpyLog();
        solid_Ops() = AllSpies();
        savedModel_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        // Links tie pool entities and subjects to each other, so both loops run while every one of
        // them is still alive; the vectors free them later, with the fixture.
        for (auto& e : pool_)
            link_RemoveAll(e.get(), 0, 0);
        for (auto& s : solids_)
            link_RemoveAll(s.get(), 0, 0);
        ModelList = savedModel_;
        solid_Ops() = solid_DefaultOps();
        Spies() = SpyLog();
        acis_UnregisterAnalyticCurves();
        SolidFixture::TearDown();
    }

    // Takes ownership of the entity and names it for the log. An entity on the stack must not come
    // here; it is named and unlinked by the test itself.
    template <class T>
    T* Keep(const std::string& name, T* e) {
        pool_.emplace_back(e);
        Spies().names[e] = name;
        return e;
    }
    EntData* Plain(const std::string& name, int32_t type, uint8_t subtype = 0) {
        return Keep(name, new PlainEntity(type, subtype));
    }
    // A solid input: an empty solid of subtype 16.
    SolidClass* Solid(const std::string& name, uint8_t subtype = solidsub::plain) {
        auto* s = Keep(name, new SolidClass());
        s->SetSubType(subtype);
        return s;
    }
    LineClass* Line(const std::string& name, const Pt3D& a, const Pt3D& b) {
        auto* line = Keep(name, new LineClass(&a, &b));
        line->Update();
        return line;
    }
    EntData* Group(const std::string& name, std::initializer_list<EntData*> members) {
        EntData* g = Plain(name, ENT_GROUP);
        for (EntData* m : members)
            link_Add(m, g, LINK_GROUP, 0, LINK_STATE_NORMAL);
        return g;
    }
    // Only links the curves. A builder that asks the sketch service gets nothing until the test
    // also registers the sketch in fakes_.sketches.
    SolidClass* Sketch(const std::string& name, std::initializer_list<EntData*> curves) {
        SolidClass* s = Solid(name, solidsub::sketch);
        s->data.S4 = -1;  // no construction layer
        for (EntData* c : curves)
            link_Add(c, s, LINK_SKETCH, 0, LINK_STATE_NORMAL);
        return s;
    }
    // The solid under test, named S.
    SolidClass* Subject(uint8_t subtype) {
        // Subjects live until the end of the test, so a solid from an earlier row keeps its
        // address and no later one can be mistaken for it. All of them print as S.
        solids_.push_back(std::make_unique<SolidClass>());
        SolidClass* s = solids_.back().get();
        s->SetSubType(subtype);
        Spies().names[s] = "S";
        return s;
    }
    static void Link(EntData* parent, SolidClass* solid, uint8_t type) {
        link_Add(parent, solid, type, 0, LINK_STATE_NORMAL);
    }
    // The builder stages 3, 4 and 6 in order, as the update asks them.
    static int16_t Build(SolidClass& s) {
        // The first stage that does not decline decides, and 0 is such an answer: a failed build
        // is not offered to the next stage.
        for (auto stage : {&Solid_BuildProfileSolid, &Solid_BuildFeature, &Solid_BuildDerived}) {
            const int16_t r = stage(s);
            if (r != SOLID_STAGE_NOT_MINE)
                return r;
        }
        return SOLID_STAGE_NOT_MINE;
    }

    // Members are destroyed from the last to the first, so the solids and the pool go before the
    // model list, the fakes and the kernel scope that they may still need.
    CurveKernelScope kernel_{&acis_CurveKernel()};
    FakeBuildServices fakes_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* savedModel_ = nullptr;
    std::vector<std::unique_ptr<EntData>> pool_;
    std::vector<std::unique_ptr<SolidClass>> solids_;
};

}  // namespace torvex::test
