/*
 * Checks a key-to-bytes cache kept as files on disk, and a fingerprint taken over a content
 * folder. Both run against real files in a temporary folder that the fixture clears before and
 * after a test. The cache tests write through one cache object, sometimes alter the entry's file
 * behind its back, then read again and expect either the exact bytes or a miss. The fingerprint
 * tests build a small content tree, change it, and compare the result with the first one or look
 * at whether there is a result at all.
 */
#include "engine/save/DiskCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/content/ContentFingerprint.h"

namespace rg {
namespace {

namespace fs = std::filesystem;

class DiskCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs and neighbouring tests out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("rg-cache-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that died could bear this name;
        // its entries would turn expected misses into hits.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Returns the whole file byte for byte; a file that cannot be opened gives an empty string,
    // the same as an empty file.
    static std::string Text(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the next read of it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path folder_;
};

TEST_F(DiskCacheTest, WhatIsWrittenReadsBackInALaterRun) {
    {
        DiskCache cache(folder_);
        EXPECT_FALSE(cache.Read("level 1"));
        // The length is spelled out because a plain literal would stop at the NUL after 5
        // characters; the 14 cover the NUL and the newline too.
        ASSERT_TRUE(cache.Write("level 1", std::string("tiles\0and\nmore", 14)));
        ASSERT_TRUE(cache.Write("level 2", ""));
    }
    DiskCache again(folder_);
    EXPECT_EQ(again.Read("level 1"), std::string("tiles\0and\nmore", 14));
    // An empty value is still a hit: a miss would be an empty optional, which does not equal "".
    EXPECT_EQ(again.Read("level 2"), "");
    EXPECT_FALSE(again.Read("level 3"));
    ASSERT_TRUE(again.Write("level 1", "replaced"));
    EXPECT_EQ(again.Read("level 1"), "replaced");
}

TEST_F(DiskCacheTest, DamagedOrForeignEntriesReadAsMissing) {
    const std::string key = "content check";
    const std::string bytes(4000, 'x');
    struct Case {
        const char* what;
        // Takes the entry file's bytes as written and returns what is put in their place.
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 10); }},
        {"a byte of the data changed",
         [](std::string s) {
             // Swaps one x for a y and keeps the size, so the lengths still agree and the data
             // itself has to be checked.
             s[s.size() - 100] = 'y';
             return s;
         }},
        {"longer than its header says", [](std::string s) { return s + "x"; }},
        {"empty", [](std::string) { return std::string(); }},
        {"not an entry", [](std::string) { return std::string("{\"passed\": true}\n"); }},
        {"the header line damaged",
         [](std::string s) {
             // Hits the first character of the second line, again without changing the file's
             // size.
             s[s.find('\n') + 1] = 'z';
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskCache cache(folder_);
        ASSERT_TRUE(cache.Write(key, bytes));
        const fs::path file = cache.FileOf(key);
        Put(file, c.damage(Text(file)));
        EXPECT_FALSE(cache.Read(key));
        ASSERT_TRUE(cache.Write(key, bytes));  // made again, it is good again
        EXPECT_EQ(cache.Read(key), bytes);
    }
    // Another key's entry found under this key's file name is not this key's.
    DiskCache cache(folder_);
    // This entry is whole and undamaged, so it can be refused only by comparing the key, not by
    // its file name.
    ASSERT_TRUE(cache.Write("other key", bytes));
    Put(cache.FileOf(key), Text(cache.FileOf("other key")));
    EXPECT_FALSE(cache.Read(key));
}

TEST_F(DiskCacheTest, WhatTheOwnFolderLacksIsReadFromTheShippedOneAndNeverWrittenThere) {
    const fs::path shipped = folder_ / "shipped";
    {
        DiskCache build(shipped);
        ASSERT_TRUE(build.Write("verdict", "passed"));
        ASSERT_TRUE(build.Write("mesh", "tiles"));
        ASSERT_TRUE(build.Write("damaged", "layers"));
    }
    // The 7 and 6 fit the lengths of "damaged" and "layerz"; the data differs from the "layers"
    // written above in its last letter alone.
    Put(DiskCache(shipped).FileOf("damaged"), "railguard cache 1\n7 6 0\ndamagedlayerz");
    const auto shippedBytes = [&] {
        std::string all;
        for (const char* key : {"verdict", "mesh", "damaged"}) {
            all += Text(DiskCache(shipped).FileOf(key)) + "|";
        }
        return all;
    };
    // Taken after the damage is in place, so the comparison at the end also shows that the damaged
    // shipped entry was not repaired.
    const std::string before = shippedBytes();

    DiskCache cache(folder_ / "own", DiskCache::kDefaultBudget, shipped);
    EXPECT_EQ(cache.Read("verdict"), "passed");
    EXPECT_FALSE(cache.Read("damaged"));
    EXPECT_FALSE(cache.Read("absent"));
    // The own folder wins, and what is written goes there alone.
    ASSERT_TRUE(cache.Write("mesh", "tiles built again"));
    EXPECT_EQ(cache.Read("mesh"), "tiles built again");
    ASSERT_TRUE(cache.Write("damaged", "layers built again"));
    EXPECT_EQ(cache.Read("damaged"), "layers built again");
    // A damaged own entry falls back to the shipped one.
    Put(cache.FileOf("mesh"), "railguard cache 1\nnot an entry");
    EXPECT_EQ(cache.Read("mesh"), "tiles");
    EXPECT_EQ(shippedBytes(), before);
    // Reading an entry from the shipped folder leaves no copy of it in the own one.
    EXPECT_FALSE(fs::exists(cache.FileOf("verdict")));
}

TEST_F(DiskCacheTest, TheEntriesUsedLongestAgoGoOverTheBudget) {
    // Three entries hold at least 3,000 bytes and cannot fit in 2,500, so the third write has to
    // drop one.
    DiskCache cache(folder_, 2500);  // room for two entries of 1,000 bytes with their headers
    const std::string kilobyte(1000, 'k');
    ASSERT_TRUE(cache.Write("a", kilobyte));
    // The pauses keep the times of use apart, so that the order of age is clear.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.Write("b", kilobyte));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.Read("a"));  // a is now the more recently used
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.Write("c", kilobyte));
    EXPECT_TRUE(cache.Read("a"));
    // Reading a left b as the entry unused for longest, though a was written first.
    EXPECT_FALSE(cache.Read("b"));
    EXPECT_TRUE(cache.Read("c"));
}

TEST_F(DiskCacheTest, AFolderThatCannotBeMadeOnlyCostsTheSaving) {
    // A plain file as the parent stops the folder being made for any user, where permissions would
    // not stop root.
    Put(folder_, "a file where the folder should be");
    DiskCache cache(folder_ / "cache");
    EXPECT_FALSE(cache.Write("key", "bytes"));
    EXPECT_FALSE(cache.Read("key"));
}

TEST_F(DiskCacheTest, ContentFingerprintChangesWithAnyFileAndOnlyThen) {
    const fs::path content = folder_ / "content";
    const auto fresh = [&] {
        // Starts from the same tree every time, so that one case's change does not carry into the
        // next.
        fs::remove_all(content);
        Put(content / "AI" / "Soldier.json", "{\"hp\": 100}");
        Put(content / "Scenes" / "Level01.json", "{\"nodes\": []}");
    };
    fresh();
    const std::optional<std::string> original = ContentFingerprint(content);
    ASSERT_TRUE(original);
    // The same bytes in another folder are the same content.
    fs::copy(content, folder_ / "copy", fs::copy_options::recursive);
    EXPECT_EQ(ContentFingerprint(folder_ / "copy"), original);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a digit changed, same length",
         [&] { Put(content / "AI" / "Soldier.json", "{\"hp\": 900}"); }},
        {"a file renamed",
         [&] { fs::rename(content / "AI" / "Soldier.json", content / "AI" / "Soldier2.json"); }},
        {"a file added", [&] { Put(content / "AI" / "Sniper.json", "{}"); }},
        {"a file emptied", [&] { Put(content / "Scenes" / "Level01.json", ""); }},
        {"bytes moved from one file to the next",
         [&] {
             // Moves the opening brace of the second file to the end of the first: 11 and 13 bytes
             // become 12 and 12. Joined in this order the bytes are the same as before, so the
             // fingerprint must also depend on where each file ends.
             Put(content / "AI" / "Soldier.json", "{\"hp\": 100}{");
             Put(content / "Scenes" / "Level01.json", "\"nodes\": []}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        c.change();
        const std::optional<std::string> changed = ContentFingerprint(content);
        ASSERT_TRUE(changed);
        EXPECT_NE(*changed, *original);
    }
    // A missing folder gives no fingerprint, rather than that of an empty one.
    EXPECT_FALSE(ContentFingerprint(folder_ / "nowhere"));
}

TEST_F(DiskCacheTest, ContentFingerprintStaysInsideTheRootAndRefusesWhatIsNoContent) {
    // Two loops took gigabytes and aborted; /dev hung in /dev/fd/N/fd/N/...; a link to
    // /usr/share read all of it at every start.
    const fs::path content = folder_ / "content";
    Put(content / "AI" / "Soldier.json", "{}");
    const std::optional<std::string> plain = ContentFingerprint(content);
    ASSERT_TRUE(plain);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool fingerprinted;
    };
    const Case cases[] = {
        {"two link loops",
         [&] {
             // Relative targets start from the link's own folder: "up" leads to the content root
             // and "side" back to AI, so following either comes round to itself without leaving
             // the root.
             fs::create_directory_symlink("..", content / "AI" / "up");
             fs::create_directory_symlink("../AI", content / "AI" / "side");
         },
         true},
        {"a link to a file inside",
         [&] { fs::create_symlink("Soldier.json", content / "AI" / "Copy.json"); }, true},
        {"a folder link out of the root",
         [&] { fs::create_directory_symlink("/usr/share", content / "share"); }, false},
        {"a file link out of the root",
         [&] { fs::create_symlink("/etc/hostname", content / "host.txt"); }, false},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo((content / "pipe.json").c_str(), 0644), 0); }, false},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", content / "zero.json"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the links themselves and not what they point to, so /usr/share and the other
        // targets stay untouched.
        fs::remove_all(content);
        Put(content / "AI" / "Soldier.json", "{}");
        c.make();
        EXPECT_EQ(ContentFingerprint(content).has_value(), c.fingerprinted);
    }
    EXPECT_FALSE(ContentFingerprint("/dev"));
}

}  // namespace
}  // namespace rg
