/*
 * Turns socket addresses into numeric text and picks an IPv4 address of this computer from the
 * system's interface list. firstLanAddress() filters the entries and passes a candidate to
 * addressText(), whose empty result on a failed conversion lets the search go on.
 */
#include "platform/net/HostAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace net {

QString addressText(const sockaddr *address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!address)
        return {};
    if (address->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text)))
            return {};
        return QString::fromLatin1(text);
    }
    if (address->sa_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
            in_addr v4{};
            std::memcpy(&v4, v6->sin6_addr.s6_addr + 12, sizeof(v4));
            if (!inet_ntop(AF_INET, &v4, text, sizeof(text)))
                return {};
        } else if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text))) {
            return {};
        }
        return QString::fromLatin1(text);
    }
    return {};
}

QString firstLanAddress()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QString found;
    for (const ifaddrs *entry = list; entry && found.isEmpty(); entry = entry->ifa_next) {
        // An interface can be listed without an address, so the null check must precede reading
        // the family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        found = addressText(entry->ifa_addr);
    }
    // The text in found is a copy, so it outlives the list.
    freeifaddrs(list);
    return found;
}

} // namespace net
