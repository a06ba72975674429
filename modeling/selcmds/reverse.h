// Reverse: the selected entities turn their direction. Curves run the other
// way, surfaces, meshes and polygons flip their orientation, an area light
// flips the surfaces it shines from (after asking), as one undoable command.
#pragma once

class EntData;

// Nothing selected: the status message 696. Else one command (900) over
// rev_ReverseSelection, then the regeneration when "AutoRegen" is on.
void rev_ReverseCommand();
// The per-entity work of Reverse inside the caller's undo command.
void rev_ReverseSelection();
// Reverses a kernel surface and brings its decals up to date.
void rev_ReverseLinkedSurface(EntData* entity);
// Records and reverses one surface an area light shines from.
void rev_ReverseLightSurface(EntData* entity);
