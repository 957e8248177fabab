// The desks that read a LAN queue hub, as a program of their own so that the
// server measured has its machine's processors to itself: one thread per desk,
// each with one kept-alive connection on which it sends a signed GET of
// /api/queue/live, reads the whole reply (framed by its Content-Length), and
// sends the next, for the time given. Prints one line:
//   requests <n> failures <n> p50 <ms> p99 <ms> max <ms>
//   bench_lan_hub_desks <port> <desks> <milliseconds>
#include <QByteArray>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "hub_read_signature.h"

namespace {

using Clock = std::chrono::steady_clock;

struct DeskFigures {
    std::vector<double> latenciesMs;
    int failures = 0;
};

int connectTo(quint16 port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A server that stops answering fails the read instead of holding the desk.
    const timeval limit{5, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool sendAll(int descriptor, const QByteArray &bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t written = ::send(descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

// Reads one reply into `buffer` (which may hold the start of it already);
// true when it is a whole 200 reply. What follows it stays in `buffer`.
bool readReply(int descriptor, QByteArray &buffer)
{
    char chunk[64 * 1024];
    qsizetype headEnd = -1;
    qint64 length = -1;
    for (;;) {
        if (headEnd < 0) {
            headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                const qsizetype at = buffer.indexOf("Content-Length: ");
                if (at < 0 || at > headEnd)
                    return false;
                length = buffer.mid(at + 16, buffer.indexOf("\r\n", at) - at - 16).toLongLong();
            }
        }
        if (headEnd >= 0 && buffer.size() >= headEnd + 4 + length) {
            const bool ok = buffer.startsWith("HTTP/1.1 200") && length > 0;
            buffer.remove(0, headEnd + 4 + length);
            return ok;
        }
        const ssize_t received = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (received <= 0)
            return false;
        buffer.append(chunk, received);
    }
}

void runDesk(quint16 port, const std::atomic<bool> &started, const std::atomic<bool> &running, DeskFigures &figures)
{
    while (!started)
        std::this_thread::yield();
    int descriptor = -1;
    QByteArray buffer;
    while (running) {
        if (descriptor < 0) {
            descriptor = connectTo(port);
            buffer.clear();
            if (descriptor < 0) {
                ++figures.failures;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        // Signed afresh for each read, as the desk's hub client signs.
        const QByteArray request = "GET /api/queue/live HTTP/1.1\r\nHost: hub\r\n" + signedHubReadHeaders() + "\r\n";
        const Clock::time_point start = Clock::now();
        if (sendAll(descriptor, request) && readReply(descriptor, buffer)) {
            figures.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            continue;
        }
        ++figures.failures;
        ::close(descriptor);
        descriptor = -1;
    }
    if (descriptor >= 0)
        ::close(descriptor);
}

double percentile(const std::vector<double> &sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())))];
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_lan_hub_desks <port> <desks> <milliseconds>\n");
        return 2;
    }
    const auto port = quint16(std::atoi(argv[1]));
    const int desks = std::max(1, std::atoi(argv[2]));
    const int milliseconds = std::max(1, std::atoi(argv[3]));

    std::atomic<bool> started = false;
    std::atomic<bool> running = true;
    std::vector<DeskFigures> figures(static_cast<std::size_t>(desks));
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(desks));
    for (int i = 0; i < desks; ++i)
        threads.emplace_back(runDesk, port, std::cref(started), std::cref(running), std::ref(figures[std::size_t(i)]));
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    running = false;
    // Each desk ends with the reply it is reading (5 s at most).
    for (std::thread &thread : threads)
        thread.join();

    std::vector<double> latencies;
    int failures = 0;
    for (const DeskFigures &desk : figures) {
        latencies.insert(latencies.end(), desk.latenciesMs.begin(), desk.latenciesMs.end());
        failures += desk.failures;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("requests %zu failures %d p50 %.3f p99 %.3f max %.3f\n", latencies.size(), failures,
                percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0));
    return 0;
}
