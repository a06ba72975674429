// The import every model filter shares: a reader fills either the current
// document (scopeFlag set: one undo command named after the file, whose undo
// removes exactly the entities read) or a new drawing window, the view is
// fitted to the model and the window's record and title follow the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class FileSpec;

// The undo command's text (language string 770) and how much of the file's
// name and of the whole label it keeps.
inline constexpr uint32_t FILTER_STR_MERGE = 770;
inline constexpr std::size_t FILTER_MERGE_NAME_CHARS = 10;
inline constexpr std::size_t FILTER_MERGE_LABEL_CHARS = 17;

// The undo command's label for a file name: the merge text, a blank and the
// first 10 characters of the name, the whole cut to 17 characters.
std::string filter_MergeLabel(const std::string& fileName);

// Runs reader into the current document (scopeFlag set) or into a new drawing
// window, and answers the reader's result (1 success). A reader that fails
// (answers anything but 1) leaves the drawing as it was: the entities it
// appended are removed, the undo history is as before and a window opened for
// it is closed again; the reader reports its own error. With no document
// open, a merge reads into a new window. A null spec reads nothing and answers 0.
int16_t filter_MergeImport(const FileSpec* spec, int16_t scopeFlag, const std::function<int16_t()>& reader);
