#pragma once
// The conversions between the standard library's strings and colours and
// Qt's that the windows make throughout, defined once for them all.
#include <QColor>
#include <QLineEdit>
#include <QString>
#include <string>

#include "common/Color.h"

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::string Text(const QLineEdit* field) { return field->text().toStdString(); }
inline QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }
