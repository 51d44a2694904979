#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;

namespace kelvaro {

// The word processor and the spreadsheet program, reached through LibreOffice (on Windows through
// Word and Excel first).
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

} // namespace kelvaro
