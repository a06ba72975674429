// The functions through which the parts catalogue works on the open model.
//
// The catalogue plug-in finds them by name in the program itself (exported
// from the executable with C linkage). Texts are zero-terminated and owned
// by the caller; every call that changes the model is one undo command, and
// a call that fails leaves the model and the history as they were.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class EntData;
class SolidClass;
class GroupClass;
class CalculationClass;

// Texts of the undo commands.
inline constexpr uint32_t CADIS_TEXT_INSERT_PART = 9437;
inline constexpr uint32_t CADIS_TEXT_CHANGE_PART = 9438;
// Texts of the 2D part groups' names and undo commands.
inline constexpr uint32_t CADIS_TEXT_GROUP_INSERTED = 9464;
inline constexpr uint32_t CADIS_TEXT_INSERT_2D = 9465;
inline constexpr uint32_t CADIS_TEXT_CHANGE_2D = 9466;
inline constexpr uint32_t CADIS_TEXT_GROUP_CHANGED = 9467;

// The longest text a caller may hand over; a longer (or unterminated) one is refused.
inline constexpr int CADIS_TEXT_LIMIT = 1 << 16;

// The first live solid, group or calculation of the model list whose key is `key`.
SolidClass* cadis_FindPart(const char* key);
GroupClass* cadis_FindGroup(const char* key);
CalculationClass* cadis_FindCalculation(const char* key);

// The names of the catalogue's 41 drawing layers, by number.
const char* cadis_LayerName(int number);
// The layer colour index of a catalogue colour number (any other value: 1).
int cadis_MapColor(int catalogueColor);
// The layer colour index of the catalogue's contrast colour: 1 on a black
// drawing background, else 0.
int cadis_ContrastColor();

// What numbering the layers before a 2D part's read changed, so that naming
// them after it touches only the catalogue's own layers.
struct CadisLayerRenames {
    std::vector<std::pair<int16_t, int>> numbered;  // layer id, catalogue number
    std::vector<int16_t> before;                    // the layers standing before the read
};
// Before a 2D part is read: the named catalogue layers 1 to 40 of the current
// layer table take their number texts, so that the drawing's numbered layers
// join them ("OUTLINE" keeps its name). A layer whose number text another
// layer already carries keeps its name.
CadisLayerRenames cadis_NumberLayers();
// After the read, whether or not it succeeded: the layers numbered before it
// take their names back, and the layers the read made with a number text 0 to
// 40 take the catalogue's name and colour. The entities after `marker` (the
// last entity before the read; null: none) on a patterned catalogue layer take
// its line pattern. Layers the user named with numbers stay as they are.
void cadis_NameLayers(EntData* marker, const CadisLayerRenames& renames);

// The catalogue groups with a level (at most 512) move to the head of the
// model list, the lowest level first.
void cadis_OrderGroups();

// Resets the GetPart cursor (a new document, tests).
void cadis_ResetCursor();

// The exports' addresses, so that a link keeps every one of them.
const void* const* cadis_Exports(int* count);

extern "C" {
int InsertPart(const char* path, const char* key, const char* protocol, int, int, const char* name, int, int);
int ChangePart(const char* path, const char* key, const char* protocol, int, int, const char* name, int, int);
int InsertShaft(const char* key, const char* path, int, const char* protocol, int, const char* name, int,
                int);
int ChangeShaft(int, int, int, int, int, int, int);
// A 2D part (DXF file) read into one group carrying key, protocol and level.
// `names` holds three text pointers in its second, fourth and sixth words;
// with `nameKind` 3 the group is named by the first, third and second of them.
int Insert2dPart(const char* path, const char* key, const char* protocol, int layerOption, const void* names,
                 int nameKind, int, int, int, int, double level);
// Replaces the group whose key is `key` by the part of the file, keeping its placement.
int Change2dPart(const char* path, const char* key, const char* protocol, int layerOption, const void* names,
                 int nameKind, int, int, int, int, double level);
// Symbols and drawing formats: 2D parts of level 10 without a name.
int InsertSymbol(const char* path, const char* key, const char* protocol, int x);
int ChangeSymbol(const char* path, const char* key, const char* protocol, int x);
int InsertFormat(const char* path, const char* key, const char* protocol, int x);
int ChangeFormat(const char* path, const char* key, const char* protocol, int x);
int GetPart(char* key, char* protocol, int* size);
int ConnectProtocol(const char* key, const char* protocol);
int GetProtocol(const char* key, char* buffer, int* size);
int GetMainHwnd(void** window);
int InsertCalculation(const char* key, const char* expression, const char* name);
int ChangeCalculation(const char* key, const char* expression, const char* name);
int InsertAssembly();
int ChangeAssembly();
int GetAssembly();
int GetAllParts();
int ExportModelFile();
int RenamePart();
int InsertFeature();
int ChangeFeature();
int InsertParamPart();
int ChangeParamPart();
int GetParameterList();
}
