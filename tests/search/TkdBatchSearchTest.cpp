#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "BatchFixture.h"
#include "Deadline.h"

namespace fs = std::filesystem;

using BatchSearch = BatchFixture;

TEST_F(BatchSearch, MaskListsFitsOnlyAndPassesOverLockFiles) {
    for (const char* name : {"a.ppt", "b.pptx", "c.pptxx", "D.PPT", "~$a.ppt", ".~lock.a.ppt#", "notes.txt"}) File(name);
    EXPECT_EQ(Search(In() + "*.ppt?", false), (Names{"a.ppt", "b.pptx", "D.PPT"}));
    project.SkipLockFiles = false;
    EXPECT_EQ(Search(In() + "*.ppt?", false), (Names{".~lock.a.ppt#", "a.ppt", "b.pptx", "D.PPT", "~$a.ppt"}));
}

TEST_F(BatchSearch, OneFilesPathListsThatFile) {
    File("a.ppt");
    File("ab.ppt");
    EXPECT_EQ(Search(In() + "A.PPT", false), (Names{"a.ppt"}));
}

TEST_F(BatchSearch, HiddenFilesFollowSkipHiddenButHiddenFoldersAreNeverEntered) {
    for (const char* name : {"a.ppt", ".e.ppt", ".hidden/x.ppt", "sub/.f.ppt", "sub/y.ppt"}) File(name);
    const struct { const char* skipHidden; Names listed; } cases[] = {
        {"", {".e.ppt", "a.ppt", "sub/.f.ppt", "sub/y.ppt"}},
        {"0", {".e.ppt", "a.ppt", "sub/.f.ppt", "sub/y.ppt"}},
        {"False", {".e.ppt", "a.ppt", "sub/.f.ppt", "sub/y.ppt"}},
        {"1", {"a.ppt", "sub/y.ppt"}},
        {"true", {"a.ppt", "sub/y.ppt"}},
    };
    for (const auto& c : cases) {
        project.SetValue("SkipHidden", c.skipHidden);
        EXPECT_EQ(Search(In() + "*.ppt", true), c.listed) << "SkipHidden=" << c.skipHidden;
    }
}

TEST_F(BatchSearch, FolderFilesComeBeforeSubfoldersDepthFirst) {
    for (const char* name : {"z.ppt", "a/a1.ppt", "a/b/b1.ppt", "C/c1.ppt", "m/none.txt", "m/n/n1.ppt", "a/a2.ppt"})
        File(name);
    EXPECT_EQ(Search(In() + "*.ppt", true),
              (Names{"z.ppt", "a/a1.ppt", "a/a2.ppt", "a/b/b1.ppt", "C/c1.ppt", "m/n/n1.ppt"}));
    EXPECT_EQ(Search(In() + "*.ppt", false), (Names{"z.ppt"}));
}

TEST_F(BatchSearch, LinksToFilesAreListedOtherSpecialEntriesAreNot) {
    File("real.ppt");
    File("sub/inner.ppt");
    fs::create_symlink(In() + "real.ppt", In() + "link.ppt");
    fs::create_symlink(In() + "sub", In() + "linkdir");     // a link into the tree is not followed
    fs::create_symlink(In(), In() + "sub/loop");            // nor is a link back up the tree
    fs::create_symlink(In() + "missing.ppt", In() + "broken.ppt");
    ASSERT_EQ(::mkfifo((In() + "fifo.ppt").c_str(), 0600), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = In() + "sock.ppt";
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    EXPECT_EQ(Search(In() + "*.ppt", true), (Names{"link.ppt", "real.ppt", "sub/inner.ppt"}));
    ::close(sock);
    EXPECT_EQ(searchNotes.size(), 3u) << ::testing::PrintToString(searchNotes);  // two links into the tree, one to nothing
    EXPECT_NE(std::find(searchNotes.begin(), searchNotes.end(),
                        "the link \"" + In() + "broken.ppt\" points to nothing; it is passed over"),
              searchNotes.end());
}

// A folder outside the tree that a link leads to is listed, once however
// many links lead there, and a loop out there ends.
TEST_F(BatchSearch, ALinkedFolderOutsideTheTreeIsListedOnce) {
    File("top.ppt");
    tree.write("elsewhere/far.ppt", "x");
    tree.write("elsewhere/deeper/farther.ppt", "x");
    fs::create_symlink(tree.dir() + "elsewhere", In() + "again");
    fs::create_symlink(tree.dir() + "elsewhere", In() + "far");
    fs::create_symlink(tree.dir() + "elsewhere", tree.dir() + "elsewhere/deeper/loop");
    EXPECT_EQ(Search(In() + "*.ppt", true), (Names{"top.ppt", "again/far.ppt", "again/deeper/farther.ppt"}));
    EXPECT_EQ(searchNotes,
              (Names{"the linked folder \"" + In() + "again/deeper/loop/\" is passed over: the search has listed that folder already",
                     "the linked folder \"" + In() + "far/\" is passed over: the search has listed that folder already"}));
    EXPECT_EQ(Search(In() + "*.ppt", false), (Names{"top.ppt"}));  // no sub-folders, no links followed
}

TEST_F(BatchSearch, RegExtMustAlsoMatchTheFullPath) {
    for (const char* name : {"2023/a.ppt", "x2023/b.ppt", "Q/2023/c.ppt", "2024/d.ppt", "top.ppt"}) File(name);
    const struct { const char* regExt; Names listed; } cases[] = {
        {"", {"top.ppt", "2023/a.ppt", "2024/d.ppt", "Q/2023/c.ppt", "x2023/b.ppt"}},
        {"/2023/", {"2023/a.ppt", "Q/2023/c.ppt"}},
        {"/q/", {"Q/2023/c.ppt"}},                                                      // letter case aside
        {"(", {"top.ppt", "2023/a.ppt", "2024/d.ppt", "Q/2023/c.ppt", "x2023/b.ppt"}},  // broken: lists all
    };
    for (const auto& c : cases) {
        project.SetValue("RegExt", c.regExt);
        EXPECT_EQ(Search(In() + "*.ppt", true), c.listed) << "RegExt=" << c.regExt;
    }
}

TEST_F(BatchSearch, FileAddressesAreSearchedAsPaths) {
    tree.write("in/my deck/a.ppt", "x");
    EXPECT_EQ(Search("file://" + In() + "my%20deck/*.ppt?", false), (Names{"my deck/a.ppt"}));
    EXPECT_EQ(Search("file://localhost" + In() + "my%20deck/*.ppt?", false), (Names{"my deck/a.ppt"}));
}

TEST_F(BatchSearch, MissingFolderListsNothingAndAFolderWithoutAMaskListsItsPresentations) {
    File("a.ppt");
    File("b.pptx");
    File("notes.txt");
    EXPECT_EQ(Search(tree.dir() + "nowhere/*.ppt", true), Names{});
    // A folder named without a mask, with or without its last "/": the default mask.
    EXPECT_EQ(Search(In(), true), (Names{"a.ppt", "b.pptx"}));
    EXPECT_EQ(Search(In().substr(0, In().size() - 1), true), (Names{"a.ppt", "b.pptx"}));
}

// Root reads every folder whatever its permissions, so the search runs in a
// child process that first becomes the unprivileged user "nobody" and
// reports the listed names and the search's errors back through a pipe, one
// a line.
TEST_F(BatchSearch, UnreadableSubfolderIsPassedOverNamingItAndTheCause) {
    for (const char* name : {"a.ppt", "locked/b.ppt", "open/c.ppt"}) File(name);
    fs::create_directories(Out());  // nobody could not create it
    for (const std::string& folder : {tree.dir(), In(), In() + "open/"})
        fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(In() + "locked", fs::perms::none);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(channel[0]);
        // A search that hangs is ended by the alarm: the parent's read and
        // wait then end too, and the test fails on the status.
        ::alarm(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(sw::test::WaitLimit).count()));
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(2);
        std::string listed;
        try {
            for (const std::string& name : Search(In() + "*.ppt", true)) listed += name + "\n";
            for (const std::string& error : searchErrors) listed += "! " + error + "\n";
        } catch (...) {
            ::_exit(3);
        }
        const bool sent = ::write(channel[1], listed.data(), listed.size()) == static_cast<ssize_t>(listed.size());
        ::_exit(sent ? 0 : 4);  // no destructors: the tree belongs to the parent
    }
    ::close(channel[1]);
    std::string listed;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) listed.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the searching child ended with status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: cannot become nobody, 3: the search threw, 4: cannot report";
    EXPECT_EQ(listed, "a.ppt\nopen/c.ppt\n! cannot read the folder \"" + In() + "locked/\": Permission denied\n");
}

// A folder whose path passes the system's length limit cannot be opened by
// name; the search says which and goes on with the rest.
TEST_F(BatchSearch, AFolderPastThePathLengthLimitIsNamedAndTheRestListed) {
    File("a.ppt");
    // Made one step at a time, each relative to the last, as no single path may be that long.
    const std::string step(200, 'd');
    int dir = ::open(In().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    std::string deep = In();
    for (int level = 0; level < 25; ++level) {
        ASSERT_EQ(::mkdirat(dir, step.c_str(), 0755), 0);
        const int next = ::openat(dir, step.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(next, 0);
        dir = next;
        deep += step + "/";
    }
    ::close(dir);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));

    EXPECT_EQ(Search(In() + "*.ppt", true), Names{"a.ppt"});
    ASSERT_EQ(searchErrors.size(), 1u);
    EXPECT_TRUE(searchErrors[0].starts_with("cannot read the folder \"" + In() + step + "/")) << searchErrors[0];
    EXPECT_TRUE(searchErrors[0].ends_with("\": File name too long")) << searchErrors[0];

    // The tree goes as it came, one step at a time (the fixture's removal
    // would meet the same limit).
    const int top = ::open(In().c_str(), O_RDONLY | O_DIRECTORY);
    std::function<void(int, int)> removeBelow = [&](int at, int levels) {
        if (levels == 0) return;
        const int next = ::openat(at, step.c_str(), O_RDONLY | O_DIRECTORY);
        if (next < 0) return;
        removeBelow(next, levels - 1);
        ::close(next);
        ::unlinkat(at, step.c_str(), AT_REMOVEDIR);
    };
    removeBelow(top, 25);
    ::close(top);
}

TEST_F(BatchSearch, SubfolderThatCannotBeListedIsPassedOverAsRoot) {
    // Runs as root too: the folder goes away after its parent was listed and
    // before the walk enters it, so listing it fails.
    for (const char* name : {"a.ppt", "gone/b.ppt", "open/c.ppt"}) File(name);
    TkdBatch batch(project, &matcher);
    batch.OnFound = [&](TkdBatch&, TkdNode& node) {
        if (node.Index == 0) fs::remove_all(In() + "gone");
    };
    batch.StartSearch(In() + "*.ppt", Out(), true);
    batch.WaitFor();
    EXPECT_EQ(Relative(batch), (Names{"a.ppt", "open/c.ppt"}));
    EXPECT_EQ(batch.SearchErrors(),
              Names{"cannot read the folder \"" + In() + "gone/\": No such file or directory"});
    EXPECT_EQ(batch.Failed(), 1);
}

TEST_F(BatchSearch, StartSearchCreatesTheTargetAndRefusesAnEmptyOne) {
    File("a.ppt");
    {
        TkdBatch batch(project, &matcher);
        EXPECT_THROW(
            {
                try {
                    batch.StartSearch(In() + "*.ppt", "", false);
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "Unable to create directory");
                    throw;
                }
            },
            std::runtime_error);
        EXPECT_FALSE(batch.IsFinished());  // nothing was started
        EXPECT_EQ(batch.Count(), 0);
    }
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", tree.dir() + "new/deep/out/", false);
    batch.WaitFor();
    EXPECT_TRUE(fs::is_directory(tree.dir() + "new/deep/out"));
    EXPECT_EQ(batch.Folder(), In());
    EXPECT_EQ(batch.Mask(), "*.ppt");
    EXPECT_EQ(batch.Target(), tree.dir() + "new/deep/out/");
}

TEST_F(BatchSearch, OnFoundReportsEachEntryOnTheSearchThread) {
    for (const char* name : {"a.ppt", "b.ppt", "c.ppt"}) File(name);
    TkdBatch batch(project, &matcher);
    std::vector<int> indexes;
    std::vector<std::thread::id> threads;
    batch.OnFound = [&](TkdBatch& b, TkdNode& node) {
        EXPECT_EQ(&b, &batch);
        b.LockList();  // called outside the lock, so the callee may take it
        b.UnlockList();
        indexes.push_back(node.Index);
        threads.push_back(std::this_thread::get_id());
    };
    batch.StartSearch(In() + "*.ppt", Out(), false);
    batch.WaitFor();
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(BatchSearch, StopDuringTheWalkKeepsWhatWasFound) {
    for (int i = 0; i < 20; ++i) File("f" + std::to_string(100 + i) + ".ppt");
    TkdBatch batch(project, &matcher);
    batch.OnFound = [](TkdBatch& b, TkdNode& node) {
        if (node.Index == 4) b.Terminate();
    };
    batch.StartSearch(In() + "*.ppt", Out(), true);
    batch.WaitFor();
    EXPECT_TRUE(batch.IsFinished());
    EXPECT_EQ(batch.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NE(batch.NextEntry(), nullptr);
    EXPECT_EQ(batch.NextEntry(), nullptr);
    EXPECT_TRUE(batch.IsExhausted());
}

// The first entry's report holds the search until the destructor has asked it
// to stop; the walk looks at the request before each file, so it ends there.
TEST_F(BatchSearch, DestroyingTheBatchStopsARunningSearch) {
    for (int i = 0; i < 500; ++i) File("d" + std::to_string(i / 50) + "/f" + std::to_string(i) + ".ppt");
    std::atomic<int> found{0};
    std::atomic<bool> stopSeen{false};
    {
        TkdBatch batch(project, &matcher);
        batch.OnFound = [&](TkdBatch& b, TkdNode&) {
            if (++found == 1) stopSeen = sw::test::PollUntil([&] { return b.Terminated(); });
        };
        batch.StartSearch(In() + "*.ppt", Out(), true);
        ASSERT_TRUE(sw::test::PollUntil([&] { return found > 0; }));
    }
    EXPECT_TRUE(stopSeen.load());
    EXPECT_EQ(found.load(), 1);
}

TEST_F(BatchSearch, AddFileListsAnyPathAndFinishesTheList) {
    File("a.txt");
    TkdBatch batch(project, &matcher);
    batch.AddFile(In());  // a folder: no mask applies to a batch that never searched
    batch.AddFile(In() + "a.txt");
    EXPECT_TRUE(batch.IsFinished());
    auto entries = batch.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->Index, 1);
    EXPECT_EQ(entries[1]->Source, In() + "a.txt");
    EXPECT_EQ(entries[1]->Status, 0);
    EXPECT_EQ(batch.NextEntry(), entries[0]);
    EXPECT_EQ(batch.NextEntry(), entries[1]);
    EXPECT_FALSE(batch.IsExhausted());
    EXPECT_EQ(batch.NextEntry(), nullptr);
    EXPECT_TRUE(batch.IsExhausted());
}

TEST_F(BatchSearch, FailuresAreCountedEachButKeptOnceAndSurviveClear) {
    TkdBatch batch(project, &matcher);
    batch.AddFile("/x/a.ppt");
    batch.ReportFailure("Bad file");
    batch.ReportFailure("BAD FILE");
    batch.ReportFailure("Other");
    batch.ReportSuccess();
    EXPECT_EQ(batch.Failed(), 3);
    EXPECT_EQ(batch.Succeeded(), 1);
    EXPECT_EQ(batch.Failures(), (Names{"Bad file", "Other"}));
    ASSERT_NE(batch.NextEntry(), nullptr);
    batch.Clear();
    EXPECT_EQ(batch.Count(), 0);
    EXPECT_EQ(batch.Failed(), 0);
    EXPECT_EQ(batch.Succeeded(), 0);
    EXPECT_FALSE(batch.IsFinished());
    EXPECT_EQ(batch.Failures(), (Names{"Bad file", "Other"}));
    batch.AddFile("/x/b.ppt");
    EXPECT_EQ(batch.NextEntry()->Source, "/x/b.ppt");  // the hand-out starts again
}

// Many messages, each reported again in other letter cases: each is kept
// once as first written, in the order first met. Only ASCII letters fold.
TEST_F(BatchSearch, ManyFailuresAreKeptOnceEachInFirstSeenOrder) {
    TkdBatch batch(project, &matcher);
    Names expected;
    for (int i = 0; i < 300; ++i) {
        const std::string message = "\"/in/Deck-" + std::to_string(i) + ".pptx\" is not a presentation";
        batch.ReportFailure(message);
        expected.push_back(message);
    }
    for (int i = 299; i >= 0; --i) batch.ReportFailure("\"/IN/deck-" + std::to_string(i) + ".PPTX\" IS NOT A PRESENTATION");
    batch.ReportFailure("Fichier ab\xC3\xAEm\xC3\xA9");
    batch.ReportFailure("FICHIER AB\xC3\x8EM\xC3\x89");  // other letters than ASCII's: another message
    batch.ReportFailure("fichier ab\xC3\xAEm\xC3\xA9");
    expected.push_back("Fichier ab\xC3\xAEm\xC3\xA9");
    expected.push_back("FICHIER AB\xC3\x8EM\xC3\x89");
    EXPECT_EQ(batch.Failed(), 603);
    EXPECT_EQ(batch.Failures(), expected);
}

// A cleared list searches again: the window's Stop then Convert does this.
TEST_F(BatchSearch, AClearedListSearchesAgainAndHandsOutItsEntries) {
    File("a.ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    while (batch.NextEntry()) {
    }
    EXPECT_EQ(batch.ClaimTarget(Out() + "a.rtf", *batch.Entries()[0]), "");
    File("b.ppt");
    batch.Clear();
    EXPECT_EQ(batch.Count(), 0);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    TkdNode* first = batch.NextEntry();  // the search really runs again: no wait on a list that never fills
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Source, In() + "a.ppt");
    ASSERT_NE(batch.NextEntry(), nullptr);
    EXPECT_EQ(batch.NextEntry(), nullptr);
    // The claims of the earlier job are gone with it.
    EXPECT_EQ(batch.ClaimTarget(Out() + "a.rtf", *batch.Entries()[1]), "");
    EXPECT_EQ(batch.ClaimTarget(Out() + "a.rtf", *first), In() + "b.ppt");
}
