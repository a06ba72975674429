// The plot file's codes: the opening, pen up and down, and the relative moves
// of each clipped segment.
#include "modeling/files/plot/calcomp.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Each pen code is one byte; only a move carries data, four bytes after its 0x40.
constexpr char kPenUp = 0x00;
constexpr char kPenDown = 0x01;
constexpr char kMove = 0x40;
// The opening: a code of one parameter (0x02, then 110 + n) with n = 1.
constexpr char kOpening[] = {0x02, static_cast<char>(110 + 1), kPenUp};

// The plot being made: its file and the codes so far.
struct OpenPlot {
    std::string path;
    std::string codes;
};
std::optional<OpenPlot> g_plot;

// Clamping comes before the cast because converting a double outside the int16_t range is
// undefined; 40000.0 becomes 32767.
int16_t Hold16(double value) {
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// The difference of two 16-bit positions can exceed 16 bits, so it is clamped first. Negative
// values go out as two's complement: dx = -2, dy = 300 gives 40 FF FE 01 2C.
void PutMove(std::string& codes, int32_t dx, int32_t dy) {
    const auto x = static_cast<uint16_t>(std::clamp(dx, -32768, 32767));
    const auto y = static_cast<uint16_t>(std::clamp(dy, -32768, 32767));
    const char bytes[5] = {kMove, static_cast<char>(x >> 8), static_cast<char>(x & 0xFF),
                           static_cast<char>(y >> 8), static_cast<char>(y & 0xFF)};
    codes.append(bytes, sizeof(bytes));
}

}  // namespace

void CalComp_PlotterPoint(const Pt3D& point, int16_t* x, int16_t* y) {
    const DrawView* view = draw_CurrentView();
    if (view == nullptr) {
        *x = *y = 0;
        return;
    }
    // Plot y grows upwards and raster y downwards, hence the subtraction from maxY. With minX 10,
    // ViewMin.x 0 and scale 2, x = 3.3 gives trunc(7.1) = 7 and so 17.
    const Pt3D lo = view->ViewMin();
    const DrawScreenRect r = view->ScreenRect();
    *x = Hold16(r.minX + std::trunc((point.x - lo.x) * view->XScale() + 0.5));
    *y = Hold16(r.maxY - std::trunc((point.y - lo.y) * view->YScale() + 0.5));
}

void CalComp_OpenPlot(const std::string& path) {
    // The length is passed explicitly because the opening ends in a zero byte, which a C-string
    // constructor would drop.
    g_plot = OpenPlot{path, std::string(kOpening, sizeof(kOpening))};
}

bool CalComp_Capturing() {
    return g_plot.has_value() && globals != nullptr && globals->PlotterOutput != 0;
}

int16_t CalComp_WritePolyline(int32_t count, const Pt3D* points) {
    // A null points pointer is accepted with count 0. Counts 0 and 1 have no segment, so they add
    // just the pen up and still answer 1.
    if (!CalComp_Capturing() || draw_CurrentView() == nullptr || (count > 0 && points == nullptr))
        return 0;
    std::string& codes = g_plot->codes;
    codes.push_back(kPenUp);
    int16_t startX = 0, startY = 0;
    if (count > 0)
        CalComp_PlotterPoint(points[0], &startX, &startY);
    int32_t lastX = 0, lastY = 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        Pt3D p = points[i];
        Pt3D q = points[i + 1];
        bool moved = false;
        if (!draw_ClipSegment(&p, &q, &moved))
            continue;
        // The start is converted again only if the clipper moved it; otherwise it is the previous
        // segment's end, or points[0].
        if (moved)
            CalComp_PlotterPoint(p, &startX, &startY);
        int16_t endX = 0, endY = 0;
        CalComp_PlotterPoint(q, &endX, &endY);
        PutMove(codes, startX - lastX, startY - lastY);
        codes.push_back(kPenDown);
        PutMove(codes, endX - startX, endY - startY);
        lastX = startX = endX;
        lastY = startY = endY;
    }
    return 1;
}

int16_t CalComp_Close(int16_t mode) {
    if (mode != 1 || !g_plot)
        return 0;
    // The plot is taken out before writing, so a failed write also ends it and its codes are gone.
    const OpenPlot plot = std::move(*g_plot);
    g_plot.reset();
    if (!FILE_WriteReplacing(plot.path, plot.codes)) {
        LOGGER_Error(("The plot file cannot be written: " + plot.path).c_str(), "calcomp.cpp", __LINE__);
        return 0;
    }
    return 1;
}

int16_t CalComp_BeginPlot(int16_t mode) {
    if (mode != 1)
        return 0;
    CalComp_OpenPlot(CALCOMP_FILE_NAME);
    if (globals != nullptr) {
        globals->PlotterOutput = 1;
        globals->PlotterOutput = 0;
    }
    return CalComp_Close(1);
}
