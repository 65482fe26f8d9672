// Time from exec to the first top-level window of a program being mapped.
//
// Watches the root window for SubstructureNotify, then forks and execs the
// program and timestamps the MapNotify of a window whose _NET_WM_PID is the
// child's. With no window manager running, the map of the client window
// itself is what the server reports. Not a test: scripts/bench runs it on a
// private X server.
//
// Usage: scripts/with-xserver -- bench_startup REPETITIONS PROGRAM [ARGUMENT...]
// Prints one line per run and, last, "median <ms>".
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The _NET_WM_PID of \a window, or -1 when it has none.
long windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    return long(*static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())));
}

// VmHWM of \a pid in kB, or -1.
long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Run
{
    double mappedMs = -1;
    long peakKb = -1;
};

Run runOnce(xcb_connection_t *connection, xcb_atom_t pidAtom, char **command)
{
    Run run;
    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        execv(command[0], command);
        std::perror("execv");
        _exit(127);
    }

    const double deadline = start + 10000;
    while (nowMs() < deadline) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                break;
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "program ended before mapping a window\n");
                std::exit(2);
            }
            // Sleep until the server has something for us.
            fd_set fds;
            FD_ZERO(&fds);
            const int fd = xcb_get_file_descriptor(connection);
            FD_SET(fd, &fds);
            timeval timeout{0, 20000};
            select(fd + 1, &fds, nullptr, nullptr, &timeout);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const double mapped = nowMs();
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
        if (map->override_redirect || windowPid(connection, map->window, pidAtom) != child)
            continue;
        run.mappedMs = mapped - start;
        break;
    }
    // Let the window settle, then note the start-up peak before ending it.
    usleep(300000);
    run.peakKb = peakResidentKb(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REPETITIONS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const int repetitions = std::max(1, std::atoi(argv[1]));
    // The figures hold for a server without a window manager, and the
    // programs started here belong on a screen of their own.
    const char *server = std::getenv("OMBRASTRO_XSERVER_PID");
    if (!server || !*server) {
        std::fprintf(stderr, "run it on a private X server: scripts/with-xserver -- %s ...\n", argv[0]);
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    xcb_flush(connection);

    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const Run run = runOnce(connection, pidAtom, argv + 2);
        if (run.mappedMs < 0) {
            std::fprintf(stderr, "no window mapped within 10 s\n");
            return 1;
        }
        std::printf("run %d: mapped after %.1f ms, peak resident %ld kB\n", i + 1, run.mappedMs,
                    run.peakKb);
        times.push_back(run.mappedMs);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f\n", times[times.size() / 2]);
    xcb_disconnect(connection);
    return 0;
}
