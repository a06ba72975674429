// Text operations on file paths. They work on the text alone: no file-system
// access, no resolution of relative paths or links. Both '\' and '/' separate
// components, so paths written on Windows compare with their Linux spelling.
#pragma once

#include <string>

namespace Path {

// The text after the last separator; the whole path when it has none.
std::string FileName(const std::string& path);

// Whether two path texts name the same file: compared from their ends one
// component at a time, ignoring case, folding a ".." with the component before it.
bool Equal(std::string a, std::string b);

}  // namespace Path
