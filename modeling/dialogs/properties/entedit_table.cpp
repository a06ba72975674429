// The page table (see entedit_table.h).
#include "modeling/dialogs/properties/entedit_table.h"

#include <array>
#include <cstdio>

#include "modeling/base/txt.h"
#include "modeling/dialogs/properties/entedit_page.h"

namespace {

// Every page class in creation order; kind pages share the title 3989, the
// general pages close the table.
constexpr std::array<EntEditPageRow, ENTEDIT_PAGE_ROWS> kRows{{
    // clang-format off
    {1, "kelPointEditPage", 11, 3989, false},
    {2, "kelLineEditPage", 12, 3989, false},
    {3, "kelCircleEditPage", 13, 3989, false},
    {4, "kelArcEditPage", 14, 3989, false},
    {5, "kelEllipseEditPage", 15, 3989, false},
    {6, "kelSplineEditPage", 16, 3989, false},
    {7, "kelBezSplineEditPage", 79, 3989, false},
    {8, "kelVectorSplEditPage", 56, 3989, false},
    {9, "kelConicEditPage", 48, 3989, false},
    {10, "kelPolygonEditPage", 17, 3989, false},
    {11, "kelHelixEditPage", 59, 3989, false},
    {12, "kelMeshArbEditPage", 18, 3989, false},
    {13, "kelMeshCCrvEditPage", 19, 3989, false},
    {14, "kelSurfPlnEditPage", 20, 3989, false},
    {15, "kelSurfRevEditPage", 21, 3989, false},
    {16, "kelSurfSweepEditPage", 22, 3989, false},
    {17, "kelSurfPipeEditPage", 23, 3989, false},
    {18, "kelSurfDraftEditPage", 53, 3989, false},
    {19, "kelSurfPolyCEditPage", 54, 3989, false},
    {20, "kelSurfTangentEditPage", 62, 3989, false},
    {21, "kelSurfBlendEditPage", 66, 3989, false},
    {22, "kelSurfOffsetEditPage", 78, 3989, false},
    {23, "kelSurfFaceEditPage", 83, 3989, false},
    {24, "kelSurfSkinEditPage", 84, 3989, false},
    {25, "kelSurfDeformEditPage", 87, 3989, false},
    {26, "kelSurfMatchEditPage", 88, 3989, false},
    {27, "kelSurfTanCoverEditPage", 89, 3989, false},
    {28, "kelSurfCapPage", 90, 3989, false},
    {29, "kelSolSphereEditPage", 25, 3989, false},
    {30, "kelSolBlockEditPage", 27, 3989, false},
    {31, "kelSolSlabEditPage", 26, 3989, false},
    {32, "kelSolCylinderEditPage", 28, 3989, false},
    {33, "kelSolConeEditPage", 29, 3989, false},
    {34, "kelSolTorusEditPage", 30, 3989, false},
    {35, "kelSolPyramidEditPage", 31, 3989, false},
    {36, "kelSolPrismEditPage", 32, 3989, false},
    {37, "kelSolShellEditPage", 33, 3989, false},
    {38, "kelSolBlendMultiEdgeEditPage", 34, 3989, false},
    {39, "kelSolBlend2ValueEditPage", 57, 3989, false},
    {40, "kelSolBlend1ValueEditPage", 58, 3989, false},
    {41, "kelSolLinearArrayEditPage", 97, 3989, false},
    {42, "kelSolDuplicateEditPage", 97, 3989, false},
    {43, "kelSolHoleEditPage", 36, 3989, false},
    {44, "kelSolBossEditPage", 37, 3989, false},
    {45, "kelSolDraftEditPage", 38, 3989, false},
    {46, "kelSolPartingEditPage", 39, 3989, false},
    {47, "kelSolCutoutEditPage", 40, 3989, false},
    {48, "kelSolAddonEditPage", 41, 3989, false},
    {49, "kelSolFaceMoveEditPage", 67, 3989, false},
    {50, "kelSolThickenEditPage", 68, 3989, false},
    {51, "kelSolDeformEditPage", 70, 3989, false},
    {52, "kelSolLoftEditPage", 80, 3989, false},
    {53, "kelSolEllipsoidEditPage", 81, 3989, false},
    {54, "kelSolOffsetFacePage", 82, 3989, false},
    {55, "kelSolLatheEditPage", 42, 3989, false},
    {56, "kelSolExtrudeEditPage", 43, 3989, false},
    {57, "kelSolSweepEditPage", 44, 3989, false},
    {58, "kelSolPipeEditPage", 45, 3989, false},
    {59, "kelSolBendEditPage", 83, 3989, false},
    {60, "kelSolStitchEditPage", 84, 3989, false},
    {61, "kelSolSketchEditPage", 91, 3989, false},
    {62, "kelSolRibEditPage", 92, 3989, false},
    {63, "kelSolTwistEditPage", 98, 3989, false},
    {64, "kelSolStretchEditPage", 99, 3989, false},
    {65, "kelSolSkinEditPage", 100, 3989, false},
    {66, "kelTextEditPage", 46, 3989, false},
    {67, "kelDimEditPage", 47, 3989, false},
    {68, "kelDimBalloonEditPage", 72, 3989, false},
    {69, "kelDimCenterEditPage", 73, 3989, false},
    {70, "kelDimSectionEditPage", 76, 3989, false},
    {71, "kelDimGDTEditPage", 86, 3989, false},
    {72, "kelLightEditPage", 55, 3989, false},
    {73, "kelImageEditPage", 64, 3989, false},
    {74, "kelSymbolEditPage", 65, 3989, false},
    {75, "kelAssemblyEditPage", 74, 3989, false},
    {76, "kelHatchEditPage", 75, 3989, false},
    {77, "kelInstScaleEditPage", 50, 3989, false},
    {78, "kelInstTransEditPage", 49, 3989, false},
    {79, "kelInstMirrorEditPage", 51, 3989, false},
    {80, "kelInstRotateEditPage", 52, 3989, false},
    {81, "kelAuxViewEditPage", 77, 3989, false},
    {82, "kelDcmOffsetEditPage", 93, 3989, false},
    {83, "kelDecalEditPage", 71, 3989, false},
    {84, "kelDisplayEditPage", 24, 3499, true},
    {85, "kelEntDataEditPage", 10, 3990, true},
    {86, "kelMaterialEditPage", 69, 2763, true},
    {87, "kelMaterialFaceEditPage", 101, 5832, true},
    // clang-format on
}};

// A row ties one page id to its name. The name points at a string literal, so a row owns nothing
// and the pointers handed out from it stay valid for the whole run.
struct KindName {
    // This is the lookup key. It is a page id and not a row order: rows 41 and 42 of kRows both
    // carry 97, so both get the same name from here.
    int32_t pageId;
    const char* name;
};

// The page-kind names; the ids 83 to 93 and 98 to 101 have none.
constexpr KindName kKindNames[] = {
    {10, "ENTDATA"},
    {11, "POINT"},
    {12, "LINE"},
    {13, "CIRCLE"},
    {14, "ARC"},
    {15, "ELLIPSE"},
    {16, "SPLINE"},
    {17, "POLYGON"},
    {18, "MeshARB"},
    {19, "MeshCCRV"},
    {20, "SurfacePLN"},
    {21, "SurfaceREV"},
    {22, "SurfaceSWP"},
    {23, "SurfacePIPE"},
    {24, "DISPLAY"},
    {25, "SolidSPHERE"},
    {26, "SolidSLAB"},
    {27, "SolidBLOCK"},
    {28, "SolidCYLINDER"},
    {29, "SolidCONE"},
    {30, "SolidTORUS"},
    {31, "SolidPYRAMID"},
    {32, "SolidPRISM"},
    {33, "SolidSHELL"},
    {34, "SolidFILLET"},
    {36, "SolidHOLE"},
    {37, "SolidBOSS"},
    {38, "SolidDRAFT"},
    {39, "SolidPARTING"},
    {40, "SolidCUTOUT"},
    {41, "SolidADDON"},
    {42, "SolidLATHE"},
    {43, "SolidEXTRUDE"},
    {44, "SolidSWEEP"},
    {45, "SolidPIPE"},
    {46, "TEXT"},
    {47, "DIMENSION"},
    {48, "CONIC"},
    {49, "InstanceTRANS"},
    {50, "InstanceSCALE"},
    {51, "InstanceMIRROR"},
    {52, "InstanceROTATE"},
    {53, "SurfaceDRAFT"},
    {54, "SurfacePOLYC"},
    {55, "LIGHT"},
    {56, "VECTORSPL"},
    {57, "SolidLINEARFILLET"},
    {58, "SolidRONLYFILLET"},
    {59, "HELIX"},
    {62, "SurfaceTANGENT"},
    {64, "IMAGE"},
    {65, "SYMBOL"},
    {66, "SurfaceBLEND"},
    {67, "SolidFACEMOVE"},
    {68, "SolidTHICKEN"},
    {69, "MATERIAL"},
    {70, "SolidDEFORM"},
    {71, "DECAL"},
    {72, "DimensionBALLOON"},
    {73, "DimensionCENTER"},
    {74, "ASSEMBLY"},
    {75, "HATCH"},
    {76, "DimensionSECTION"},
    {77, "AUXVIEW"},
    {78, "SurfaceOFFSET"},
    {79, "BEZSPLINE"},
    {80, "SolidLOFT"},
    {81, "SolidELLIPSOID"},
    {82, "SolidOFFSETFACE"},
    {97, "SolidSphericalDuplicate"},
};

// The factory slots run parallel to kRows: slot order - 1 belongs to row order. The array sits
// inside a function so that it is built on the first call. Code that registers a page while
// globals are still being initialised therefore finds it ready, whatever the order of
// initialisation.
std::array<EntEditPageFactory, ENTEDIT_PAGE_ROWS>& Factories() {
    // The empty braces set the slots to null, which is how a row without a registered class is
    // recognised.
    static std::array<EntEditPageFactory, ENTEDIT_PAGE_ROWS> factories{};
    return factories;
}

}  // namespace

// Orders count from 1 and the array from 0. Order 1 gives kRows[0], the point page, and order 87
// gives kRows[86], the material face page. Orders 0 and 88 give null. The answer points into
// constant data, so the caller may keep it and must not free it.
const EntEditPageRow* EntEdit_PageRow(int order) {
    if (order < 1 || order > ENTEDIT_PAGE_ROWS)
        return nullptr;
    return &kRows[static_cast<std::size_t>(order - 1)];
}

// Searches the names from the top and answers the first match: 79 gives "BEZSPLINE", while 83 has
// no entry and gives null. Callers have to handle null, as EntEdit_PageControlKey does.
const char* EntEdit_PageKindName(int32_t pageId) {
    for (const KindName& k : kKindNames)
        if (k.pageId == pageId)
            return k.name;
    return nullptr;
}

// Stores the factory in the row's slot and replaces the one that was there. An order outside 1 to
// 87 changes nothing and answers false. Passing null is a valid call that empties the slot and
// still answers true.
bool entedit_RegisterPage(int order, EntEditPageFactory factory) {
    if (order < 1 || order > ENTEDIT_PAGE_ROWS)
        return false;
    // The range check above has to come first, because operator[] does not check its index and
    // order 0 would wrap to a huge one.
    Factories()[static_cast<std::size_t>(order - 1)] = factory;
    return true;
}

// Null has two meanings here: the order lies outside the table, or nothing is registered for it. A
// caller that must tell them apart can ask EntEdit_PageRow, which is null only in the first case.
EntEditPageFactory entedit_PageFactory(int order) {
    if (order < 1 || order > ENTEDIT_PAGE_ROWS)
        return nullptr;
    return Factories()[static_cast<std::size_t>(order - 1)];
}

// Page id 46 with n = 3 gives "TEXT c3". Page id 83 has no kind name, so a page titled "Bend" with
// n = 2 would give "Bend83 c2", with no space between title and id. The key is built locally
// first, then copied to the buffer and returned.
std::string EntEdit_PageControlKey(const kelEntEditCtlPage& page, uint32_t n, char* buffer,
                                   std::size_t size) {
    // snprintf stops at the array's size and terminates the text, so a very long title shortens
    // the key to 127 characters and does not overrun it.
    char key[128] = {};
    // Widened to match %lu, since the type behind uint32_t differs between platforms.
    const unsigned long position = n;
    // In the branch without a name the id passes through uint32_t before it is widened. A negative
    // id thus prints as its 32-bit value, -1 as 4294967295, also where long has 64 bits.
    if (const char* name = EntEdit_PageKindName(page.GetPageId()))
        std::snprintf(key, sizeof key, "%s c%lu", name, position);
    else
        std::snprintf(key, sizeof key, "%s%lu c%lu", page.GetTitle(),
                      static_cast<unsigned long>(static_cast<uint32_t>(page.GetPageId())), position);
    // A size of 0 leaves no room even for the terminator, so the buffer is then left untouched.
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
        STR_CopyN(buffer, key, size);
    }
    // The returned string is made from the local key and not from the buffer, so a small buffer
    // shortens only the caller's copy.
    return key;
}
