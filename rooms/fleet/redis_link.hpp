#pragma once
// One connection to Redis with short timeouts, so that a Redis that is slow or gone costs the
// fleet's own thread a fraction of a second, never a worker. Commands go out pipelined.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace rooms::fleet {
// A reply, flattened: nil, an integer, a text, or an array of texts.
struct RedisReply {
    bool nil = false;
    long long integer = 0;
    std::string text;
    std::vector<std::optional<std::string>> items;  // an array's elements (none: nil)
};

class RedisLink {
  public:
    RedisLink(std::string host, uint16_t port, std::chrono::milliseconds timeout);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    bool connected() const { return context_ != nullptr; }
    // Connects unless connected; false when Redis does not answer.
    bool ensure();
    // Sends every command and reads every reply; none (and the connection is dropped) when any
    // fails, Redis refuses one, or time runs out.
    std::optional<std::vector<RedisReply>> run(const std::vector<std::vector<std::string>>& commands);
    const std::string& lastError() const { return lastError_; }

  private:
    void drop(std::string why);

    std::string host_;
    uint16_t port_;
    std::chrono::milliseconds timeout_;
    redisContext* context_ = nullptr;
    std::string lastError_;
};

// "redis://HOST:PORT" into its parts; none when it is not of that form.
struct RedisAddress {
    std::string host;
    uint16_t port = 6379;
};
std::optional<RedisAddress> parseRedisUrl(const std::string& url);
}  // namespace rooms::fleet
