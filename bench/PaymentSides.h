#pragma once

// A payment of 100 documents saved three ways, for the payment benches of
// both sides of trade: through the program's script, its statements sent
// bare, and the same payment written by hand with one aggregate for the
// open amounts. The payment is "BENCHPAY" of 2025-06-01: 1,000 on each of
// the documents numberOf(1) .. numberOf(100), paid 100,000 in cash; every
// side deletes it again (untimed) through the program's delete, so that the
// open amounts stay where they were.

#include "BareClient.h"
#include "BenchFill.h"
#include "BenchOptions.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "trade/PaymentScript.h"

#include <QElapsedTimer>

#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

class PaymentSides {
public:
    PaymentSides(db::Connection &c, MYSQL *bare, const trade::PaymentSide &side, QString partner,
                 QString documentCode, std::function<QString(int)> numberOf)
        : m_c(c), m_bare(bare), m_side(side), m_partner(std::move(partner)), m_code(std::move(documentCode)),
          m_numberOf(std::move(numberOf))
    {
        m_env.UserId = QStringLiteral("BENCH");
    }

    // The documents as a list of literals, for "IN (...)".
    QString listed() const
    {
        QStringList l;
        for (int i = 1; i <= kDocuments; ++i)
            l << QStringLiteral("'%1'").arg(m_numberOf(i));
        return l.join(u',');
    }

    // The by-hand side: the payment's rows, then `settle` (the documents'
    // open amounts and the partner's balance), in one transaction.
    QStringList byHand(const QStringList &settle) const
    {
        const trade::PaymentSide &s = m_side;
        QStringList allocations;
        for (int i = 1; i <= kDocuments; ++i)
            allocations << QStringLiteral("('BENCHPAY', %1, '%2', '%3', 1000, 'IDR', 1)").arg(i).arg(m_code, m_numberOf(i));
        QStringList sql{QStringLiteral("START TRANSACTION"),
                        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('BENCHPAY', '2025-06-01', '%5')")
                            .arg(s.headerTable, s.numberField, s.dateField, s.partnerField, m_partner),
                        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, Nilai, Valas, ExRate) VALUES ")
                                .arg(s.allocationTable, s.numberField, s.allocationItem, s.documentCode, s.documentNumber)
                            + allocations.join(u','),
                        QStringLiteral("INSERT INTO %1 (%2, %3, KodeByr, Nilai, Valas, ExRate)"
                                       " VALUES ('BENCHPAY', 1, 'TUNAI', 100000, 'IDR', 1)")
                            .arg(s.meansTable, s.numberField, s.meansItem)};
        sql << settle << QStringLiteral("COMMIT");
        return sql;
    }

    // Runs the three sides `runs` times, taking turns at going first.
    void run(int runs, const QStringList &byHandStatements)
    {
        const auto program = [&] {
            trade::PaymentDocument doc;
            doc.header = {.TglBayarJ = QDateTime(QDate(2025, 6, 1), QTime(0, 0)), .KodeCust = m_partner};
            for (int i = 1; i <= kDocuments; ++i)
                doc.allocations.push_back(
                    {.TransJual = m_code, .NoJual = m_numberOf(i), .Nilai = db::Currency::fromInteger(1000)});
            doc.means.push_back({.KodeByr = QStringLiteral("TUNAI"), .Nilai = db::Currency::fromInteger(100000)});
            app::DocumentScript script(m_c, QStringLiteral("bench_bayar.sql"), m_env);
            QStringList now;
            script.setSentHook([&](const QString &text) { now << text; });
            trade::buildPaymentSave(script, m_side, doc, QStringLiteral("BENCHPAY"), QDate(2025, 6, 1), false,
                                    db::Currency::fromInteger(100000));
            QElapsedTimer t;
            t.start();
            script.run(app::DocumentScript::Opening::LoneCommit);
            program_.push_back(double(t.nsecsElapsed()) / 1e6);
            m_sent = now;
            remove();
        };
        // The statements of the program's last save, the same texts.
        const auto replayed = [&] {
            replayed_.push_back(double(replayBare(m_bare, m_sent, &m_each)) / 1e6);
            remove();
        };
        const auto written = [&] {
            written_.push_back(double(replayBare(m_bare, byHandStatements)) / 1e6);
            remove();
        };
        takeTurns(runs, {program, replayed, written});
    }

    // The first run apart, the warm medians, the median of the runs' ratios,
    // and where the last replay spent its time.
    void print(const char *what, int documentsOnBranch) const
    {
        const qint64 total = qint64(replayed_.back() * 1e6);
        std::vector<std::pair<qint64, QString>> spent;
        for (size_t i = 0; i < m_each.size(); ++i)
            spent.emplace_back((i + 1 < m_each.size() ? m_each[i + 1] : total) - m_each[i], m_sent[qsizetype(i)]);
        std::sort(spent.begin(), spent.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("the slowest statements of the last run, bare:\n");
        for (size_t i = 0; i < std::min<size_t>(5, spent.size()); ++i)
            std::printf("  %.2f ms  %s\n", double(spent[i].first) / 1e6, qPrintable(spent[i].second.left(110)));
        std::printf("%s on %d documents, first: program %.1f ms, its statements bare %.1f ms, written by hand %.1f ms\n",
                    what, documentsOnBranch, program_.front(), replayed_.front(), written_.front());
        if (program_.size() < 2)
            return;
        const auto warm = [](std::vector<double> v) {
            v.erase(v.begin());
            return median(std::move(v));
        };
        std::printf("%s on %d documents, warm median of %zu: program %.1f ms, its statements bare %.1f ms (median"
                    " overhead %.1f %%, goal 10 %%), written by hand %.1f ms (median ratio %.2f, goal 1.5;"
                    " goal 100 ms)\n",
                    what, documentsOnBranch, program_.size() - 1, warm(program_), warm(replayed_),
                    (medianRatio(program_, replayed_, 1) - 1) * 100, warm(written_),
                    medianRatio(program_, written_, 1));
        std::fflush(stdout);
    }

private:
    static constexpr int kDocuments = 100;

    void remove()
    {
        app::DocumentScript del(m_c, QStringLiteral("bench_hapus.sql"), m_env);
        trade::buildPaymentDelete(del, m_side, QStringLiteral("BENCHPAY"), QDate(2025, 6, 1));
        del.run(app::DocumentScript::Opening::LoneCommit);
    }

    db::Connection &m_c;
    MYSQL *m_bare;
    const trade::PaymentSide &m_side;
    QString m_partner, m_code;
    std::function<QString(int)> m_numberOf;
    app::ScriptEnvironment m_env;
    QStringList m_sent;
    std::vector<qint64> m_each;
    std::vector<double> program_, replayed_, written_;
};

} // namespace bench
