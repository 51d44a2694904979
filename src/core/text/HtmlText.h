#pragma once

#include <QString>
#include <QStringView>

namespace kelvaro {

// Appends the text for an HTML page: &, <, >, " and ' as character references, so a name shows as
// the text it is, in element content and in quoted attribute values alike.
void appendHtmlEscaped(QString& out, QStringView text);

} // namespace kelvaro
