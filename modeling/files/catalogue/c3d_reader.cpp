// Catalogue part files (see c3d_reader.h).
#include "modeling/files/catalogue/c3d_reader.h"

#include <strings.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

constexpr const char* kSource = "c3d_reader.cpp";
// Characters of a line beyond this count are dropped before the line is split; the parser still
// looks for the real line end, so the next line starts where it should.
constexpr std::size_t kLineKept = 1022;
// Degrees in one radian. The rotation, extrusion and revolution angles of the file are multiplied
// by it, so 1.5707963 in a file becomes 90.
constexpr double kDegrees = 57.29577951308232;
// The profile solids' subtype of a revolution, and the construction kind of
// a region covered directly from its curves.
constexpr uint8_t kLatheSubtype = 1;
constexpr int16_t kRegionKind = 10;

// Texts of the reader's messages.
constexpr uint32_t kTextTitle = 9430;
constexpr uint32_t kTextUnknown = 9431;
constexpr uint32_t kTextMissing = 9432;
constexpr uint32_t kTextNoSolid = 9433;
constexpr uint32_t kTextNotBuilt = 9590;
constexpr uint32_t kTextNoFile = 9435;
constexpr uint32_t kTextFailed = 9436;
constexpr uint32_t kTextRange = 9439;

// One row of the keyword table. The field count leaves out the keyword itself and is a minimum:
// further fields on a line are ignored.
struct Keyword {
    const char* name;
    C3DKeyword keyword;
    std::size_t fields;
    bool numbered;  // field 0 is a solid number that -1000 makes absent
};

// cadis_ReadC3D indexes this table with the value of a C3DKeyword to name a command in a message,
// so the rows must stay in the order of the enumerators.
constexpr Keyword kKeywords[] = {
    {"box", C3DKeyword::Box, 4, true},         {"cylinder", C3DKeyword::Cylinder, 3, true},
    {"sphere", C3DKeyword::Sphere, 2, true},   {"cone", C3DKeyword::Cone, 4, true},
    {"#line", C3DKeyword::Line, 6, false},     {"#circle", C3DKeyword::Circle, 4, false},
    {"#arc", C3DKeyword::Arc, 6, false},       {"move", C3DKeyword::Move, 7, true},
    {"rotatex", C3DKeyword::RotateX, 5, true}, {"rotatey", C3DKeyword::RotateY, 5, true},
    {"rotatez", C3DKeyword::RotateZ, 5, true}, {"subtract", C3DKeyword::Subtract, 2, false},
    {"union", C3DKeyword::Union, 2, false},    {"intersect", C3DKeyword::Intersect, 2, false},
    {"extrude", C3DKeyword::Extrude, 3, true}, {"revolve", C3DKeyword::Revolve, 8, true},
};

// Answers an empty string for an id without a text, so that callers can join the result without a
// test for null.
std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    return text != nullptr ? text : "";
}

std::string Diagnostic(int line, uint32_t id, const std::string& what) {
    return std::to_string(line) + ": " + Text(id) + " " + what;
}

// The fields of one line: a comma separates them except as the first
// character; an empty field ends them.
std::vector<std::string> Fields(const std::string& line) {
    // An empty field stops the split, so "box,1,,3" gives "box" and "1" and is then reported for
    // missing fields. A comma in first place becomes part of the first field. Blanks are kept, so
    // " box" matches no keyword, while a blank before a number does no harm because atof skips it.
    std::vector<std::string> fields;
    std::string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && i > 0) {
            if (current.empty())
                return fields;
            fields.push_back(current);
            current.clear();
        } else {
            current += line[i];
        }
    }
    if (!current.empty())
        fields.push_back(current);
    return fields;
}

// These commands hold two solid numbers, in fields 0 and 1; the other commands hold at most one.
bool BooleanKeyword(C3DKeyword k) {
    return k == C3DKeyword::Subtract || k == C3DKeyword::Union || k == C3DKeyword::Intersect;
}

// Whether a solid number, truncated toward zero, is an int: the only numbers
// of a part file the reader converts to an integer.
bool SolidNumberFits(double v) {
    // The bounds are exclusive and one beyond the int range because the cast drops the fraction:
    // with a 32-bit int, 2147483647.9 still fits as 2147483647, while 2147483648 does not. Casting
    // a double that does not fit is undefined behaviour, so this test must come before the casts
    // in Run, Sweep and Boolean.
    return v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0;
}

bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// ---- the one read in progress ----

struct PartRead {
    // Commands look up their operands here, and cadis_EndPart hands over a solid only when exactly
    // one is left in it.
    std::vector<SolidClass*> parts;  // standing solids, named by number
    // The list cadis_EndPart deletes from. A solid must stay in it after a boolean has used it up,
    // or it would never be freed.
    std::vector<SolidClass*> made;   // every solid the read made, standing or consumed
    // The curves since the last extrusion or revolution; never in the model.
    std::vector<std::unique_ptr<EntData>> profile;
    // Once set it stays set for this read, and cadis_EndPart then hands over nothing, however many
    // solids stand.
    bool failed = false;
};

// Holds the function set through cadis_SetExtrusionMaker. It is empty until then, and an extrusion
// of a valid profile is refused while it is empty.
C3DExtrusionMaker& ExtrusionMaker() {
    static C3DExtrusionMaker maker;
    return maker;
}

// The single slot for a read: cadis_BeginPart fills it, cadis_ReadC3D works on it and
// cadis_EndPart empties it. Two reads cannot overlap.
std::unique_ptr<PartRead>& Current() {
    static std::unique_ptr<PartRead> read;
    return read;
}

std::string Number(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

// Solids are found by name, which Keep sets to the number in decimal. If a file makes the same
// number twice, both solids stand and the first one answers to it.
SolidClass* Find(PartRead& read, int n) {
    const std::string name = Number(n);
    for (SolidClass* s : read.parts)
        if (s->Name() != nullptr && name == s->Name())
            return s;
    return nullptr;
}

// Enters a new solid into the read under its number. Pass inModel as true for a solid that is
// already in ModelList, as BuildProfileSolid does, so that it is not appended twice.
void Keep(PartRead& read, SolidClass* solid, int n, bool inModel = false) {
    solid->SetName(Number(n).c_str());
    read.parts.push_back(solid);
    read.made.push_back(solid);
    if (!inModel)
        ModelList->Append(solid);
}

// Takes ownership of the curve in every case. A curve that could not be made is left out without a
// message, and the read goes on.
void AddToProfile(PartRead& read, int32_t status, EntData* curve) {
    if (status == 0 && curve != nullptr)
        read.profile.emplace_back(curve);
    else
        delete curve;
}

// An entity of the model only while a profile solid is built from it.
struct Scaffold {
    // Takes ownership of the entity. When the model does not accept it, it is deleted and the
    // member becomes null, so users must test the member after construction.
    explicit Scaffold(EntData* made) : entity(made) {
        if (entity == nullptr)
            return;
        entity->Flags().hiddenState = 1;
        if (!ModelList->Append(entity)) {
            delete entity;
            entity = nullptr;
        }
    }
    ~Scaffold() {
        if (entity == nullptr)
            return;
        // The links go first, so that nothing is still linked to the entity when it leaves the
        // model and is deleted.
        link_RemoveAll(entity, 0, 0);
        ModelList->RemoveEntity(entity);
        delete entity;
    }
    Scaffold(const Scaffold&) = delete;
    Scaffold& operator=(const Scaffold&) = delete;
    EntData* entity;
};

// The planar region the profile's curves bound; null for an empty profile or
// curves that bound none.
ASurfClass* ProfileRegion(PartRead& read) {
    // The caller owns the region returned. The curves are only lent to the chaining and still
    // belong to the profile, which must therefore outlive this call.
    if (read.profile.empty())
        return nullptr;
    auto region = std::make_unique<ASurfClass>();
    region->SetSubType(ASURF_PLANAR_REGION);
    region->SetConstructionKind(kRegionKind);
    kelList curves;
    for (const std::unique_ptr<EntData>& curve : read.profile)
        curves.Add(curve.get());
    int status = 0;
    // Both tests are needed: the chaining can refuse the curves, and a region without a body gives
    // the sweep nothing to work on. In either case the unique_ptr frees the region.
    if (!curve_ChainJoin(&curves, region.get(), &status, false) || !GEI_GetBody(region.get()))
        return nullptr;
    return region.release();
}

// Builds the profile solid linked to its scaffolds: true when it stands (as
// a plain solid of the part, the scaffolds' links gone), false when the
// kernel could not build it (nothing of it left).
bool BuildProfileSolid(PartRead& read, std::unique_ptr<SolidClass> solid, int n) {
    // Expects the links to the scaffolds to be in place already, because Update builds the body
    // from them. On failure the solid is unlinked, taken out of the model if it got there, and
    // freed by the unique_ptr on return.
    SolidClass* s = solid.get();
    const bool appended = ModelList->Append(s);
    if (!appended || s->Update() == 0 || !s->Body()) {
        link_RemoveAll(s, 0, 0);
        if (appended)
            ModelList->RemoveEntity(s);
        return false;
    }
    // The profile and axis go with the read: the solid keeps its body only.
    link_RemoveAll(s, 0, 0);
    // Turned into a plain solid only after the body exists, since the earlier subtype belongs to a
    // solid built from a profile. Keep is told that the solid is already in the model.
    s->SetSubType(solidsub::plain);
    Keep(read, solid.release(), n, true);
    return true;
}

// "extrude" and "revolve": false when the profile bounds a region but the
// kernel builds no solid from it. The profile is emptied in every case.
bool Sweep(PartRead& read, const C3DCommand& c) {
    const std::vector<double>& f = c.fields;
    const int n = static_cast<int>(f[0]);
    // The region is built before the profile is cleared, because it is made from those curves. The
    // scaffold removes it again on each way out of this function.
    Scaffold region(ProfileRegion(read));
    read.profile.clear();
    if (region.entity == nullptr)
        return true;  // no profile: nothing is made
    if (c.keyword == C3DKeyword::Extrude) {
        if (!ExtrusionMaker())
            return false;
        // The solid is extruded along z by field 1. The angle in field 2 follows in D2, converted
        // to degrees.
        std::unique_ptr<SolidClass> solid(ExtrusionMaker()(Pt3D(0, 0, f[1])));
        if (!solid)
            return false;
        link_Add(region.entity, solid.get(), LINK_SOLID_EXTRUDE_VEC, 0, 1);
        solid->data.D2 = f[2] * kDegrees;
        return BuildProfileSolid(read, std::move(solid), n);
    }
    const Pt3D from(f[1], f[2], f[3]);
    const Pt3D to(f[4], f[5], f[6]);
    EntData* line = nullptr;
    int32_t status = 0;
    // Fields 1 to 6 are two points on the axis of revolution and field 7 is the angle. For a half
    // turn the file holds 3.14159265, and D1 receives 180.
    entapi_CreateLine(&status, &from, &to, &line);
    if (status != 0) {
        delete line;
        return false;
    }
    Scaffold axis(line);
    if (axis.entity == nullptr)
        return false;
    auto solid = std::make_unique<SolidClass>();
    solid->SetSubType(kLatheSubtype);
    solid->data.D1 = f[7] * kDegrees;
    solid->data.D2 = 0;
    solid->data.L1 = 0;
    // The region is linked before the axis, both with the same link type.
    link_Add(region.entity, solid.get(), LINK_SOLID_LATHE_AXIS, 0, 1);
    link_Add(axis.entity, solid.get(), LINK_SOLID_LATHE_AXIS, 0, 1);
    return BuildProfileSolid(read, std::move(solid), n);
}

// Takes a solid out of the standing ones without deleting it: the list of made solids still points
// to it, and cadis_EndPart frees it.
void Drop(PartRead& read, SolidClass* solid) {
    for (auto it = read.parts.begin(); it != read.parts.end(); ++it)
        if (*it == solid) {
            read.parts.erase(it);
            break;
        }
    solid->Flags().SetDeleteState(ENT_TEMPORARY);
    solid->SetName("");
}

// Answers false only when an operand is not standing. A boolean the kernel refuses answers true,
// and the unused result is freed.
bool Boolean(PartRead& read, const C3DCommand& c) {
    const int n = static_cast<int>(c.fields[0]);
    const int m = static_cast<int>(c.fields[1]);
    SolidClass* blank = Find(read, n);
    SolidClass* tool = Find(read, m);
    if (blank == nullptr || tool == nullptr)
        return false;
    auto result = std::make_unique<SolidClass>();
    result->SetSubType(solidsub::plain);
    kelList tools;
    tools.Add(tool);
    int16_t made = 0;
    if (c.keyword == C3DKeyword::Subtract)
        made = GEI_BuildSubtract(blank, &tools, result.get());
    else if (c.keyword == C3DKeyword::Union)
        made = GEI_BuildUnion(blank, &tools, result.get());
    else
        made = GEI_BuildIntersect(blank, tool, result.get(), 1);
    // Both operands then remain standing, so unless a later command merges them the part ends with
    // more than one solid and cadis_EndPart answers -1.
    if (made != 1)
        return true;  // the operands stay as they were; the read goes on
    // The result takes over the number of the first operand. After "subtract,1,2" later commands
    // reach the result as solid 1, and a command that names 2 fails.
    Drop(read, blank);
    Drop(read, tool);
    Keep(read, result.release(), n);
    return true;
}

void Place(SolidClass* solid, const Matrix3D& m) {
    solid->Transform(2, m);
}

// Runs one command; false when an operand it names was never made.
bool Run(PartRead& read, const C3DCommand& c) {
    const std::vector<double>& f = c.fields;
    const Pt3D origin(0, 0, 0);
    switch (c.keyword) {
        case C3DKeyword::Box:
            Keep(read, new BlockClass(origin, f[1], f[2], f[3]), static_cast<int>(f[0]));
            return true;
        case C3DKeyword::Cylinder:
            // The same radius is passed for both ends, which makes the cylinder a special case of
            // the cone below.
            Keep(read, new CylinderClass(origin, f[1], f[1], f[2]), static_cast<int>(f[0]));
            return true;
        case C3DKeyword::Sphere:
            Keep(read, new SphereClass(origin, f[1]), static_cast<int>(f[0]));
            return true;
        case C3DKeyword::Cone:
            // The file order differs from the constructor order: "cone,1,10,5,2" calls the
            // constructor with 5, 2 and then 10.
            Keep(read, new CylinderClass(origin, f[2], f[3], f[1]), static_cast<int>(f[0]));
            return true;
        case C3DKeyword::Move: {
            SolidClass* s = Find(read, static_cast<int>(f[0]));
            if (s == nullptr)
                return false;
            Matrix3D m;
            // The two points only define a shift, not a target position: "move,1,10,0,0,25,0,0"
            // moves solid 1 by 15 along x, wherever it stands.
            m.Translate(f[4] - f[1], f[5] - f[2], f[6] - f[3]);
            m.SetType(MATRIX3D_TRANSLATION);
            Place(s, m);
            return true;
        }
        case C3DKeyword::RotateX:
        case C3DKeyword::RotateY:
        case C3DKeyword::RotateZ: {
            SolidClass* s = Find(read, static_cast<int>(f[0]));
            if (s == nullptr)
                return false;
            const Pt3D axis = c.keyword == C3DKeyword::RotateX   ? Pt3D(1, 0, 0)
                              : c.keyword == C3DKeyword::RotateY ? Pt3D(0, 1, 0)
                                                                 : Pt3D(0, 0, 1);
            Matrix3D m;
            // The axis runs through the point in fields 1 to 3, parallel to the x, y or z axis, so
            // a solid away from that point also changes its place.
            Matrix3D::AxisRotation(&m, Pt3D(f[1], f[2], f[3]), axis, f[4] * kDegrees);
            Place(s, m);
            return true;
        }
        case C3DKeyword::Subtract:
        case C3DKeyword::Union:
        case C3DKeyword::Intersect:
            return Boolean(read, c);
        case C3DKeyword::Line: {
            const Pt3D from(f[0], f[1], f[2]);
            const Pt3D to(f[3], f[4], f[5]);
            EntData* line = nullptr;
            int32_t status = 0;
            entapi_CreateLine(&status, &from, &to, &line);
            AddToProfile(read, status, line);
            return true;
        }
        case C3DKeyword::Circle: {
            const Pt3D centre(f[0], f[1], f[2]);
            EntData* circle = nullptr;
            int32_t status = 0;
            // A radius of zero, a negative one or one outside these limits adds no curve, and the
            // command still counts as run.
            if (f[3] > 1e-14 && f[3] < 1e16) {
                entapi_CreateCircle(&status, &centre, f[3], &circle);
                AddToProfile(read, status, circle);
            }
            return true;
        }
        case C3DKeyword::Arc: {
            const Pt3D centre(f[0], f[1], f[2]);
            EntData* arc = nullptr;
            int32_t status = 0;
            entapi_CreateArcAngles(&status, &centre, f[3], f[4], f[5], &arc);
            AddToProfile(read, status, arc);
            return true;
        }
        case C3DKeyword::Extrude:
        case C3DKeyword::Revolve:
            return true;  // run by the reader, which names what the kernel refused
    }
    return true;
}

// Puts all diagnostics into one message, each on its own line below the path, so the user sees a
// single box per failed read. The same text goes to the log first.
void Report(const std::vector<std::string>& diagnostics, const char* path) {
    std::string text = Text(kTextFailed) + " " + (path != nullptr ? path : "");
    for (const std::string& d : diagnostics)
        text += "\n" + d;
    LOGGER_Warning(text.c_str(), kSource, __LINE__);
    msgbox_Show(1, text.c_str(), Text(kTextTitle).c_str());
}

}  // namespace

// Goes on after a bad line, so one pass collects the diagnostics of the whole text. It answers
// true only when there were none; the script may then still be empty, as for a null or blank text.
// Good commands are added even when other lines fail, so the caller must check the answer before
// running them. Both output pointers may be null.
bool cadis_ParseC3D(const char* text, std::size_t size, C3DScript* script,
                    std::vector<std::string>* diagnostics) {
    std::size_t start = 0;
    int lineNumber = 0;
    bool clean = true;
    auto note = [&](std::string d) {
        clean = false;
        if (diagnostics != nullptr)
            diagnostics->push_back(std::move(d));
    };
    while (text != nullptr && start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string line(text + start, std::min(end - start, kLineKept));
        start = end;
        // A carriage return, a line feed or the pair in this order ends one line. Blank lines are
        // counted as well, so the numbers in the messages match those in a text editor.
        if (start < size && text[start] == '\r')
            ++start;
        if (start < size && text[start] == '\n')
            ++start;
        ++lineNumber;
        if (Blank(line))
            continue;
        const std::vector<std::string> fields = Fields(line);
        const Keyword* k = nullptr;
        // The whole first field must match, in upper or lower case: "BOX" is accepted, "boxes" is
        // not.
        for (const Keyword& each : kKeywords)
            if (!fields.empty() && strcasecmp(fields[0].c_str(), each.name) == 0)
                k = &each;
        if (k == nullptr) {
            note(Diagnostic(lineNumber, kTextUnknown, fields.empty() ? line : fields[0]));
            continue;
        }
        // One more than the table's count, because the keyword is a field too: "box,1,2,3,4"
        // splits into five.
        if (fields.size() < k->fields + 1) {
            note(Diagnostic(lineNumber, kTextMissing, k->name));
            continue;
        }
        C3DCommand command;
        command.keyword = k->keyword;
        command.line = lineNumber;
        // Text that does not start with a number is read by atof as 0. It also accepts "inf" and
        // "nan", which the range test below refuses.
        for (std::size_t i = 1; i <= k->fields; ++i)
            command.fields.push_back(std::atof(fields[i].c_str()));
        // A number beyond the model's reach never goes to the kernel, and a
        // solid number is taken as an integer: it must be one once truncated.
        bool finite = true;
        for (double v : command.fields)
            finite = finite && std::isfinite(v) && std::fabs(v) < 1e12;
        // Counts how many leading fields must fit an int: two for a boolean, one for a numbered
        // command, none for a curve or when the range test has already failed.
        const std::size_t numbers = !finite ? 0 : BooleanKeyword(k->keyword) ? 2 : k->numbered ? 1 : 0;
        for (std::size_t i = 0; i < numbers; ++i)
            finite = finite && SolidNumberFits(command.fields[i]);
        if (!finite) {
            note(Diagnostic(lineNumber, kTextRange, k->name));
            continue;
        }
        // Skipped without a diagnostic, but only after the range tests, so its numbers must still
        // be valid. A skipped extrude or revolve never reaches Sweep and leaves the profile
        // collected so far for the next one.
        if (k->numbered && command.fields[0] == C3D_NO_SOLID)
            continue;
        if (script != nullptr)
            script->commands.push_back(std::move(command));
    }
    return clean;
}

// Each call needs a matching cadis_EndPart. Starting again drops only the record and the profile
// of the previous read; solids it put into the model leave it through cadis_EndPart alone.
void cadis_BeginPart() {
    Current() = std::make_unique<PartRead>();
}

bool cadis_ReadC3D(const char* path) {
    PartRead* read = Current().get();
    // Needs a read begun with cadis_BeginPart and a model to fill. These cases fail without a
    // message.
    if (read == nullptr || path == nullptr || ModelList == nullptr) {
        if (read != nullptr)
            read->failed = true;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read->failed = true;
        Report({Text(kTextNoFile)}, path);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    C3DScript script;
    std::vector<std::string> diagnostics;
    // Nothing is run unless the whole file parsed, so a bad last line keeps the first box from
    // being made.
    if (!cadis_ParseC3D(text.data(), text.size(), &script, &diagnostics)) {
        read->failed = true;
        Report(diagnostics, path);
        return false;
    }
    // Commands run in file order, since they refer to solids and curves made before them. The
    // first failure stops the run; what was made until then stays in the model until cadis_EndPart
    // clears it.
    for (const C3DCommand& c : script.commands) {
        // Handled outside Run because failure means something else here: the message names the
        // keyword the kernel could not build instead of a solid number.
        if (c.keyword == C3DKeyword::Extrude || c.keyword == C3DKeyword::Revolve) {
            if (!Sweep(*read, c)) {
                read->failed = true;
                Report({Diagnostic(c.line, kTextNotBuilt, kKeywords[static_cast<int>(c.keyword)].name)},
                       path);
                return false;
            }
            continue;
        }
        if (!Run(*read, c)) {
            read->failed = true;
            Report({Diagnostic(c.line, kTextNoSolid, Number(static_cast<int>(c.fields[0])))}, path);
            return false;
        }
    }
    return true;
}

// Answers the id of the one solid left, or -1 when no read was begun, the read failed, or the
// count of standing solids is not one. The output pointer may be null and is set to null first, so
// it never keeps an old value.
int32_t cadis_EndPart(const char* name, EntData** solid, bool fromFile) {
    if (solid != nullptr)
        *solid = nullptr;
    // Moving the read out empties the slot at once, so the read is over even when it failed, and a
    // second call answers -1.
    std::unique_ptr<PartRead> read = std::move(Current());
    if (!read)
        return -1;
    // Curves that no extrusion or revolution used are freed here.
    read->profile.clear();
    SolidClass* kept = !read->failed && read->parts.size() == 1 ? read->parts.front() : nullptr;
    // What the read made and does not hand over leaves the model again.
    for (SolidClass* s : read->made) {
        // The other solids, operands used up by booleans included, are taken out of the model
        // before they are deleted, so the model holds no pointer to freed memory.
        if (s == kept)
            continue;
        if (ModelList != nullptr)
            ModelList->RemoveEntity(s);
        delete s;
    }
    if (kept == nullptr)
        return -1;
    // The name replaces the number the solid carried during the read.
    kept->SetName(name != nullptr ? name : "");
    if (!fromFile)
        kept->SetSubType(CADIS_PART_SUBTYPE);
    if (solid != nullptr)
        *solid = kept;
    return kept->GetId();
}

void cadis_SetExtrusionMaker(C3DExtrusionMaker maker) {
    // Replaces the earlier maker. An empty one switches extrusion off again.
    ExtrusionMaker() = std::move(maker);
}

void cadis_ScalePart(EntData* solid) {
    if (solid == nullptr)
        return;
    Matrix3D m;
    // One inch is 25.4 millimetres, so an edge of 50.8 in the file becomes 2 in the model. Each
    // call scales again, so call it once per part.
    m.ScaleUniform(1.0 / 25.4);
    m.SetType(MATRIX3D_SCALE);
    solid->Transform(2, m);
}
