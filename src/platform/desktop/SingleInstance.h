#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace kelvaro {

// One running copy of the program per results folder of a user. The first start
// takes a lock file in that folder and listens on a local socket named after it
// (only the user may connect); a later start asks the running copy to bring its
// window to the front and ends when it answers.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First, // this copy runs and answers later starts
        Answered, // a running copy brought its window to the front: end this one
        NoAnswer, // a copy holds the lock but did not answer in time
    };

    // `folder` is what one copy guards (the results journal's folder).
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Start claim(int answerMs = 1000);
    // What the running copy does when a later start asks for its window.
    void onRaise(std::function<void()> raise) { m_raise = std::move(raise); }
    // The process id of the copy that holds the lock, 0 when unknown.
    qint64 ownerPid() const;
    const QString& serverName() const { return m_name; }

private:
    bool askRunningCopy(int answerMs);
    void listen();
    void answer();

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_raise;
};

} // namespace kelvaro
