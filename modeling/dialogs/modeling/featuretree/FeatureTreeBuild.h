// What the Feature Tree shows and how it is built from the model: the selected
// entities at the top level (the most recently created first); a solid as its
// history holder with the feature chain below it as a flat list, newest first,
// each feature with its other inputs below it; other entities with the
// entities they were made from; and the render and output entities hanging on
// each row, gathered in link groups when there are several.
//
// Building only reads the model. A chain that lacks its history holder is
// shown from its top solid in the holder's place. A link cycle stops one
// level after the repeat, so every build ends.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class kelDEObjsTreeItem;
class kelDEObjectsCtlPgC;

// The picture of the link-group rows and their text.
inline constexpr uint32_t FEATURETREE_GROUP_ICON = 296;
inline constexpr const char* FEATURETREE_GROUP_TEXT = "Links";

// Makes the page's tree show the selection. The rows already in the tree
// that stand where the new tree has a row for the same entity are kept and
// brought up to date; the others are deleted and new rows made (see the
// source). The rows come out as a build into an empty tree makes them.
void FeatureTree_Build(kelDEObjectsCtlPgC* page);
// One selected entity with what hangs on it.
void FeatureTree_AddTopLevel(kelDEObjectsCtlPgC* page, EntData* entity);
// A solid's history holder at the top level with its chain below; the row of
// the chain's last feature, or null.
kelDEObjsTreeItem* FeatureTree_AddSolidHistory(kelDEObjectsCtlPgC* page, EntData* solid);
// The builder of an entity's rows (see the source); the entity's row. A
// feature chain is walked in a loop, so its length is bounded by memory alone.
kelDEObjsTreeItem* FeatureTree_BuildItems(kelDEObjectsCtlPgC* page, EntData* entity,
                                          kelDEObjsTreeItem* parent, EntData* context, bool outputs);
// One entity row placed last under the parent (top level without one) and
// registered, with its badge, suffix and link groups; null when refused.
kelDEObjsTreeItem* FeatureTree_AddItem(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* parent,
                                       const char* prefix, bool outputs);
// The render and output link groups; the number of linked entities found.
int32_t FeatureTree_AddRenderLinks(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item);
int32_t FeatureTree_AddOutputLinks(kelDEObjectsCtlPgC* page, EntData* entity, kelDEObjsTreeItem* item);
// The entity types whose rows get render links.
bool FeatureTree_HasRenderLinks(int32_t typeCode);
// Whether a row strictly above the item (its logical parents) stands for the entity.
bool FeatureTree_IsOnItemPath(const EntData* entity, const kelDEObjsTreeItem* item);
// " [parents/dependents/history dependents]", live links only.
std::string FeatureTree_Suffix(EntData* entity);
// The same into the buffer, which is answered.
inline constexpr int FEATURETREE_SUFFIX_SIZE = 48;
const char* FeatureTree_FormatSuffix(EntData* entity, char (&text)[FEATURETREE_SUFFIX_SIZE]);

// Forgets the rows placed by the last build (the tree was emptied, or a
// build begins).
void FeatureTree_ResetBuildState();

// What a row of the entity is made from, folded into one number: the entity
// (its address, id, type, subtype, flags, name, picture and badge) and every
// link record it holds (the entity at the other end, role, type, state,
// whether that entity is live, and its type and subtype). Two equal numbers of
// every row and of the selection mean a build would make the tree it shows.
uint64_t FeatureTree_RowSignature(EntData* entity, const char* name);
// The same for the selection the tree is built from.
uint64_t FeatureTree_SelectionSignature();
// Folds a value into a signature.
inline uint64_t FeatureTree_Fold(uint64_t signature, uint64_t value) {
    signature ^= value + 0x9E3779B97F4A7C15ull + (signature << 6) + (signature >> 2);
    return signature;
}

// The chain's history holder without changing the model: the live
// LINK_SOLID_HISTORY dependent of the top solid, or null.
EntData* FeatureTree_FindHolder(EntData* solid);
