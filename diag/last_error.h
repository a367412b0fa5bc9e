/// @file
/// Why the most recent failing library operation failed, in words. The file
/// loaders (bmp_file_load, sound_load_wav, sound_load_voc) set it when they
/// fail, naming the file and the reason, for example
/// "grumbo.bmp: missing" or "LT.wav: not a WAVE file". Their return values
/// stay as they are: this only adds the reason.
#pragma once

#include "../platform/api.h"

GRUMBO_API_BEGIN

/// The reason the most recent failing operation gave, "FILE: REASON"; "" when
/// none has failed since the start or since last_error_clear. An operation that
/// succeeds leaves it as it was. Needs nothing first. The text stays valid
/// until the next failure or clear.
const char* last_error_text();
/// Records a failure: `subject` (a file name; null or "" leaves it out) and
/// the reason in words. For library code.
void last_error_set(const char* subject, const char* reason);
/// Forgets the last failure, so last_error_text gives "".
void last_error_clear();

GRUMBO_API_END
