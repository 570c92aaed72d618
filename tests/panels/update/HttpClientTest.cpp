/*
 * Checks the HTTP client against a local server. Download fetches a path into a new file through a
 * raw descriptor and returns what arrived, while Progress records the client's reports and can ask
 * it to stop. Refused, failed and cancelled requests all have to surface as EHttpError.
 */
#include "panels/update/HttpClient.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

class Progress : public THttpProgress {
public:
  void WorkBegin(int64_t maximum) override { begun = maximum; }
  void Work(int64_t count) override {
    last = count;
    ++calls;
    // Set from within a report, so the client finds the cancel when it next asks Cancelled.
    if (cancelAtFirst) {
      cancelled = true;
    }
  }
  bool Cancelled() const override { return cancelled; }

  // Starts at -1 so that a reported 0 differs from no report.
  int64_t begun = -1;
  int64_t last = -1;
  int calls = 0;
  bool cancelAtFirst = false;
  bool cancelled = false;
};

class HttpClientTest : public testing::Test {
protected:
  // Downloads into a fresh file and gives its content.
  std::string Download(const std::string& path, int64_t maxBytes, Progress* progress) {
    const std::string file = (dir / "out").string();
    // Tests download more than once, and O_EXCL refuses a file that already exists.
    std::filesystem::remove(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // Closes the descriptor even when Get throws, which several tests provoke.
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    // BaseUrl ends with a slash, so paths are passed without a leading one.
    client.Get(server.BaseUrl() + path, fd, maxBytes, 0, progress);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  nelvo::test::TempDir dir;
  nelvo::test::THttpTestServer server;
  THttpClient client;
};

TEST_F(HttpClientTest, HeadGivesTheLengthAndGetTheBody) {
  const std::string body(100000, 'x');
  server.Serve("/big.bin", body);
  EXPECT_EQ(client.Head(server.BaseUrl() + "big.bin"), 100000);
  Progress progress;
  EXPECT_EQ(Download("big.bin", -1, &progress), body);
  // WorkBegin was called, but with 0 and not with the body's length.
  EXPECT_EQ(progress.begun, 0);
  EXPECT_EQ(progress.last, 100000);
  // One request of each kind: Get sends no HEAD of its own.
  EXPECT_EQ(server.RequestCount("HEAD /big.bin"), 1);
  EXPECT_EQ(server.RequestCount("GET /big.bin"), 1);
}

TEST_F(HttpClientTest, FailuresRaise) {
  EXPECT_THROW(client.Head(server.BaseUrl() + "missing"), EHttpError);
  EXPECT_THROW(Download("missing", -1, nullptr), EHttpError);
  server.Serve("/x", "0123456789");
  // The limit is inclusive: ten bytes fail against 9 and pass against 10.
  EXPECT_THROW(Download("x", 9, nullptr), EHttpError);
  EXPECT_EQ(Download("x", 10, nullptr), "0123456789");
  EXPECT_THROW(client.Head("ftp://127.0.0.1/x"), EHttpError);
  EXPECT_THROW(client.Head("file:///etc/hostname"), EHttpError);
  // Read before the stop, so the address does not depend on a stopped server.
  const std::string base = server.BaseUrl();
  server.Stop();
  EXPECT_THROW(client.Head(base + "x"), EHttpError);
}

TEST_F(HttpClientTest, RequestsIntroduceThemselvesAndKeepCookies) {
  // The cookie comes with the answer to a HEAD request and must still be sent with the GET that
  // follows.
  server.Serve("/login", {200, "", 0, "Set-Cookie: session=abc; Path=/\r\n"});
  server.Serve("/x", "x");
  client.Head(server.BaseUrl() + "login");
  EXPECT_EQ(Download("x", -1, nullptr), "x");
  const std::string head = server.LastRequestHead();
  EXPECT_NE(head.find("User-Agent: Nelvo-Browser\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Accept: text/html, */*\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Cookie: session=abc"), std::string::npos) << head;
  // Cookies belong to one client object, so a new client sends none.
  THttpClient fresh;
  fresh.Head(server.BaseUrl() + "x");
  EXPECT_EQ(server.LastRequestHead().find("Cookie:"), std::string::npos);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
  server.Serve("/x", "target");
  server.Serve("/moved", {302, "", 0, "Location: " + server.BaseUrl() + "x\r\n"});
  EXPECT_EQ(Download("moved", -1, nullptr), "target");
  // A redirect must not lead from the server to a local file.
  server.Serve("/away", {302, "", 0, "Location: file:///etc/hostname\r\n"});
  EXPECT_THROW(Download("away", -1, nullptr), EHttpError);
  server.Serve("/loop", {302, "", 0, "Location: " + server.BaseUrl() + "loop\r\n"});
  EXPECT_THROW(Download("loop", -1, nullptr), EHttpError);
  // The first request plus five followed redirects make six; then the client gives up.
  EXPECT_EQ(server.RequestCount("GET /loop"), 6);
}

TEST_F(HttpClientTest, ACancelAbortsTheTransfer) {
  server.Serve("/slow", {200, std::string(1000, 'y'), 300});
  Progress progress;
  // A cancelled transfer raises instead of returning with part of the body.
  progress.cancelAtFirst = true;
  EXPECT_THROW(Download("slow", -1, &progress), EHttpError);
  EXPECT_GE(progress.calls, 1);
}

}  // namespace
}  // namespace nelvo::panels
