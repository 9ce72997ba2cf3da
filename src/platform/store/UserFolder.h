#pragma once
// Where the game keeps a user's files, by the XDG base-directory rules: $XDG_DATA_HOME/ironback for
// what must last (settings), $XDG_STATE_HOME/ironback for what may be lost (analytics); unset or
// empty, ~/.local/share and ~/.local/state. Without HOME (services, some sandboxes) the password
// entry's home folder is used, then the working folder.

#include <filesystem>

namespace ib {

class UserFolder {
public:
    /// The game's data folder (not created).
    static std::filesystem::path Data();
    /// The game's state folder (not created).
    static std::filesystem::path State();
};

}  // namespace ib
