/*
 * Reads a record file shared between processes and merges one process's changes into it. load
 * takes no lock and sorts what it finds into kinds. Both commit overloads end in commitLocked,
 * which reads the disk again under the lock, merges, sets a copy aside where needed and replaces
 * the file. own_, swept_, folderUnsynced_ and toldSetAside_ carry state from one commit to the
 * next; opsMutex_ covers only ops_.
 */
#include "engine/prefs/PrefFile.h"

#include "engine/prefs/PrefPlatform.h"
#include "engine/prefs/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace engine {
namespace {

using Op = PrefFileOps::Op;
constexpr const char* inMemory = "; it is left as it is and the records are kept in memory only";

std::string describeDamage(const PrefFileFormat::Result& parsed, bool tooBig) {
    std::string text;
    if (tooBig) text = "is larger than " + std::to_string(PrefFileFormat::maxFileSize) + " bytes, only the start was read; ";
    if (parsed.damage.empty()) return text + "damaged";
    const auto& first = parsed.damage.front();
    text += "line " + std::to_string(first.line) + ": " + first.reason;
    if (parsed.damagedLines > 1) text += " (and " + std::to_string(parsed.damagedLines - 1) + " more damaged lines)";
    return text;
}

std::string folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? "." : file.parent_path().string();
}

}  // namespace

PrefFile::PrefFile(std::filesystem::path file, std::shared_ptr<PrefFileOps> ops, PrefKeyRules rules)
    : file_(std::move(file)), rules_(std::move(rules)), ops_(ops ? std::move(ops) : PrefFileOps::posix()) {}

// The lock needs a file of its own: a replace renames a new file over the records, so a lock held
// on the old one would not stop a writer that opens the path afterwards.
std::filesystem::path PrefFile::lockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

void PrefFile::setFileOps(std::shared_ptr<PrefFileOps> ops) {
    std::lock_guard lock(opsMutex_);
    ops_ = ops ? std::move(ops) : PrefFileOps::posix();
}

// Hands out a shared copy, so a commit under way keeps its operations when setFileOps swaps them.
std::shared_ptr<PrefFileOps> PrefFile::ops() {
    std::lock_guard lock(opsMutex_);
    return ops_;
}

PrefFileFormat::Result PrefFile::parse(std::string_view text) const {
    // The game's keys and this process's are read even from a file crowded with others.
    return PrefFileFormat::parse(text, [this](const std::string& key) { return rules_.declared(key) || own_.count(key); });
}

PrefFile::Loaded PrefFile::load() {
    using Kind = RegularFile::Read::Kind;
    Loaded loaded;
    const auto read = RegularFile::read(*ops(), file_, PrefFileFormat::maxFileSize);
    switch (read.kind) {
        case Kind::missing:
            return loaded;
        case Kind::notRegular:
            loaded.kind = Loaded::Kind::notRegular;
            loaded.problem = "is " + read.notRegular + ", not a regular file" + inMemory;
            return loaded;
        case Kind::failed:
            // It may still hold the records: replacing it would lose them for good.
            loaded.kind = Loaded::Kind::unreadable;
            loaded.problem = "cannot be read (" + AtomicFile::Failure{read.op, read.error, {}}.describe() + ")" + inMemory;
            return loaded;
        case Kind::ok:
            break;
    }
    const PrefFileFormat::Result parsed = parse(read.text);
    loaded.records = parsed.entries;
    // The owner's write bit is tested because a rename needs write permission on the folder, not
    // on the file. This comes before the damage check, so a damaged read-only file is reported as
    // read-only, with its well-formed records.
    if ((read.mode & S_IWUSR) == 0) {
        // The player made it read-only: a replace would undo that.
        loaded.kind = Loaded::Kind::readOnly;
        loaded.problem = std::string("is read-only") + inMemory;
    } else if (read.tooBig || parsed.damaged()) {
        loaded.kind = Loaded::Kind::damaged;
        loaded.problem = describeDamage(parsed, read.tooBig) + "; kept " + std::to_string(parsed.entries.size()) +
                         " well-formed records";
    } else {
        loaded.kind = Loaded::Kind::ok;
    }
    return loaded;
}

PrefFile::Committed PrefFile::commit(const PrefChanges& changes) {
    return commit([&changes] { return std::optional<PrefChanges>(changes); }, {});
}

PrefFile::Committed PrefFile::commit(const std::function<std::optional<PrefChanges>()>& changesUnderLock,
                                     const std::function<void()>& committed) {
    Committed done;
    const std::shared_ptr<PrefFileOps> fileOps = ops();
    const auto lock = PrefPlatform::makeLock(fileOps, lockFileOf(file_));
    // Without the lock neither callback runs, so changes kept elsewhere stay where they are.
    if ((done.failure = lock->acquire())) {
        done.step = "locking";
        return done;
    }
    const std::optional<PrefChanges> changes = changesUnderLock();
    // None ends here without a failure. An empty map goes on, and can still mend a damaged file or
    // repeat an owed folder sync.
    if (!changes) return done;
    done = commitLocked(*fileOps, *changes);
    // A file replaced holds the changes, even when its folder could not be synced.
    if ((!done.failure || done.replaced) && committed) committed();
    return done;
}

PrefFile::Committed PrefFile::commitLocked(PrefFileOps& fileOps, const PrefChanges& changes) {
    using Kind = RegularFile::Read::Kind;
    Committed done;

    if (!swept_) {
        // Writers make temporary files only while they hold the lock: any found now was left by a kill.
        swept_ = true;
        // The result is not looked at, and swept_ is already set, so this is tried once per
        // object.
        AtomicFile::removeOrphanedTemporaries(fileOps, file_);
    }

    // What is on disk now, with every other process's writes: only this process's changes go on top.
    const auto read = RegularFile::read(fileOps, file_, PrefFileFormat::maxFileSize);
    if (read.kind == Kind::failed || read.kind == Kind::notRegular) {
        done.failure = read.kind == Kind::failed
                           ? AtomicFile::Failure{read.op, read.error, {}}
                           : AtomicFile::Failure{Op::open, EINVAL, "it is " + read.notRegular + ", not a regular file"};
        done.step = "reading";
        return done;
    }
    const bool exists = read.kind == Kind::ok;
    if (exists && (read.mode & S_IWUSR) == 0) {
        done.failure = AtomicFile::Failure{Op::open, EACCES, "the file is read-only"};
        done.step = "writing";
        return done;
    }
    PrefFileFormat::Result parsed;
    if (exists) {
        parsed = parse(read.text);
        done.damaged = read.tooBig || parsed.damaged();
    }
    // Must come before the merge, which is given own_. Keys being removed go in too.
    for (const auto& [key, value] : changes) own_.insert(key);
    const PrefKeyRules::Merged merged = rules_.merge(parsed.entries, changes, own_, PrefFileFormat::maxRecords);

    // A missing file counts as unchanged when the merge leaves no records, so no empty file is
    // created.
    const bool same = exists ? merged.records == parsed.entries : merged.records.empty();
    // Damage forces a rewrite even when the records match, or the file would stay damaged.
    if (same && !done.damaged && merged.setAside == 0) {
        // Nothing to replace; a folder sync that failed last time is owed still.
        if (folderUnsynced_ && fileOps.syncFolder(folderOf(file_).c_str()) != 0) {
            // folderUnsynced_ stays set here, so the next commit that changes nothing tries the
            // sync again.
            done.failure = AtomicFile::Failure{Op::syncFolder, errno, {}};
            done.step = "writing";
            return done;
        }
        folderUnsynced_ = false;
        return done;
    }
    if (done.damaged || merged.setAside > 0) {
        // Must come before the replace, after which the old bytes are no longer at this path. If
        // keeping them fails, the commit stops with the file in place.
        if ((done.failure = AtomicFile::keepAside(fileOps, file_, &done.keptAs))) {
            done.step = done.damaged ? "keeping the damaged file aside" : "keeping the crowded file aside";
            return done;
        }
    }
    if ((done.failure = AtomicFile::replace(fileOps, file_, PrefFileFormat::write(merged.records),
                                            exists ? read.mode : 0644))) {
        done.step = "writing";
        // The rename happened: the file is new, only its durability is in doubt.
        folderUnsynced_ = done.failure->op == Op::syncFolder;
        // After any other failed step the old file is still there: replaced stays false and commit
        // does not run its committed callback.
        done.replaced = folderUnsynced_;
        return done;
    }
    folderUnsynced_ = false;
    done.replaced = true;
    PrefPlatform::afterReplace(file_);

    // keepAside succeeds with an empty name when the file vanished after the read above, so the
    // notes cannot name a copy then.
    const std::string keptText = done.keptAs.empty() ? std::string("the file was gone before it could be kept")
                                                     : "the file as it was is kept as " + done.keptAs.string() +
                                                           " (the " + std::to_string(AtomicFile::maxDamagedCopies) +
                                                           " newest such copies are kept)";
    if (done.damaged)
        done.notes.push_back("prefs: " + file_.string() + " was damaged on disk (" +
                             describeDamage(parsed, read.tooBig) + "); its well-formed records are kept and " + keptText);
    // toldSetAside_ limits the note, not the work: later commits still set keys aside and keep a
    // copy.
    if (merged.setAside > 0 && !toldSetAside_) {
        toldSetAside_ = true;
        done.notes.push_back("prefs: " + file_.string() + " had no room for " + std::to_string(merged.setAside) +
                             " keys the game does not use (at most " + std::to_string(PrefFileFormat::maxRecords) +
                             " records); they are left out of it and " + keptText);
    }
    return done;
}

}  // namespace engine
