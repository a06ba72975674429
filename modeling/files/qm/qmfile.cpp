// The quad mesh and panel-code writer (see qmfile.h).
#include "modeling/files/qm/qmfile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr int32_t kMeshType = 3;
constexpr short kSaveSelection = 3;
// These ids go to DOC_Text together with an English fallback text.
constexpr uint32_t kTextTitle = 8345;
constexpr uint32_t kTextNoMeshes = 8346;
constexpr uint32_t kTextUnwritable = 8347;
// The buffered text goes to the file in pieces of about this size, so that
// a large export never holds the whole file in memory.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

// The lines are written verbatim and in this order. Some blocks run over two entries, with the
// closing &END only in the second, so such entries must stay together; an empty entry gives a
// blank line.
constexpr const char* kHeader[] = {
    " BOILERPLATE MINIMUM FILE",
    " &BINP2   LSTINP=2,    LSTOUT=0,    LSTFRQ=0,    LENRUN=0,    LPLTYP=0,     &END",
    " &BINP3   LSTGEO=0,    LSTNAB=0,    LSTWAK=0,    LSTCPV=0,                  &END",
    " &BINP4   MAXIT=200,   SOLRES=0.0005,                                       &END",
    " &BINP5   NTSTPS=4,    DTSTEP=3.0,                                          &END",
    " &BINP6   RSYM=0.0,    RGPR=0.0,    RFF=5.0,  RCORES=0.050,  RCOREW=0.050,  &END",
    " &BINP7   VINF=1.0,    VSOUND=13392.0,                                      &END",
    " &BINP8   ALDEG=0.0,   YAWDEG=0.0,  PHIDOT=0.0,  THEDOT=0.0,  PSIDOT=0.0,   &END",
    " &BINP8A  PHIMAX=0.0, THEMAX=0.0,  PSIMAX=0.0,                              ",
    "\t\tWRX=0.0,     WRY=0.0,     WRZ=0.0,                                &END",
    " &BINP8B  DXMAX=0.0,   DYMAX=0.0,   DZMAX=0.0,  ",
    "          WTX=0.0,     WTY=0.0,     WTZ=0.000,                              &END",
    " &BINP9   CBAR=12.000,   SREF=732.0,  SSPAN=60,                                 ",
    "          RMPX=0.00,   RMPY=0.00,   RMPZ=0.00,                              &END",
    " &BINP10  NORSET=0,    NBCHGE=0,    NCZONE=0,                                   ",
    "          NCZPCH=0,    CZDUB=0.0,   VREF=0.0,                               &END",
    " &BINP11  NORPCH=0,    NORF=0,      NORL=0,     ",
    "          NOCF=0,      NOCL=0,      VNORM=0.0,                              &END",
    " &BINP12  KPAN=0,      KSIDE=0,     NEWNAB=0,    NEWSID=0,                  &END",
    " &BINP13  NBLIT = 0,                                                        &END",
    "",
    " &ASEM1   ASEMX=    0.0000, ASEMY=    0.0000, ASEMZ=    0.0000,",
    "          ASCAL=    1.0000, ATHET=   0.0,     NODEA=   5,                   &END",
    " &COMP1   COMPX=    0.0000, COMPY=    0.0000, COMPZ=    0.0000,",
    "          CSCAL=    1.0000, CTHET=   0.0,     NODEC=   5,                   &END",
    "",
};

constexpr const char* kFooter[] = {
    "",
    " &WAKE1   IDWAK=0,              IFLXW=0,        ITRFTZ=1,       INTRW=1,          &END",
    "",
    " &ONSTRM  NONSL =0        KPSL = 0,                             &END",
    " &VS1     NVOLR= 0,       NVOLC= 0,                             &END",
    " &SLIN1   NSTLIN=0,                                             &END",
    "",
};

// Powers of ten up to the precisions written.
constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits of "%.*f" of value into out (room for 64); answers their count.
// Points are single-precision values, so every finite value below 2^40 is
// m x 2^e with a 53-bit m: value x 10^precision is then an exact 128-bit
// integer shifted right, rounded here without any floating-point step. Larger
// or non-finite values go through the library's own exact formatting.
std::size_t FixedDigits(double value, int precision, char* out) {
    const double magnitude = std::fabs(value);
    // The limits keep the integer path in range: a mantissa below 2^53 times at most 10^8 stays
    // below 2^80, and the whole part below 2^40 fits 64 bits. The precision check also guards the
    // index into kPowersOfTen.
    if (!std::isfinite(value) || magnitude >= 1099511627776.0 || precision < 0 || precision > 8) {
        const auto end = std::to_chars(out, out + 64, value, std::chars_format::fixed, precision).ptr;
        return static_cast<std::size_t>(end - out);
    }
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1), so scaling it by 2^53 yields the full mantissa as an
    // integer without loss. For 2.5 the fraction is 0.625, the exponent 2 and the shift 51.
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // magnitude = mantissa / 2^shift
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[precision];
    unsigned __int128 n = 0;
    if (magnitude == 0.0) {
        n = 0;
    } else if (shift <= 0) {
        n = scaled << -shift;
    } else if (shift < 127) {
        n = scaled >> shift;
        // The bits shifted out decide the rounding, and an exact half goes to the even neighbour.
        // At precision 2, 0.125 scales to 12.5 and stays 12 (0.12), while 0.375 scales to 37.5 and
        // becomes 38 (0.38).
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (n & 1) != 0))
            ++n;
    }
    char* p = out;
    // The sign bit is tested rather than value < 0, so that negative zero and small negatives that
    // round to zero keep their minus, as with printf.
    if (std::signbit(value))
        *p++ = '-';
    const uint64_t whole = static_cast<uint64_t>(n / kPowersOfTen[precision]);
    uint64_t part = static_cast<uint64_t>(n % kPowersOfTen[precision]);
    p = std::to_chars(p, out + 64, whole).ptr;
    if (precision > 0) {
        *p++ = '.';
        // Filling from the last digit backwards keeps the leading zeros of the decimals: 1.05 at
        // precision 4 gives n = 10500, whole 1 and part 500, written as 0500.
        for (int i = precision - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        p += precision;
    }
    return static_cast<std::size_t>(p - out);
}

// Text collected for the file and written out in pieces; the first failed
// write is remembered and every later one skipped.
class Writer {
  public:
    // The room above kFlushSize lets the line that crosses the limit be added without the buffer
    // growing, as long as it is no longer than that margin.
    explicit Writer(FILE* file) : file_(file) { text_.reserve(kFlushSize + 4096); }

    // Only here is the buffer size checked, so text added through Text, Fixed or Integer waits in
    // memory until its line is ended.
    void Line(std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
        if (text_.size() >= kFlushSize)
            Flush();
    }
    std::string& Text() { return text_; }
    void EndLine() { Line(std::string_view()); }

    // "%*.*f" in the C locale, exactly as printf rounds (to nearest, ties to
    // even, on the exact binary value).
    void Fixed(double value, int width, int precision) {
        // The width is a minimum: 1.5 with width 10 and precision 4 gets four spaces before
        // 1.5000, and a longer number is written whole. Point puts a space between the numbers, so
        // even overlong ones stay apart.
        char digits[64];
        const std::size_t length = FixedDigits(value, precision, digits);
        if (length < static_cast<std::size_t>(width))
            text_.append(static_cast<std::size_t>(width) - length, ' ');
        text_.append(digits, length);
    }
    void Integer(long value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
    }
    void Point(const DPt3D& p, int width, int precision) {
        Fixed(p.x, width, precision);
        text_.push_back(' ');
        Fixed(p.y, width, precision);
        text_.push_back(' ');
        Fixed(p.z, width, precision);
        Line(std::string_view());
    }

    // The buffer is emptied even after a failed write, so memory use stays bounded while the rest
    // of the export runs on without effect.
    void Flush() {
        if (ok_ && !text_.empty())
            ok_ = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
        text_.clear();
    }
    // Writes what is left and closes the file; true when every write held.
    bool Close() {
        // The remaining text must be handed to stdio before fflush. In each step the call stands
        // before ok_ in the condition, so the file is flushed and closed even when an earlier
        // write failed. This is the one place that closes the file, so every Writer has to end
        // with Close.
        Flush();
        ok_ = std::fflush(file_) == 0 && !std::ferror(file_) && ok_;
        ok_ = std::fclose(file_) == 0 && ok_;
        file_ = nullptr;
        return ok_;
    }

  private:
    FILE* file_;
    std::string text_;
    bool ok_ = true;
};

// The mesh's name on one line.
std::string MeshName(MeshClass& mesh) {
    char buffer[256] = {};
    const char* name = mesh.GetName(buffer, sizeof buffer);
    // A missing name becomes an empty line, which keeps the line count of the record unchanged.
    std::string line = name != nullptr ? name : "";
    // A line break inside a name would split its line and shift everything after it in these
    // line-based formats.
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

void WriteQuadRecord(Writer& out, MeshClass& mesh, long rows, long columns) {
    out.Line(MeshName(mesh));
    out.Integer(rows);
    out.Text().push_back(' ');
    out.Integer(columns);
    out.EndLine();
    // The points follow in stored order with no mark between rows; a reader splits them by the
    // counts above. A 2 x 3 grid is the line "2 3" and then six point lines.
    for (const DPt3D& p : mesh.Vertices())
        out.Point(p, 16, 8);
}

void WritePanelPatch(Writer& out, MeshClass& mesh, long rows, long columns) {
    out.Line(mesh.Fields().reversed != 0 ? " &PATCH1 IDPAT = 2, IREV = 0, MAKE = 0,"
                                         : " &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,");
    out.Line("        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END");
    out.Line(" " + MeshName(mesh));
    const std::vector<DPt3D>& points = mesh.Vertices();
    // The index runs on across the rows, so row r starts at point r x columns. Nothing checks it
    // against the vector here: rows and columns must come from qm_MeshGrid, which accepts a grid
    // only if it matches the point count.
    std::size_t next = 0;
    for (long r = 0; r < rows; ++r) {
        out.Line(" &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,");
        out.Line("      ALF = 0.0, THETA = 0.0, INMODE = 4,");
        out.Line(r + 1 == rows ? "      TNODS = 5, TNPS = 0, TINTS = 0, &END"
                               : "      TNODS = 0, TNPS = 0, TINTS = 0, &END");
        for (long c = 0; c < columns; ++c)
            out.Point(points[next++], 10, 4);
        out.Line(" &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END");
    }
}

// Skipped meshes go to the log and not to a message box, so one unsuitable mesh does not interrupt
// the export of the others.
void LogSkipped(MeshClass& mesh) {
    const std::string message = "Quad mesh export: mesh \"" + MeshName(mesh) +
                                "\" skipped, its rows and columns do not match its points";
    LOGGER_Info(message.c_str(), __FILE__, __LINE__);
}

}  // namespace

// Works out a candidate grid per subtype and then tests it against the point count in one place.
// The outputs are set only when the answer is true; r and c start at 0, so a case that finds no
// grid fails the final test.
bool qm_MeshGrid(const MeshClass& mesh, long* rows, long* columns) {
    long r = 0;
    long c = 0;
    const long points = mesh.VertexCount();
    switch (mesh.Flags().subType) {
        case MESH_PLAIN:
            // Any other number of defining points leaves the grid at 0 x 0. The mesh must also
            // have four vertices to pass the test at the end.
            if (mesh.NumDefPts() == 4)
                r = c = 2;
            break;
        case MESH_FROM_CURVES: {
            EntData* parent = nullptr;
            // The curves are counted by asking for parent 1, 2, 3 and so on until a lookup fails;
            // r is then the number found.
            while (link_FindParent(mesh.LinkHead(), LINK_CMESH, static_cast<int>(r + 1), &parent))
                ++r;
            // The division truncates, and the final test catches a remainder: 12 points on 3
            // curves give 3 x 4, while 10 points give 3 x 3 = 9 and are refused. Without curves
            // the division by zero is avoided.
            c = r > 0 ? points / r : 0;
            break;
        }
        case MESH_FROZEN_GRID:
            // Truncated like the stored doubles always were; out-of-range values give no grid.
            if (mesh.Fields().curveCount >= 1.0 && mesh.Fields().curveCount < 2147483648.0 &&
                mesh.Fields().pointsPerCurve >= 0.0 && mesh.Fields().pointsPerCurve < 2147483648.0) {
                r = static_cast<long>(mesh.Fields().curveCount);
                c = static_cast<long>(mesh.Fields().pointsPerCurve);
            }
            break;
        default:
            return false;
    }
    // Both factors stay below 2^31 for stored grids, so the product cannot overflow a 64-bit long.
    // Zero columns pass if the mesh has no points.
    if (r < 1 || r * c != points)
        return false;
    *rows = r;
    *columns = c;
    return true;
}

namespace {

// The meshes the file takes, in model order, with their grids.
struct GridMesh {
    // The pointer is borrowed from the model's entity and is not freed here, so the list is good
    // only while the model stays unchanged.
    MeshClass* mesh;
    long rows, columns;
};

std::vector<GridMesh> MeshesToWrite(const QuadMeshOptions& options) {
    std::vector<GridMesh> meshes;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // The null test must stay first, since the others call into the entity. Hidden meshes are
        // left out even when they are selected.
        if (entity == nullptr || entity->Type() != kMeshType || !entity->IsVisible() ||
            (options.selectedOnly && entity->Flags().IsSelected() == 0))
            continue;
        auto* mesh = dynamic_cast<MeshClass*>(entity);
        const uint8_t subType = entity->Flags().subType;
        // Other subtypes are passed over here without a log line; only a supported mesh whose grid
        // does not fit is reported below. A subtype added to qm_MeshGrid has to be added here too.
        if (mesh == nullptr ||
            (subType != MESH_PLAIN && subType != MESH_FROM_CURVES && subType != MESH_FROZEN_GRID))
            continue;
        long rows = 0;
        long columns = 0;
        if (!qm_MeshGrid(*mesh, &rows, &columns)) {
            LogSkipped(*mesh);
            continue;
        }
        meshes.push_back({mesh, rows, columns});
    }
    return meshes;
}

// Shows the one message of a failed export: the text, the path and, when a reason is given, the
// reason on a line of its own.
void Refuse(uint32_t textId, const char* fallback, const std::string& path, const std::string& reason) {
    DOC_Services().messageBox(DOC_Text(textId, fallback) + " " + path + (reason.empty() ? "" : "\n" + reason),
                              DOC_Text(kTextTitle, "Quad mesh export"));
}

}  // namespace

// Collects the meshes first, writes them all into the temporary, and renames it over the target
// only after Close has confirmed every write. Each failure returns 0 before the commit succeeds,
// and the first two checks return without a message.
short qm_WriteFile(const std::string& path, const QuadMeshOptions& options) {
    if (ModelList == nullptr || path.empty())
        return 0;
    // Nothing to write is said before any file is made: an empty file would
    // pass for an export of the model's meshes.
    const std::vector<GridMesh> meshes = MeshesToWrite(options);
    if (meshes.empty()) {
        Refuse(kTextNoMeshes,
               "The model holds no grid mesh a quad mesh file can take, so no file was made:", path, "");
        return 0;
    }
    TempBeside temp(path);
    // The stream gets a duplicate descriptor because Writer closes its file in Close, while temp
    // still needs its own descriptor afterwards.
    FILE* file = temp.IsOpen() ? fdopen(dup(temp.Fd()), "w") : nullptr;
    if (file == nullptr) {
        Refuse(kTextUnwritable, "The quad mesh file cannot be written:", path, std::strerror(errno));
        return 0;
    }
    Writer out(file);
    const bool boilerplate = options.format == QM_FORMAT_PANEL && options.headerFooter;
    if (boilerplate)
        for (const char* line : kHeader)
            out.Line(line);
    // A format that is neither quad nor panel matches no branch, so the file is still made but
    // stays empty.
    for (const GridMesh& m : meshes) {
        if (options.format == QM_FORMAT_QUAD)
            WriteQuadRecord(out, *m.mesh, m.rows, m.columns);
        else if (options.format == QM_FORMAT_PANEL)
            WritePanelPatch(out, *m.mesh, m.rows, m.columns);
    }
    if (boilerplate)
        for (const char* line : kFooter)
            out.Line(line);
    if (!out.Close()) {
        // errno is saved before Discard, whose own system calls could overwrite the reason shown
        // to the user.
        const int error = errno;
        temp.Discard();
        Refuse(kTextUnwritable, "The quad mesh file cannot be written:", path, std::strerror(error));
        return 0;
    }
    // The commit must come after Close; renaming earlier could put a file in place whose last
    // buffered text was never written.
    if (!temp.Commit()) {
        Refuse(kTextUnwritable, "The quad mesh file cannot be written:", path, std::strerror(errno));
        return 0;
    }
    return 1;
}

void qm_Register() {
    DOC_RegisterExporter(QM_FILE_TYPE, [](const FileSpec& spec, short saveKind) -> short {
        // Format and headerFooter keep their defaults, so an export through this entry writes quad
        // mesh records without boilerplate. Panel output needs a direct call of qm_WriteFile.
        QuadMeshOptions options;
        options.selectedOnly = saveKind == kSaveSelection;
        return qm_WriteFile(spec.FullPath(), options);
    });
}

void qm_Unregister() {
    // Registers an empty function under the same type number that qm_Register uses.
    DOC_RegisterExporter(QM_FILE_TYPE, {});
}
