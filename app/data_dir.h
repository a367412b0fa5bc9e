// Choosing the folder the game reads its pictures and sounds from. The game
// opens its files by their bare names, so the entry makes the chosen folder
// the working folder before the game starts.
//
// A folder counts when it holds at least one of the game's files (the seven
// pictures and ten sounds) as a regular file. One missing or broken file is
// then reported by the game as it loads, and the game carries on without it;
// a folder without any of them is not the game's data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A folder to try and why it is on the list ("--data", "GRUMBO_DATA",
// "installed", "build tree", "working folder").
struct data_candidate {
    std::string path;
    std::string origin;
};

// The folders to try, in order: `option_dir` (--data) and `env_dir`
// (GRUMBO_DATA) when given (null or empty: left out), then ../share/grumbo and
// assets next to the executable (on Windows: data next to it, then its own
// folder; left out when `exe_dir` is empty), then `working_dir`. Paths are
// UTF-8 text, shown lexically normal.
std::vector<data_candidate> data_candidates(const char* option_dir, const char* env_dir,
                                            const std::string& exe_dir,
                                            const std::string& working_dir);

// 1 when the folder holds any of the game's files.
int data_folder_counts(const std::string& path);

// The index of the first candidate that counts, or -1.
int data_choose(const std::vector<data_candidate>& candidates);

// The one line that says no folder counts, naming each one tried.
std::string data_failure_line(const std::vector<data_candidate>& candidates);

// The folder of the running program (as the platform tells it, else from
// argv0 when it holds a slash), or empty when it cannot be told.
std::string data_executable_dir(const char* argv0);

// A path of the list, as the file system takes it.
std::filesystem::path data_path(const std::string& utf8);
