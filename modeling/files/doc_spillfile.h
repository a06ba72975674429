// A write stream for the document writer that keeps the newest part of the
// file in memory.
//
// The typed field stream writes each length-prefixed block by going back to
// its length slot once the block is complete. On a plain C file every such
// seek flushes the buffer to the system, two or three system calls per entity.
// This stream hands the C library a window of memory instead: the bytes
// written most recently stay there until the window grows past its limit, so
// the seek back to a slot and the patch cost no system call; a patch before
// the window (the header's count slot) goes to the file directly. Closing the
// stream writes the rest and has the system put the file on disk; it fails
// when any write, the flush or the close failed.
#pragma once

#include <cstdio>
#include <string>

// Creates (or empties) the file at path and gives a stream opened for
// writing on it; null when the file cannot be created.
FILE* DOC_OpenSpillFile(const std::string& path);
