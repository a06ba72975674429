// The trimmed-surface IGES round trip (see trim_iges.h).
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/io/io_iges.h"

namespace {

// Turns a surface record and its trim curves into IGES text, has the kernel read that text back
// and hands out the surface entity made from it. The curves of each space are first chained into
// loops, the largest first. The writer then lays down the directory entries before the parameter
// entries, because composites, boundaries and the trimmed surface refer to other entities by
// directory number. A parameter entry finds its directory entry by type and turn, so both passes
// must visit loops and curves in the same order. The text goes to a temporary file only once it is
// complete.
constexpr int kSurface = 128;
constexpr int kCurve = 126;
constexpr int kComposite = 102;
constexpr int kCurveOnSurface = 142;
constexpr int kTrimmed = 144;

// One line: 72 columns of data, the section letter and the sequence number.
std::string Line(const std::string& data, char section, int32_t sequence) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d\n", section, static_cast<int>(sequence));
    std::string line = data;
    // This pads short data and also cuts whatever lies beyond column 72 without notice, so a
    // caller must keep its data within that width.
    line.resize(72, ' ');
    return line + tail;
}

// The delimiter is part of the item: a comma between items, a semicolon after the last one of an
// entity. Without the semicolon a reader would run on into the next entity.
std::string Int(long value, bool last = false) {
    char text[32];
    std::snprintf(text, sizeof text, last ? "%ld;" : "%ld,", value);
    return text;
}

// The writer's state for one file.
struct Writer {
    std::string directory;
    std::string parameters;
    // Both counters hold the next free line number. A directory entry takes two lines and is named
    // by its first, so entries are numbered 1, 3, 5 and so on.
    int32_t nextDir = 1;
    int32_t nextParam = 1;
    std::vector<int32_t> paramBounds;
    std::vector<int32_t> modelBounds;
    std::vector<int32_t> curvesOnSurface;
    // How many parameter entries of each type were written, for the patch, and the
    // directory numbers of each type's entries in directory order.
    int counts[256] = {};
    std::vector<int32_t> entries[256];
    // Once set this stays set. The passes may run on after a failure, and TRIMIGES_WriteFile tests
    // the flag before it assembles the text.
    bool failed = false;

    // Appends the two lines of one entry and returns its number. The parameter line number (the 1
    // after the type) and the line count (the x field) are placeholders that ParamEntry overwrites
    // later; both are eight columns wide, so patching never shifts the text.
    int32_t DirEntry(int type, int lineFont, int colour) {
        char a[80], b[80];
        std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, 1, 0, lineFont, 0, 0, 0, 0,
                      "00000001");
        std::snprintf(b, sizeof b, "%8d%8d%8d%8s%8d%8s%8s%8s%8d", type, 0, colour, "xxxxxxxx", 0, "", "", "",
                      0);
        const int32_t number = nextDir;
        entries[type & 0xff].push_back(number);
        directory += Line(a, 'D', nextDir++);
        directory += Line(b, 'D', nextDir++);
        if (nextDir > TRIMIGES_MAX_LINES)
            failed = true;
        return number;
    }

    // One entity's parameter entry, announced to its directory entry.
    void ParamEntry(int type, const std::vector<std::string>& items) {
        // The k-th parameter entry of a type belongs to the k-th directory entry of that type.
        // Only the order within a type matters: the 142 directory entries stand between the model
        // curves, yet their parameters can follow after all curves.
        const int k = ++counts[type];
        const auto& mine = entries[type & 0xff];
        if (k > static_cast<int>(mine.size())) {
            failed = true;
            return;
        }
        // The first line number must be taken before the call, which advances nextParam past the
        // lines it writes.
        const int32_t first = nextParam;
        const int32_t lines =
            TRIMIGES_PutParamLines(items, mine[static_cast<size_t>(k - 1)], &nextParam, &parameters);
        if (lines == 0) {
            failed = true;
            return;
        }
        if (TRIMIGES_PatchDirEntry(&directory, type, k, first, lines) == 0)
            failed = true;
    }
};

// The control data of a curve entity in the full knot form (one knot more at each
// end than the records' convention holds). False when it has none.
bool CurveData(EntData* curve, NurbDataClass* data) {
    data->Clear();
    if (GEI_EdgeToSplineArray(curve, data, 1) == 0)
        return false;
    const size_t n = data->controlPoints.size();
    const auto p = static_cast<size_t>(data->degree);
    if (n < 2 || p < 1 || data->weights.size() != n)
        return false;
    // With n points and degree p the short form has n + p - 1 knots and the full form n + p + 1. A
    // cubic with 4 points and knots 0,0,0,1,1,1 becomes 0,0,0,0,1,1,1,1. Data already in the full
    // form passes unchanged, and any other count is refused below.
    if (data->knots.size() == n + p - 1) {
        data->knots.insert(data->knots.begin(), data->knots.front());
        data->knots.push_back(data->knots.back());
    }
    return data->knots.size() == n + p + 1;
}

std::vector<std::string> CurveItems(const NurbDataClass& c) {
    std::vector<std::string> items{"126,"};
    items.push_back(Int(static_cast<long>(c.controlPoints.size()) - 1));
    items.push_back(Int(c.degree));
    items.push_back("0,");
    items.push_back("0,");
    // The IGES flag means polynomial, so it is the reverse of the record's: 0 for a rational
    // curve, 1 when all weights are equal.
    items.push_back(c.rational != 0 ? "0," : "1,");
    items.push_back("0,");
    for (double k : c.knots)
        items.push_back(TRIMIGES_FormatReal(k));
    for (double w : c.weights)
        items.push_back(TRIMIGES_FormatReal(w));
    for (const Pt3D& q : c.controlPoints) {
        items.push_back(TRIMIGES_FormatReal(q.x));
        items.push_back(TRIMIGES_FormatReal(q.y));
        items.push_back(TRIMIGES_FormatReal(q.z));
    }
    // The parameter range closes the entity; it runs over the whole knot vector, and its second
    // value carries the semicolon.
    items.push_back(TRIMIGES_FormatReal(c.knots.front()));
    items.push_back(TRIMIGES_FormatReal(c.knots.back(), true));
    return items;
}

std::vector<std::string> SurfaceItems(const TrimData& s) {
    const int32_t nu = s.countU, nv = s.countV;
    std::vector<std::string> items{"128,"};
    items.push_back(Int(nu - 1));
    items.push_back(Int(nv - 1));
    items.push_back(Int(s.degreeU));
    items.push_back(Int(s.degreeV));
    items.push_back(Int(s.formU != 0 ? 1 : 0));
    items.push_back(Int(s.formV != 0 ? 1 : 0));
    items.push_back(s.rationalU != 0 || s.rationalV != 0 ? "0," : "1,");
    // The records this writer gets are never periodic (such surfaces are opened at
    // their seam when they are read).
    items.push_back("0,");
    items.push_back("0,");
    for (int32_t i = 0; i < s.knotCountU; ++i)
        items.push_back(TRIMIGES_FormatReal(s.knotsU[i]));
    for (int32_t i = 0; i < s.knotCountV; ++i)
        items.push_back(TRIMIGES_FormatReal(s.knotsV[i]));
    // The record stores its net with v running fastest, while IGES wants u fastest. This builds
    // the inverse map: order[i] is the record index of the i-th element to write. With nu = 3 and
    // nv = 2, index 1 (u 0, v 1) goes to place 3, and order becomes 0, 2, 4, 1, 3, 5.
    const int32_t total = nu * nv;
    std::vector<int32_t> order(static_cast<size_t>(total));
    for (int32_t k = 0; k < total; ++k)
        order[static_cast<size_t>(TRIMIGES_GridIndex(k, nu, nv))] = k;
    // Weights and points must go out through the same order, or a weight would land on another
    // point. A record without weights gets 1.0 for every point.
    for (int32_t k : order)
        items.push_back(TRIMIGES_FormatReal(s.weights != nullptr ? s.weights[k] : 1.0));
    for (int32_t k : order) {
        items.push_back(TRIMIGES_FormatReal(s.points[k].x));
        items.push_back(TRIMIGES_FormatReal(s.points[k].y));
        items.push_back(TRIMIGES_FormatReal(s.points[k].z));
    }
    items.push_back(TRIMIGES_FormatReal(s.knotsU[0]));
    items.push_back(TRIMIGES_FormatReal(s.knotsU[s.knotCountU - 1]));
    items.push_back(TRIMIGES_FormatReal(s.knotsV[0]));
    items.push_back(TRIMIGES_FormatReal(s.knotsV[s.knotCountV - 1], true));
    return items;
}

bool SurfaceUsable(const TrimData& s) {
    // The writer indexes the arrays by these counts, so they must agree before anything is read. A
    // cubic direction with 4 points needs 4 + 3 + 1 = 8 knots.
    if (s.countU < 2 || s.countV < 2 || s.points == nullptr || s.knotsU == nullptr || s.knotsV == nullptr ||
        s.knotCountU != s.countU + s.degreeU + 1 || s.knotCountV != s.countV + s.degreeV + 1)
        return false;
    // Numbers that are not finite have no IGES form.
    for (int32_t k = 0; k < s.countU * s.countV; ++k)
        if (!std::isfinite(s.points[k].x) || !std::isfinite(s.points[k].y) || !std::isfinite(s.points[k].z) ||
            (s.weights != nullptr && !(s.weights[k] > 0.0 && std::isfinite(s.weights[k]))))
            return false;
    for (int32_t k = 0; k < s.knotCountU; ++k)
        if (!std::isfinite(s.knotsU[k]))
            return false;
    for (int32_t k = 0; k < s.knotCountV; ++k)
        if (!std::isfinite(s.knotsV[k]))
            return false;
    return true;
}

// The directory entries of one space's loops: the curves (their numbers kept in
// their pick marks and in `numbers`) and a composite per loop of several curves;
// the boundary of each loop goes into `bounds`. With `curvesOnSurface` a 142 entry
// follows each loop.
void LoopDirectory(Writer& w, const TrimIgesLoops& loops, std::vector<std::vector<int32_t>>* numbers,
                   std::vector<int32_t>* bounds, bool curvesOnSurface) {
    for (const auto& loop : loops) {
        std::vector<int32_t> mine;
        for (EntData* curve : loop) {
            const int32_t number = w.DirEntry(kCurve, 1, 4);
            // The pick mark is 16 bits wide; larger numbers are kept in `numbers` only.
            curve->Flags().pickMark = static_cast<int16_t>(number <= 32767 ? number : 0);
            mine.push_back(number);
        }
        // A composite is made only from two curves up; a single curve serves as the boundary
        // itself. LoopParameters applies the same limit, and the two must stay alike or the 102
        // entries would no longer pair up.
        if (loop.size() >= 2)
            bounds->push_back(w.DirEntry(kComposite, 0, 0));
        else
            bounds->push_back(mine.empty() ? 0 : mine.front());
        // Kept for the composite's parameter entry, which lists these directory numbers in chain
        // order.
        numbers->push_back(std::move(mine));
        if (curvesOnSurface)
            w.curvesOnSurface.push_back(w.DirEntry(kCurveOnSurface, 0, 0));
    }
}

// The parameter entries of one space's loops: each curve, then the composite of a
// loop of several curves. False when a curve has no spline data.
bool LoopParameters(Writer& w, const TrimIgesLoops& loops, const std::vector<std::vector<int32_t>>& numbers) {
    // Walks the loops exactly as LoopDirectory did. TRIMIGES_WriteFile must therefore call it for
    // the parameter loops first and the model loops second, as with the directory, since both
    // spaces share the types 126 and 102.
    for (size_t l = 0; l < loops.size(); ++l) {
        for (EntData* curve : loops[l]) {
            NurbDataClass data;
            if (!CurveData(curve, &data))
                return false;
            w.ParamEntry(kCurve, CurveItems(data));
        }
        const auto& mine = numbers[l];
        if (mine.size() >= 2) {
            std::vector<std::string> items{"102,", Int(static_cast<long>(mine.size()))};
            for (size_t i = 0; i < mine.size(); ++i)
                items.push_back(Int(mine[i], i + 1 == mine.size()));
            w.ParamEntry(kComposite, items);
        }
    }
    return !w.failed;
}

// The size of a loop's box (its diagonal), from the curves' ends and midpoints.
double LoopSize(const std::vector<EntData*>& loop) {
    // The box starts inside out, so the first point evaluated sets both corners. If no curve gives
    // a point it stays that way and the size is 0, which sorts the loop last.
    Pt3D low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (EntData* e : loop) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr)
            continue;
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            if (curve->Evaluate(1, t, &p, nullptr) == 0)
                continue;
            low = Pt3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Pt3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    return high.x >= low.x ? Pt3D_Distance(low, high) : 0.0;
}

// The loops of a curve list, chained end to end, the largest first (the outer
// boundary comes first in the trimmed surface); false when a curve takes part in
// no closed loop.
bool Chain(kelList* curves, TrimIgesLoops* loops) {
    loops->clear();
    if (curves == nullptr || curves->GetCount() == 0)
        return true;
    kelList chains;
    kelList open;
    int16_t chainCount = 0;
    // Curves that fit no closed loop are collected in the open list; a single one there makes the
    // whole call fail.
    chain_BuildLoops(curves, &chains, &chainCount, false, &open);
    bool ok = open.GetCount() == 0;
    for (int32_t i = 0; i < chains.GetCount(); ++i) {
        auto* chain = static_cast<kelList*>(chains.GetAt(i));
        if (chain == nullptr)
            continue;
        std::vector<EntData*> loop;
        for (int32_t j = 0; j < chain->GetCount(); ++j)
            if (auto* e = static_cast<EntData*>(chain->GetAt(j)))
                loop.push_back(e);
        if (!loop.empty())
            loops->push_back(std::move(loop));
        // Only the list that held the chain is freed; its curves are still used through the loops.
        delete chain;
    }
    // Both spaces are sorted by the same rule, since TRIMIGES_WriteFile pairs their loops by
    // position. Loops of equal size keep the order in which they were chained.
    std::stable_sort(loops->begin(), loops->end(),
                     [](const auto& a, const auto& b) { return LoopSize(a) > LoopSize(b); });
    return ok;
}

}  // namespace

std::string TRIMIGES_FormatReal(double value, bool last) {
    char text[64];
    // The short forms end in a comma, so a last item skips them and gets its semicolon from the
    // format below.
    if (!last) {
        if (value == 1.0)
            return "1.0,";
        if (value == 0.0)
            return "0.0,";
    }
    // snprintf returns the full length even when the text is cut to the buffer, so a huge value is
    // still noticed and printed again. For example 123456789.0 takes 19 characters with its comma
    // and stays fixed, while 1234567890.0 takes 20 and changes form.
    const int n = std::snprintf(text, sizeof text, last ? "%15.8f;" : "%15.8f,", value);
    // An item of more than 19 characters (10^9 and up, -10^8 and down) takes the
    // exponent form, which keeps every item short.
    if (n < 0 || n > 19 || !std::isfinite(value))
        std::snprintf(text, sizeof text, last ? "%.15E;" : "%.15E,", value);
    return text;
}

int32_t TRIMIGES_PutParamLines(const std::vector<std::string>& items, int32_t directory, int32_t* sequence,
                               std::string* out) {
    int32_t lines = 0;
    std::string line;
    std::string written;
    // Closes the current line: 64 columns of data, 8 of directory number, the letter P and 7
    // digits make 80. It refuses when the sequence number would no longer fit its field.
    auto complete = [&]() -> bool {
        if (*sequence > TRIMIGES_MAX_LINES)
            return false;
        char tail[32];
        std::snprintf(tail, sizeof tail, "%8dP%7d\n", static_cast<int>(directory),
                      static_cast<int>(*sequence));
        line.resize(64, ' ');
        written += line + tail;
        line.clear();
        ++*sequence;
        ++lines;
        return true;
    };
    const int32_t start = *sequence;
    for (const std::string& item : items) {
        // Items are never split across lines, so one wider than the data columns cannot be written
        // at all. Each refusal puts the sequence back and leaves the output untouched, so no
        // half-written entity remains.
        if (item.size() > TRIMIGES_PARAM_COLUMNS) {
            *sequence = start;
            return 0;
        }
        if (line.size() + item.size() > TRIMIGES_PARAM_COLUMNS && !complete()) {
            *sequence = start;
            return 0;
        }
        line += item;
    }
    // The last line is usually only partly filled and still has to be closed. An empty item list
    // writes nothing and returns 0, which ParamEntry takes as a failure.
    if (!line.empty() && !complete()) {
        *sequence = start;
        return 0;
    }
    *out += written;
    return lines;
}

int16_t TRIMIGES_PatchDirEntry(std::string* text, int type, int k, int32_t firstLine, int32_t lineCount) {
    char typeField[16];
    std::snprintf(typeField, sizeof typeField, "%8d", type);
    int seen = 0;
    size_t pos = 0;
    while (pos < text->size()) {
        const size_t end = text->find('\n', pos);
        const size_t next = end == std::string::npos ? text->size() : end + 1;
        // Column 73 holds the section letter, so lines of other sections and lines too short to
        // have one are passed over.
        const bool directory = next - pos >= 73 && (*text)[pos + 72] == 'D';
        if (directory && text->compare(pos, 8, typeField) == 0) {
            const size_t second = next;
            if (++seen == k) {
                // The line count field ends at column 32 of the second line, so the text must
                // reach that far before either field is changed.
                if (second + 32 > text->size())
                    return 0;
                char field[16];
                std::snprintf(field, sizeof field, "%8ld", static_cast<long>(firstLine));
                text->replace(pos + 8, 8, field);
                std::snprintf(field, sizeof field, "%8ld", static_cast<long>(lineCount));
                text->replace(second + 24, 8, field);
                return 1;
            }
            // Past the entry's second line.
            const size_t after = text->find('\n', second);
            // The second line repeats the type in its first field. Without this jump it would be
            // counted as another entry, and k would point to the wrong one.
            pos = after == std::string::npos ? text->size() : after + 1;
            continue;
        }
        pos = next;
    }
    return 0;
}

int16_t TRIMIGES_WriteFile(const TrimData& surface, const TrimIgesLoops& paramLoops,
                           const TrimIgesLoops& modelLoops, int16_t preferParam, std::string* text) {
    text->clear();
    // Every boundary pairs a parameter-space loop with a model-space loop, and the
    // trimmed surface lists at most 16 of them.
    if (paramLoops.size() != modelLoops.size() || paramLoops.size() > TRIMIGES_MAX_BOUNDARIES ||
        !SurfaceUsable(surface))
        return 0;
    for (const auto* loops : {&paramLoops, &modelLoops})
        for (const auto& loop : *loops)
            for (EntData* curve : loop)
                curve->Flags().pickMark = 0;
    Writer w;
    std::vector<std::vector<int32_t>> paramNumbers, modelNumbers;
    // The surface has to be the first entry: the 142 and 144 parameters below name it by the
    // literal directory number 1.
    w.DirEntry(kSurface, 1, 4);
    LoopDirectory(w, paramLoops, &paramNumbers, &w.paramBounds, false);
    // The model loops come second and also create the 142 entries, one per boundary, so
    // curvesOnSurface ends up in loop order.
    LoopDirectory(w, modelLoops, &modelNumbers, &w.modelBounds, true);
    if (!paramLoops.empty())
        w.DirEntry(kTrimmed, 1, 4);

    // From here on all directory numbers are known, so parameters may refer to any entity.
    w.ParamEntry(kSurface, SurfaceItems(surface));
    if (!paramLoops.empty()) {
        if (!LoopParameters(w, paramLoops, paramNumbers) || !LoopParameters(w, modelLoops, modelNumbers))
            return 0;
        // After the type come the creation flag, the surface's directory number, the curve in the
        // parameter plane and the curve in model space. The closing item is the preferred one: 1
        // for the parameter curve, 2 for the model curve.
        for (size_t i = 0; i < paramLoops.size(); ++i)
            w.ParamEntry(kCurveOnSurface, {"142,", "1,", "1,", Int(w.paramBounds[i]), Int(w.modelBounds[i]),
                                           preferParam != 0 ? "1;" : "2;"});
        // The items are the surface, a flag that the outer boundary is given, and the number of
        // holes, which excludes the outer one. Three loops give 2, followed by three directory
        // numbers. The outer boundary must be listed first, hence the sorting in Chain.
        std::vector<std::string> items{"144,", "1,", "1,", Int(static_cast<long>(paramLoops.size()) - 1)};
        for (size_t i = 0; i < w.curvesOnSurface.size(); ++i)
            items.push_back(Int(w.curvesOnSurface[i], i + 1 == w.curvesOnSurface.size()));
        w.ParamEntry(kTrimmed, items);
    }
    if (w.failed)
        return 0;

    std::string out = Line("trim data in IGES format", 'S', 1);
    // Texts here are written as length, H and characters, so a changed text needs its count
    // changed too. Each line must stay within 72 columns, and the terminate line states that there
    // are three of them.
    out += Line("1H,,1H;,21HTrisk Solids 2000 SP1,7HUnknown,4HACIS,17H*IGES writer V5.2,", 'G', 1);
    out += Line("32,308,15,308,15,7HUnknown,1.,1,4HINCH,1,1.,15H20010605.132048,0.002,", 'G', 2);
    out += Line("2886.7513459481,12HE. Lindqvist,8Hbrenwick,10,0,15H20010605.132048;", 'G', 3);
    out += w.directory;
    out += w.parameters;
    // Gives the line count of each section. The counters point one past the last line, hence the
    // minus one. One boundary of four curves in each space makes 13 directory entries, so nextDir
    // is 27 and D gets 26.
    char terminate[96];
    std::snprintf(terminate, sizeof terminate, "S      1G      3D%7dP%7d%40sT      1\n",
                  static_cast<int>(w.nextDir - 1), static_cast<int>(w.nextParam - 1), "");
    out += terminate;
    *text = std::move(out);
    return 1;
}

EntData* TRIMIGES_ReadBack(const std::string& path, int16_t preferParam) {
    // The 142 entities' preference flag, honoured: each edge is built from the curve
    // the caller prefers.
    tvk::IgesReadOptions options;
    options.curves =
        preferParam != 0 ? tvk::IgesCurvePreference::parameterSpace : tvk::IgesCurvePreference::modelSpace;
    tvk::IgesReadResult items;
    tvk::Outcome read = tvk::readIges(path, options, items);
    tvk::BodyPtr face;
    // Takes the first item whose body has a face and ignores the rest, such as items without a
    // body.
    for (const tvk::StepItem& item : items.items)
        if (!face && item.body && item.body->faceCount() > 0)
            face = item.body;
    // A read that succeeds without a face is turned into a failure here, so both cases share the
    // message below.
    if (read.ok() && !face)
        read = tvk::Outcome::failure(tvk::Code::badData, "IGES read: the file holds no surface");
    if (!read.ok()) {
        // The reader tells the user why, as importers do.
        message_Port().MessageBox(1, IString_Text(TRIMIGES_TEXT_NOT_READ) + "\n" + read.message,
                                  IString_Text(TRIMIGES_TEXT_TITLE));
        return nullptr;
    }
    // The entity is owned here until the body is in place; if that fails it is destroyed and the
    // caller gets null.
    auto surface = std::make_unique<ASurfClass>();
    surface->SetSubType(ASURF_FREE);
    surface->Flags().shown = 1;
    if (GEI_ReplaceBody(surface.get(), KernelObject::OfBody(face), true) == 0)
        return nullptr;
    return surface.release();
}

int16_t TRIMIGES_MakeTrimmedSurface(const TrimData* surface, kelList* paramCurves, kelList* modelCurves,
                                    EntData** result, int16_t preferParam) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    if (surface == nullptr)
        return 0;
    TrimIgesLoops paramLoops, modelLoops;
    // A null or empty curve list chains to no loops and counts as success, so two empty lists give
    // the untrimmed surface.
    if (!Chain(paramCurves, &paramLoops) || !Chain(modelCurves, &modelLoops))
        return 0;
    std::string text;
    if (TRIMIGES_WriteFile(*surface, paramLoops, modelLoops, preferParam, &text) == 0)
        return 0;
    // A file of this process's own, never a name another running copy could share.
    // FILE_GetTempFilePath makes the per-user temporary folder when it is missing.
    std::string path = FILE_GetTempFilePath("trimXXXXXX.igs");
    // mkstemps replaces the six X characters in place, so it needs a writable, terminated copy.
    // The 4 is the length of the .igs suffix after them and must change with it.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return 0;
    path = name.data();
    FILE* file = fdopen(fd, "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that it runs even after a short write. Its result counts because
    // buffered data may reach the disk only then. It also closes the descriptor, which has to be
    // closed by hand only when fdopen failed.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    else
        close(fd);
    if (written)
        *result = TRIMIGES_ReadBack(path, preferParam);

    // Runs whether or not the write and the read succeeded, so no temporary file stays behind.
    std::remove(path.c_str());
    return *result != nullptr ? 1 : 0;
}
