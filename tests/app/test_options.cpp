// The command line: what each form of each option stores, and every way a
// command line is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "platform/video.h"

namespace {

// What one call of options_parse gives back: its 1 or 0 result, the options it filled and the
// refusal text it wrote.
struct parsed {
    int ok;
    app_options options;
    std::string error;
};

// Puts the program name in front as argv[0], so each table row lists only the real arguments; the
// vector is a copy, so the row's own list is left unchanged.
parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "grumbo");
    parsed result;
    result.ok = options_parse(static_cast<int>(args.size()), args.data(), &result.options,
                              &result.error);
    return result;
}

TEST(Options, EachFormStoresItsValue) {
    struct row {
        std::vector<const char*> args;
        bool help, version, windowed, mute;
        const char* data;
    };
    // Later forms win ("--data a --data=b" keeps "b"), only the first '=' splits a value off
    // ("some=dir"), the word after a bare "--data" is taken as its value even when it looks like
    // an option, and a trailing "--" is accepted.
    const row rows[] = {
        {{}, false, false, false, false, ""},
        {{"--window", "--mute"}, false, false, true, true, ""},
        {{"--help"}, true, false, false, false, ""},
        {{"-h"}, true, false, false, false, ""},
        {{"--version"}, false, true, false, false, ""},
        {{"--data", "some dir"}, false, false, false, false, "some dir"},
        {{"--data=some=dir"}, false, false, false, false, "some=dir"},
        {{"--data", "--window"}, false, false, false, false, "--window"},
        {{"--data", "a", "--data=b"}, false, false, false, false, "b"},
        {{"--mute", "--"}, false, false, false, true, ""},
    };
    for (const row& r : rows) {
        parsed p = parse(r.args);
        std::string shown;
        // Joins the arguments with spaces so a failing row names its own command line.
        for (const char* a : r.args) shown += std::string(a) + " ";
        ASSERT_EQ(p.ok, 1) << shown << p.error;
        EXPECT_EQ(p.options.show_help, r.help) << shown;
        EXPECT_EQ(p.options.show_version, r.version) << shown;
        EXPECT_EQ(p.options.windowed, r.windowed) << shown;
        EXPECT_EQ(p.options.mute, r.mute) << shown;
        EXPECT_EQ(p.options.data_dir, r.data) << shown;
    }
}

TEST(Options, ScalePresentingAndStatsAreStored) {
    struct row {
        std::vector<const char*> args;
        int scale, present;
        bool stats;
    };
    // Stored codes as these rows show them: scale "fit" is 0 and "integer" is 1; present "auto" is
    // 0, "gpu" 1, "cpu" 2. In the last row the second "--scale" overrides the first, so integer
    // then fit stores 0.
    const row rows[] = {
        {{}, -1, -1, false},  // unset: the environment or the back end decides
        {{"--scale", "integer", "--present=cpu", "--stats"}, 1, 2, true},
        {{"--scale=fit", "--present", "gpu"}, 0, 1, false},
        {{"--present", "auto", "--scale", "integer", "--scale", "fit"}, 0, 0, false},
    };
    for (const row& r : rows) {
        parsed p = parse(r.args);
        ASSERT_EQ(p.ok, 1) << p.error;
        EXPECT_EQ(p.options.scale, r.scale);
        EXPECT_EQ(p.options.present, r.present);
        EXPECT_EQ(p.options.stats, r.stats);
    }
}

TEST(Options, WrongCommandLinesAreRefusedWithTheReason) {
    struct row {
        std::vector<const char*> args;
        const char* reason;
    };
    // Long names must match whole ("--win" is refused), the only short option is "-h" ("-hh" is
    // refused as a whole), "--data=" with nothing after it gets its own message, and "-" and every
    // word after "--" count as stray arguments.
    const row rows[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--win"}, "unrecognized option '--win'"},
        {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
        {{"-x"}, "invalid option '-x'"},
        {{"-hh"}, "invalid option '-hh'"},
        {{"--data"}, "option '--data' requires an argument"},
        {{"--window", "--data"}, "option '--data' requires an argument"},
        {{"--data="}, "option '--data' needs a folder name"},
        {{"--window=yes"}, "option '--window' doesn't allow an argument"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--window"}, "unexpected argument '--window'"},
        {{"--scale", "stretch"},
         "invalid argument 'stretch' for '--scale' (valid: 'fit', 'integer')"},
        {{"--present="}, "invalid argument '' for '--present' (valid: 'auto', 'gpu', 'cpu')"},
        {{"--stats=1"}, "option '--stats' doesn't allow an argument"},
    };
    for (const row& r : rows) {
        parsed p = parse(r.args);
        // Every row has at least one argument, so r.args[0] always exists as a label.
        EXPECT_EQ(p.ok, 0) << r.args[0];
        EXPECT_EQ(p.error, r.reason) << r.args[0];
    }
}

TEST(Options, HelpAndUsageListEveryOption) {
    const std::string help = options_help_text();
    const std::string usage = options_usage_text();
    // Each label is "--name", plus " ARGUMENT" when the option takes one, and must be followed by
    // two spaces in both the help and the usage text.
    for (const app_option& option : app_option_table()) {
        std::string label = std::string("--") + option.name;
        if (option.argument) label += std::string(" ") + option.argument;
        EXPECT_NE(help.find(label + "  "), std::string::npos) << label;
        EXPECT_NE(help.find(option.help), std::string::npos) << label;
        EXPECT_NE(usage.find(label + "  "), std::string::npos) << label;
    }
    // rfind with a start of 0 matches only at the very beginning, so this checks that the help
    // text begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: grumbo [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("GRUMBO_DATA"), std::string::npos);
    EXPECT_EQ(options_version_text().rfind("grumbo ", 0), 0u);
}

}  // namespace

TEST(Options, EnvironmentFillsOnlyWhatTheCommandLineLeftAndUnknownWordsMeanTheDefault) {
    struct row {
        int scale, present;  // from the command line, -1 unset
        const char* scale_env;
        const char* present_env;
        int want_scale, want_present;
    };
    // A -1 field is filled from its environment word; a set field keeps its value. A null word
    // counts as unset, and an unknown word ("huge") or an empty one falls back to fit and auto.
    const row rows[] = {
        {-1, -1, nullptr, nullptr, PLAT_SCALE_FIT, PLAT_PRESENT_AUTO},
        {-1, -1, "integer", "cpu", PLAT_SCALE_INTEGER, PLAT_PRESENT_CPU},
        {PLAT_SCALE_FIT, PLAT_PRESENT_GPU, "integer", "cpu", PLAT_SCALE_FIT, PLAT_PRESENT_GPU},
        {-1, -1, "huge", "", PLAT_SCALE_FIT, PLAT_PRESENT_AUTO},
    };
    for (const row& r : rows) {
        // Built with its defaults, then given the row's command-line scale and present before the
        // environment is applied.
        app_options options;
        options.scale = r.scale;
        options.present = r.present;
        options_from_environment(&options, r.scale_env, r.present_env);
        EXPECT_EQ(options.scale, r.want_scale) << (r.scale_env ? r.scale_env : "unset");
        EXPECT_EQ(options.present, r.want_present) << (r.present_env ? r.present_env : "unset");
    }
}
