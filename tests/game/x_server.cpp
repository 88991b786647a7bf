/*
 * Starts the processes a window test needs and reads a picture file back. The X server comes
 * first: its display string goes into the environment of the window manager and of each command
 * run through the shell. Both process classes fork in the constructor, keep the process id as
 * their only handle, and end and reap the child in the destructor. Start-up failures are not
 * thrown but show as an empty display, a false Running() or exit code 127.
 */
#include "tests/game/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace velquin::testing {
namespace {

// Each wait counts its own 20 seconds: for the display's socket, for the window manager to take
// the screen and for it to end.
constexpr int kServerPatienceMs = 20000;

// The bytes up to the first newline, or to the end of the pipe.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    for (;;) {
        // A result of 0 means that the last write end is closed, so a server that dies before
        // naming its display gives an empty line.
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || c == '\n') {
            return line;
        }
        line += c;
    }
}

// Waits until the display's socket takes a connection.
bool AcceptsConnections(int display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerPatienceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // A new socket for each try, because the state of a socket after a failed connect is
        // unspecified.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        bool connected =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) {
            close(fd);
        }
        if (connected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

// The server picks the display itself and writes its number to the pipe: "99" and a newline become
// ":99". If a step fails, display_ stays empty.
XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // Must come before the read: while the parent holds a write end, the pipe has no end and a
    // dead server would block ReadLine forever.
    close(fds[1]);
    // The server writes the number and its newline apart; closing the pipe
    // before the newline arrives makes the server give up.
    std::string number = ReadLine(fds[0]);
    close(fds[0]);
    if (!number.empty() && AcceptsConnections(std::atoi(number.c_str()))) {
        display_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
}

XServer::~XServer() {
    // The guard matters, as kill with -1 would signal each process the user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// The shell sees, for example, "DISPLAY=:99 xprop -root". Such a prefix covers one simple command,
// not the later ones of a pipeline or list. If the shell cannot be started, `status` keeps its old
// value.
std::string RunWithDisplay(const XServer& server, const std::string& command, int* status) {
    std::string full = "DISPLAY=" + server.Display() + " " + command;
    FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string output;
    char buffer[256];
    size_t got;
    // Reads to the end before pclose, so a command with much output does not block on a full pipe
    // or lose its reader.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    int result = pclose(pipe);
    if (status != nullptr) {
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

namespace {

// Runs in the child between fork and exec. If the file cannot be opened, the stream stays as it
// was.
void RedirectTo(const std::string& file, int stream) {
    if (file.empty()) {
        return;
    }
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        dup2(fd, stream);
        close(fd);
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& environment,
                           const std::vector<std::string>& arguments, const ChildStreams& streams) {
    // Built before the fork. The pointers lead into the caller's strings, which the child's copy
    // of memory keeps until exec replaces it; the null added last ends the list.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        for (const std::string& variable : environment) {
            if (variable.find('=') == std::string::npos) {
                unsetenv(variable.c_str());
            } else {
                // putenv stores the pointer and not a copy, so the string has to live until exec.
                putenv(const_cast<char*>(variable.c_str()));
            }
        }
        RedirectTo(streams.out, 1);
        RedirectTo(streams.err, 2);
        execvp(path.c_str(), argv.data());
        // A program that cannot be executed still had a process id; Wait then reports 127.
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    int ignored;
    // A wait of 0 ms reaps a child that has already ended; one still running is killed and then
    // reaped.
    if (pid_ > 0 && !Wait(0, ignored)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::Terminate() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
    }
}

// Polls every 20 ms and looks once before checking the time, so a timeout of 0 still notices an
// ended child. A child ended by a signal gives exit code -1.
bool ChildProcess::Wait(int timeoutMs, int& exitCode) {
    if (pid_ <= 0) {
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the id may be given to another process, so it is forgotten here and
            // Terminate and the destructor leave it alone.
            pid_ = -1;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowManager::WindowManager(const XServer& server, const std::string& workDirectory) {
    process_ = std::make_unique<ChildProcess>(
        "openbox",
        std::vector<std::string>{"DISPLAY=" + server.Display(), "XDG_CACHE_HOME=" + workDirectory,
                                 "XDG_CONFIG_HOME=" + workDirectory},
        std::vector<std::string>{"--sm-disable"},
        ChildStreams{.out = "/dev/null", .err = "/dev/null"});
    // A window manager names its check window on the root window once it
    // manages the screen.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerPatienceMs);
    while (!running_ && std::chrono::steady_clock::now() < deadline) {
        std::string check =
            RunWithDisplay(server, "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
        // xprop prints "window id # ..." only when the property is set, so its text decides and
        // not its exit status.
        running_ = check.find("window id") != std::string::npos;
        if (!running_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

WindowManager::~WindowManager() {
    int exitCode = 0;
    // SIGTERM lets it close down by itself; if it outlasts the wait, the ChildProcess destructor
    // kills it.
    process_->Terminate();
    process_->Wait(kServerPatienceMs, exitCode);
}

namespace {

// The next header word of a PPM file, past white space and "#" comments.
std::string HeaderWord(std::istream& in) {
    std::string word;
    // A word starting with "#" opens a comment, and getline drops the rest of that line before the
    // next word is tried.
    while (in >> word && word[0] == '#') {
        std::getline(in, word);
    }
    return word;
}

}  // namespace

bool ReadPpm(const std::string& path, RgbPicture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic = HeaderWord(in);
    picture.width = std::atoi(HeaderWord(in).c_str());
    picture.height = std::atoi(HeaderWord(in).c_str());
    int maxValue = std::atoi(HeaderWord(in).c_str());
    // One white space byte parts the header from the pixels. Skipping more would eat pixel bytes
    // that happen to equal white space.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    // Three bytes a pixel with no row padding: 4 by 2 pixels take 24 bytes.
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
    // A file that ends early fails the stream and gives false, but `picture` has then already been
    // changed.
    return static_cast<bool>(in);
}

}  // namespace velquin::testing
