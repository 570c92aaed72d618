#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace nelvo::test {

// A small HTTP/1.1 server on 127.0.0.1 and a port of the system's choice,
// for tests of code that downloads. It answers HEAD and GET, one request per
// connection, from a table of paths; each path has its status, its body and
// a pause before the body. It stops when destroyed or, at the latest, after
// its life time, so a test that hangs never leaves it running.
class THttpTestServer {
public:
  struct Reply {
    Reply(int status = 200, std::string body = {}, int pauseMs = 0, std::string headers = {})
        : status(status), body(std::move(body)), pauseMs(pauseMs), headers(std::move(headers)) {}
    int status;
    std::string body;
    int pauseMs;
    std::string headers;  // extra header lines, each ending "\r\n"
  };

  explicit THttpTestServer(std::chrono::seconds lifeTime = std::chrono::seconds(60));
  ~THttpTestServer();
  THttpTestServer(const THttpTestServer&) = delete;
  THttpTestServer& operator=(const THttpTestServer&) = delete;

  // "http://127.0.0.1:<port>/".
  std::string BaseUrl() const;
  void Serve(const std::string& path, Reply reply);
  void Serve(const std::string& path, const std::string& body) { Serve(path, Reply{200, body}); }
  void Remove(const std::string& path);
  // Requests received, "GET /x" or "HEAD /x".
  int RequestCount(const std::string& request) const;
  // The head of the last request received, request line and headers.
  std::string LastRequestHead() const;
  void Stop();

private:
  void run(std::chrono::steady_clock::time_point end);
  void handle(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> requests_;
  std::string lastHead_;
  std::thread thread_;
};

}  // namespace nelvo::test
