#include "platform/net/HostAddress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

sockaddr_storage parsed(const char *text)
{
    sockaddr_storage address{};
    auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1)
        v4->sin_family = AF_INET;
    else if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1)
        v6->sin6_family = AF_INET6;
    return address;
}

} // namespace

// The address a connection to the server leaves from is written into
// approval and login rows as the desk's address: an IPv6 socket carrying an
// IPv4 peer must read as that IPv4 address.
TEST(HostAddress, SocketAddressesReadAsTheirNumericText)
{
    const struct {
        const char *address;
        const char *text;
    } cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"::ffff:10.0.0.7", "10.0.0.7"},
        {"fe80::1", "fe80::1"},
        {"::1", "::1"},
    };
    for (const auto &c : cases) {
        const sockaddr_storage address = parsed(c.address);
        EXPECT_EQ(net::addressText(reinterpret_cast<const sockaddr *>(&address)).toStdString(), c.text) << c.address;
    }
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    EXPECT_TRUE(net::addressText(reinterpret_cast<const sockaddr *>(&local)).isEmpty());
    EXPECT_TRUE(net::addressText(nullptr).isEmpty());
}
