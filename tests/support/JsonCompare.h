// Compares a JSON value with an expected one worked out elsewhere: texts,
// booleans, nulls, keys and array lengths exactly, numbers to 12 significant
// digits (the expected side need not add its terms in the program's order).
// Returns the path and both values of the first difference, or an empty text.
// Numbers below a key of `tolerances` (fitted values, which another fit
// reaches only to its own precision) may differ by that much.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <cmath>

namespace tolvanix::test {

inline QString JsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

using JsonTolerances = QHash<QString, double>;

inline QString JsonDifference(const QJsonValue& actual, const QJsonValue& expected, const QString& path = {},
                              const JsonTolerances& tolerances = {}, double tolerance = 0)
{
    const auto differs = [&]() -> QString {
        return (path.isEmpty() ? QStringLiteral("/") : path) + QStringLiteral(": ") + JsonText(actual) +
               QStringLiteral(" instead of ") + JsonText(expected);
    };
    if (actual.type() != expected.type())
        return differs();
    if (expected.isDouble()) {
        const double a = actual.toDouble();
        const double e = expected.toDouble();
        const double allowed = std::max(tolerance, 1e-12 * std::max(1.0, std::fabs(e)));
        return std::fabs(a - e) <= allowed ? QString() : differs();
    }
    if (expected.isArray()) {
        const QJsonArray a = actual.toArray();
        const QJsonArray e = expected.toArray();
        if (a.size() != e.size())
            return path + QStringLiteral(": %1 entries instead of %2").arg(a.size()).arg(e.size());
        for (qsizetype i = 0; i < e.size(); ++i) {
            const QString d =
                JsonDifference(a[i], e[i], path + u'/' + QString::number(i), tolerances, tolerance);
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    if (expected.isObject()) {
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        if (a.keys() != e.keys())
            return path + QStringLiteral(": keys ") + a.keys().join(u',') + QStringLiteral(" instead of ") +
                   e.keys().join(u',');
        for (auto it = e.begin(); it != e.end(); ++it) {
            const QString d = JsonDifference(a.value(it.key()), it.value(), path + u'/' + it.key(),
                                             tolerances, tolerances.value(it.key(), tolerance));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    return actual == expected ? QString() : differs();
}

} // namespace tolvanix::test
