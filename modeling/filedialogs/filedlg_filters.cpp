// The filter of each file type's open and save dialogs, and the rules that add
// the all-files entry.
#include <string>

#include "modeling/filedialogs/filedlg_requests.h"

namespace {

// The picture formats the image library reads, shared by several rows.
constexpr char kAllSupported[] =
    "All Supported Files|*.bmp;*.cut;*.g3;*.gif;*.hdr;*.ico;*.iff;*.jng;*.jpg;*.jpeg;*.koa;*.mng;*.pbm;*.pcd;"
    "*.pcx;*.pgm;*.png;*.ppm;*.psd;*.ras;*.sgi;*.tga;*.tif;*.wbmp;*.xbm;*.xpm;*.lwi|";

// Filters are written as a label, a bar, the patterns and a closing bar. The closing bar is what
// lets entries be joined by plain concatenation, as the functions below do.
constexpr char kNativeFilter[] = "Torvex Files (*.tx)|*.tx|";
// One entry with five patterns separated by semicolons. It is added for opening only, to both the
// native and the solids filter.
constexpr char kFamilyFilter[] =
    "Quilmark 3D Modeling Files (*.tx,*.pm,*.os,*.ul,*.ts)|*.tx;*.pm;*.os;*.ul;*.ts|";

// One file type's filter, found by its code. The lookup takes the first row that matches, so a
// code must appear only once; the order of the rows does not matter.
struct FilterRow {
    short code;
    // One or more label and pattern pairs. The text must end in a bar, because the shared picture
    // entry or the all-files pair may be appended directly to it.
    const char* text;
    bool allSupported;  // followed by the shared "All Supported Files" entry
};

// Rows that read the same for open and save. Codes 1 and 59 differ and are
// handled apart; codes missing here have no filter of their own.
constexpr FilterRow kRows[] = {
    {2, "Ascii Files (*.asc)|*.asc|", false},
    {3, "DXF Files (*.dxf)|*.dxf;|", false},
    {4, "SAT Files (*.sat)|*.sat|", false},
    {5, "STL Files (*.stl)|*.stl|", false},
    {6, "IGES Files (*.igs, *.iges)|*.igs;*.iges|", false},
    {7, "Facet Files (*.fac)|*.fac|", false},
    {12, "EPS Files (*.eps)|*.eps|", true},
    {14, "VRML Files (*.wrl)|*.wrl|", false},
    {15, "Spline Files (*.spl)|*.spl|", false},
    {16, "Trisk 3D Files (*.trk,*.tk6)|*.trk;*.tk6|", false},
    {17, "Quad Mesh Files (*.qm)|*.qm|", false},
    {18, "DWG Files (*.dwg)|*.dwg;|", false},
    {19, "Windows Bitmap Files (*.bmp)|*.bmp|", false},
    {20, "Targa Files (*.tga)|*.tga|", true},
    {21, "TIFF Files (*.tif)|*.tif|", true},
    {22, "Joint Photographic Experts Group (*.jpeg)|*.jpeg|", false},
    {23, "LightWorks Image Files (*.lwi)|*.lwi|", true},
    {24, "Material Files (*.tsm)|*.tsm|", false},
    {25, "Foreground Files (*.tsf)|*.tsf|", false},
    {26, "Background Files (*.tsb)|*.tsb|", false},
    {27, "Decal Files (*.tsd)|*.tsd|", false},
    {28, "QTVR Movie Files (*.mov)|*.mov|", false},
    {29, "QTVR Movie Files (*.mov)|*.mov|", false},
    {30, "Log Files (*.log)|*.log|", false},
    {31, "RAW Files (*.raw)|*.raw|", false},
    {32, "Adobe Illustrator Files (*.ai)|*.ai|", false},
    {33, "3D Studio Files (*.3ds)|*.3ds|", false},
    {34, "STEP Files (*.stp, *.step)|*.stp;*.step|", false},
    {35, "GEO Files (*.geo)|*.geo|", false},
    {36, "CGM Files (*.cgm)|*.cgm|", false},
    {37, "ProE Files (*.prt*)|*.prt*|", false},
    {38, "Catia v4 Files (*.model, *.exp, *.dlv)|*.model;*.exp;*.dlv|", false},
    {39, "QT Movie Files (*.mov)|*.mov|", false},
    {40, "QT Movie Files (*.mov)|*.mov|", false},
    {41, "QT Movie Files (*.mov)|*.mov|", false},
    {42, "ParaSolid Files (*.x_t)|*.x_t|", false},
    {43, "Text Files (*.txt)|*.txt|", false},
    {44, "Grids Surface (*.dat)|*.dat|", false},
    {45, "Caligari Truespace (*.cob)|*.cob|", false},
    {46, "Rhino (*.3dm)|*.3dm|", false},
    {47, "Macromedia Files (*.w3d)|*.w3d|", false},
    {48, "Maya/Alias (*.obj)|*.obj|", false},
    {49, "ParaSolid Files (*.x_b)|*.x_b|", false},
    {50, "ParaSolid Files (*.x_t,*.x_b)|*.x_t;*.x_b|", false},
    {51, "Granite One Files (*.g)|*.g|", false},
    {53, "VDA Files (*.vda)|*.vda|", false},
    {54, "Neutral Files (*.neu)|*.neu|", false},
    {56, "O2C Files (*.o2c)|*.o2c|", false},
    {57, "Halvard v6 Files (*.tk6)|*.tk6|", false},
    {58, "Viewpoint Media (*.mtx)|*.mtx|", false},
    {60, "Mechsoft Files (*.c3d)|*.c3d|", false},
    {61, "eTrisk Drawings (*.etk)|*.etk|", false},
    {62, "Picture files (*.bmp)|*.bmp|", false},
    {63, "PDF Files (*.pdf)|*.pdf|", false},
    {64, "Autocad Files (*.dwg, *.dxf)|*.dwg;*.dxf|", false},
    {66,
     "Windows Bitmap Files (*.bmp)|*.bmp|Raw Fax G3 (*.g3)|*.g3|Graphic Interchange Format (*.gif)|*.gif|"
     "HDRI (*.hdr)|*.hdr|Icons (*.ico)|*.ico|Amiga IFF (*.iff)|*.iff|Amiga IFF (*.lbm)|*.lbm|"
     "JPEG Network Graphics (*.jng)|*.jng|JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|"
     "Commodore 64 Koala (*.koa)|*.koa|Multiple Network Graphics (*.mng)|*.mng|Portable Bitmap (*.pbm)|*.pbm|"
     "Kodak PhotoCD (*.pcd)|*.pcd|ZSoft Paintbrush Bitmap (*.pcx)|*.pcx|Portable Graymap (*.pgm)|*.pgm|"
     "Portable Network Graphics (*.png)|*.png|Portable Pixmap (*.ppm)|*.ppm|Adobe Photoshop (*.psd)|*.psd|"
     "Sun Rasterfile (*.ras)|*.ras|Silicon Graphics Image (*.sgi)|*.sgi|Targa Files (*.tga)|*.tga|"
     "TIFF Files (*.tif)|*.tif|Wireless Bitmap (*.wbmp)|*.wbmp|X11 Bixmap (*.xbm)|*.xbm|"
     "X11 Pixmap (*.xpm)|*.xpm|LightWorks Image (*.lwi)|*.lwi|",
     true},
    {67,
     "Windows Bitmap Files (*.bmp)|*.bmp|Graphic Interchange Format (*.gif)|*.gif|"
     "High Dynamic Range (*.hdr)|*.hdr|Icon Images (*.ico)|*.ico|"
     "Joint Photographic Experts Group (*.jpg)|*.jpg|Joint Photographic Experts Group (*.jpeg)|*.jpeg|"
     "Portable Bitmap (*.pbm)|*.pbm|Portable Graymap (*.pgm)|*.pgm|Portable Network Graphics (*.png)|*.png|"
     "Portable Pixmap (*.ppm)|*.ppm|Targa Files (*.tga)|*.tga|TIFF Files (*.tif)|*.tif|"
     "Wireless Bitmap (*.wbmp)|*.wbmp|X11 Pixmap (*.xpm)|*.xpm|",
     false},
    {68, "Joint Photographic Experts Group (*.jpg)|*.jpg|", false},
    {69, "Portable Network Graphics (*.png)|*.png|", false},
    {70, "Portable Pixmap (*.ppm)|*.ppm|", false},
    {71, "X11 Bitmap (*.xbm)|*.xbm|", false},
    {72, "X11 Pixmap (*.xpm)|*.xpm|", false},
    {74,
     "Windows Bitmap Files (*.bmp)|*.bmp|Joint Photographic Experts Group (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
     "LightWorks Image (*.lwi)|*.lwi|Targa Files (*.tga)|*.tga|TIFF Files (*.tif)|*.tif|",
     false},
    {75, "Portable Bitmap (*.pbm)|*.pbm|", false},
    {76, "Portable Graymap (*.pgm)|*.pgm|", false},
    {77, "LightWorks Image Files (*.lwi)|*.lwi|", false},
    {78, "Targa Files (*.tga)|*.tga|", false},
    {79, "TIFF Files (*.tif)|*.tif|", false},
    {80,
     "Windows Bitmap Files (*.bmp)|*.bmp|Joint Photographic Experts Group (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
     "LightWorks Image (*.lwi)|*.lwi|Targa Files (*.tga)|*.tga|TIFF Files (*.tif)|*.tif|"
     "All Graphic Files (*.bmp,*.jpg,*.jpeg,*.lwi,*.tga,*.tif)|*.bmp;*.jpg;*.jpeg;*.lwi;*.tga;*.tif|",
     false},
    {81, "Graphic Interchange Format (*.gif)|*.gif|", false},
    {82, "High Dynamic Range (*.hdr)|*.hdr|", false},
    {83, "Icon Images (*.ico)|*.ico|", false},
    {84, "Wireless Bitmap (*.wbmp)|*.wbmp|", false},
    {85,
     "Windows Bitmap Files (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|Targa Files (*.tga)|*.tga|"
     "TIFF Files (*.tif)|*.tif|All Supported Files (*.bmp,*.png,*.tga,*.tif)|*.bmp;*.png;*.tga;*.tif |",
     false},
    {86, "Dr. Halo (grayscale only) (*.cut)|*.cut|", false},
    {87, "Raw Fax format CCIITT G3 (*.g3)|*.g3|", false},
    {88, "Amiga IFF (*.iff)|*.iff|", false},
    {89, "Amiga IFF (*.lbm)|*.lbm|", false},
    {90, "JPEG Network Graphics (*.jng)|*.jng|", false},
    {91, "Commodore 64 Koala (*.koa)|*.koa|", false},
    {92, "Multiple Network Graphics (*.mng)|*.mng|", false},
    {93, "Kodak PhotoCD (*.pcd)|*.pcd|", false},
    {94, "ZSoft Paintbrush Bitmap (*.pcx)|*.pcx|", false},
    {95, "Adobe Photoshop (*.psd)|*.psd|", false},
    {96, "Sun Rasterfile (*.ras)|*.ras|", false},
    {97, "Silicon Graphics Image (*.sgi)|*.sgi|", false},
    {98, "Claris CAD Files (*.ccad, *.*)|*.ccad;*.*|", false},
};

// Save dialogs of these picture and movie codes offer no all-files entry.
bool SaveWithoutAllFiles(short code) {
    // Covers 19 to 23, 67 to 72, 75, 76 and 81 to 84. Other picture codes, such as 74, 77 to 80
    // and 85, are outside these ranges and keep the all-files entry on save, as does 66. A new
    // picture row therefore gets that entry when saving unless its code is added here.
    return (code >= 19 && code <= 23) || (code >= 67 && code <= 72) || code == 75 || code == 76 ||
           (code >= 81 && code <= 84);
}

}  // namespace

// Builds the type's own entries without the all-files pair, which win_RequestFilter adds. The
// direction matters only for the native and solids types; a table row gives the same text for
// opening and saving.
std::string win_FileTypeFilter(short fileType, bool open) {
    if (fileType == FILETYPE_NATIVE) {
        // Opening offers three entries in this order: the native type, the whole family, then
        // *.tk6. Saving offers the native type alone.
        return open ? std::string(kNativeFilter) + kFamilyFilter + "Halvard (*.tk6)|*.tk6|"
                    : std::string(kNativeFilter);
    }
    if (fileType == FILETYPE_SOLIDS) {
        const std::string row = "Trisk Solids (*.ts)|*.ts|";
        // The solids entry comes first in both directions, and opening adds the family entry after
        // it.
        return open ? row + kFamilyFilter : row;
    }
    for (const FilterRow& row : kRows) {
        if (row.code == fileType) {
            // The shared picture entry goes after the row's own. Code 20 gives the *.tga entry
            // followed by "All Supported Files", while code 78, with the same label and pattern,
            // gives the *.tga entry alone.
            return row.allSupported ? std::string(row.text) + kAllSupported : std::string(row.text);
        }
    }
    // A code without a row, such as 52, gives an empty string and not an error. In
    // win_RequestFilter the all-files pair is then the whole filter.
    return std::string();
}

// Only the label comes from FILEDLG_Text; the patterns are fixed. With the label "All Files" the
// result is "All Files (*.*)|*.*|", closed by a bar like the table's rows.
std::string win_AllFilesPair() {
    return FILEDLG_Text(FILEDLG_STR_ALL_FILES, "All Files") + " (*.*)|*.*|";
}

// Joins the type's own filter and, where the rules allow it, the all-files pair, which comes last
// so that the type's own entries stay ahead of it.
std::string win_RequestFilter(short fileType, bool open) {
    // The two directions follow separate rules. On open only code 66 goes without the pair, so its
    // list ends with the shared picture entry; on save 66 does get the pair. Code 19 is the
    // reverse: the pair on open, none on save. Code 20 on save has its own entry and the shared
    // picture entry, but no all-files pair.
    const bool withAllFiles = open ? fileType != 66 : !SaveWithoutAllFiles(fileType);
    return withAllFiles ? win_FileTypeFilter(fileType, open) + win_AllFilesPair()
                        : win_FileTypeFilter(fileType, open);
}
