// zarventa-cli on files that are not plain: names that are not UTF-8, run in the C
// locale, outputs that are no regular files, another user's output, and an input that
// changes while it is copied. The program is started with the exact bytes of its
// arguments, which QProcess cannot pass.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "codec/testing/noisy_carrier.h"
#include "files/bitmap_save.h"

extern char** environ;

namespace zarventa {
namespace {

// Exit code, or -1 when the program did not exit normally or could not be started, plus the raw
// bytes of its two output streams.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs zarventa-cli with `args` as bytes, in the C locale; output and errors go through
// files, so that neither can fill a pipe.
CliRun RunCliProgram(const std::vector<std::string>& args, const std::string& dir) {
    // posix_spawn takes non-const pointers, but the argument strings are only read. They live in
    // args, which outlives the spawn.
    std::vector<char*> argv{const_cast<char*>(ZARVENTA_CLI_PATH)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // Both argv and envp must end in a null pointer.
    argv.push_back(nullptr);
    const std::string outPath = dir + "/.stdout";
    const std::string errPath = dir + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a run that waits for a message from standard input sees its
    // end at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // A minimal environment: the C locale and nothing inherited, so no key from the caller's
    // environment takes part.
    std::vector<std::string> environment{"LC_ALL=C", "LANG=C", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    // envp points into the strings of environment, which must stay alive and unchanged until
    // posix_spawn returns.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    CliRun run;
    // If the spawn fails, status stays -1 and the output reads find no files, so out and err come
    // back empty.
    if (posix_spawn(&child, ZARVENTA_CLI_PATH, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream out(outPath, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(out), {});
    std::ifstream err(errPath, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    // The capture files are removed, so later runs and folder checks do not see them.
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

class CliFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarventa-cli-files-XXXXXX";
        // mkdtemp rewrites the X characters inside pattern, so pattern then holds the folder's
        // path.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        picture_ = Path("picture.bmp");
        ASSERT_TRUE(SaveBitmapFile(test_support::NoisyCarrier(40, 30), picture_));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    CliRun Cli(const std::vector<std::string>& args) const { return RunCliProgram(args, dir_); }

    std::string dir_;
    std::string picture_;
};

TEST_F(CliFiles, NamesThatAreNotUtf8AreOpenedAndWrittenByTheirOwnBytes) {
    // The three names differ only in one byte that is not valid UTF-8. If the bytes were replaced
    // rather than kept, all three would collapse into one file, and the earlier messages would be
    // lost.
    const std::pair<std::string, std::string> outputs[] = {
        {Path("lat1\xE9.bmp"), "first"},
        {Path("lat1\xE8.bmp"), "second"},
        {Path("lat1\xFF.bmp"), "third"},
    };
    for (const auto& [output, message] : outputs) {
        const CliRun encode = Cli({"encode", "--message", message, picture_, output});
        ASSERT_EQ(encode.status, 0) << encode.err;
    }
    for (const auto& [output, message] : outputs) {
        SCOPED_TRACE(message);
        ASSERT_TRUE(std::filesystem::is_regular_file(output));
        const CliRun decode = Cli({"decode", output});
        EXPECT_EQ(decode.status, 0) << decode.err;
        EXPECT_EQ(decode.out, message);
    }
    // Nothing was written under a name of U+FFFD.
    EXPECT_FALSE(std::filesystem::exists(Path("lat1\xEF\xBF\xBD.bmp")));
}

TEST_F(CliFiles, AMissingNameIsShownAsGivenWithItsControlCharactersEscaped) {
    // The name carries a non-UTF-8 byte, a newline and an escape sequence, and the error shows
    // each of them as a backslash escape.
    const CliRun decode = Cli({"decode", Path("gone\xE9\n\x1B[2J.bmp")});
    EXPECT_EQ(decode.status, 2);
    EXPECT_EQ(decode.err, "zarventa-cli: cannot open " + Path("gone\\xE9\\n\\x1B[2J.bmp") +
                              ": the file cannot be read: No such file or directory\n");
}

TEST_F(CliFiles, AnOutputThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(Path("folder"));
    std::vector<std::pair<std::string, std::string>> outputs = {
        {Path("fifo"), "it is a FIFO (named pipe), not a regular file"},
        {Path("folder"), "it is a folder, not a file"},
    };
    // Creating a character device needs root, so without root only the FIFO and the folder are
    // checked.
    if (::geteuid() == 0) {
        // Root may replace /dev/null with a file: a private copy of it stands in here.
        ASSERT_EQ(::mknod(Path("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        outputs.emplace_back(Path("null"), "it is a device, not a regular file");
    } else {
        std::fprintf(stderr, "not root: the device node case is skipped\n");
    }
    // A message too long to be hidden in a copy of the bitmap, which is then loaded whole.
    const std::string large = Path("large.bmp");
    ASSERT_TRUE(SaveBitmapFile(test_support::NoisyCarrier(200, 200), large));
    for (const auto& [output, reason] : outputs) {
        SCOPED_TRACE(output);
        struct stat before {};
        ASSERT_EQ(::lstat(output.c_str(), &before), 0);
        // Both the short message in the small bitmap and the long message in the large one must
        // give the same refusal.
        for (const bool whole : {false, true}) {
            const std::string message = whole ? std::string(4200, 'a') : "hi";
            const CliRun encode =
                Cli({"encode", "--message", message, whole ? large : picture_, output});
            EXPECT_EQ(encode.status, 2);
            std::string expected = "zarventa-cli: cannot write ";
            expected.append(output).append(": the file cannot be written: ").append(reason);
            EXPECT_EQ(encode.err, expected + "\n");
        }
        struct stat after {};
        // The unchanged mode and inode show that the node was neither replaced nor removed.
        ASSERT_EQ(::lstat(output.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

TEST_F(CliFiles, ReplacingAnotherUsersPictureKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const std::string theirs = Path("theirs.bmp");
    // 0440 leaves even the owner without write permission, yet the file is rewritten and keeps
    // that mode.
    for (const mode_t mode : {mode_t{0440}, mode_t{0600}}) {
        std::filesystem::copy_file(picture_, theirs,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(theirs.c_str(), mode), 0);
        // Writing through the symbolic link rewrites its target, and the link stays a link.
        ASSERT_EQ(::symlink(theirs.c_str(), Path("link.bmp").c_str()), 0);
        const CliRun encode = Cli({"encode", "--message", "kept", picture_, Path("link.bmp")});
        ASSERT_EQ(encode.status, 0) << encode.err;
        struct stat status {};
        ASSERT_EQ(::stat(theirs.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, nobody->pw_uid);
        EXPECT_EQ(status.st_gid, nobody->pw_gid);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_TRUE(std::filesystem::is_symlink(Path("link.bmp")));
        EXPECT_EQ(Cli({"decode", theirs}).out, "kept");
        // Removed because symlink fails when the name already exists on the next pass.
        std::filesystem::remove(Path("link.bmp"));
    }
}

TEST_F(CliFiles, AnEndlessDeviceAsInputIsRefusedAsNoPicture) {
    // The run waits with no time limit, so the test finishing at all shows the program stops
    // reading these endless inputs and refuses them with status 2.
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        const CliRun capacity = Cli({"capacity", device});
        EXPECT_EQ(capacity.status, 2);
        EXPECT_EQ(capacity.err, std::string("zarventa-cli: cannot open ") + device +
                                    ": the file is not a picture that Zarventa can open\n");
    }
}

}  // namespace
}  // namespace zarventa
