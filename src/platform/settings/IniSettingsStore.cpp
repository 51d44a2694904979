#include "settings/IniSettingsStore.h"

#include "text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QVariant>

namespace kelvaro {

namespace {

// The text of a value as the file holds it. Values written in this run are still
// typed in QSettings' cache; they are turned into the text that the file will
// hold, so a value reads the same before and after the next start.
std::optional<QString> plainText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        return std::nullopt; // a list, a byte array, an @Variant
    }
}

// Whether the "@" at `at` can begin a value as Qt reads it: after the "=", a comma or a quote
// (blanks between), or after an escape Qt may drop.
bool beginsValue(const QByteArray& bytes, qsizetype at)
{
    qsizetype i = at - 1;
    while (i >= 0 && (bytes[i] == ' ' || bytes[i] == '\t'))
        --i;
    if (i < 0)
        return true;
    const char c = bytes[i];
    return c == '=' || c == ',' || c == '"' || c == '\n' || c == '\r' || (i > 0 && bytes[i - 1] == '\\');
}

// The end (after its "(") of a typed value's marker that starts at `at` as Qt reads it, or -1 for
// none. Qt drops a backslash with a character it knows no escape for and joins continued lines,
// so "@Variant\q(" and "@Vari\<line end>ant(" are markers too; a name with an escape Qt does know
// ("@\x56ariant(") is taken for one when its "(" follows soon.
qsizetype markerEnd(const QByteArray& bytes, qsizetype at)
{
    static const QByteArray known("abfnrtv\"'?\\x01234567");
    QByteArray name;
    bool escaped = false;
    qsizetype i = at + 1;
    while (i < bytes.size() && name.size() < (escaped ? 24 : 9)) {
        const char c = bytes[i];
        if (c == '\\' && i + 1 < bytes.size()) {
            if (known.contains(bytes[i + 1])) {
                escaped = true;
                name += '?';
            }
            i += 2;
            if (bytes[i - 1] == '\r' && i < bytes.size() && bytes[i] == '\n')
                ++i; // a continued line ended by CR LF
            continue;
        }
        name += c;
        ++i;
        if (c == '(')
            return name == "Variant(" || name == "DateTime(" || escaped ? i : -1;
        if (!escaped && !QByteArray("Variant(").startsWith(name) && !QByteArray("DateTime(").startsWith(name))
            return -1;
    }
    return -1;
}

// Qt reads "@Variant(...)" and "@DateTime(...)" values from a binary stream, and a damaged stream
// can claim a length of gigabytes. This program never writes such values: before Qt decodes the
// file, each marker (also one that Qt's unescaping would make, markerEnd) is replaced by one that
// Qt takes for plain text, so the setting counts as mistyped and is written anew at the end; an
// escaped "@" (\x40, \100), which this program never writes, is made a plain character too.
// Everything else stays byte for byte, and the file is replaced whole or not at all. True when
// the file was changed.
bool neutraliseStreamedValues(const QString& path)
{
    constexpr qint64 LargestSettingsFile = 4 * 1024 * 1024;
    QFile file(path);
    if (file.size() > LargestSettingsFile || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    bool changed = false;
    for (const QByteArray& escapedAt : { QByteArrayLiteral("\\x40"), QByteArrayLiteral("\\100") }) {
        for (qsizetype at = bytes.indexOf(escapedAt); at >= 0; at = bytes.indexOf(escapedAt, at)) {
            bytes.replace(at, escapedAt.size(), "@_");
            changed = true;
        }
    }
    // An "@" before another makes it an escaped text ("@@Variant(" is the text "@Variant("): kept.
    for (qsizetype at = bytes.indexOf('@'); at >= 0; at = bytes.indexOf('@', at + 1)) {
        if ((at > 0 && bytes[at - 1] == '@') || (at + 1 < bytes.size() && bytes[at + 1] == '@')
            || !beginsValue(bytes, at))
            continue;
        const qsizetype end = markerEnd(bytes, at);
        if (end < 0)
            continue;
        bytes.replace(at, end - at, "@Invalid__(");
        changed = true;
    }
    if (!changed)
        return false;
    // Qt takes the file again only when its size or time changed, and the time may stay within
    // the same instant: the size always changes.
    if (bytes.size() == file.size())
        bytes.append('\n');
    QSaveFile cleaned(path);
    if (!cleaned.open(QIODevice::WriteOnly))
        return false;
    cleaned.write(bytes);
    return cleaned.commit();
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& programTitle)
    : IniSettingsStore(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Software"), programTitle))
{
}

std::unique_ptr<IniSettingsStore> IniSettingsStore::atFile(const QString& filePath)
{
    return std::unique_ptr<IniSettingsStore>(
        new IniSettingsStore(std::make_unique<QSettings>(filePath, QSettings::IniFormat)));
}

IniSettingsStore::IniSettingsStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
    // Qt has taken the file's text but decodes the values only at the first access: the text is
    // made safe and taken again before that.
    if (neutraliseStreamedValues(m_settings->fileName()))
        m_settings->sync();
    // Values written by this program never carry a fallback to other files.
    m_settings->setFallbacksEnabled(false);
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::fileName() const
{
    return m_settings->fileName();
}

bool IniSettingsStore::exists() const
{
    // The program's values stand outside any group; a file with only the port
    // table [Ports] holds none of them.
    return QFile::exists(m_settings->fileName()) && !m_settings->childKeys().isEmpty();
}

std::optional<QString> IniSettingsStore::textInFile(const QString& name) const
{
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool topLevel = true; // the program's values stand before any group or in [General]
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            topLevel = line == QLatin1String("[General]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (topLevel && equals > 0 && line.left(equals).trimmed() == name)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

std::optional<QString> IniSettingsStore::valueText(const QString& name) const
{
    // A typed value ("@Variant(...)", "@ByteArray(...)") is never written by this program, and
    // Qt would decode it from a binary stream whose lengths a damaged file can make gigabytes
    // large: it is a mistyped value without being decoded. "@@" is an escaped "@" of a text.
    const std::optional<QString> raw = textInFile(name);
    if (raw && raw->startsWith(QLatin1Char('@')) && !raw->startsWith(QLatin1String("@@")))
        return std::nullopt;
    const QVariant value = m_settings->value(name);
    // A text with commas typed by hand without quotes ("Titel, mit Komma") is what the person wrote.
    if (value.typeId() == QMetaType::QStringList)
        return textInFile(name);
    return plainText(value);
}

SettingsStore::Read IniSettingsStore::readInt(const QString& name, qint32& value) const
{
    if (!m_settings->contains(name))
        return Read::Missing;
    const std::optional<QString> text = valueText(name);
    if (!text)
        return Read::WrongType;
    const std::optional<qint32> number = parseWholeNumber(*text);
    if (!number)
        return Read::WrongType;
    value = *number;
    return Read::Ok;
}

SettingsStore::Read IniSettingsStore::readString(const QString& name, QString& value) const
{
    if (!m_settings->contains(name))
        return Read::Missing;
    const std::optional<QString> text = valueText(name);
    if (!text)
        return Read::WrongType;
    value = *text;
    return Read::Ok;
}

bool IniSettingsStore::writeInt(const QString& name, qint32 value)
{
    m_settings->setValue(name, value);
    return m_settings->isWritable();
}

bool IniSettingsStore::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(name, value);
    return m_settings->isWritable();
}

bool IniSettingsStore::flush()
{
    m_settings->sync();
    m_failure.clear();
    if (m_settings->status() == QSettings::NoError)
        return true;
    // QSettings tells only the kind of failure; the system's reason comes from trying the file.
    const QFileInfo info(m_settings->fileName());
    QFile probe(info.absoluteFilePath());
    if (!QDir().mkpath(info.absolutePath()))
        m_failure = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(info.absolutePath());
    else if (!probe.open(QIODevice::ReadWrite))
        m_failure = probe.errorString();
    else if (m_settings->status() == QSettings::FormatError)
        m_failure = QStringLiteral("Die Datei ist keine gültige Einstellungsdatei.");
    else
        m_failure = QStringLiteral("Die Datei konnte nicht ersetzt werden.");
    return false;
}

void IniSettingsStore::removeKey()
{
    // The groups ([Ports], written by hand) are no values of the program and stay.
    for (const QString& name : m_settings->childKeys())
        m_settings->remove(name);
    m_settings->sync();
    if (m_settings->allKeys().isEmpty())
        QFile::remove(m_settings->fileName());
}

} // namespace kelvaro
