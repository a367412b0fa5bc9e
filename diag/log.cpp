#include "diag/log.h"

#include <cstdarg>

FILE* log_file = nullptr;

int log_open(const char* file_name) {
    if (!file_name) return 0;
    FILE* opened = std::fopen(file_name, "w");
    if (!opened) return 0;
    if (log_file) log_close();
    log_file = opened;
    // The name goes in as an argument, never as a format, so a '%' in it is safe.
    log_write("\nOpening Error Output File (%s):\n", file_name);
    return 1;
}

int log_close() {
    if (!log_file) return 0;
    log_write("\nClosing Error Output File.");
    std::fclose(log_file);
    log_file = nullptr;
    return 1;
}

int log_write(const char* format, ...) {
    if (!format || !log_file) return 0;
    char line[LOG_LINE_LIMIT];
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the buffer; a longer message is cut to 79 characters.
    int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0) return 0;
    std::fputs(line, log_file);
    return 1;
}
