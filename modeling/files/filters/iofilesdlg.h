// kelIOFilesDlgC: the base of the import and export options dialog and of the
// batch conversion dialog, in the form the filters reach: the dialog whose
// line-end choice follows the current filter's text format.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelIOFilesDlgC : public kelDialog {
  public:
    using kelDialog::kelDialog;
    // Re-reads the current filter's IsTextFormat, so that the line-end choice
    // shows only for a text format on the export page. Nothing in this form.
    virtual void RefreshTextFormat(int16_t /*which*/) {}
};
