// kelIOFilesDlgC: the base of the import and export options dialog and of the
// batch conversion dialog: the dialog that holds lists of filters (owning
// them), whose line-end choice follows the current filter's text format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/files/filters/filefilter.h"
#include "modeling/ui/dialog/dialog.h"

// One list of a file dialog's filters, in row order.
using kelFilterList = std::vector<std::unique_ptr<kelFileFilterC>>;

// The line end a text format keeps unless the user chooses another.
inline constexpr const char* IOFILES_DEFAULT_LINE_END = "\r\n";

class kelIOFilesDlgC : public kelDialog {
  public:
    using kelDialog::kelDialog;
    // Re-reads the current filter's IsTextFormat, so that the line-end choice
    // shows only for a text format on the export page. Nothing in this form.
    virtual void RefreshTextFormat(int16_t /*which*/) {}
    // Appends the filter to the list, which owns it from then on. False (and
    // the filter deleted, so that nothing leaks) when either is null.
    virtual bool AddFilter(kelFileFilterC* filter, kelFilterList* list) {
        std::unique_ptr<kelFileFilterC> owned(filter);
        if (filter == nullptr || list == nullptr)
            return false;
        list->push_back(std::move(owned));
        return true;
    }
    // Appends the filter to the dialog's by-pattern list of the direction;
    // this form has no lists (the filter is deleted, false).
    virtual bool AddFilterByDirection(kelFileFilterC* filter, bool /*toOutput*/) {
        return AddFilter(filter, nullptr);
    }
    // The chosen line end of text output. With a buffer and a size the text is
    // copied there (cut to size - 1, always terminated) and the buffer answered.
    virtual const char* GetLineEnd(char* buffer, std::size_t size) {
        return CopyOut(IOFILES_DEFAULT_LINE_END, buffer, size);
    }
    // "<text> (*.<extension>)": how a format's files are named in a note.
    static std::string FormatFilter(const std::string& text, const std::string& extension) {
        return text + " (*." + extension + ")";
    }

  protected:
    static const char* CopyOut(const char* text, char* buffer, std::size_t size) {
        if (buffer == nullptr || size == 0)
            return text;
        std::size_t n = 0;
        for (; n + 1 < size && text[n] != '\0'; ++n)
            buffer[n] = text[n];
        buffer[n] = '\0';
        return buffer;
    }
};
