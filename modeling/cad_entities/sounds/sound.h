// SoundClass: the sound entity (type 29) that documents carry: where its
// sound file lies (name, folder and volume), a kept byte, a kept value and a picture (a
// Windows BMP file image, kept byte for byte and shared by the entity's copies
// and undo records). It shows as a 20-pixel icon at its anchor, its first def
// point (bitmap 150, or 152 for subtypes 1 and 3); playing it does nothing. No command creates one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"

inline constexpr std::size_t SOUND_NAME_SIZE = 255;
// Bitmap resources of the icon: 152 for subtypes 1 and 3, 150 otherwise.
inline constexpr int SOUND_ICON = 150;
inline constexpr int SOUND_ICON_ALT = 152;

// Where the sound file lies: its name, folder, volume and directory numbers.
struct SoundFileSpec {
    std::array<char, SOUND_NAME_SIZE> name{};
    std::array<char, SOUND_NAME_SIZE> folder{};
    int16_t volume = 0;
    int32_t directory = 0;
    int16_t value16 = 0;
    int32_t value32 = 0;
};

class SoundClass : public EntData {
  public:
    SoundClass();

    // Record version 1; the picture, when there is one, as the raw BMP bytes.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 (kept as a generic entity) in stream mode 4, for a version other than
    // 1, or for a picture whose sizes do not fit the record or whose bitmap
    // cannot be read; 102 when the stream failed; else 101. Names are always
    // terminated. Bytes at the picture's place that do not begin with "BM"
    // mean no picture.
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void Transform(int kind, Matrix3D matrix) override;
    // A copy with transformed def points, the same fields and the same (shared)
    // picture; null when it cannot be made.
    EntData* Clone(const Matrix3D& matrix) const override;
    // The common entity hit test; when it misses, the icon's box against the
    // pick rectangle (a hit: kind 3 at the anchor, one index 0).
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    void Draw(int mode) override;

    // Does nothing: sounds are carried, never played.
    void Play() {}

    // The bitmap resource of the icon.
    int IconResource() const;

    const SoundFileSpec& FileSpec() const { return spec_; }
    void SetFileSpec(const SoundFileSpec& spec) { spec_ = spec; }
    std::string FileName() const;
    uint8_t KeptByte() const { return keptByte_; }
    void SetKeptByte(uint8_t b) { keptByte_ = b; }
    int32_t KeptValue() const { return keptValue_; }
    void SetKeptValue(int32_t v) { keptValue_ = v; }
    // The picture's file image, or null.
    const std::shared_ptr<const std::vector<uint8_t>>& Picture() const { return picture_; }
    // Takes a BMP file image as the picture; false (no change) when it is not one.
    bool SetPicture(std::vector<uint8_t> bytes);

  private:
    SoundFileSpec spec_;
    uint8_t keptByte_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> picture_;
    int32_t keptValue_ = 0;
};

SoundClass* sound_Of(EntData* entity);

// Whether the bytes are a BMP file image the reader accepts: "BM", a total
// size equal to their count, a pixel offset inside it behind a 12- or 40-byte
// information header, and a bitmap that reads.
bool sound_IsPicture(const std::vector<uint8_t>& bytes);
