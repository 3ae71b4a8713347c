/*
 * Builds a NetworkAccess whose listen and connect hooks pass their port, host, local-only flag and
 * error string straight to the TCP functions.
 */
#include "engine/net/tcp_link.h"
#include "engine/shell/net_play.h"

namespace zorbit {

NetworkAccess tcpNetwork() {
    NetworkAccess network;
    network.listen = [](uint16_t port, bool localOnly, std::string& error) -> std::unique_ptr<net::Acceptor> {
        return net::listen(port, localOnly, error);
    };
    network.connect = [](const std::string& host, uint16_t port, std::string& error) -> std::unique_ptr<net::Link> {
        return net::connect(host, port, error);
    };
    return network;
}

}  // namespace zorbit
