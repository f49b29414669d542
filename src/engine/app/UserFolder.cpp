#include "engine/app/UserFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

std::optional<std::filesystem::path> UserFolder::under(const std::string& dataHome, const std::string& organisation,
                                                       const std::string& game) {
    // SDL reads XDG_DATA_HOME first: it is given the folder asked for, for this one call.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // SDL needs no initialisation for this; it creates the folder when missing.
    char* folder = SDL_GetPrefPath(organisation.c_str(), game.c_str());
    if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (!folder) return std::nullopt;
    std::filesystem::path path(folder);
    SDL_free(folder);
    return path;
}

}  // namespace engine
