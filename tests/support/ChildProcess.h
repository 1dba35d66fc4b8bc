#pragma once
// Programs started by tests (the game itself, Xvfb, xdotool): output to a file, every wait bounded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace rt::testing {

// A child process with its output in a file; killed when it goes out of scope.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnv, const std::filesystem::path& output) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const auto& kv : extraEnv) {
            const std::string key = kv.substr(0, kv.find('=') + 1);
            std::erase_if(env, [&](const std::string& s) { return s.starts_with(key); });
            env.push_back(kv);
        }
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { Stop(); }
    bool started() const { return _pid > 0; }
    bool Running() {
        if (_pid <= 0) return false;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            _exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            return false;
        }
        return true;
    }
    // Waits up to `seconds` for the process to end by itself; its exit code, or none.
    std::optional<int> Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running()) return std::nullopt;
        return _exit;
    }
    void Stop() {
        if (!Running()) return;
        kill(_pid, SIGTERM);
        if (!Wait(5)) {
            kill(_pid, SIGKILL);
            Wait(5);
        }
    }

private:
    pid_t _pid = -1;
    int _exit = -1;
};

}  // namespace rt::testing
