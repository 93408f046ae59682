// The form receiver of the browser test.
#include "form_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace web_e2e {
namespace {

constexpr const char* kAnswer =
    "<html><head><title>Received</title></head><body>The form was received.</body></html>";

// Scanning starts after the first CR LF, so the request line is skipped. The name matches in any
// letter case and the colon must follow at once, so "Content" does not match "Content-Length". An
// absent header gives an empty string.
std::string header_value(const std::string& head, const std::string& name) {
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (strncasecmp(head.c_str() + at, name.c_str(), name.size()) == 0 &&
            head.compare(at + name.size(), 1, ":") == 0) {
            std::size_t from = at + name.size() + 1;
            while (from < head.size() && head[from] == ' ') ++from;
            // For the last header the find gives npos, since the head was cut before its blank
            // line; the huge length then makes substr take the rest.
            return head.substr(from, head.find("\r\n", from) - from);
        }
    }
    return {};
}

bool send_all(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a browser that
        // has already hung up into an error return instead of a SIGPIPE that would end the test.
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FormReceiver::FormReceiver() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so bind asks for port 0 and the system picks a free one; getsockname
    // then writes the chosen port back into the same struct.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the listener and port are set. After a failed set-up there is
    // no thread, and the destructor finds nothing to join.
    thread_ = std::thread([this] { serve(); });
}

FormReceiver::~FormReceiver() {
    // The order matters: the flag is set before shutdown wakes the blocked accept, so serve()
    // returns instead of retrying. The descriptor is closed only after the join, while no thread
    // can still be using it.
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string FormReceiver::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<Post> FormReceiver::posts() const {
    std::lock_guard guard(lock_);
    return posts_;
}

void FormReceiver::clear() {
    std::lock_guard guard(lock_);
    posts_.clear();
}

void FormReceiver::serve() {
    while (!stopping_) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            if (stopping_) return;
            continue;
        }
        answer(connection);
        ::close(connection);
    }
}

void FormReceiver::answer(int connection) {
    std::string request;
    char chunk[4096];
    std::size_t end_of_head = std::string::npos;
    // The head may come in several pieces, and the last piece may already hold the start of the
    // body.
    while ((end_of_head = request.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        request.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string head = request.substr(0, end_of_head);
    // Without a Content-Length, strtoul reads an empty string as 0 and no further body is awaited.
    const std::size_t length =
        std::strtoul(header_value(head, "Content-Length").c_str(), nullptr, 10);
    std::string body = request.substr(end_of_head + 4);
    while (body.size() < length) {
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        body.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t space = head.find(' ');
    const std::string method = head.substr(0, space);
    // For "POST /tally HTTP/1.1" the spaces are at 4 and 11, so the path is 11 - 4 - 1 = 6
    // characters from 5: "/tally".
    const std::string path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    if (method == "POST") {
        // The post is stored before the answer goes out, so whoever has seen the answer page finds
        // it in posts().
        std::lock_guard guard(lock_);
        posts_.push_back({path, header_value(head, "Content-Type"), body});
    }
    const std::string page = kAnswer;
    send_all(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
}

std::string percent_decoded(const std::string& text, bool plus_is_space) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the '%'; a cut-off "%4" at the end is kept as it stands, as
        // is "%zz".
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex = text.substr(i + 1, 2);
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() == 2 && end == hex.c_str() + 2) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += plus_is_space && text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

std::optional<std::string> form_value(const std::string& body, const std::string& name) {
    std::size_t from = 0;
    while (from <= body.size()) {
        std::size_t end = body.find('&', from);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(from, end - from);
        const std::size_t equals = field.find('=');
        // Fields are split before decoding, so a %26 inside a value does not end it. The first
        // field of the name wins, and one without '=' counts as present but empty.
        if (percent_decoded(field.substr(0, equals), true) == name)
            return equals == std::string::npos ? std::string()
                                               : percent_decoded(field.substr(equals + 1), true);
        from = end + 1;
    }
    return std::nullopt;
}

}  // namespace web_e2e
