// A small HTTP form receiver on 127.0.0.1 for the browser test: it answers every request with a
// short page and keeps what was posted to it.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace web_e2e {

struct Post {
    std::string path;
    std::string content_type;
    std::string body;
};

class FormReceiver {
public:
    // Listens on a free port of 127.0.0.1 and serves on a thread of its own.
    FormReceiver();
    ~FormReceiver();
    FormReceiver(const FormReceiver&) = delete;
    FormReceiver& operator=(const FormReceiver&) = delete;

    bool listening() const { return listener_ >= 0; }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    std::vector<Post> posts() const;
    void clear();

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<Post> posts_;
    std::thread thread_;
};

// A form field of an application/x-www-form-urlencoded body, decoded; nothing when absent.
std::optional<std::string> form_value(const std::string& body, const std::string& name);
// %XX and, with `plus_is_space`, '+' decoded.
std::string percent_decoded(const std::string& text, bool plus_is_space);

}  // namespace web_e2e
