// The in-memory scene graph (see sg_graph.h).
#include "modeling/files/w3d/sg_graph.h"

// Implements the palettes as plain vectors searched from front to back, and seeds a new scene
// graph with its world root and default texture. An entry takes its index from a counter, and
// lookups compare that stored index, so callers should hold indices: a pointer from Entry is good
// only until the next Add, which may move the vector.
SgModelResource::SgModelResource() : styles(std::make_unique<SgPalette>()) {}

int32_t SgPalette::Add(const std::string& name) {
    SgPaletteEntry entry;
    entry.index = next_++;
    entry.name = name;
    entries_.push_back(std::move(entry));
    return entries_.back().index;
}

int32_t SgPalette::Find(const std::string& name) const {
    for (const SgPaletteEntry& e : entries_)
        if (e.name == name)
            return e.index;
    return -1;
}

SgPaletteEntry* SgPalette::Entry(int32_t index) {
    for (SgPaletteEntry& e : entries_)
        if (e.index == index)
            return &e;
    return nullptr;
}

const SgPaletteEntry* SgPalette::Entry(int32_t index) const {
    return const_cast<SgPalette*>(this)->Entry(index);
}

bool SgPalette::SetResource(int32_t index, std::shared_ptr<SgResource> resource) {
    SgPaletteEntry* entry = Entry(index);
    if (entry == nullptr)
        return false;
    entry->resource = std::move(resource);
    return true;
}

SgSceneGraph::SgSceneGraph() {
    // World has to be the first node added, because SGUtils::FindNode answers index 0 for a node
    // without a parent.
    const int32_t root = nodes.Add("World");
    nodes.SetResource(root, std::make_shared<SgGraphNode>());
    const int32_t texture = textures.Add("DefaultTexture");
    textures.SetResource(texture, std::make_shared<SgTextureResource>());
}
