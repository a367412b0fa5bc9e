/*
 * Tests the error log's open, write and close calls, each of which returns 1 when it did something
 * and 0 otherwise. Every test gets a fresh directory under the temp folder, named after the
 * process id, and SetUp closes any log still open first. The expected texts show the file's shape:
 * an opening line with the path, each written message, then a closing line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "diag/log.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path);  // text: the log has CRLF line ends on Windows
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override {
        log_close();
        dir = fs::temp_directory_path() / ("grumbo_log_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        log_close();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(ErrorLog, WritingWithoutAnOpenLogDoesNothing) {
    // With no open log a write returns 0 and creates no file; a null format also returns 0.
    EXPECT_EQ(log_write("\nCreate BOB %d", 6), 0);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(log_write(nullptr), 0);
}

TEST_F(ErrorLog, CloseTwiceReportsOnlyTheFirst) {
    ASSERT_EQ(log_open((dir / "a.txt").string().c_str()), 1);
    EXPECT_EQ(log_close(), 1);
    EXPECT_EQ(log_close(), 0);
}

// Opening b writes a's closing line, so a ends with its own closing text.
TEST_F(ErrorLog, OpeningASecondLogClosesTheFirst) {
    std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    ASSERT_EQ(log_open(a.c_str()), 1);
    EXPECT_EQ(log_write("\nCreate BOB %d", 6), 1);
    ASSERT_EQ(log_open(b.c_str()), 1);
    ASSERT_EQ(log_close(), 1);
    EXPECT_EQ(read_file(a), "\nOpening Error Output File (" + a + "):\n\nCreate BOB 6" +
                                "\nClosing Error Output File.");
    EXPECT_EQ(read_file(b), "\nOpening Error Output File (" + b + "):\n" +
                                "\nClosing Error Output File.");
}

// The "%d" in the file name comes out unchanged in the opening line, so the name is written as
// plain text rather than used as a format.
TEST_F(ErrorLog, PercentSignInTheFormattedTextIsWrittenAsIs) {
    std::string name = (dir / "100%d.txt").string();
    ASSERT_EQ(log_open(name.c_str()), 1);
    log_close();
    EXPECT_NE(read_file(name).find("(" + name + ")"), std::string::npos);
}

TEST_F(ErrorLog, LongMessagesAreCutTo79Characters) {
    ASSERT_EQ(log_open((dir / "long.txt").string().c_str()), 1);
    std::string text(300, 'x');
    // "\n%s" on 300 x's is kept at 79 characters: the newline and then 78 x's.
    EXPECT_EQ(log_write("\n%s", text.c_str()), 1);
    log_close();
    std::string content = read_file(dir / "long.txt");
    std::string expected = "\n" + std::string(78, 'x') + "\nClosing Error Output File.";
    ASSERT_GE(content.size(), expected.size());
    EXPECT_EQ(content.substr(content.size() - expected.size()), expected);
}

TEST_F(ErrorLog, FailedOpenKeepsTheOldLog) {
    std::string a = (dir / "a.txt").string();
    ASSERT_EQ(log_open(a.c_str()), 1);
    // The folder "missing" does not exist, so this open fails, and the writes that follow still go
    // to a.
    EXPECT_EQ(log_open((dir / "missing" / "b.txt").string().c_str()), 0);
    EXPECT_EQ(log_write("\nstill here"), 1);
    log_close();
    EXPECT_NE(read_file(a).find("\nstill here\nClosing"), std::string::npos);
}

}  // namespace
