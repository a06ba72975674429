// Spline point files (see splinefile.h).
#include "modeling/cad_entities/curves/splinefile.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/math/matrix3d.h"

namespace {

// The longest point or keyword line and the longest law line that count.
constexpr std::size_t kLineLimit = 127;
constexpr std::size_t kLawLineLimit = 254;

// Status texts.
constexpr int kTextReading = 356;
constexpr int kTextCannotOpen = 357;
constexpr int kTextNoPoints = 358;
constexpr int kTextDone = 360;
constexpr int kTextMade = 4978;
constexpr int kTextPoints = 4979;

void Status(const std::string& text) {
    if (DOC_Services().status)
        DOC_Services().status(text);
}

void StatusText(int id) {
    Status(curve_Services().GetText(id));
}

// One physical line (CR, LF or CR LF ends it); false at the end of the file.
// *tooLong is set when it held more than `limit` characters.
bool ReadLine(FILE* file, std::size_t limit, std::string* line, bool* tooLong) {
    line->clear();
    *tooLong = false;
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        if (line->size() < limit)
            line->push_back(static_cast<char>(c));
        else
            *tooLong = true;
        c = std::fgetc(file);
    }
    if (c == '\r') {
        const int next = std::fgetc(file);
        if (next != '\n' && next != EOF)
            std::ungetc(next, file);
    }
    return true;
}

// Reads a line of a law record; false (with a message for a line too long)
// when there is none that can be used.
bool ReadLawLine(FILE* file, std::string* line) {
    bool tooLong = false;
    if (!ReadLine(file, kLawLineLimit, line, &tooLong))
        return false;
    if (tooLong) {
        LOGGER_Warning(
            "spline file: a line of a law record is longer than 254 characters; the record is skipped",
            __FILE__, __LINE__);
        return false;
    }
    return true;
}

// "%lf"-style numbers in the C locale: leading white space, then the longest
// number; up to `count` of them. Answers how many converted.
int ScanNumbers(const std::string& text, double* out, int count) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    int converted = 0;
    while (converted < count) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p < end && *p == '+')
            ++p;  // from_chars takes a minus sign only
        const auto result = std::from_chars(p, end, out[converted]);
        if (result.ec != std::errc())
            break;
        p = result.ptr;
        ++converted;
    }
    return converted;
}

bool Holds(const std::string& line, const char* keyword) {
    return line.find(keyword) != std::string::npos;
}

// Appends a made entity to the model and draws it; false (entity deleted)
// without a model.
bool AddToModel(EntData* entity) {
    if (ModelList == nullptr || !ModelList->Append(entity)) {
        delete entity;
        return false;
    }
    entity->DrawAs(1);
    return true;
}

}  // namespace

void splinefile_ScaleToDocument(EntData* entity) {
    if (entity == nullptr)
        return;
    const double scale = UNIT_FromDisplay(1.0, UNIT_GetDocumentUnit());
    if (!(scale > 0.0) || scale == 1.0)
        return;
    Matrix3D m;
    m.ScaleUniform(scale);
    m.SetType(MATRIX3D_SCALE);
    entity->Transform(2, m);
}

EntData* splinefile_Flush(const std::vector<Pt3D>& points, int kind, double tolerance) {
    const int32_t count = static_cast<int32_t>(points.size());
    if (count < 2)
        return nullptr;
    EntData* made = nullptr;
    if (kind == SPLINEFILE_VECTOR) {
        if (count <= 3)
            return nullptr;  // a control-point B-spline needs four points
        auto* spline = new (std::nothrow) BSplClass(points.data(), count, BSPL_CONTROL_POINTS);
        if (spline == nullptr)
            return nullptr;
        spline->Update();
        made = spline;
    } else if (kind == SPLINEFILE_THROUGH) {
        BSplClass* spline = nullptr;
        BSplClass::FromPoints(points.data(), count, BSPL_THROUGH_POINTS, &spline);
        if (spline == nullptr)
            return nullptr;
        if (tolerance != SPLINEFILE_TOLERANCE) {
            spline->Record().r[6] = tolerance;
            spline->Update();
        }
        made = spline;
    } else if (kind == SPLINEFILE_POLYLINE) {
        auto* line = new (std::nothrow) LineClass();
        if (line == nullptr)
            return nullptr;
        line->AssignPts(points.data(), count);
        line->Update();
        made = line;
    }
    if (made == nullptr)
        return nullptr;
    splinefile_ScaleToDocument(made);
    if (!AddToModel(made))
        return nullptr;
    Status(curve_Services().GetText(kTextMade) + " " + std::to_string(count) + " " +
           curve_Services().GetText(kTextPoints) + ".");
    return made;
}

namespace {

// Reads the `count` lines of a law record whole; false when one is missing or
// too long. A record is read to its end even when an early line is bad, so
// that its formula is never taken for a point line.
bool ReadLawRecord(FILE* file, int count, std::vector<std::string>* lines) {
    bool whole = true;
    lines->assign(static_cast<std::size_t>(count), std::string());
    for (std::string& line : *lines) {
        if (!ReadLawLine(file, &line))
            whole = false;
    }
    return whole;
}

}  // namespace

int16_t splinefile_ReadLawCurve(FILE* file) {
    std::vector<std::string> lines;
    double range[2] = {};
    if (!ReadLawRecord(file, 3, &lines) || ScanNumbers(lines[0], &range[0], 1) != 1 ||
        ScanNumbers(lines[1], &range[1], 1) != 1)
        return 0;
    EntData* made = nullptr;
    if (curve_FreeformKernel().LawCurve(lines[2].c_str(), range[0], range[1], &made) == 0 || made == nullptr)
        return 0;
    return AddToModel(made) ? 1 : 0;
}

int16_t splinefile_ReadLawSurface(FILE* file) {
    std::vector<std::string> lines;
    if (!ReadLawRecord(file, 5, &lines))
        return 0;
    double bounds[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (ScanNumbers(lines[static_cast<std::size_t>(i)], &bounds[i], 1) != 1)
            return 0;
    }
    EntData* made = nullptr;
    if (curve_FreeformKernel().LawSurface(lines[4].c_str(), bounds[0], bounds[1], bounds[2], bounds[3],
                                          &made) == 0 ||
        made == nullptr)
        return 0;
    return AddToModel(made) ? 1 : 0;
}

int16_t splinefile_Read(const FileSpec& spec) {
    StatusText(kTextReading);
    const std::string path = spec.FullPath();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        StatusText(kTextCannotOpen);
        return 0;
    }
    std::vector<Pt3D> points;
    int kind = SPLINEFILE_THROUGH;
    double tolerance = SPLINEFILE_TOLERANCE;
    auto flush = [&] {
        splinefile_Flush(points, kind, tolerance);
        points.clear();
    };
    std::string line;
    bool tooLong = false;
    long lineNumber = 0;
    while (ReadLine(file, kLineLimit, &line, &tooLong)) {
        ++lineNumber;
        if (tooLong) {
            // The rest of an over-long line is no point of its own.
            const std::string message = "spline file: line " + std::to_string(lineNumber) +
                                        " is longer than 127 characters and was skipped";
            LOGGER_Warning(message.c_str(), __FILE__, __LINE__);
            continue;
        }
        if (line.size() < 2 || Holds(line, "//"))
            continue;
        if (Holds(line, "LAWSURFACE") || Holds(line, "LAWSPLINE")) {
            flush();
            if (Holds(line, "LAWSURFACE"))
                splinefile_ReadLawSurface(file);
            else
                splinefile_ReadLawCurve(file);
            continue;
        }
        if (Holds(line, "NEWSPLINE")) {
            flush();
        } else if (Holds(line, "THROUGHSPLINE")) {
            flush();
            kind = SPLINEFILE_THROUGH;
        } else if (Holds(line, "THROUGHTOLERANCE")) {
            std::string next;
            bool nextTooLong = false;
            double value = 0.0;
            if (ReadLine(file, kLineLimit, &next, &nextTooLong) && !nextTooLong &&
                ScanNumbers(next, &value, 1) == 1)
                tolerance = value;
        } else if (Holds(line, "VECTORSPLINE")) {
            flush();
            kind = SPLINEFILE_VECTOR;
        } else if (Holds(line, "POLYLINE")) {
            flush();
            kind = SPLINEFILE_POLYLINE;
        } else {
            double xyz[3] = {0.0, 0.0, 0.0};
            const int n = ScanNumbers(line, xyz, 3);
            if (n < 2)
                break;  // not a point: the rest of the file is not read
            points.emplace_back(xyz[0], xyz[1], n == 3 ? xyz[2] : 0.0);
        }
    }
    std::fclose(file);
    if (points.size() >= 2)
        flush();
    else
        StatusText(kTextNoPoints);
    StatusText(kTextDone);
    return 1;
}

void splinefile_Register() {
    DOC_RegisterImporter(SPLINEFILE_TYPE,
                         [](const FileSpec& spec, int) -> short { return splinefile_Read(spec); });
}

void splinefile_Unregister() {
    DOC_RegisterImporter(SPLINEFILE_TYPE, {});
}
