// sockets::resolve, written once for both socket files: getaddrinfo and
// its address records are the same call on Windows Sockets 2 and on POSIX
// sockets. Each socket_calls_*.cpp includes this inside namespace
// zorbit::net::sockets, after its own system headers.

bool resolve(const std::string& host, std::uint16_t port, Ipv4Address& out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    if (found && found->ai_addr && found->ai_addrlen >= sizeof(sockaddr_in)) {
        sockaddr_in address;
        std::memcpy(&address, found->ai_addr, sizeof address);
        out.host = ntohl(address.sin_addr.s_addr);
        out.port = ntohs(address.sin_port);
        ok = true;
    }
    freeaddrinfo(found);
    return ok;
}
