// EnvironmentMapRecord: one environment map around the rendered scene.
//
// The record says whether the map is used, how its pictures are laid out (0
// cube, 1 fixed cube, 2 cross, 3 fixed cross, 4 sphere, 5 angular, 6
// latitude-longitude), the picture names (the cube kinds use six, the others
// the first), and for the fixed kinds a centre and a size. It is kept in INI
// text (section "EnvironmentMap") by the environment-map libraries and in the
// document by the model's render settings (version 2 adds the auto-fit flag).
//
// A document record of a map type outside 0 to 6 is refused with a message and
// leaves the record as it was; its fields have been read, so what follows it
// in the document still reads. A record of an unknown version cannot be
// stepped over field by field and fails the stream, so that the enclosing
// record is skipped by its length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/math/pt3d.h"
#include "platform/render/kit_ops.h"

class IniFile;

class EnvironmentMapRecord {
  public:
    static constexpr int kImageCount = 6;

    EnvironmentMapRecord() = default;
    EnvironmentMapRecord(const EnvironmentMapRecord&) = default;
    EnvironmentMapRecord& operator=(const EnvironmentMapRecord&) = default;
    void Copy(const EnvironmentMapRecord& other) { *this = other; }

    // Reads section "EnvironmentMap"; false, the record unchanged, without it.
    bool ReadIni(IniFile& ini);
    bool WriteIni(IniFile& ini) const;
    // The document form, version 2.
    void Write(FILE* stream, signed char mode) const;
    // False when the record was refused (see the file comment).
    bool Read(FILE* stream, signed char mode);
    // The model's render settings keep the record as an engine block: the
    // bytes of its binary document form. An empty block is a new record
    // (false, the record unchanged), as is one that does not read (logged).
    bool FromBlock(const RenderEngineRecord& block);
    void ToBlock(RenderEngineRecord* block) const;

    // The kit environment of the record's pictures (found as _FixFileName
    // finds them) and kind; 0 when its pictures cannot be read. The caller
    // destroys it.
    LiHandle CreateKitEnvironment() const;

    // The map type's INI keyword; "cross" for a value outside 0 to 6.
    static const char* TypeKeyword(int16_t type);
    // The type of a keyword (ignoring case); -1 when unknown.
    static int16_t TypeFromKeyword(const std::string& keyword);

    // Picture name index (0 to 5); empty for any other index.
    std::string GetImageName(int16_t index) const {
        return index >= 0 && index < kImageCount ? images[index] : std::string();
    }
    // Replaces picture name index (0 to 5); other indexes change nothing.
    void SetImageName(int16_t index, const std::string& name) {
        if (index >= 0 && index < kImageCount)
            images[index] = name;
    }
    void SetCentre(const Pt3D& point) { centre = point; }

    int16_t use = 0;
    int16_t mapType = 0;
    std::string images[kImageCount];
    Pt3D centre;
    double size = 0.0;
    int16_t autoFit = 1;
};

// True when the kit image is at most 4096 pixels wide and high.
bool ren_EnvImageSizeOk(LiHandle image);

// The model's render settings' engine blocks with the environment map read
// and written in its document form; the other blocks as the default keeps
// them. A map refused for its type is logged and read as a new record, so
// the rest of the model's settings and of the document still open. A map
// read from a document checks the Render menu's environment-map item when
// it is used.
//
// The three records' document readers over bytes, for checking them on
// damaged input: the record kind, its bytes in the stream's mode; false when
// the record was refused.
bool ren_ReadRenderRecordBytes(int kind, const std::vector<uint8_t>& bytes, signed char mode,
                               bool release805);

class EnvironmentMapRecordPort : public RenderRecordPort {
  public:
    bool WriteRecord(int kind, FILE* stream, signed char mode, const RenderEngineRecord& record) override;
    bool ReadRecord(int kind, FILE* stream, signed char mode, long end, RenderEngineRecord* record) override;
    // The sun's on switch checks Render menu item 14, the wireframe's item 16.
    void RecordRead(int kind, bool on) override;
};
