// GenericClass: an entity record whose class this program does not build from
// the file. It keeps the record's own fields as raw bytes so that a later save
// writes the record back unchanged.
//
// On file the own fields are a Long L (the byte count plus 4) and, when L is
// not 0, L - 4 raw bytes; a class whose fields form one length-prefixed block
// can therefore always be carried by a generic entity in the binary encoding.
// In memory the entity has type 18 and remembers the type its record carried;
// the header it writes carries that remembered type again.
//
// In the text encoding the record's own fields of a class are a text block
// (an 11-character length line, then text): a generic entity keeps that text
// verbatim and writes it back as such. Text kept this way cannot be turned
// into the binary encoding, so writing it into a binary document fails the
// save rather than dropping the record; bytes kept from a binary record are
// written into a text document as a block of hexadecimal pairs, which read
// back as the same bytes (and the kind's own reader declines such a block);
// text kept of a record a registered kind reads goes back behind a mark line
// whose hexadecimal pairs read as version 0, which the kind's reader declines.
// Into a binary document, bytes kept of a record that a registered kind reads
// go behind a six-byte mark inside L that the kind's reader takes for an
// unknown version: a kept record stays kept, byte for byte, through any number
// of saves in either encoding, however readable its bytes are.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"

// The last-error code of a save that fails on a record kept as text while it
// writes a binary document: the file-error text says so and asks for a text
// save (DOC_ReportFileError).
inline constexpr int DOC_ERR_TEXT_RECORD_IN_BINARY = -1818;

class GenericClass : public EntData {
  public:
    GenericClass();

    int WriteData(FILE* stream, signed char mode, int generation) override;
    // Header, then L and the bytes. L of 1 to 3 (shorter than its own slot),
    // negative, or past the end of the file fails the read; nothing is kept.
    int Read(FILE* stream, signed char mode) override;
    int32_t GenericStandsFor() const override { return standsFor_; }
    // A kept record has no geometry: it is never hit, never drawn, and an
    // update changes nothing.
    int Pick(PickRequest* /*request*/, PickResult* /*hit*/, void* /*hitData*/) override { return 0; }
    void Draw(int /*mode*/) override {}
    int Update() override { return 1; }
    // A record standing for a curve carries the curve's edge-id record in its
    // header when a curve class wrote it: it is read and written back, so the
    // record's own fields start where the header ends. One of another version
    // is stepped over and written back as the current version with edge id 0.
    // A record without one (written by a class that keeps none) is written
    // back without one; one read under a header older than the edge-id record
    // gets one with edge id 0, as a current header of a curve carries it.
    int16_t WriteEdgeId(FILE* stream, signed char mode) override;
    int16_t ReadEdgeId(FILE* stream, signed char mode) override;
    int32_t EdgeId() const { return edgeId_; }

    // The type the record carried (18 when it was a generic record itself).
    int32_t RememberedType() const { return rememberedType_; }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

    // Whether the kept bytes are text of the text encoding.
    bool KeepsText() const { return keepsText_; }

    // Whether the record is of a kind this program reads, which declined it
    // (damaged, or written by a newer version): the user is told on open.
    // Not part of the record.
    bool Declined() const { return declined_; }
    void MarkDeclined() { declined_ = true; }

    // For tests and importers: a generic record standing for `type`.
    void SetStandsFor(int32_t type, std::vector<unsigned char> bytes);

  private:
    int ReadTextBlock(FILE* stream, signed char mode);
    // Whether an edge-id record starts at the current position (which stays).
    static bool EdgeRecordFollows(FILE* stream, signed char mode);

    int32_t rememberedType_ = ENT_GENERIC;
    int32_t standsFor_ = 0;
    std::vector<unsigned char> bytes_;
    bool keepsText_ = false;
    int32_t edgeId_ = 0;
    bool hasEdgeRecord_ = false;
    bool headerWithoutEdgeRecord_ = false;  // read under a header of version 1 or 2
    bool declined_ = false;
};
