#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace nelvo::panels {

// A failed request: connection, time-out, status 400 or above, a refused
// protocol, a write error or an abort.
class EHttpError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What a transfer reports while it runs.
class THttpProgress {
public:
  virtual ~THttpProgress() = default;
  // Once before the body, with the expected length (0 when unknown).
  virtual void WorkBegin(int64_t maximum) = 0;
  // Each time more of the body has arrived.
  virtual void Work(int64_t count) = 0;
  // Polled throughout; true aborts the transfer.
  virtual bool Cancelled() const = 0;
};

// HEAD and GET over http and https only (redirects too, at most 5), with
// TLS checks on, "Nelvo-Browser" as user agent, cookies kept in memory for
// the client's life, a 3 s connect time-out and a transfer that stalls for
// 3 s counted as failed. One client serves one thread at a time.
class THttpClient {
public:
  THttpClient();
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // The content length the server reports, 0 when it gives none.
  int64_t Head(const std::string& url);
  // Writes the body to fd. A body that would pass maxBytes (when >= 0) is
  // aborted before the excess is written.
  void Get(const std::string& url, int fd, int64_t maxBytes, int64_t expectedSize,
           THttpProgress* progress);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace nelvo::panels
