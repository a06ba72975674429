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
//
// A build places every row at once, from the links alone, and the items of
// the rows are made in the order they show as the tree control reaches them:
// showing a chain of thousands of features makes the items the view shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kelDEObjsTreeItem;
class kelDEObjectsCtlPgC;
class kelTreeRowSource;

// The picture of the link-group rows and their text.
inline constexpr uint32_t FEATURETREE_GROUP_ICON = 296;
inline constexpr const char* FEATURETREE_GROUP_TEXT = "Links";

// A row of the last build: what the build placed (its entity, its place in
// the tree, its marks), and its item once made. The build reads the model's
// links to place every row; what a row shows (name, picture, badge, suffix)
// is read when its item is made, which is when the row is first shown or
// anything asks for the rows (the tree control's row source).
struct FeatureTreeRecord {
    // Null for a link group, or once the entity is freed before the row is made.
    EntData* entity = nullptr;
    kelDEObjsTreeItem* item = nullptr;
    // The row's prefix (a render link's " "), or null.
    const char* prefix = nullptr;
    int32_t entityId = 0;
    // The row above (the logical parent), the first and last row below it,
    // and the next row beside it; FEATURETREE_NO_ROW for none.
    int32_t parent = -1;
    int32_t firstChild = -1;
    int32_t lastChild = -1;
    int32_t next = -1;
    // A link group: the count its prefix shows.
    int32_t groupCount = 0;
    // The connector flags of the row's item.
    uint16_t itemFlags = 0;
    // A link group's kind (FEATURETREE_GROUP_RENDER or _OUTPUT), else 0.
    uint8_t group = 0;
    // Where the build found a link cycle: the row shows the failed badge.
    bool inCycle = false;
    // Placed by the walk of chains and inputs (not a top-level, holder or
    // render row): a second such row of one entity below the same row is a
    // link cycle.
    bool walkPlaced = false;
    // The first row the build placed for its entity, and whether the entity
    // has other rows.
    bool firstOfEntity = false;
    bool shared = false;
    // Whether the row opens on its children when they are made.
    bool expanded = true;
};
inline constexpr uint8_t FEATURETREE_GROUP_RENDER = 1;
inline constexpr uint8_t FEATURETREE_GROUP_OUTPUT = 2;
inline constexpr int32_t FEATURETREE_NO_ROW = -1;

// Places the rows of the selection, each entity row with children opening
// as its entity's rows did (FeatureTree_OpensExpanded): the page's tree is
// empty and the rows are made later (FeatureTree_MakeRows).
void FeatureTree_Build(kelDEObjectsCtlPgC* page);
// One selected entity with what hangs on it.
void FeatureTree_AddTopLevel(kelDEObjectsCtlPgC* page, EntData* entity);
// A solid's history holder at the top level with its chain below; the row of
// the holder (or of the chain's top solid), or FEATURETREE_NO_ROW.
int32_t FeatureTree_AddSolidHistory(kelDEObjectsCtlPgC* page, EntData* solid);
// The builder of an entity's rows (see the source); the entity's row. A
// feature chain is walked in a loop, so its length is bounded by memory alone.
int32_t FeatureTree_BuildItems(kelDEObjectsCtlPgC* page, EntData* entity, int32_t parent, EntData* context,
                               bool outputs);
// One entity row placed last under the parent (top level without one), with
// its link groups; FEATURETREE_NO_ROW when refused.
int32_t FeatureTree_AddItem(kelDEObjectsCtlPgC* page, EntData* entity, int32_t parent, const char* prefix,
                            bool outputs);
// The render and output link groups; the number of linked entities found.
int32_t FeatureTree_AddRenderLinks(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row);
int32_t FeatureTree_AddOutputLinks(kelDEObjectsCtlPgC* page, EntData* entity, int32_t row);
// The entity types whose rows get render links.
bool FeatureTree_HasRenderLinks(int32_t typeCode);
// Whether a row strictly above the row (its logical parents) stands for the entity.
bool FeatureTree_IsOnItemPath(const EntData* entity, int32_t row);
// " [parents/dependents/history dependents]", live links only.
std::string FeatureTree_Suffix(EntData* entity);
// The same into the buffer, which is answered.
inline constexpr int FEATURETREE_SUFFIX_SIZE = 48;
const char* FeatureTree_FormatSuffix(EntData* entity, char (&text)[FEATURETREE_SUFFIX_SIZE]);

// The rows of the last build, in the order it placed them.
const std::vector<FeatureTreeRecord>& FeatureTree_Records();
// Makes the items of the rows still to be made, in the order they show,
// until count more of them show (a row is made with its first child); all
// with FeatureTree_MakeAllRows.
void FeatureTree_MakeRows(int32_t count);
void FeatureTree_MakeAllRows();
bool FeatureTree_AllRowsMade();
// The source that hands the tree control the rows still to be made.
kelTreeRowSource& FeatureTree_RowSource();
// An entity freed: the rows of the last build stop naming it (those still to
// be made will name nothing); true when it had any.
bool FeatureTree_ForgetRecordsOf(const EntData* entity);
// Forgets the rows of the last build (the tree was emptied, or a build begins).
void FeatureTree_ResetBuildState();

// The chain's history holder without changing the model: the live
// LINK_SOLID_HISTORY dependent of the top solid, or null.
EntData* FeatureTree_FindHolder(EntData* solid);
