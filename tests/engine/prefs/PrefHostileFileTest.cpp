// Record paths that are not what a record file should be, and files planted
// beside one: the store never blocks on them, never writes through them and
// never moves or replaces what is not its own regular file.
#include "PrefTestSupport.h"

#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <climits>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

using engine::FaultyFileOps;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::PrefStore;
using prefs_test::readFile;
using prefs_test::StderrCapture;
using prefs_test::TempFolder;
using prefs_test::Watchdog;
using prefs_test::writeFile;
using Records = std::map<std::string, int>;
namespace fs = std::filesystem;

namespace {

// Lists a folder unfiltered, so that a leftover of whatever name shows up in the comparisons
// below.
std::vector<std::string> namesIn(const fs::path& folder) {
    return prefs_test::namesIn(folder, [](const std::string&) { return true; });
}

// Tells whether a path still names the same thing: a different kind of node or a different inode
// means it was replaced.
struct Identity {
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};
Identity identityOf(const fs::path& path) {
    // lstat does not follow links, so a symbolic link is identified as itself and not by its
    // target. A missing path gives the zero Identity, which differs from that of an existing node.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino};
}

bool makeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path with its terminating null, so a length equal to the array size
    // is already too long.
    if (fd < 0 || path.string().size() >= sizeof address.sun_path) return false;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Binding creates the node in the file system, and closing the descriptor does not remove it.
    // A socket that nobody listens on stays at the path.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// ---------------------------------------------------------------------------
// A record path that is no regular file: refused, untouched, records in memory.

struct Refused {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only characters that googletest allows there.
    const char* name;
    // Makes the thing at folder/prefs.txt; false when this machine cannot (the reason in why).
    std::function<bool(const fs::path& folder, std::string& why)> make;
    // A part of the refusal text, which must also appear in the printed warning.
    const char* says;
};
// googletest finds this by argument lookup. Without it a failing parameter would be printed as raw
// bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class PrefRefusedPath : public ::testing::TestWithParam<Refused> {};

// Makes the odd node, notes the folder's names and the node's identity, runs a store through open,
// set, flush and close, and then compares both again.
TEST_P(PrefRefusedPath, IsRefusedAtOnceAndNeverMovedOrReplaced) {
    const Refused& c = GetParam();
    TempFolder folder;
    const fs::path path = folder / "prefs.txt";
    std::string why;
    if (!c.make(folder.path(), why)) GTEST_SKIP() << why;
    // Taken after make, so helper nodes such as the target of a link are part of the expected
    // listing.
    const auto before = namesIn(folder.path());
    const Identity identity = identityOf(path);

    const auto refusal = PrefStore::refusal(path);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
    {
        PrefStore store;
        StderrCapture err;
        {
            // Opening a FIFO for reading normally waits until a writer appears, so an open that
            // did not check the kind of file first could hang here.
            Watchdog watchdog("opening " + path.string());
            store.open(path);
        }
        store.setInt("0003", 12);
        store.endFrame();
        // The store stays usable after a refusal: the value is served from memory although flush
        // reports failure and path() is empty.
        EXPECT_EQ(store.getInt("0003"), 12);
        EXPECT_FALSE(store.flush()) << "nothing can be on disk";
        EXPECT_TRUE(store.path().empty());
        store.close();
        const std::string printed = err.text();
        // One line in total, although open, endFrame, flush and close have all run by now; the
        // later calls must not repeat the warning.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find(path.string() + " " + *refusal), std::string::npos) << printed;
        EXPECT_NE(printed.find("kept in memory only"), std::string::npos) << printed;
    }
    EXPECT_EQ(identityOf(path), identity) << "moved or replaced";
    EXPECT_EQ(namesIn(folder.path()), before) << "no lock, temporary or copy beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefRefusedPath,
    ::testing::Values(
        Refused{"Fifo", [](const fs::path& d, std::string&) { return ::mkfifo((d / "prefs.txt").c_str(), 0644) == 0; },
                "is a FIFO, not a regular file"},
        Refused{"Folder", [](const fs::path& d, std::string&) { return fs::create_directory(d / "prefs.txt"); },
                "is a folder, not a regular file"},
        Refused{"Socket", [](const fs::path& d, std::string&) { return makeSocket(d / "prefs.txt"); },
                "is a socket, not a regular file"},
        Refused{"CharacterDevice",
                [](const fs::path& d, std::string& why) {
                    // The null device's numbers: harmless even if something wrote to it.
                    if (::mknod((d / "prefs.txt").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) return true;
                    // Creating a device node takes a privilege that ordinary users lack, so this
                    // row is skipped for them instead of failing.
                    why = "mknod needs CAP_MKNOD here";
                    return false;
                },
                "is a character device, not a regular file"},
        Refused{"LinkToAFifo",
                [](const fs::path& d, std::string&) {
                    // The link's target is relative and resolves in the link's own folder. The
                    // refusal describes what the link leads to, while the identity check watches
                    // the link itself.
                    return ::mkfifo((d / "fifo").c_str(), 0644) == 0 &&
                           ::symlink("fifo", (d / "prefs.txt").c_str()) == 0;
                },
                "is a FIFO, not a regular file"},
        Refused{"LinkLoop",
                [](const fs::path& d, std::string&) {
                    // The two links name each other, so resolving the path never reaches a file.
                    return ::symlink("other", (d / "prefs.txt").c_str()) == 0 &&
                           ::symlink("prefs.txt", (d / "other").c_str()) == 0;
                },
                "is a symbolic link that loops"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A record file that cannot be read, or that the player made read-only: left
// byte for byte as it is, one warning, records in memory.

struct LeftAlone {
    const char* name;
    // Prepares the file (which holds 0003=7) or the disk under it; false: skip, why says.
    std::function<bool(const fs::path& file, FaultyFileOps& disk, std::string& why)> make;
    // Follows the file's path in the warning. For the read failures it names the step that failed
    // and the system's error text.
    const char* says;
    // True for the read-only row alone: its records load and only writing is given up. In the
    // other rows getInt must return the default of -1.
    bool recordsRead;
};
void PrintTo(const LeftAlone& c, std::ostream* os) { *os << c.name; }

class PrefLeftAlone : public ::testing::TestWithParam<LeftAlone> {};

// Whatever the fault, the outcome is the same: the file keeps its bytes and mode, one warning is
// printed, and new values live only in the store.
TEST_P(PrefLeftAlone, StaysAsItIsAndTheRecordsLiveInMemory) {
    const LeftAlone& c = GetParam();
    TempFolder folder;
    const fs::path file = folder / "prefs.txt";
    const std::string original = PrefFileFormat::write({{"0003", 7}, {"theme", 2}});
    writeFile(file, original);
    auto disk = std::make_shared<FaultyFileOps>();
    std::string why;
    if (!c.make(file, *disk, why)) GTEST_SKIP() << why;
    // Read after make, because some rows change the mode as their preparation.
    const auto mode = fs::status(file).permissions();
    {
        PrefStore store;
        // Must come before open, since the injected faults have to meet the store's first access
        // to the file. The test keeps its own pointer so that it can clear them later.
        store.setFileOps(disk);
        StderrCapture err;
        store.open(file);
        EXPECT_EQ(store.getInt("0003", -1), c.recordsRead ? 7 : -1);
        // Even once the fault has passed, this run never writes the file.
        disk->clear();
        store.setInt("0003", 99);
        store.endFrame();
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("0003"), 99);
        store.close();
        const std::string printed = err.text();
        // Counts lines after close, so the failed flush must not have added a second warning.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find(file.string() + " " + c.says), std::string::npos) << printed;
        EXPECT_NE(printed.find("left as it is and the records are kept in memory only"), std::string::npos) << printed;
    }
    // The file of mode 000 has to become readable before its content can be compared. The mode
    // check below allows for this one added bit: 000 becomes 0400, and 0444 stays as it was.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(fs::status(file).permissions(), mode | fs::perms::owner_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"prefs.txt"}) << "no copy, lock or temporary";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefLeftAlone,
    ::testing::Values(
        LeftAlone{"ModeZero",
                  [](const fs::path& file, FaultyFileOps&, std::string& why) {
                      // Root reads a file of mode 000 all the same; the rows below inject the refusal instead.
                      if (::geteuid() == 0) {
                          why = "root can read a file of mode 000; ReadDenied covers the refusal";
                          return false;
                      }
                      return ::chmod(file.c_str(), 0) == 0;
                  },
                  "cannot be read (open: Permission denied)", false},
        LeftAlone{"ReadDenied",
                  [](const fs::path&, FaultyFileOps& disk, std::string&) {
                      // Gives the same error as the row above without depending on file modes, so
                      // it also runs as root.
                      disk.fail(PrefFileOps::Op::open, 1, EACCES);
                      return true;
                  },
                  "cannot be read (open: Permission denied)", false},
        LeftAlone{"ReadFails",
                  [](const fs::path&, FaultyFileOps& disk, std::string&) {
                      // Here the open succeeds and the read fails, so the warning must name read
                      // as the failing step.
                      disk.fail(PrefFileOps::Op::read, 1, EIO, INT_MAX);
                      return true;
                  },
                  "cannot be read (read: Input/output error)", false},
        LeftAlone{"ReadOnly",
                  [](const fs::path& file, FaultyFileOps&, std::string&) { return ::chmod(file.c_str(), 0444) == 0; },
                  "is read-only", true}),
    [](const ::testing::TestParamInfo<LeftAlone>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Names beside the record file planted beforehand: nothing is written through them.

struct Planted {
    const char* name;
    // Plants beside file; victim is a file elsewhere that must keep its content.
    std::function<bool(const fs::path& file, const fs::path& victim)> plant;
    bool writes;  // the records still reach the file
    const char* says;  // when they do not: the warning
};
void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

class PrefPlantedName : public ::testing::TestWithParam<Planted> {};

// Appends to the whole path, so prefs.txt with .lock becomes prefs.txt.lock in the same folder.
// The / operator would look inside prefs.txt instead.
fs::path beside(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// Plants a name, then changes 0003 from 1 to 2. The victim must keep its text in all rows; whether
// the record file changes depends on the row.
TEST_P(PrefPlantedName, NothingIsWrittenThroughIt) {
    const Planted& c = GetParam();
    TempFolder folder;
    TempFolder elsewhere;
    const fs::path file = folder / "prefs.txt";
    const fs::path victim = elsewhere / "victim";
    writeFile(victim, "not records");
    writeFile(file, PrefFileFormat::write({{"0003", 1}}));
    ASSERT_TRUE(c.plant(file, victim));
    // Read after planting, since one row rewrites the record file as part of its setup.
    const std::string before = readFile(file);

    PrefStore store;
    StderrCapture err;
    {
        // One row puts a FIFO at the lock's name, where a plain open could wait without end.
        Watchdog watchdog("a write beside planted names");
        store.open(file);
        store.setInt("0003", 2);
        EXPECT_EQ(store.flush(), c.writes);
        store.close();
    }
    const std::string printed = err.text();
    EXPECT_EQ(readFile(victim), "not records");
    if (c.writes) {
        // Compares the whole map, so nothing but the new value may be in the file, also in the row
        // whose file held no valid records.
        EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries, (Records{{"0003", 2}}));
    } else {
        // When the lock cannot be had, the record file must stay byte for byte the same, and the
        // user is told once.
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrefPlantedName,
    ::testing::Values(
        Planted{"OldTemporaryNameLinkedToAFile",
                [](const fs::path& f, const fs::path& v) { return ::symlink(v.c_str(), beside(f, ".tmp").c_str()) == 0; },
                true, ""},
        Planted{"OldTemporaryNameHardLinkedToAFile",
                [](const fs::path& f, const fs::path& v) {
                    // A hard link across folders needs one file system; the temp dir holds both.
                    return ::link(v.c_str(), beside(f, ".tmp").c_str()) == 0;
                },
                true, ""},
        Planted{"DamagedCopyNameLinkedToAFile",
                [](const fs::path& f, const fs::path& v) {
                    writeFile(f, "damaged");
                    return ::symlink(v.c_str(), beside(f, ".damaged-1").c_str()) == 0;
                },
                true, ""},
        // The warning says what to run so that writes go on again.
        Planted{"LockFileLinkedToAFile",
                [](const fs::path& f, const fs::path& v) { return ::symlink(v.c_str(), beside(f, ".lock").c_str()) == 0; },
                false, "prefs.txt.lock is a symbolic link, not a regular file: records are written again once it is "
                       "moved out of the way: mv -- '"},
        Planted{"LockFileIsAFifo",
                [](const fs::path& f, const fs::path&) { return ::mkfifo(beside(f, ".lock").c_str(), 0644) == 0; },
                false, "prefs.txt.lock is a FIFO, not a regular file: records are written again once it is moved out "
                       "of the way: mv -- '"},
        Planted{"LockFileIsAFolder",
                [](const fs::path& f, const fs::path&) { return ::mkdir(beside(f, ".lock").c_str(), 0755) == 0; },
                false, "prefs.txt.lock is a folder, not a regular file: records are written again once it is moved "
                       "out of the way: mv -- '"}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A record file the user made a symbolic link: the file it names is read and
// replaced in its own folder, and the link keeps pointing at it.

struct Linked {
    const char* name;
    bool relative;
    int chain;  // links between the path and the file
    bool targetExists;
    bool throughFolderLink = false;  // the path's folder is itself a link, to a folder elsewhere
};
void PrintTo(const Linked& c, std::ostream* os) { *os << c.name; }

class PrefLinkedFile : public ::testing::TestWithParam<Linked> {};

TEST_P(PrefLinkedFile, TheLinkedFileIsReplacedAndTheLinkKept) {
    const Linked& c = GetParam();
    TempFolder folder;
    // Through a folder link, a relative target counts from the folder the link really
    // lies in (as the kernel reads it), not from the path as written.
    const fs::path base = c.throughFolderLink ? folder / "nest" : folder.path();
    fs::create_directories(base / "real");
    fs::create_directories(base / "links");
    if (c.throughFolderLink) {
        fs::create_directory(folder / "real");  // where a reading of the path as text would lead
        fs::create_directory_symlink("nest/links", folder / "via");
    }
    const fs::path linksFolder = c.throughFolderLink ? folder / "via" : folder / "links";
    const fs::path target = base / "real" / "records.txt";
    if (c.targetExists) writeFile(target, PrefFileFormat::write({{"0003", 4}}));
    fs::path pointee = c.relative ? fs::path("../real/records.txt") : target;
    for (int i = c.chain; i > 1; --i) {
        const fs::path hop = base / "links" / ("hop" + std::to_string(i));
        fs::create_symlink(pointee, hop);
        pointee = c.relative ? fs::path(hop.filename()) : hop;
    }
    const fs::path path = linksFolder / "prefs.txt";
    fs::create_symlink(pointee, path);
    const auto linksBefore = namesIn(base / "links");

    {
        PrefStore store;
        StderrCapture err;
        store.open(path);
        EXPECT_EQ(store.path(), path);
        EXPECT_EQ(store.getInt("0003", -1), c.targetExists ? 4 : -1);
        store.setInt("0110", 9);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(err.warnings(), 0);
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), pointee);
    EXPECT_EQ(namesIn(base / "links"), linksBefore) << "the lock and temporary files belong beside the file";
    Records expected{{"0110", 9}};
    if (c.targetExists) expected["0003"] = 4;
    EXPECT_EQ(PrefFileFormat::parse(readFile(target)).entries, expected);
    EXPECT_EQ(namesIn(base / "real"), (std::vector<std::string>{"records.txt", "records.txt.lock"}));
    if (c.throughFolderLink) {
        EXPECT_EQ(namesIn(folder / "real"), std::vector<std::string>{});
    }

    PrefStore again;
    again.open(path);
    EXPECT_EQ(again.all(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PrefLinkedFile,
    ::testing::Values(Linked{"Absolute", false, 1, true}, Linked{"Relative", true, 1, true},
                      Linked{"ChainOfTwo", true, 2, true}, Linked{"ToAFileNotMadeYet", false, 1, false},
                      Linked{"RelativeThroughAFolderLink", true, 1, true, true},
                      Linked{"ChainThroughAFolderLink", true, 2, false, true}),
    [](const ::testing::TestParamInfo<Linked>& info) { return std::string(info.param.name); });

}  // namespace
