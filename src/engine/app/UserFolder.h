#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The folder the platform gives a program for its user's own files.
class UserFolder {
public:
    /// The game's folder under dataHome, made when missing (on the web the page's
    /// stored folder, whatever dataHome says), or nothing when the platform has none.
    static std::optional<std::filesystem::path> under(const std::string& dataHome, const std::string& organisation,
                                                      const std::string& game);
};

}  // namespace engine
