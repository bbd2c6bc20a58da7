/*
 * The constructor joins two pipes to a new process's standard input and output, and the object
 * keeps the parent's ends until it is destroyed. Write sends a line, ReadLine collects bytes in
 * buffer_ until a whole line is there, and Ask does one after the other. A failed start throws
 * nothing, so callers ask Started().
 */
#pragma once
// A program run as a child process: lines to its standard input, lines from
// its standard output with a time limit, and its end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv)
    {
        int in[2], out[2];
        // Close-on-exec keeps these descriptors out of the child, while the copies made on 0 and 1
        // stay open there. Otherwise the child would hold the writing end of its own input and
        // never see it end.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // posix_spawn does not search PATH, so the first argument has to be a path to the program.
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of out[1] left open, ReadLine would never see the end of the
        // output.
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~ChildProcess()
    {
        if (in_ >= 0)
            close(in_);
        // The check matters because kill with -1 would signal every process it may. The wait has
        // no time limit, so the child has to end on SIGTERM.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Write(const std::string& line) { [[maybe_unused]] auto n = write(in_, (line + "\n").data(), line.size() + 1); }
    // The next line of output without its end, or "(no answer)" after `ms`.
    std::string ReadLine(int ms = 5000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            // One read may bring several lines; the rest stays in buffer_ for the next call.
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            char chunk[512];
            ssize_t n = 0;
            // The time left is tested first because a negative timeout makes poll wait without
            // limit. The end of the output also gives "(no answer)", at once.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
                (n = read(out_, chunk, sizeof chunk)) <= 0)
                return "(no answer)";
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // One control line and its answer.
    std::string Ask(const std::string& line)
    {
        Write(line);
        return ReadLine();
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};
