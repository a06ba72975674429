// The Feature Tree's pictures (see FeatureTreeIcons.h).
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/render/kelrenderprops.h"

namespace {

// Turns an entity into the number of the picture its tree row shows. FeatureTree_IconFor branches
// on the category, and a category whose picture varies goes on to a table keyed by subtype, or by
// a value such as the constraint kind or an instance's transform kind. The tables are written as
// pairs of key and picture, and each is expanded into an IconIndex at compile time, so a lookup is
// one array read. FeatureTree_IconIds walks the pairs and the fixed pictures to list what the
// lookup can answer, so the two have to be kept in step.
struct IconRow {
    int32_t key;
    uint32_t icon;
};

// A table's rows by key: a row's key indexes its picture directly, so a
// rebuild reads one entry per row instead of searching the table. Every key
// of the tables is below kKeys; a repeated key keeps its first row.
constexpr int32_t kKeys = 256;
// Every slot starts as the default picture and the table's rows are written over it, so a missing
// key needs no mark of its own. With kPoint, slot 53 holds 330 and slot 54 stays 6129.
struct IconIndex {
    uint32_t icon[kKeys] = {};
    template <std::size_t N>
    constexpr explicit IconIndex(const IconRow (&table)[N]) {
        for (int32_t k = 0; k < kKeys; ++k)
            icon[k] = FEATURETREE_ICON_DEFAULT;
        // The slot's content cannot tell whether a key was met, since a row might name the default
        // picture itself. The keys met are therefore marked apart, which is what lets the first of
        // two equal keys win.
        bool seen[kKeys] = {};
        for (const IconRow& row : table) {
            // Tested before the key is used as a subscript. The indexes are constexpr, so a row
            // with key 256 fails the build instead of writing past the array.
            if (row.key < 0 || row.key >= kKeys)
                throw "an icon key outside the index";  // stops the constant evaluation
            if (!seen[row.key])
                icon[row.key] = row.icon;
            seen[row.key] = true;
        }
    }
};

// The key comes from an entity and need not be in range, so it is tested first: -1 and 256 both
// give the default picture.
uint32_t Find(const IconIndex& index, int32_t key) {
    return key >= 0 && key < kKeys ? index.icon[key] : FEATURETREE_ICON_DEFAULT;
}

// Each table serves one category or curve type, so a key has a meaning only within its table: 5 is
// 9003 for a polygon and 1233 for a light.
constexpr IconRow kText[] = {{1, 300}, {2, 302}, {3, 301}, {4, 323}};
constexpr IconRow kPolygon[] = {{5, 9003},  {6, 9004},  {7, 9001},  {8, 9002}, {9, 9000},
                                {10, 9000}, {11, 9000}, {12, 9000}, {13, 910}};
constexpr IconRow kPoint[] = {{0, 147}, {20, 147}, {21, 148}, {53, 330}};
constexpr IconRow kLight[] = {{0, 1232}, {1, 1230}, {2, 1231}, {5, 1233}, {6, 1236}};
// Subtype 1 has no row because MeshIcon chooses its picture by the number of points.
constexpr IconRow kMesh[] = {{4, 804}, {5, 803}, {2, 234}, {3, 234}, {6, 234}};

// The six curve tables, from here to kBSpline, name only some subtypes; CurveIcon gives the others
// the fallback of their curve type.
constexpr IconRow kLine[] = {{7, 127}};
constexpr IconRow kCircle[] = {{3, 7002}, {4, 7005}, {8, 7005}, {5, 7004}, {9, 7004}, {7, 7001}, {10, 7006}};
constexpr IconRow kConic[] = {{1, 603}, {2, 604}};
constexpr IconRow kEllipse[] = {{1, 8001}, {2, 8002}, {4, 8003}, {6, 8000}};
constexpr IconRow kKernelCurve[] = {{1, 706}, {2, 706}, {20, 706}, {10, 707}};
constexpr IconRow kBSpline[] = {{3, 706}, {4, 221}};

// 220 has no row because SolidIcon sends it to kInstance before this table is read; a row added
// here for it would not be shown.
constexpr IconRow kSolid[] = {
    {1, 1058},   {3, 1060},    {4, 1059},    {241, 1059},  {16, 6128},  {250, 6128}, {46, 1701},  {50, 285},
    {51, 331},   {52, 329},    {53, 297},    {54, 322},    {100, 5000}, {101, 5001}, {102, 5002}, {110, 1051},
    {120, 5020}, {121, 5021},  {122, 5022},  {130, 5033},  {131, 5034}, {132, 5035}, {135, 5030}, {136, 5031},
    {137, 5032}, {140, 11020}, {141, 11021}, {142, 11022}, {150, 5026}, {151, 5027}, {152, 5028}, {160, 5023},
    {161, 5024}, {162, 5025},  {163, 5010},  {164, 5011},  {165, 5012}, {175, 1084}, {176, 1084}, {211, 1084},
    {200, 1080}, {201, 1079},  {202, 1082},  {204, 1089},  {206, 284},  {210, 1083}, {221, 1083}, {222, 1083},
    {235, 1083}, {236, 1083},  {212, 1071},  {213, 1070},  {214, 264},  {215, 1086}, {217, 1093}, {218, 1087},
    {219, 1088}, {223, 1094},  {224, 1061},  {225, 5501},  {226, 3000}, {227, 283},  {228, 292},  {230, 1091},
    {246, 1091}, {231, 5500},  {232, 1092},  {233, 5504},  {234, 5502}, {237, 309},  {239, 5503}, {242, 164},
    {243, 5505}, {244, 750},   {245, 316},   {247, 992},   {248, 993},  {251, 991},  {252, 990},  {253, 1453},
    {254, 1553}};
// A linked instance (220) by the kind of its copy transform.
constexpr IconRow kInstance[] = {{1, 1451}, {2, 1501}, {4, 222}, {8, 1503}};
// Used for a transform kind that kInstance lacks: kind 3 gives 6134, while kind 4 gives 222.
constexpr uint32_t kInstanceOther = 6134;

constexpr IconRow kSurface[] = {{11, 320},  {12, 902},  {24, 902},  {13, 903},  {14, 905},  {64, 905},
                                {20, 906},  {32, 906},  {21, 153},  {31, 153},  {22, 6144}, {57, 6144},
                                {23, 186},  {25, 187},  {27, 138},  {28, 188},  {29, 898},  {66, 898},
                                {30, 161},  {33, 5036}, {34, 5037}, {35, 5038}, {36, 136},  {50, 1701},
                                {60, 1701}, {51, 1702}, {52, 1700}, {53, 1703}, {55, 1706}, {63, 5400},
                                {223, 899}, {225, 131}, {251, 904}};

// The keys are character codes, so 'M' is 77 and 'j' is 106, inside the limit of kKeys. A letter
// without a row, such as 'Q', gives the default picture.
constexpr IconRow kDimension[] = {
    {'M', 1200}, {'N', 1201}, {'O', 1202}, {'P', 1204}, {'R', 1205}, {'S', 1206}, {'T', 550},   {'U', 551},
    {'V', 552},  {'W', 553},  {'X', 554},  {'Y', 555},  {'Z', 556},  {'[', 557},  {'\\', 1209}, {']', 1208},
    {'^', 1210}, {'_', 1211}, {'`', 1127}, {'b', 1127}, {'a', 1132}, {'c', 135},  {'d', 135},   {'e', 135},
    {'f', 171},  {'j', 171},  {'g', 220},  {'h', 225},  {'i', 295}};

// Keyed by the constraint's Kind(), not by the entity's subtype.
constexpr IconRow kConstraint[] = {{11, 314}, {18, 270},  {19, 276}, {20, 273}, {21, 271}, {22, 272},
                                   {34, 272}, {23, 1800}, {24, 224}, {25, 224}, {26, 224}, {27, 275},
                                   {28, 269}, {29, 305},  {30, 277}, {31, 315}, {33, 315}, {32, 313}};

// The tables by key, made when the program is compiled.
constexpr IconIndex kTextIndex{kText}, kPolygonIndex{kPolygon}, kPointIndex{kPoint}, kLightIndex{kLight},
    kMeshIndex{kMesh}, kLineIndex{kLine}, kCircleIndex{kCircle}, kConicIndex{kConic}, kEllipseIndex{kEllipse},
    kKernelCurveIndex{kKernelCurve}, kBSplineIndex{kBSpline}, kSolidIndex{kSolid}, kInstanceIndex{kInstance},
    kSurfaceIndex{kSurface}, kDimensionIndex{kDimension}, kConstraintIndex{kConstraint};

// The pictures chosen when a table does not name the subtype.
constexpr uint32_t kLineOther = 400, kCircleOther = 7000, kConicOther = 605, kEllipseOther = 600,
                   kCurveOther = 705, kSurface2 = 900, kSymbol = 263, kGroup = 298, kPicture = 9006,
                   kDrawingView = 254, kDecal = 6142, kHatch = 259, kAttribute = 328, kMeshFacet3 = 800,
                   kMeshFacet4 = 801;
// The render-properties pictures: own material, assigned material, each
// plain and while edited.
constexpr uint32_t kOwnMaterial = 6138, kOwnMaterialEdited = 6147, kAssignedMaterial = 6149,
                   kAssignedMaterialEdited = 6150;

// Takes the default picture as the sign that the table has no row for the key. This works as long
// as no table passed here names 6129 itself, since such a row would be replaced by the fallback.
uint32_t FindOr(const IconIndex& index, int32_t key, uint32_t fallback) {
    const uint32_t icon = Find(index, key);
    return icon != FEATURETREE_ICON_DEFAULT ? icon : fallback;
}

uint32_t CurveIcon(const EntData& e) {
    const int32_t sub = e.IsSubType();
    switch (e.Type()) {
        case ENT_LINE:
            return FindOr(kLineIndex, sub, kLineOther);
        case ENT_CIRCLE:
            return FindOr(kCircleIndex, sub, kCircleOther);
        case ENT_CONIC:
            return FindOr(kConicIndex, sub, kConicOther);
        case ENT_ELLIPSE:
            return FindOr(kEllipseIndex, sub, kEllipseOther);
        case ENT_ACURVE:
            return FindOr(kKernelCurveIndex, sub, kCurveOther);
        case ENT_BSPL:
            return FindOr(kBSplineIndex, sub, kCurveOther);
        default:
            return FEATURETREE_ICON_DEFAULT;
    }
}

uint32_t MeshIcon(const EntData& e) {
    // Exactly 4 points give 801; any other count gives 800.
    if (e.IsSubType() == 1)
        return e.NumDefPts() == 4 ? kMeshFacet4 : kMeshFacet3;
    return Find(kMeshIndex, e.IsSubType());
}

// A render-properties record: the own-material pair or the assigned pair, the
// first of each while the record is edited.
uint32_t RenderPropsIcon(const EntData& e) {
    // A failed cast leaves both marks false, so such an entity gets 6149. A record with its own
    // material gives 6138, or 6147 once edited; one without gives 6149 or 6150.
    const auto* props = dynamic_cast<const kelRenderProps*>(&e);
    const bool own = props != nullptr && props->GetMaterial() != nullptr;
    const bool edited = props != nullptr && props->Edited() != 0;
    if (own)
        return edited ? kOwnMaterialEdited : kOwnMaterial;
    return edited ? kAssignedMaterialEdited : kAssignedMaterial;
}

uint32_t SolidIcon(EntData& e) {
    if (e.IsSubType() != 220)
        return Find(kSolidIndex, e.IsSubType());
    return FindOr(kInstanceIndex, Instance_GetTransformKind(&e), kInstanceOther);
}

}  // namespace

// Has an answer for null and for a category without a case, 6129 in both, so a caller needs no
// check of its own.
uint32_t FeatureTree_IconFor(EntData* entity) {
    if (entity == nullptr)
        return FEATURETREE_ICON_DEFAULT;
    EntData& e = *entity;
    switch (e.Category()) {
        case 1:
            return CurveIcon(e);
        case ENT_SURF:
            return kSurface2;
        case ENT_MESH:
            return MeshIcon(e);
        case ENT_SOLID:
            return SolidIcon(e);
        case ENT_TEXT:
            return Find(kTextIndex, e.IsSubType());
        case ENT_POLY:
            return Find(kPolygonIndex, e.IsSubType());
        case ENT_POINT:
            return Find(kPointIndex, e.IsSubType());
        case ENT_MATERIAL:
        case ENT_RENDER_PROPS:
            return RenderPropsIcon(e);
        case ENT_ASURF:
            return Find(kSurfaceIndex, e.IsSubType());
        case ENT_SYMBOL:
            return kSymbol;
        case ENT_GROUP:
            return kGroup;
        case ENT_LIGHT:
            return Find(kLightIndex, e.IsSubType());
        case ENT_PICT:
            return kPicture;
        case ENT_AUXVIEW:
            return kDrawingView;
        case ENT_DIMENSION:
            return Find(kDimensionIndex, e.IsSubType());
        case ENT_RENDER_DECAL:
            return kDecal;
        case ENT_HATCH:
            return kHatch;
        case ENT_DCM: {
            // The kind is read through DCMClass, so the entity is cast first; one that is not a
            // DCMClass gets the default picture.
            const auto* constraint = dynamic_cast<const DCMClass*>(&e);
            return constraint != nullptr ? Find(kConstraintIndex, constraint->Kind())
                                         : FEATURETREE_ICON_DEFAULT;
        }
        case ENT_ATTRIBUTE:
            return kAttribute;
        default:
            return FEATURETREE_ICON_DEFAULT;
    }
}

std::vector<uint32_t> FeatureTree_IconIds() {
    // The pictures that stand outside the tables are listed by hand: the default, the fallbacks
    // and the fixed ones. One added to a chooser above must be added here too, or the answer will
    // lack it.
    std::vector<uint32_t> ids{FEATURETREE_ICON_DEFAULT,
                              kInstanceOther,
                              kLineOther,
                              kCircleOther,
                              kConicOther,
                              kEllipseOther,
                              kCurveOther,
                              kSurface2,
                              kSymbol,
                              kGroup,
                              kPicture,
                              kDrawingView,
                              kDecal,
                              kHatch,
                              kAttribute,
                              kMeshFacet3,
                              kMeshFacet4,
                              kOwnMaterial,
                              kOwnMaterialEdited,
                              kAssignedMaterial,
                              kAssignedMaterialEdited};
    // Generic because the tables are arrays of different lengths; taking them by reference keeps
    // the array type, which the range loop needs.
    const auto add = [&ids](const auto& table) {
        for (const IconRow& row : table)
            ids.push_back(row.icon);
    };
    add(kText);
    add(kPolygon);
    add(kPoint);
    add(kLight);
    add(kMesh);
    add(kLine);
    add(kCircle);
    add(kConic);
    add(kEllipse);
    add(kKernelCurve);
    add(kBSpline);
    add(kSolid);
    add(kInstance);
    add(kSurface);
    add(kDimension);
    add(kConstraint);
    // Pictures repeat within and across tables, such as 1701 for both solids and surfaces.
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
