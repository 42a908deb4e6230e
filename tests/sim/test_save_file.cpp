// Saves replace a file whole or not at all, and a file that could not be read
// is never replaced (engine/savefile.h).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "engine/savefile.h"
#include "support/testdir.h"

namespace {

// A set makes the comparison independent of the order in which readdir returns names. Temporary
// files are listed like any others, so a leftover one makes an exact comparison fail. A folder
// that can't be opened gives an empty set.
std::set<std::string> folderNames(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

// The real system calls, of which one chosen call fails with a chosen errno;
// a write call writes at most Piece bytes, so that a save of 3 x Piece bytes
// takes three write calls.
class FailingSteps : public SaveSteps {
public:
    // None is passed to no fails() call, so with it every step goes to the real system and only
    // the size of the writes is limited.
    enum Step { None, MayReplace, Create, Write, Flush, Close, Rename };
    static constexpr size_t Piece = 10;

    // nthWrite counts from 1 and matters only for Write. error is the errno whose text reason()
    // gives after a failure. writeNothing turns the chosen write into one that reports success
    // with 0 bytes.
    FailingSteps(Step step, int nthWrite = 1, int error = EIO, bool writeNothing = false)
        : step_(step), nthWrite_(nthWrite), error_(error), writeNothing_(writeNothing) {}

    bool mayReplace(const char* path) override { return fails(MayReplace) ? false : real().mayReplace(path); }
    bool resolve(const char* path, std::string* target) override { return real().resolve(path, target); }
    bool create(const char* temp, const char* target, int* handle) override {
        return fails(Create) ? false : real().create(temp, target, handle);
    }
    // Counts each call, the failing one included. The limit of Piece bytes forces the saver to go
    // on after a short write: 30 bytes arrive as 10, 10 and 10.
    bool write(int handle, const unsigned char* data, size_t size, size_t* written) override {
        ++writes;
        if (step_ == Write && writes == nthWrite_) {
            // This is no failure as far as the call tells: it returns true and failed_ stays
            // false. The saver has to notice the 0 itself, or it would try the same bytes again
            // and again.
            if (writeNothing_) {
                *written = 0;
                return true;
            }
            // Called for its side effect: it sets failed_, so that reason() gives the chosen
            // error.
            fails(Write);
            return false;
        }
        return real().write(handle, data, std::min(size, Piece), written);
    }
    bool flush(int handle) override { return fails(Flush) ? false : real().flush(handle); }
    bool close(int handle) override {
        // The clean-up close after a failure closes for real.
        if (fails(Close)) {
            // The handle is really closed before the failure is reported, so the case leaves no
            // descriptor open.
            real().close(handle);
            return false;
        }
        return real().close(handle);
    }
    bool rename(const char* from, const char* to) override { return fails(Rename) ? false : real().rename(from, to); }
    void remove(const char* path) override { real().remove(path); }
    // After an injected failure errno says nothing useful, since no system call failed; the text
    // is made from the chosen error instead.
    std::string reason() const override { return failed_ ? std::strerror(error_) : real().reason(); }

    int writes = 0;

private:
    Step step_;
    int nthWrite_;
    int error_;
    bool writeNothing_;
    bool failed_ = false;
    static SaveSteps& real() { return systemSaveSteps(); }
    // Matches every call of the chosen step, not just the first, and sets failed_, which nothing
    // resets. One object therefore serves for one failing save.
    bool fails(Step step) {
        if (step != step_) return false;
        failed_ = true;
        return true;
    }
};

// Each test starts in an empty folder, so folderNames(".") lists just what the test and the saver
// have made there.
class SaveFile : public EmptyDirTest {};

const std::string OldBytes = "the old file: every byte of it must survive";
// Thirty bytes, which FailingSteps splits into exactly three writes. Length and content both
// differ from OldBytes, so a mixture of the two files can't pass for either.
const std::string NewBytes(3 * FailingSteps::Piece, 'n');

}  // namespace

// The last part of the path gets a ~ in front, its dots become underscores and .tmp is added:
// a.slv.old gives ~a_slv_old.tmp. The folder part stays as it is, double slash included, so the
// file lands in the same folder.
TEST_F(SaveFile, TempPathLiesBesideAndNeverLooksLikeALevel) {
    const struct {
        const char* path;
        const char* temp;
    } cases[] = {
        {"settings.ini", "~settings_ini.tmp"},
        {"maps/a.slv", "maps/~a_slv.tmp"},
        {"maps//a.slv.old", "maps//~a_slv_old.tmp"},
        {"maps/firstcamp/single.stat", "maps/firstcamp/~single_stat.tmp"},
        {"maps/firstcamp/s-01.slv", "maps/firstcamp/~s-01_slv.tmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(saveTempPath(c.path), c.temp) << c.path;
}

TEST_F(SaveFile, ANewFileAndAReplacedOneAreWhole) {
    ASSERT_EQ(::mkdir("maps", 0755), 0);
    ASSERT_TRUE(saveWhole("maps/new.slv", NewBytes.data(), NewBytes.size()));
    EXPECT_EQ(vt::readFile("maps/new.slv"), NewBytes);

    // A stale temporary file of a save that was cut off is replaced, and the
    // old file's permissions stay.
    vt::writeFile("maps/old.slv", OldBytes);
    // 0600 differs from the usual mode of a new file, so the check below shows that the mode was
    // carried over to the replacement.
    ASSERT_EQ(::chmod("maps/old.slv", 0600), 0);
    vt::writeFile("maps/~old_slv.tmp", "stale");
    ASSERT_TRUE(saveWhole("maps/old.slv", NewBytes.data(), NewBytes.size()));
    EXPECT_EQ(vt::readFile("maps/old.slv"), NewBytes);
    struct stat info;
    ASSERT_EQ(::stat("maps/old.slv", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The exact set also shows that neither save left its temporary file behind, the stale one
    // included.
    EXPECT_EQ(folderNames("maps"), (std::set<std::string>{"new.slv", "old.slv"}));

    // Nothing at all is a content too.
    ASSERT_TRUE(saveWhole("maps/old.slv", "", 0));
    EXPECT_EQ(vt::readFile("maps/old.slv"), "");
}

// Runs the same save once for each step that can fail. Every case must return false, leave the old
// bytes, leave no second file in the folder and print exactly one line with the step and its
// reason.
TEST_F(SaveFile, AFailureAtAnyStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    const struct {
        const char* what;
        FailingSteps steps;
        const char* said;  // the line on standard error after the file's name
    } cases[] = {
        {"the file may not be replaced", FailingSteps(FailingSteps::MayReplace, 1, EACCES),
         "it may not be replaced (Permission denied)"},
        {"the temporary file can't be made", FailingSteps(FailingSteps::Create, 1, ENOSPC),
         "creating ~hs_hsc.tmp failed (No space left on device)"},
        {"the first write", FailingSteps(FailingSteps::Write, 1, ENOSPC),
         "writing ~hs_hsc.tmp failed (No space left on device)"},
        {"a middle write", FailingSteps(FailingSteps::Write, 2, EFBIG), "writing ~hs_hsc.tmp failed (File too large)"},
        {"the last write", FailingSteps(FailingSteps::Write, 3, EIO),
         "writing ~hs_hsc.tmp failed (Input/output error)"},
        {"a write that writes nothing", FailingSteps(FailingSteps::Write, 2, 0, true),
         "writing ~hs_hsc.tmp failed (nothing was written)"},
        {"the flush", FailingSteps(FailingSteps::Flush, 1, EIO),
         "flushing ~hs_hsc.tmp to the disk failed (Input/output error)"},
        {"the close", FailingSteps(FailingSteps::Close, 1, EDQUOT), "closing ~hs_hsc.tmp failed (Disk quota exceeded)"},
        {"the rename", FailingSteps(FailingSteps::Rename, 1, EXDEV),
         "putting ~hs_hsc.tmp in its place failed (Invalid cross-device link)"},
    };
    // Each case is copied, because a save changes the write count and the failure mark in steps,
    // and the table is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        vt::writeFile("hs.hsc", OldBytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveWhole(c.steps, "hs.hsc", NewBytes.data(), NewBytes.size()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(vt::readFile("hs.hsc"), OldBytes);
        EXPECT_EQ(folderNames("."), std::set<std::string>{"hs.hsc"});
        // One line that names the file and the reason.
        EXPECT_EQ(said, "Error: hs.hsc was not saved: " + std::string(c.said) + "; the file is as it was.\n");
    }
    // The write failures came where they were meant to: three calls for the
    // bytes when nothing fails.
    FailingSteps none(FailingSteps::None);
    ASSERT_TRUE(saveWhole(none, "hs.hsc", NewBytes.data(), NewBytes.size()));
    EXPECT_EQ(none.writes, 3);
    EXPECT_EQ(vt::readFile("hs.hsc"), NewBytes);
}

TEST_F(SaveFile, AReadOnlyFileIsNeverReplacedWhoeverSaves) {
    // The file's own write bits decide, also for root, whom the system
    // lets write any file (the tests run as root here).
    const struct {
        mode_t mode;
        bool replaced;
    } cases[] = {{0444, false}, {0400, false}, {0555, false}, {0644, true}, {0604, true}};
    // The owner's write bit tells the cases apart: 0555 & 0200 is 0, while 0604 & 0200 is 0200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        vt::writeFile("ro.ini", OldBytes);
        ASSERT_EQ(::chmod("ro.ini", c.mode), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(saveWhole("ro.ini", NewBytes.data(), NewBytes.size()), c.replaced);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(vt::readFile("ro.ini"), c.replaced ? NewBytes : OldBytes);
        EXPECT_EQ(said,
                  c.replaced
                      ? ""
                      : "Error: ro.ini was not saved: it may not be replaced (read-only); the file is as it was.\n");
        struct stat info;
        ASSERT_EQ(::stat("ro.ini", &info), 0);
        // The mode must be unchanged either way: a refused save does not touch the file, and a
        // successful one gives the replacement the old mode.
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_EQ(folderNames("."), std::set<std::string>{"ro.ini"});
        // Removing a file needs write permission on the folder, not on the file, so this works for
        // the read-only modes too. The next case then starts with a new file.
        ASSERT_EQ(::unlink("ro.ini"), 0);
    }
}

TEST_F(SaveFile, AFileThatCantBeReadIsNeverReplaced) {
    // Starts with a value other than the expected one, so that the check below proves openToRead
    // has set it.
    ReadOutcome outcome = ReadOutcome::Opened;
    EXPECT_EQ(openToRead("absent.ini", "r", &outcome), nullptr);
    EXPECT_EQ(outcome, ReadOutcome::Missing);
    EXPECT_TRUE(saveWhole("absent.ini", "x", 1));  // a missing file is made

    // A folder of the file's name can't be read: said once, and no save
    // replaces it while it stays so.
    ASSERT_EQ(::mkdir("folder.ini", 0755), 0);
    vt::writeFile("folder.ini/inside", OldBytes);
    testing::internal::CaptureStderr();
    // On Linux fopen can open a folder for reading, and only a read then fails with EISDIR. A
    // stream that opened is therefore no proof that the file can be read.
    EXPECT_EQ(openToRead("folder.ini", "r", &outcome), nullptr);
    EXPECT_EQ(outcome, ReadOutcome::Unreadable);
    // The second attempt uses another mode but must stay silent: the text compared below holds the
    // message once.
    EXPECT_EQ(openToRead("folder.ini", "rb", &outcome), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Error: folder.ini can't be read (Is a directory) - it is not used, and no save replaces it.\n");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveWhole("folder.ini", NewBytes.data(), NewBytes.size()));
    said = testing::internal::GetCapturedStderr();
    // Only the start of the message is compared, and position 0 means that nothing was printed
    // before it.
    EXPECT_EQ(said.find("Error: folder.ini was not saved: it could not be read"), 0u) << said;
    EXPECT_EQ(vt::readFile("folder.ini/inside"), OldBytes);
    EXPECT_FALSE(vt::fileExists("~folder_ini.tmp"));

    // Once it reads again (here: a file in its place), saves replace it.
    ASSERT_EQ(vt::run("rm -rf folder.ini"), 0);
    vt::writeFile("folder.ini", OldBytes);
    FILE* f = openToRead("folder.ini", "r", &outcome);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(outcome, ReadOutcome::Opened);
    // The file is opened and closed without an error before the save, which is what lifts the
    // earlier refusal. Putting a readable file in place is not tested alone.
    EXPECT_TRUE(closeRead(f, "folder.ini"));
    EXPECT_TRUE(saveWhole("folder.ini", NewBytes.data(), NewBytes.size()));
    EXPECT_EQ(vt::readFile("folder.ini"), NewBytes);
}

// Covers a file that opens well and fails only when read. openToRead reports Opened here, so
// closeRead has to find the error on the stream and return false.
TEST_F(SaveFile, AReadErrorCountsAsUnreadable) {
    // Reading this process's memory file from its start fails with EIO.
    ASSERT_EQ(::symlink("/proc/self/mem", "mem.stat"), 0);
    auto readOnce = [] {
        ReadOutcome outcome;
        FILE* f = openToRead("mem.stat", "rb", &outcome);
        EXPECT_EQ(outcome, ReadOutcome::Opened);
        // If the open fails, true makes the EXPECT_FALSE of the caller fail too, instead of
        // passing for the wrong reason.
        if (!f) return true;
        char byte;
        EXPECT_EQ(std::fread(&byte, 1, 1, f), 0u);
        return closeRead(f, "mem.stat");
    };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readOnce());
    EXPECT_FALSE(readOnce());  // said once
    EXPECT_FALSE(saveWhole("mem.stat", "x", 1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "Error: mem.stat can't be read (Input/output error) - it is not used, and no save replaces it.\n"
              "Error: mem.stat was not saved: it could not be read, and a save would replace what it holds; the "
              "file is as it was.\n");
    char target[64] = {};
    EXPECT_GT(::readlink("mem.stat", target, sizeof target - 1), 0);  // still the link

    // A clean read lets saves replace the file again; a reader that could
    // not tell what it needed (failed) counts it as unreadable too.
    vt::run("rm mem.stat");
    vt::writeFile("mem.stat", OldBytes);
    // The outcome may be left out by passing nullptr; the returned stream then tells whether the
    // open worked.
    FILE* f = openToRead("mem.stat", "rb", nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(closeRead(f, "mem.stat"));
    EXPECT_TRUE(saveWhole("mem.stat", "x", 1));
    EXPECT_EQ(vt::readFile("mem.stat"), "x");
    f = openToRead("mem.stat", "rb", nullptr);
    ASSERT_NE(f, nullptr);
    testing::internal::CaptureStderr();
    // No read failed on this stream, and the clean close above had lifted the earlier refusal. The
    // new one can therefore come only from the last argument, by which the reader reports its own
    // failure.
    EXPECT_FALSE(closeRead(f, "mem.stat", true));
    EXPECT_FALSE(saveWhole("mem.stat", "y", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("mem.stat can't be read"), std::string::npos);
    EXPECT_EQ(vt::readFile("mem.stat"), "x");
}

// A file is marked unreadable under one spelling of its path and saved under another. Comparing
// the paths as plain text would miss the match and let the save through.
TEST_F(SaveFile, AFileThatCantBeReadIsKnownByEverySpellingOfItsPath) {
    // The editor names a level at the top of "maps/" with a second slash.
    const struct {
        const char* read;
        const char* saved;
    } cases[] = {
        {"maps/a.slv", "maps//a.slv"},
        {"maps//a.slv", "maps/a.slv"},
        {"maps/a.slv", "./maps/./a.slv"},
    };
    ASSERT_EQ(::mkdir("maps", 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.read) + " then " + c.saved);
        // A folder in the file's place makes it unreadable, and the file inside shows later that
        // nothing was replaced.
        ASSERT_EQ(vt::run("mkdir maps/a.slv && echo kept >maps/a.slv/inside"), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(openToRead(c.read, "rb", nullptr), nullptr);
        // Drops the message of the failed open, so that the next capture holds the message of the
        // save alone and can be compared whole.
        testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveWhole(c.saved, NewBytes.data(), NewBytes.size()));
        // The message names the path as the caller of the save spelled it, not as the reader did.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: " + std::string(c.saved) +
                      " was not saved: it could not be read, and a save would replace what it holds; the file is as "
                      "it was.\n");
        EXPECT_EQ(vt::readFile("maps/a.slv/inside"), "kept\n");
        // Found missing by the other spelling, it is forgotten.
        ASSERT_EQ(vt::run("rm -r maps/a.slv"), 0);
        // The spellings are swapped here: the file is found missing under the saved one and then
        // written under the read one. Forgetting has to work across spellings just as the refusal
        // does.
        EXPECT_EQ(openToRead(c.saved, "rb", nullptr), nullptr);
        EXPECT_TRUE(saveWhole(c.read, "x", 1));
        // The path must be free again, because the next case makes a folder there.
        ASSERT_EQ(::unlink("maps/a.slv"), 0);
    }
}

namespace {
// Gives the text stored in the link, not the file it leads to. For a path that is no link,
// readlink fails and the result is a fixed phrase.
std::string linkText(const std::string& path) {
    char text[256];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return n < 0 ? "(no link)" : std::string(text, static_cast<size_t>(n));
}
}  // namespace

TEST_F(SaveFile, ASaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink) {
    const struct {
        const char* what;
        // A relative link is followed from the folder that holds it: ../elsewhere/a.real starts in
        // maps, and the a.real in hop starts in elsewhere. The saver must resolve each link of a
        // chain in that way.
        std::string make;  // maps/a.slv, leading to elsewhere/a.real
    } cases[] = {
        {"a link to another folder", "ln -s ../elsewhere/a.real maps/a.slv"},
        {"a link by its whole path", "ln -s \"$PWD/elsewhere/a.real\" maps/a.slv"},
        {"a link to a link", "ln -s a.real elsewhere/hop && ln -s ../elsewhere/hop maps/a.slv"},
    };
    ASSERT_EQ(::mkdir("maps", 0755), 0);
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt::writeFile("elsewhere/a.real", OldBytes);
        ASSERT_EQ(::chmod("elsewhere/a.real", 0640), 0);
        ASSERT_EQ(vt::run(c.make), 0);
        const std::string link = linkText("maps/a.slv");
        // Taken after the links are made, so that hop belongs to the expected names in the third
        // case.
        const std::set<std::string> there = folderNames("elsewhere");
        ASSERT_TRUE(saveWhole("maps/a.slv", NewBytes.data(), NewBytes.size()));
        // Renaming the temporary file onto maps/a.slv itself would put a plain file where the link
        // was; the rename has to go to the end of the chain.
        EXPECT_EQ(linkText("maps/a.slv"), link);
        EXPECT_EQ(vt::readFile("elsewhere/a.real"), NewBytes);
        struct stat info;
        ASSERT_EQ(::stat("elsewhere/a.real", &info), 0);
        // The mode comes from the file the link leads to, since that is the file being replaced.
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        EXPECT_EQ(folderNames("maps"), std::set<std::string>{"a.slv"});
        EXPECT_EQ(folderNames("elsewhere"), there);
        // The temporary file lies beside the file it replaces, so that the
        // rename stays on its disk.
        FailingSteps renameFails(FailingSteps::Rename, 1, EXDEV);
        testing::internal::CaptureStderr();
        // The file holds NewBytes by now, so this save offers OldBytes; finding NewBytes
        // afterwards shows that the failed rename changed nothing.
        EXPECT_FALSE(saveWhole(renameFails, "maps/a.slv", OldBytes.data(), OldBytes.size()));
        const std::string said = testing::internal::GetCapturedStderr();
        // Only the end of the path is looked for, so the check holds whether the folder is named
        // relatively or by its whole path.
        EXPECT_NE(said.find("elsewhere/~a_real.tmp in its place failed"), std::string::npos) << said;
        EXPECT_EQ(vt::readFile("elsewhere/a.real"), NewBytes);
        EXPECT_EQ(folderNames("elsewhere"), there);
        // rm takes away the link and not its target, and -f accepts that hop exists in one case
        // only. The target is written again at the start of the next case.
        ASSERT_EQ(vt::run("rm -f maps/a.slv elsewhere/hop"), 0);
    }
}

TEST_F(SaveFile, ALinkThatLeadsToNoFileIsRefused) {
    const struct {
        const char* what;
        std::string make;  // a.ini
        // The message names the end of the chain as seen from the current folder: hop lies in
        // elsewhere and holds gone, which gives elsewhere/gone.
        std::string said;  // after "was not saved: "
    } cases[] = {
        {"a link that leads nowhere", "ln -s elsewhere/none a.ini",
         "it is a link to elsewhere/none, which does not exist"},
        {"a link to a link that leads nowhere", "ln -s gone elsewhere/hop && ln -s elsewhere/hop a.ini",
         "it is a link to elsewhere/gone, which does not exist"},
        {"a link to a folder", "ln -s elsewhere a.ini", "it is a link to elsewhere, a folder"},
        {"a link to a device", "ln -s /dev/null a.ini", "it is a link to /dev/null, a device, not a regular file"},
        {"a link to a FIFO", "mkfifo elsewhere/fifo && ln -s elsewhere/fifo a.ini",
         "it is a link to elsewhere/fifo, a FIFO, not a regular file"},
        {"a link to itself", "ln -s a.ini a.ini", "it is a link, and its chain of links does not end"},
        {"a link into a folder that can't be looked at", "ln -s a.real/x a.ini && echo old >a.real",
         "it is a link to a.real/x, which can't be looked at (Not a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run("mkdir elsewhere && echo kept >elsewhere/inside"), 0);
        ASSERT_EQ(vt::run(c.make), 0);
        const std::string link = linkText("a.ini");
        // Both lists are taken after the case is set up, so its own hop, fifo or a.real is
        // expected. The same lists afterwards show that no temporary file stayed and that a
        // missing target was not created.
        const std::set<std::string> here = folderNames("."), there = folderNames("elsewhere");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(saveWhole("a.ini", NewBytes.data(), NewBytes.size()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: a.ini was not saved: " + c.said + "; the file is as it was.\n");
        EXPECT_EQ(linkText("a.ini"), link);
        EXPECT_EQ(folderNames("."), here);
        EXPECT_EQ(folderNames("elsewhere"), there);
        EXPECT_EQ(vt::readFile("elsewhere/inside"), "kept\n");
        // Removes a.ini as a link, so a target such as /dev/null is left alone. The folder goes
        // too, since the next case makes it again with mkdir.
        ASSERT_EQ(vt::run("rm -rf a.ini a.real elsewhere"), 0);
    }
    // A temporary file is made beside the target, which for the link to /dev/null would be in
    // /dev. The refusal must come before that step, or root would leave a file there.
    EXPECT_FALSE(vt::fileExists("/dev/~null.tmp"));
}

TEST_F(SaveFile, TheReadOnlyRuleAndTheUnreadableGuardHoldThroughALink) {
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    vt::writeFile("elsewhere/t.ini", OldBytes);
    ASSERT_EQ(::symlink("elsewhere/t.ini", "a.ini"), 0);

    // A target with no write bit is never replaced.
    ASSERT_EQ(::chmod("elsewhere/t.ini", 0444), 0);
    testing::internal::CaptureStderr();
    // On Linux a link's own mode is 0777, so this refusal can come only from the write bits of the
    // target.
    EXPECT_FALSE(saveWhole("a.ini", NewBytes.data(), NewBytes.size()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: a.ini was not saved: it may not be replaced (read-only); the file is as it was.\n");
    EXPECT_EQ(vt::readFile("elsewhere/t.ini"), OldBytes);
    // Makes the target writable again, so that the refusals below come from the unreadable mark
    // and not from the read-only rule.
    ASSERT_EQ(::chmod("elsewhere/t.ini", 0644), 0);

    // Found unreadable by its own name (a reader that could not tell what it
    // needed), the target is not replaced through the link either.
    FILE* f = openToRead("elsewhere/t.ini", "rb", nullptr);
    ASSERT_NE(f, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(closeRead(f, "elsewhere/t.ini", true));
    EXPECT_FALSE(saveWhole("a.ini", NewBytes.data(), NewBytes.size()));
    const std::string said = testing::internal::GetCapturedStderr();
    // Here the message names both the link and its target, because the target was marked under its
    // own name. It is searched for because the capture also holds what closeRead printed.
    EXPECT_NE(said.find("Error: a.ini was not saved: it is a link to elsewhere/t.ini, which could not be read, and a "
                        "save would replace what it holds; the file is as it was.\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(vt::readFile("elsewhere/t.ini"), OldBytes);

    // Read through the link, it is known by the link's name.
    f = openToRead("elsewhere/t.ini", "rb", nullptr);
    ASSERT_NE(f, nullptr);
    // A clean read under the target's own name lifts the first mark, so the next refusal must come
    // from the read through the link.
    EXPECT_TRUE(closeRead(f, "elsewhere/t.ini"));
    f = openToRead("a.ini", "rb", nullptr);
    ASSERT_NE(f, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(closeRead(f, "a.ini", true));
    EXPECT_FALSE(saveWhole("a.ini", NewBytes.data(), NewBytes.size()));
    // Marked under the link's name, the file gets the plain wording without the part about a link.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: a.ini was not saved: it could not be read"),
              std::string::npos);
    EXPECT_EQ(vt::readFile("elsewhere/t.ini"), OldBytes);
    EXPECT_EQ(linkText("a.ini"), "elsewhere/t.ini");
}
