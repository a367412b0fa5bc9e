/// @file
/// The optional diagnostic log: one plain-text file that library code writes
/// lines to. Writing while no log is open does nothing, so code may log
/// unconditionally.
#pragma once

#include <cstdio>

#include "../platform/api.h"

GRUMBO_API_BEGIN

/// Formatted messages are cut to this many bytes, terminator included.
constexpr int LOG_LINE_LIMIT = 80;

/// The open log stream, null while no log is open.
extern FILE* log_file;

/// Opens (creates or empties) the named file as the log, closing any log that
/// was open; 1 on success, 0 if the file cannot be opened (the old log stays).
int log_open(const char* file_name);
/// Writes the closing line and closes the log; 1 if one was open, else 0.
int log_close();
/// Formats a message printf-style (at most 79 characters) and appends it;
/// 1 if written, 0 without an open log or with a null format.
int log_write(const char* format, ...) __attribute__((format(printf, 1, 2)));

GRUMBO_API_END
