// How fast the program is on screen: starts the real program and a minimal Qt
// Widgets program that shows one window, alternately, and measures from the
// moment the process is started to the first drawing into its first mapped
// top-level window, as the X server sees it (MapNotify, then a DAMAGE report on
// that window). Also reads each process's resident memory at that moment and
// one second later. Each start gets fresh settings and data folders.
//
// Run by hand under a display, for example:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup [runs] [program]
// runs defaults to 15 of each; program defaults to the built kelvaro.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times two programs from process start to first drawing and prints their medians, spreads and
// ratios. One XWatcher keeps a single X connection open for all starts; it has to exist before the
// first process is spawned, because it only hears of windows created after it has asked the root
// window for events. Each startOnce spawns a program, waits on the watcher, reads memory, then
// kills the process and drains its leftover events so that the next start begins with an empty
// watch list. The samples are collected per program and reduced to figures only after the last
// start.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double ms = 0;
    long rssKb = 0;
    long settledRssKb = 0;
};

// The value follows the six characters of "VmRSS:"; strtol skips the padding and stops before the
// unit. Gives 0 when the process is gone or its status has no such line.
long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

std::string makeTempDir()
{
    // A writable array, not a pointer to a literal: mkdtemp replaces the X characters in place. On
    // failure the caller gets an empty string.
    char pattern[] = "/tmp/kelvaro-startup-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

void removeTree(const std::string& dir)
{
    // Keeps the rm -rf to paths below /tmp/. The empty string of a failed makeTempDir is stopped
    // here too.
    if (dir.size() > 5 && dir.rfind("/tmp/", 0) == 0) {
        const std::string command = "rm -rf '" + dir + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
}

class XWatcher {
public:
    XWatcher()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn)) {
            std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        // xcb owns and caches this reply, so it is not freed, unlike the version reply below.
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "bench_startup: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        // The server assigns extension event numbers at run time, so the code to compare with is
        // the reported base plus the offset.
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The DAMAGE protocol wants the version negotiated before any other request of the
        // extension; the answer itself is not needed.
        xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(m_conn,
            xcb_damage_query_version(m_conn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr);
        std::free(version);
        // On the root window this mask reports the creation and mapping of its direct children,
        // which are the top-level windows.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~XWatcher() { xcb_disconnect(m_conn); }

    // Waits until a top-level window created after this call is mapped and then
    // drawn into. Returns the moment of that first drawing, or nothing on a time-out.
    std::optional<Clock::time_point> waitForFirstDrawing(Clock::duration timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        std::optional<xcb_window_t> mapped;
        const int fd = xcb_get_file_descriptor(m_conn);
        while (Clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_conn)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // comparing.
                const int type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    // Watch every new top-level window from its creation, so no
                    // drawing can come before the watch.
                    const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
                    // At this level the server reports only the change from no damage to some. The
                    // damage is never subtracted here, so a window yields one report, its first
                    // drawing.
                    xcb_damage_create(m_conn, damage, create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    m_damages[create->window] = damage;
                    xcb_flush(m_conn);
                } else if (type == XCB_MAP_NOTIFY && !mapped) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    // Only windows whose creation was seen since the last forgetWindows count; the
                    // first of them to be mapped is kept, and later ones are ignored.
                    if (m_damages.count(map->window))
                        mapped = map->window;
                } else if (type == m_damageEvent && mapped) {
                    const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    if (notify->drawable == *mapped) {
                        // Taken before the cleanup, so the requests in forgetWindows do not add to
                        // the measured time.
                        const Clock::time_point when = Clock::now();
                        std::free(event);
                        forgetWindows();
                        return when;
                    }
                }
                // Errors from unchecked requests, such as a watch on a window already destroyed,
                // come through this queue with type 0; they match no branch and are just freed.
                std::free(event);
            }
            if (xcb_connection_has_error(m_conn))
                return std::nullopt;
            // select overwrites the set, so it is built anew on each pass. It wakes as soon as
            // data arrives, and after 2 ms at the latest, so that the deadline is checked again.
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tv { 0, 2000 };
            select(fd + 1, &fds, nullptr, nullptr, &tv);
        }
        forgetWindows();
        return std::nullopt;
    }

private:
    void forgetWindows()
    {
        for (const auto& [window, damage] : m_damages)
            xcb_damage_destroy(m_conn, damage);
        m_damages.clear();
        xcb_flush(m_conn);
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = 0;
    // Watched windows and their damage objects; the keys also tell which windows were created
    // during the current wait.
    std::map<xcb_window_t, xcb_damage_damage_t> m_damages;
};

// Drains the events left by a process that has gone (its windows' destruction).
void settle(XWatcher& watcher)
{
    // Running into the time-out is the normal end here, so the result is ignored.
    watcher.waitForFirstDrawing(std::chrono::milliseconds(150));
}

// Runs one program once, and returns nothing if it draws no window within 20 s. Either way the
// process is killed and reaped and its folders are removed; a failed spawn ends the whole
// benchmark.
std::optional<Sample> startOnce(XWatcher& watcher, const std::string& program)
{
    const std::string config = makeTempDir();
    const std::string data = makeTempDir();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited values are left out rather than followed by a second entry, since a lookup
        // would normally find the first one.
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + config);
    env.push_back("XDG_DATA_HOME=" + data);
    // These pointers lead into the strings of env, so env must not change from here until the
    // spawn.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = { arg0.data(), nullptr };

    // The programs' own messages (Qt's warnings) would drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Taken before the spawn, so creating the process and loading its libraries are part of the
    // figure.
    const Clock::time_point started = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so that is what strerror gets, not errno.
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        std::exit(2);
    }
    const std::optional<Clock::time_point> drawn = watcher.waitForFirstDrawing(std::chrono::seconds(20));
    std::optional<Sample> sample;
    if (drawn) {
        Sample s;
        s.ms = std::chrono::duration<double, std::milli>(*drawn - started).count();
        s.rssKb = residentKb(pid);
        usleep(1000 * 1000);
        s.settledRssKb = residentKb(pid);
        sample = s;
    }
    // The order matters: waitpid makes sure the process has ended before its remaining X events
    // are drained and its folders deleted.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    settle(watcher);
    removeTree(config);
    removeTree(data);
    return sample;
}

struct Summary {
    double median = 0, low = 0, high = 0, q1 = 0, q3 = 0;
};

// Needs at least one value, as size() - 1 would wrap around on an empty list. main ensures this
// with runs of at least 1 and by stopping at the first missing sample.
Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        // Interpolates between neighbours: with 15 values the lower quartile is at 0.25 * 14 =
        // 3.5, halfway between values[3] and values[4]. A single value gives i = j = 0 and is
        // returned as it is.
        const double pos = q * double(values.size() - 1);
        const size_t i = size_t(std::floor(pos));
        const size_t j = std::min(i + 1, values.size() - 1);
        return values[i] + (values[j] - values[i]) * (pos - double(i));
    };
    return { at(0.5), values.front(), values.back(), at(0.25), at(0.75) };
}

// Resolves relative to the folder in argv[0], not the current one: "build/bench/bench_startup"
// gives "build/bench/" plus the relative part. Without a slash the current folder is used.
std::string siblingPath(const char* self, const std::string& relative)
{
    std::string dir = self;
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    return dir + "/" + relative;
}

void report(const char* name, const std::vector<Sample>& samples)
{
    std::vector<double> ms, rss, settled;
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        rss.push_back(double(s.rssKb) / 1024.0);
        settled.push_back(double(s.settledRssKb) / 1024.0);
    }
    const Summary t = summarize(ms), r = summarize(rss), q = summarize(settled);
    std::printf("%-16s start %7.1f ms median (quartiles %.1f-%.1f, range %.1f-%.1f)   "
                "RSS %5.1f MB at first drawing, %5.1f MB 1 s later\n",
        name, t.median, t.q1, t.q3, t.low, t.high, r.median, q.median);
}

} // namespace

int main(int argc, char* argv[])
{
    // atoi gives 0 for text that is not a number, which is raised to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string program = argc > 2 ? argv[2] : siblingPath(argv[0], "../lib/kelvaro/kelvaro");
    const std::string minimal = siblingPath(argv[0], "bench_minimal_window");
    if (access(program.c_str(), X_OK) != 0 || access(minimal.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_startup: %s or %s is missing; build them first\n", program.c_str(),
            minimal.c_str());
        return 2;
    }
    XWatcher watcher;
    // One start of each first, so both read their libraries from the page cache.
    startOnce(watcher, program);
    startOnce(watcher, minimal);

    std::vector<Sample> real, bare;
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            // Swaps the order each round: kelvaro then minimal for i = 0, minimal then kelvaro for
            // i = 1. Neither program always benefits or suffers from following the other.
            const bool first = (i + which) % 2 == 0;
            const std::string& path = first ? program : minimal;
            const std::optional<Sample> s = startOnce(watcher, path);
            if (!s) {
                std::fprintf(stderr, "bench_startup: %s showed no window within 20 s\n", path.c_str());
                return 1;
            }
            (first ? real : bare).push_back(*s);
        }
    }
    std::printf(
        "%d starts each, alternating; time from process start to the first drawing of its window\n", runs);
    report("kelvaro", real);
    report("minimal window", bare);
    std::vector<double> rt, bt, rr, br;
    for (const Sample& s : real) {
        rt.push_back(s.ms);
        rr.push_back(double(s.rssKb));
    }
    for (const Sample& s : bare) {
        bt.push_back(s.ms);
        br.push_back(double(s.rssKb));
    }
    // Ratios of the two medians, not medians of paired ratios; the kB unit cancels out, so no
    // conversion is needed.
    std::printf("ratio kelvaro / minimal: start %.2f, RSS at first drawing %.2f\n",
        summarize(rt).median / summarize(bt).median, summarize(rr).median / summarize(br).median);
    return 0;
}
