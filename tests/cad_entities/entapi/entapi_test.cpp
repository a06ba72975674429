// The importer functions on their own: the status rules (0, -1, and 1 for the
// list functions), the limits of points, radii and texts, the layer look-ups,
// splines, symbols through fake makers, angles and the ellipse's major-axis
// form, null arguments and getters that clear their outputs, and the
// hand-over of an importer's list into the document. (Splines, which need the
// kernel, are tested under the program's wiring.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/status_port.h"

namespace torvex::test {
namespace {

// A stand-in of a later kind: any type code, a text field, the symbol's placement.
class FakeKind : public EntData {
  public:
    // The type and sub-type codes are set directly, so one class can pass for a text, group,
    // symbol, polygon or dimension wherever code looks at the codes alone.
    explicit FakeKind(int32_t type, uint8_t subType = 1) {
        SetType(type);
        SetSubType(subType);
    }
    // TextField hands out the address of this buffer, so text written through the pointer lands in
    // the entity itself. It starts zero-filled and therefore reads as an empty string.
    char text[ENTAPI_TEXT_FIELD] = {};
    uint8_t justify = 0;
    float height = 0.0f;
    float angle = 0.0f;
    Pt3D rotation, scale;
    // The start value -1 is not among the mirror codes the symbol test expects (0 to 3), so a
    // placement that was never stored shows up in the comparison.
    int16_t mirror = -1;
};

class FakeMakers : public EntApiMakers {
  public:
    // The position becomes the entity's single point, which is what the anchor check on a text
    // compares with later. The caller receives a bare pointer and has to take ownership of it,
    // here through Keep.
    EntData* MakeText(const Pt3D& position) override {
        auto* t = new FakeKind(ENT_TEXT);
        t->AssignPts(&position, 1);
        return t;
    }
    // The cast is unchecked, here and in the other methods that take an entity. It holds only for
    // objects that really are FakeKind, so any entity passed to these makers must be one.
    char* TextField(EntData& text) override { return static_cast<FakeKind&>(text).text; }
    bool SetTextJustify(EntData& text, uint8_t code) override {
        static_cast<FakeKind&>(text).justify = code;
        return true;
    }
    bool GetTextJustify(const EntData& text, uint8_t* code) override {
        *code = static_cast<const FakeKind&>(text).justify;
        return true;
    }
    bool SetTextHeight(EntData& text, float height) override {
        static_cast<FakeKind&>(text).height = height;
        return true;
    }
    // There is no separate font scale: the getter returns the number SetTextHeight stored, so a
    // height of 0.25 comes back as 0.25.
    bool GetTextFontScale(const EntData& text, float* scale) override {
        *scale = static_cast<const FakeKind&>(text).height;
        return true;
    }
    bool SetTextAngle(EntData& text, float degrees) override {
        static_cast<FakeKind&>(text).angle = degrees;
        return true;
    }
    bool GetTextAngle(const EntData& text, float* degrees) override {
        *degrees = static_cast<const FakeKind&>(text).angle;
        return true;
    }
    EntData* MakeGroup() override { return new FakeKind(ENT_GROUP, 1); }
    EntData* MakeSymbol(uint8_t subType) override { return new FakeKind(ENT_SYMBOL, subType); }
    // Rotation, scale and mirror are stored exactly as received. The conversions the symbol test
    // checks (degrees, positive scales, mirror code) must therefore have happened before this
    // call.
    bool SetSymbolPlacement(EntData& symbol, const Pt3D& rotation, const Pt3D& scale,
                            int16_t mirror) override {
        auto& s = static_cast<FakeKind&>(symbol);
        s.rotation = rotation;
        s.scale = scale;
        s.mirror = mirror;
        return true;
    }
    // Answers -1 until a test fills in the field with a real layer id.
    int16_t SymbolConstructionLayer() override { return constructionLayer; }
    EntData* MakePolygon() override { return new FakeKind(ENT_POLY, 5); }
    // The FakeKind given here has no points of its own, so reading back (7, 8, 9) proves that the
    // anchor came from this method.
    bool DimensionAnchor(const EntData&, Pt3D* position) override {
        *position = Pt3D(7, 8, 9);
        return true;
    }
    // The look-up builds a std::string from the name, so the name must not be null. An unknown
    // name answers -1, since 0 is the solid pattern's index.
    int16_t PatternIndex(const char* name) override {
        const auto it = patterns.find(name);
        return it == patterns.end() ? -1 : it->second;
    }
    // The map is keyed by name, so finding an index means walking all entries. When none matches,
    // the output string is left untouched.
    bool PatternName(int16_t index, std::string* name) override {
        for (const auto& [n, i] : patterns)
            if (i == index) {
                *name = n;
                return true;
            }
        return false;
    }

    int16_t constructionLayer = -1;
    std::map<std::string, int16_t> patterns{{"DASHED", 3}, {"DOTTED", 4}};
};

// Records the progress display.
class ProgressRecorder : public StatusPort {
  public:
    // The total arrives before the position, but the recorded step puts the position first: total
    // 6 and position 0 give "text 0/6".
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        steps.push_back(text + " " + std::to_string(position) + "/" + std::to_string(total));
    }
    void ui_EndProgress() override { ++ended; }
    std::vector<std::string> steps;
    int ended = 0;
};

// Gives each test its own layer table, model list, view list and makers. The functions reach these
// through global pointers, so the fixture swaps the pointers in and puts the old ones back
// afterwards.
class EntApi : public ::testing::Test {
  protected:
    void SetUp() override {
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = &table_;
        savedModel_ = ModelList;
        ModelList = &model_;
        savedViews_ = ViewList;
        ViewList = &views_;
        entapi_SetMakers(&makers_);
    }
    // The lists are emptied while the global pointers still lead to the test's own objects, and
    // only then are the old pointers restored. The entities in kept_ go later still, when the
    // fixture itself is destroyed.
    void TearDown() override {
        entapi_SetMakers(nullptr);
        model_.Clear(1);
        views_.Clear(1);
        ModelList = savedModel_;
        ViewList = savedViews_;
        CurrentLayerTable = savedTable_;
    }
    // Owns what a creator made.
    EntData* Keep(EntData* e) {
        // Null is skipped, so the output of a refused creator can be passed straight in. An entity
        // must be kept only once, because each entry deletes what it points to.
        if (e != nullptr)
            kept_.emplace_back(e);
        return e;
    }

    FakeMakers makers_;
    LayerClass table_{1, 0};
    // An owning list deletes the entities handed over to it, so those must not go through Keep as
    // well.
    EntListClass model_{EntListOwnership::Owning};
    EntListClass views_{EntListOwnership::Owning};
    // Declared after the table and the lists, so it is destroyed before them: members are
    // destroyed in reverse order of declaration.
    std::vector<std::unique_ptr<EntData>> kept_;
    // A type 0 entity that can be offered to a list again and again, because the list never takes
    // it in.
    FakeKind nothing2_{ENT_TYPE_NONE};

  private:
    LayerClass* savedTable_ = nullptr;
    EntListClass* savedModel_ = nullptr;
    EntListClass* savedViews_ = nullptr;
};

TEST_F(EntApi, TheLimitsOfPointsRadiiAndTexts) {
    struct PointCase {
        Pt3D p;
        int32_t status;
    };
    // The limit applies to the sum of the absolute coordinates, not to each one or to the distance
    // from the origin. 4e8 + 3e8 + 3e8 reaches 1e9 and is refused, while 3e8 + 3e8 + 3.99e8 =
    // 9.99e8 passes. NaN needs its own case because every ordered comparison with it is false, so
    // a plain "too large" test would let it through.
    const PointCase points[] = {
        {{1e9, 0, 0}, -1},         {{4e8, -3e8, 3e8}, -1}, {{999999999.9, 0, 0}, 0},
        {{-3e8, 3e8, -3.99e8}, 0}, {{NAN, 0, 0}, -1},
    };
    for (const PointCase& c : points) {
        // A made-up non-null address, never followed, shows whether the creator clears the
        // argument on refusal. The status starts at 7, which is no valid answer, for the same
        // reason.
        EntData* out = reinterpret_cast<EntData*>(1);
        int32_t status = 7;
        EXPECT_EQ(entapi_CreatePoint(&status, &c.p, &out), c.status) << c.p.x;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out == nullptr, c.status != 0) << "a refused point leaves the out argument null";
        Keep(out);
    }
    struct RadiusCase {
        double r;
        int32_t status;
    };
    // The values bracket both limits: 1e-14 is too small and 1e-13 accepted, 1e15 accepted and
    // 1e16 too large. Zero and negative radii fall below the lower limit.
    const RadiusCase radii[] = {{1e-14, -1}, {1e16, -1}, {1e-13, 0}, {1e15, 0}, {-1.0, -1}, {0.0, -1}};
    const Pt3D c(1, 2, 3), n(0, 0, 1);
    // All three creators must apply the same radius limits. Each result is kept before the next
    // call overwrites the pointer.
    for (const RadiusCase& r : radii) {
        EntData* out = nullptr;
        EXPECT_EQ(entapi_CreateCircle(nullptr, &c, r.r, &out), r.status) << r.r;
        Keep(out);
        EXPECT_EQ(entapi_CreateCircleN(nullptr, &c, r.r, &n, &out), r.status) << r.r;
        Keep(out);
        EXPECT_EQ(entapi_CreateArcAngles(nullptr, &c, r.r, 0.0, 1.0, &out), r.status) << r.r;
        Keep(out);
    }

    EntData* text = nullptr;
    ASSERT_EQ(entapi_CreateText(nullptr, &c, &text), 0);
    Keep(text);
    const std::string long300(300, 'x');
    EXPECT_EQ(ENT_SetText255(nullptr, long300.c_str(), text), 0);
    // Larger than the 300 characters put in, so the cut to 254 can only come from the text's own
    // limit and not from this buffer.
    char back[400];
    EXPECT_EQ(entapi_GetText(nullptr, back, sizeof back, text), 0);
    EXPECT_EQ(std::strlen(back), 254u) << "254 characters and the terminator";
    // The size counts the terminator: 5 bytes leave room for four characters.
    EXPECT_EQ(entapi_GetText(nullptr, back, 5, text), 0);
    EXPECT_STREQ(back, "xxxx");
}

TEST_F(EntApi, LayerLookUpsAnswerTheirIdsAndStatuses) {
    // Starts at a value other than -1, so the check below proves that a failed look-up writes the
    // output.
    int16_t id = 5;
    EXPECT_EQ(entapi_GetLayerId(nullptr, "No Such Layer", &id), -1);
    EXPECT_EQ(id, -1);
    // The table's first item (id 0) is found by its name like any other.
    EXPECT_EQ(entapi_GetLayerId(nullptr, "ROOT", &id), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(entapi_GetLayerIdByName(nullptr, "Construction", &id), 0);
    EXPECT_EQ(id, table_.FindByName("Construction", 1, -1));
    // Unlike the look-ups above, this one returns the id itself instead of a status, so -1 means
    // that there is no such layer.
    EXPECT_EQ(entapi_FindLayer(nullptr), -1);

    ASSERT_EQ(entapi_CreateLayer(nullptr, "Walls", 0, 1, 3), 0);
    const int16_t walls = entapi_FindLayer("Walls");
    // Id 0 belongs to the table's first item, so a newly made layer must have a larger one.
    ASSERT_GT(walls, 0);
    EXPECT_EQ(table_.IsVisible(walls), 0);
    EXPECT_NE(table_.TestFlags(walls, ENTAPI_LAYER_FLAG), 0);
    EXPECT_EQ(table_.GetItem(walls)->text2, "Walls") << "the name is its description";
    // An existing layer is left as it is.
    EXPECT_EQ(entapi_CreateLayerC(nullptr, "Walls", 1, 0, Color8(1, 2, 3)), 0);
    EXPECT_EQ(table_.IsVisible(walls), 0);
    EXPECT_EQ(entapi_SetLayerVisible(nullptr, "Walls", 1), 0);
    EXPECT_NE(table_.IsVisible(walls), 0);
    EXPECT_EQ(entapi_SetLayerVisible(nullptr, "Roof", 1), -1);
    EXPECT_EQ(entapi_SetCurrentLayer(nullptr, "Walls"), 0);
    EXPECT_EQ(table_.GetCurrentIndex(), walls);

    EntData* line = nullptr;
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    ASSERT_EQ(entapi_CreateLine(nullptr, &a, &b, &line), 0);
    Keep(line);
    const int16_t before = line->GetLayer();
    // The last argument says whether a missing layer may be made. With 0 the call still answers 0,
    // so a caller can't tell from the status that the entity kept its old layer.
    EXPECT_EQ(entapi_SetLayerByName(nullptr, line, "Doors", 0), 0);
    EXPECT_EQ(line->GetLayer(), before) << "no such layer and none made: the layer stays";
    EXPECT_EQ(entapi_SetLayerByName(nullptr, line, "Doors", 1), 0);
    const int16_t doors = entapi_FindLayer("Doors");
    ASSERT_GT(doors, 0);
    EXPECT_EQ(line->GetLayer(), doors);
    char name[64];
    EXPECT_EQ(entapi_GetLayerName(nullptr, line, name, sizeof name), 0);
    EXPECT_STREQ(name, "Doors");
    EXPECT_EQ(entapi_SetLayerByName(nullptr, nullptr, "Doors", 1), -1);

    LineFont pen;
    pen.SetWeight(4.0f);
    // The pen is written by layer name and read back by layer id, so both routes must reach the
    // same table item.
    EXPECT_EQ(entapi_SetLayerPenByName(nullptr, "Doors", &pen), 0);
    LineFont back;
    EXPECT_EQ(entapi_GetLayerPen(nullptr, doors, &back), 0);
    EXPECT_FLOAT_EQ(back.GetWeight(), 4.0f);
    EXPECT_EQ(entapi_GetLayerPen(nullptr, 999, &back), -1);
}

TEST_F(EntApi, SymbolsTakeTheirScaleMirrorAngleAndDefinition) {
    // Must be set before the definition is created, because the definition is put on this layer.
    // The fake would otherwise answer -1.
    makers_.constructionLayer = table_.FindByName("Construction", 1, -1);
    kelList* list = nullptr;
    ASSERT_EQ(entapi_NewEntityList(nullptr, &list), 0);
    EXPECT_EQ(list->GetGrowStep(), ENTAPI_LIST_GROW_STEP);
    EntData* def = nullptr;
    const Pt3D origin(0, 0, 0);
    // The definition is not passed to Keep: it goes into the list, which deletes it at the end of
    // the test.
    ASSERT_EQ(entapi_CreateSymbolDef(nullptr, &origin, "Bolt", &def), 0);
    EXPECT_EQ(def->GetLayer(), makers_.constructionLayer);
    EXPECT_EQ(def->Flags().hiddenState, 1);
    ASSERT_EQ(entapi_AddToEntityList(nullptr, list, def), 0);
    EntData* found = nullptr;
    EXPECT_EQ(entapi_FindSymbolDef(nullptr, "Bolt", &found, list), 0);
    EXPECT_EQ(found, def);
    EXPECT_EQ(entapi_FindSymbolDef(nullptr, "Nut", &found, list), -1);
    EXPECT_EQ(found, nullptr);

    struct Case {
        Pt3D scale;
        double angle;
        Pt3D stored;
        int16_t mirror;
        double degrees;
    };
    // A scale of 0 becomes 1 and a negative one loses its sign to the mirror code: 1 for x alone,
    // 2 for y alone, 3 for y and z together. Angles come in as radians and are stored as degrees
    // from 0 up to but not including 360, so -90 becomes 270, and a turn of -2 pi + 0.1 becomes
    // 0.1 radians, about 5.73 degrees.
    const Case cases[] = {
        {{-2, 0, 1}, 0.0, {2, 1, 1}, 1, 0.0},
        {{1, -1, -3}, -M_PI / 2, {1, 1, 3}, 3, 270.0},
        {{1, -1, 1}, -2 * M_PI + 0.1, {1, 1, 1}, 2, 0.1 * 180 / M_PI},
        {{0, 0, 0}, M_PI, {1, 1, 1}, 0, 180.0},
    };
    for (const Case& c : cases) {
        EntData* instance = nullptr;
        const Pt3D at(5, 6, 0);
        ASSERT_EQ(entapi_InsertSymbol(nullptr, "Bolt", &at, &c.scale, c.angle, &instance, list), 0);
        auto* s = static_cast<FakeKind*>(Keep(instance));
        EXPECT_EQ(s->scale, c.stored);
        EXPECT_EQ(s->mirror, c.mirror);
        EXPECT_NEAR(s->rotation.z, c.degrees, 1e-9);
        EXPECT_GE(s->rotation.z, 0.0);
        EXPECT_LT(s->rotation.z, 360.0);
        EntData* parent = nullptr;
        // The name was found in the list, so the instance is tied to its definition by a link and
        // not just by the name.
        EXPECT_TRUE(link_FindParent(s->LinkHead(), LINK_INSTANCE, 1, &parent));
        EXPECT_EQ(parent, def);
    }
    // Without the definition the instance keeps the name to resolve later.
    EntData* orphan = nullptr;
    const Pt3D one(1, 1, 1);
    ASSERT_EQ(entapi_InsertSymbol(nullptr, "Washer", &origin, &one, 0.0, &orphan, list), 0);
    Keep(orphan);
    ASSERT_NE(orphan->Name(), nullptr);
    EXPECT_STREQ(orphan->Name(), "Washer");

    // A definition without members is deleted for undo, with its instances.
    ASSERT_EQ(entapi_ResolveSymbolDefs(nullptr, list), 0);
    EXPECT_EQ(def->Flags().deleteState, ENT_DELETED);
    // The last entity kept is the "Washer" instance. It has no definition in the list, so
    // resolving leaves it live.
    EXPECT_EQ(kept_.back()->Flags().deleteState, ENT_LIVE);
    // kept_ holds five entities here, the four "Bolt" instances and then the orphan, so the loop
    // covers indexes 0 to 3. Deletion only marks them, which is why their flags can still be read.
    for (size_t i = kept_.size() - 5; i < kept_.size() - 1; ++i)
        EXPECT_EQ(kept_[i]->Flags().deleteState, ENT_DELETED) << i;
    // A definition with a member stays.
    EntData* def2 = nullptr;
    ASSERT_EQ(entapi_CreateSymbolDef(nullptr, &origin, nullptr, &def2), 0);
    ASSERT_NE(def2->Name(), nullptr) << "a generated name";
    EntData* member = nullptr;
    const Pt3D b(1, 0, 0);
    ASSERT_EQ(entapi_CreateLine(nullptr, &origin, &b, &member), 0);
    Keep(member);
    // Joining a definition hides the member, just as the definition itself is hidden.
    EXPECT_EQ(entapi_AddToSymbol(nullptr, def2, member), 0);
    EXPECT_EQ(member->Flags().hiddenState, 1);
    entapi_AddToEntityList(nullptr, list, def2);
    EXPECT_EQ(entapi_ResolveSymbolDefs(nullptr, list), 0);
    EXPECT_EQ(def2->Flags().deleteState, ENT_LIVE);
    // The list is about to delete def2, while member lives on in kept_ until the fixture is
    // destroyed. The links are cut first so that member does not keep one to a deleted entity.
    link_RemoveAll(member, 0, 0);
    // The list deletes the definitions it holds.
    EXPECT_EQ(entapi_DeleteEntityList(nullptr, list), 0);
}

TEST_F(EntApi, AnglesEllipsesAndTextsKeepTheirForms) {
    EntData* arc = nullptr;
    const Pt3D c(0, 0, 0);
    // The creator takes radians and the getter answers degrees: pi/2 and pi come back as 90 and
    // 180.
    ASSERT_EQ(entapi_CreateArcAngles(nullptr, &c, 2.0, M_PI / 2, M_PI, &arc), 0);
    Keep(arc);
    Pt3D center;
    double r = 0, sa = 0, ea = 0;
    EXPECT_EQ(entapi_GetArc(nullptr, &center, &r, &sa, &ea, arc), 0);
    EXPECT_NEAR(sa, 90.0, 1e-9);
    EXPECT_NEAR(ea, 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(r, 2.0);
    EXPECT_EQ(entapi_GetArc(nullptr, &center, &r, &sa, nullptr, arc), -1);

    // An ellipse whose Y radius is the longer: measured from its Y axis.
    EntData* ellipse = nullptr;
    const Pt3D axisEnd(2, 0, 0);
    // Start angle, end angle and the Y radius as a multiple of the X radius. With an X radius of 2
    // and a factor of 3 the Y radius is 6, so Y becomes the major axis: the ratio turns into 2/6 =
    // 1/3 and the angles move back by 90, from 0 and 360 to -90 and 270.
    const double values[3] = {0.0, 360.0, 3.0};
    ASSERT_EQ(entapi_CreateEllipseAxes(nullptr, &c, &axisEnd, values, &ellipse), 0);
    Keep(ellipse);
    Pt3D major;
    double ratio = 0;
    ASSERT_EQ(entapi_GetEllipse(nullptr, &center, &major, &ratio, &sa, &ea, ellipse), 0);
    EXPECT_NEAR(ratio, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR((major - center).Length(), 6.0, 1e-9);
    EXPECT_NEAR(sa, -90.0, 1e-9);
    EXPECT_NEAR(ea, 270.0, 1e-9);
    // Here the Y radius is 2 * 0.5 = 1, shorter than X, so the axis and the ratio come back as
    // they were given.
    const double flat[3] = {0.0, 360.0, 0.5};
    ASSERT_EQ(entapi_CreateEllipseAxes(nullptr, &c, &axisEnd, flat, &ellipse), 0);
    Keep(ellipse);
    ASSERT_EQ(entapi_GetEllipse(nullptr, &center, &major, &ratio, &sa, &ea, ellipse), 0);
    EXPECT_NEAR(ratio, 0.5, 1e-12);
    EXPECT_EQ(major, axisEnd);
    EXPECT_EQ(entapi_GetEllipse(nullptr, &center, &major, nullptr, &sa, &ea, ellipse), -1);

    EntData* text = nullptr;
    ASSERT_EQ(entapi_CreateText(nullptr, &c, &text), 0);
    Keep(text);
    // An angle this small counts as none and leaves the sub-type at 1, while a real rotation
    // changes it to 2.
    EXPECT_EQ(entapi_SetTextAngleD(nullptr, 0.00003, text), 0);
    EXPECT_EQ(text->IsSubType(), 1);
    EXPECT_EQ(entapi_SetTextAngle(nullptr, -30.0f, text), 0);
    EXPECT_EQ(text->IsSubType(), 2);
    float angle = 0;
    EXPECT_EQ(entapi_GetTextAngle(nullptr, &angle, text), 0);
    // A text keeps its negative angle, where a symbol's would have been turned into 330.
    EXPECT_FLOAT_EQ(angle, -30.0f);
    EXPECT_EQ(entapi_SetTextHeightD(nullptr, 0.25, text), 0);
    float height = 0;
    EXPECT_EQ(entapi_GetTextHeight(nullptr, &height, text), 0);
    EXPECT_FLOAT_EQ(height, 0.25f);
    Pt3D anchor;
    EXPECT_EQ(entapi_GetAnchorPoint(nullptr, text, &anchor), 0);
    EXPECT_EQ(anchor, c);
    FakeKind dimension(ENT_DIMENSION);
    // A text answers with its own point, a dimension is passed on to the makers, and a group has
    // no anchor and fails.
    EXPECT_EQ(entapi_GetAnchorPoint(nullptr, &dimension, &anchor), 0);
    EXPECT_EQ(anchor, Pt3D(7, 8, 9));
    FakeKind group(ENT_GROUP);
    EXPECT_EQ(entapi_GetAnchorPoint(nullptr, &group, &anchor), -1);

    // Patterns by name: an unknown one is solid and -1.
    EXPECT_EQ(entapi_SetPattern(nullptr, arc, "DOTTED"), 0);
    // The makers turn the name into an index, and the pen stores only that index: 4 for "DOTTED"
    // in the fake's table.
    EXPECT_EQ(arc->Pen().GetPattern(), 4);
    char name[ENTAPI_PATTERN_NAME_SIZE];
    EXPECT_EQ(entapi_GetPatternName(nullptr, arc, name, 1), 0);
    EXPECT_STREQ(name, "DOTTED");
    EXPECT_EQ(entapi_GetPatternName(nullptr, arc, name, 0), -1);
    EXPECT_EQ(entapi_SetPattern(nullptr, arc, "WAVY"), -1);
    // The failed call still changes the pen: the pattern drops from 4 to 0 instead of staying as
    // it was.
    EXPECT_EQ(arc->Pen().GetPattern(), 0);
}

TEST_F(EntApi, WithoutMakersTheLaterKindsAnswerAsUnsupported) {
    // Undoes the registration made in SetUp, so the creators below have nobody to build their
    // entities.
    entapi_SetMakers(nullptr);
    const Pt3D p(0, 0, 0);
    EntData* out = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(entapi_CreateText(nullptr, &p, &out), entapi_Unsupported(nullptr));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(entapi_CreateGroup(nullptr, "G", &out), -1);
    EXPECT_EQ(entapi_CreateSymbolDef(nullptr, &p, "S", &out), -1);
    EXPECT_EQ(entapi_CreatePolygon(nullptr, &p, 1, &out), -1);
    EXPECT_EQ(out, nullptr);
    int32_t status = 0;
    EXPECT_EQ(entapi_Unsupported2(&status), -1);
    EXPECT_EQ(status, -1);
}

// A lower layer that throws (a failed allocation among them) is caught at the
// edge: -1, and nothing half-made is handed out.
TEST_F(EntApi, NothingThrowsOutOfAFunction) {
    // Derived from the working fake, so only these three methods fail. Two fail while an entity is
    // being made, and TextField fails while an existing one is being changed.
    class ThrowingMakers : public FakeMakers {
      public:
        EntData* MakeText(const Pt3D&) override { throw std::bad_alloc(); }
        EntData* MakeSymbol(uint8_t) override { throw std::runtime_error("kind failed"); }
        char* TextField(EntData&) override { throw std::bad_alloc(); }
    } throwing;
    entapi_SetMakers(&throwing);
    const Pt3D p(0, 0, 0), one(1, 1, 1);
    EntData* out = reinterpret_cast<EntData*>(1);
    int32_t status = 0;
    EXPECT_EQ(entapi_CreateText(&status, &p, &out), -1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out, nullptr);
    // The output must be null here although the maker failed with a different exception type than
    // in the text case, so the catch can't be limited to failed allocations.
    EXPECT_EQ(entapi_InsertSymbol(nullptr, "S", &p, &one, 0.0, &out, nullptr), -1);
    EXPECT_EQ(out, nullptr);
    FakeKind text(ENT_TEXT);
    EXPECT_EQ(ENT_SetText255(nullptr, "abc", &text), -1);
    // A negative count is refused.
    EXPECT_EQ(entapi_SetPoints(nullptr, &p, -5, &text), -1);
}

TEST_F(EntApi, NullArgumentsFailAndGettersWithoutAnEntityClearTheirOutputs) {
    const Pt3D p(1, 2, 3);
    EntData* out = nullptr;
    struct Call {
        const char* name;
        int32_t status;
    };
    // The calls run while the array is being filled, from top to bottom, and the loop afterwards
    // only compares their stored answers. They share one output pointer, which must still be null
    // at the end. CreateXLine fails without any null argument: its two points coincide and give no
    // direction.
    const Call calls[] = {
        {"CreatePoint", entapi_CreatePoint(nullptr, nullptr, &out)},
        {"CreatePoint out", entapi_CreatePoint(nullptr, &p, nullptr)},
        {"CreateLine", entapi_CreateLine(nullptr, &p, nullptr, &out)},
        {"CreateLinePts", entapi_CreateLinePts(nullptr, nullptr, 3, &out)},
        {"CreateXLine", entapi_CreateXLine(nullptr, &p, &p, &out)},
        {"CreateArc", entapi_CreateArc(nullptr, 6, &p, nullptr, &p, &p, 0, &out)},
        {"CreateEllipse", entapi_CreateEllipse(nullptr, 1, &p, &p, 0, 0, 0, nullptr, &out)},
        {"CreateFace", entapi_CreateFace(nullptr, &p, &p, &p, nullptr, &out)},
        {"CreateLight", entapi_CreateLight(nullptr, &p, nullptr, 0, 1, 1, 1, 1, 1, &out)},
        {"CreateView", entapi_CreateView(nullptr, nullptr, &p, &p, &p, &out)},
        {"CreateExtrusionMesh", entapi_CreateExtrusionMesh(nullptr, nullptr, &p, &out)},
        {"SetColor", entapi_SetColor(nullptr, nullptr, Color8(1, 2, 3))},
        {"SetName", entapi_SetName(nullptr, nullptr, "x")},
        {"SetPoints", entapi_SetPoints(nullptr, &p, 1, nullptr)},
        {"SetLayerId", entapi_SetLayerId(nullptr, nullptr, 1)},
        {"AddToGroup", entapi_AddToGroup(nullptr, nullptr, nullptr)},
        {"ApplyExtrusion", entapi_ApplyExtrusion(nullptr, nullptr, &p)},
        {"SetCircle", entapi_SetCircle(nullptr, &p, 1.0, nullptr)},
        {"GetLayerPen", entapi_GetLayerPen(nullptr, 1, nullptr)},
    };
    for (const Call& c : calls)
        EXPECT_EQ(c.status, -1) << c.name;
    EXPECT_EQ(out, nullptr);
    // The list functions answer 1 when there is no list or holder.
    EXPECT_EQ(entapi_NewEntityList(nullptr, nullptr), 1);
    EXPECT_EQ(entapi_DeleteEntityList(nullptr, nullptr), 1);
    EXPECT_EQ(entapi_AddToEntityList(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(entapi_AddEntitiesToModel(nullptr, nullptr, 0, 0), 1);
    // A valid holder whose list is null counts as having no list too.
    kelList* none = nullptr;
    EXPECT_EQ(entapi_AddEntitiesToModel(nullptr, &none, 0, 0), 1);

    // The outputs start with values other than zero here and below, so a getter that fails without
    // clearing them is noticed.
    Color8 color(9, 9, 9);
    EXPECT_EQ(entapi_GetColor(nullptr, nullptr, &color), -1);
    EXPECT_EQ(color, Color8(0, 0, 0));
    Pt3D a(5, 5, 5), b(6, 6, 6);
    EXPECT_EQ(entapi_GetLineEnds(nullptr, &a, &b, nullptr), -1);
    EXPECT_EQ(a, Pt3D(0, 0, 0));
    EXPECT_EQ(b, Pt3D(0, 0, 0));
    int32_t count = 9;
    // The failed line getter has just zeroed this point, so it needs a new value before the next
    // getter can be checked.
    a = Pt3D(5, 5, 5);
    EXPECT_EQ(entapi_GetPoints(nullptr, &a, &count, nullptr), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(a, Pt3D(0, 0, 0));
    double r = 4;
    a = Pt3D(5, 5, 5);
    EXPECT_EQ(entapi_GetCircle(nullptr, &a, &r, nullptr), -1);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(a, Pt3D(0, 0, 0));
    float w = 3;
    EXPECT_EQ(entapi_GetWeight(nullptr, nullptr, &w), -1);
    EXPECT_EQ(w, 0.0f);
    int16_t on = 1;
    EXPECT_EQ(entapi_GetShowDefPoints(nullptr, nullptr, &on), -1);
    EXPECT_EQ(on, 0);
    char name[8] = "abc";
    EXPECT_EQ(entapi_GetName(nullptr, nullptr, name, sizeof name), -1);
    EXPECT_STREQ(name, "");
    uint8_t legacy = 4;
    EXPECT_EQ(entapi_GetLegacyByte(nullptr, nullptr, &legacy), -1);
    EXPECT_EQ(legacy, 0);
    // A creator with a status pointer fills it as it answers.
    int32_t status = 5;
    EXPECT_EQ(entapi_CreatePoint(&status, &p, nullptr), -1);
    EXPECT_EQ(status, -1);
}

TEST_F(EntApi, TheHandOverMovesEntitiesHidesMarkedOnesAndKeepsTheList) {
    ProgressRecorder progress;
    // The port is reached through a shared pointer, and the recorder is a local object, so it has
    // to be withdrawn before the test ends.
    status_SetPort(&progress);
    kelList* list = nullptr;
    ASSERT_EQ(entapi_NewEntityList(nullptr, &list), 0);
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    struct Mark {
        uint32_t word;
        uint8_t hidden;
    };
    // A line is hidden only when both halves of the word carry their mark: 0x00010001 hides it,
    // while a 1 in just one half, or a full low half, does not.
    const Mark marks[] = {{0x00010001u, 1}, {0x00000001u, 0}, {0x00010000u, 0}, {0x0000FFFFu, 0}, {0, 0}};
    std::vector<EntData*> lines;
    for (const Mark& m : marks) {
        EntData* line = nullptr;
        ASSERT_EQ(entapi_CreateLine(nullptr, &a, &b, &line), 0);
        line->SetImportWord(m.word);
        ASSERT_EQ(entapi_AddToEntityList(nullptr, list, line), 0);
        lines.push_back(line);
    }
    // Past a thousand entries the list grows by its count, so that a million
    // adds stay linear.
    EXPECT_EQ(list->GetGrowStep(), ENTAPI_LIST_GROW_STEP);
    // Lives on the stack, so the list must not hold it. Adding it still answers 0: a type 0 entity
    // is passed over without being an error.
    FakeKind nothing(ENT_TYPE_NONE);
    EXPECT_EQ(entapi_AddToEntityList(nullptr, list, &nothing), 0);
    EXPECT_EQ(list->GetCount(), 5) << "type 0 is not added";
    EntData* view = nullptr;
    const Pt3D eye(0, 0, 10), up(0, 1, 0);
    ASSERT_EQ(entapi_CreateView(nullptr, "Imported", &eye, &a, &up, &view), 0);
    entapi_AddToEntityList(nullptr, list, view);

    ASSERT_EQ(entapi_AddEntitiesToModel(nullptr, &list, 1, 1), 0);
    EXPECT_EQ(list->GetCount(), 0);
    // Six entries were in the list, but only the five lines arrive here. The view goes to the view
    // list instead.
    ASSERT_EQ(model_.Count(), 5);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->OwningList(), &model_);
        EXPECT_EQ(lines[i]->Flags().hiddenState, marks[i].hidden) << i;
        // The import word is used up by the hand-over and reset to 0, for hidden and visible lines
        // alike.
        EXPECT_EQ(lines[i]->ImportWord(), 0u);
    }
    EXPECT_EQ(views_.HeadEntity(), view);
    // One step is shown for each of the six entries, counted from 0, so the last one reads 5/6 and
    // not 6/6.
    ASSERT_EQ(progress.steps.size(), 6u);
    const std::string text = IString_Text(ENTAPI_TEXT_PROGRESS);
    EXPECT_EQ(progress.steps.front(), text + " 0/6");
    EXPECT_EQ(progress.steps.back(), text + " 5/6");
    EXPECT_EQ(progress.ended, 1);
    status_SetPort(nullptr);
    // Without a model list nothing moves.
    ModelList = nullptr;
    // The list exists but there is nowhere to move its entities, so the answer is -1. The 1 is
    // kept for a missing list or holder.
    EXPECT_EQ(entapi_AddEntitiesToModel(nullptr, &list, 0, 0), -1);
    ModelList = &model_;
    for (int i = 0; i < 1001; ++i)
        entapi_AddToEntityList(nullptr, list, &nothing2_);
    EXPECT_EQ(list->GetGrowStep(), ENTAPI_LIST_GROW_STEP) << "type 0 adds nothing";
    // Owns the points added below, while the list merely refers to them.
    std::vector<std::unique_ptr<FakeKind>> many;
    for (int i = 0; i < 1001; ++i) {
        many.push_back(std::make_unique<FakeKind>(ENT_POINT));
        entapi_AddToEntityList(nullptr, list, many.back().get());
    }
    // After 1001 real entries the fixed step has given way to -1, the setting under which the list
    // grows by its own count.
    EXPECT_EQ(list->GetGrowStep(), -1);
    // Deleting the list also deletes the entities still in it, and these points belong to many.
    // Emptying the list first keeps them from being freed twice.
    list->RemoveAll();
    EXPECT_EQ(entapi_DeleteEntityList(nullptr, list), 0);
}

}  // namespace
}  // namespace torvex::test
