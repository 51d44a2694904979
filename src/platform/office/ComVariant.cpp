/*
 * Converts between Qt's values and the system's VARIANT and manages what the VARIANT holds. Each
 * constructor starts from an initialized empty value, so copying and clearing find a valid type
 * tag.
 */
#include "office/ComVariant.h"

#include <oleauto.h>

namespace kelvaro {

ComVariant::ComVariant()
{
    VariantInit(&m_value);
}

ComVariant::ComVariant(const QVariant& value)
    : ComVariant()
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        m_value.vt = VT_BSTR;
        // Copied with its length, so null characters inside the text survive; VariantClear() frees
        // the copy later.
        m_value.bstrVal
            = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
        if (!m_value.bstrVal)
            m_value.vt = VT_EMPTY;
        break;
    }
    case QMetaType::Bool:
        m_value.vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the bool is not assigned directly.
        m_value.boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        m_value.vt = VT_I4;
        m_value.lVal = LONG(value.toLongLong());
        break;
    case QMetaType::Double:
        m_value.vt = VT_R8;
        m_value.dblVal = value.toDouble();
        break;
    default:
        break;
    }
}

ComVariant::ComVariant(const ComVariant& other)
    : ComVariant()
{
    VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value));
}

ComVariant& ComVariant::operator=(const ComVariant& other)
{
    if (this != &other)
        VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value)); // clears what this held first
    return *this;
}

ComVariant::~ComVariant()
{
    VariantClear(&m_value);
}

// The pointer is borrowed, without a reference of its own: it must not be released by the caller,
// nor used after this value is gone unless AddRef() was called.
IDispatch* ComVariant::object() const
{
    if (m_value.vt == VT_DISPATCH)
        return m_value.pdispVal;
    if (m_value.vt == (VT_DISPATCH | VT_BYREF) && m_value.ppdispVal)
        return *m_value.ppdispVal;
    return nullptr;
}

QVariant ComVariant::toQVariant() const
{
    switch (m_value.vt) {
    case VT_BSTR:
        // The length comes from the BSTR itself; a null BSTR counts as length 0.
        return QString::fromWCharArray(m_value.bstrVal, int(SysStringLen(m_value.bstrVal)));
    case VT_BOOL:
        return m_value.boolVal != VARIANT_FALSE;
    case VT_I2:
        return int(m_value.iVal);
    case VT_I4:
        return int(m_value.lVal);
    case VT_INT:
        return int(m_value.intVal);
    case VT_EMPTY:
    case VT_NULL:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_ERROR:
        return {};
    default:
        break;
    }
    // Every kind of number (and dates, currency) through the system's own conversion.
    VARIANT number;
    VariantInit(&number);
    QVariant result;
    // A date of 1.5 (a day and a half after the system's day zero) becomes 1.5; a value that
    // cannot be converted leaves the result invalid.
    if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(&m_value), 0, VT_R8)))
        result = number.dblVal;
    VariantClear(&number);
    return result;
}

} // namespace kelvaro
