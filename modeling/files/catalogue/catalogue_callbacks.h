// The functions through which the parts catalogue works on the open model.
//
// The catalogue plug-in finds them by name in the program itself (exported
// from the executable with C linkage). Texts are zero-terminated and owned
// by the caller; every call that changes the model is one undo command, and
// a call that fails leaves the model and the history as they were.
#pragma once

#include <cstdint>

class EntData;
class SolidClass;
class GroupClass;
class CalculationClass;

// Texts of the undo commands.
inline constexpr uint32_t CADIS_TEXT_INSERT_PART = 9437;
inline constexpr uint32_t CADIS_TEXT_CHANGE_PART = 9438;

// The longest text a caller may hand over; a longer (or unterminated) one is refused.
inline constexpr int CADIS_TEXT_LIMIT = 1 << 16;

// The first live solid, group or calculation of the model list whose key is `key`.
SolidClass* cadis_FindPart(const char* key);
GroupClass* cadis_FindGroup(const char* key);
CalculationClass* cadis_FindCalculation(const char* key);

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
