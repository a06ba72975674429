// The kernel session of the program, and what every kernel write records: the
// product that wrote it, the save version that goes with the native format
// generation being written, and the model units.
//
// The application shell starts the kernel once while it builds its palettes, ends
// every main-loop round with ACIS_EndRound and stops the kernel at exit. The kernel
// keeps no roll-back history of its own (bodies are immutable), so a round leaves
// nothing to clear.
#pragma once

#include <cstdint>
#include <string>

// The program-wide kernel state record.
struct AcisKernelState {
    int16_t started = 0;    // 1 while the kernel runs
    int16_t reporting = 0;  // 1 while a kernel error report is on screen
};
AcisKernelState& acis_KernelState();

// Starts the kernel (session, file units 25.4, the mesh manager started afresh through
// AcisServices::InitFaceting) and answers the started flag: 1, also at once when it
// already runs; 0 when the session could not start (reported).
int16_t ACIS_ModellerStart();
// The end of a main-loop round: nothing is kept between rounds.
void ACIS_EndRound();
// Stops the kernel (the mesh manager's facets dropped the same way) and answers the
// started flag, 0; does nothing when it is not running.
int16_t ACIS_ModellerStop();

// The program version recorded in the product id: 8, 2 and the build number 841 (the
// native format version 84.1 times 10, truncated).
inline constexpr long GEI_VERSION_MAJOR = 8;
inline constexpr long GEI_VERSION_MINOR = 2;
long GEI_VersionBuild();

// The product name of the installation, at the head of the product id ("Torvex"
// unless the program sets another at start-up).
void GEI_SetProductName(const std::string& name);
const std::string& GEI_GetProductName();
// "<product name> v8.2.841".
std::string GEI_ProductIdText();

// The save version written with the native format generation being written
// (FILE_GetSaveVersion): generation 0 4.0, 1 and 2 5.0, 5 6.0, 6 7.0, 7 8.0, 8 12.0;
// any other generation the running kernel format's own version. Either out-argument
// may be null. Answers the major number for a table row and major + minor / 10 for
// the running format's version.
double GEI_GetKernelSaveVersion(int32_t* major, int32_t* minor);

// Prepares the file information before a kernel write: product id, save version, and
// units 25.4 unless they already are exactly that.
void GEI_SetSaveFileInfo();
// Sets the product id; errors are ignored.
void GEI_SetProductId(const char* text);
// Sets the units (millimetres per model unit); a refused value is reported.
void GEI_SetFileUnits(double units);
double GEI_GetFileUnits();
// Sets the save version; a refused version is reported.
void GEI_SetSaveVersion(int32_t major, int32_t minor);
