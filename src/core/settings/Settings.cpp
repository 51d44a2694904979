/*
 * Moves the settings between the Settings struct and a SettingsStore. Reading overlays stored
 * values on what the caller passes in, usually defaults(), and a Reader remembers the first
 * failure so that the later reads do nothing. Writing chains its calls in the same spirit and
 * flushes at the end. Names and types have to match in both directions, or a saved value is not
 * found again.
 */
#include "Settings.h"

#include "SettingsStore.h"

namespace kelvaro {

// Only the sound paths are set here; the other fields keep the initial values from the struct.
Settings Settings::defaults(const QString& mediaFolder)
{
    Settings s;
    s.Sound0 = mediaFolder + QStringLiteral("/chimes.wav");
    s.Sound1 = mediaFolder + QStringLiteral("/ding.wav");
    s.Sound2 = mediaFolder + QStringLiteral("/chord.wav");
    s.Sound3 = mediaFolder + QStringLiteral("/start.wav");
    s.Sound4 = mediaFolder + QStringLiteral("/ringout.wav");
    return s;
}

namespace {

// Once m_stopped is set, each reading method leaves its field as it was, so the caller can list
// the reads without checking every one.
class Reader {
public:
    explicit Reader(const SettingsStore& store)
        : m_store(store)
    {
    }

    bool stopped() const { return m_stopped; }

    // A missing integer stops the reading just as a wrong type does, unlike a missing string.
    void integer(const char* name, qint32& field)
    {
        if (m_stopped)
            return;
        qint32 value = 0;
        if (m_store.readInt(QLatin1String(name), value) == SettingsStore::Read::Ok)
            field = value;
        else
            m_stopped = true;
    }

    // The 0 is only a placeholder for the call: when reading stops, an empty optional stays empty.
    void integer(const char* name, std::optional<qint32>& field)
    {
        qint32 value = field.value_or(0);
        integer(name, value);
        if (!m_stopped)
            field = value;
    }

    // The store knows signed integers only; after a stop the cast returns the old colour
    // unchanged.
    void colour(const char* name, ColourValue& field)
    {
        qint32 value = static_cast<qint32>(field);
        integer(name, value);
        field = static_cast<ColourValue>(value);
    }

    void boolean(const char* name, bool& field)
    {
        qint32 value = field ? 1 : 0;
        integer(name, value);
        field = value != 0;
    }

    void string(const char* name, QString& field)
    {
        if (m_stopped)
            return;
        QString value;
        switch (m_store.readString(QLatin1String(name), value)) {
        case SettingsStore::Read::Ok:
            field = value;
            break;
        // Absence overrides the default too: without a stored Sound0 its default path is cleared,
        // and reading goes on.
        case SettingsStore::Read::Missing:
            field.clear();
            break;
        case SettingsStore::Read::WrongType:
            m_stopped = true;
            break;
        }
    }

private:
    const SettingsStore& m_store;
    bool m_stopped = false;
};

} // namespace

bool ReadSettings(const SettingsStore& store, Settings& s)
{
    // No key yet, as on a first start, counts as success and leaves the defaults.
    if (!store.exists())
        return true;
    Reader r(store);
    // Values read before a stop are kept: if Timer fails, the ports and levels are already taken
    // over and everything from Timer on keeps its default.
    r.integer("Port1", s.Port1);
    r.integer("Alg1", s.Alg1);
    r.integer("Port2", s.Port2);
    r.integer("Alg2", s.Alg2);
    r.integer("Timer", s.Timer);
    r.integer("PktSek", s.PktSek);
    r.integer("Left", s.Left);
    r.integer("Top", s.Top);
    r.integer("Width", s.Width);
    r.integer("Height", s.Height);
    r.boolean("Sound", s.Sound);
    r.integer("Acc", s.Acc);
    r.integer("ELZ", s.ELZ);
    r.colour("C0", s.C0);
    r.colour("C1", s.C1);
    r.colour("C2", s.C2);
    r.colour("C3", s.C3);
    r.colour("C4", s.C4);
    r.integer("SekPachka", s.SekPachka);
    r.integer("Monitor", s.Monitor);
    r.boolean("Eli", s.Eli);
    r.integer("FiltInd", s.FiltInd);
    r.string("Zeile1", s.Zeile1);
    r.string("Zeile2", s.Zeile2);
    r.string("Sound0", s.Sound0);
    r.string("Sound1", s.Sound1);
    r.string("Sound2", s.Sound2);
    r.string("Sound3", s.Sound3);
    r.string("Sound4", s.Sound4);
    return !r.stopped();
}

bool WriteSettings(SettingsStore& store, const Settings& s)
{
    const auto i
        = [&store](const char* name, qint32 value) { return store.writeInt(QLatin1String(name), value); };
    const auto t = [&store](const char* name, const QString& value) {
        return store.writeString(QLatin1String(name), value);
    };
    // The first failure skips the remaining writes but does not undo the earlier ones. An unset
    // Left or Top is stored as 0 and therefore reads back as a set position.
    const bool written = i("Left", s.Left.value_or(0)) && i("Top", s.Top.value_or(0)) && i("Width", s.Width)
        && i("Height", s.Height) && i("Sound", s.Sound ? 1 : 0) && i("Port1", s.Port1) && i("Alg1", s.Alg1)
        && i("Port2", s.Port2) && i("Alg2", s.Alg2) && i("Timer", s.Timer) && i("ELZ", s.ELZ)
        && i("PktSek", s.PktSek) && i("Acc", s.Acc) && i("C0", qint32(s.C0)) && i("C1", qint32(s.C1))
        && i("C2", qint32(s.C2)) && i("C3", qint32(s.C3)) && i("C4", qint32(s.C4))
        && i("SekPachka", s.SekPachka) && i("Monitor", s.Monitor) && i("Eli", s.Eli ? 1 : 0)
        && i("FiltInd", s.FiltInd) && t("Zeile1", s.Zeile1) && t("Zeile2", s.Zeile2) && t("Sound0", s.Sound0)
        && t("Sound1", s.Sound1) && t("Sound2", s.Sound2) && t("Sound3", s.Sound3) && t("Sound4", s.Sound4);
    return written && store.flush();
}

} // namespace kelvaro
