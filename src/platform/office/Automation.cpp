/*
 * Drives another program through COM by member names known only at run time. An object comes from
 * create or attach, and call, get and put pass through invoke, which looks up the name, packs the
 * arguments and reports errors. The first failure is kept as a German text, and after it these
 * methods do nothing, so a caller can run a whole sequence and check for failure at its end. The
 * calling thread needs COM initialized first.
 */
#include "office/Automation.h"

#include <objbase.h>
#include <oleauto.h>

#include <vector>

namespace kelvaro {

namespace {

const OLECHAR* wide(const QString& text)
{
    // Points into the text's own buffer, so it is valid only while that text lives unchanged.
    return reinterpret_cast<const OLECHAR*>(text.utf16());
}

QString fromBstr(BSTR text)
{
    // The length comes from the BSTR itself. The text is copied, and freeing the BSTR stays with
    // the caller.
    return text ? QString::fromWCharArray(text, int(SysStringLen(text))).trimmed() : QString();
}

bool classOf(const QString& progId, CLSID& clsid)
{
    return SUCCEEDED(CLSIDFromProgID(wide(progId), &clsid));
}

// QueryInterface adds a reference that goes to the result, so the caller still releases its own.
// An object without IDispatch gives an empty value.
ComVariant holding(IUnknown* unknown)
{
    ComVariant result;
    IDispatch* dispatch = nullptr;
    if (unknown && SUCCEEDED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        result.get()->vt = VT_DISPATCH;
        result.get()->pdispVal = dispatch; // released with the value
    }
    return result;
}

} // namespace

Automation::Automation(QString program)
    : m_program(std::move(program))
{
}

bool Automation::registered(const QString& progId)
{
    CLSID clsid;
    return classOf(progId, clsid);
}

QString Automation::describe(long result)
{
    // Going through quint32 keeps the minus sign of a failed HRESULT out: E_POINTER reads "Fehler
    // 0x80004003".
    QString text
        = QStringLiteral("Fehler 0x%1")
              .arg(QString::number(quint32(result), 16).toUpper().rightJustified(8, QLatin1Char('0')));
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and expects the address of
    // the pointer, hence the cast. LocalFree below releases it and accepts null when no text was
    // found.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
        DWORD(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length > 0 && buffer) {
        const QString system = QString::fromWCharArray(buffer, int(length)).trimmed();
        if (!system.isEmpty())
            text += QStringLiteral(": ") + system;
    }
    LocalFree(buffer);
    return text;
}

void Automation::fail(const QString& what, long result, const QString& detail)
{
    // Later failures must not replace the first, which names the cause.
    if (failed())
        return;
    m_failure = what + QStringLiteral("\n\nEinzelheiten: ");
    // With a detail from the program, only the code is kept from describe: the part before its
    // first colon, such as "Fehler 0x80004003".
    if (!detail.isEmpty())
        m_failure += detail + QStringLiteral(" (") + describe(result).section(QLatin1Char(':'), 0, 0)
            + QLatin1Char(')');
    else
        m_failure += describe(result);
}

ComVariant Automation::create(const QString& progId)
{
    if (failed())
        return {};
    CLSID clsid;
    // Asks directly instead of through classOf, because the message needs the result code.
    const HRESULT known = CLSIDFromProgID(wide(progId), &clsid);
    if (FAILED(known)) {
        fail(QStringLiteral(
                 "%1 ist auf diesem Rechner nicht installiert (\u201E%2\u201C ist nicht registriert).")
                 .arg(m_program, progId),
            known);
        return {};
    }
    IUnknown* unknown = nullptr;
    const HRESULT made = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
        IID_IUnknown, reinterpret_cast<void**>(&unknown));
    if (FAILED(made)) {
        fail(QStringLiteral("%1 lie\u00DF sich nicht starten.").arg(m_program), made);
        return {};
    }
    ComVariant result = holding(unknown);
    // The result holds its own reference by now, so the one from CoCreateInstance is given back.
    unknown->Release();
    if (!result.isObject())
        fail(QStringLiteral("%1 bietet keine Automatisierung an (\u201E%2\u201C).").arg(m_program, progId),
            E_NOINTERFACE);
    return result;
}

ComVariant Automation::attach(const QString& progId)
{
    CLSID clsid;
    IUnknown* unknown = nullptr;
    // Finding no running program is not recorded as a failure: the caller gets an empty value and
    // can go on to create.
    if (failed() || !classOf(progId, clsid) || FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown)
        return {};
    ComVariant result = holding(unknown);
    unknown->Release();
    return result;
}

ComVariant Automation::call(const ComVariant& object, const QString& member, const QVariantList& arguments,
    const NamedArguments& named)
{
    return invoke(object, member, DISPATCH_METHOD, arguments, named, nullptr);
}

ComVariant Automation::get(const ComVariant& object, const QString& member, const QVariantList& arguments)
{
    return invoke(object, member, DISPATCH_PROPERTYGET, arguments, {}, nullptr);
}

void Automation::put(
    const ComVariant& object, const QString& member, const QVariantList& arguments, const QVariant& value)
{
    invoke(object, member, DISPATCH_PROPERTYPUT, arguments, {}, &value);
}

ComVariant Automation::invoke(const ComVariant& object, const QString& member, unsigned short kind,
    const QVariantList& arguments, const NamedArguments& named, const QVariant* value)
{
    if (failed())
        return {};
    IDispatch* dispatch = object.object();
    if (!dispatch) {
        fail(QStringLiteral("%1: f\u00FCr \u201E%2\u201C fehlt das Objekt.").arg(m_program, member),
            E_POINTER);
        return {};
    }
    // The member's number first, then those of its named arguments.
    QStringList names { member };
    // After the lookup ids[0] is the member and ids[i + 1] the named argument i.
    for (const auto& [name, argument] : named)
        names << name;
    // These point into the strings of names, which must stay unchanged until GetIDsOfNames has
    // returned.
    std::vector<LPOLESTR> namePointers;
    for (const QString& name : names)
        namePointers.push_back(const_cast<LPOLESTR>(wide(name)));
    std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
    const HRESULT found = dispatch->GetIDsOfNames(
        IID_NULL, namePointers.data(), UINT(names.size()), LOCALE_USER_DEFAULT, ids.data());
    if (FAILED(found)) {
        fail(QStringLiteral("%1 kennt den Aufruf \u201E%2\u201C nicht.").arg(m_program, member), found);
        return {};
    }

    // The arguments go in reverse order, the named ones (or the value set) first.
    std::vector<ComVariant> values;
    std::vector<DISPID> namedIds;
    if (value) {
        values.emplace_back(*value);
        // COM requires the new value of a property to be passed as an argument named by this
        // special number.
        namedIds.push_back(DISPID_PROPERTYPUT);
    }
    for (qsizetype i = 0; i < named.size(); ++i) {
        values.emplace_back(named[i].second);
        namedIds.push_back(ids[size_t(i) + 1]);
    }
    // For arguments a, b and a named n = c, values becomes c, b, a and namedIds holds the number
    // of n alone; COM matches the named numbers to the front of the array.
    for (qsizetype i = arguments.size() - 1; i >= 0; --i)
        values.emplace_back(arguments[i]);
    // COM needs one contiguous array of plain VARIANTs. values must outlive the Invoke call, since
    // these copies share its strings and objects.
    std::vector<VARIANT> raw;
    for (const ComVariant& v : values)
        raw.push_back(*v.get()); // shallow: the values keep owning what they hold

    DISPPARAMS parameters {};
    parameters.rgvarg = raw.empty() ? nullptr : raw.data();
    parameters.cArgs = UINT(raw.size());
    parameters.rgdispidNamedArgs = namedIds.empty() ? nullptr : namedIds.data();
    parameters.cNamedArgs = UINT(namedIds.size());
    EXCEPINFO exception {};
    UINT wrongArgument = 0;
    ComVariant result;
    const HRESULT done = dispatch->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
        kind == DISPATCH_PROPERTYPUT ? nullptr : result.get(), &exception, &wrongArgument);
    if (done == DISP_E_EXCEPTION) {
        // A program may put off filling in the error details; this callback has to run before they
        // are read.
        if (exception.pfnDeferredFillIn)
            exception.pfnDeferredFillIn(&exception);
        const QString text = fromBstr(exception.bstrDescription);
        const QString source = fromBstr(exception.bstrSource);
        // Whoever receives the exception frees its strings; both texts needed were copied above.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // A program fills in either scode or wCode. A wCode is wrapped into a failure code, so
        // 1000 becomes 0x800403E8.
        const HRESULT code
            = exception.scode ? exception.scode : MAKE_HRESULT(1, FACILITY_ITF, exception.wCode);
        QString detail = text;
        if (!source.isEmpty() && !text.isEmpty())
            detail = source + QStringLiteral(": ") + text;
        fail(QStringLiteral("%1 meldet einen Fehler bei \u201E%2\u201C.").arg(m_program, member), code,
            detail);
        return {};
    }
    if (FAILED(done)) {
        QString what = QStringLiteral("%1 hat den Aufruf \u201E%2\u201C abgelehnt.").arg(m_program, member);
        // COM sets the index for these two errors, counted in the reversed array: with three plain
        // arguments, index 0 is the last one and is shown as 3 - 0 = 3.
        if (done == DISP_E_TYPEMISMATCH || done == DISP_E_PARAMNOTFOUND)
            what += QStringLiteral(" (Argument %1)").arg(raw.size() - wrongArgument);
        fail(what, done);
        return {};
    }
    return result;
}

} // namespace kelvaro
