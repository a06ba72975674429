// The default dialogs and surface answers of the Information menu (see
// solinfo_services.h): every default dialog shows its figures in a message box.
#include "modeling/tools/info/solinfo_services.h"

#include <cmath>

#include "modeling/acis/queries/measure.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Keeps one default object and one installed pointer for each interface; the accessors choose
// between them on each call, so an installation takes effect at the next call. An installed object
// is not deleted here and must stay alive until it is replaced or reset with null. The defaults
// that have figures format them with four decimals and show them in a message box. Point picking,
// the angle, the curvature settings, the object counts and the validation log have empty bodies
// and show nothing until a dialog is installed.
SolInfoDialogs g_defaultDialogs;
SolInfoDialogs* g_dialogs = nullptr;
SolInfoSurfaces g_defaultSurfaces;
SolInfoSurfaces* g_surfaces = nullptr;

constexpr uint32_t kTitleInformation = 1800;
// The words before a unit name that make it a unit of volume or of area.
constexpr uint32_t kTextCubic = 4066;
constexpr uint32_t kTextSquare = 1624;

std::string Fixed(double value) {
    return txt::Fixed(value, 4);
}

std::string PointText(const Pt3D& p) {
    return Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z);
}

void Show(const std::string& text) {
    app_MessageBox(1, text, app_Text(kTitleInformation));
}

}  // namespace

void SolInfoDialogs::PickDistance() {}

void SolInfoDialogs::ShowDistance(double distance, const Pt3D& deltas) {
    Show("d = " + Fixed(distance) + "\ndx = " + Fixed(deltas.x) + "\ndy = " + Fixed(deltas.y) +
         "\ndz = " + Fixed(deltas.z));
}

// The box cannot edit the point, so solinfo_VerifyPoints finds it unchanged and moves nothing. A
// null point gives the same answer as a cancel.
bool SolInfoDialogs::VerifyPoint(Pt3D* point, const std::string& label) {
    return point != nullptr &&
           app_MessageBox(1, label + "\n\n" + PointText(*point), app_Text(kTitleInformation));
}

void SolInfoDialogs::VerifyAngle() {}

// The box is titled by the caption, which says what the area is and of what
// ("Surface area: Solid_12"); each value stands with its unit.
void SolInfoDialogs::ShowArea(const std::string& title, const std::array<double, 3>& areas,
                              const std::array<std::string, 3>& labels) {
    std::string text;
    for (size_t i = 0; i < areas.size(); ++i)
        text += (i != 0 ? "\n" : "") + Fixed(areas[i]) + " " + labels[i];
    app_MessageBox(1, text, title);
}

// The record is printed as it comes, since its values are already in display units;
// MassProperties3D has to convert its own.
void SolInfoDialogs::PlanarProperties2D(EntData* /*entity*/, const PlanarProperties& record,
                                        const std::string& unitName) {
    Show("Area = " + Fixed(record.area) + " " + app_Text(kTextSquare) + " " + unitName +
         "\nCentroid = " + PointText(Pt3D(record.centroid[0], record.centroid[1], record.centroid[2])) + " " +
         unitName + "\nMoments = " + Fixed(record.moment1) + ", " + Fixed(record.moment2) +
         "\nPerimeter = " + Fixed(record.perimeter) + " " + unitName);
}

void SolInfoDialogs::MassProperties3D(const std::vector<EntData*>& solids,
                                      const std::vector<MassProperties>& records) {
    std::string text;
    // Stops at the end of the shorter list, so three solids with two records give two lines.
    for (size_t i = 0; i < solids.size() && i < records.size(); ++i) {
        const MassProperties& mass = records[i];
        Pt3D centroid;
        // The centroid is converted as a position and the volume separately, because a volume
        // scales with the cube of the length factor: from inches to millimetres that is 25.4 for
        // the centroid and 16387.064 for the volume.
        UNIT_PointToDisplay(&centroid, Pt3D(mass.centroid[0], mass.centroid[1], mass.centroid[2]),
                            UNIT_DOCUMENT);
        const std::string unitName = UNIT_GetName(UNIT_DOCUMENT, 2);
        // The std::string around the label is needed because the conditional yields a plain
        // character pointer, and two of those cannot be added.
        text += (text.empty() ? "" : "\n") + std::string("Volume = ") +
                Fixed(UNIT_VolumeToDisplay(mass.volume, UNIT_DOCUMENT)) + " " + app_Text(kTextCubic) + " " +
                unitName + "  Centroid = " + PointText(centroid) + " " + unitName;
    }
    if (!text.empty())
        Show(text);
}

int16_t SolInfoDialogs::InterferenceReport(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    // A report without lines is still run, with one space as its text, so the caller gets the
    // answer of the box in this case too.
    if (text.empty())
        text = " ";
    return msgbox_Run(text.c_str(), app_Text(3155).c_str(), MSGBOX_OK_CANCEL);
}

void SolInfoDialogs::CurvatureSettings(uint32_t /*flags*/) {}
void SolInfoDialogs::ObjectCounts(uint32_t /*flags*/) {}
void SolInfoDialogs::ValidationLog(uint32_t /*flags*/) {}

bool SolInfoSurfaces::IsPlane(const EntData& surface) {
    return surface.IsSubType() == 10;
}

// The normal is the cross product of the edges from the first point to the second and third, so
// the order of the points decides its side. Points (0,0,0), (2,0,0) and (0,3,0) give (0,0,6),
// hence (0,0,1); with the last two exchanged it is (0,0,-1).
bool SolInfoSurfaces::Plane(const EntData& surface, Pt3D* point, Pt3D* normal) {
    if (surface.AllocatedPts() < 3 || point == nullptr || normal == nullptr)
        return false;
    const Pt3D a = surface.RefPts(0), b = surface.RefPts(1), c = surface.RefPts(2);
    const Pt3D u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
    Pt3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Coincident points or three points on one line give a product of about zero length. They are
    // refused before the division, with both outputs untouched.
    if (length < 1e-14)
        return false;
    *point = a;
    *normal = Pt3D(n.x / length, n.y / length, n.z / length);
    return true;
}

// The default has no facets to offer; callers must test the answer, because the vector is not
// touched.
bool SolInfoSurfaces::FacetTriangles(EntData& /*entity*/, std::vector<Pt3D>* /*triangles*/) {
    return false;
}

SolInfoDialogs& solinfo_Dialogs() {
    return g_dialogs != nullptr ? *g_dialogs : g_defaultDialogs;
}

void solinfo_SetDialogs(SolInfoDialogs* dialogs) {
    g_dialogs = dialogs;
}

SolInfoSurfaces& solinfo_Surfaces() {
    return g_surfaces != nullptr ? *g_surfaces : g_defaultSurfaces;
}

void solinfo_SetSurfaces(SolInfoSurfaces* surfaces) {
    g_surfaces = surfaces;
}
