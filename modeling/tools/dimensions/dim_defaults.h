// The defaults of new dimensions: the tools' default style (DefaultDimStyle),
// the dimension pen (AppSettings::DimensionPen), the angular defaults and the
// option values of the creation tools, loaded from the "DefaultDim" section
// of the preferences file at start-up. Also what keeps the dimensions of the
// model in step with the document's unit, and the two steps every dimension
// creator runs on a dimension it has just built (its layer and text plane,
// and dropping the links to a solid's edge).
#pragma once

#include <cstdint>
#include <string>

class CurveClass;
class DimenClass;
class EntData;
class IniFile;

// The option values the creation tools remember (texts in the Windows
// Latin-1 code page; sizes in inches).
struct DimToolOptions {
    std::string RadialText;
    std::string DiameterText;
    std::string TargetSizeText;
    std::string LinearText;
    std::string AngularText;
    std::string OrdinateText;
    std::string BalloonText;
    std::string BalloonText2;
    std::string TargetLabelText;
    double BalloonSize = 0.5;
    double CenterMarkSize = 1.5;
};
DimToolOptions& dimtool_Options();

// The angular creators' precision and tolerance values, kept beside the style.
extern int16_t DefaultAngularPrecision;
extern int16_t DefaultAngularTolMode;
extern int16_t DefaultAngularTolPrecision;

// The section and the path of the preferences file that holds the keys.
inline constexpr const char* DIM_DEFAULTS_SECTION = "DefaultDim";
std::string dimtool_PreferencesPath();

// Resets and loads every default: the option values, the style from the
// built-in record of code 3 with standard 1 of the list applied, the
// dimension layer, the keys of the section in their fixed order, the pen's
// arrowheads, the units; metric documents start with 0.01 mm tolerances and
// 10 mm balloons and center marks. A key whose value does not read, or
// whose value lies outside what its field can hold, keeps the previous value
// (the reader logs it).
void dimtool_LoadDefaults();
// The dimension list is freed at exit (the defaults themselves stay).
void dimtool_FreeStandards();

// The document's unit changed: the text-size labels (once per change of
// unit system), the weight labels, the menu's marks, the dimensions of the
// model and the default style's unit.
void dimtool_UnitsChanged();
// Every live, untyped, non-angular dimension whose unit differs from the
// document's takes the document's unit and is measured again, with its
// links detached while it updates (a length dimension keeps them). Answers
// the number updated. The links are restored on every path.
int dimtool_UpdateDimUnits();
// The typed-value dimensions after `after` in the model list (all of them
// for null) keep their value and take the document's unit. Link propagation
// and the document's unit are restored on every path.
void dimtool_ConvertTypedValues(EntData* after);
bool dimtool_UnitsDiffer(const DimenClass& dimension);

// The layer a new dimension goes on: in a drawing view or in sketch mode the
// last visible layer of the tree whose name contains "Dimension"; otherwise
// the stored dimension layer, repaired when it no longer exists (the layer
// named "Dimension", else the current layer). -1 without a layer table.
int16_t dimtool_GetDimLayer();
// A new dimension's layer (the dimension layer when visible, else the
// current one) and, for Horizontal text on a plane tilted from the screen,
// texts kept in the dimension plane.
void dimtool_PrepareNewDim(DimenClass& dimension);
// Drops every link of a new dimension made on a solid's edge (not one that
// a drawing view generated): it does not follow the edge.
void dimtool_DropEdgeLinks(DimenClass& dimension, const CurveClass& curve);

// The services the defaults need of the program: the foreground colour of
// the colour preferences, whether sketch mode is on. The defaults answer
// black and off.
class DimDefaultsServices {
  public:
    virtual ~DimDefaultsServices() = default;
    virtual void ForegroundColor(uint8_t* red, uint8_t* green, uint8_t* blue) const {
        *red = *green = *blue = 0;
    }
};
DimDefaultsServices& dimtool_DefaultsServices();
void dimtool_SetDefaultsServices(DimDefaultsServices* services);
