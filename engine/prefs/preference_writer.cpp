/*
 * Saves queued changes one at a time, oldest first, on a worker thread with its own connection.
 * push numbers a change and wakes run, which hands the front job to tryCommit with the mutex
 * released, reports success through committed_ and then removes the job. A job that fails stays in
 * front and is tried again after a pause, so the order holds. The destructor uses flush to give
 * waiting changes time before it stops the thread.
 */
#include "engine/prefs/preference_writer.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {
// The writer's own waits are short: it retries itself, and can stop between tries.
constexpr int kWriterBusyTimeoutMs = 200;
// The pauses between failed tries are 50, 100, 200, 400, 800 and then 1000 ms; a success starts
// again at 50.
constexpr std::chrono::milliseconds kFirstRetry{50}, kLongestRetry{1000};

std::string keyName(const PreferenceChange& change) {
    return change.kind == PreferenceChange::Kind::eraseAll ? "(every key)" : "'" + change.key + "'";
}
}  // namespace

PreferenceWriter::PreferenceWriter(const std::filesystem::path& profileDir, Committed committed)
    : file_(profileDir), committed_(std::move(committed)) {
    file_.setBusyTimeout(kWriterBusyTimeoutMs);
    thread_ = std::thread([this] { run(); });
}

PreferenceWriter::~PreferenceWriter() {
    // A slow disk only delays the exit; a file held by another process is worth a word.
    constexpr std::chrono::milliseconds quickly{500};
    if (!flush(quickly)) {
        if (stalled_)
            logWarn("preferences: the file is held by another process; waiting up to {} s to save {} change(s)",
                    exitWait.count() / 1000, waiting().size());
        // The first wait is taken off, so both together stay within exitWait: 500 + 9500 ms.
        flush(exitWait - quickly);
    }
    std::vector<std::string> lost;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const Job& job : queue_) lost.push_back(keyName(job.change));
    }
    wake_.notify_all();
    // The thread uses the members, so it must end before they are destroyed; at most it finishes
    // the try it is in.
    thread_.join();
    if (!lost.empty()) {
        std::string keys;
        for (const std::string& k : lost) keys += (keys.empty() ? "" : ", ") + k;
        logError("preferences: the file stayed unavailable; not saved: {}", keys);
    }
}

void PreferenceWriter::push(PreferenceChange change, const BeforeQueued& beforeQueued) {
    std::lock_guard lock(mutex_);
    const std::uint64_t number = next_++;
    // Runs with mutex_ held, so the callback must not call push, flush or waiting on this writer.
    if (beforeQueued) beforeQueued(number, change);
    queue_.push_back({number, std::move(change)});
    wake_.notify_one();
}

bool PreferenceWriter::flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return drained_.wait_for(lock, limit, [this] { return queue_.empty(); });
}

std::vector<std::string> PreferenceWriter::waiting() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const Job& job : queue_) keys.push_back(keyName(job.change));
    return keys;
}

bool PreferenceWriter::tryCommit(const Job& job) {
    const auto began = std::chrono::steady_clock::now();
    try {
        file_.apply(job.change);
        return true;
    } catch (const sqlite::Error& error) {
        // Only the first failure of a stall is logged and timed; the repeated tries stay silent.
        if (!stalled_) {
            stalled_ = true;
            stalledSince_ = began;
            logWarn("preferences: cannot save {} yet ({}); it waits and is tried again", keyName(job.change),
                    error.what());
        }
        return false;
    }
}

void PreferenceWriter::run() {
    std::chrono::milliseconds retry = kFirstRetry;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        // The job stays queued while it is being saved, so flush and waiting still count it. Only
        // this thread removes jobs, so the front is the same one at pop_front.
        const Job job = queue_.front();
        lock.unlock();
        const bool saved = tryCommit(job);
        if (saved) {
            // Called before the job leaves the queue: once flush sees an empty queue, the
            // callbacks for its changes have returned.
            committed_(job.number, job.change);
            if (stalled_) {
                const auto waited = std::chrono::steady_clock::now() - stalledSince_;
                logInfo("preferences: the file is free again after {:.1f} s; saving what waited",
                        std::chrono::duration<double>(waited).count());
            }
            stalled_ = false;
            retry = kFirstRetry;
        }
        lock.lock();
        if (saved) {
            queue_.pop_front();
            if (queue_.empty()) drained_.notify_all();
            continue;
        }
        // A push does not cut this pause short, since the condition looks at stopping_ alone.
        wake_.wait_for(lock, retry, [this] { return stopping_; });
        retry = std::min(retry * 2, kLongestRetry);
    }
}
}  // namespace engine
