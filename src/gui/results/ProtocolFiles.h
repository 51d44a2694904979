#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace kelvaro {

struct MainContext;
class ResultsProtocol;
class RunCommands;
class OfficeExport;

// The protocol buttons that keep the results table in files: save under one of
// four file types, load a protocol text file back, clear the table. Every file
// is written whole or not at all, and a failure is reported with the file's
// name and the reason while the table stays as it was.
class ProtocolFiles : public QObject {
    Q_OBJECT
public:
    ProtocolFiles(MainContext& context, ResultsProtocol& results, RunCommands& commands, OfficeExport& office,
        std::function<void()> formResize, QObject* parent = nullptr);

    // The save dialog's file types, in their order (1 to 4).
    enum FileType { Csv = 1, Word = 2, WebPage = 3, Text = 4 };
    static QString saveFilter();
    static QString openFilter();

    void sbSaveClick();
    void SaveProtocol();
    bool WriteProtocolText(const QString& fileName);
    bool WriteProtocolCsv(const QString& fileName);
    // Replaces the rows with the file's and ranks them; a file that cannot be
    // read is reported and leaves the table as it was.
    bool ReadProtocolText(const QString& fileName);
    void sbLoadClick();
    void sbCLSClick();

    // Where the file dialogs start: the folder of the last file saved or
    // opened, else the user's documents folder.
    QString dialogFolder() const;

private:
    bool writeFile(const QString& fileName, const QByteArray& bytes);
    void rememberFolder(const QString& fileName);

    MainContext& m_context;
    ResultsProtocol& m_results;
    RunCommands& m_commands;
    OfficeExport& m_office;
    std::function<void()> m_formResize;
    QString m_lastFolder;
};

} // namespace kelvaro
