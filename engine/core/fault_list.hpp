#pragma once
// The faults found while reading one file, each "source: where: message", thrown together as one
// ContentError so that an author sees them all at once.
#include <string>
#include <vector>

#include "engine/core/asset_catalog.hpp"

namespace engine {
class FaultList {
  public:
    explicit FaultList(std::string source) : source_(std::move(source)) {}
    void add(const std::string& where, const std::string& message) {
        list_.push_back(source_ + (where.empty() ? "" : ": " + where) + ": " + message);
    }
    void add(const std::string& message) { add("", message); }
    std::vector<std::string>& list() { return list_; }
    const std::string& source() const { return source_; }
    void throwIfAny() const {
        if (list_.empty()) return;
        std::string all;
        for (const auto& f : list_) all += f + "\n";
        throw ContentError(all);
    }

  private:
    std::string source_;
    std::vector<std::string> list_;
};
}  // namespace engine
