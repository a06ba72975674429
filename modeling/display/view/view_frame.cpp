// Camera frames, the standard direction tables and the standard cameras of views.
#include "modeling/display/view/view_frame.h"

#include <cmath>

#include "modeling/base/msglog.h"
#include "modeling/display/view/view.h"

namespace {

double Norm(const Pt3D& a) {
    return std::sqrt(a * a);
}

// The oblique direction of index 14 (not exactly unit length), times 500.
const Pt3D kOblique(500 * 0.764351, 500 * -0.5124, 500 * 0.391424);
const Pt3D kZUp(0, 0, 1);
const Pt3D kYUp(0, 1, 0);

// Offsets run from the origin to the eye, and their length becomes the eye distance: 500 for the
// side views, about 866 for the corners. Entries 4 and 5 look along world Z, where a Z up vector
// would be parallel to the direction, so they carry Y.
const std::array<StandardDirection, VIEW_FRAME_TABLE_SIZE> kStandard = {{
    {Pt3D(0, -500, 0), kZUp},
    {Pt3D(0, 500, 0), kZUp},
    {Pt3D(-500, 0, 0), kZUp},
    {Pt3D(500, 0, 0), kZUp},
    {Pt3D(0, 0, 500), kYUp},
    {Pt3D(0, 0, -500), kYUp},
    {Pt3D(500, -500, 500), kZUp},
    {Pt3D(500, 500, 500), kZUp},
    {Pt3D(-500, 500, 500), kZUp},
    {Pt3D(-500, -500, 500), kZUp},
    {Pt3D(500, -500, -500), kZUp},
    {Pt3D(500, 500, -500), kZUp},
    {Pt3D(-500, -500, -500), kZUp},
    {Pt3D(-500, 500, -500), kZUp},
    {kOblique, kZUp},
}};

// The standard offsets with x and y exchanged for the side views and x
// negated for the corners.
const std::array<StandardDirection, VIEW_FRAME_TABLE_SIZE> kAerospace = {{
    {Pt3D(-500, 0, 0), kZUp},
    {Pt3D(500, 0, 0), kZUp},
    {Pt3D(0, -500, 0), kZUp},
    {Pt3D(0, 500, 0), kZUp},
    {Pt3D(0, 0, 500), kYUp},
    {Pt3D(0, 0, -500), kYUp},
    {Pt3D(-500, -500, 500), kZUp},
    {Pt3D(-500, 500, 500), kZUp},
    {Pt3D(500, 500, 500), kZUp},
    {Pt3D(500, -500, 500), kZUp},
    {Pt3D(-500, -500, -500), kZUp},
    {Pt3D(-500, 500, -500), kZUp},
    {Pt3D(500, -500, -500), kZUp},
    {Pt3D(500, 500, -500), kZUp},
    {kOblique, kZUp},
}};

// The target is the negated offset, so a frame standing at the origin, as a new one does, looks
// the way the eye sees the origin and gets the offset's length as its distance.
bool LookAtEntry(ViewFrame& frame, int index, bool aerospace) {
    if (index < 0 || index >= VIEW_FRAME_TABLE_SIZE)
        return false;
    const StandardDirection& entry = view_StandardEntry(index, aerospace);
    frame.LookAt(-entry.offset, entry.up);
    return true;
}

}  // namespace

// An index out of range reads entry 0, so the reference is valid for any argument.
const StandardDirection& view_StandardEntry(int index, bool aerospace) {
    const auto& table = aerospace ? kAerospace : kStandard;
    return table[static_cast<std::size_t>(index < 0 || index >= VIEW_FRAME_TABLE_SIZE ? 0 : index)];
}

// Codes 30 to 37 reach the eight corner entries 6 to 13; code 7 shares entry 6 with 31, and 8
// shares entry 14 with 39. Code 2 gives entry 0, the eye at (0, -500, 0).
int view_StandardCodeIndex(int code) {
    switch (code) {
        case 1:
            return 3;
        case 2:
            return 0;
        case 3:
            return 4;
        case 4:
            return 2;
        case 5:
            return 1;
        case 6:
            return 5;
        case 7:
            return 6;
        case 8:
            return 14;
        case 30:
            return 7;
        case 31:
            return 6;
        case 32:
            return 11;
        case 33:
            return 10;
        case 34:
            return 8;
        case 35:
            return 9;
        case 36:
            return 13;
        case 37:
            return 12;
        case 39:
            return 14;
        default:
            return -1;
    }
}

void ViewFrame::SetColumn(int c, const Pt3D& v) {
    axes[0][c] = v.x;
    axes[1][c] = v.y;
    axes[2][c] = v.z;
}

// Coinciding points leave three zero axes and a distance of 0; a zero up vector leaves X and Y
// zero, since it passes the parallel test.
void ViewFrame::LookAt(const Pt3D& target, const Pt3D& up) {
    Pt3D u = up;
    const double ul = Norm(u);
    u = ul != 0.0 ? u * (1.0 / ul) : Pt3D();
    const Pt3D v = target - position;
    const double b = Norm(v);
    const Pt3D d = b != 0.0 ? v * (1.0 / b) : Pt3D();
    distance = static_cast<float>(b);
    // An up vector along the viewing direction, either way round, leaves no
    // frame: it is replaced by an axis across the direction.
    if (std::fabs(d * u) > 0.99) {
        u = Pt3D(1, 0, 0);
        if (std::fabs(d.x) > 0.99)
            u = Pt3D(0, 1, 0);
    }
    // Removes the part of u along d. For entry 6, d is (-1, 1, -1) / 1.732 and up (0, 0, 1)
    // becomes (-1/3, 1/3, 2/3) before it is scaled to unit length.
    u = u - d * (d * u);
    const double l = Norm(u);
    if (l != 0.0)
        u = u * (1.0 / l);
    // Y is taken from Z and X rather than from u, which makes the three axes a right-handed set.
    const Pt3D x = d ^ u;
    const Pt3D z = -d;
    const Pt3D y = z ^ x;
    SetColumn(0, x);
    SetColumn(1, y);
    SetColumn(2, z);
}

Matrix3D ViewFrame::ToMatrix() const {
    const double r0[4] = {axes[0][0], axes[0][1], axes[0][2], 0.0};
    const double r1[4] = {axes[1][0], axes[1][1], axes[1][2], 0.0};
    const double r2[4] = {axes[2][0], axes[2][1], axes[2][2], 0.0};
    const double r3[4] = {position.x, position.y, position.z, 1.0};
    return Matrix3D(r0, r1, r2, r3);
}

bool ViewFrame::SetStandard(int index) {
    return LookAtEntry(*this, index, false);
}

bool ViewFrame::SetStandardAerospace(int index) {
    return LookAtEntry(*this, index, true);
}

// The code is resolved before anything is written, so an unknown one leaves the view's camera as
// it was. The window and the scale are not touched here.
bool ViewClass::SetStandardView(int code, int16_t aerospace) {
    const int index = view_StandardCodeIndex(code);
    if (index < 0) {
        LOGGER_Error("Not implemented!", "modeling/display/view", __LINE__);
        return false;
    }
    ViewFrame frame;
    if (aerospace != 0)
        frame.SetStandardAerospace(index);
    else
        frame.SetStandard(index);
    ViewData& v = Data();
    const Pt3D z = frame.ZAxis();
    v.reference = Pt3D(0, 0, 0);
    // Code 7 takes entry 6: Z is (1, -1, 1) / 1.732 and the distance about 866, which puts the eye
    // back at (500, -500, 500).
    v.eye = v.reference + z * static_cast<double>(frame.distance);
    v.up = frame.YAxis();
    v.normal = -z;
    v.matrix = frame.ToMatrix();
    // Screen picks go back to world space through the inverse, so it has to follow each change of
    // the matrix.
    Matrix3D_Inverse(v.matrix, &v.inverse);
    return true;
}
