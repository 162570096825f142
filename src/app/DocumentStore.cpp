#include "app/DocumentStore.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace app {

namespace {

constexpr int kDuplicateKey = 1062;

} // namespace

DocumentSaveResult saveDrawingNumber(bool drawsNumber, const std::function<DocumentSaveResult()> &run,
                                     const std::function<DocumentSaveResult()> &tooOften)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return db::retryDeadlocks(run);
        } catch (const db::Error &e) {
            if (!drawsNumber || e.code() != kDuplicateKey)
                throw;
            if (attempt >= kNumberRuns)
                return tooOften();
        }
    }
}

std::optional<QString> nextDayNumber(db::Connection &connection, const QString &table, const QString &column,
                                     const QDate &date, int digits, const QString &condition, const QVariantMap &values)
{
    const QString day = date.toString(QStringLiteral("yyMMdd"));
    db::Query q(connection, QStringLiteral("select max(%1) from %2 where %1 like :day and char_length(%1)=%3%4")
                                .arg(column, table)
                                .arg(day.size() + digits)
                                .arg(condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition));
    q.bind(QStringLiteral("day"), day + QString(digits, u'_'));
    for (auto v = values.begin(); v != values.end(); ++v)
        q.bind(v.key(), v.value());
    q.open();
    const QString last = q.field(0).asString();
    const qint64 next = last.isEmpty() ? 1 : last.right(digits).toLongLong() + 1;
    if (QString::number(next).size() > digits)
        return std::nullopt;
    return day + QStringLiteral("%1").arg(next, digits, 10, QLatin1Char('0'));
}

} // namespace app
