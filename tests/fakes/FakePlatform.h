#pragma once

#include "FakeSerial.h"
#include "FakeTickClock.h"
#include "Platform.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QVariant>

#include <deque>

namespace kelvaro {

class FakeSound : public SoundPlayer {
public:
    void play(const QString& path, bool wait) override
    {
        played << path;
        waited << wait;
    }
    QStringList played;
    QList<bool> waited;
};

// An in-memory settings key that keeps the type of each value and the order of writes.
class MemorySettingsStore : public SettingsStore {
public:
    bool exists() const override { return m_exists; }
    Read readInt(const QString& name, qint32& value) const override
    {
        if (!values.contains(name))
            return Read::Missing;
        const QVariant v = values.value(name);
        if (v.typeId() != QMetaType::Int)
            return Read::WrongType;
        value = v.toInt();
        return Read::Ok;
    }
    Read readString(const QString& name, QString& value) const override
    {
        if (!values.contains(name))
            return Read::Missing;
        const QVariant v = values.value(name);
        if (v.typeId() != QMetaType::QString)
            return Read::WrongType;
        value = v.toString();
        return Read::Ok;
    }
    bool writeInt(const QString& name, qint32 value) override
    {
        m_exists = true;
        values.insert(name, value);
        writeOrder << name;
        return true;
    }
    bool writeString(const QString& name, const QString& value) override
    {
        m_exists = true;
        values.insert(name, value);
        writeOrder << name;
        return true;
    }
    bool flush() override
    {
        ++flushes;
        return flushFailure.isEmpty();
    }
    QString location() const override { return QStringLiteral("/fake/kelvaro.ini"); }
    QString failure() const override { return flushFailure; }
    void removeKey() override
    {
        values.clear();
        m_exists = false;
    }
    void setExists(bool exists) { m_exists = exists; }

    QMap<QString, QVariant> values;
    QStringList writeOrder;
    int flushes = 0;
    QString flushFailure; // not empty: storing fails with this reason

private:
    bool m_exists = false;
};

class FakeShell : public Shell {
public:
    bool open(const QString& fileOrUrl) override
    {
        opened << fileOrUrl;
        return handlerThere;
    }
    QString printHtml(const QString& path) override
    {
        printed << path;
        return printerName;
    }
    QStringList opened;
    QStringList printed;
    bool handlerThere = true; // false: no browser or viewer can be started
    QString printerName = QStringLiteral("Testdrucker"); // empty: no printer
};

class FakeMonitors : public MonitorList {
public:
    QList<QRect> monitors() const override { return screens; }
    // The platform's own screens at the same positions, when a test asks for them.
    QScreen* screenAt(int index) const override
    {
        return platformScreens ? QGuiApplication::screens().value(index) : nullptr;
    }
    QList<QRect> screens { QRect(0, 0, 1280, 800) };
    bool platformScreens = false;
};

// Answers questions and file pickers from queues; records everything asked and shown.
class ScriptedPrompts : public Prompts {
public:
    bool askYesNo(const QString& question) override
    {
        questions << question;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void error(const QString& text) override { errors << text; }
    void information(const QString& title, const QString& text) override
    {
        infos << title + QLatin1Char('|') + text;
    }
    QString openFileName(const QString&, const QString& folder, const QString& filter) override
    {
        ++openDialogs;
        dialogPaths << folder;
        dialogFilters << filter;
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    QString saveFileName(
        const QString&, const QString& folder, const QString& filter, int& filterIndex) override
    {
        ++saveDialogs;
        dialogPaths << folder;
        dialogFilters << filter;
        offeredFilterIndices << filterIndex;
        if (!filterIndices.empty()) {
            filterIndex = filterIndices.front();
            filterIndices.pop_front();
        }
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    void printerSetup() override { ++printerSetups; }

    std::deque<bool> answers;
    std::deque<QString> fileNames;
    std::deque<int> filterIndices; // the file type picked in the save dialog; none keeps the offered one
    QStringList dialogPaths; // the folder or proposed path each file dialog was given
    QStringList dialogFilters;
    QList<int> offeredFilterIndices;
    QStringList questions;
    QStringList errors;
    QStringList infos;
    int openDialogs = 0;
    int saveDialogs = 0;
    int printerSetups = 0;
};

// Office jobs wait until the test finishes them, so a test sees the program while one runs.
class FakeOffice : public OfficePrograms {
public:
    struct Pending {
        QPointer<QObject> receiver;
        Done done;
    };
    void exportWord(const WordJob& job, QObject* receiver, Done done) override
    {
        wordJobs << job;
        pending.push_back({ receiver, std::move(done) });
    }
    void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) override
    {
        sheets << cells;
        pending.push_back({ receiver, std::move(done) });
    }
    // Ends the oldest job: with an empty text as a success, else as that failure.
    void finish(const QString& failure = {})
    {
        Pending job = pending.front();
        pending.pop_front();
        if (job.receiver)
            job.done(failure);
    }

    QList<WordJob> wordJobs;
    QList<QVector<QStringList>> sheets;
    std::deque<Pending> pending;
};

// All fakes together, with the Platform that hands them to a window.
struct FakePlatform {
    FakeTickClock clock;
    FakeSound sound;
    MemorySettingsStore settings;
    FakeShell shell;
    FakeMonitors monitors;
    ScriptedPrompts prompts;
    FakeSerialService serial;
    FakeOffice office;
    Platform platform { clock, sound, settings, shell, monitors, prompts, office, &serial };
};

} // namespace kelvaro
