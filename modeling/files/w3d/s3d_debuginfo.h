// S3DDebugInfo: the readable dump of a W3D scene graph, written as
// "<exported path>.DebugInfo.txt" beside the export: every palette with its
// entries and the details of their resources, and the node hierarchy.
//
// Opening writes the header ("Debug Info for <path>", the time in asctime's
// form); a file that cannot be created switches every output off, so the
// whole dump writes nothing and nobody is told. Names are written verbatim
// ("%" included). Values the closed kit computed and this graph does not
// (resolution changes and face updates of a mesh: 0; a light's attributes:
// enabled; a model's modifier chain: the multi-resolution modifier alone) are
// written as fixed values.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

class SgPalette;
struct SgPaletteEntry;

class S3DDebugInfo {
  public:
    S3DDebugInfo() = default;
    virtual ~S3DDebugInfo();  // closes the file
    S3DDebugInfo(const S3DDebugInfo&) = delete;
    S3DDebugInfo& operator=(const S3DDebugInfo&) = delete;

    // Opens "<path>.DebugInfo.txt" (a file still open is closed first); 0.
    int32_t Open(const std::string& path);
    // Each does nothing for a null palette.
    void DumpNodePalette(const SgPalette* palette);
    void DumpLightPalette(const SgPalette* palette);
    void DumpModelPalette(const SgPalette* palette);
    void DumpShaderPalette(const SgPalette* palette);
    void DumpMaterialPalette(const SgPalette* palette);
    void DumpTexturePalette(const SgPalette* palette);
    void DumpMotionPalette(const SgPalette* palette);

    // The clock of the header's time (tests); null restores time().
    static void SetClock(std::time_t (*clock)());

  private:
    void Close();
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Text(const std::string& text);
    void Quad(float a, float b, float c, float d);
    // The section's title lines; false (after "\tEmpty Palette") for a palette without entries.
    bool Section(const char* title, const SgPalette& palette);
    void Children(const SgPalette& palette, int32_t parent, int depth);
    // An entry's line of every palette but the node palette, its name ended by a line end.
    void EntryLine(const char* indent, int number, const SgPaletteEntry& entry);

    FILE* file_ = nullptr;
    bool output_ = false;
};
