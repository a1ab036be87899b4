#pragma once
// Reading a file the player or a tool points the game at (the save, the settings, a script):
// only a regular file is read, and only up to a size limit. A FIFO would block the start, a link
// to a device would read without end, and a huge file would be read and written back at every
// save; each is refused with a reason the caller can show.
#include <cstddef>
#include <filesystem>
#include <string>

namespace rg {

struct RegularFileRead {
    enum class Outcome {
        Read,      ///< `text` holds the whole file
        Missing,   ///< there is no file (or a link to nothing)
        NotFile,   ///< a folder, FIFO, socket or device: not read
        TooLarge,  ///< larger than the limit: not read
        Failed,    ///< it could not be opened or read (no permission, an I/O error)
    };
    Outcome outcome = Outcome::Missing;
    std::string text;
    std::string why;  ///< for anything but Read and Missing: what was wrong, for a message

    bool ok() const { return outcome == Outcome::Read; }
};

/// Read `file` when it is a regular file (links are followed) of at most `maxBytes` bytes.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes);

}  // namespace rg
