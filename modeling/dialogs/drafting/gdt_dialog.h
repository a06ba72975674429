// The Feature Control dialog (kelGDTDlgC): the size callout and the
// feature-control frame of one GD&T frame record on two tabs, with the leader
// and all-around switches beside them. The dialog works on its own copy of
// the record; OK reads every control into that copy (the size-callout page
// first) and, when a field holds no number, keeps the dialog open with the
// field's page in front and the field focused. The caller takes the result
// through StoreToDim or GetFrameData; Cancel leaves its record untouched.
//
// kelGDTCtlPage is the base of both pages: the record they edit (the
// dialog's copy) and the check that reads their controls into it.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/dialog.h"

class DimenClass;
class kelCheckBtnControl;
class kelTabPgMgrControl;
class kelGDTSizeCalloutCtlPage;
class kelGDTFeatureControlCtlPage;

// Ids of the dialog.
inline constexpr int32_t GDTDLG_ID = 100;
inline constexpr int32_t GDTDLG_TABS = 101;
inline constexpr int32_t GDTDLG_OK = 97;
inline constexpr int32_t GDTDLG_CANCEL = 99;
inline constexpr int32_t GDTDLG_LEADER = 102;
inline constexpr int32_t GDTDLG_ALL_AROUND = 103;
inline constexpr int32_t GDTDLG_SIZE_PAGE = 100;
inline constexpr int32_t GDTDLG_FRAME_PAGE = 200;
// The warning shown once per run while no GD&T glyph set is registered.
inline constexpr uint32_t GDTDLG_TEXT_NO_FONT = 4126;

class kelGDTCtlPage : public kelCtlPage {
  public:
    kelGDTCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags);
    ~kelGDTCtlPage() override;
    // Activating enables every control of the page while a record is set and
    // disables them all without one.
    void Activate(bool active, bool setFocus) override;
    virtual void SetRecord(GdtFrameRecord* record) { record_ = record; }
    // Reads the page's controls into the record; false with the failing
    // control's id when a field holds no number.
    virtual bool Validate(int32_t* failingId) = 0;
    GdtFrameRecord* Record() const { return record_; }

  protected:
    GdtFrameRecord* record_ = nullptr;
};

// Enables or disables every control it visits.
class gdtpgActivateIter : public kelIter {
  public:
    explicit gdtpgActivateIter(bool enable) : enable_(enable) {}
    bool Visit(void* item, void* argument) override;

  private:
    bool enable_;
};

class kelGDTDlgC : public kelDialog {
  public:
    // Without a starting record the record's defaults apply.
    kelGDTDlgC(const GdtFrameRecord* start, int32_t helpValue, uint32_t flags);
    ~kelGDTDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Reads both pages into the record (see the top of this file).
    bool Validate();
    // Validates and stores the record into the dimension, or into a new
    // frame dimension without one (the caller owns it then); null when the
    // check fails or the dimension holds no frame record. A new dimension
    // that cannot take the record is deleted, never leaked.
    DimenClass* StoreToDim(DimenClass* dim);
    // Validates and copies the record out; false (out untouched) when the
    // check fails.
    bool GetFrameData(GdtFrameRecord* out);

    const GdtFrameRecord& Working() const { return record_; }
    kelGDTSizeCalloutCtlPage* SizePage() const { return sizePage_; }
    kelGDTFeatureControlCtlPage* FramePage() const { return framePage_; }
    kelTabPgMgrControl* Tabs() const { return tabs_; }

    // Whether the missing-font warning is still due this run (tests reset it).
    static void ResetFontWarning();

  private:
    void Initialise();

    kelTabPgMgrControl* tabs_ = nullptr;
    kelCheckBtnControl* leader_ = nullptr;
    kelCheckBtnControl* allAround_ = nullptr;
    kelGDTSizeCalloutCtlPage* sizePage_ = nullptr;
    kelGDTFeatureControlCtlPage* framePage_ = nullptr;
    GdtFrameRecord record_;
};
