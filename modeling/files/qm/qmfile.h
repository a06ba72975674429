// Quad mesh files (".qm", type 17) and the geometry input of a panel-method
// aerodynamics program (CMARC), both line-oriented text written from the
// grid meshes of the model.
//
// A quad mesh record is the mesh's name, "<rows> <columns>" and one
// "%16.8f %16.8f %16.8f" line per point. A panel patch is a "&PATCH1" block
// with the name, then one "&SECT1" section per row holding that row's points
// as "%10.4f %10.4f %10.4f" and a "&BPNODE" line; the last section carries
// TNODS = 5. Panel-code output may be framed by a fixed boilerplate header
// and footer. Lines end in a line feed; numbers are written in the C locale.
//
// Only visible meshes of subtypes 1 (exactly four points, a 2 x 2 grid), 5
// (rows: the defining curves) and 6 (the stored rows and columns) are
// written, and only when rows x columns is the mesh's point count, so that
// no row reads past the points; any other mesh is skipped with a log line.
#pragma once

#include <cstdint>
#include <string>

class MeshClass;

inline constexpr short QM_FILE_TYPE = 17;

// The layouts of the file ("QuadFormat"): quad mesh records, panel patches,
// and a third layout that writes no records.
inline constexpr int16_t QM_FORMAT_QUAD = 1;
inline constexpr int16_t QM_FORMAT_PANEL = 2;
inline constexpr int16_t QM_FORMAT_NONE = 3;

struct QuadMeshOptions {
    int16_t format = QM_FORMAT_QUAD;
    // The boilerplate around panel-code output (ignored for other layouts).
    bool headerFooter = false;
    // Only the selected meshes (the export of the selection).
    bool selectedOnly = false;
};

// The grid of a mesh as the file lists it; false when the mesh is not
// written (another subtype, no rows, or a grid that does not match its
// point count).
bool qm_MeshGrid(const MeshClass& mesh, long* rows, long* columns);

// Writes the meshes of the model list to path through a temporary beside it,
// renamed over the target when complete. 1 when written; 0 when there is no
// model, and 0 after one message naming the file and why when no mesh is to
// be written (no file is then made) or the file cannot be made or a write
// fails (the target then untouched).
short qm_WriteFile(const std::string& path, const QuadMeshOptions& options);

// The writer of type 17 for the export entry: quad mesh records, kind 3
// the selection only.
void qm_Register();
void qm_Unregister();
