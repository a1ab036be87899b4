/*
 * Turns a path into either the file's whole text or an outcome with a reason, by passing one
 * descriptor through open, type check, size check and read loop. The first step that fails returns
 * at once through a fresh result, so a caller never receives partial text.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rg {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "a special file";
}

RegularFileRead Refusal(RegularFileRead::Outcome outcome, std::string why) {
    RegularFileRead out;
    out.outcome = outcome;
    out.why = std::move(why);
    return out;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, size_t maxBytes) {
    using Outcome = RegularFileRead::Outcome;
    // Non-blocking, so opening a FIFO with no writer returns at once; the type is checked on the
    // open descriptor, so the file cannot be swapped between the check and the read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is no error: the default result already says Missing and leaves the
        // reason empty.
        if (errno == ENOENT) {
            return {};
        }
        return Refusal(Outcome::Failed, std::strerror(errno));
    }
    // Closes the descriptor on every return below, after the returned message has been built from
    // errno.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Refusal(Outcome::Failed, std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return Refusal(Outcome::NotFile, "it is " + KindOf(st.st_mode) + ", not a regular file");
    }
    const std::string limit =
        "it is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    // A size equal to the limit passes: with maxBytes 100, 100 bytes are read and 101 refused.
    // Checking first also bounds the reserve below.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        return Refusal(Outcome::TooLarge, limit);
    }
    RegularFileRead out;
    out.outcome = Outcome::Read;
    out.text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Refusal(Outcome::Failed, std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        out.text.append(buffer, static_cast<size_t>(n));
        if (out.text.size() > maxBytes) {
            return Refusal(Outcome::TooLarge, limit);  // it grew while being read
        }
    }
    return out;
}

}  // namespace rg
