// Ahead of all that includes the older sockets.
#include <winsock2.h>

#include "platform/ports.hpp"
#include "platform/windows/com_support.hpp"
#include "platform/windows/url.hpp"
#include "support/expect_error.hpp"
#include "support/text_printer.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace quill1xml::platform {
namespace {

using ::testing::AllOf;
using testing::expectError;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::utf8;

/// Answers one request on the loopback interface.
class OneReply {
public:
    explicit OneReply(std::string reply) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        listen(listener_, 1);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, text = std::move(reply)] { serve(text); });
    }

    ~OneReply() {
        if (thread_.joinable()) thread_.join();
        closesocket(listener_);
        WSACleanup();
    }

    std::u16string address() const { return u"127.0.0.1:" + toUtf16(std::to_string(port_)); }

    /// The request, once it was answered.
    const std::string& request() {
        thread_.join();
        return request_;
    }

private:
    void serve(const std::string& reply) {
        const SOCKET connection = accept(listener_, nullptr, nullptr);
        char buffer[4096];
        const auto complete = [this] {
            const std::size_t head = request_.find("\r\n\r\n");
            const std::size_t length = request_.find("Content-Length: ");
            const std::size_t body = length == std::string::npos ? 0 : std::stoul(request_.substr(length + 16));
            return head != std::string::npos && request_.size() >= head + 4 + body;
        };
        int count = 0;
        while (!complete() && (count = recv(connection, buffer, sizeof buffer, 0)) > 0) {
            request_.append(buffer, static_cast<std::size_t>(count));
        }
        send(connection, reply.data(), static_cast<int>(reply.size()), 0);
        shutdown(connection, SD_SEND);
        closesocket(connection);
    }

    SOCKET listener_;
    unsigned port_ = 0;
    std::string request_;
    std::thread thread_;
};

TEST(WindowsHttp, BytesAndHeadersGoAsTheyAre) {
    OneReply server("HTTP/1.1 500 Oops\r\nContent-Type: text/xml; charset=utf-16\r\nContent-Length: 4\r\n\r\n" +
                    std::string("\xFF\xFE\0\xE9", 4));
    const std::string body("a\0\xFF\xC3\xA9", 5);
    const HttpReply reply =
        systemEnvironment().http->post(u"http://us%40er:pass@" + server.address() + u"/x?y=z", "text/xml", body);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.contentType, "text/xml; charset=utf-16");
    EXPECT_EQ(reply.body, std::string("\xFF\xFE\0\xE9", 4));
    const std::string& request = server.request();
    EXPECT_THAT(request, AllOf(StartsWith("POST /x?y=z HTTP/1.1\r\n"), HasSubstr("Content-Type: text/xml\r\n"),
                               HasSubstr("Authorization: Basic dXNAZXI6cGFzcw==\r\n")));
    EXPECT_EQ(request.find("Authorization"), request.rfind("Authorization"));
    EXPECT_TRUE(request.ends_with("\r\n\r\n" + body));
}

TEST(WindowsHttp, FetchingAsksForAFreshAnswer) {
    OneReply server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>");
    EXPECT_EQ(systemEnvironment().http->get(u"http://" + server.address(), {}).body, "<a/>");
    EXPECT_THAT(server.request(), HasSubstr("If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT\r\n"));
}

TEST(WindowsHttp, FailuresNameTheHostAndNoSecret) {
    const auto http = systemEnvironment().http;
    for (const Text url : {u"http://user:secret@127.0.0.1:1/?key=secret", u"file:///C:/secret", u"secret"}) {
        const bool reaches = url.starts_with(u"http");
        const auto error = testing::errorOf([&] { http->post(url, "text/xml", "<a/>"); });
        ASSERT_TRUE(error);
        EXPECT_EQ(reaches ? HRESULT_FACILITY(error->number()) : error->number(), reaches ? FACILITY_INTERNET : 5);
        EXPECT_EQ(error->description().find(u"127.0.0.1") != std::u16string::npos, reaches) << error->what();
        EXPECT_EQ(error->description().find(u"secret"), std::u16string::npos) << error->what();
    }
}

TEST(HttpTarget, CredentialsLeaveTheUrl) {
    const struct {
        const char16_t* given;
        const char16_t* url;
        const char16_t* host;
        const char16_t* credentials;
        const char16_t* authorization;
    } cases[] = {
        {u"HTTPS://host:8080/a@b?c=@d", u"HTTPS://host:8080/a@b?c=@d", u"host", u" ", u""},
        {u"http://user@host?q", u"http://host?q", u"host", u"user ", u"Basic dXNlcjo="},
        {u"http://u:p@ss%3A%C3%A9%@[::1]:80/", u"http://[::1]:80/", u"[::1]", u"u p@ss:\u00E9%",
         u"Basic dTpwQHNzOsOpJQ=="},
    };
    for (const auto& c : cases) {
        const HttpTarget target(c.given);
        EXPECT_EQ(target.url, c.url) << utf8(c.given);
        EXPECT_EQ(target.host, c.host) << utf8(c.given);
        EXPECT_EQ(target.user + u" " + target.password, c.credentials) << utf8(c.given);
        EXPECT_EQ(target.authorization, c.authorization) << utf8(c.given);
    }
}

TEST(FileLocation, FileUrlsNameFiles) {
    const struct {
        const char16_t* location;
        const char16_t* file;
    } cases[] = {
        {u"file:///C:/a%20b/c.xsd", u"C:/a b/c.xsd"},
        {u"FILE://localhost/C:/c%C3%A9.xsd", u"C:/c\u00E9.xsd"},
        {u"file://server/share/c.xsd", u"\\\\server/share/c.xsd"},
    };
    for (const auto& c : cases) EXPECT_EQ(systemEnvironment().files->fileOfUrl(c.location), c.file) << utf8(c.location);
}

}  // namespace
}  // namespace quill1xml::platform
