// Shared helpers of the shader wrapper's tests: shader settings written to a
// temporary "RenderFix.ini" and put in force for one test, and test
// prototypes registered with the kit beside the built-in ones.
//
// Test prototypes: class 9 (no name) "types" has one argument of each type the
// wrapper converts to ("i32", "u32", "i16", "u16", "f", "d", "c", "s", "b",
// "e", "p", "v", "bounds", "ptr"); Color "xa" and "xb" and Reflectance "xr"
// each have the arguments "x" and "y"; Color "ranges" has arguments whose
// constraints show each range and list form.
#pragma once

#include <memory>
#include <string>

#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_args.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

void RegisterTestPrototypes();

class RenderFixFile {
  public:
    // Writes the text as "RenderFix.ini" in a temporary folder and puts it in force.
    explicit RenderFixFile(const std::string& text);
    ~RenderFixFile() { renderfix_Use(nullptr); }
    RenderFixFile(const RenderFixFile&) = delete;
    RenderFixFile& operator=(const RenderFixFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    TempDir dir_;
    std::string path_;
};

// The raw record the kit holds for an argument of a shader.
KitArgValue KitArg(LiShader shader, const char* name);

}  // namespace torvex::test
