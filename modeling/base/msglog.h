// The program's report functions and the session message log.
//
// LOGGER_Error, LOGGER_Warning, LOGGER_Info and LOGGER_Trace send one message
// to the application log through a source named after the file and line that
// reported it. LOGGER_Assert reports "Assertion failed" when its flag is true.
// The session message log is a separate plain text file that one operation at a
// time opens, writes texts to exactly as given, and closes.
#pragma once

#include <string>

// A message at the given level. sourceFile may be null; line is -1 for none.
void LOGGER_Error(const char* message, const char* sourceFile, int line);
void LOGGER_Warning(const char* message, const char* sourceFile, int line);
void LOGGER_Info(const char* message, const char* sourceFile, int line);
// A trace message under an extra name of the caller's choosing.
void LOGGER_Trace(const char* name, const char* message, const char* sourceFile, int line);
// Kept for callers of the debug report; it writes nothing.
void LOGGER_Debug(const char* message, const char* sourceFile, int line);
// Reports "Assertion failed" as an error when failed is true; does nothing otherwise.
void LOGGER_Assert(bool failed, const char* sourceFile, int line);

// The session message log. StartLog opens (and truncates) the file at path,
// closing any earlier one; Write appends the text as given, no line end added;
// EndLog closes it. Each answers false when there is no open log or the file
// operation failed.
bool LOGGER_StartLog(const std::string& path);
bool LOGGER_Write(const std::string& text);
bool LOGGER_IsEnabled();
bool LOGGER_EndLog();
