#pragma once

#include <QMap>
#include <QString>

// Every preference the program knows, with its default text. A key without a row reads as the
// empty text (and gets such a row on first use).
namespace SettingDefaults {

QString defaultOf(const QString &key);
// All known keys, in key order.
QStringList keys();

} // namespace SettingDefaults
