// The command line: a table of options, parsed into a plain record, with the
// --help text made from the same table.
//
// To add an option: a field in app_options and a row in the table in
// options.cpp (its name, argument, help line and how it stores its value).
#pragma once

#include <string>
#include <vector>

// What the command line asked for; the defaults are a plain start.
struct app_options {
    bool show_help = false;     // --help: print the help and exit
    bool show_version = false;  // --version: print name and version and exit
    bool windowed = false;      // --window: a 640 × 480 window instead of full screen
    bool mute = false;          // --mute: open no sound output
    std::string data_dir;       // --data DIR: where the pictures and sounds are; empty: search
    int scale = -1;             // --scale fit|integer: PLAT_SCALE_*; -1: GRUMBO_SCALE or fit
    int present = -1;           // --present auto|gpu|cpu: PLAT_PRESENT_*; -1: GRUMBO_PRESENT or auto
    bool stats = false;         // --stats: frame timing on stdout at exit
};

// One row of the option table.
struct app_option {
    const char* name;       // long name without its dashes: "data" for --data
    char short_name;        // one letter for -x, or 0
    const char* argument;   // the argument's name in the help ("DIR"), null for none
    const char* help;       // what it does, one line
    // Stores the option into `options`; `value` is its argument (null when it
    // takes none). Returns an empty string, or why the value is refused.
    std::string (*apply)(app_options& options, const char* value);
};

// Every option, in the order --help lists them.
const std::vector<app_option>& app_option_table();

// Parses argv[1..argc-1] in the usual GNU way: --name, --name=VALUE,
// --name VALUE, the short letters as lone -x, "--" ends the options. The
// program takes no other arguments. Returns 1 and fills *options, or 0 with
// the reason in *error (an unknown option, a missing or refused argument, an
// argument where none is taken, a stray word).
int options_parse(int argc, const char* const* argv, app_options* options, std::string* error);

// Fills what the command line left unset from the environment: `scale` and
// `present` are the values of GRUMBO_SCALE and GRUMBO_PRESENT (null when
// unset); a word that is not one of the option's takes the default (fit, auto).
void options_from_environment(app_options* options, const char* scale, const char* present);

// What a wrong command line gets on stderr: the usage line and the options.
std::string options_usage_text();
// The --help text: usage, options, controls and where the data is looked for.
std::string options_help_text();
// The --version text: name and version on the first line.
std::string options_version_text();
