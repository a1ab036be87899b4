/*
 * Runs SaveStore against real folders and real processes to pin down what happens to a player's
 * file when things go wrong. Most tests plant a save.json or a state of the folder, open a store
 * on it, then check the values, the files left behind and the warnings logged. Forked children
 * play the second game process and report by exit code, since a failed expectation inside a child
 * would not reach the parent's result. To see what reached the disk, tests open a fresh store on
 * the same folder, as the first store would answer from memory.
 */
#include "engine/save/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace rg {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test binaries that run side by side out of each
        // other's files.
        folder_ = fs::temp_directory_path() /
                  ("rg-save-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a crashed run may have left a folder of this name with old
        // saves in it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // A test may have taken write permission from the folder; until it is back, an ordinary
        // user cannot delete the entries and remove_all would throw.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    // Directory order is unspecified, so callers may rely on the number of copies but not on which
    // comes first.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder_)) {
            // With start position 0, rfind can match only at the beginning, which makes this a
            // prefix test.
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) {
                out.push_back(e.path());
            }
        }
        return out;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        // An empty file sets the fail bit on `s`, but str() still gives the empty string, which
        // the empty corrupt file relies on.
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
};

// Return the lines logged since the journal was last taken, one string.
std::string Logged() {
    std::string out;
    for (const std::string& line : log::TakeJournal()) {
        out += line + "\n";
    }
    return out;
}

// Run `body` in a child process and return its exit code (the child never returns).
template <typename Body>
int InChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        // By now the body has returned and destroyed its own stores. _exit then skips the parent's
        // copied exit handlers and unflushed stdio buffers, which would otherwise run or print
        // twice.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal maps to 100 plus its number, for example 111 for signal 11, clear of the
    // small codes the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(SaveStoreTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    int code = InChild([&] {
        // SetUp does not create "nested", so the store has to make its own folder.
        SaveStore store(folder_ / "nested");
        bool ok = store.SaveInt("LevelProgress", 100002) && store.SaveInt("coin_count", 350) &&
                  store.SaveRecord("Weapon_RPG", {{"level", 3}, {"isOwn", true}});
        return ok ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    SaveStore store(folder_ / "nested");
    EXPECT_TRUE(store.HasKey("LevelProgress"));
    EXPECT_FALSE(store.HasKey("Weapon_BuQiang"));
    EXPECT_EQ(store.LoadInt("LevelProgress"), 100002);
    EXPECT_EQ(store.LoadInt("coin_count"), 350);
    EXPECT_EQ(store.LoadInt("missing", 7), 7);
    EXPECT_EQ(store.LoadRecord("Weapon_RPG"), (Json{{"level", 3}, {"isOwn", true}}));
    EXPECT_EQ(store.LoadRecord("missing"), Json::object());
    // A value of the other type reads as the fallback rather than throwing.
    EXPECT_EQ(store.LoadInt("Weapon_RPG", -1), -1);
    EXPECT_EQ(store.LoadRecord("coin_count"), Json::object());
    // An array is no record: the save is refused, and the next line shows that the earlier record
    // survived the attempt.
    EXPECT_FALSE(store.SaveRecord("Weapon_RPG", Json::array({1, 2})));
    EXPECT_EQ(store.LoadRecord("Weapon_RPG")["level"], 3);
}

TEST_F(SaveStoreTest, KilledWriterLeavesTheOldOrTheNewValue) {
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 rng(1234);
    int previous = 0;
    int previousRecorded = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        pid_t pid = fork();
        if (pid == 0) {
            SaveStore store(folder_);
            // Counting resumes from the value on disk, so the counter only grows across rounds and
            // the parent can compare it with the last one. The loop has no exit: the child ends
            // only by the kill.
            for (int v = store.LoadInt("counter") + 1;; ++v) {
                // The order of these two saves carries the checks below. A kill between them
                // leaves, say, counter 41 and record 40, which is allowed; a record of 41 with a
                // counter of 40 would mean a lost write.
                store.SaveInt("counter", v);
                store.SaveRecord("progress", {{"value", v}, {"padding", std::string(2000, 'x')}});
            }
        }
        // Delays from 0.2 to 20 ms let some kills hit the start-up and others the middle of a run
        // of saves.
        usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
        kill(pid, SIGKILL);
        // Reap the child before opening the folder, so that the dead writer no longer counts as
        // its user.
        waitpid(pid, nullptr, 0);

        SaveStore store(folder_);
        // Opening the store is what sets a corrupt file aside, so this check has to follow the
        // constructor.
        EXPECT_TRUE(CorruptFiles().empty());
        // A writer killed before its first write leaves no counter: that reads as 0.
        int value = store.LoadInt("counter", 0);
        EXPECT_GE(value, previous);
        // The record is written after the counter: it is never ahead of it, never goes back,
        // and is never torn.
        Json record = store.LoadRecord("progress");
        int recorded = record.value("value", 0);
        EXPECT_LE(recorded, value);
        EXPECT_GE(recorded, previousRecorded);
        if (store.HasKey("progress")) {
            EXPECT_EQ(record.value("padding", std::string()).size(), 2000u);
        }
        previousRecorded = recorded;
        previous = value;
    }
    // Without this the test could pass with every writer killed before its first save, having
    // compared only zeros.
    EXPECT_GT(previous, 0);
}

TEST_F(SaveStoreTest, CorruptFileIsSetAsideAndNeverOverwritten) {
    // Three ways to be broken: JSON cut off midway, valid JSON that is not an object, and an empty
    // file.
    const char* broken[] = {"{\"coin_count\": 12", "[1, 2, 3]", ""};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Drop the copy from the previous round, so the count of one below belongs to this text
        // alone.
        for (const fs::path& p : CorruptFiles()) {
            fs::remove(p);
        }
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the store opens it.
        std::ofstream(folder_ / "save.json") << text;
        int warnings = log::WarningCount();
        SaveStore store(folder_);
        EXPECT_GT(log::WarningCount(), warnings);
        EXPECT_FALSE(store.HasKey("coin_count"));
        EXPECT_EQ(store.LoadInt("coin_count"), 0);
        auto aside = CorruptFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), text);
        EXPECT_TRUE(store.SaveInt("coin_count", 5));
        // The copy is read again after the save: a new save.json must not disturb it.
        EXPECT_EQ(ReadFile(aside[0]), text);
        EXPECT_EQ(SaveStore(folder_).LoadInt("coin_count"), 5);
    }
}

TEST_F(SaveStoreTest, TwoCorruptFilesInOneSecondKeepSeparateCopies) {
    std::ofstream(folder_ / "save.json") << "first{";
    { SaveStore a(folder_); }
    std::ofstream(folder_ / "save.json") << "second{";
    { SaveStore b(folder_); }
    auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Different contents prove that the second copy did not replace the first. Comparing with
    // fixed texts would depend on directory order.
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(SaveStoreTest, ReadOnlyFolderIsLoggedAndSurvived) {
    {
        // The inner block closes this store before the child opens the same folder; otherwise the
        // child would be refused for the folder being in use, not for its permissions.
        SaveStore store(folder_);
        ASSERT_TRUE(store.SaveInt("coin_count", 10));
    }
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    // Root ignores folder permissions, so the writer runs as an unprivileged user then.
    int code = InChild([&] {
        // The group goes first, because after setuid the process may no longer change it. Code 10
        // tells a failed switch of user from a failed check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 10;
        }
        SaveStore store(folder_);
        if (store.LoadInt("coin_count") != 10) {
            return 11;
        }
        // Counted after the store is open, so the warning has to come from the save itself.
        int warnings = log::WarningCount();
        if (store.SaveInt("coin_count", 20) || store.lastWriteSucceeded()) {
            return 12;
        }
        if (log::WarningCount() <= warnings) {
            return 13;
        }
        // The game goes on with the value in memory.
        return store.LoadInt("coin_count") == 20 ? 0 : 14;
    });
    EXPECT_EQ(code, 0);
    // The child ended with 20 in memory, while the disk still holds the last value that was
    // written.
    EXPECT_EQ(SaveStore(folder_).LoadInt("coin_count"), 10);
}

TEST_F(SaveStoreTest, SecondStoreOnAFolderNeitherWritesNorClearsTheFirstsFiles) {
    SaveStore first(folder_);
    ASSERT_FALSE(first.folderInUse());
    ASSERT_TRUE(first.SaveInt("coin_count", 10));
    // What the first one may be writing at this moment.
    const fs::path busyTemp = folder_ / "save.json.tmp-999999";
    std::ofstream(busyTemp) << "{}";
    // `first` stays open in the parent throughout. The child has a copy of it, but _exit ends the
    // child without running that copy's destructor.
    int code = InChild([&] {
        SaveStore second(folder_);
        if (!second.folderInUse() || second.LoadInt("coin_count") != 10) {
            return 1;
        }
        return second.SaveInt("coin_count", 99) ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(busyTemp));
    // 99 is the value the second store tried to save, so finding it would mean the refused write
    // got through.
    EXPECT_EQ(SaveStoreTest::ReadFile(folder_ / "save.json").find("99"), std::string::npos);
    // The second store coming and going must not cost the first its right to write.
    EXPECT_TRUE(first.SaveInt("coin_count", 11));
}

TEST_F(SaveStoreTest, UnreadableFileIsReportedAndLeftAlone) {
    std::ofstream(folder_ / "save.json") << R"({"coin_count": 5})";
    fs::permissions(folder_ / "save.json", fs::perms::none);
    // The reader may write in the folder: only the file itself is closed to it.
    fs::permissions(folder_, fs::perms::all);
    int code = InChild([&] {
        // Root reads any file, so the reader runs as an unprivileged user then.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 10;
        }
        // Counted before the store is built, because here the warning comes from opening the file.
        int warnings = log::WarningCount();
        SaveStore store(folder_);
        if (log::WarningCount() <= warnings || store.writable()) {
            return 11;
        }
        return store.SaveInt("coin_count", 0) ? 12 : 0;
    });
    EXPECT_EQ(code, 0);
    // Unreadable is not corrupt: the contents may be good, so the file must keep its name.
    EXPECT_TRUE(CorruptFiles().empty());
    fs::permissions(folder_ / "save.json", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(folder_ / "save.json"), R"({"coin_count": 5})");
}

TEST_F(SaveStoreTest, SymlinkedFileIsWrittenThroughToItsTarget) {
    fs::create_directories(folder_ / "real");
    fs::create_directories(folder_ / "game");
    std::ofstream(folder_ / "real" / "save.json") << R"({"coin_count": 5})";
    // A relative link is resolved from the folder that holds it, so this one leads from game/ to
    // real/save.json.
    fs::create_symlink("../real/save.json", folder_ / "game" / "save.json");
    {
        SaveStore store(folder_ / "game");
        EXPECT_EQ(store.LoadInt("coin_count"), 5);
        EXPECT_TRUE(store.SaveInt("coin_count", 6));
    }
    // Renaming a new file onto the link would replace the link with a plain file and leave
    // real/save.json at 5.
    EXPECT_TRUE(fs::is_symlink(folder_ / "game" / "save.json"));
    EXPECT_EQ(SaveStore(folder_ / "real").LoadInt("coin_count"), 6);
    EXPECT_EQ(SaveStore(folder_ / "game").LoadInt("coin_count"), 6);
}

TEST_F(SaveStoreTest, FileNestedTooDeepToWriteBackIsSetAside) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        // Each level adds five characters here and one closing brace below, so the document is
        // 500000 + 1 + 100000 = 600001 bytes of well-formed JSON.
        deep += "{\"k\":";
    }
    deep += "1" + std::string(100000, '}');
    std::ofstream(folder_ / "save.json") << deep;
    SaveStore store(folder_);
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(CorruptFiles().size(), 1u);
    // Sizes are compared because a failed comparison of the texts would print both in full.
    EXPECT_EQ(fs::file_size(CorruptFiles()[0]), deep.size());
    EXPECT_TRUE(store.SaveInt("coin_count", 1));
    EXPECT_EQ(SaveStore(folder_).LoadInt("coin_count"), 1);
}

TEST_F(SaveStoreTest, IntsOutsideTheIntRangeReadAsTheFallback) {
    // The values sit just past either end of int or far beyond it. A plain cast to 32 bits would
    // turn "b" into 0 and "d" into -1, both believable; "e" is the largest int and must still
    // load.
    std::ofstream(folder_ / "save.json")
        << R"({"a": 2147483648, "b": 4294967296, "c": -2147483649, "d": 18446744073709551615,
              "e": 2147483647})";
    SaveStore store(folder_);
    for (const char* key : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(key);
        int warnings = log::WarningCount();
        EXPECT_EQ(store.LoadInt(key, 7), 7);
        EXPECT_GT(log::WarningCount(), warnings);
    }
    EXPECT_EQ(store.LoadInt("e", 7), 2147483647);
}

TEST_F(SaveStoreTest, WhatIsNoRegularFileIsLeftAloneAndNothingIsSaved) {
    // A FIFO blocked the start, a link to /dev/zero read until memory ran out.
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* says;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "a FIFO"},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "a device"},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder_ / "save.json";
        // For the link to the device this removes the link, not what it points to.
        fs::remove_all(file);
        c.make(file);
        // symlink_status looks at the link itself; status would follow it and report the device.
        const auto type = fs::symlink_status(file).type();
        (void)log::TakeJournal();
        SaveStore store(folder_);
        EXPECT_FALSE(store.writable());
        EXPECT_FALSE(store.SaveInt("coin_count", 1));
        // Kept in a variable because taking the journal empties it and the failure message needs
        // the text too.
        const std::string logged = Logged();
        EXPECT_NE(logged.find(c.says), std::string::npos) << logged;
        EXPECT_EQ(fs::symlink_status(file).type(), type) << "left exactly as it was";
        EXPECT_TRUE(CorruptFiles().empty());
    }
}

TEST_F(SaveStoreTest, FileOverTheSizeLimitIsSetAsideWhole) {
    // An unknown key of any size was kept and written back at every save.
    const std::string big =
        R"({"coin_count": 5, "junk": ")" + std::string(SaveStore::kMaxFileBytes, 'x') + "\"}";
    // The filler alone is as long as the limit, so the text around it takes the file over.
    std::ofstream(folder_ / "save.json") << big;
    SaveStore store(folder_);
    // Even the well-formed coin_count is not picked out of an oversized file.
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(fs::file_size(CorruptFiles()[0]), big.size());
    EXPECT_TRUE(store.SaveInt("coin_count", 1));
    EXPECT_FALSE(store.SaveRecord("junk", {{"text", std::string(SaveStore::kMaxFileBytes, 'x')}}))
        << "a write past the limit is refused";
    // The refused record left the earlier save on disk.
    EXPECT_EQ(SaveStore(folder_).LoadInt("coin_count"), 1);
}

TEST_F(SaveStoreTest, ALockThatCannotBeTakenRefusesEveryWrite) {
    // The game used to run unlocked, and two copies then lost each other's progress.
    std::ofstream(folder_ / "save.json") << R"({"coin_count": 5})";
    // A folder in the lock file's place cannot be opened for writing even by root, so the lock
    // fails under whichever user runs the test.
    fs::create_directory(folder_ / "save.json.lock");
    (void)log::TakeJournal();
    SaveStore store(folder_);
    EXPECT_EQ(store.LoadInt("coin_count"), 5);
    EXPECT_FALSE(store.writable());
    EXPECT_FALSE(store.SaveInt("coin_count", 6));
    const std::string logged = Logged();
    EXPECT_NE(logged.find("cannot be locked"), std::string::npos) << logged;
    EXPECT_EQ(ReadFile(folder_ / "save.json"), R"({"coin_count": 5})");
}

TEST_F(SaveStoreTest, KeepCopyKeepsTheFileAsItIsOnce) {
    const std::string text = R"({"coin_count": "many"})";
    std::ofstream(folder_ / "save.json") << text;
    SaveStore store(folder_);
    // The file is valid JSON, so opening it set nothing aside: the one copy comes from this call,
    // and the second call adds none.
    store.KeepCopy("the value under \"coin_count\" cannot be read");
    store.KeepCopy("again");
    ASSERT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(ReadFile(CorruptFiles()[0]), text);
    EXPECT_EQ(ReadFile(folder_ / "save.json"), text) << "the file itself stays";
    EXPECT_EQ(store.LoadValue("coin_count"), Json("many"));
}

TEST(SaveStoreFolderTest, DefaultFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts; unset or relative, the folder is built from HOME.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/railguard"},
        {nullptr, "/home/me", "/home/me/.local/share/railguard"},
        {"relative/dir", "/home/me", "/home/me/.local/share/railguard"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copy the values now, since the setenv calls below may invalidate the pointers from getenv.
    // Afterwards the pointers are only tested for null.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        EXPECT_EQ(SaveStore::DefaultFolder(), fs::path(c.expected));
    }
    // A variable that was unset is removed again, because setting it to "" would leave it present
    // for later tests.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace rg
