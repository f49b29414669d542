/*
 * Passes a store's writer calls on to the one PageStorage of the page, with its own file as the
 * key, so the writer holds no changes itself.
 */
#include "engine/prefs/web/PageStorageWriter.h"

#include "engine/prefs/web/PageStorage.h"

namespace engine {

PageStorageWriter::PageStorageWriter(std::shared_ptr<PrefFile> file) : file_(std::move(file)) {
    PageStorage::current().attach(file_);
}

void PageStorageWriter::submit(PrefChanges changes) { PageStorage::current().submit(file_, changes); }

// The answer tells of the last commit already run, as the write asked for here comes later.
bool PageStorageWriter::flush() {
    PageStorage::current().request(file_);
    return !PageStorage::current().failing(*file_);
}

void PageStorageWriter::stop() { PageStorage::current().request(file_); }

std::vector<std::string> PageStorageWriter::takeWarnings() { return PageStorage::current().takeWarnings(*file_); }

bool PageStorageWriter::hasWarnings() const { return PageStorage::current().hasWarnings(*file_); }

}  // namespace engine
