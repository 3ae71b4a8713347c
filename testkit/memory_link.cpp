/*
 * Implements in-memory links: pair makes two ends over one shared Channel, where each end's outbox
 * is the other's inbox. The closed flag is shared too, so closing either end stops sends from both
 * while queued messages still drain. MemoryListener's connect makes a pair, keeps one end for the
 * caller and queues the other for any acceptor sharing the same queue.
 */
#include "testkit/memory_link.h"

namespace zorbit::testkit {

std::pair<std::unique_ptr<MemoryLink>, std::unique_ptr<MemoryLink>> MemoryLink::pair() {
    auto channel = std::make_shared<Channel>();
    return {std::unique_ptr<MemoryLink>(new MemoryLink(channel, true)),
            std::unique_ptr<MemoryLink>(new MemoryLink(channel, false))};
}

bool MemoryLink::send(const std::vector<std::uint8_t>& bytes) {
    if (channel_->closed) return false;
    // Empty messages and ones over kMaxMessageBytes are refused.
    if (bytes.empty() || bytes.size() > net::kMaxMessageBytes) return false;
    outbox().push_back(bytes);
    return true;
}

bool MemoryLink::receive(std::vector<std::uint8_t>& out) {
    auto& in = inbox();
    if (in.empty()) return false;
    out = std::move(in.front());
    in.pop_front();
    return true;
}

bool MemoryLink::isOpen() const { return !channel_->closed || !inbox().empty(); }

// Like a socket: what was sent before the close still arrives.
void MemoryLink::close() { channel_->closed = true; }

size_t MemoryLink::waiting() const { return inbox().size(); }

namespace {
class QueueAcceptor : public net::Acceptor {
public:
    explicit QueueAcceptor(std::shared_ptr<std::deque<std::unique_ptr<MemoryLink>>> pending)
        : pending_(std::move(pending)) {}
    std::unique_ptr<net::Link> accept() override {
        // Null when nothing waits; ends come out in connect order.
        if (pending_->empty()) return nullptr;
        std::unique_ptr<net::Link> link = std::move(pending_->front());
        pending_->pop_front();
        return link;
    }

private:
    std::shared_ptr<std::deque<std::unique_ptr<MemoryLink>>> pending_;
};
}  // namespace

std::unique_ptr<net::Acceptor> MemoryListener::acceptor() const { return std::make_unique<QueueAcceptor>(pending_); }

std::unique_ptr<MemoryLink> MemoryListener::connect() {
    auto [mine, theirs] = MemoryLink::pair();
    pending_->push_back(std::move(theirs));
    return std::move(mine);
}

}  // namespace zorbit::testkit
