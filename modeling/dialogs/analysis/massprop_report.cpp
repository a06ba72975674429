// The Mass Properties dialog's rows, units, write-back and report (see massprop_report.h).
#include "modeling/dialogs/analysis/massprop_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/analysis/analysis_texts.h"
#include "modeling/dialogs/analysis/report_text.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Turns the dialog's rows into a text report, and writes edited densities and materials back to
// the solids. SaveReport only obtains a path; WriteReport opens the stream, has WriteRowReport
// print each row in list order, and commits at the end. The unit and the grams-or-ounces flag are
// shared by the whole report: MassFactor scales the numbers while the unit-name methods supply the
// texts, so both must follow the same two fields.
constexpr const char* kRule = "-----------------------------------------------------------";

// A value as the report prints it in five decimals.
double Shown(double value) {
    return report_Shown(value, 5);
}

// The grams-or-ounces unit texts by unit: ounces per inch, per foot (feet,
// feet and inches, yards), grams per metric unit; null for the other units.
const char* OunceGramText(int16_t unit, bool density) {
    switch (unit) {
        case UNIT_INCH:
            return density ? "oz/in3" : "oz-in2";
        case UNIT_FOOT:
        case UNIT_FEET_INCH:
        case UNIT_YARD:
            return density ? "oz/ft3" : "oz-ft2";
        case UNIT_MM:
            return density ? "g/mm3" : "g-mm2";
        case UNIT_CM:
            return density ? "g/cm3" : "g-cm2";
        case UNIT_M:
            return density ? "g/m3" : "g-m2";
        case UNIT_DM:
            return density ? "g/dm3" : "g-dm2";
        default:
            return nullptr;
    }
}

}  // namespace

void kelMassProp3DDlgC::SetUnit(int16_t unit) {
    // The document unit is resolved here, once, so the other methods can use unit_ directly. A
    // later change of the document's unit is not followed until SetUnit is called again.
    unit_ = unit == UNIT_DOCUMENT ? UNIT_GetDocumentUnit() : unit;
}

double kelMassProp3DDlgC::MassFactor() const {
    if (gramsOunces_ == 0)
        return 1.0;
    // The base masses are kilograms or pounds: 2.5 kg becomes 2500 g, and 2.5 lb becomes 40 oz.
    // The report applies the same factor to densities and moments of inertia, which are
    // proportional to mass.
    return UNIT_IsMetric(unit_) ? 1000.0 : 16.0;
}

std::string kelMassProp3DDlgC::MassUnitName() const {
    const bool metric = UNIT_IsMetric(unit_);
    if (gramsOunces_ != 0)
        return IString_Text(metric ? kMassPropTextGrams : kMassPropTextOunces);
    return IString_Text(metric ? kMassPropTextKilograms : kMassPropTextPounds);
}

std::string kelMassProp3DDlgC::DensityUnitName() const {
    // The special text is asked for only in grams-or-ounces mode; a null then falls through to the
    // unit's ordinary label.
    if (const char* text = gramsOunces_ != 0 ? OunceGramText(unit_, true) : nullptr)
        return text;
    return UNIT_DensityLabel(unit_, nullptr, 0);
}

std::string kelMassProp3DDlgC::InertiaUnitName() const {
    if (const char* text = gramsOunces_ != 0 ? OunceGramText(unit_, false) : nullptr)
        return text;
    return UNIT_InertiaLabel(unit_, nullptr, 0);
}

bool kelMassProp3DDlgC::ApplyRows() {
    bool changed = false;
    // The scan stops at the first changed row; it runs first because opening the scope below would
    // already start a command.
    for (int32_t i = 0; i < rows_.GetCount() && !changed; ++i)
        changed = rows_.GetAt(i)->IsChanged();
    if (!changed)
        return false;
    // The scope lasts until the method returns, so every Apply in the loop belongs to the same
    // undo step.
    UndoCommandScope command(IString_Text(kMassPropTextCommand).c_str());
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        MassPropNode* row = rows_.GetAt(i);
        if (!row->IsTotal() && row->IsChanged())
            row->Apply(true);
    }
    return true;
}

bool kelMassProp3DDlgC::SaveReport() {
    FileSpec spec;
    spec.SetFromPath(nullptr);
    // Only a result of 1 goes on to writing; with any other result no report is started.
    if (win_SaveFileRequest(MASSPROP_REPORT_FILE_TYPE, &spec) != 1)
        return false;
    return WriteReport(spec.FullPath());
}

bool kelMassProp3DDlgC::WriteReport(const std::string& path) {
    TempBesideStream file(path);
    std::FILE* stream = file.Stream();
    if (stream == nullptr)
        return false;
    {
        // The inner block keeps this object alive for all the row formatting, which needs a
        // decimal point in every locale, and ends it before the commit.
        const CNumbers numbers;
        for (int32_t i = 0; i < rows_.GetCount(); ++i)
            WriteRowReport(stream, *rows_.GetAt(i));
    }
    // The result of the commit is returned, so a failure to finish the file reaches the caller
    // even when every row was formatted.
    return file.Commit();
}

void kelMassProp3DDlgC::WriteRowReport(std::FILE* stream, const MassPropNode& row) {
    const int16_t u = unit_;
    const double f = MassFactor();
    bool densityMixed = false;
    bool materialMixed = false;
    // This call and the material lookup also fill the two mixed flags, so both must come before
    // the suffix is decided.
    const double density = row.GetDensity(u, &densityMixed);
    const MaterialRecord* material = materials_->FindById(row.GetMaterialId(&materialMixed));

    std::string labels[kMassPropLabelCount];
    int w = 0;
    for (uint32_t i = 0; i < kMassPropLabelCount; ++i) {
        // The label texts have consecutive ids starting at the volume's. Their order fixes the
        // indexes used below: 0 volume, 1 mass, 2 centroid, 3 moments, 4 products, 5 principal
        // moments, 6 to 8 principal axes.
        labels[i] = IString_Text(kMassPropTextVolume + i);
        w = std::max(w, static_cast<int>(labels[i].size()));
    }
    // With a longest label of 20 characters, w is 23 and every colon stands in column 24.
    w += 3;
    char name[256];
    row.GetName(name, sizeof name);
    char suffix[256] = "";
    // In decimetres with grams on, a density of 7.85 gives "  @ 7850.000000 g/dm3  " and then the
    // list text; %lf prints six decimals here, not the five of the other values.
    if (density > 0.0 && !densityMixed && !materialMixed && material != nullptr)
        std::snprintf(suffix, sizeof suffix, "  @ %lf %s  %s", density * f, DensityUnitName().c_str(),
                      material->GetName(true));
    const std::string volumeUnit = UNIT_VolumeLabel(u, nullptr, 0);
    const std::string massUnit = MassUnitName();
    const std::string inertiaUnit = InertiaUnitName();
    const char* l[kMassPropLabelCount];
    for (uint32_t i = 0; i < kMassPropLabelCount; ++i)
        l[i] = labels[i].c_str();

    report_Line(stream, "%s", kRule);
    report_Line(stream, "%s %s", IString_Text(kMassPropTextHeading).c_str(), name);
    report_Line(stream, "%s", kRule);
    report_Line(stream, "%*.*s:%12.5lf %s ", w, w, l[0], Shown(row.GetVolume(u)), volumeUnit.c_str());
    report_Line(stream, "%*.*s:%12.5lf %s%s", w, w, l[1], Shown(row.GetMass(u) * f), massUnit.c_str(),
                suffix);
    // The newline at the end of the format gives the empty line after the centre of mass; the
    // products line does the same.
    report_Line(stream, "%*.*s:%12.5lf %12.5lf %12.5lf\n", w, w, l[2], Shown(row.GetCentroidX(u)),
                Shown(row.GetCentroidY(u)), Shown(row.GetCentroidZ(u)));
    report_Line(stream, "%*.*s:%12.5lf %12.5lf %12.5lf (%s)", w, w, l[3], Shown(row.GetIxx(u) * f),
                Shown(row.GetIyy(u) * f), Shown(row.GetIzz(u) * f), inertiaUnit.c_str());
    // The products are printed as Iyz, Izx, Ixy, so each column is the product without that
    // column's own axis: x, y, z.
    report_Line(stream, "%*.*s:%12.5lf %12.5lf %12.5lf (%s)\n", w, w, l[4], Shown(row.GetIyz(u) * f),
                Shown(row.GetIzx(u) * f), Shown(row.GetIxy(u) * f), inertiaUnit.c_str());
    if (row.IsTotal())
        return;
    report_Line(stream, "%*.*s:%12.5lf %12.5lf %12.5lf (%s)", w, w, l[5],
                Shown(row.GetPrincipalMoment1(u) * f), Shown(row.GetPrincipalMoment2(u) * f),
                Shown(row.GetPrincipalMoment3(u) * f), inertiaUnit.c_str());
    for (int axis = 0; axis < 3; ++axis) {
        const Pt3D a = row.GetPrincipalAxis(axis);
        // Axis components are directions, so they take neither the mass factor nor a unit.
        report_Line(stream, "%*.*s:%12.5lf %12.5lf %12.5lf ", w, w, l[6 + axis], Shown(a.x), Shown(a.y),
                    Shown(a.z));
    }
}
