#pragma once

// A save asks its questions before it locks anything (or after it commits):
// while a question waits for its user, no other desk waits for this desk's
// customer or items. Where a question rests on what is stored (whether the
// document exists, which lines it has), that is read without a lock for the
// question and read again once the save holds its locks; when another PC
// changed it meanwhile, the save stops with `changedMeanwhile` and stores
// nothing.
//
//   const app::AskedFigures<bool> stored([&] { return isStored(connection, number); });
//   if (!confirm(stored.asked() ? u"Simpan Edit Data No : ..?"_s : u"Simpan Data Baru No : ..?"_s))
//       return declined;
//   return db::retryDeadlocks([&] {
//       db::AutocommitBracket bracket(connection);
//       app::lockShared(connection, rows);
//       if (stored.changed()) {
//           bracket.rollback();
//           return refused(app::changedMeanwhile(u"No Penjualan : "_s + number, u"Simpan"_s));
//       }
//       ...
//   });

#include <QString>

#include <functional>
#include <utility>

namespace app {

template <typename Figures>
class AskedFigures {
public:
    // Reads the figures now, for the question.
    explicit AskedFigures(std::function<Figures()> read) : m_read(std::move(read)), m_asked(m_read()) {}

    // What the question was asked on.
    const Figures &asked() const { return m_asked; }
    // Reads them again (under the save's locks): true when they differ from
    // what the question was asked on.
    bool changed() const { return !(m_read() == m_asked); }

private:
    std::function<Figures()> m_read;
    Figures m_asked;
};

// The refusal of a save or delete whose question rested on figures another
// PC changed meanwhile: `document` names it ("No Penjualan : KR-000001"),
// `process` is "Simpan" or "Hapus".
inline QString changedMeanwhile(const QString &document, const QString &process)
{
    return QStringLiteral("%1 Telah Diubah Di PC Lain, Proses %2 Tidak Dapat Dilanjutkan ..!").arg(document, process);
}

} // namespace app
