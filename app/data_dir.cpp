/*
 * Builds the ordered list of folders that may hold the game's data, tests each one for at least
 * one file named in GRUMBO_DATA_FILES, and picks the first that passes, or writes the line naming
 * every folder that failed. Paths pass between these functions as UTF-8 strings made lexically
 * normal by normal(). They become filesystem paths again only through utf8_path, so the text shown
 * to the user and the path that is tested agree.
 */
#include "app/data_dir.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/build_info.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// Paths travel as UTF-8 text; on Windows a plain string would be read in
// the local code page and lose letters outside it.
fs::path utf8_path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Example: "a/./b/" normalises lexically to "a/b/" and then loses its trailing slash, giving
// "a/b". "/" stays as it is because its size is 1.
std::string normal(const fs::path& path) {
    const std::u8string u8 = path.lexically_normal().u8string();
    std::string text(u8.begin(), u8.end());
    // "a/b/" and "a/b" are the same folder; keep the root's own slash.
    if (text.size() > 1 && (text.back() == '/' || text.back() == fs::path::preferred_separator))
        text.pop_back();
    return text;
}

}  // namespace

fs::path data_path(const std::string& utf8) { return utf8_path(utf8); }

std::vector<data_candidate> data_candidates(const char* option_dir, const char* env_dir,
                                            const std::string& exe_dir,
                                            const std::string& working_dir) {
    std::vector<data_candidate> list;
    if (option_dir && *option_dir) list.push_back({normal(option_dir), "--data"});
    if (env_dir && *env_dir) list.push_back({normal(env_dir), "GRUMBO_DATA"});
    if (!exe_dir.empty()) {
#ifdef _WIN32
        // Unzipped or installed, the data sits beside the program.
        list.push_back({normal(utf8_path(exe_dir) / "data"), "installed"});
        list.push_back({normal(utf8_path(exe_dir)), "program folder"});
#else
        list.push_back({normal(utf8_path(exe_dir) / ".." / "share" / "grumbo"), "installed"});
        list.push_back({normal(utf8_path(exe_dir) / "assets"), "build tree"});
#endif
    }
    list.push_back({normal(utf8_path(working_dir)), "working folder"});
    return list;
}

int data_folder_counts(const std::string& path) {
    for (const char* name : GRUMBO_DATA_FILES) {
        std::error_code error;
        // The error_code overload keeps a missing or unreadable entry from throwing; such an entry
        // just does not count. The first file found ends the search.
        if (fs::is_regular_file(utf8_path(path) / name, error)) return 1;
    }
    return 0;
}

int data_choose(const std::vector<data_candidate>& candidates) {
    for (size_t i = 0; i < candidates.size(); ++i)
        if (data_folder_counts(candidates[i].path)) return static_cast<int>(i);
    return -1;
}

std::string data_failure_line(const std::vector<data_candidate>& candidates) {
    std::string line = "grumbo: cannot find the game's pictures and sounds; tried ";
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i) line += ", ";
        line += candidates[i].path + " (" + candidates[i].origin + ")";
    }
    return line + "; use --data DIR or GRUMBO_DATA to name the folder";
}

std::string data_executable_dir(const char* argv0) {
    std::error_code error;
    fs::path exe = utf8_path(plat_program_path());
    if (exe.empty()) {
        // Without a slash the program was found through the search path, so argv0 alone cannot
        // locate it. fs::absolute resolves against the current working folder, so this must be
        // asked before that folder is changed.
        if (!argv0 || !std::strchr(argv0, '/')) return {};
        exe = fs::absolute(argv0, error);
        if (error) return {};
    }
    return normal(exe.parent_path());
}
