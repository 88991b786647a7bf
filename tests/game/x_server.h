// A private X server (Xvfb) for tests that drive the real program in a window,
// and the few X tools they use to look at it and type into it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace velquin::testing {

class XServer {
  public:
    // Starts Xvfb on a free display of width by height; Running() tells whether it came up.
    XServer(int width, int height);
    ~XServer();

    bool Running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

class ChildProcess;

// A window manager (openbox) that manages the server's screen until it is deleted.
class WindowManager {
  public:
    // Starts it, keeping its files under `workDirectory`, and waits until it
    // has taken the screen; Running() tells whether it did.
    WindowManager(const XServer& server, const std::string& workDirectory);
    ~WindowManager();

    bool Running() const { return running_; }

  private:
    std::unique_ptr<ChildProcess> process_;
    bool running_ = false;
};

// Runs a shell command with DISPLAY set; returns its standard output, and its
// exit status in `status` when given.
std::string RunWithDisplay(const XServer& server, const std::string& command,
                           int* status = nullptr);

// Files that a child's standard output and error are written to; an empty
// path leaves that stream the test's own.
struct ChildStreams {
    std::string out;
    std::string err;
};

// A program started in the background with changes to the environment
// ("NAME=value" sets a variable, a bare "NAME" removes it) and its arguments.
// A path without a slash is looked for on PATH.
class ChildProcess {
  public:
    ChildProcess(const std::string& path, const std::vector<std::string>& environment,
                 const std::vector<std::string>& arguments = {}, const ChildStreams& streams = {});
    ~ChildProcess();

    // Waits up to `timeoutMs`; true when it ended, with its exit code in `exitCode`.
    bool Wait(int timeoutMs, int& exitCode);
    // Asks it to end, as the desktop does when the session closes.
    void Terminate();
    // Its process id; -1 once it has ended or when it did not start.
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

// An RGB picture read from a binary PPM file.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

bool ReadPpm(const std::string& path, RgbPicture& picture);

}  // namespace velquin::testing
