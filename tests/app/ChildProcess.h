/*
 * Starts a binary with fork and execv and hands back its pid and the read end of its stdout pipe,
 * with stderr on request. The caller owns what it gets: it reads with readLine or readAll, closes
 * the descriptors and reaps the process with waitExit, which gives -1 for one ended by a signal.
 */
#pragma once
// A program of the build started as a script would, its stdout on a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace dl::test {

struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;  // stderr on a pipe of its own, when asked for
};

inline Child startProgram(const std::string& path, std::vector<std::string> args, bool captureErr = false) {
    int pipeFd[2], errFd[2] = {-1, -1};
    if (pipe(pipeFd) != 0) return {};
    if (captureErr && pipe(errFd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        if (captureErr) {
            dup2(errFd[1], STDERR_FILENO);
            close(errFd[0]);
        }
        std::vector<char*> argv;
        std::string program = path;
        argv.push_back(program.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // With the parent's write end left open, readAll would never see end of file.
    close(pipeFd[1]);
    if (captureErr) close(errFd[1]);
    return {pid, pipeFd[0], errFd[0]};
}

inline std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Reads byte by byte, so output after the newline stays in the pipe for later calls.
inline std::string readLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

inline int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dl::test
