#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;

class QScreen;

namespace kelvaro {

class SerialService;
class SettingsStore;

// Milliseconds from a steady clock as a 32-bit count that wraps like the system
// tick count (after 49.7 days).
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual quint32 now() const = 0;
};

// Wave playback. A missing or unplayable file gives the default sound; without
// an audio device nothing is heard and nothing waits forever.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starting a sound without waiting cuts off the one still playing.
    virtual void play(const QString& path, bool wait) = 0;
    // Gets a sound ready ahead of its first play, so that it starts at once then.
    virtual void preload(const QString& path) { Q_UNUSED(path); }
};

// The desktop's handlers for files and web addresses.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or a web address with the system's handler; false when none could be started.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Prints an HTML file on the chosen or the default printer without questions; the printer's
    // name, empty when there is no printer or the page could not be printed.
    virtual QString printHtml(const QString& path) = 0;
};

class MonitorList {
public:
    virtual ~MonitorList() = default;
    // The screens in the system's order, the primary one first, with their geometry.
    virtual QList<QRect> monitors() const = 0;
    // The system's screen at a position of that list, where there is one: a window
    // goes onto it before it takes the bounds (separate X screens all start at 0,0).
    virtual QScreen* screenAt(int index) const
    {
        Q_UNUSED(index);
        return nullptr;
    }
};

// Modal questions, messages and file pickers: the real dialogs in the program,
// scripted answers in tests.
class Prompts {
public:
    virtual ~Prompts() = default;
    // True only for "Ja".
    virtual bool askYesNo(const QString& question) = 0;
    virtual void error(const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    // An empty text when the operator cancels.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(
        const QString& title, const QString& folder, const QString& filter, int& filterIndex)
        = 0;
    virtual void printerSetup() = 0;
};

// The word processor and the spreadsheet program, reached on Linux through LibreOffice.
// Their work takes seconds: a job reports when it is done, and the program runs on
// meanwhile. Jobs run one after the other in the order given.
class OfficePrograms {
public:
    struct WordJob {
        QString templatePath; // opened as a template: the file itself stays unchanged
        QString text; // the table as lines of TAB-separated cells, ended by CR LF
        int columns = 10; // the table the text becomes
        QString fileName; // full path of the Word 97 document to save
        bool keepOpen = false; // true: the document stays open and shown, else it is closed
    };
    // Empty on success, else what went wrong, in words for the operator.
    using Done = std::function<void(const QString& failure)>;

    virtual ~OfficePrograms() = default;
    // `done` is called on the GUI thread, and not at all once `receiver` is gone.
    virtual void exportWord(const WordJob& job, QObject* receiver, Done done) = 0;
    // A new, visible, unsaved sheet holding the cells, its columns fitted.
    virtual void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) = 0;
};

// The services handed to the windows at construction.
struct Platform {
    TickClock& clock;
    SoundPlayer& sound;
    SettingsStore& settings;
    Shell& shell;
    MonitorList& monitors;
    Prompts& prompts;
    OfficePrograms& office;
    // The serial lines of the light barriers; none means the machine has no
    // serial ports to offer.
    SerialService* serial = nullptr;
};

} // namespace kelvaro
