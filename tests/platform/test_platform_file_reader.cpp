/*
 * Checks the file reader against small files it writes into the working folder. It opens only
 * regular files and gives a reason code and text for each refusal. It reads only ranges that lie
 * wholly inside the file, decodes little-endian numbers, and finds chunks made of a four-byte id,
 * a four-byte little-endian size, the data and a pad byte. Each test opens a `file_reader` first
 * and then passes that same reader to the read and chunk calls, which use the `length` and `error`
 * that the open stored in it.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_reader.h"

namespace {

// Writes `bytes` to a file in the test's own folder and returns its name.
std::string write_file(const char* name, const std::string& bytes) {
    // If fopen fails, the name is still returned, so the failure shows up in the test's own open
    // call and not here.
    std::FILE* f = std::fopen(name, "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return name;
}

// Builds one chunk: the id's four bytes, the data size in four little-endian bytes, the data, and
// one zero pad byte when the size is odd. For example, chunk("odd ", "abc") gives 4 + 4 + 3 + 1 =
// 12 bytes.
std::string chunk(const char* id, const std::string& data) {
    std::string out(id, 4);
    const uint32_t size = static_cast<uint32_t>(data.size());
    // Byte i is the size shifted right by 8 × i, and the cast keeps only its low eight bits, so
    // the lowest byte comes first.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(size >> (8 * i));
    out += data;
    if (size & 1) out += '\0';
    return out;
}

TEST(FileReader, OpensOnlyRegularFilesAndKnowsTheirLength) {
    file_reader reader;
    EXPECT_EQ(file_reader_open(&reader, nullptr), 0);
    EXPECT_EQ(file_reader_open(&reader, "missing.bin"), 0);
    // "." always exists but is a folder, so this checks the refusal of a non-regular file, not of
    // a missing one.
    EXPECT_EQ(file_reader_open(&reader, "."), 0);
    ASSERT_EQ(file_reader_open(&reader, write_file("ten.bin", "0123456789").c_str()), 1);
    EXPECT_EQ(reader.length, 10u);
}

TEST(FileReader, SaysWhyAFileCannotBeOpened) {
    std::filesystem::create_directory("folder.bin");
    const struct {
        const char* name;
        int32_t error;
        const char* text;
    } cases[] = {
        {nullptr, FILE_READER_MISSING, "missing"},
        {"missing.bin", FILE_READER_MISSING, "missing"},
        {"folder.bin", FILE_READER_FOLDER, "is a folder"},
#ifndef _WIN32
        {"/dev/null", FILE_READER_NOT_FILE, "not a regular file"},
#endif
    };
    // Each case uses a fresh reader, so one case's stored error cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        file_reader reader;
        EXPECT_EQ(file_reader_open(&reader, c.name), 0);
        EXPECT_EQ(reader.error, c.error);
        EXPECT_STREQ(file_reader_error_text(reader.error), c.text);
    }
    // A success clears the reason of an earlier failure.
    file_reader reader;
    // The failed open leaves FILE_READER_MISSING in reader.error, and the next assertion shows
    // that a successful open overwrites it.
    file_reader_open(&reader, "missing.bin");
    ASSERT_EQ(file_reader_open(&reader, write_file("one.bin", "1").c_str()), 1);
    EXPECT_EQ(reader.error, FILE_READER_OK);
    EXPECT_STREQ(file_reader_error_text(FILE_READER_OK), "");
}

#ifndef _WIN32
// Root reads every file, so as root the open is tried by a child process that
// has given up its rights (as the user nobody).
TEST(FileReader, SaysPermissionDenied) {
    const std::string name = write_file("locked.bin", "secret");
    // Mode 0 clears every permission bit, so an ordinary user can no longer read the file.
    ASSERT_EQ(::chmod(name.c_str(), 0), 0);
    auto denied = [&] {
        file_reader reader;
        return file_reader_open(&reader, name.c_str()) == 0 &&
               reader.error == FILE_READER_DENIED &&
               std::string(file_reader_error_text(reader.error)) == "permission denied";
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(denied());
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is dropped before the user, because once the process is no longer root it
            // may not change its group. Exit code 2 marks a failure to drop rights, as distinct
            // from a failed check (1).
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(denied() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become nobody";
    }
    ::chmod(name.c_str(), 0600);
}
#endif

TEST(FileReader, ReadsOnlyWhatLiesInsideTheFile) {
    file_reader reader;
    ASSERT_EQ(file_reader_open(&reader, write_file("ten.bin", "0123456789").c_str()), 1);
    char out[11] = {};
    struct {
        uint64_t offset, count;
        int32_t result;
    } cases[] = {{0, 10, 1}, {6, 4, 1},     {10, 0, 1},    {6, 5, 0},
                 {11, 0, 0}, {~0ull, 2, 0}, {2, ~0ull, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(file_reader_read(&reader, c.offset, out, c.count), c.result)
            << c.offset << " " << c.count;
    ASSERT_EQ(file_reader_read(&reader, 6, out, 4), 1);
    EXPECT_EQ(std::string(out, 4), "6789");
    // Closing twice is accepted, and after a close no read succeeds.
    file_reader_close(&reader);
    file_reader_close(&reader);
    EXPECT_EQ(file_reader_read(&reader, 0, out, 1), 0);
}

TEST(FileReader, ReadsLittleEndianNumbers) {
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(read_le16(bytes), 0x5678);
    EXPECT_EQ(read_le32(bytes), 0x12345678u);
}

TEST(FileReader, FindsAChunkPastOddSizedOnesAndRefusesOnesThatDoNotFit) {
    // The "odd " chunk takes 12 bytes, including its pad byte, and the "data" chunk takes 10, so
    // the file is 22 bytes long.
    const std::string body = chunk("odd ", "abc") + chunk("data", "xy");
    file_reader reader;
    ASSERT_EQ(file_reader_open(&reader, write_file("chunks.bin", body).c_str()), 1);
    riff_chunk found;
    ASSERT_EQ(riff_find_chunk(&reader, 0, reader.length, "data", &found), 1);
    EXPECT_EQ(found.size, 2u);
    EXPECT_EQ(found.data, 20u);  // 8 + 3 + pad, then the header
    EXPECT_EQ(riff_find_chunk(&reader, 0, reader.length, "none", &found), 0);
    // The end cuts into the "data" chunk, so the search stops there.
    EXPECT_EQ(riff_find_chunk(&reader, 0, reader.length - 1, "data", &found), 0);
    // A declared size reaching past the file is refused.
    const std::string cut = chunk("big ", "ab").substr(0, 9);
    // The file keeps the 8-byte header, which declares 2 data bytes, plus only one of those bytes,
    // so the declared data ends past the 9-byte file.
    ASSERT_EQ(file_reader_open(&reader, write_file("long.bin", cut).c_str()), 1);
    EXPECT_EQ(riff_read_chunk(&reader, 0, reader.length, &found), 0);
}

}  // namespace
