// Change Type: turns the selected entities of one kind into entities of
// another kind. The rules shared by the dialog and the conversion commands:
// the source kind of an entity type, the entities a selection gives, the
// summary the dialog shows, the targets of every kind and the command each
// runs (changetype_commands.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntData;
class EntListClass;

// Source kinds: 0 none, 1 every curve, else the entity type code shared by
// the taken entities.
inline constexpr int32_t CHANGETYPE_KIND_NONE = 0;
inline constexpr int32_t CHANGETYPE_KIND_CURVES = 1;

// The conversion commands.
enum class ChangeTypeCommand {
    ToLines,
    ExplodeDimensions,
    ReplaceCurves,
    ToCurves,
    ToHandleSplines,
    ToSurfaces,
    ToMeshes,
    ToSolids,
    ToPolygons,
    ExplodeSymbols,
};

// One target of a source kind: its radio button, its label, the command it
// runs with its mode, and whether this program builds that command.
struct ChangeTypeTarget {
    int32_t kind;
    int32_t button;  // 102..106
    uint32_t label;  // string id of the radio button's text
    ChangeTypeCommand command;
    int16_t mode;  // 0 where the command takes none
    bool offered;
};

// Every target of every kind, in the order of the kinds and their buttons.
const std::vector<ChangeTypeTarget>& changetype_Targets();
// The offered target of a kind on a button, or null.
const ChangeTypeTarget* changetype_Target(int32_t kind, int32_t button);
// The offered targets of a kind, by button.
std::vector<const ChangeTypeTarget*> changetype_KindTargets(int32_t kind);

// The source kind of an entity type code: 1 for the curve codes, the code
// itself for the other convertible kinds, 0 for a type the program cannot
// convert (its kind offers no target).
int32_t changetype_KindOf(int32_t typeCode);
// Whether an entity of that type code belongs to a source kind.
bool changetype_InKind(int32_t kind, int32_t typeCode);

// The entities Change Type takes from a model list: the visible selected
// entities, of the kind fixed by the first one that is convertible, in list
// order. *kind receives that kind (0 when nothing was taken).
std::vector<EntData*> changetype_Take(EntListClass* list, int32_t* kind);

// The summary of n taken entities of a kind, with the texts of the string
// table: for curves and polygons the label's last character gives way to the
// plural "s" (dropped for one), meshes and texts keep the label whatever the
// count, the other kinds append "s" for two or more.
std::string changetype_Summary(int32_t kind, int64_t count, const std::function<std::string(uint32_t)>& text);

// The program-wide option: results go onto the current layer (set by the
// dialog's OK, read by every command).
extern int16_t ChangeType_UseCurrentLayer;
