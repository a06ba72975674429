// The dimension style record: its built-in standards, applying and matching
// the standards of the list, and the display scale of its lengths.
#include "modeling/cad_entities/dimensions/dim_style.h"

#include <cmath>
#include <cstring>

#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"

namespace {

DimStyleRecord MakeDefaultStyle() {
    DimStyleRecord record;
    dim_InitStyleRecord(&record, DIM_STD_ISO);
    return record;
}

bool Differ8(double a, double b) {
    return std::fabs(a - b) >= 1e-8;
}

// The built-in values of one standard code, one row per column of the table
// of standards.
struct BuiltinStandard {
    uint16_t ArrowType;
    double ArrowHeight;
    double ArrowLength;
    double ArrowLeader;
    double ExtensionOver;
    double ExtensionGap;
    int16_t KeepZeros;  // leading zeros of value and tolerances (trailing are never kept)
    int16_t DimLineInside;
    double NextOffset;
    double FirstOffset;
    uint8_t TextPlacement;
    double TolTextSizePct;
    int16_t ToleranceMode;  // 0: unchanged
};

constexpr double kA = 1.0 / 24.0;
constexpr BuiltinStandard kBuiltin[DIM_STD_BUILTIN_LAST + 1] = {
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0, 0},  // 0
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0, 0},  // 1 ANSI
    {1, 0.125, 0.25, 0.197, 0.049, 0.0, 1, 1, 0.276, 0.394, DIM_PLACE_OVER, 0.7, 0},      // 2 DIN
    {1, 0.125, 0.38, 0.375, 0.05, 0.0, 1, 0, 0.375, 0.375, DIM_PLACE_OVER, 1.0, 0},       // 3 ISO
    {1, 0.125, 0.28, 0.197, 0.049, 0.0, 1, 1, 0.276, 0.394, DIM_PLACE_OVER, 0.7, 0},      // 4 JIS
    {6, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_OVER, 1.0, 0},        // 5 Architecture
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0, 0},  // 6 Dual Side
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0, 0},  // 7 Dual Stacked
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0,
     1},  // 8 Stacked Fraction
    {1, kA, 0.125, 0.375, 0.05, 0.05, 0, 0, 0.375, 0.375, DIM_PLACE_HORIZONTAL, 1.0, 9},  // 9 Fraction
};

}  // namespace

DimStyleRecord DefaultDimStyle = MakeDefaultStyle();

uint16_t DimStyleRecord::SetStandardCode(uint16_t code) {
    const uint16_t previous = StandardCode;
    StandardCode = code;
    if (code <= DIM_STD_BUILTIN_LAST) {
        if (code == DIM_STD_STACKED_FRACTION) {
            DimFlags |= DIMFLAG_STACKED_FRACTION;
        } else {
            DimFlags &= static_cast<uint16_t>(~DIMFLAG_STACKED_FRACTION);
        }
        if (code == DIM_STD_FRACTION) {
            DimFlags |= DIMFLAG_FRACTION;
        }
    }
    return previous;
}

const char* DimStyleRecord::GetName(char* out, std::size_t length) const {
    if (out == nullptr) {
        return Name;
    }
    if (length > 0) {
        std::size_t n = std::strlen(Name);
        if (n > length - 1) {
            n = length - 1;
        }
        std::memcpy(out, Name, n);
        out[n] = '\0';
    }
    return out;
}

void DimStyleRecord::SetName(const char* text) {
    std::size_t n = text == nullptr ? 0 : std::strlen(text);
    if (n > DIM_STD_NAME_LENGTH) {
        n = DIM_STD_NAME_LENGTH;
    }
    if (n > 0) {
        std::memcpy(Name, text, n);
    }
    Name[n] = '\0';
}

int16_t DimStyleRecord::GetUnits(bool resolve) const {
    if (Units != UNIT_DOCUMENT || !resolve) {
        return Units;
    }
    return UNIT_GetDocumentUnit();
}

void DimStyleRecord::SetPlane(const Pt3D& xAxis, const Pt3D& yAxis) {
    PlaneX = xAxis;
    PlaneY = yAxis;
    PlaneNormal = Pt3D(xAxis.y * yAxis.z - xAxis.z * yAxis.y, xAxis.z * yAxis.x - xAxis.x * yAxis.z,
                       xAxis.x * yAxis.y - xAxis.y * yAxis.x);
}

int dim_InitStyleRecord(DimStyleRecord* record, uint16_t code) {
    if (record == nullptr) {
        return 0;
    }
    *record = DimStyleRecord{};
    record->SetStandardCode(code);
    dim_SetBuiltinDefaults(code, record);
    return 1;
}

void dim_SetBuiltinDefaults(uint16_t code, DimStyleRecord* record) {
    if (record == nullptr) {
        return;
    }
    const uint16_t column = code <= DIM_STD_BUILTIN_LAST ? code : DIM_STD_NONE;
    const BuiltinStandard& s = kBuiltin[column];
    record->ArrowType = s.ArrowType;
    record->ArrowHeight = s.ArrowHeight;
    record->ArrowLength = s.ArrowLength;
    record->ArrowLeader = s.ArrowLeader;
    record->UpperTolerance = 0.001;
    record->LowerTolerance = DefaultDimStyle.ToleranceMode == 4 ? 0.001 : -0.001;
    record->ExtensionOver = s.ExtensionOver;
    record->ExtensionGap = s.ExtensionGap;
    record->DimLeadingZeros = s.KeepZeros;
    record->DimTrailingZeros = 0;
    record->TolLeadingZeros = s.KeepZeros;
    record->TolTrailingZeros = 0;
    record->DimLineInside = s.DimLineInside;
    record->TextOffset = 0.088;
    record->NextOffset = s.NextOffset;
    record->FirstOffset = s.FirstOffset;
    record->TextPlacement = s.TextPlacement;
    record->TolTextSizePct = s.TolTextSizePct;
    if (s.ToleranceMode != 0) {
        record->ToleranceMode = s.ToleranceMode;
    }
    record->DimFlags = 0;
    record->SetStandardCode(column);
}

void dim_ApplyStandard(DimStyleRecord* record, uint16_t code, bool withFont) {
    if (record == nullptr) {
        return;
    }
    const DimStdDefs* list = dim_Standards();
    if (list == nullptr) {
        dim_SetBuiltinDefaults(code, record);
        return;
    }
    const DimStdEntry* entry = list->FindByCode(code, nullptr);
    if (entry == nullptr) {
        dim_SetBuiltinDefaults(DIM_STD_NONE, record);
        return;
    }
    const DimStyleRecord& s = entry->Record;
    record->SetStandardCode(code);
    record->SetName(s.Name);
    record->ExtensionOver = s.ExtensionOver;
    record->ExtensionGap = s.ExtensionGap;
    record->TextOffset = s.TextOffset;
    record->NextOffset = s.NextOffset;
    record->FirstOffset = s.FirstOffset;
    record->ToleranceMode = s.ToleranceMode;
    record->TextPlacement = s.TextPlacement;
    record->DimLeadingZeros = s.DimLeadingZeros;
    record->DimTrailingZeros = s.DimTrailingZeros;
    record->TolLeadingZeros = s.TolLeadingZeros;
    record->TolTrailingZeros = s.TolTrailingZeros;
    record->ArrowType = s.ArrowType;
    record->ArrowLeader = s.ArrowLeader;
    record->ArrowHeight = s.ArrowHeight;
    record->ArrowLength = s.ArrowLength;
    record->TolTextSizePct = s.TolTextSizePct;
    record->UpperTolerance = s.UpperTolerance;
    record->LowerTolerance = s.LowerTolerance;
    record->DimLineInside = s.DimLineInside;
    record->DimFlags = s.DimFlags;
    record->LeaderPresent = s.LeaderPresent;
    // The drafting standards leave the value's precision, the extension lines
    // and the font to the drawing.
    if (record->StandardCode >= DIM_STD_ANSI && record->StandardCode <= DIM_STD_ARCHITECTURE) {
        record->DimFlags &= static_cast<uint16_t>(~DIMFLAG_STACKED_FRACTION);
        return;
    }
    record->Precision = s.Precision;
    record->TolPrecision = s.TolPrecision;
    record->WitnessStart = s.WitnessStart;
    record->WitnessEnd = s.WitnessEnd;
    if (withFont) {
        record->FontIndex = s.FontIndex;
        record->FontStyle = s.FontStyle;
        record->FontHeight = s.FontHeight;
    }
}

int dim_StyleMatchesStandard(const DimStyleRecord& a, const DimStyleRecord& b) {
    if (a.StandardCode != b.StandardCode) {
        return 0;
    }
    if (a.StandardCode >= DIM_STD_DUAL_SIDE && a.StandardCode <= DIM_STD_FRACTION) {
        return 1;
    }
    const bool same = a.ArrowType == b.ArrowType && !Differ8(a.ExtensionOver, b.ExtensionOver) &&
                      !Differ8(a.ExtensionGap, b.ExtensionGap) && a.DimLeadingZeros == b.DimLeadingZeros &&
                      a.DimTrailingZeros == b.DimTrailingZeros && a.TolLeadingZeros == b.TolLeadingZeros &&
                      a.TolTrailingZeros == b.TolTrailingZeros && !Differ8(a.TextOffset, b.TextOffset) &&
                      a.TextPlacement == b.TextPlacement && !Differ8(a.TolTextSizePct, b.TolTextSizePct) &&
                      (a.DimFlags & DIMFLAG_SCALE_WITH_TEXT) == (b.DimFlags & DIMFLAG_SCALE_WITH_TEXT);
    return same ? 1 : 0;
}

uint16_t dim_FindMatchingStandard(const DimStyleRecord& record) {
    const DimStdDefs* list = dim_Standards();
    if (list == nullptr) {
        return 0;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        const DimStdEntry* entry = list->GetAt(i);
        if (dim_StyleMatchesStandard(record, entry->Record) != 0) {
            return entry->Record.StandardCode;
        }
    }
    return 0;
}

double DimScaledStyle::Stored(double value, int16_t raw) const {
    // A zero scale would store infinities; such a view shows nothing anyway.
    if (raw != 0 || scale_ == 0.0) {
        return value;
    }
    return value / scale_;
}

double DimScaledStyle::SetFontHeight(double value, int16_t raw, uint8_t kind, bool spacingFollowsText) {
    const double old = record_.FontHeight;
    record_.FontHeight = Stored(value, raw);
    // An old height of (nearly) nothing gives no ratio: the spacing stays.
    const double ratio = std::fabs(old) >= 1e-12 ? record_.FontHeight / old : 1.0;
    if (spacingFollowsText) {
        dim_ScaleSpacingWithText(&record_, kind, ratio);
    }
    return ratio;
}

void dim_ScaleSpacingWithText(DimStyleRecord* record, uint8_t kind, double ratio) {
    if (record == nullptr) {
        return;
    }
    DimStyleRecord& r = *record;
    r.ArrowLength *= ratio;
    r.ArrowHeight *= ratio;
    r.ExtensionGap *= ratio;
    r.ExtensionOver *= ratio;
    r.TextOffset *= ratio;
    if (!dim_IsBalloonKind(kind)) {
        r.ArrowLeader *= ratio;
    }
    if (!dim_IsLinearKind(kind) && !dim_IsRadialKind(kind)) {
        r.FirstOffset *= ratio;
    }
    if (!dim_IsRadialKind(kind)) {
        r.NextOffset *= ratio;
    }
}
