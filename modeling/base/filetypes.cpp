// The file-type table's rows and its three lookups. Rows are searched in order
// and the first match wins, so codes that share an extension ("mov", "bmp", "lwi")
// answer the earliest code for that extension.
#include "modeling/base/filetypes.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace {

struct FileTypeRow {
    short code;
    const char* extension;  // without a point; "*" all files, "???" none, "prt*" a pattern
    const char* name;
};

constexpr FileTypeRow kFileTypes[] = {
    {0, "*", "All Files"},
    {1, "tx", "Trisk Solids (Binary)"},
    {2, "asc", "Trisk Solids (ASCII)"},
    {3, "dxf", "DXF"},
    {4, "sat", "ACIS SAT"},
    {5, "stl", "3D Systems"},
    {6, "igs", "IGES"},
    {7, "fac", "Facet"},
    {8, "wmf", "Windows MetaFile"},
    {9, "aif", "AIFF"},
    {10, "mov", "Movie"},
    {11, "???", "3DMF"},
    {12, "eps", "Encapsulated Postscript"},
    {13, "bin", "Raw Binary"},
    {14, "wrl", "Virtual Reality Modelling Language"},
    {15, "spl", "Spline"},
    {16, "trk", "Trisk 3 (Binary)"},
    {17, "qm", "Quad Mesh"},
    {18, "dwg", "DWG"},
    {19, "bmp", "Windows Bitmap"},
    {20, "tga", "Targa"},
    {21, "tif", "TIFF"},
    {22, "jpeg", "JPEG"},
    {23, "lwi", "LightWorks Image"},
    {24, "tsm", "TS Material Definition"},
    {25, "tsf", "TS Foreground Definition"},
    {26, "tsb", "TS Background Definition"},
    {27, "tsd", "TS Decal Definition"},
    {28, "mov", "QTVR Panoramic Movie"},
    {29, "mov", "QTVR Object Movie"},
    {30, "log", "Data Log"},
    {31, "raw", "Raw Triangles"},
    {32, "ai", "Adobe Illustrator"},
    {33, "3ds", "3D Studio"},
    {34, "stp", "STEP"},
    {35, "geo", "Varnock AeroDraft"},
    {36, "cgm", "Computer Graphics Metafile"},
    {37, "prt*", "ProE prt"},
    {38, "model", "Catia v4"},
    {39, "mov", "QT Walk Through Movie"},
    {40, "mov", "QT Fly By Movie"},
    {41, "mov", "QT Paths Movie"},
    {42, "x_t", "ParaSolids .x_t Ascii"},
    {43, "txt", "ASCII text"},
    {44, "dat", "Surface Grid"},
    {45, "cob", "Caligari Truespace"},
    {46, "3dm", "Rhino"},
    {47, "w3d", "Macromedia"},
    {48, "obj", "Maya/Alias"},
    {49, "x_b", "ParaSolids .x_b Binary"},
    {50, "x_t", "ParaSolids .x_t Ascii"},
    {51, "g", "Granite One"},
    {52, "dll", "System Dyn Library"},
    {53, "vda", "VDA"},
    {54, "neu", "Neutral"},
    {56, "o2c", "O2C"},
    {57, "tk6", "Trisk Halvard"},
    {58, "mtx", "Viewpoint Media"},
    {59, "ts", "Trisk Solids"},
    {60, "c3d", "Mechsoft Part"},
    {61, "etk", "e-Trisk"},
    {62, "bmp", "Picture"},
    {63, "pdf", "Portable Document Format"},
    {64, "dwg", "Autocad"},
    {65, "mov", "QT Static Movie"},
    {66, "bmp", "2D Image"},
    {67, "bmp", "2D Image"},
    {68, "jpg", "JPG"},
    {69, "png", "PNG"},
    {70, "ppm", "PPM"},
    {71, "xbm", "XBM"},
    {72, "xpm", "XPM"},
    {74, "lwi", "All LightWorks formats"},
    {75, "pbm", "PBM"},
    {76, "pgm", "PGM"},
    {77, "lwi", "LightWorks Image"},
    {78, "tga", "Targa"},
    {79, "tif", "TIFF"},
    {80, "bmp", "Background"},
    {81, "gif", "GIF"},
    {82, "hdr", "HDR"},
    {83, "ico", "ICO"},
    {84, "wbmp", "WBMP"},
    {85, "bmp", "Alpha"},
    {86, "cut", "CUT"},
    {87, "g3", "FAXG3"},
    {88, "iff", "IFF"},
    {89, "lbm", "LBM"},
    {90, "jng", "JNG"},
    {91, "koa", "KOA"},
    {92, "mng", "MNG"},
    {93, "pcd", "PCD"},
    {94, "pcx", "PCX"},
    {95, "psd", "PSD"},
    {96, "ras", "RAS"},
    {97, "sgi", "SGI"},
    {98, "ccad", "Claris CAD"},
};

// The other extensions the files of a format carry, as the file filters'
// patterns list them ("*.STP, *.STEP"): a file named so is that format's.
struct OtherExtension {
    const char* extension;
    short code;
};
constexpr OtherExtension kOtherExtensions[] = {{"step", 34}, {"iges", 6}, {"exp", 38}, {"dlv", 38}};

const FileTypeRow* FindCode(short code) {
    for (const auto& row : kFileTypes) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

const char* CopyOut(const char* text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return text;
    }
    const std::size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace

const char* FILETYPE_ExtById(short code, char* buffer, std::size_t size) {
    const FileTypeRow* row = FindCode(code);
    return row ? CopyOut(row->extension, buffer, size) : nullptr;
}

const char* FILETYPE_NameById(short code, char* buffer, std::size_t size) {
    const FileTypeRow* row = FindCode(code);
    return row ? CopyOut(row->name, buffer, size) : nullptr;
}

short FILETYPE_IdByExt(const char* extension) {
    if (extension == nullptr) {
        return -1;
    }
    for (const auto& row : kFileTypes) {
        if (strcasecmp(row.extension, extension) == 0) {
            return row.code;
        }
    }
    for (const OtherExtension& other : kOtherExtensions) {
        if (strcasecmp(other.extension, extension) == 0) {
            return other.code;
        }
    }
    return -1;
}
