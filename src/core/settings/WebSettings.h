#pragma once

#include <QString>

namespace kelvaro {

class SettingsStore;

// The live results on the local network: a group of its own in the settings file ([Web]), read
// and written apart from the other settings, so their order stays as it is.
struct WebSettings {
    bool Enabled = false;
    qint32 Port = 8080;
    // The address of the network interface the page is offered on; empty: all of them.
    QString Interface;

    bool operator==(const WebSettings&) const = default;
};

inline constexpr qint32 LowestWebPort = 1;
inline constexpr qint32 HighestWebPort = 65535;

// Reads Web/Enabled, Web/Port and Web/Interface over the defaults in `web`. A value that is missing
// or of another type keeps its default, and so does a port outside 1 to 65535.
void ReadWebSettings(const SettingsStore& store, WebSettings& web);

// Writes the three values; false when one cannot be written.
bool WriteWebSettings(SettingsStore& store, const WebSettings& web);

} // namespace kelvaro
