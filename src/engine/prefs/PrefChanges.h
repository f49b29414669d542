#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

/// What one process changed in the records since its last write, key by key:
/// the value it wrote, or none for a key it removed. A removal is honoured
/// whatever the key's merge rule: the key leaves the file, however great the
/// value there (that is how a game clears a best that never goes down).
using PrefChanges = std::map<std::string, std::optional<int>>;

}  // namespace engine
