#pragma once
// Helpers for the preferences tests: a throw-away profile folder and child processes that start together.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine::test_support {
class TempProfile {
  public:
    TempProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sandkeep-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~TempProfile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file() const { return dir_ / "preferences.sqlite"; }

  private:
    std::filesystem::path dir_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// How a child ended: its exit code, or 128 + the signal that killed it.
inline int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `body(i)` for i in [0, count) in child processes held at a gate and released together,
// so that they really overlap. Returns how each child ended (an escaping exception ends it with 99).
inline std::vector<int> runInChildren(int count, const std::function<int(int)>& body) {
    int gate[2];
    if (pipe(gate) != 0) throw std::runtime_error("pipe failed");
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) > 0) {
            }
            int code = 99;
            try {
                code = body(i);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "child %d: %s\n", i, error.what());
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<int> results;
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        results.push_back(exitStatus(status));
    }
    if (int(children.size()) != count) throw std::runtime_error("fork failed");
    return results;
}
}  // namespace engine::test_support
