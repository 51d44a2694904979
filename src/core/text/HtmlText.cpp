/*
 * Copies the text character by character and replaces the five that matter in markup; as the
 * output is not scanned again, the & of an inserted reference is not escaped twice.
 */
#include "text/HtmlText.h"

namespace kelvaro {

void appendHtmlEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
}

} // namespace kelvaro
