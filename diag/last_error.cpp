#include "diag/last_error.h"

#include <string>

namespace {

std::string text;  // "FILE: REASON" of the most recent failure

}  // namespace

const char* last_error_text() { return text.c_str(); }

void last_error_set(const char* subject, const char* reason) {
    text.clear();
    if (subject && *subject) {
        text = subject;
        text += ": ";
    }
    text += reason ? reason : "failed";
}

void last_error_clear() { text.clear(); }
