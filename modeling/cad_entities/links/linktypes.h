// The kinds, roles and states of the links between entities, and their names.
//
// A link kind is a byte: the named kinds 1 to 123, the unnamed kinds 124 to 127
// that some entity classes use, and the wildcards the queries accept (255 every
// kind, 254 every kind but feature-history records, 253 feature-history records
// only). Roles say which end of a link a record's holder is; states say how a
// dependent behaves when its input is deleted and in feature-history walks.
#pragma once

#include <cstdint>

// ---- roles ----
inline constexpr uint8_t LINK_ROLE_NONE = 0;    // a record not filled in yet
inline constexpr uint8_t LINK_ROLE_PARENT = 1;  // the holder is the input; other is its dependent
inline constexpr uint8_t LINK_ROLE_CHILD = 2;   // the holder is the dependent; other is its input

// ---- states ----
inline constexpr uint8_t LINK_STATE_NORMAL = 1;     // the dependent follows its input
inline constexpr uint8_t LINK_STATE_REFERENCE = 2;  // the dependent only refers to its input
inline constexpr uint8_t LINK_STATE_ATTACHED = 3;   // an attachment that outlives its carrier
inline constexpr uint8_t LINK_STATE_HISTORY = 4;    // feature history of solids; follows its input

// ---- query wildcards ----
inline constexpr uint8_t LINK_ALL = 255;
inline constexpr uint8_t LINK_ALL_BUT_HISTORY = 254;
inline constexpr uint8_t LINK_HISTORY_ONLY = 253;  // link_Matches only

// ---- named kinds ----
inline constexpr uint8_t LINK_SPATIAL = 1;
inline constexpr uint8_t LINK_DATA = 2;
inline constexpr uint8_t LINK_AUDIO_FILE = 3;
inline constexpr uint8_t LINK_PICT_FILE = 4;
inline constexpr uint8_t LINK_VIDEO_FILE = 5;
inline constexpr uint8_t LINK_TEXT_FILE = 6;
inline constexpr uint8_t LINK_HYPERCARD_FILE = 7;
inline constexpr uint8_t LINK_ANIM_PATH = 8;
inline constexpr uint8_t LINK_TEXT_CURVE = 9;
inline constexpr uint8_t LINK_POLY_HOLE = 10;
inline constexpr uint8_t LINK_DIMENSION = 11;
inline constexpr uint8_t LINK_WALL = 12;
inline constexpr uint8_t LINK_EXTRUDE_MESH = 13;
inline constexpr uint8_t LINK_SWEEP_MESH = 14;
inline constexpr uint8_t LINK_LATHE_MESH = 15;
inline constexpr uint8_t LINK_CMESH = 16;
inline constexpr uint8_t LINK_RULED_SURF = 17;
inline constexpr uint8_t LINK_POLY_SURF = 18;
inline constexpr uint8_t LINK_FREE_EMPTY = 19;
inline constexpr uint8_t LINK_SOR_SURF = 20;
inline constexpr uint8_t LINK_SCULPT_SURF = 21;
inline constexpr uint8_t LINK_TEXTURE = 22;
inline constexpr uint8_t LINK_SYMBOL = 23;
inline constexpr uint8_t LINK_PLNCURVE_ISECT = 24;
inline constexpr uint8_t LINK_CONSTRAINTS = 25;
inline constexpr uint8_t LINK_FILLET = 26;
inline constexpr uint8_t LINK_POLYGON = 27;
inline constexpr uint8_t LINK_OBJECTINTERSECT = 28;
inline constexpr uint8_t LINK_INSTANCE = 29;
inline constexpr uint8_t LINK_SOLID_SWEEP_PATH = 30;
inline constexpr uint8_t LINK_SOLID_EXTRUDE_VEC = 31;
inline constexpr uint8_t LINK_SOLID_LATHE_AXIS = 32;
inline constexpr uint8_t LINK_CURVE_SOLID = 33;
inline constexpr uint8_t LINK_GROUP = 34;
inline constexpr uint8_t LINK_WALL_INSERT = 35;
inline constexpr uint8_t LINK_ISECT_SURFSURF = 36;
inline constexpr uint8_t LINK_ISECT_PLNSURF = 37;
inline constexpr uint8_t LINK_ISECT_CRVSURF = 38;
inline constexpr uint8_t LINK_ISECT_PROJSURF = 39;
inline constexpr uint8_t LINK_ISECT_CRVSURFPROJ = 40;
inline constexpr uint8_t LINK_WALL_INSERT_SYMB = 41;
inline constexpr uint8_t LINK_PT_ALONG_CURVE = 42;
inline constexpr uint8_t LINK_COONS_SURF = 43;
inline constexpr uint8_t LINK_TUBE_SURF = 44;
inline constexpr uint8_t LINK_SWEEP_SURF = 45;
inline constexpr uint8_t LINK_DIM_ORD_BASE = 46;
inline constexpr uint8_t LINK_DIM_TOLERANCE = 47;
inline constexpr uint8_t LINK_DIM_FRACTION = 48;
inline constexpr uint8_t LINK_SOLID_UNION = 49;
inline constexpr uint8_t LINK_SOLID_SUBTRACT = 50;
inline constexpr uint8_t LINK_SOLID_INTERSECT = 51;
inline constexpr uint8_t LINK_SOLID_SPLIT = 52;
inline constexpr uint8_t LINK_SOLID_FILLET = 53;
inline constexpr uint8_t LINK_SOLID_CHAMFER = 54;
inline constexpr uint8_t LINK_SOLID_HOLE = 55;
inline constexpr uint8_t LINK_SOLID_PID = 56;
inline constexpr uint8_t LINK_SOLID_BOSS = 57;
inline constexpr uint8_t LINK_SOLID_PIPE = 58;
inline constexpr uint8_t LINK_SOLID_CUTOUT = 59;
inline constexpr uint8_t LINK_SOLID_ADDON = 60;
inline constexpr uint8_t LINK_SURFACE_SKIN = 61;
inline constexpr uint8_t LINK_SURFACE_OFFSET = 62;
inline constexpr uint8_t LINK_SOLID_SURFACE = 63;
inline constexpr uint8_t LINK_SOLID_SECTION = 64;
inline constexpr uint8_t LINK_EDGE_SURF = 65;
inline constexpr uint8_t LINK_COPY = 66;
inline constexpr uint8_t LINK_BLEND_SURF = 67;
inline constexpr uint8_t LINK_TANGENT_SURF = 68;
inline constexpr uint8_t LINK_FILLET_SURF = 69;
inline constexpr uint8_t LINK_SOLID_POLAR_ARRAY = 70;
inline constexpr uint8_t LINK_SOLID_RECT_ARRAY = 71;
inline constexpr uint8_t LINK_ORIGIN_MARKER = 72;
inline constexpr uint8_t LINK_AERO_BODY = 73;
inline constexpr uint8_t LINK_TRIM_SURF = 74;
inline constexpr uint8_t LINK_SURFACE_BOOLEAN = 75;
inline constexpr uint8_t LINK_SURFACE_NET = 76;
inline constexpr uint8_t LINK_PROFILE = 77;
inline constexpr uint8_t LINK_DIM_TEXT = 78;
inline constexpr uint8_t LINK_SOLID_SHELL = 79;
inline constexpr uint8_t LINK_SOLID_TAPER = 80;
inline constexpr uint8_t LINK_SOLID_PARTINGLINE = 81;
inline constexpr uint8_t LINK_SOLID_REMOVE_FACE = 82;
inline constexpr uint8_t LINK_SOLID_MOVE_FACE = 83;
inline constexpr uint8_t LINK_SOLID_WARP = 84;
inline constexpr uint8_t LINK_SOLID_OFFSET_FACE = 85;
inline constexpr uint8_t LINK_SOLID_LOFT_FACE = 86;
inline constexpr uint8_t LINK_RENDER_PROPS = 87;
inline constexpr uint8_t LINK_SOLID_THIN = 88;
inline constexpr uint8_t LINK_SOLID_THICKEN = 89;
inline constexpr uint8_t LINK_AUXVIEW_PARENT = 90;
inline constexpr uint8_t LINK_AUXVIEW_CHILD = 91;
inline constexpr uint8_t LINK_SOLID_REPLACE_FACE = 92;
inline constexpr uint8_t LINK_AUXVIEW_VIEWDEPEND = 93;
inline constexpr uint8_t LINK_SOLID_DEFORM = 94;
inline constexpr uint8_t LINK_AUXVIEW_DIMENSION = 95;
inline constexpr uint8_t LINK_ASSEMBLY = 96;
inline constexpr uint8_t LINK_AUXVIEW_COPY = 97;
inline constexpr uint8_t LINK_SPACE_SPLINE = 98;
inline constexpr uint8_t LINK_RENDER_DECAL = 99;
inline constexpr uint8_t LINK_HATCH = 100;
inline constexpr uint8_t LINK_SOLID_LOFT = 101;
inline constexpr uint8_t LINK_SOLID_BEND = 102;
inline constexpr uint8_t LINK_SOLID_TWIST = 103;
inline constexpr uint8_t LINK_SOLID_STRETCH = 104;
inline constexpr uint8_t LINK_SOLID_HISTORY = 105;
inline constexpr uint8_t LINK_BODY_IMPRINT = 106;
inline constexpr uint8_t LINK_SURFACE_HOLDLINE = 107;
inline constexpr uint8_t LINK_SURFACE_GUIDECURVE = 108;
inline constexpr uint8_t LINK_SOLID_GUIDECURVE = 109;
inline constexpr uint8_t LINK_SOLID_RIB = 110;
inline constexpr uint8_t LINK_SOLID_LIP = 111;
inline constexpr uint8_t LINK_SURFACE_MATCH = 112;
inline constexpr uint8_t LINK_SOLID_SHAVE = 113;
inline constexpr uint8_t LINK_SURFACE_JOIN = 114;
inline constexpr uint8_t LINK_SKETCH = 115;
inline constexpr uint8_t LINK_SOLID_2RAIL_SWEEP = 116;
inline constexpr uint8_t LINK_ATT_BOM = 117;
inline constexpr uint8_t LINK_ATT_BOM_TABLE = 118;
inline constexpr uint8_t LINK_BRANCHED_SURF = 119;
inline constexpr uint8_t LINK_SOLID_SHELL_CORE = 120;
inline constexpr uint8_t LINK_SKETCH_AXIS = 121;
inline constexpr uint8_t LINK_SURFACE_CLIP = 122;
inline constexpr uint8_t LINK_SKETCH_PROJECT = 123;
inline constexpr uint8_t LINK_LAST_NAMED = 123;

// ---- unnamed kinds used by entity classes ----
// The placement entities of holes, bosses and the instance-driven feature array.
inline constexpr uint8_t LINK_FEATURE_POINT = 124;
inline constexpr uint8_t LINK_SOLID_FEATURE_INSTANCE = LINK_FEATURE_POINT;
inline constexpr uint8_t LINK_SOLID_FEATURE_ARRAY = 125;  // a feature array's parent solid
inline constexpr uint8_t LINK_LIGHT = 127;                // lights hanging on an entity

// The size of the instance transform a LINK_COPY record carries as extra bytes.
inline constexpr int16_t LINK_COPY_EXTRA_SIZE = 224;

// The name of a kind ("LINK_SPATIAL" ... "LINK_SKETCH_PROJECT", "LINK_ALL" for
// 255); null for every other value.
const char* link_TypeName(uint8_t type);
// The dump text of a role: "none", "Parent->Child", "Child->Parent"; null above 2.
const char* link_RoleName(uint8_t role);
