// The instance pages and the one-value pages of the Edit Object window in
// the program's wiring (Qt offscreen), on instances of blocks the kernel
// builds, driven as the user drives them: fields typed, Apply pushed. What
// a user relies on:
//   - each instance page shows only for one instance of its kind;
//   - a typed translation, scale, mirror or rotation places the instance
//     where the fields say, about the typed centre, however often it is
//     applied; the rebuilt body is valid and keeps its face ids;
//   - a zero factor, normal or axis is refused with a message and leaves
//     the instance and the undo history as they were; so does an Apply
//     with nothing typed;
//   - the drawing-view, assembly and offset-constraint fields show one
//     value for several objects, blank where they differ, and write only
//     what was typed, in the document's unit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_instance.h"
#include "modeling/dialogs/properties/entedit_onevalue.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/dialogs/properties/solid_page_harness.h"
#include "tests/support/translation.h"

namespace torvex::test {
namespace {

// Page numbers as ShownPages() and Page() report them. The tests compare whole lists against
// these, so an unexpected extra page fails a test just as a missing one does.
constexpr int32_t kTransPage = 49, kScalePage = 50, kMirrorPage = 51, kRotatePage = 52;
constexpr int32_t kAssemblyPage = 74, kAuxViewPage = 77, kDcmOffsetPage = 93;

// Adds to the page harness what the instance tests share: making an instance with its body built,
// reading back its stored transform, and measuring the result by box, face ids and undo count. The
// tests compare stored record and rebuilt body separately, since either could change without the
// other.
class InstancePages : public SolidPageHarness {
  protected:
    // An instance of the source placed by the transform, its body built;
    // perAxis gives it the per-axis scale option.
    SolidClass* Instance(SolidClass* source, const Matrix3D& transform, bool perAxis = false) {
        // Stays null if the creation fails; the cast below then yields null too and the caller
        // gets null. The checks are EXPECT because a gtest ASSERT cannot be used in a function
        // that returns a value.
        EntData* made = nullptr;
        EXPECT_EQ(inst_Create(source, &made, transform, LINK_STATE_NORMAL, true), 1);
        auto* instance = dynamic_cast<SolidClass*>(made);
        if (instance == nullptr)
            return nullptr;
        instance->Flags().shown = 1;
        // The option is set before the regeneration so that the body is built with it already in
        // place.
        inst_Carrier(instance)->instanceCode = perAxis ? 1 : 0;
        EXPECT_NE(inst_Regenerate(instance), 0);
        return instance;
    }
    // Returns the transform by value, so a result kept before an Apply can be compared with one
    // read after it.
    static Matrix3D Stored(EntData* instance) {
        Matrix3D m;
        Instance_GetTransform(instance, &m, nullptr);
        return m;
    }
    static double ShownNumber(int32_t id) {
        const std::string text = Shown(id);
        // std::stod throws on an empty string, so a blank field gives a number that no test
        // expects and the comparison fails with a readable message.
        return text.empty() ? -12345.0 : std::stod(text);
    }
    static int UndoCount() { return undo_GetCurrent()->CountUndo(); }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    // A set, so the order in which a rebuild lists the faces does not matter. An instance without
    // a body gives the empty set.
    static std::set<int32_t> FaceIds(const SolidClass* s) {
        if (!s->Body())
            return {};
        return {s->Body()->faceIds().begin(), s->Body()->faceIds().end()};
    }
    static void ExpectBox(const SolidClass* s, const Pt3D& lo, const Pt3D& hi, double tolerance) {
        // A failed ASSERT leaves only this helper, not the calling test. It is here to keep the
        // lines below from reading a missing body or the corners of an empty box.
        ASSERT_TRUE(s->Body());
        const tvk::Box3 box = tvk::boundingBox(*s->Body());
        ASSERT_FALSE(box.empty);
        EXPECT_NEAR(box.min.x, lo.x, tolerance);
        EXPECT_NEAR(box.min.y, lo.y, tolerance);
        EXPECT_NEAR(box.min.z, lo.z, tolerance);
        EXPECT_NEAR(box.max.x, hi.x, tolerance);
        EXPECT_NEAR(box.max.y, hi.y, tolerance);
        EXPECT_NEAR(box.max.z, hi.z, tolerance);
    }
};

Matrix3D Scaling(double s) {
    Matrix3D m;
    m.Scale(s, s, s);
    m.SetType(MATRIX3D_SCALE);
    return m;
}

Matrix3D Rotation(const Pt3D& point, const Pt3D& axis, double degrees) {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(point, axis, degrees, &m);
    return m;
}

// Besides the matrix, the record carries the plane itself: its point as the origin and its normal
// as the X axis. The mirror test reads the plane back through the same two getters. Every call
// here passes the normal (1, 0, 0), which is perpendicular to the fixed direction (0, 1, 0).
Matrix3D Mirror(const Pt3D& point, const Pt3D& normal) {
    Matrix3D m;
    Matrix3D_MirrorInPlane(&m, point, Pt3D(0, 1, 0), normal);
    m.SetType(MATRIX3D_MIRROR);
    m.SetOriginPoint(point);
    m.SetXAxis(normal);
    return m;
}

TEST_F(InstancePages, EachPageShowsForOneInstanceOfItsKindOnly) {
    SolidClass* block = AddBlock(1, 2, 3);
    const struct {
        Matrix3D transform;
        int32_t page;
    } cases[] = {
        {Translation(1, 2, 3), kTransPage},
        {Scaling(2), kScalePage},
        {Mirror({5, 0, 0}, {1, 0, 0}), kMirrorPage},
        {Rotation({0, 0, 0}, {0, 0, 1}, 30), kRotatePage},
    };
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    // Each round selects the new instance alone and then together with the line. The second
    // selection must leave no page at all, not merely drop the instance page.
    for (const auto& c : cases) {
        SolidClass* instance = Instance(block, c.transform);
        ASSERT_NE(instance, nullptr);
        SelectSolids({instance});
        EXPECT_EQ(ShownPages(), std::vector<int32_t>{c.page}) << "page " << c.page;
        Select({instance, line});
        EXPECT_TRUE(ShownPages().empty()) << "with a line beside it, page " << c.page;
    }
    SelectSolids({block});
    // The size is tested first, so the index is read only when there is an element. Exactly one
    // page, number 27, means that none of the four instance pages shows for a plain block.
    EXPECT_TRUE(ShownPages().size() == 1 && ShownPages()[0] == 27) << "the block itself is no instance";
}

TEST_F(InstancePages, ATypedTranslationKeepsTheOtherCoordinates) {
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* instance = Instance(block, Translation(1, 2, 3));
    SelectSolids({instance});
    EXPECT_EQ(ShownNumber(INSTPAGE_TRANS_X), 1.0);
    // The field ids of the three axes are two apart: X at the base id, Y at +2, Z at +4. The other
    // coordinate fields in these tests are addressed the same way.
    EXPECT_EQ(ShownNumber(INSTPAGE_TRANS_X + 4), 3.0);
    Type(INSTPAGE_TRANS_X, "5");
    Apply();
    const Pt3D moved = Stored(instance).GetOriginPoint();
    EXPECT_NEAR(moved.x, 5, 1e-12);
    EXPECT_NEAR(moved.y, 2, 1e-12);
    EXPECT_NEAR(moved.z, 3, 1e-12);
    // The block spans -0.5..0.5, -1..1 and 0..3, standing on z = 0 and centred in x and y. Moved
    // by (5, 2, 3) it spans 4.5..5.5, 1..3 and 3..6.
    ExpectBox(instance, {4.5, 1, 3}, {5.5, 3, 6}, 1e-6);
}

TEST_F(InstancePages, ATypedScaleIsBuiltAboutTheTypedCentreEveryTime) {
    SolidClass* block = AddBlock(1, 2, 3);
    ASSERT_TRUE(block->Body());
    // The source's box is measured before anything is scaled, as the reference for the return to
    // factor 1 at the end.
    const tvk::Box3 own = tvk::boundingBox(*block->Body());

    // One factor for a uniform scale.
    SolidClass* uniform = Instance(block, Scaling(1));
    SelectSolids({uniform});
    auto* page = dynamic_cast<kelInstScaleEditPage*>(Page(kScalePage));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsUniform());
    Type(INSTPAGE_SCALE_X, "2");
    Apply();
    // The single factor acts on all three axes: 1 * 2 * 3 = 6, times 2 cubed, is 48.
    EXPECT_NEAR(Volume(uniform), 48.0, 48.0 * 1e-9);

    // Three factors about a centre off the origin: the centre stays put, and
    // applying again does not drift.
    SolidClass* perAxis = Instance(block, Scaling(1), true);
    const std::set<int32_t> ids = FaceIds(perAxis);
    SelectSolids({perAxis});
    // The page pointer fetched for the uniform instance is used again, so this relies on the page
    // object staying the same while the selection changes beneath it.
    EXPECT_FALSE(page->IsUniform());
    Type(INSTPAGE_SCALE_X, "2");
    Type(INSTPAGE_SCALE_X + 4, "3");
    Type(INSTPAGE_SCALE_CENTRE_X, "5");
    Apply();
    EXPECT_NEAR(Volume(perAxis), 36.0, 36.0 * 1e-9);
    // With x' = 5 + 2 * (x - 5), the block's -0.5..0.5 becomes -6..-4. Y keeps factor 1 and z runs
    // to 3 * 3 = 9, which also gives the volume 6 * 2 * 3 = 36.
    ExpectBox(perAxis, {-6, -1, 0}, {-4, 1, 9}, 1e-6);
    EXPECT_TRUE(tvk::isValid(*perAxis->Body()));
    EXPECT_EQ(FaceIds(perAxis), ids) << "face ids kept";
    EXPECT_EQ(ShownNumber(INSTPAGE_SCALE_CENTRE_X), 5.0) << "the refreshed page shows the centre typed";
    // Only the Y factor is typed, so X, Z and the centre must come from the record. The new scale
    // starts from the source block: were it laid over the already scaled body, the low x side
    // would go from -6 to 5 + 2 * (-11) = -17.
    Type(INSTPAGE_SCALE_X + 2, "1.5");
    Apply();
    ExpectBox(perAxis, {-6, -1.5, 0}, {-4, 1.5, 9}, 1e-6);

    // Back to factor 1 gives the block's own body.
    for (int i = 0; i < 3; ++i)
        Type(INSTPAGE_SCALE_X + 2 * i, "1");
    Apply();
    EXPECT_NEAR(Volume(perAxis), 6.0, 6.0 * 1e-9);
    // At factor 1 the centre drops out, since 5 + 1 * (x - 5) = x, so the box must match the
    // source's although a centre was typed earlier.
    ExpectBox(perAxis, {own.min.x, own.min.y, own.min.z}, {own.max.x, own.max.y, own.max.z}, 1e-9);
    EXPECT_EQ(FaceIds(perAxis), ids);
}

TEST_F(InstancePages, MirrorAndRotationRecordsAreWrittenAndPlaceTheBody) {
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* mirrored = Instance(block, Mirror({5, 0, 0}, {1, 0, 0}));
    SelectSolids({mirrored});
    // The normal passes from (1, 0, 0) to (0, 1, 0) in two steps and is zero in between. That is
    // harmless because the fields are judged together at the one Apply.
    Type(INSTPAGE_MIRROR_NORMAL_X, "0");
    Type(INSTPAGE_MIRROR_NORMAL_X + 2, "1");
    // The point becomes (5, -1, 0). Its x of 5 has no effect on a plane with normal y, so the
    // expected box keeps -0.5..0.5 in x.
    Type(INSTPAGE_MIRROR_POINT_X + 2, "-1");
    Apply();
    Matrix3D m = Stored(mirrored);
    EXPECT_EQ(m.GetType(), MATRIX3D_MIRROR);
    EXPECT_NEAR(m.GetXAxis().y, 1.0, 1e-12);
    EXPECT_NEAR(m.GetOriginPoint().y, -1.0, 1e-12);
    // Reflected in y = -1: y from -1..1 to -3..-1.
    ExpectBox(mirrored, {-0.5, -3, 0}, {0.5, -1, 3}, 1e-6);

    SolidClass* turned = Instance(block, Rotation({0, 0, 0}, {0, 0, 1}, 30));
    SelectSolids({turned});
    Type(INSTPAGE_ROTATE_ANGLE, "90");
    Apply();
    m = Stored(turned);
    EXPECT_EQ(m.GetType(), MATRIX3D_ROTATION);
    // Added to the old angle, the turn would be 120 degrees and the box's half widths about 1.116
    // and 0.933. The true quarter turn swaps 0.5 and 1, so the box below tells the two apart.
    EXPECT_NEAR(m.GetAngle(), 90.0, 1e-9);
    // A quarter turn about z, not 30 + 90 degrees.
    ExpectBox(turned, {-1, -0.5, 0}, {1, 0.5, 3}, 1e-6);
    EXPECT_NEAR(Volume(turned), 6.0, 1e-6);
}

TEST_F(InstancePages, ZeroInputAndNothingTypedLeaveTheInstanceAndTheHistoryAlone) {
    SolidClass* block = AddBlock(1, 2, 3);
    // Each case lists what is typed and the message expected. A message of 0 stands for no box at
    // all, as in the last case, where Apply is pushed on untouched fields. The rotation case also
    // types a valid angle, which must not be taken over when the axis is refused.
    const struct {
        Matrix3D transform;
        std::vector<std::pair<int32_t, const char*>> typed;
        uint32_t message, title;
    } cases[] = {
        {Scaling(2), {{INSTPAGE_SCALE_X, "0"}}, ONEVALUE_TEXT_ZERO_SCALE, ONEVALUE_TEXT_SCALE_TITLE},
        {Mirror({5, 0, 0}, {1, 0, 0}),
         {{INSTPAGE_MIRROR_NORMAL_X, "0"}},
         INSTPAGE_TEXT_ZERO_DIRECTION,
         INSTPAGE_TEXT_TITLE},
        {Rotation({0, 0, 0}, {0, 0, 1}, 30),
         {{INSTPAGE_ROTATE_AXIS_X + 4, "0"}, {INSTPAGE_ROTATE_ANGLE, "45"}},
         INSTPAGE_TEXT_ZERO_DIRECTION,
         INSTPAGE_TEXT_TITLE},
        {Translation(1, 2, 3), {}, 0, 0},
    };
    for (const auto& c : cases) {
        SolidClass* instance = Instance(block, c.transform);
        SelectSolids({instance});
        const Matrix3D before = Stored(instance);
        const double volume = Volume(instance);
        // Counted after the instance is made and selected, so whatever those steps record is not
        // mistaken for the work of Apply.
        const int undo = UndoCount();
        // Boxes from the earlier cases are dropped, because the count of one below must belong to
        // this case alone.
        ShownBoxes().clear();
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        Apply();
        if (c.message != 0)
            EXPECT_EQ(BoxesSaid(c.message, c.title), 1) << c.message;
        else
            EXPECT_TRUE(ShownBoxes().empty());
        const Matrix3D after = Stored(instance);
        // Compared exactly, without a tolerance: a refused Apply must not write the transform, not
        // even with values that differ only by rounding.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(after.m[r][k], before.m[r][k]);
        EXPECT_EQ(after.GetXAxis().x, before.GetXAxis().x);
        EXPECT_EQ(Volume(instance), volume);
        EXPECT_EQ(UndoCount(), undo) << "no undo step for page " << c.message;
    }
}

TEST_F(InstancePages, OneUndoStepTakesATypedScaleBack) {
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* instance = Instance(block, Scaling(1));
    SelectSolids({instance});
    const int undo = UndoCount();
    Type(INSTPAGE_SCALE_X, "3");
    Apply();
    EXPECT_NEAR(Volume(instance), 162.0, 1e-6);
    // An ASSERT, because the undo below takes back the newest step and would reach past the scale
    // if Apply had recorded none. The volume before it is 6 * 3 cubed = 162.
    ASSERT_EQ(UndoCount(), undo + 1);
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_NEAR(Stored(instance).m[0][0], 1.0, 1e-12);
}

// An instance cut from its source after it was shown cannot take the
// typed transform: the status line says so and nothing is recorded.
TEST_F(InstancePages, AnInstanceThatLostItsSourceSaysSoAndRecordsNothing) {
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* instance = Instance(block, Translation(1, 2, 3));
    SelectSolids({instance});
    // Cut only after the selection, so that the page is already filled when the source goes. The
    // undo count is read after this, so it covers the Apply alone.
    link_Unlink(block, instance);
    StatusTexts status;
    status_SetPort(&status);
    const int undo = UndoCount();
    Type(INSTPAGE_TRANS_X, "5");
    Apply();
    // The port points at a local object, so it must be taken away before the test returns. No
    // ASSERT stands in between that could leave early and skip this.
    status_SetPort(nullptr);
    EXPECT_EQ(status.Said(INSTPAGE_TEXT_NOT_CHANGED), 1);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(instance->Flags().NeedsRegen(), 0) << "nothing is marked";
}

// ---- one value ----

AuxViewClass* AddView(double scale) {
    auto* view = new AuxViewClass();
    view->SetScale(scale);
    view->Flags().shown = 1;
    EXPECT_TRUE(ModelList->Append(view));
    return view;
}

TEST_F(InstancePages, ViewScalesShowBlankWhenTheyDifferAndZeroIsRefused) {
    AuxViewClass* a = AddView(2);
    AuxViewClass* b = AddView(0.5);
    Select({a, b});
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kAuxViewPage});
    EXPECT_EQ(Shown(AUXVIEWPAGE_SCALE), "");
    // Both scales are still 2 and 0.5 here, so this Apply shows that a blank field means "leave
    // alone" and not zero, which would raise the message.
    Apply();
    EXPECT_EQ(a->GetScale(), 2.0) << "left blank, each keeps its own";
    EXPECT_EQ(b->GetScale(), 0.5);
    Type(AUXVIEWPAGE_SCALE, "1");
    Apply();
    EXPECT_EQ(a->GetScale(), 1.0);
    EXPECT_EQ(b->GetScale(), 1.0);
    Type(AUXVIEWPAGE_SCALE, "0");
    Apply();
    // One box for two selected views: the refusal belongs to the Apply, not to each object.
    EXPECT_EQ(BoxesSaid(ONEVALUE_TEXT_ZERO_SCALE, ONEVALUE_TEXT_SCALE_TITLE), 1);
    EXPECT_EQ(a->GetScale(), 1.0);
}

// Words typed into a number field of the view scale, instance translation
// or constraint offset page beep, keep the field as typed and change nothing.
TEST_F(InstancePages, WordsInANumberFieldBeepAndChangeNothing) {
    AuxViewClass* view = AddView(2);
    SolidClass* block = AddBlock(1, 2, 3);
    SolidClass* instance = Instance(block, Translation(1, 2, 3));
    auto* offset = new DCMClass(DCM_KIND_OFFSET);
    offset->Value = 0.5;
    offset->Flags().shown = 1;
    ASSERT_TRUE(ModelList->Append(offset));
    const struct {
        const char* what;
        EntData* object;
        int32_t field;
        // Each object keeps its number in a different place, so a case brings its own reader and
        // the loop can treat all three alike.
        std::function<double()> value;
    } cases[] = {
        {"view scale", view, AUXVIEWPAGE_SCALE, [view] { return view->GetScale(); }},
        {"instance translation", instance, INSTPAGE_TRANS_X,
         [this, instance] { return Stored(instance).GetOriginPoint().x; }},
        {"constraint offset", offset, DCMOFFSETPAGE_VALUE, [offset] { return offset->Value; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select({c.object});
        const double before = c.value();
        const int undo = UndoCount();
        // The counter only grows, so it is reset to let the check below demand exactly one beep
        // per Apply.
        beeps_.beeps = 0;
        Type(c.field, "two");
        Apply();
        EXPECT_EQ(beeps_.beeps, 1);
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(UndoCount(), undo);
    }
}

TEST_F(InstancePages, AssemblyAndConstraintOffsetsShowAndStoreInTheDocumentUnit) {
    prefs_.UnitType = UNIT_MM;
    SolidClass* block = AddBlock(1, 2, 3);
    // Blocks mated by the assembly tools' own maker, 10 mm apart.
    std::vector<SolidClass*> assemblies;
    for (int i = 0; i < 3; ++i) {
        SolidClass* moved = AddBlock(1, 1, 1);
        SolidClass* fixed = AddBlock(2, 2, 2);
        AsmSetup setup;
        setup.kind = ASSEMBLY_MATE;
        setup.first = AsmRef{moved->Body()->faceIds()[0], 0.5, 0.5};
        setup.second = AsmRef{fixed->Body()->faceIds()[1], 0.5, 0.5};
        // Offsets are stored in inches while the page shows millimetres: 10 mm is held as about
        // 0.3937 and the 12 typed later as about 0.4724.
        setup.offset = 10.0 / 25.4;
        SolidClass* made = assemblytool_Create(moved, fixed, setup, "Mate", false);
        ASSERT_NE(made, nullptr);
        // The third assembly is turned into a kind without an offset after it is made. It stays
        // out of the first selection and joins in the later one, where it alone makes the page
        // disappear.
        if (i == 2)
            AssemblyClass::SetKind(*made, ASSEMBLY_KIND_NO_OFFSET);
        assemblies.push_back(made);
    }
    SelectSolids({assemblies[0], assemblies[1]});
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kAssemblyPage});
    // An exact comparison works because the number is parsed from the displayed text, not computed
    // from the stored inches.
    EXPECT_EQ(ShownNumber(ASSEMBLYPAGE_OFFSET), 10.0);
    Type(ASSEMBLYPAGE_OFFSET, "12");
    Apply();
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(AssemblyClass::GetOffset(*assemblies[i]), 12.0 / 25.4, 1e-12);
    SelectSolids(assemblies);
    EXPECT_TRUE(ShownPages().empty()) << "a relation without an offset drops the page";
    SelectSolids({block});
    EXPECT_NE(ShownPages(), std::vector<int32_t>{kAssemblyPage});

    auto* offset = new DCMClass(DCM_KIND_OFFSET);
    offset->Value = 10.0 / 25.4;
    offset->Flags().shown = 1;
    ASSERT_TRUE(ModelList->Append(offset));
    auto* other = new DCMClass(1);
    ASSERT_TRUE(ModelList->Append(other));
    Select({offset});
    EXPECT_EQ(ShownPages(), std::vector<int32_t>{kDcmOffsetPage});
    EXPECT_EQ(ShownNumber(DCMOFFSETPAGE_VALUE), 10.0);
    Type(DCMOFFSETPAGE_VALUE, "12");
    Apply();
    EXPECT_NEAR(offset->Value, 12.0 / 25.4, 1e-12);
    // As with the assemblies, one object of another kind in the selection is enough to drop the
    // page, though the offset alone has just shown it.
    Select({offset, other});
    EXPECT_TRUE(ShownPages().empty());
}

}  // namespace
}  // namespace torvex::test
