#pragma once

#include <QString>

namespace kelvaro {

// The maker's web address (a host name): the wordmark shows its ending and
// opens it, and the results page names it.
inline constexpr char MakerWebAddress[] = "kelvaro.example.org";

// The product name as the wordmark shows it, in a red and a green part.
inline constexpr char ProductNameFirst[] = "Kelv";
inline constexpr char ProductNameSecond[] = "aro";

// The address from its last "." on, as the wordmark shows it.
inline QString makerAddressEnding()
{
    const QString address = QString::fromLatin1(MakerWebAddress);
    return address.mid(address.lastIndexOf(QLatin1Char('.')));
}

} // namespace kelvaro
