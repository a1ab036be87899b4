/*
 * Keeps byte results on disk between runs, one file per key, named by the key's hash. A read tries
 * the cache's own folder first, then the optional shipped one, and treats a file that fails its
 * checks as a miss, so the caller simply makes the data again. A write goes to a temporary file
 * that is renamed into place, then trims the own folder to the budget. File times link the two
 * paths: a hit in the own folder renews the time, and trimming removes the oldest first.
 */
#include "engine/save/DiskCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

// Changing this text turns existing entries into misses; a later write of the same key replaces
// the old file under the same name.
constexpr std::string_view kMagic = "railguard cache 1\n";
constexpr std::string_view kSuffix = ".entry";

std::string Hex(uint64_t v) {
    // Sixteen zero-padded digits plus the terminator, so names and stored hashes have a fixed
    // width.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Magic, then "<key bytes> <data bytes> <data hash>\n", then the key and the data.
std::string Header(std::string_view key, std::string_view bytes) {
    return std::string(kMagic) + std::to_string(key.size()) + ' ' + std::to_string(bytes.size()) +
           ' ' + Hex(HashText(bytes)) + '\n';
}

}  // namespace

DiskCache::DiskCache(fs::path folder, size_t budgetBytes, fs::path shipped)
    : folder_(std::move(folder)), shipped_(std::move(shipped)), budget_(budgetBytes) {}

// Two keys can share a hash and so a file; the full key stored inside tells them apart on reading,
// and the later write wins.
fs::path DiskCache::FileOf(std::string_view key) const {
    return folder_ / (Hex(HashText(key)) + std::string(kSuffix));
}

// A damaged own entry also falls through to the shipped copy.
std::optional<std::string> DiskCache::Read(std::string_view key) const {
    if (std::optional<std::string> own = ReadFrom(folder_, key, true)) {
        return own;
    }
    if (shipped_.empty()) {
        return std::nullopt;
    }
    return ReadFrom(shipped_, key, false);
}

std::optional<std::string> DiskCache::ReadFrom(const fs::path& folder, std::string_view key,
                                               bool markUsed) const {
    const fs::path file = folder / FileOf(key).filename();
    // Opening at the end lets tellg give the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // Read straight into one string of the file's size: an entry is a navigation mesh of a
    // megabyte or more, and a growing stream buffer and a copy of its tail would hold it three
    // times over at the moment a level is entered.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) {
        return std::nullopt;
    }
    if (text.compare(0, kMagic.size(), kMagic) != 0) {
        return std::nullopt;
    }
    // The search starts past the magic because that ends in a newline itself.
    const size_t lineEnd = text.find('\n', kMagic.size());
    if (lineEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream line(text.substr(kMagic.size(), lineEnd - kMagic.size()));
    size_t keyBytes = 0, dataBytes = 0;
    std::string hash;
    // The sizes must add up exactly, so a truncated or overlong file is a miss, as is another
    // key's entry.
    if (!(line >> keyBytes >> dataBytes >> hash) || keyBytes != key.size() ||
        text.size() - (lineEnd + 1) != keyBytes + dataBytes ||
        text.compare(lineEnd + 1, keyBytes, key) != 0) {
        return std::nullopt;
    }
    text.erase(0, lineEnd + 1 + keyBytes);
    std::string bytes = std::move(text);
    if (Hex(HashText(bytes)) != hash) {
        log::Warn("cache entry {} is damaged; it is made again", file.string());
        return std::nullopt;
    }
    // Reading counts as use, so what is still wanted outlives the budget.
    if (markUsed) {
        // The error is ignored: a hit stays a hit even if its time cannot be renewed.
        std::error_code ec;
        fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    }
    return bytes;
}

// Gives the whole file's size without opening or checking it: a 2-byte key with 3 bytes of data
// gives 44, as the header takes 39.
std::optional<size_t> DiskCache::SizeOf(std::string_view key) const {
    for (const fs::path& folder : {folder_, shipped_}) {
        std::error_code ec;
        const uintmax_t size =
            folder.empty() ? 0 : fs::file_size(folder / FileOf(key).filename(), ec);
        if (!folder.empty() && !ec) {
            return static_cast<size_t>(size);
        }
    }
    return std::nullopt;
}

bool DiskCache::Write(std::string_view key, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path file = FileOf(key);
    static std::atomic<unsigned> serial{0};
    // Process id and serial keep concurrent writers apart; the same folder lets the rename replace
    // the entry in one step.
    const fs::path temporary =
        file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Header(key, bytes) << key << bytes;
        // Flushing brings buffered write errors out before the test; a folder that could not be
        // created shows up here too.
        out.flush();
        if (!out) {
            log::Warn("cannot keep a cache entry in {}; the work is done again next run",
                      folder_.string());
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        log::Warn("cannot keep a cache entry in {} ({}); the work is done again next run",
                  folder_.string(), ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    Trim();
    return true;
}

void DiskCache::Trim() {
    struct Kept {
        fs::path file;
        fs::file_time_type used;
        uintmax_t bytes;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        // Younger temporaries may belong to a writer still at work, so they stay and are not
        // counted.
        if (entry.path().string().find(".tmp-") != std::string::npos &&
            now - entry.last_write_time(ec) > std::chrono::minutes(10)) {
            fs::remove(entry.path(), ec);  // left by a writer that was killed
            continue;
        }
        if (entry.path().extension() != kSuffix || !entry.is_regular_file(ec)) {
            continue;
        }
        Kept k{entry.path(), entry.last_write_time(ec), entry.file_size(ec)};
        total += k.bytes;
        kept.push_back(std::move(k));
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // With a budget of 100 and sizes 60, 30 and 40 from oldest to newest, the total of 130 drops
    // to 70 after one removal and the loop stops.
    for (const Kept& k : kept) {
        if (total <= budget_) {
            break;
        }
        fs::remove(k.file, ec);
        total -= k.bytes;
    }
}

}  // namespace rg
