/*
 * Runs HEAD and GET requests on one libcurl handle per client. Both go through Prepare, which
 * clears the previous request's callbacks, then set their own options and call Perform, which
 * turns a curl error into EHttpError. Get streams the body straight to a file descriptor; its
 * callbacks share a Transfer on Get's stack, which Get reads afterwards to tell why the transfer
 * stopped.
 */
#include "panels/update/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace nelvo::panels {

namespace {

// curl_global_init has to finish before a handle is made; call_once makes threads that create
// clients at the same moment wait for it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlList {
  CurlList() = default;
  CurlList(const CurlList&) = delete;
  CurlList& operator=(const CurlList&) = delete;
  curl_slist* list = nullptr;
  ~CurlList() { curl_slist_free_all(list); }
};

// The write callback can only tell curl that it failed, so the reason is kept here for Get to turn
// into a message.
struct Transfer {
  int fd = -1;
  int64_t maxBytes = -1;
  int64_t written = 0;
  bool tooLong = false;
  bool writeFailed = false;
  int writeError = 0;
  int64_t lastReported = -1;
  THttpProgress* progress = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Checked before writing: with maxBytes 100 and 90 written, a chunk of 10 passes, one of 16
  // stops the transfer with none of it written.
  if (transfer.maxBytes >= 0 &&
      transfer.written + static_cast<int64_t>(bytes) > transfer.maxBytes) {
    transfer.tooLong = true;
    return 0;
  }
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(transfer.fd, data + done, bytes - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // A write of 0 bytes counts as a full disk; retrying it could loop forever.
    if (n <= 0) {
      transfer.writeFailed = true;
      transfer.writeError = n < 0 ? errno : ENOSPC;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  transfer.written += static_cast<int64_t>(bytes);
  return bytes;
}

int ReportProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.progress == nullptr) {
    return 0;
  }
  // curl also calls this when nothing has arrived, so repeats are dropped. Starting at -1 lets the
  // first count of 0 through.
  if (now != transfer.lastReported) {
    transfer.lastReported = now;
    transfer.progress->Work(now);
  }
  // A non-zero result makes curl abort, so a cancel takes effect at the next progress call.
  return transfer.progress->Cancelled() ? 1 : 0;
}

size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

}  // namespace

// One handle for the client's life: its cookies and connections carry over
// from request to request; each request sets only what differs.
struct THttpClient::Impl {
  CURL* curl = nullptr;
  CurlList headers;
  char error[CURL_ERROR_SIZE] = {};

  void SetUp() {
    headers.list = curl_slist_append(nullptr, "Accept: text/html, */*");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps curl from using signals for time-outs, which do not mix with worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Nelvo-Browser");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 3L);
    // Without this an error page would be stored as if it were the requested file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  }

  // The last Get left pointers to its own Transfer, which is gone by now; they must be replaced
  // before the handle is used again.
  void Prepare(const std::string& url) {
    error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
  }

  void Perform() {
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
      // curl does not fill the buffer for every error; the general text for the code stands in
      // then.
      throw EHttpError(error[0] != '\0' ? std::string(error) : curl_easy_strerror(code));
    }
  }
};

THttpClient::THttpClient() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->curl = curl_easy_init();
  if (impl_->curl == nullptr) {
    throw EHttpError("The HTTP client cannot be created");
  }
  impl_->SetUp();
}

THttpClient::~THttpClient() {
  // The handle goes first, as it still refers to the header list and error buffer that Impl frees
  // afterwards.
  curl_easy_cleanup(impl_->curl);
}

int64_t THttpClient::Head(const std::string& url) {
  impl_->Prepare(url);
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  impl_->Perform();
  curl_off_t length = -1;
  curl_easy_getinfo(impl_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length > 0 ? length : 0;
}

void THttpClient::Get(const std::string& url, int fd, int64_t maxBytes, int64_t expectedSize,
                      THttpProgress* progress) {
  impl_->Prepare(url);
  // Also switches off the NOBODY option that an earlier Head left set.
  curl_easy_setopt(impl_->curl, CURLOPT_HTTPGET, 1L);
  Transfer transfer;
  transfer.fd = fd;
  transfer.maxBytes = maxBytes;
  transfer.progress = progress;
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(impl_->curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(impl_->curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  curl_easy_setopt(impl_->curl, CURLOPT_XFERINFODATA, &transfer);
  if (progress != nullptr) {
    progress->WorkBegin(expectedSize > 0 ? expectedSize : 0);
  }
  try {
    impl_->Perform();
  } catch (const EHttpError&) {
    if (transfer.tooLong) {
      throw EHttpError("The file is longer than announced");
    }
    if (transfer.writeFailed) {
      throw EHttpError(std::string("Write error: ") + std::strerror(transfer.writeError));
    }
    throw;
  }
  // A cancel that came with the last bytes still counts.
  if (progress != nullptr && progress->Cancelled()) {
    throw EHttpError("Operation aborted");
  }
}

}  // namespace nelvo::panels
