// Grid-surface point files (".dat", file type 44): a rectangular grid of points
// in plain text, imported as one free surface fitted through them.
//
// The first line holds the two grid counts nu and nv; every later line that
// starts with three numbers is the next point (anything after them is ignored);
// every other line (blank, comment, numbers separated by commas) is skipped. The
// points run in file order and there must be exactly nu x nv of them. Numbers are
// read in the C locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/math/pt3d.h"

class FileSpec;

// The file-type code of grid-surface point files.
inline constexpr short GRID_FILE_TYPE = 44;
// The fit tolerance of the surface through the grid (model units).
inline constexpr double GRID_FIT_TOLERANCE = 0.1;
// The most points a grid may hold: a larger grid is refused before anything is
// allocated for it.
inline constexpr int64_t GRID_MAX_POINTS = 4000000;

// Reads a grid from an open file. 1 with the counts (each at least 2, their
// product at most GRID_MAX_POINTS) and the points in file order (u-major: point
// i * nv + j); 0 with the counts 0 and no points when the file is not such a grid.
int16_t GRID_ReadPoints(FILE* file, int32_t* nu, int32_t* nv, std::vector<Pt3D>* points);

// Imports the file named by the record: status texts 4381 when it starts and 4383
// when it ends (4382 instead when the file cannot be opened). 1 when one new
// surface (kind 225) joined the model; 0 when nothing was added.
int16_t GRID_ImportFile(const FileSpec& spec);

// Registers (and removes) the importer of file type 44.
void GRID_Register();
void GRID_Unregister();
