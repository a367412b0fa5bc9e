// Choosing the data folder: the order of the folders tried, what makes a
// folder count, and the line that names them all when none does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/data_dir.h"

namespace fs = std::filesystem;

namespace {

// Joining path and origin with a space lets one string comparison check both.
std::vector<std::string> paths_of(const std::vector<data_candidate>& list) {
    std::vector<std::string> paths;
    for (const data_candidate& c : list) paths.push_back(c.path + " " + c.origin);
    return paths;
}

TEST(DataDir, FoldersAreTriedInOrder) {
    // "/opt/g/" loses its trailing slash; from "/usr/games" the installed folder is
    // "/usr/share/grumbo" and the build tree "/usr/games/assets".
    EXPECT_EQ(paths_of(data_candidates("/opt/g/", "rel/data", "/usr/games", "/home/p")),
              (std::vector<std::string>{"/opt/g --data", "rel/data GRUMBO_DATA",
                                        "/usr/share/grumbo installed",
                                        "/usr/games/assets build tree",
                                        "/home/p working folder"}));
    // Unset or empty names are left out; so are the program's folders when unknown.
    EXPECT_EQ(paths_of(data_candidates(nullptr, "", "", "/w")),
              (std::vector<std::string>{"/w working folder"}));
}

class DataDirFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier run are removed, so they can't change what counts.
        fs::remove_all(root);
        fs::create_directories(root / "empty");
        fs::create_directories(root / "one_file");
        // The content is not a sound: only the file's name makes the folder count.
        std::ofstream(root / "one_file" / "LT.wav") << "not even a sound";
        // A folder named like a game file is not the file.
        fs::create_directories(root / "folder_named_like_a_file" / "title2.bmp");
        // A file of another name doesn't make the empty folder count.
        std::ofstream(root / "empty" / "readme.txt") << "other things";
    }
    const fs::path root = fs::absolute("data_dir_fixture");
};

TEST_F(DataDirFolders, AFolderCountsWhenItHoldsAnyOfTheGamesFiles) {
    EXPECT_EQ(data_folder_counts((root / "one_file").string()), 1);
    EXPECT_EQ(data_folder_counts((root / "empty").string()), 0);
    EXPECT_EQ(data_folder_counts((root / "folder_named_like_a_file").string()), 0);
    EXPECT_EQ(data_folder_counts((root / "missing").string()), 0);
}

TEST_F(DataDirFolders, TheFirstFolderThatCountsIsChosen) {
    // The list is root/missing (--data), root/empty (GRUMBO_DATA), root/share/grumbo and
    // root/bin/assets from root/bin, and root/one_file; indices start at 0.
    const std::vector<data_candidate> list = data_candidates(
        (root / "missing").c_str(), (root / "empty").c_str(), (root / "bin").string(),
        (root / "one_file").string());
    EXPECT_EQ(data_choose(list), 4);
    fs::create_directories(root / "share" / "grumbo");
    std::ofstream(root / "share" / "grumbo" / "nuke.bmp") << "x";
    // Once the installed folder holds a game file it wins over the working folder at index 4.
    EXPECT_EQ(data_choose(list), 2);
}

TEST_F(DataDirFolders, NoFolderCountsNamesEveryFolderOnOneLine) {
    const std::vector<data_candidate> list = data_candidates(
        (root / "missing").c_str(), nullptr, (root / "bin").string(), (root / "empty").string());
    // -1 when no folder of the list counts.
    ASSERT_EQ(data_choose(list), -1);
    const std::string line = data_failure_line(list);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Each folder appears as its path followed by its origin in parentheses.
    for (const data_candidate& c : list)
        EXPECT_NE(line.find(c.path + " (" + c.origin + ")"), std::string::npos) << line;
}

TEST(DataDir, TheProgramsOwnFolderIsKnown) {
    // With null the result is the folder of the running program, found through /proc/self/exe, so
    // the test needs Linux.
    EXPECT_EQ(data_executable_dir(nullptr), fs::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
