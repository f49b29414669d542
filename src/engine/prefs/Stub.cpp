// Placeholder until the file-backed store lands: memory only.
#include "engine/core/EventLog.h"
#include "engine/prefs/PrefStore.h"

namespace engine {
// Keeps the preferences in a map in memory; nothing here reads or writes the file. open() and
// close() both empty the map, so values set before open() are gone after it, and the path is only
// remembered for path().
struct PrefStore::Impl { std::map<std::string, int> values; std::filesystem::path file; };
PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}
PrefStore::~PrefStore() = default;
PrefStore& PrefStore::current() { static PrefStore s; return s; }
void PrefStore::open(const std::filesystem::path& file) { impl_->values.clear(); impl_->file = file; }
void PrefStore::close() { impl_->values.clear(); impl_->file.clear(); }
const std::filesystem::path& PrefStore::path() const { return impl_->file; }
int PrefStore::getInt(const std::string& key, int d) const { auto it = impl_->values.find(key); return it == impl_->values.end() ? d : it->second; }
bool PrefStore::hasKey(const std::string& key) const { return impl_->values.count(key) > 0; }
// The event goes out on every call, even when the value stays the same.
void PrefStore::setInt(const std::string& key, int v) { impl_->values[key] = v; EventLog::emit("record", {{"key", key}, {"value", v}}); }
std::map<std::string, int> PrefStore::all() const { return impl_->values; }
void PrefStore::endFrame() {}
bool PrefStore::flush() { return true; }
}  // namespace engine
