/*
 * Checks whether an X server listens at a DISPLAY value by opening a connection and closing it at
 * once, without speaking the X protocol. XServerAnswers parses the value and then picks the
 * transport. For a host that is a path, that path's Unix socket is used. For no host or "unix",
 * the numbered socket under /tmp/.X11-unix is tried, first as a file and then as an abstract name.
 * Any other host gets TCP on port 6000 plus the display number.
 */
#include "ui/DisplayCheck.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>

namespace sw::ui {
namespace {

bool ConnectLocal(const std::string& path, bool abstract) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    // The name, plus the leading zero byte of an abstract name, must fit in sun_path. A name that
    // does not fit counts as no answer rather than being cut short.
    if (path.size() + offset >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // The length covers only the family, the optional zero byte and the name, with no terminator.
    // For an abstract name, this length is what decides where the name ends.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

bool ConnectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool connected = false;
    // Tries each resolved address in turn, for example IPv6 and then IPv4, until one connects.
    // Each socket is closed whatever the outcome.
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

}  // namespace

bool XServerAnswers(const std::string& Display) {
    // The last colon splits host from number, so a host containing colons keeps them: "::1:0"
    // gives host "::1".
    const auto colon = Display.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = Display.substr(0, colon);
    const std::string rest = Display.substr(colon + 1);
    int number = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // Accepts "host:0" and "host:0.1". The number must be non-negative, and anything after it must
    // start with a dot, so "host:" and "host:x" fail.
    if (error != std::errc() || number < 0 || (end != rest.data() + rest.size() && *end != '.')) return false;
    if (host.starts_with('/')) return ConnectLocal(host, false);  // a socket path given as the host
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        return ConnectLocal(socket, false) || ConnectLocal(socket, true);
    }
    // For example, "remote:2" is tried at TCP port 6002.
    return ConnectTcp(host, 6000 + number);
}

}  // namespace sw::ui
