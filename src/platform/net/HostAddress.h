#pragma once

// This computer's addresses as text, from the system's own calls (no
// network library is loaded for them).

#include <QString>

struct sockaddr;

namespace net {

// The numeric text of an IPv4 or IPv6 socket address ("192.168.1.20",
// "fe80::1"); an IPv4 address mapped into IPv6 reads as the IPv4 one.
// Empty for any other family.
QString addressText(const sockaddr *address);

// The first IPv4 address of an interface that is up and not the loopback,
// in the order the system lists them; empty when there is none.
QString firstLanAddress();

} // namespace net
