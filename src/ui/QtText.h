#pragma once
// The conversions between the standard library's strings and colours and
// Qt's that the windows make throughout, defined once for them all.
#include <QByteArray>
#include <QColor>
#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>

#include "common/Color.h"

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::string Text(const QLineEdit* field) { return field->text().toStdString(); }
inline QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }
// The bytes of a byte array, not copied: valid while it is unchanged.
inline std::string_view BytesView(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
