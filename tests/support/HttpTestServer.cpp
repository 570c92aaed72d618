/*
 * Answers HTTP requests on a loopback port from one worker thread, which takes connections in turn
 * and closes each after its reply. The test's thread changes the reply table and reads the
 * counters while the worker serves, so both sides take the same mutex for them. An atomic flag
 * ends the worker's loop and cuts a paused reply short.
 */
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace nelvo::test {

namespace {

// One send may take only part of the data, so the loop goes on from what is done. MSG_NOSIGNAL
// turns a client that has hung up into an error return; without it SIGPIPE could end the test
// program.
void SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) {
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// Reads up to the blank line that ends the request head, for at most 2 s.
std::string ReadHead(int fd) {
  std::string head;
  char buffer[1024];
  // The size is tested before each read, so a head may run up to 1023 bytes past 16384.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) {
      break;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      break;
    }
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

}  // namespace

THttpTestServer::THttpTestServer(std::chrono::seconds lifeTime) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname below reads the choice back into
  // address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when the constructor throws, so the socket has to be closed
    // here.
    if (listener_ >= 0) {
      ::close(listener_);
    }
    throw std::runtime_error("test server cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // The thread starts last, when the socket listens and the port is known. The end time is taken
  // as the lambda is created, so the life time counts from construction.
  thread_ = std::thread([this, end = std::chrono::steady_clock::now() + lifeTime] { run(end); });
}

THttpTestServer::~THttpTestServer() {
  Stop();
}

// The worker is joined before the listener closes, so it never polls a closed descriptor. A second
// call finds nothing to join and a listener of -1, so the destructor may follow an explicit Stop.
void THttpTestServer::Stop() {
  stop_ = true;
  if (thread_.joinable()) {
    thread_.join();
  }
  if (listener_ >= 0) {
    ::close(listener_);
    listener_ = -1;
  }
}

std::string THttpTestServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void THttpTestServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void THttpTestServer::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  replies_.erase(path);
}

int THttpTestServer::RequestCount(const std::string& request) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(request);
  return it == requests_.end() ? 0 : it->second;
}

std::string THttpTestServer::LastRequestHead() const {
  std::lock_guard lock(mutex_);
  return lastHead_;
}

void THttpTestServer::run(std::chrono::steady_clock::time_point end) {
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd p{listener_, POLLIN, 0};
    // The wait of 20 ms bounds how long an idle worker takes to notice stop_ or the end time.
    if (::poll(&p, 1, 20) <= 0) {
      continue;
    }
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
      handle(client);
      ::close(client);
    }
  }
}

void THttpTestServer::handle(int client) {
  const std::string head = ReadHead(client);
  const size_t space = head.find(' ');
  const size_t space2 = head.find(' ', space + 1);
  // A head without two spaces has no method and path to split; it is dropped without a reply and
  // is not counted.
  if (space == std::string::npos || space2 == std::string::npos) {
    return;
  }
  const std::string method = head.substr(0, space);
  const std::string path = head.substr(space + 1, space2 - space - 1);
  Reply reply{404, "Not found"};
  {
    std::lock_guard lock(mutex_);
    // Counting comes before the reply, so a client that has its answer already finds the request
    // in RequestCount.
    ++requests_[method + " " + path];
    lastHead_ = head;
    if (auto it = replies_.find(path); it != replies_.end()) {
      // The reply is copied, so the lock is free during the pause and the sending, and Serve or
      // Remove can change the table meanwhile.
      reply = it->second;
    }
  }
  SendAll(client, "HTTP/1.1 " + std::to_string(reply.status) +
                      " Test\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      "\r\nConnection: close\r\n" + reply.headers + "\r\n");
  // HEAD gets the same Content-Length as GET, but neither the pause nor the body.
  if (method != "GET") {
    return;
  }
  // The pause is sliced, so Stop never waits long for a paused reply.
  for (int waited = 0; waited < reply.pauseMs && !stop_; waited += 10) {
    ::usleep(10'000);
  }
  SendAll(client, reply.body);
}

}  // namespace nelvo::test
