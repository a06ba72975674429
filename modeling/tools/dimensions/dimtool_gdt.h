// The GD&T callout tool of the "Dimen:" palette: datum symbols, datum
// targets and feature-control frames, each placed with two clicks (the arrow
// tip on the feature, then the leader's elbow). The frame's content comes
// from the feature-control dialog, which the tool reaches through a small
// port: the program installs the real dialog, tests a scripted one, and the
// default cancels, so that no frame is made without one.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"

class DimenClass;
struct GdtFrameRecord;

// Undo names (text ids): a new datum symbol or target, a new frame, a typed
// change of a datum symbol or target.
inline constexpr uint32_t DIMTOOL_UNDO_DATUM = 450;
inline constexpr uint32_t DIMTOOL_UNDO_FRAME = 3264;
inline constexpr uint32_t DIMTOOL_UNDO_TYPED_DATUM = 3262;

// The feature-control dialog for a new frame.
class GdtFrameDialogPort {
  public:
    virtual ~GdtFrameDialogPort() = default;
    // Runs the dialog modally on a record with the defaults; true when the
    // user confirmed it and its entries are valid, the record then holding
    // them. The default cancels.
    virtual bool EditNewFrame(GdtFrameRecord* /*record*/) { return false; }
};
GdtFrameDialogPort& dimtool_GdtDialog();
// Null restores the default.
void dimtool_SetGdtDialog(GdtFrameDialogPort* port);

void dimtool_GDTCallout();
void dimtool_Datum();
void dimtool_DatumTarget();
void dimtool_GDTFrame();

// A new frame dimension holding the record, its tolerance type as the
// dimension's ToleranceMode (what the dialog stores into a new frame).
DimenClass* dimtool_StoreFrame(const GdtFrameRecord& record);
// The size of a new datum symbol: twice the ascent of its letter, or the
// default balloon size without a letter.
double dimtool_DatumSize(const DimenClass& datum);

int16_t dimtool_DatumTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t dimtool_DatumTargetTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                 int16_t live);
