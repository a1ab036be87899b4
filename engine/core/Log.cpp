/*
 * Routes log lines through one default spdlog logger to stderr and to an in-memory journal. Init
 * installs that logger once, and the journal readers call it first, then query the same shared
 * sink the logger writes to.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <memory>
#include <mutex>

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

}  // namespace

void Init() {
    // A static initializer runs once even when several threads log first at the same time.
    static const bool done = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto logger = std::make_shared<spdlog::logger>("railguard",
                                                       spdlog::sinks_init_list{console, Journal()});
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
        spdlog::set_default_logger(logger);
        return true;
    }();
    (void)done;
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
