// The atomic replace by the bytes of a name: only regular files are replaced, links are
// followed to one, owner, group and mode stay, and a refusal leaves everything as it was.

#include "files/atomic_replace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/testing/noisy_carrier.h"
#include "files/bitmap_save.h"
#include "files/part_file_cleanup.h"
#include "files/picture_file.h"

namespace zarventa {
namespace {

// Reads the whole file as raw bytes. If the path cannot be opened, the stream reads nothing and
// the result is an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream creates or truncates the file and is flushed and closed at the end of the
// statement.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the full sequence Begin, Write, Commit and turns a failure at any step into a failed
// outcome. Write returns an int that is zero on success. On success, the outcome of Commit is
// passed back unchanged.
FileOutcome ReplaceWith(const std::string& path, const std::string& bytes) {
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(path);
    if (!replace) {
        return FileOutcome::Failed(replace.error);
    }
    const int error = replace.value->Write(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (error != 0) {
        return FileOutcome::Failed(CannotWriteText(error));
    }
    return replace.value->Commit();
}

class AtomicReplaceTest : public ::testing::Test {
  protected:
    // mkdtemp rewrites the XXXXXX inside the array itself, so the pattern must be a writable char
    // array, not a string literal. Each test gets its own new folder.
    void SetUp() override {
        char pattern[] = "/tmp/zarventa-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all also deletes the FIFOs, sockets, device nodes and links that the tests create.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // The names are sorted because directory_iterator gives no fixed order, so they can be
    // compared with a fixed vector. Dot-files are listed too, so a temporary file left beside the
    // target shows up.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

TEST_F(AtomicReplaceTest, ReplacesARegularFileWholeAndLeavesNothingBeside) {
    Write(Path("a.bmp"), "earlier");
    const FileOutcome done = ReplaceWith(Path("a.bmp"), "the new content");
    ASSERT_TRUE(done) << done.error;
    EXPECT_EQ(Read(Path("a.bmp")), "the new content");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bmp"});
}

TEST_F(AtomicReplaceTest, ANewFileGetsTheModeOfAnyNewFile) {
    // With umask 022, a file created with mode 0666 gets 0666 & ~022 = 0644, so the expected mode
    // does not depend on the caller's umask. The old mask is restored straight after.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(ReplaceWith(Path("new.bmp"), "x"));
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(Path("new.bmp").c_str(), &status), 0);
    // The 07777 mask drops the file type bits and keeps the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(AtomicReplaceTest, NoFileButARegularOneIsReplacedAndNothingIsWrittenBeside) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(std::filesystem::create_directory(Path("folder")));
    // Binding the socket below creates a socket entry at the path, which the loop then tries to
    // replace. The socket is closed at the end.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("socket");
    // sun_path must also hold the terminating NUL. Because address is zero-initialised, copying
    // only the characters leaves that NUL in place.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"fifo", "it is a FIFO (named pipe), not a regular file"},
        {"folder", "it is a folder, not a file"},
        {"socket", "it is a socket, not a regular file"},
    };
    // Creating a character device with mknod needs root, so this case only runs as root.
    if (::geteuid() == 0) {
        // A private copy of /dev/null: a write to it would vanish, a replace would lose it.
        ASSERT_EQ(::mknod(Path("device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        cases.push_back({"device", "it is a device, not a regular file"});
    } else {
        std::fprintf(stderr, "not root: the device node case is skipped\n");
    }
    // The link target is relative, so it resolves to the FIFO in the same folder. The expected
    // reason is the FIFO's own reason, because the link is followed before the type is checked.
    ASSERT_EQ(::symlink("fifo", Path("link-to-fifo").c_str()), 0);
    cases.push_back({"link-to-fifo", "it is a FIFO (named pipe), not a regular file"});
    // The snapshot is taken after every entry exists, so any name added by a refused replace shows
    // up in the final comparison.
    const std::vector<std::string> before = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat was {};
        // lstat looks at the entry itself rather than its target, so a link is compared as a link.
        // Keeping the same mode and inode shows that the entry was neither swapped nor changed in
        // type.
        ASSERT_EQ(::lstat(Path(c.name).c_str(), &was), 0);
        const FileOutcome done = ReplaceWith(Path(c.name), "must not land");
        EXPECT_FALSE(done);
        EXPECT_EQ(done.error, "the file cannot be written: " + c.reason);
        struct stat now {};
        ASSERT_EQ(::lstat(Path(c.name).c_str(), &now), 0);
        EXPECT_EQ(now.st_mode, was.st_mode);
        EXPECT_EQ(now.st_ino, was.st_ino);
    }
    EXPECT_EQ(Names(), before) << "a temporary file was left";
    ::close(sock);
}

TEST_F(AtomicReplaceTest, ALinkIsFollowedToItsFileAndStaysALink) {
    std::filesystem::create_directory(Path("real"));
    Write(Path("real/picture.bmp"), "earlier");
    ASSERT_EQ(::symlink("real/picture.bmp", Path("link.bmp").c_str()), 0);
    ASSERT_TRUE(ReplaceWith(Path("link.bmp"), "through the link"));
    // The link is still a link and the target has the new bytes, so the replace happened at the
    // target's name and not at the link's name.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.bmp")));
    EXPECT_EQ(Read(Path("real/picture.bmp")), "through the link");

    // The link points to a name that does not exist. The test expects a refusal, and the missing
    // target must not be created.
    ASSERT_EQ(::symlink("nowhere.bmp", Path("dangling.bmp").c_str()), 0);
    const FileOutcome done = ReplaceWith(Path("dangling.bmp"), "x");
    EXPECT_EQ(done.error, "the file cannot be written: it is a link to a file that does not exist");
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere.bmp")));
}

// The kernel's rule for links in shared folders, whatever the system's setting: a link
// in a sticky, world-writable folder is followed only when it is ours or the folder
// owner's. As root, so that the link can belong to somebody else.
TEST_F(AtomicReplaceTest, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    Write(Path("victim"), "a third user's file");
    struct Case {
        mode_t folderMode;
        bool othersLink;
        bool followed;
    };
    const Case cases[] = {
        {01777, true, false},  // /tmp and a planted link
        {01777, false, true},  // /tmp and our own link
        {00777, true, true},   // world-writable without the sticky bit: no protection
        {01755, true, true},   // sticky, but only its owner writes in it
    };
    // Each case rebuilds the shared folder from scratch, so a link left by the previous case
    // cannot make symlink fail.
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << test.folderMode << " " << test.othersLink);
        std::filesystem::remove_all(Path("shared"));
        std::filesystem::create_directory(Path("shared"));
        ASSERT_EQ(::chmod(Path("shared").c_str(), test.folderMode), 0);
        ASSERT_EQ(::symlink(Path("victim").c_str(), Path("shared/out.bmp").c_str()), 0);
        if (test.othersLink) {
            // lchown changes the owner of the link itself, not of the victim. The folder belongs
            // to root as the test's user, so a link owned by nobody is neither ours nor the folder
            // owner's.
            ASSERT_EQ(::lchown(Path("shared/out.bmp").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        // The victim is rewritten every round, because a case that follows the link overwrites it.
        Write(Path("victim"), "a third user's file");
        const FileOutcome done = ReplaceWith(Path("shared/out.bmp"), "new");
        EXPECT_EQ(static_cast<bool>(done), test.followed) << done.error;
        EXPECT_EQ(Read(Path("victim")), test.followed ? "new" : "a third user's file");
        EXPECT_TRUE(std::filesystem::is_symlink(Path("shared/out.bmp")));
        if (!test.followed) {
            EXPECT_EQ(done.error,
                      "the file cannot be written: it is a link that another user made in a "
                      "shared folder (one with the sticky bit, as /tmp), which Zarventa does not "
                      "follow");
        }
    }
}

// While it is written, the new file has no name (where the file system allows it), so
// that a killed save leaves nothing; it gets one only to be renamed.
TEST_F(AtomicReplaceTest, TheNewFileHasNoNameUntilItIsCommitted) {
    Write(Path("picture.bmp"), "earlier");
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(Path("picture.bmp"));
    ASSERT_TRUE(replace) << replace.error;
    const std::string bytes = "later";
    ASSERT_EQ(replace.value->Write(
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
              0);
    // Between Write and Commit, no second name appears in the folder, dot-files included.
    EXPECT_EQ(Names(), std::vector<std::string>{"picture.bmp"});
    ASSERT_TRUE(replace.value->Commit());
    EXPECT_EQ(Names(), std::vector<std::string>{"picture.bmp"});
    EXPECT_EQ(Read(Path("picture.bmp")), "later");
}

// Where a new file must have a name, SIGTERM (as SIGINT and SIGHUP) removes it before
// the program ends as the signal says.
TEST_F(AtomicReplaceTest, AnEndingSignalRemovesTheRememberedPartFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Only the first of these two names is remembered by the child below. The other one must
        // survive, which shows that nothing else matching .part is removed.
        Write(Path(".saved.bmp.abcdefgh.part"), "half");
        Write(Path(".other.part"), "not ours");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child registers the name relative to an open folder descriptor and then raises
            // the signal against itself.
            const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
            RememberPartFile(folder, ".saved.bmp.abcdefgh.part");
            ::raise(signal);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must end by the same signal, not by a normal exit, so the removal must not
        // replace the ending that the signal gives.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(Names(), std::vector<std::string>{".other.part"});
        // The leftover is removed so that each round starts with the same two files.
        std::filesystem::remove(Path(".other.part"));
    }
}

TEST_F(AtomicReplaceTest, TheReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const gid_t group = nobody->pw_gid;
    // The mode 0440 gives the owner no write bit, yet the replaced file must still end with
    // exactly that mode.
    for (const mode_t mode : {mode_t{0440}, mode_t{0600}, mode_t{0664}}) {
        SCOPED_TRACE(mode);
        Write(Path("theirs.bmp"), "theirs");
        // The file is given to nobody, so a replacement created by root would otherwise end up
        // owned by root.
        ASSERT_EQ(::chown(Path("theirs.bmp").c_str(), nobody->pw_uid, group), 0);
        ASSERT_EQ(::chmod(Path("theirs.bmp").c_str(), mode), 0);
        ASSERT_TRUE(ReplaceWith(Path("theirs.bmp"), "replaced"));
        struct stat status {};
        ASSERT_EQ(::stat(Path("theirs.bmp").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, nobody->pw_uid);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(Read(Path("theirs.bmp")), "replaced");
    }
}

TEST_F(AtomicReplaceTest, AnotherUsersFileIsNotTakenOverWhereItsOwnerCannotBeKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a file of another user and the right to change to a user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The folder is opened to all and the file is made writable by all. The refusal therefore
    // comes from the owner that could not be kept, not from missing permission.
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    Write(Path("roots.bmp"), "root's");
    ASSERT_EQ(::chmod(Path("roots.bmp").c_str(), 0666), 0);
    // In a child that has become nobody: it may write the folder but not give files away.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid comes before setuid, because once the user is no longer root, changing the group
        // would be refused. Exit code 3 tells a failed user change apart from a failed check,
        // which exits with 1.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
            std::_Exit(3);
        }
        const FileOutcome done = ReplaceWith(Path("roots.bmp"), "nobody's");
        const bool said = done.error ==
                          "the file cannot be written: it belongs to another user, and a replaced "
                          "file would belong to you instead";
        // std::_Exit skips the atexit handlers and static destructors, so the forked copy of the
        // test framework does not report or flush anything.
        std::_Exit(!done && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // After the child's refusal, root's file keeps its bytes and no temporary name is left beside
    // it.
    EXPECT_EQ(Read(Path("roots.bmp")), "root's");
    EXPECT_EQ(Names(), std::vector<std::string>{"roots.bmp"});
}

TEST_F(AtomicReplaceTest, NamesThatAreNotUtf8AreWrittenByTheirOwnBytes) {
    const CarrierImage first = test_support::NoisyCarrier(5, 4, 1);
    const CarrierImage second = test_support::NoisyCarrier(5, 4, 2);
    // Files 0 and 2 get the first carrier and file 1 gets the second. Writing to the wrong one of
    // two names that differ in a single byte would then show as a wrong colour.
    const std::string names[] = {Path("x\xE9.bmp"), Path("x\xE8.bmp"), Path("x\xFF.bmp")};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(SaveBitmapFile(i % 2 == 0 ? first : second, names[i]));
    }
    // std::string compares chars as unsigned, so the sorted order is 0xE8, 0xE9, 0xFF, whatever
    // order the files were written in.
    EXPECT_EQ(Names(), (std::vector<std::string>{"x\xE8.bmp", "x\xE9.bmp", "x\xFF.bmp"}));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const FileResult<LoadedPicture> loaded = LoadPictureFile(names[i]);
        ASSERT_TRUE(loaded) << loaded.error;
        EXPECT_EQ(loaded.value->carrier.ColourAtIndex(0),
                  (i % 2 == 0 ? first : second).ColourAtIndex(0));
    }
}

}  // namespace
}  // namespace zarventa
