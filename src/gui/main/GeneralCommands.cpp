/*
 * Connects the main window's help, info, printer and wordmark controls to handlers that work
 * through the shared MainContext. Its paths supply the help file and the caption, its shell opens
 * files and addresses, and its prompts show the messages. The object holds only a reference to the
 * context, which must therefore outlive it.
 */
#include "main/GeneralCommands.h"

#include "ProductInfo.h"
#include "main/ClickPanel.h"
#include "main/MainContext.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

namespace kelvaro {

GeneralCommands::GeneralCommands(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    // The controls must already exist when this constructor runs, because connect takes the
    // pointers as they are now.
    MainControls& ui = m_context.ui;
    connect(ui.bHelp, &QPushButton::clicked, this, &GeneralCommands::bHelpClick);
    connect(ui.Hilfe1, &QAction::triggered, this, &GeneralCommands::bHelpClick);
    connect(ui.mHilfe, &QAction::triggered, this, &GeneralCommands::bHelpClick);
    connect(ui.sbInfo, &QToolButton::clicked, this, &GeneralCommands::sbInfoClick);
    connect(ui.Drucker1, &QAction::triggered, this, &GeneralCommands::Drucker1Click);
    for (ClickLabel* label : ui.wordmark)
        connect(label, &ClickLabel::clicked, this, &GeneralCommands::ImageDEClick);
}

void GeneralCommands::bHelpClick()
{
    const QString help = m_context.paths.helpFile();
    // Tested first so that a missing file and a browser that does not start give different
    // messages; the absolute path shows where the file was expected even if helpFile() is
    // relative.
    if (!QFileInfo::exists(help)) {
        m_context.platform.prompts.error(QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.")
                                             .arg(QFileInfo(help).absoluteFilePath()));
        return;
    }
    if (!m_context.platform.shell.open(help))
        m_context.platform.prompts.error(
            QStringLiteral("Für die Hilfe %1 konnte kein Browser gestartet werden. Öffnen Sie die Datei "
                           "von Hand in einem Browser.")
                .arg(QDir::toNativeSeparators(QFileInfo(help).absoluteFilePath())));
}

void GeneralCommands::sbInfoClick()
{
    const QString address = QString::fromLatin1(MakerWebAddress);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the caption would
    // stay as text.
    m_context.platform.prompts.information(QStringLiteral("Info"),
        QStringLiteral("%1\n\nZeitmessung für Wettbewerbe, die Lauf für Lauf gewertet werden: "
                       "Countdown, Uhr auf 1/100 s, Strafpunkte, Lichtschranken, zweiter Monitor "
                       "und Zeitenprotokoll.\n\nhttp://%2")
            .arg(m_context.paths.caption(), address));
}

void GeneralCommands::Drucker1Click()
{
    m_context.platform.prompts.printerSetup();
}

void GeneralCommands::ImageDEClick()
{
    // The scheme is added here and in the info text, so the constant must not contain one.
    const QString address = QStringLiteral("http://") + QString::fromLatin1(MakerWebAddress);
    if (!m_context.platform.shell.open(address))
        m_context.platform.prompts.error(
            QStringLiteral("Für %1 konnte kein Browser gestartet werden.").arg(address));
}

} // namespace kelvaro
