/*
 * Runs batches of Redis commands over one hiredis connection that is opened when first needed. A
 * batch is queued whole, then its replies are read back in the same order and copied out of
 * hiredis memory. A failure while queuing or reading closes the connection, so the next batch
 * starts on a new one with no old replies waiting.
 */
#include "rooms/fleet/redis_link.hpp"

#include <hiredis/hiredis.h>
#include <sys/time.h>

namespace rooms::fleet {
namespace {
timeval toTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

// Copies what the caller needs, because the hiredis reply is freed right after. Integers inside an
// array become text, so 42 arrives as "42", and nil elements stay empty.
RedisReply flatten(const redisReply& r) {
    RedisReply out;
    out.nil = r.type == REDIS_REPLY_NIL;
    out.integer = r.integer;
    if (r.str) out.text.assign(r.str, r.len);
    for (std::size_t i = 0; i < r.elements; ++i) {
        const redisReply& e = *r.element[i];
        if (e.type == REDIS_REPLY_NIL)
            out.items.emplace_back();
        else
            out.items.emplace_back(e.str ? std::string(e.str, e.len) : std::to_string(e.integer));
    }
    return out;
}
}  // namespace

RedisLink::RedisLink(std::string host, uint16_t port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout) {}

RedisLink::~RedisLink() {
    if (context_) redisFree(context_);
}

// Takes the text by value: callers pass the context's own errstr, which redisFree would destroy
// before it was stored.
void RedisLink::drop(std::string why) {
    lastError_ = std::move(why);
    if (context_) redisFree(context_);
    context_ = nullptr;
}

bool RedisLink::ensure() {
    if (context_) return true;
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, toTimeval(timeout_));
    // hiredis can return a context that holds only an error; it must still be freed.
    if (!c || c->err) {
        lastError_ = c ? c->errstr : "cannot allocate a Redis connection";
        if (c) redisFree(c);
        return false;
    }
    // The connect timeout covers connecting only; this one bounds later reads and writes.
    redisSetTimeout(c, toTimeval(timeout_));
    context_ = c;
    return true;
}

std::optional<std::vector<RedisReply>> RedisLink::run(const std::vector<std::vector<std::string>>& commands) {
    if (!ensure()) return std::nullopt;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& command : commands) {
        argv.clear();
        lengths.clear();
        for (const std::string& word : command) {
            argv.push_back(word.data());
            lengths.push_back(word.size());
        }
        // Only queues the command, copying its words; the first redisGetReply sends them. The
        // lengths let a word contain zero bytes.
        if (redisAppendCommandArgv(context_, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
            drop(context_->errstr);
            return std::nullopt;
        }
    }
    std::vector<RedisReply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
            drop(context_->errstr[0] ? context_->errstr : "no reply");
            return std::nullopt;
        }
        auto* reply = static_cast<redisReply*>(raw);
        // Replies to later commands may still be unread here. Keeping the connection would hand
        // them to the next batch as its answers.
        if (reply->type == REDIS_REPLY_ERROR) {
            const std::string why(reply->str, reply->len);
            freeReplyObject(reply);
            drop(why);
            return std::nullopt;
        }
        replies.push_back(flatten(*reply));
        freeReplyObject(reply);
    }
    return replies;
}

std::optional<RedisAddress> parseRedisUrl(const std::string& url) {
    const std::string scheme = "redis://";
    if (!url.starts_with(scheme)) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    RedisAddress address;
    const auto colon = rest.rfind(':');
    address.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        try {
            const int port = std::stoi(rest.substr(colon + 1));
            if (port < 1 || port > 65535) return std::nullopt;
            address.port = uint16_t(port);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (address.host.empty()) return std::nullopt;
    return address;
}
}  // namespace rooms::fleet
