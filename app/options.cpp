/*
 * Turns argv into an app_options record by matching each word against one table of options, whose
 * rows also build the usage and --help texts. options_parse finds a row by its long or short name,
 * takes the argument from the same word or the next one, and calls the row's apply function. That
 * function stores the value or returns why it is refused, and a non-empty reason stops parsing.
 * Word-valued options (scale, present) store their index in a platform word list;
 * options_from_environment later fills those still at -1 from environment values, using the same
 * lookup.
 */
#include "app/options.h"

#include <algorithm>
#include <cstring>

#include "app/build_info.h"
#include "platform/video.h"

namespace {

// A flag can only be switched on: giving it twice leaves it true. The empty string tells the
// parser the option was accepted.
std::string set_flag(bool app_options::*field, app_options& options) {
    options.*field = true;
    return {};
}

// The index of `value` among `words`; -1 when it is none of them.
template <size_t N>
int word_index(const char* value, const char* const (&words)[N]) {
    // A null value yields -1, so callers cannot tell an unset environment variable from an unknown
    // word.
    for (size_t i = 0; value && i < N; ++i)
        if (std::strcmp(value, words[i]) == 0) return static_cast<int>(i);
    return -1;
}

// Stores the index of `value` among `words`, or says which words are allowed.
template <size_t N>
std::string set_word(int app_options::*field, app_options& options, const char* option,
                     const char* value, const char* const (&words)[N]) {
    const int index = word_index(value, words);
    if (index >= 0) {
        options.*field = index;
        return {};
    }
    std::string allowed;
    // For a word list a, b this builds "'a', 'b'": each word quoted, comma-separated, in list
    // order.
    for (size_t i = 0; i < N; ++i) allowed += (i ? ", " : "") + std::string("'") + words[i] + "'";
    return std::string("invalid argument '") + value + "' for '" + option + "' (valid: " +
           allowed + ")";
}

// The row order is the order --help lists the options. Rows without a short letter use 0; only
// help has one.
const std::vector<app_option> OPTIONS = {
    {"help", 'h', nullptr, "show this help and exit",
     [](app_options& o, const char*) { return set_flag(&app_options::show_help, o); }},
    {"version", 0, nullptr, "show the name and version and exit",
     [](app_options& o, const char*) { return set_flag(&app_options::show_version, o); }},
    {"window", 0, nullptr, "start in a 640 x 480 window instead of full screen",
     [](app_options& o, const char*) { return set_flag(&app_options::windowed, o); }},
    {"data", 0, "DIR", "read the pictures and sounds from DIR",
     [](app_options& o, const char* value) -> std::string {
         // An empty argument, as in --data= or --data "", is refused here rather than left to mean
         // "search".
         if (!*value) return "option '--data' needs a folder name";
         o.data_dir = value;
         return {};
     }},
    {"mute", 0, nullptr, "play without sound (no audio device is opened)",
     [](app_options& o, const char*) { return set_flag(&app_options::mute, o); }},
    {"scale", 0, "MODE",
     "fit: fill the screen, aspect kept, even pixel edges (default); integer: whole factor only",
     [](app_options& o, const char* value) -> std::string {
         return set_word(&app_options::scale, o, "--scale", value, PLAT_SCALE_WORDS);
     }},
    {"present", 0, "PATH",
     "auto (default), gpu (renderer texture) or cpu (window surface, for machines without a GPU)",
     [](app_options& o, const char* value) -> std::string {
         return set_word(&app_options::present, o, "--present", value, PLAT_PRESENT_WORDS);
     }},
    {"stats", 0, nullptr, "print frame timing on exit (intervals between flips)",
     [](app_options& o, const char*) { return set_flag(&app_options::stats, o); }},
};

const app_option* find_long(const std::string& name) {
    for (const app_option& option : OPTIONS)
        if (name == option.name) return &option;
    return nullptr;
}

const app_option* find_short(char letter) {
    for (const app_option& option : OPTIONS)
        if (option.short_name && option.short_name == letter) return &option;
    return nullptr;
}

// "--data DIR" or "-h, --help" as the help shows it.
std::string option_label(const app_option& option) {
    // Labels without a short letter are indented four spaces, so every long name lines up with the
    // one after "-h, ".
    std::string label = option.short_name ? std::string("-") + option.short_name + ", " : "    ";
    label += std::string("--") + option.name;
    if (option.argument) label += std::string(" ") + option.argument;
    return label;
}

constexpr const char* USAGE_LINE = "Usage: grumbo [OPTION]...\n";

// One line per option, the help texts in one column.
std::string option_list() {
    size_t width = 0;
    // Example: the longest label is "    --present PATH" at 18 characters, so "-h, --help" (10
    // characters) is followed by 18 - 10 + 2 = 10 spaces, and every help text starts in the same
    // column.
    for (const app_option& option : OPTIONS) width = std::max(width, option_label(option).size());
    std::string text;
    for (const app_option& option : OPTIONS) {
        std::string label = option_label(option);
        text += "  " + label + std::string(width - label.size() + 2, ' ') + option.help + "\n";
    }
    return text;
}

}  // namespace

const std::vector<app_option>& app_option_table() { return OPTIONS; }

int options_parse(int argc, const char* const* argv, app_options* options, std::string* error) {
    *options = app_options{};
    error->clear();
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A word that is not an option, a lone "-", or anything after "--" is refused, since the
        // program takes no plain arguments; a second "--" is refused the same way.
        if (options_ended || word.size() < 2 || word[0] != '-') {
            *error = "unexpected argument '" + word + "'";
            return 0;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        const app_option* option = nullptr;
        const char* value = nullptr;
        std::string shown;  // the option as the user wrote it, for messages
        if (word[1] == '-') {
            const size_t equals = word.find('=');
            const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos
                                                                                : equals - 2);
            shown = "--" + name;
            option = find_long(name);
            if (!option) {
                *error = "unrecognized option '" + word + "'";
                return 0;
            }
            if (equals != std::string::npos) {
                if (!option->argument) {
                    *error = "option '" + shown + "' doesn't allow an argument";
                    return 0;
                }
                // The value points into argv itself, not into the local copy `word`, so it stays
                // valid after this iteration ends.
                value = argv[i] + equals + 1;
            }
        } else {
            shown = word;
            // Short letters cannot be bundled or carry an attached value, so "-hx" is invalid.
            option = word.size() == 2 ? find_short(word[1]) : nullptr;
            if (!option) {
                *error = "invalid option '" + word + "'";
                return 0;
            }
        }
        if (option->argument && !value) {
            if (i + 1 >= argc) {
                *error = "option '" + shown + "' requires an argument";
                return 0;
            }
            // The next word is taken as the value even when it begins with a dash: "--data --mute"
            // names a folder called "--mute".
            value = argv[++i];
        }
        // A repeated option is applied again, and the later value replaces the earlier one.
        std::string refused = option->apply(*options, value);
        if (!refused.empty()) {
            *error = refused;
            return 0;
        }
    }
    return 1;
}

void options_from_environment(app_options* options, const char* scale, const char* present) {
    // A word the variable does not know leaves the default, as an unset one.
    if (options->scale < 0) options->scale = std::max(0, word_index(scale, PLAT_SCALE_WORDS));
    if (options->present < 0)
        options->present = std::max(0, word_index(present, PLAT_PRESENT_WORDS));
}

std::string options_usage_text() {
    return std::string(USAGE_LINE) + "Options:\n" + option_list() +
           "Try 'grumbo --help' for more information.\n";
}

std::string options_help_text() {
    std::string text = std::string(USAGE_LINE) +
                       "A small arcade shooter: Grumbos fall in waves, and you drop missiles\n"
                       "that burst where your crosshair stands.\n"
                       "\n"
                       "Options:\n" +
                       option_list();
    text +=
        "\n"
        "Controls:\n"
        "  Space          leave the title screen and start a game\n"
        "  Mouse          move the crosshair\n"
        "  Left button    drop a missile (held: one every 7 frames)\n"
        "  Escape         quit (pressed during a pause: when the pause ends)\n"
        "  + / -          master volume up or down by 10 % (main keys or keypad)\n"
        "  M              mute or unmute the sound\n"
        "  Alt+Enter      switch between full screen and a window\n"
        "  Alt+F4, the window's close button\n"
        "                 quit at once\n"
        "Gamepad:\n"
        "  Left stick, d-pad\n"
        "                 move the crosshair\n"
        "  South button (A, cross) or right trigger\n"
        "                 drop missiles, as the left button\n"
        "  Start          leave the title screen, as Space\n"
        "  Back / Select  quit, as Escape\n"
        "When the window loses the focus, play pauses (PAUSED - CLICK TO CONTINUE);\n"
        "a click on the window (the one that gives it the focus back counts), a key\n"
        "or a gamepad button resumes it.\n"
        "\n"
        "The pictures and sounds are read from the first of these folders that\n"
        "holds any of the game's files:\n"
        "  1. the folder given with --data\n"
        "  2. the folder named by the environment variable GRUMBO_DATA\n"
        "  3. ../share/grumbo next to the program (an installed or moved copy)\n"
        "  4. assets next to the program (a build tree)\n"
        "  5. the working folder\n"
        "\n"
        "Exit status: 0 when the game ends normally, 1 when it cannot start\n"
        "(no display, no data folder), 2 for a wrong command line.\n";
    return text;
}

std::string options_version_text() {
    return std::string("grumbo ") + GRUMBO_VERSION + "\n";
}
