#include "engine/save/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Write all of `data` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Return `variable` as a folder when it is set and absolute (a relative one is invalid by the
// base-directory rules and is ignored), else ~/`fallback`.
fs::path XdgFolder(const char* variable, const fs::path& fallback) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
        return fs::path(xdg) / "railguard";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) {
            home = pw->pw_dir;
        }
    }
    return fs::path(home ? home : ".") / fallback / "railguard";
}

}  // namespace

SaveStore::SaveStore(fs::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), file_(folder_ / fileName_) {
    RemoveStaleTemporaries();
    Read();
}

void SaveStore::RemoveStaleTemporaries() {
    // A writer killed between creating its temporary file and the rename leaves it behind; the
    // save file itself is intact, so the leftover is only litter.
    std::error_code ec;
    const std::string prefix = fileName_ + ".tmp-";
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            fs::remove(entry.path(), ec);
        }
    }
}

fs::path SaveStore::DefaultFolder() {
    return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path SaveStore::DefaultConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

void SaveStore::Read() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        SetAside("it cannot be opened");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        Json parsed = Json::parse(text.str());
        if (!parsed.is_object()) {
            SetAside("it does not hold a JSON object");
            return;
        }
        values_ = std::move(parsed);
    } catch (const Json::exception& e) {
        SetAside(e.what());
    }
}

void SaveStore::SetAside(const std::string& why) {
    fs::path aside = folder_ / (fileName_ + ".corrupt-" + UtcStamp());
    // Two broken files within a second must not share a name.
    for (int n = 1; fs::exists(aside); ++n) {
        aside = folder_ / (fileName_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n));
    }
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        writable_ = false;
        log::Error(
            "Save file {} is unreadable ({}) and could not be moved aside ({}); progress "
            "is kept in memory only this run",
            file_.string(), why, ec.message());
        return;
    }
    log::Warn("Save file {} is unreadable ({}); moved it to {} and started from defaults",
              file_.string(), why, aside.string());
}

bool SaveStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int SaveStore::LoadInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (!it->is_number_integer()) {
        log::Warn("Saved value \"{}\" is not an int; using {}", key, fallback);
        return fallback;
    }
    return it->get<int>();
}

bool SaveStore::SaveInt(const std::string& key, int value) {
    values_[key] = value;
    return Write();
}

Json SaveStore::LoadValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? Json() : *it;
}

Json SaveStore::LoadRecord(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return Json::object();
    }
    if (!it->is_object()) {
        log::Warn("Saved value \"{}\" is not a record; using an empty one", key);
        return Json::object();
    }
    return *it;
}

bool SaveStore::SaveRecord(const std::string& key, const Json& record) {
    if (!record.is_object()) {
        log::Error("Refused to save \"{}\": a record must be a JSON object", key);
        return false;
    }
    values_[key] = record;
    return Write();
}

bool SaveStore::SaveValues(const Json& object) {
    if (!object.is_object()) {
        log::Error("Refused to save into {}: the values must be a JSON object", file_.string());
        return false;
    }
    for (const auto& [key, value] : object.items()) {
        values_[key] = value;
    }
    return Write();
}

bool SaveStore::Write() {
    lastWriteSucceeded_ = false;
    if (!writable_) {
        log::Error("Save not written: {} could not be moved aside earlier", file_.string());
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log::Error("Save not written: cannot create {} ({})", folder_.string(), ec.message());
        return false;
    }
    const std::string data = values_.dump(2) + "\n";
    const fs::path temp = folder_ / (fileName_ + ".tmp-" + std::to_string(getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::Error("Save not written: cannot create {} ({})", temp.string(), ErrnoText());
        return false;
    }
    // The data must be on disk before the rename makes it the save file, or a power loss could
    // leave an empty file under the real name.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : ErrnoText();
    if (::close(fd) != 0 || !written) {
        log::Error("Save not written: writing {} failed ({})", temp.string(),
                   written ? ErrnoText() : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        log::Error("Save not written: cannot replace {} ({})", file_.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it so the new name survives a crash.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0) {
            log::Warn("Saved {}, but syncing its folder failed ({})", file_.string(), ErrnoText());
        }
        ::close(dir);
    }
    lastWriteSucceeded_ = true;
    return true;
}

}  // namespace rg
