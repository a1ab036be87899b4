#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

namespace rg::log {
namespace {

// Keeps the formatted message of every line; bounded so a long run cannot grow it without end.
class JournalSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }
    int warnings() {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

  protected:
    // The base sink calls this with mutex_ already held; locking it again here would deadlock.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // At 4096 lines the oldest is dropped to make room for the new one.
        if (lines_.size() >= kMaxLines) {
            lines_.erase(lines_.begin());
        }
        // Stores the raw payload, so journal lines lack the "[level]" prefix.
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
        if (msg.level >= spdlog::level::warn) {
            ++warnings_;
        }
    }
    void flush_() override {}

  private:
    static constexpr size_t kMaxLines = 4096;
    std::vector<std::string> lines_;
    // Survives both Take and the dropping of old lines, so it counts from the start.
    int warnings_ = 0;
};

std::shared_ptr<JournalSink>& Journal() {
    static auto sink = std::make_shared<JournalSink>();
    return sink;
}

std::shared_ptr<spdlog::sinks::stderr_sink_mt>& Console() {
    static auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    return sink;
}

std::optional<spdlog::level::level_enum> LevelNamed(const std::string& name) {
    // spdlog reads an unknown name as "off"; only "off" itself means that here.
    const auto level = spdlog::level::from_str(name);
    if (level == spdlog::level::off && name != "off") {
        return std::nullopt;
    }
    return level;
}

// SPDLOG_LEVEL as spdlog's own loaders read it: comma-separated entries, a bare level for every
// logger or "logger=level" for one; ours is "railguard". An entry naming no level is ignored.
std::optional<spdlog::level::level_enum> LevelFromEnvironment() {
    const char* text = std::getenv("SPDLOG_LEVEL");
    if (!text) {
        return std::nullopt;
    }
    std::optional<spdlog::level::level_enum> global, ours;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const size_t eq = entry.find('=');
        const bool forAll = eq == std::string::npos;
        if (!forAll && entry.substr(0, eq) != "railguard") {
            continue;
        }
        if (const auto level = LevelNamed(forAll ? entry : entry.substr(eq + 1))) {
            (forAll ? global : ours) = level;
        }
    }
    return ours ? ours : global;
}

void Apply(spdlog::logger& logger, spdlog::level::level_enum level) {
    // The journal always sees information lines, so the logger lets through the lower of the two.
    Console()->set_level(level);
    logger.set_level(std::min(level, spdlog::level::info));
}

}  // namespace

void Init() {
    static const bool done = [] {
        Journal()->set_level(spdlog::level::info);
        auto logger = std::make_shared<spdlog::logger>(
            "railguard", spdlog::sinks_init_list{Console(), Journal()});
        logger->set_pattern("[%l] %v");
        Apply(*logger, LevelFromEnvironment().value_or(spdlog::level::info));
        spdlog::set_default_logger(logger);
        return true;
    }();
    (void)done;
}

bool IsLevelName(const std::string& name) {
    return LevelNamed(name).has_value();
}

void SetLevel(const std::string& name) {
    Init();
    if (const auto level = LevelNamed(name)) {
        Apply(*spdlog::default_logger(), *level);
    }
}

std::vector<std::string> TakeJournal() {
    Init();
    return Journal()->Take();
}

int WarningCount() {
    Init();
    return Journal()->warnings();
}

}  // namespace rg::log
