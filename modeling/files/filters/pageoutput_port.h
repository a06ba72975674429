// The page-output port: how the Illustrator filter reaches the Illustrator
// reader of the page, vector and media output subsystem. Until that reader
// is installed the stand-in refuses every file with a message.
#pragma once

#include <cstdint>

class FileSpec;
class kelAIFilterC;

class PageOutputPort {
  public:
    virtual ~PageOutputPort() = default;

    // ai_ReadFile: reads the Illustrator file into the current document,
    // taking the grouping of curve segments, the polygons made from fills and
    // the keeping of Bezier curves from the filter (null: all on). 1 when the
    // file was read; 0 after the reader's own message.
    virtual int16_t ai_ReadFile(const FileSpec& spec, const kelAIFilterC* filter);
};

// Installs a port (null: the refusing default) and answers the previous one.
PageOutputPort* pageoutput_SetPort(PageOutputPort* port);
PageOutputPort& pageoutput_Port();
