#pragma once

#include <QString>

#include <optional>

namespace kelvaro {

class SettingsStore;

// Colours are Windows colour values 0x00BBGGRR.
using ColourValue = quint32;

// All persisted options; one field per stored value, named after it.
struct Settings {
    qint32 Port1 = 0; // COM port of the start barrier, 0 = none
    qint32 Alg1 = 0; // trigger level of the start barrier: 0 "Ein", 1 "Aus"
    qint32 Port2 = 0;
    qint32 Alg2 = 0;
    qint32 Timer = 60; // countdown in seconds, 0 = no countdown
    qint32 PktSek = 25; // hundredths of a point per time-point block
    std::optional<qint32> Left; // none: the position the system chooses
    std::optional<qint32> Top;
    qint32 Width = 800;
    qint32 Height = 505;
    bool Sound = true;
    qint32 Acc = 2; // 2 = 1/100 s, 1 = 1/10 s, 0 = whole seconds
    qint32 ELZ = 120; // allowed time in seconds
    ColourValue C0 = 0x000000;
    ColourValue C1 = 0x404040;
    ColourValue C2 = 0x00FFFF;
    ColourValue C3 = 0x00FF00;
    ColourValue C4 = 0x0000FF;
    qint32 SekPachka = 100; // hundredths of a second per time-point block
    qint32 Monitor = 0;
    bool Eli = false;
    qint32 FiltInd = 3;
    QString Zeile1;
    QString Zeile2;
    QString Sound0; // TIMER
    QString Sound1; // halt and continue
    QString Sound2; // ELIMINIEREN
    QString Sound3; // START
    QString Sound4; // STOPP

    // The defaults, with the five sound paths in the given media folder.
    static Settings defaults(const QString& mediaFolder);
};

inline constexpr int MinimumWindowWidth = 800;
inline constexpr int MinimumWindowHeight = 445;

// Reads the stored values in their fixed order over the defaults in `settings`.
// Stops without a word at the first integer that is missing or not an integer,
// and at the first string stored as another type; a missing string reads as
// empty. Returns false when the reading stopped early.
bool ReadSettings(const SettingsStore& store, Settings& settings);

// Writes all 29 values in their fixed order; stops at the first value that
// cannot be written and returns false then.
bool WriteSettings(SettingsStore& store, const Settings& settings);

} // namespace kelvaro
