// The Illustrator import: the line parser into paths, texts and group ends,
// then the entities made from a parse that held together.
#include "modeling/files/ai/ai_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/ai/ai_texts.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr double kPointsPerUnit = 72.0;
// Coordinates beyond this many points are not a drawing: the entity layer
// refuses points from 1e9 units on.
constexpr double kLargestPoints = 1e10;
constexpr double kJoinGap = 0.0001;
constexpr double kJoinDot = 0.999;

struct Fault {
    uint32_t text;
    const char* english;
};
constexpr Fault kBadNumber = {AI_TEXT_BAD_NUMBER,
                              "A number of a path or colour is missing or cannot be read."};
constexpr Fault kCutPath = {AI_TEXT_CUT_PATH, "The file ends inside a path."};
constexpr Fault kBadBox = {AI_TEXT_BAD_BOX, "The bounding box does not hold four numbers."};

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// Leading blanks dropped, each run of blanks inside folded to one, trailing
// blanks dropped; into out, which keeps its storage from line to line.
void Squeeze(std::string_view line, std::string* out) {
    out->resize(line.size());
    char* to = out->data();
    std::size_t n = 0;
    for (const char c : line) {
        if (!Blank(c))
            to[n++] = c;
        else if (n > 0 && to[n - 1] != ' ')
            to[n++] = ' ';
    }
    if (n > 0 && to[n - 1] == ' ')
        --n;
    out->resize(n);
}

bool InRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= kLargestPoints;
}

// The characters [from, to) as a whole number, in any locale, finite and
// within the drawing's range.
bool NumberOf(const char* from, const char* to, double* value) {
    double v = 0.0;
    const auto [end, error] = std::from_chars(from, to, v);
    if (from == to || error != std::errc() || end != to || !InRange(v))
        return false;
    *value = v;
    return true;
}

bool Number(const std::string& token, double* value) {
    return NumberOf(token.data(), token.data() + token.size(), value);
}

// The next `count` tokens from the cursor as numbers, read in place.
bool Numbers(const char** cursor, int count, double* out) {
    const char* p = *cursor;
    for (int i = 0; i < count; ++i) {
        while (*p != '\0' && Blank(*p))
            ++p;
        const char* end = p;
        while (*end != '\0' && !Blank(*end))
            ++end;
        if (!NumberOf(p, end, &out[i]))
            return false;
        p = *end != '\0' ? end + 1 : end;
    }
    *cursor = p;
    return true;
}

// The text between the first "(" and its closing ")": "\ddd" an octal code,
// a backslash before anything else keeps that character; at most `limit`
// characters kept.
std::string Parenthesised(const std::string& line, std::size_t limit) {
    std::string out;
    std::size_t i = line.find('(');
    if (i == std::string::npos)
        return out;
    for (++i; i < line.size() && line[i] != ')'; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            ++i;
            c = line[i];
            if (c >= '0' && c <= '7') {
                int code = 0;
                for (int digits = 0; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++digits, ++i)
                    code = code * 8 + (line[i] - '0');
                --i;
                c = static_cast<char>(code & 0xFF);
            }
        }
        if (out.size() < limit)
            out.push_back(c);
    }
    return out;
}

// A text string: the characters after the first one up to the last ")" before
// the operator, a backslash dropped and the character after it kept.
std::string TextString(const std::string& line) {
    std::string out;
    const std::size_t close = line.rfind(')', line.size() - 2);
    if (close == std::string::npos || close == 0)
        return out;
    for (std::size_t i = 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close)
            c = line[++i];
        if (out.size() < AI_TEXT_CHARS)
            out.push_back(c);
    }
    return out;
}

// The font of a "Tf" line: "/_ArialMT" is ArialMT, whose table name is
// Arial; Helvetica is drawn with Arial.
std::string FontName(std::string token) {
    if (!token.empty() && token[0] == '/')
        token.erase(0, 1);
    if (!token.empty() && token[0] == '_')
        token.erase(0, 1);
    static const std::pair<const char*, const char*> kTableNames[] = {
        {"Helvetica", "Arial"},
        {"ArialMT", "Arial"},
        {"CourierNewPSMT", "Courier New"},
        {"TimesNewRomanPSMT", "Times New Roman"},
        {"ComicSansMS", "Comic Sans MS"},
        {"Arial-Black", "Arial Black"},
    };
    for (const auto& [postScript, table] : kTableNames)
        if (token == postScript)
            return table;
    return token.substr(0, AI_FONT_NAME_CHARS);
}

Pt3D Units(double x, double y) {
    return Pt3D(x / kPointsPerUnit, y / kPointsPerUnit, 0.0);
}

class Parser {
  public:
    AiParsed Run(const char* data, std::size_t size) {
        std::size_t at = 0;
        while (at < size && !out_.damaged) {
            std::size_t end = at;
            while (end < size && data[end] != '\n' && data[end] != '\r')
                ++end;
            ++lineNumber_;
            Squeeze(std::string_view(data + at, end - at), &line_);
            Line(line_);
            at = end;
            if (at < size && data[at] == '\r')
                ++at;
            if (at < size && data[at] == '\n')
                ++at;
        }
        if (!out_.damaged && !path_.empty())
            Damage(kCutPath);
        if (out_.damaged)
            return std::move(out_);
        // Groups left open are placed, innermost first.
        while (!groups_.empty())
            CloseGroup();
        return std::move(out_);
    }

  private:
    void Damage(const Fault& fault) {
        if (out_.damaged)
            return;
        out_.damaged = true;
        out_.faultText = fault.text;
        out_.fault = fault.english;
        out_.faultLine = lineNumber_;
        out_.items.clear();
    }

    void Line(const std::string& line) {
        if (!inBody_) {
            if (line == "%%EndSetup")
                inBody_ = true;
            else if (line.rfind("%%BoundingBox:", 0) == 0)
                BoundingBox(line.c_str() + 14);
            return;
        }
        const std::size_t n = line.size();
        if (n == 1)
            OneCharacter(line[0]);
        else if (n == 2)
            TwoCharacters(line);
        else if (n > 2)
            Operator(line);
    }

    void BoundingBox(const char* rest) {
        const char* cursor = rest;
        const std::string first = AI_NextToken(&cursor);
        if (first == "(atend)")
            return;
        cursor = rest;
        double box[4];
        if (!Numbers(&cursor, 4, box) || !AI_NextToken(&cursor).empty())
            Damage(kBadBox);
    }

    void OneCharacter(char c) {
        switch (c) {
            case 'F':
            case 'f':
            case 'B':
            case 'b':
            case 's':
                // Every fill closes its outline, and so does the closing stroke.
                Close();
                [[fallthrough]];
            case 'S':
                Paint(c);
                break;
            case 'N':
            case 'n':
                // An unpainted path (a clip or a text's path) is dropped.
                path_.clear();
                break;
            default:
                break;
        }
    }

    void TwoCharacters(const std::string& line) {
        if (line == "*u") {
            groups_.push_back(out_.groups++);
        } else if (line == "*U") {
            if (!groups_.empty())
                CloseGroup();
        } else if (line == "Bb") {
            fill_ = Color8(128, 128, 128);
        }
    }

    void Operator(const std::string& line) {
        const std::string_view op(line.data() + line.size() - 2, 2);
        const char* cursor = line.c_str();
        double v[6];
        // The path operators first: they are most of a drawing's lines.
        if (op == " l" || op == " L") {
            if (!Numbers(&cursor, 2, v))
                return Damage(kBadNumber);
            LinePiece(Units(v[0], v[1]));
        } else if (op == "Ln") {
            layer_ = Parenthesised(line, AI_LAYER_NAME_CHARS);
        } else if (op == " c" || op == " C") {
            if (!Numbers(&cursor, 6, v))
                return Damage(kBadNumber);
            Cubic(current_, Units(v[0], v[1]), Units(v[2], v[3]), Units(v[4], v[5]));
        } else if (op == " v" || op == " V" || op == " y" || op == " Y") {
            if (!Numbers(&cursor, 4, v))
                return Damage(kBadNumber);
            // One control point given: "v" shares the first with the current
            // point, "y" the second with the end point.
            const Pt3D control = Units(v[0], v[1]), end = Units(v[2], v[3]);
            if (Pt3D_Collinear(current_, control, end))
                LinePiece(end);
            else if (op[1] == 'v' || op[1] == 'V')
                Cubic(current_, current_, control, end);
            else
                Cubic(current_, control, end, end);
        } else if (op == " m") {
            if (!Numbers(&cursor, 2, v))
                return Damage(kBadNumber);
            current_ = start_ = Units(v[0], v[1]);
        } else if (op == " k" || op == " K") {
            if (!Numbers(&cursor, 4, v))
                return Damage(kBadNumber);
            (op[1] == 'K' ? stroke_ : fill_) = AI_CmykToRgb(v[0], v[1], v[2], v[3]);
        } else if (op == " x" || op == " X") {
            if (!Numbers(&cursor, 4, v))
                return Damage(kBadNumber);
            AI_SkipParenthesised(&cursor);
            if (!Numbers(&cursor, 1, &v[4]))
                return Damage(kBadNumber);
            const double keep = 1.0 - v[4];
            (op[1] == 'X' ? stroke_ : fill_) =
                AI_CmykToRgb(v[0] * keep, v[1] * keep, v[2] * keep, v[3] * keep);
        } else if (op == " g" || op == " G") {
            if (!Numbers(&cursor, 1, v))
                return Damage(kBadNumber);
            const auto grey = static_cast<uint8_t>(std::clamp(std::trunc(v[0] * 255.0), 0.0, 255.0));
            (op[1] == 'G' ? stroke_ : fill_) = Color8(grey, grey, grey);
        } else if (op == " p") {
            fill_ = Color8(192, 192, 192);
        } else if (op == " P") {
            stroke_ = Color8(192, 192, 192);
        } else if (op == "To") {
            textPosition_ = Pt3D();
            textAngle_ = 0.0;
        } else if (op == "Tf") {
            font_ = FontName(AI_NextToken(&cursor));
            double size = 0.0;
            if (Number(AI_NextToken(&cursor), &size))
                fontSize_ = size / kPointsPerUnit;
        } else if (op == "Tp" || op == "Tm") {
            if (!Numbers(&cursor, 6, v))
                return Damage(kBadNumber);
            textPosition_ = Units(v[4], v[5]);
            textAngle_ = GEOM_AngleAbout(Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(v[0], v[1], 0), Pt3D(0, 0, 1));
        } else if (op == "Tx") {
            Text(line);
        }
    }

    void Piece(AiPiece piece) {
        piece.colour = stroke_;
        piece.layer = layer_;
        path_.push_back(std::move(piece));
    }

    void LinePiece(const Pt3D& end) {
        AiPiece piece;
        piece.points[0] = current_;
        piece.points[1] = end;
        Piece(std::move(piece));
        current_ = end;
    }

    void Cubic(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) {
        AiPiece piece;
        piece.cubic = true;
        piece.points[0] = a;
        piece.points[1] = b;
        piece.points[2] = c;
        piece.points[3] = d;
        Piece(std::move(piece));
        current_ = d;
    }

    // The closing line from the current point back to the subpath's start.
    void Close() {
        if (!path_.empty() && !(current_ == start_))
            LinePiece(start_);
    }

    void Paint(char op) {
        if (path_.empty())
            return;
        AiPath path;
        path.pieces = std::move(path_);
        path.paint = op;
        path.stroke = stroke_;
        path.fill = fill_;
        path.layer = layer_;
        path.group = groups_.empty() ? -1 : groups_.back();
        out_.items.emplace_back(std::move(path));
        path_.clear();
    }

    void Text(const std::string& line) {
        AiText text;
        text.text = TextString(line);
        if (text.text.empty())
            return;
        text.position = textPosition_;
        text.angle = textAngle_;
        text.height = fontSize_;
        text.font = font_;
        text.colour = stroke_;
        text.layer = layer_;
        out_.items.emplace_back(std::move(text));
    }

    void CloseGroup() {
        out_.items.emplace_back(AiGroupEnd{groups_.back(), layer_});
        groups_.pop_back();
    }

    AiParsed out_;
    std::string line_;
    long lineNumber_ = 0;
    bool inBody_ = false;
    Pt3D current_;
    Pt3D start_;
    std::vector<AiPiece> path_;
    std::vector<int> groups_;
    Color8 stroke_;
    Color8 fill_;
    std::string layer_;
    Pt3D textPosition_;
    double textAngle_ = 0.0;
    // Before any "Tf" a text is 12 points high.
    double fontSize_ = 12.0 / kPointsPerUnit;
    std::string font_;
};

// ---- entities ----

class Builder {
  public:
    Builder(const AiParsed& parsed, const AiImportOptions& options)
        : options_(options), groups_(static_cast<std::size_t>(parsed.groups), nullptr) {}

    std::vector<EntData*> Build(AiParsed* parsed) {
        for (AiItem& item : parsed->items) {
            if (auto* path = std::get_if<AiPath>(&item))
                Path(path);
            else if (const auto* text = std::get_if<AiText>(&item))
                Text(*text);
            else
                GroupEnd(std::get<AiGroupEnd>(item));
        }
        return std::move(placed_);
    }

  private:
    static void SetLayer(EntData* entity, const std::string& layer) {
        if (layer.empty())
            return;
        int32_t status = 0;
        entapi_SetLayerByName(&status, entity, layer.c_str(), 1);
        entapi_SetLayerVisible(&status, layer.c_str(), 1);
    }

    EntData* Group(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= groups_.size())
            return nullptr;
        EntData*& group = groups_[static_cast<std::size_t>(index)];
        if (group == nullptr) {
            int32_t status = 0;
            entapi_CreateGroup(&status, "AI Group", &group);
        }
        return group;
    }

    // Into the innermost open group (when there is one), then the model.
    void Place(EntData* entity, int group, bool intoGroup) {
        if (intoGroup)
            if (EntData* g = Group(group)) {
                int32_t status = 0;
                entapi_AddToGroup(&status, entity, g);
            }
        placed_.push_back(entity);
    }

    static EntData* MakePiece(const AiPiece& piece) {
        int32_t status = 0;
        EntData* entity = nullptr;
        if (piece.cubic)
            entapi_CreateBSpline(&status, 0, piece.points, 4, &entity);
        else
            entapi_CreateLine(&status, &piece.points[0], &piece.points[1], &entity);
        if (entity == nullptr)
            return nullptr;
        entapi_SetColor(&status, entity, piece.colour);
        SetLayer(entity, piece.layer);
        return entity;
    }

    std::vector<EntData*> MakePieces(const std::vector<AiPiece>& pieces) {
        std::vector<EntData*> out;
        for (const AiPiece& piece : pieces)
            if (EntData* entity = MakePiece(piece))
                out.push_back(entity);
        return out;
    }

    void Path(AiPath* given) {
        const AiPath& path = *given;
        const bool filled = path.paint != 'S' && path.paint != 's';
        if (filled && options_.polygonsFromFills != 0)
            return Polygon(path);
        if (filled && options_.joinFilledPieces != 0)
            AI_JoinPathPieces(&given->pieces);
        const std::vector<EntData*> made = MakePieces(path.pieces);
        if (made.size() > 1 && options_.groupPieces != 0) {
            int32_t status = 0;
            EntData* group = nullptr;
            entapi_CreateGroup(&status, "", &group);
            if (group != nullptr) {
                for (EntData* entity : made) {
                    placed_.push_back(entity);
                    entapi_AddToGroup(&status, entity, group);
                }
                SetLayer(group, path.layer);
                // A stroked path's group stays out of the open group.
                Place(group, path.group, filled);
                return;
            }
        }
        for (EntData* entity : made)
            Place(entity, path.group, filled);
    }

    void Polygon(const AiPath& path) {
        auto polygon = std::make_unique<PolyClass>();
        const bool allLines = std::none_of(path.pieces.begin(), path.pieces.end(),
                                           [](const AiPiece& piece) { return piece.cubic; });
        std::vector<EntData*> parents;
        if (allLines) {
            std::vector<Pt3D> points;
            points.reserve(path.pieces.size() + 1);
            for (const AiPiece& piece : path.pieces) {
                if (points.empty())
                    points.push_back(piece.points[0]);
                points.push_back(piece.points[1]);
            }
            polygon->SetSubType(POLY_FREE);
            polygon->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        } else {
            parents = MakePieces(path.pieces);
            if (parents.empty())
                return;
            polygon->SetSubType(POLY_CURVES);
            for (EntData* parent : parents)
                link_Add(parent, polygon.get(), LINK_POLYGON, 0, 1);
        }
        int32_t status = 0;
        SetLayer(polygon.get(), path.layer);
        entapi_SetColor(&status, polygon.get(), path.stroke);
        PolyBlock& block = polygon->Block();
        block.fillColor = path.fill;
        block.fillPattern = 1;
        block.outline = path.paint == 'B' || path.paint == 'b' ? 1 : 0;
        polygon->Update();
        for (EntData* parent : parents)
            Place(parent, path.group, true);
        Place(polygon.release(), path.group, true);
    }

    void Text(const AiText& text) {
        int32_t status = 0;
        EntData* entity = nullptr;
        entapi_CreateText(&status, &text.position, &entity);
        if (entity == nullptr)
            return;
        entapi_SetColor(&status, entity, text.colour);
        SetLayer(entity, text.layer);
        ENT_SetText255(&status, text.text.c_str(), entity);
        entapi_SetTextHeightD(&status, text.height, entity);
        entapi_SetTextAngleD(&status, text.angle, entity);
        if (auto* t = dynamic_cast<TextClass*>(entity)) {
            int16_t id = font_Find(text.font.c_str());
            if (id == font_IdOfIndex(0))
                id = font_Find("Helvetica");
            t->SetFontId(id);
        }
        entity->Update();
        placed_.push_back(entity);
    }

    void GroupEnd(const AiGroupEnd& end) {
        EntData* group = Group(end.group);
        if (group == nullptr)
            return;
        SetLayer(group, end.layer);
        placed_.push_back(group);
    }

    AiImportOptions options_;
    std::vector<EntData*> groups_;
    std::vector<EntData*> placed_;
};

void Refuse(const std::string& path, uint32_t text, const std::string& english, long line) {
    std::string message = DOC_Text(AI_TEXT_CANNOT_READ, "The Illustrator file cannot be read:") + " " + path +
                          "\n" + DOC_Text(text, english.c_str());
    if (line > 0)
        message += " (" + DOC_Text(AI_TEXT_LINE, "line") + " " + std::to_string(line) + ")";
    DOC_Services().messageBox(message, DOC_Text(AI_TEXT_IMPORT_TITLE, "Illustrator import"));
}

}  // namespace

std::string AI_NextToken(const char** cursor) {
    const char* p = *cursor;
    while (*p != '\0' && Blank(*p))
        ++p;
    const char* start = p;
    while (*p != '\0' && !Blank(*p))
        ++p;
    std::string token(start, p);
    if (*p != '\0')
        ++p;
    *cursor = p;
    return token;
}

void AI_SkipParenthesised(const char** cursor) {
    const char* p = *cursor;
    while (*p != '\0' && *p != '(')
        ++p;
    while (*p != '\0' && *p != ')')
        ++p;
    if (*p != '\0')
        ++p;
    *cursor = p;
}

Color8 AI_CmykToRgb(double c, double m, double y, double k) {
    auto channel = [k](double v) {
        const double sum = std::clamp(v + k, 0.0, 1.0);
        return static_cast<uint8_t>(255 - static_cast<int>(std::trunc(sum * 255.0)));
    };
    return Color8(channel(c), channel(m), channel(y));
}

std::size_t AI_JoinPathPieces(std::vector<AiPiece>* pieces) {
    std::vector<AiPiece>& p = *pieces;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (kept > 0 && !p[kept - 1].cubic && !p[i].cubic) {
            AiPiece& last = p[kept - 1];
            const Pt3D a = last.points[1] - last.points[0], b = p[i].points[1] - p[i].points[0];
            const double la = a.Length(), lb = b.Length();
            if ((last.points[1] - p[i].points[0]).Length() < kJoinGap && la > 0.0 && lb > 0.0 &&
                (a * b) / (la * lb) > kJoinDot) {
                last.points[1] = p[i].points[1];
                continue;
            }
        }
        if (kept != i)
            p[kept] = std::move(p[i]);
        ++kept;
    }
    p.resize(kept);
    return kept;
}

AiParsed AI_ParseBuffer(const char* data, std::size_t size) {
    return Parser().Run(data, size);
}

std::vector<EntData*> AI_BuildEntities(AiParsed parsed, const AiImportOptions& options) {
    if (parsed.damaged)
        return {};
    return Builder(parsed, options).Build(&parsed);
}

int16_t AI_ImportFile(const FileSpec* spec, const AiImportOptions* given) {
    if (spec == nullptr)
        return 0;
    const std::string path = spec->FullPath();
    std::string bytes;
    if (!DOC_ReadImportFile(path, &bytes)) {
        Refuse(path, AI_TEXT_NOT_OPENED, "The file cannot be opened.", 0);
        return 0;
    }
    if (ModelList == nullptr) {
        Refuse(path, AI_TEXT_NO_DRAWING, "No drawing is open.", 0);
        return 0;
    }
    AiParsed parsed = AI_ParseBuffer(bytes.data(), bytes.size());
    if (parsed.damaged) {
        Refuse(path, parsed.faultText, parsed.fault, parsed.faultLine);
        return 0;
    }
    const AiImportOptions options = given != nullptr ? *given : AiImportOptions();
    for (EntData* entity : AI_BuildEntities(std::move(parsed), options))
        if (!ModelList->Append(entity))
            delete entity;
    return 1;
}
