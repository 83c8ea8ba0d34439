#pragma once
// Writes the store's changes into the file on a thread of its own, in the order they were made.
// While another process holds the file the changes wait and are retried, so that no set waits for
// the file and none is lost once the other process lets go.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_change.hpp"
#include "engine/prefs/preferences.hpp"

namespace engine {
class PreferenceWriter {
  public:
    // Called on the writer's thread after each change is committed.
    using Committed = std::function<void(std::uint64_t number, const PreferenceChange& change)>;

    // Opens its own connection to the profile's file (the caller has opened it once already, so
    // a damaged file has been moved aside by then).
    PreferenceWriter(const std::filesystem::path& profileDir, Committed committed);
    // Waits up to `exitWait` for what is still queued, then reports every change it has to drop.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Queues a change under the next number; `beforeQueued` sees it first (to make it readable
    // before the writer can commit it). Never waits for the file.
    using BeforeQueued = std::function<void(std::uint64_t number, const PreferenceChange& change)>;
    void push(PreferenceChange change, const BeforeQueued& beforeQueued);
    // Waits until everything queued so far is in the file, at most `limit`; false if some is not.
    bool flush(std::chrono::milliseconds limit);
    // The keys of the changes still waiting ("(every key)" for an erase of all).
    std::vector<std::string> waiting() const;

    static constexpr std::chrono::milliseconds exitWait{10000};

  private:
    struct Job {
        std::uint64_t number;
        PreferenceChange change;
    };
    void run();
    bool tryCommit(const Job& job);

    Preferences file_;
    Committed committed_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<Job> queue_;
    std::uint64_t next_ = 1;
    bool stopping_ = false;
    // The current stall: when it began, whether it was reported.
    std::chrono::steady_clock::time_point stalledSince_{};
    std::atomic<bool> stalled_{false};  // read at exit on the game's thread
    std::thread thread_;  // last: starts once everything above is ready
};
}  // namespace engine
