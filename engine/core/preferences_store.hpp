#pragma once
// The preferences store the game reads and writes: ints, floats and strings by key.
// A missing key reads as 0, 0.0 or "".
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual int getInt(std::string_view key) = 0;
    virtual float getFloat(std::string_view key) = 0;
    virtual std::string getString(std::string_view key) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void eraseAll() = 0;
};

// A store that lives in memory only: for tests and for runs with no profile.
class MemoryPreferences final : public PreferencesStore {
public:
    int getInt(std::string_view key) override;
    float getFloat(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void setFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void setString(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
    bool hasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
    void deleteKey(std::string_view key) override;
    void eraseAll() override { values_.clear(); }

private:
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};
}  // namespace engine
