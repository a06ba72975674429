// The Claris CAD import (file type 98): the drawing's objects become the
// program's lines, circles, ellipses, arcs, points, texts and groups on layers
// named after the drawing's layer numbers, coloured and weighted as drawn.
//
// A file that cannot be read or is damaged is refused whole: nothing is added
// to the model and no layer is made; the user is told which file, the log
// gets the detail. Otherwise the layers are made (highest number first), the
// objects converted from the last top-level object to the first, and every
// entity made appended to the model list at the end.
#pragma once

#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/files/claris/claris_reader.h"

class EntData;
class FileSpec;

inline constexpr short CLARIS_FILE_TYPE = 98;
// Text ids of the user's message.
inline constexpr uint32_t CLARIS_TEXT_CANNOT_READ = 9230;
inline constexpr uint32_t CLARIS_TEXT_TITLE = 9231;

// Colours of the drawing's colour indices (0 and any other index: black).
Color8 ClarisCad_Colour(int index);

class ClarisToKelConverter {
  public:
    // Converts the objects from the last to the first into the list.
    void ConvertList(const ClarisCad::QList<ClarisCad::EntBase>& objects, std::vector<EntData*>* list);
    // One object by its kind, its attributes applied; null for nothing made.
    // Group members are appended to the list before their group.
    EntData* ConvertObject(const ClarisCad::EntBase& object, std::vector<EntData*>* list);
    void ApplyAttributes(const ClarisCad::EntBase& object, EntData* entity);
    // The layer numbers, highest first; false when there are none.
    static bool CollectLayers(const ClarisCad::QList<ClarisCad::ClarisCadLayerRecord>& layers,
                              std::vector<int>* indices);

  private:
    // A program group of the members, each converted and appended to the list.
    EntData* ConvertGroup(const std::vector<const ClarisCad::EntBase*>& members, std::vector<EntData*>* list);
    EntData* ConvertText(const ClarisCad::EntText& text);
    EntData* ConvertArc(const ClarisCad::EntArc& arc);
};

class ClarisCadImporter {
  public:
    // True when the drawing was read and converted into the model list; on
    // failure false, the user told which file and the log why.
    bool Import(const std::string& path);
};

// The importer registered for file type 98 with the document entries.
void ClarisCad_Register();
void ClarisCad_Unregister();
