// The facet file (".fac", type 7): polygon meshes as line-oriented text.
//
//   FACET FILE <product name>
//   <record count>
//   per record: name, "9", "<vertex count> 0 0", one "x y z" line per vertex,
//   "1" (groups), then per group "AllFaces", "<facet count> <corners>" and one
//   line per facet: the 1-based vertex numbers (three or four, as the group's
//   corner count says) and a colour index into the named-colour table (-1
//   for a colour the table does not hold).
//
// The writer exports every visible entity that hands out facets (meshes,
// solids, surfaces, groups); the reader makes one mesh entity per record.
// Lines end in CR LF; numbers are written and read in the C locale whatever
// the user's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class EntListClass;
class FileSpec;

inline constexpr short FAC_FILE_TYPE = 7;

// Writes the file through a temporary beside it, renamed over the target when
// complete. 1 when written; 0 with a message when the file cannot be written
// (an earlier file of the name is then untouched and no file is left).
short FAC_Write(const FileSpec& spec);

// Reads the file into the model list of the current document and fits the
// current view to the model. Answers 1 when
// at least one mesh was read or the file holds no record; a damaged record
// ends the reading with a message, the meshes read before it kept. 0 when the
// file cannot be read or its first record is damaged: the model is untouched.
short FAC_Read(const FileSpec& spec);

// The reading of FAC_Read over bytes in memory, appending the meshes to
// model. Every count and vertex number is checked against what the bytes can
// hold and the arrays it indexes; a failed record leaves nothing of itself
// and ends the reading. Answers how many meshes were appended; when a record
// failed (or the header is missing) *error (when given) says why, else it is
// emptied.
int32_t FAC_ReadBuffer(const char* bytes, std::size_t size, EntListClass* model,
                       std::string* error = nullptr);

// Registers the reader and the writer of type 7 with the document entries.
void FAC_Register();
void FAC_Unregister();
